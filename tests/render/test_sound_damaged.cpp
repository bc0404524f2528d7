// Damaged WAV files handed to the real sound device (SDL_mixer on SDL 1.2,
// dummy driver) in child processes, as Import Audio hands them: none may
// crash or hang the program, each refusal says why, and a good file still
// loads after them.
// - A table of the damage that takes SDL 1.2 down by itself (sample rates 0,
//   1 and 2^31 - 1, no channels, IMA ADPCM without channels or with a block
//   size of 0), truncations and wrong chunk sizes. The same files given to SDL
//   without the check show what the check stands in front of.
// - A mutation run: 2,000 files (ZV_WAV_MUTATIONS), each a pure function of
//   (ZV_WAV_MUTATION_SEED, index), damaged from seeds of every supported kind
//   (header fields, cuts, inserted bytes, inserted, empty and resized chunks);
//   one child loads them in turn, and a crash or a hang (5 s) ends it as a
//   finding of the file in hand, kept in wav_findings/, and the next child goes
//   on after it.
// - The differential: every file the check lets through must load in SDL, over
//   the mutations and over the fuzz seeds and the corpus folders the fuzz runs
//   leave (ZV_WAV_CORPUS, or those found in the fuzz build's folder).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/io/wav_check.h"
#include "render/sound/sound_sdl.h"
#include "support/temp_folder.h"
#include "support/wav_files.h"

namespace {

using wavfiles::Bytes;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return (*end == '\0' && value > 0) ? value : fallback;
}

// How a child ended: its exit code and the text it wrote, or the signal that
// ended it, or killed after the time limit.
struct ChildEnd {
  int code = -1;
  int signal = 0;
  bool hung = false;
  std::string text;
  bool crashed() const { return signal != 0 || hung; }
};

// Runs work in a child process; work returns the exit code and may fill text.
ChildEnd inChild(const std::function<int(std::string*)>& work, int limitMs = 5000) {
  ChildEnd end;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return end;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string text;
    int code = work(&text);
    ssize_t ignored = write(pipeEnds[1], text.data(), text.size());
    (void)ignored;
    _exit(code);
  }
  close(pipeEnds[1]);
  fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  auto start = std::chrono::steady_clock::now();
  char buffer[512];
  for (;;) {
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) end.text.append(buffer, size_t(n));
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      end.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) end.text.append(buffer, size_t(n));
  close(pipeEnds[0]);
  if (!end.hung && WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (!end.hung && WIFEXITED(status)) end.code = WEXITSTATUS(status);
  return end;
}

constexpr int child_loaded = 10;
constexpr int child_refused = 11;
constexpr int child_no_device = 12;

// The program's way: the checked load through the device. Refused: the reason.
int loadChecked(const std::string& path, std::string* text) {
  SdlMixerAudio audio;
  if (!audio.open()) return child_no_device;
  AudioClip* clip = audio.loadWav(path.c_str(), text);
  if (!clip) return child_refused;
  audio.free(clip);
  return child_loaded;
}

// SDL by itself, as the program once did.
int loadUnchecked(const std::string& path, std::string* text) {
  if (SDL_Init(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) < 0)
    return child_no_device;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  *text = chunk ? "" : Mix_GetError();
  return chunk ? child_loaded : child_refused;
}

