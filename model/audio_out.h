// The seam through which the scene plays its sound track. The toolkit side
// installs the real device (SDL_mixer); without one the scene is silent.
// - The device is opened once for the whole run: `open` may be called by
//   every scene and does the work only the first time.
// - Sounds are opaque clips owned by whoever loaded them and freed through the
//   same AudioOut.
#pragma once

#include <string>

// A loaded sound; only the AudioOut that made it knows what it holds.
struct AudioClip;

class AudioOut {
public:
  virtual ~AudioOut() = default;
  // Opens the audio device unless it is open already: 22050 Hz, signed 16-bit
  // little-endian samples, 2 channels, 1024-sample chunks. true when usable.
  virtual bool open() = 0;
  // Reads a WAV file; null when the file cannot be read, is damaged or there
  // is no device, with the reason in *whyNot (when given).
  virtual AudioClip* loadWav(const char* path, std::string* whyNot) = 0;
  // Why no device could be opened (empty while one is open or none was tried).
  virtual std::string whyNoDevice() const { return std::string(); }
  // Plays the clip once on the first free channel; nothing for null.
  virtual void play(AudioClip* clip) = 0;
  // Halts every channel.
  virtual void haltAll() = 0;
  // Frees a clip (halting the channels that play it); nothing for null.
  virtual void free(AudioClip* clip) = 0;
};

// No device: nothing loads and nothing plays.
class NullAudio : public AudioOut {
public:
  bool open() override { return false; }
  AudioClip* loadWav(const char*, std::string* whyNot) override {
    if (whyNot) *whyNot = whyNoDevice();
    return nullptr;
  }
  std::string whyNoDevice() const override { return "no sound device is installed"; }
  void play(AudioClip*) override {}
  void haltAll() override {}
  void free(AudioClip*) override {}
};

// The installed device, not owned; null when none is installed.
extern AudioOut* audio_out;

// The installed device, or a built-in NullAudio.
AudioOut& audioOut();
