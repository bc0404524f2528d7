// The scene's sound track played for real through SDL_mixer. SDL's disk audio
// driver writes the mixed output (signed 16-bit little-endian, stereo, 22050
// Hz) to a file, which shows what was mixed and when it stopped.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "model/scene.h"
#include "render/sound_sdl.h"
#include "support/fake_audio.h"
#include "support/fake_model_host.h"
#include "support/scene_guard.h"
#include "support/temp_folder.h"

namespace {

constexpr int wav_rate = 22050;
constexpr int tone_amplitude = 8000;
// One mixer buffer: 1024 stereo 16-bit samples.
constexpr long mixer_buffer_bytes = 1024 * 2 * 2;

void put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<unsigned char>& out, unsigned v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// A stereo 16-bit PCM WAV file of a 440 Hz tone.
bool writeToneWav(const std::string& path, double seconds) {
  int frames = static_cast<int>(seconds * wav_rate);
  std::vector<unsigned char> data;
  for (int i = 0; i < frames; i++) {
    int v = static_cast<int>(tone_amplitude * std::sin(2 * M_PI * 440.0 * i / wav_rate));
    put16(data, static_cast<unsigned>(v) & 0xffff);
    put16(data, static_cast<unsigned>(v) & 0xffff);
  }
  std::vector<unsigned char> file = {'R', 'I', 'F', 'F'};
  put32(file, 36 + static_cast<unsigned>(data.size()));
  for (char c : std::string("WAVEfmt ")) file.push_back(c);
  put32(file, 16);
  put16(file, 1);  // PCM
  put16(file, 2);  // channels
  put32(file, wav_rate);
  put32(file, wav_rate * 4);  // bytes per second
  put16(file, 4);             // bytes per frame
  put16(file, 16);            // bits per sample
  for (char c : std::string("data")) file.push_back(c);
  put32(file, static_cast<unsigned>(data.size()));
  file.insert(file.end(), data.begin(), data.end());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && ok;
}

std::vector<int16_t> readSamples(const std::string& path) {
  std::vector<int16_t> samples;
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return samples;
  unsigned char b[2];
  while (std::fread(b, 1, 2, in) == 2) samples.push_back(static_cast<int16_t>(b[0] | (b[1] << 8)));
  std::fclose(in);
  return samples;
}

long fileSize(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return 0;
  std::fseek(in, 0, SEEK_END);
  long size = std::ftell(in);
  std::fclose(in);
  return size;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Byte offset just past the last non-zero sample; 0 when all are zero.
long endOfSound(const std::vector<int16_t>& samples) {
  for (size_t i = samples.size(); i > 0; i--)
    if (samples[i - 1] != 0) return static_cast<long>(i) * 2;
  return 0;
}

int peak(const std::vector<int16_t>& samples) {
  int top = 0;
  for (int16_t s : samples) top = std::max(top, std::abs(static_cast<int>(s)));
  return top;
}

// A scene on the real mixer with the disk driver writing to `output`.
class SdlSoundTest : public testing::Test {
protected:
  TempFolder folder;
  std::string output;
  std::string tone;
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};

  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    output = folder.file("mixed.raw");
    tone = folder.file("tone.wav");
    ASSERT_TRUE(writeToneWav(tone, 3.0));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);  // ms between buffers
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
};

TEST_F(SdlSoundTest, TheDeviceOpensOnceForEveryScene) {
  SdlMixerAudio audio;
  AudioOutGuard audioGuard(&audio);
  {
    Scene first;
    Scene second;
    ASSERT_TRUE(audio.isOpen());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);  // opened once
    EXPECT_EQ(freq, 22050);
    EXPECT_EQ(format, 0x8010);
    EXPECT_EQ(channels, 2);
  }
  // Deleting the scenes leaves the device open for the next one.
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1);
}

TEST_F(SdlSoundTest, ASoundIsMixedUntilItIsStopped) {
  long stoppedAt = 0;
  {
    SdlMixerAudio audio;
    AudioOutGuard audioGuard(&audio);
    {
      SceneGuard guard;
      ASSERT_TRUE(audio.isOpen());
      guard->loadSound(tone.c_str());
      ASSERT_NE(guard->sound, nullptr);
      guard->startSound();
      // Wait until the tone reaches the file (at most 5 s).
      for (int i = 0; i < 500 && endOfSound(readSamples(output)) == 0; i++) sleepMs(10);
      guard->stopSound();
      stoppedAt = fileSize(output);
      ASSERT_GT(stoppedAt, 0) << "the disk driver wrote nothing";
      sleepMs(400);  // silence goes on being written
    }
  }  // the device closes: the output is complete

  std::vector<int16_t> samples = readSamples(output);
  long end = endOfSound(samples);
  ASSERT_GT(end, 0) << "nothing was mixed";
  // The tone itself, at its own level.
  EXPECT_GT(peak(samples), tone_amplitude * 9 / 10);
  EXPECT_LE(peak(samples), tone_amplitude + 1);
  // It ends within the buffers in flight at the stop (a 3 s tone would go on),
  // and silence follows.
  EXPECT_LT(end, stoppedAt + 3 * mixer_buffer_bytes);
  EXPECT_GT(static_cast<long>(samples.size()) * 2, end + 2 * mixer_buffer_bytes);
}

TEST_F(SdlSoundTest, AFailedLoadKeepsTheSoundLoadedBefore) {
  {
    SdlMixerAudio audio;
    AudioOutGuard audioGuard(&audio);
    SceneGuard guard;
    ASSERT_TRUE(guard->loadSound(tone.c_str()));
    AudioClip* kept = guard->sound;
    ASSERT_NE(kept, nullptr);
    std::string junk = folder.file("junk.wav");
    FILE* out = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("not a sound", out);
    std::fclose(out);
    struct Case {
      std::string path;
      const char* reason;
    };
    const Case cases[] = {{folder.file("missing.wav"), "No such file or directory"},
                          {junk, "it is not a RIFF WAVE file"},
                          {folder.file(""), "it is not a regular file"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      std::string why;
      EXPECT_FALSE(guard->loadSound(c.path.c_str(), &why));
      EXPECT_EQ(why, c.reason);
      EXPECT_EQ(guard->sound, kept);
    }
    // The sound kept still plays.
    guard->startSound();
    for (int i = 0; i < 500 && endOfSound(readSamples(output)) == 0; i++) sleepMs(10);
    guard->stopSound();
  }
  EXPECT_GT(peak(readSamples(output)), tone_amplitude * 9 / 10);
}

TEST_F(SdlSoundTest, WithoutAUsableDeviceTheSceneCarriesOnSilently) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  SdlMixerAudio audio;
  AudioOutGuard audioGuard(&audio);
  SceneGuard guard;
  EXPECT_FALSE(audio.isOpen());
  EXPECT_FALSE(audio.open());  // not tried again
  EXPECT_FALSE(audio.whyNoDevice().empty());
  guard->newScene(2048, 1234, 2048, 1234);
  std::string why;
  EXPECT_FALSE(guard->loadSound(tone.c_str(), &why));
  EXPECT_EQ(why, audio.whyNoDevice());
  EXPECT_EQ(guard->sound, nullptr);
  guard->startSound();
  guard->stopSound();
  guard->setDstPos(10);
  EXPECT_EQ(guard->dstPos, 10);
  EXPECT_EQ(guard->levels.size(), 4u);
}

}  // namespace