class DamagedWav : public testing::Test {
protected:
  TempFolder folder;
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(DamagedWav, EachIsRefusedWithItsReasonInsteadOfCrashingSdl) {
  using Damage = std::function<void(Bytes&)>;
  auto set16 = [](size_t at, unsigned v) -> Damage {
    return [=](Bytes& b) { wavfiles::set16(b, at, v); };
  };
  auto set32 = [](size_t at, uint32_t v) -> Damage {
    return [=](Bytes& b) { wavfiles::set32(b, at, v); };
  };
  const Bytes pcm = wavfiles::pcm(16, 1, 8000, 4000);    // data at 44, 8000 bytes
  const Bytes ima = wavfiles::imaAdpcm(1, 22050, 256, 4); // data at 48
  struct Case {
    const char* name;
    const Bytes& good;
    Damage damage;
    const char* reason;
    bool sdlAloneFails;  // SDL by itself crashes or hangs on it
  };
  const Case cases[] = {
      {"sample rate 0", pcm, set32(wavfiles::rate_at, 0), "sample rate is 0 Hz", true},
      {"sample rate 1", pcm, set32(wavfiles::rate_at, 1), "sample rate is 1 Hz", true},
      {"sample rate 0x7fffffff", pcm, set32(wavfiles::rate_at, 0x7fffffff),
       "sample rate is 2147483647 Hz", true},
      {"0 channels", pcm, set16(wavfiles::channels_at, 0), "it has 0 channels", true},
      {"IMA ADPCM with 0 channels", ima, set16(wavfiles::channels_at, 0), "it has 0 channels",
       true},
      {"IMA ADPCM with block size 0", ima, set16(wavfiles::block_align_at, 0),
       "ADPCM block size is 0", true},
      {"IMA ADPCM step index 200", ima, [](Bytes& b) { b[48 + 256 + 2] = 200; },
       "step index 200", false},
      {"cut in the samples", pcm, [](Bytes& b) { b.resize(b.size() / 2); }, "it is cut short",
       false},
      {"cut in the format chunk", pcm,
       [](Bytes& b) {
         b.resize(30);
         wavfiles::set32(b, wavfiles::riff_size_at, 22);
       },
       "\"fmt \" chunk at byte 12 announces 16 bytes", false},
      {"data chunk longer than the file", pcm, set32(40, 0xfffffff0), "\"data\" chunk at byte 36",
       false},
      {"format chunk of 8 bytes", pcm, set32(wavfiles::fmt_length_at, 8),
       "format chunk is 8 bytes long", false},
      {"format chunk longer than the file", pcm, set32(wavfiles::fmt_length_at, 0x80000000),
       "\"fmt \" chunk at byte 12 announces 2147483648 bytes", false},
      {"RIFF size past the end", pcm, set32(wavfiles::riff_size_at, 0xffffffff),
       "it is cut short", false},
  };
  std::string good = folder.file("good.wav");
  ASSERT_TRUE(wavfiles::writeBytes(good, pcm));
  ChildEnd loaded = inChild([&](std::string* t) { return loadChecked(good, t); });
  ASSERT_EQ(loaded.code, child_loaded) << loaded.text;

  std::printf("%-32s %-22s %s\n", "damage", "SDL alone", "checked load");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = c.good;
    c.damage(bytes);
    std::string path = folder.file("damaged.wav");
    ASSERT_TRUE(wavfiles::writeBytes(path, bytes));
    ChildEnd checked = inChild([&](std::string* t) { return loadChecked(path, t); });
    EXPECT_FALSE(checked.crashed()) << "signal " << checked.signal;
    EXPECT_EQ(checked.code, child_refused);
    EXPECT_NE(checked.text.find(c.reason), std::string::npos) << checked.text;
    ChildEnd alone = inChild([&](std::string* t) { return loadUnchecked(path, t); }, 3000);
    std::string sdl = alone.hung ? "hung"
                      : alone.signal ? "signal " + std::to_string(alone.signal)
                      : alone.code == child_loaded ? "loaded"
                                                    : "refused";
    std::printf("%-32s %-22s %s\n", c.name, sdl.c_str(), checked.text.c_str());
    if (c.sdlAloneFails) {
      EXPECT_TRUE(alone.crashed()) << "SDL alone: " << sdl;
    }
  }
}

TEST_F(DamagedWav, WithoutADeviceTheReasonIsTheDeviceNotTheFile) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::string good = folder.file("good.wav");
  ASSERT_TRUE(wavfiles::writeBytes(good, wavfiles::pcm(16, 2, 22050, 100)));
  ChildEnd end = inChild([&](std::string* text) {
    SdlMixerAudio audio;
    if (audio.open()) return 1;
    std::string why;
    if (audio.loadWav(good.c_str(), &why)) return 2;
    *text = audio.whyNoDevice() + "|" + why;
    return 0;
  });
  ASSERT_EQ(end.code, 0);
  std::string device = end.text.substr(0, end.text.find('|'));
  EXPECT_FALSE(device.empty());
  EXPECT_EQ(end.text, device + "|" + device);
}

// ---- Many files through the check and SDL ----

std::vector<Bytes> mutationSeeds() {
  std::vector<Bytes> seeds = {
      wavfiles::pcm(16, 2, 22050, 300),     wavfiles::pcm(8, 1, 8000, 301),
      wavfiles::pcm(16, 1, 44100, 300),     wavfiles::pcm(8, 2, 11025, 200),
      wavfiles::imaAdpcm(1, 22050, 256, 3), wavfiles::imaAdpcm(2, 11025, 512, 2),
      wavfiles::msAdpcm(1, 22050, 256, 2),  wavfiles::msAdpcm(2, 44100, 512, 2)};
  for (const auto& seed : wavfiles::fuzzSeeds()) seeds.push_back(seed.second);
  return seeds;
}

