// A recording AudioOut for headless tests: every WAV path that names an
// existing file "loads" as a new clip; live clips are counted so a test sees
// leaks and double frees. A guard installs it as the model's audio_out.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "model/audio_out.h"

class FakeAudio : public AudioOut {
public:
  bool deviceAvailable = true;
  int opens = 0;
  std::set<AudioClip*> live;       // clips loaded and not yet freed
  std::vector<AudioClip*> played;  // in order
  int halts = 0;
  int badFrees = 0;  // frees of clips that are not live

  ~FakeAudio() override {
    for (AudioClip* clip : live) delete[] reinterpret_cast<char*>(clip);
  }

  bool open() override {
    opens++;
    return deviceAvailable;
  }
  AudioClip* loadWav(const char* path, std::string* whyNot) override {
    if (!deviceAvailable || !path) {
      if (whyNot) *whyNot = whyNoDevice();
      return nullptr;
    }
    FILE* file = std::fopen(path, "rb");
    if (!file) {
      if (whyNot) *whyNot = "it cannot be opened";
      return nullptr;
    }
    std::fclose(file);
    AudioClip* clip = reinterpret_cast<AudioClip*>(new char[1]);
    live.insert(clip);
    return clip;
  }
  void play(AudioClip* clip) override {
    if (clip) played.push_back(clip);
  }
  void haltAll() override { halts++; }
  std::string whyNoDevice() const override {
    return deviceAvailable ? std::string() : "no device in this test";
  }
  void free(AudioClip* clip) override {
    if (!clip) return;
    if (!live.erase(clip)) {
      badFrees++;
      return;
    }
    delete[] reinterpret_cast<char*>(clip);
  }
};

// Installs audio as audio_out for the guard's lifetime.
class AudioOutGuard {
public:
  explicit AudioOutGuard(AudioOut* audio) : previous_(audio_out) { audio_out = audio; }
  ~AudioOutGuard() { audio_out = previous_; }
  AudioOutGuard(const AudioOutGuard&) = delete;
  AudioOutGuard& operator=(const AudioOutGuard&) = delete;

private:
  AudioOut* previous_;
};
