#include "render/sound/sound_sdl.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "model/io/wav_check.h"

namespace {

constexpr int mixer_rate_hz = 22050;
constexpr Uint16 mixer_format = AUDIO_S16LSB;  // 0x8010
constexpr int mixer_channels = 2;
constexpr int mixer_chunk_samples = 1024;

Mix_Chunk* chunkOf(AudioClip* clip) { return reinterpret_cast<Mix_Chunk*>(clip); }

// ALSA's error callback: source file, line, function, error number, then a
// printf format and its arguments.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// While SDL probes its drivers, ALSA prints its own errors to stderr: eight
// "ALSA lib ... cannot find card" lines on a machine without a sound card.
// For the time of the open only, they go nowhere; the library is reached
// through the dynamic loader (the one SDL loads too), so there is no link
// dependency, and without it there is nothing to silence.
class QuietAlsa {
public:
  QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library_) return;
    setHandler_ =
        reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(ignoreAlsaError);
  }
  ~QuietAlsa() {
    if (setHandler_) setHandler_(nullptr);  // the library's own printing again
    if (library_) dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
  void* library_ = nullptr;
  AlsaSetErrorHandler setHandler_ = nullptr;
};

void registerQuitAtExit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(SDL_Quit);
}

}  // namespace

SdlMixerAudio::~SdlMixerAudio() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudio::open() {
  if (tried_) return opened_;
  tried_ = true;
  {
    QuietAlsa quiet;
    if (SDL_Init(SDL_INIT_AUDIO) < 0) {
      deviceError_ = SDL_GetError();
    } else {
      registerQuitAtExit();
      if (Mix_OpenAudio(mixer_rate_hz, mixer_format, mixer_channels, mixer_chunk_samples) < 0) {
        // SDL_Init succeeds where there is no device; only the mixer finds out.
        deviceError_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      } else {
        opened_ = true;
      }
    }
  }
  // One line in place of the sound library's own: the run goes on silently.
  if (!opened_)
    std::fprintf(stderr, "Zelvanor: no sound device (%s); the sound track will not play.\n",
                 deviceError_.c_str());
  return opened_;
}

AudioClip* SdlMixerAudio::loadWav(const char* path, std::string* whyNot) {
  std::string reason;
  Mix_Chunk* chunk = nullptr;
  std::vector<unsigned char> bytes;
  int rate = mixer_rate_hz;
  if (!opened_) {
    reason = deviceError_.empty() ? "no sound device is open" : deviceError_;
  } else if (readWavFile(path, &bytes, &reason)) {
    Mix_QuerySpec(&rate, nullptr, nullptr);
    if (checkWav(bytes.data(), bytes.size(), rate, &reason)) {
      // The mixer copies the samples; the bytes are ours to free after.
      SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
      if (!chunk) reason = Mix_GetError();
    }
  }
  if (!chunk && whyNot) *whyNot = reason;
  return reinterpret_cast<AudioClip*>(chunk);
}

void SdlMixerAudio::play(AudioClip* clip) {
  if (opened_ && clip) Mix_PlayChannelTimed(-1, chunkOf(clip), 0, -1);
}

void SdlMixerAudio::haltAll() {
  if (opened_) Mix_HaltChannel(-1);
}

void SdlMixerAudio::free(AudioClip* clip) {
  if (clip) Mix_FreeChunk(chunkOf(clip));
}

void installSdlAudio() {
  // Lives to the end of the process: the scene deleted at exit still frees
  // its sound through it, and SDL_Quit closes the device.
  static SdlMixerAudio* device = new SdlMixerAudio();
  audio_out = device;
}