// The header fields of a file written by wavfiles, where damage hurts most.
const size_t field_offsets[] = {wavfiles::riff_size_at,   wavfiles::fmt_length_at,
                                wavfiles::encoding_at,    wavfiles::channels_at,
                                wavfiles::rate_at,        wavfiles::block_align_at,
                                wavfiles::bits_at,        wavfiles::samples_per_block_at,
                                wavfiles::coefficient_count_at};

// Where the chunks of a file start, walked as SDL walks them (back to back
// from byte 12), and the file's end.
std::vector<size_t> chunkStarts(const Bytes& b) {
  std::vector<size_t> starts;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    starts.push_back(at);
    uint64_t next = uint64_t(at) + 8 + (uint32_t(b[at + 4]) | uint32_t(b[at + 5]) << 8 |
                                        uint32_t(b[at + 6]) << 16 | uint32_t(b[at + 7]) << 24);
    if (next > b.size()) break;
    at = size_t(next);
  }
  starts.push_back(std::min(at, b.size()));
  return starts;
}

class WavMutator {
public:
  WavMutator(unsigned long seed, int index) {
    std::seed_seq sequence{seed, static_cast<unsigned long>(index)};
    random_.seed(sequence);
  }

  // One to three kinds of damage to a copy of a seed picked at random.
  Bytes damage(const std::vector<Bytes>& seeds) {
    Bytes b = seeds[below(seeds.size())];
    int steps = 1 + static_cast<int>(below(3));
    for (int s = 0; s < steps; s++) {
      switch (below(8)) {
        case 0: setField(b, field_offsets[below(std::size(field_offsets))]); break;
        case 1: setField(b, dataLengthAt(b)); break;
        case 2: setField(b, below(std::min<size_t>(b.size() + 1, 96))); break;
        case 3: changeBytes(b); break;
        case 4: b.resize(below(b.size() + 1)); break;
        case 5: insertOrDelete(b); break;
        case 6: insertChunk(b); break;
        case 7: resizeChunk(b); break;
      }
    }
    return b;
  }

private:
  size_t below(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_);
  }
  // Where the "data" chunk's length is (or the file's end).
  static size_t dataLengthAt(const Bytes& b) {
    for (size_t i = 12; i + 8 <= b.size(); i++)
      if (std::memcmp(b.data() + i, "data", 4) == 0) return i + 4;
    return b.size();
  }
  // A little-endian field of 1, 2 or 4 bytes set to a boundary value.
  void setField(Bytes& b, size_t at) {
    static const uint32_t values[] = {0,      1,          2,          3,      7,      8,
                                      88,     89,         0x7f,       0x80,   0xff,   0x100,
                                      0x7fff, 0x8000,     0xffff,     0x10000, 999,    1000,
                                      384001, 0x7fffffff, 0x80000000, 0xffffffff};
    uint32_t value = below(6) ? values[below(std::size(values))] : uint32_t(random_());
    size_t width = size_t(1) << below(3);
    for (size_t i = 0; i < width && at + i < b.size(); i++) b[at + i] = uint8_t(value >> (8 * i));
  }
  void changeBytes(Bytes& b) {
    if (b.empty()) return;
    for (size_t i = 0, n = 1 + below(8); i < n; i++) b[below(b.size())] = uint8_t(below(256));
  }
  void insertOrDelete(Bytes& b) {
    size_t at = below(std::min<size_t>(b.size() + 1, 96));
    size_t count = 1 + below(16);
    if (below(2)) {
      b.insert(b.begin() + std::ptrdiff_t(at), count, uint8_t(below(256)));
    } else if (at < b.size()) {
      count = std::min(count, b.size() - at);
      b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + count));
    }
  }
  // The RIFF size mended to the file's length, most of the time, so that the
  // damage behind it is what a check must find.
  void mendRiffSize(Bytes& b) {
    if (b.size() >= 8 && below(4)) wavfiles::set32(b, wavfiles::riff_size_at, uint32_t(b.size() - 8));
  }
  // A chunk, often empty or of odd length, put where a chunk starts.
  void insertChunk(Bytes& b) {
    static const char* const magics[] = {"LIST", "fact", "JUNK", "data", "fmt ", "smpl"};
    static const uint32_t lengths[] = {0, 0, 1, 2, 3, 4, 7, 16};
    std::vector<size_t> starts = chunkStarts(b);
    size_t at = starts[below(starts.size())];
    uint32_t length = below(4) ? lengths[below(std::size(lengths))] : uint32_t(below(64));
    Bytes chunk;
    wavfiles::putText(chunk, magics[below(std::size(magics))]);
    wavfiles::put32(chunk, length);
    for (uint32_t i = 0; i < length; i++) chunk.push_back(uint8_t(below(256)));
    b.insert(b.begin() + std::ptrdiff_t(at), chunk.begin(), chunk.end());
    mendRiffSize(b);
  }
  // A chunk's length set to 0, or one byte shorter or longer, its bytes kept.
  void resizeChunk(Bytes& b) {
    std::vector<size_t> starts = chunkStarts(b);
    if (starts.size() < 2) return;
    size_t at = starts[below(starts.size() - 1)] + 4;
    uint32_t length = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                      uint32_t(b[at + 3]) << 24;
    const uint32_t choices[] = {0, length - 1, length + 1};
    wavfiles::set32(b, at, choices[below(3)]);
    mendRiffSize(b);
  }

  std::mt19937_64 random_;
};

