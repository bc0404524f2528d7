// The scene's sound device on SDL 1.2 and SDL_mixer 1.2.
// - One device for the whole run: the first open initialises SDL's audio and
//   opens the mixer at 22050 Hz, signed 16-bit little-endian, 2 channels,
//   1024-sample chunks; later opens report the result of the first. SDL_Quit
//   is registered once to run at exit.
// - Where no device can be opened (SDL_Init or Mix_OpenAudio fails; on a
//   machine without sound only the latter does) the program carries on
//   silently: nothing loads and nothing plays, and whyNoDevice says why. The
//   open prints one line on stderr then, "Zelvanor: no sound device
//   (<reason>); the sound track will not play.", in place of the errors ALSA
//   would print while SDL probes it (silenced for the open only).
// - A WAV file is read whole and checked (checkWav) before SDL sees it; SDL
//   then loads the checked bytes from memory, never the file again.
// - Clips are Mix_Chunk; they must be freed before the device closes.
#pragma once

#include "model/audio_out.h"

class SdlMixerAudio : public AudioOut {
public:
  SdlMixerAudio() = default;
  // Closes the device when this object opened it.
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  bool open() override;
  // readWavFile and checkWav, then Mix_LoadWAV_RW on the bytes in memory.
  AudioClip* loadWav(const char* path, std::string* whyNot) override;
  std::string whyNoDevice() const override { return deviceError_; }
  // Mix_PlayChannelTimed on the first free channel, no loops, no time limit.
  void play(AudioClip* clip) override;
  // Mix_HaltChannel(-1).
  void haltAll() override;
  // Mix_FreeChunk.
  void free(AudioClip* clip) override;

  bool isOpen() const { return opened_; }

private:
  bool tried_ = false;   // open was called: it is not tried again
  bool opened_ = false;  // the mixer is open through this object
  std::string deviceError_;  // SDL's reason when the device could not be opened
};

// Makes one SdlMixerAudio for the whole run the model's audio_out (once).
void installSdlAudio();