enum Outcome : int { not_reached = 0, loaded, refused_by_check, refused_by_sdl, crashed, hung };

// Shared by the parent and the child: the file in hand and every outcome.
struct Board {
  std::atomic<int> current;
  int outcome[1];  // really `count` entries
};

// File i of a run: its bytes, and the path the device loads it from (the
// source may write the bytes there). False when it cannot be had.
using FileSource = std::function<bool(int index, Bytes* bytes, std::string* path)>;

// Loads files first .. count - 1 the program's way, each also judged by the
// check alone; a file the check lets through and SDL refuses is reported.
[[noreturn]] void loadInChild(int count, const FileSource& source, Board* board, int first) {
  SdlMixerAudio audio;
  if (!audio.open()) _exit(child_no_device);
  for (int i = first; i < count; i++) {
    board->current.store(i);
    Bytes bytes;
    std::string path, why;
    if (!source(i, &bytes, &path)) _exit(3);
    AudioClip* clip = audio.loadWav(path.c_str(), &why);
    bool checked = checkWav(bytes.data(), bytes.size(), wav_device_rate_hz, nullptr);
    board->outcome[i] = clip ? loaded : checked ? refused_by_sdl : refused_by_check;
    if (!clip && checked)
      std::fprintf(stderr, "accepted by the check, refused by SDL: %s: %s\n", path.c_str(),
                   why.c_str());
    audio.free(clip);
  }
  _exit(0);
}

struct Tally {
  int count[hung + 1] = {};
  std::vector<int> findings;  // crashed, hung or refused by SDL after the check
  std::string text() const {
    char out[200];
    std::snprintf(out, sizeof out,
                  "loaded %d, refused by the check %d, accepted by the check and refused by SDL "
                  "%d, crashes %d, hangs %d",
                  count[loaded], count[refused_by_check], count[refused_by_sdl], count[crashed],
                  count[hung]);
    return out;
  }
};

// Every file of a source in child processes: a crash or a hang (5 s) ends a
// child as a finding of the file in hand, and the next child goes on after
// it. Findings are kept in wav_findings/ (in the working folder: the build's).
Tally loadAll(int count, const FileSource& source) {
  Tally tally;
  size_t bytes = sizeof(Board) + sizeof(int) * size_t(std::max(count, 1));
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    ADD_FAILURE() << "no shared memory";
    return tally;
  }
  std::memset(memory, 0, bytes);
  Board* board = static_cast<Board*>(memory);
  int next = 0;
  while (next < count) {
    board->current.store(next);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
      break;
    }
    if (child == 0) loadInChild(count, source, board, next);
    int inHand = next, status = 0;
    bool killed = false;
    auto since = std::chrono::steady_clock::now();
    while (waitpid(child, &status, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      int current = board->current.load();
      if (current != inHand) {
        inHand = current;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(5)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        killed = true;
      }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == child_no_device) {
      ADD_FAILURE() << "no sound device";
      break;
    }
    if (!killed && WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
    int last = board->current.load();
    board->outcome[last] = killed ? hung : crashed;
    next = last + 1;
  }
  for (int i = 0; i < count; i++) {
    int outcome = board->outcome[i];
    tally.count[outcome]++;
    if (outcome != crashed && outcome != hung && outcome != refused_by_sdl) continue;
    tally.findings.push_back(i);
    Bytes found;
    std::string ignored;
    if (!source(i, &found, &ignored)) continue;
    std::filesystem::create_directories("wav_findings");
    const char* kind = outcome == crashed ? "crash_" : outcome == hung ? "hang_" : "sdl_refused_";
    wavfiles::writeBytes("wav_findings/" + std::string(kind) + std::to_string(i) + ".wav", found);
  }
  munmap(memory, bytes);
  return tally;
}

TEST_F(DamagedWav, TwoThousandMutationsNeverCrashHangOrGetPastTheCheckToFailInSdl) {
  const unsigned long seed = static_cast<unsigned long>(envNumber("ZV_WAV_MUTATION_SEED", 20261213));
  const int count = static_cast<int>(envNumber("ZV_WAV_MUTATIONS", 2000));
  const std::vector<Bytes> seeds = mutationSeeds();
  // Every seed loads: the damage, not the seed, makes a file fail.
  for (size_t i = 0; i < seeds.size(); i++) {
    std::string path = folder.file("seed.wav");
    ASSERT_TRUE(wavfiles::writeBytes(path, seeds[i]));
    ChildEnd end = inChild([&](std::string* t) { return loadChecked(path, t); });
    ASSERT_EQ(end.code, child_loaded) << "seed " << i << ": " << end.text;
  }
  const std::string path = folder.file("damaged.wav");
  Tally tally = loadAll(count, [&](int i, Bytes* bytes, std::string* where) {
    *bytes = WavMutator(seed, i).damage(seeds);
    *where = path;
    return wavfiles::writeBytes(path, *bytes);
  });
  std::printf("seed %lu: %d damaged WAVs, %s\n", seed, count, tally.text().c_str());
  EXPECT_EQ(tally.count[not_reached], 0);
  EXPECT_GT(tally.count[loaded], 0);
  EXPECT_GT(tally.count[refused_by_check], 0);
  EXPECT_TRUE(tally.findings.empty()) << "kept in wav_findings/: " << tally.text();
}

// The folders of WAV inputs the fuzz runs left: ZV_WAV_CORPUS (folders
// separated by ':') or else every folder named fuzz_wav or wav one level below
// the fuzz build's folder (its corpus, seeds and findings).
std::vector<std::filesystem::path> corpusFolders() {
  namespace fs = std::filesystem;
  std::vector<fs::path> folders;
  if (const char* listed = std::getenv("ZV_WAV_CORPUS"); listed && *listed) {
    std::string text = listed;
    for (size_t start = 0; start <= text.size();) {
      size_t end = std::min(text.find(':', start), text.size());
      if (end > start) folders.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
    return folders;
  }
  std::error_code error;
  for (fs::directory_iterator it(ZV_FUZZ_BUILD_DIR, error), end; !error && it != end;
       it.increment(error)) {
    for (const char* name : {"fuzz_wav", "wav"})
      if (fs::is_directory(it->path() / name)) folders.push_back(it->path() / name);
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

TEST_F(DamagedWav, SeedsAndFuzzCorpusFilesTheCheckLetsThroughAllLoadInSdl) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : wavfiles::fuzzSeeds()) {
    paths.push_back(folder.file(name));
    ASSERT_TRUE(wavfiles::writeBytes(paths.back(), bytes));
  }
  const size_t seedCount = paths.size();
  std::string folderNames;
  for (const fs::path& corpus : corpusFolders()) {
    folderNames += " " + corpus.string();
    std::error_code error;
    std::vector<std::string> files;
    for (fs::directory_iterator it(corpus, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file()) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    paths.insert(paths.end(), files.begin(), files.end());
  }
  Tally tally = loadAll(static_cast<int>(paths.size()), [&](int i, Bytes* bytes, std::string* where) {
    *where = paths[size_t(i)];
    std::string why;
    // A file the reader refuses (too large, not regular) is judged as empty.
    if (!readWavFile(where->c_str(), bytes, &why)) bytes->clear();
    return true;
  });
  std::printf("WAV differential: %zu seeds and %zu corpus files from%s: %s\n", seedCount,
              paths.size() - seedCount, folderNames.empty() ? " no folder" : folderNames.c_str(),
              tally.text().c_str());
  EXPECT_EQ(tally.count[not_reached], 0);
  EXPECT_GE(tally.count[loaded], static_cast<int>(seedCount));
  EXPECT_TRUE(tally.findings.empty()) << "kept in wav_findings/: " << tally.text();
}

}  // namespace
