// Damaged pictures of every format the program reads (and icons, whose
// pictures go through the BMP decoder), loaded as a scene loads
// them (GLImage from a path) in child processes: no load may crash or hang,
// and every refused picture keeps its path and the zero 4 x 4 placeholder.
// - Seeds: small pictures made in the test (PIL writes most, PNM is written
//   here); each mutated file is a pure function of (seed, format, index).
// - Damage: truncation, byte changes, inserted and deleted runs, header fields
//   overwritten with boundary values, header numbers in text replaced.
// - One child loads a run of files; a signal ends it as a crash of the file in
//   hand, a file that takes longer than the hang limit is a hang, and the next
//   child goes on after it. Crashing and hanging files, and those that take
//   over a tenth of the hang limit, are kept in mutation_findings/ of the
//   working folder.
// Environment: ZV_MUTATIONS (files per format, default 2000), ZV_MUTATION_SEED
// (default 20261212), ZV_MUTATION_HANG_MS (default 5000),
// ZV_MUTATION_FILES_PER_CHILD (default: all; 1 pins a fault on its file).
#include <gtest/gtest.h>
#include <wx/log.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "render/images.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<unsigned char>;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return (*end == '\0' && value > 0) ? value : fallback;
}

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- Seeds ----

// PIL writes the seeds of the toolkit formats and of GIF: several kinds of
// each (palette, grey, alpha, compression variants), small but with rows long
// enough for run-length and dictionary coding to take effect.
const char* const seed_script = R"PY(
import sys, os
from PIL import Image
out = sys.argv[1]
def picture(mode, w=13, h=7):
    im = Image.new('RGB', (w, h))
    im.putdata([((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256)
                for y in range(h) for x in range(w)])
    if mode == 'RGBA':
        im = im.convert('RGBA')
        im.putalpha(Image.linear_gradient('L').resize((w, h)))
        return im
    if mode == 'P':
        return im.convert('P', palette=Image.ADAPTIVE, colors=16)
    return im.convert(mode)
def save(name, im, fmt, **kw):
    im.save(os.path.join(out, name), fmt, **kw)
save('a.png', picture('RGB'), 'PNG')
save('b.png', picture('RGBA'), 'PNG')
save('c.png', picture('P'), 'PNG', transparency=3)
save('d.png', picture('L', 20, 9), 'PNG', optimize=True)
save('a.bmp', picture('RGB'), 'BMP')
save('b.bmp', picture('P'), 'BMP')
save('c.bmp', picture('1', 21, 5), 'BMP')
save('d.bmp', picture('L'), 'BMP')
save('a.jpg', picture('RGB', 19, 17), 'JPEG', quality=80)
save('b.jpg', picture('RGB', 19, 17), 'JPEG', progressive=True)
save('c.jpg', picture('L', 16, 9), 'JPEG')
save('d.jpg', picture('RGB', 17, 8), 'JPEG', subsampling=0, optimize=True)
save('a.pcx', picture('RGB'), 'PCX')
save('b.pcx', picture('P'), 'PCX')
save('c.pcx', picture('L'), 'PCX')
save('d.pcx', picture('RGB', 33, 9).quantize(200), 'PCX')
save('a.tga', picture('RGB'), 'TGA')
save('b.tga', picture('RGBA'), 'TGA', compression='tga_rle')
save('c.tga', picture('P'), 'TGA')
save('d.tga', picture('L', 20, 9), 'TGA', compression='tga_rle')
save('a.tif', picture('RGB'), 'TIFF')
save('b.tif', picture('RGB'), 'TIFF', compression='tiff_lzw')
save('c.tif', picture('RGBA'), 'TIFF', compression='tiff_adobe_deflate')
save('d.tif', picture('P'), 'TIFF', compression='packbits')
save('e.tif', picture('1', 21, 5), 'TIFF', compression='group4')
save('f.tif', picture('RGB', 16, 16), 'TIFF', compression='jpeg')
save('a.ico', picture('RGBA', 16, 16), 'ICO', sizes=[(16, 16)])
save('b.ico', picture('RGB', 32, 32), 'ICO', sizes=[(32, 32), (16, 16)])
import io, struct
def dib_icon(name, im, bits):
    buf = io.BytesIO(); im.save(buf, 'BMP'); bmp = bytearray(buf.getvalue())
    dib = bmp[14:]
    struct.pack_into('<i', dib, 8, im.size[1] * 2)
    dib += bytes(((im.size[0] + 31) // 32 * 4) * im.size[1])
    head = struct.pack('<HHH', 0, 1, 1) + struct.pack(
        '<BBBBHHII', im.size[0], im.size[1], 0, 0, 1, bits, len(dib), 22)
    open(os.path.join(out, name), 'wb').write(head + dib)
dib_icon('c.ico', picture('P', 16, 16), 8)
dib_icon('d.ico', picture('RGB', 16, 16), 24)
save('a.gif', picture('P'), 'GIF', transparency=2)
save('b.gif', picture('P', 20, 18), 'GIF', interlace=True)
save('c.gif', picture('L', 20, 9), 'GIF')
frames = [picture('P'), picture('P').transpose(Image.FLIP_LEFT_RIGHT)]
frames[0].save(os.path.join(out, 'd.gif'), 'GIF', save_all=True,
               append_images=frames[1:], duration=40, loop=0)
)PY";

// PNM seeds of every kind: bitmaps, grey maps and pixmaps, in text and
// binary, 8 and 16 bits, with comments.
std::vector<Bytes> pnmSeeds() {
  std::vector<Bytes> seeds;
  seeds.push_back(textBytes("P1\n# bits\n5 3\n1 0 1 0 1\n0 1 0 1 0\n1 1 1 0 0\n"));
  seeds.push_back(textBytes("P2\n4 3\n# grey\n15\n0 3 6 9\n12 15 1 2\n4 5 7 8\n"));
  seeds.push_back(textBytes("P3 3 2 255\n255 0 0  0 255 0  0 0 255\n10 20 30 40 50 60 70 80 90\n"));
  Bytes p4 = textBytes("P4\n# packed bits\n11 3\n");
  for (unsigned char b : {0xA5, 0xE0, 0x5A, 0x40, 0xFF, 0xC0}) p4.push_back(b);
  seeds.push_back(p4);
  Bytes p5 = textBytes("P5 7 4 255\n");
  for (int i = 0; i < 28; i++) p5.push_back(static_cast<unsigned char>(i * 9));
  seeds.push_back(p5);
  Bytes p6 = textBytes("P6\n# colours\n6 5\n255\n");
  for (int i = 0; i < 90; i++) p6.push_back(static_cast<unsigned char>(i * 13 + 7));
  seeds.push_back(p6);
  Bytes p6_16 = textBytes("P6\n3 3\n65535\n");
  for (int i = 0; i < 54; i++) p6_16.push_back(static_cast<unsigned char>(i * 29));
  seeds.push_back(p6_16);
  Bytes p5_16 = textBytes("P5 4 2 1000\n");
  for (int i = 0; i < 8; i++) {
    p5_16.push_back(static_cast<unsigned char>((i * 125) >> 8));
    p5_16.push_back(static_cast<unsigned char>(i * 125));
  }
  seeds.push_back(p5_16);
  return seeds;
}

struct Format {
  const char* name;
  const char* extension;
};

const Format formats[] = {
    {"PNG", "png"}, {"BMP", "bmp"}, {"JPEG", "jpg"}, {"PCX", "pcx"},
    {"PNM", "pnm"}, {"TGA", "tga"}, {"TIFF", "tif"}, {"GIF", "gif"}, {"ICO", "ico"},
};

// The seeds of every format, made once per test program.
class Seeds {
public:
  static const Seeds& get() {
    static Seeds seeds;
    return seeds;
  }
  const std::vector<Bytes>& of(const std::string& extension) const { return byExtension_.at(extension); }
  bool ok() const { return ok_; }

private:
  Seeds() {
    TempFolder folder;
    std::string script = folder.file("seeds.py");
    ok_ = folder.ok() && writeBytes(script, textBytes(seed_script)) &&
          std::system(("/usr/bin/python3 '" + script + "' '" + folder.file("") + "'").c_str()) == 0;
    byExtension_["pnm"] = pnmSeeds();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("")))
      files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same seed order on every run
    for (const auto& file : files) {
      std::string extension = file.extension().string();
      if (extension.size() > 1 && extension != ".py")
        byExtension_[extension.substr(1)].push_back(readBytes(file.string()));
    }
    for (const Format& f : formats) ok_ = ok_ && !byExtension_[f.extension].empty();
  }
  std::map<std::string, std::vector<Bytes>> byExtension_;
  bool ok_ = false;
};

// ---- Damage ----

class Mutator {
public:
  Mutator(unsigned long seed, int formatIndex, int index) {
    std::seed_seq sequence{seed, static_cast<unsigned long>(formatIndex),
                           static_cast<unsigned long>(index)};
    random_.seed(sequence);
  }

  // One to three kinds of damage applied to a copy of a seed picked at random.
  Bytes damage(const std::vector<Bytes>& seeds) {
    Bytes bytes = seeds[below(seeds.size())];
    int steps = 1 + static_cast<int>(below(3));
    for (int s = 0; s < steps; s++) {
      switch (below(6)) {
        case 0: truncate(bytes); break;
        case 1: changeBytes(bytes); break;
        case 2: insertRun(bytes); break;
        case 3: deleteRun(bytes); break;
        case 4: overwriteField(bytes); break;
        case 5: replaceNumberText(bytes); break;
      }
    }
    return bytes;
  }

private:
  size_t below(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_);
  }
  unsigned char anyByte() { return static_cast<unsigned char>(below(256)); }
  // A position, half of the time in the first 64 bytes where headers are.
  size_t position(size_t size, bool atEnd = false) {
    size_t n = size + (atEnd ? 1 : 0);
    if (n == 0) return 0;
    return below(2) ? below(std::min<size_t>(n, 64)) : below(n);
  }

  void truncate(Bytes& b) {
    if (b.empty()) return;
    // Half of the cuts lose only the last few bytes.
    size_t keep = below(2) ? b.size() - 1 - below(std::min<size_t>(b.size(), 16)) : below(b.size());
    b.resize(keep);
  }
  void changeBytes(Bytes& b) {
    if (b.empty()) return;
    size_t count = 1 + below(8);
    for (size_t i = 0; i < count; i++) {
      size_t at = position(b.size());
      if (below(2))
        b[at] ^= static_cast<unsigned char>(1u << below(8));
      else
        b[at] = anyByte();
    }
  }
  void insertRun(Bytes& b) {
    size_t at = position(b.size(), true);
    size_t count = 1 + below(32);
    unsigned char fill = anyByte();
    bool repeated = below(2);
    Bytes run(count);
    for (unsigned char& c : run) c = repeated ? fill : anyByte();
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
  }
  void deleteRun(Bytes& b) {
    if (b.empty()) return;
    size_t at = position(b.size());
    size_t count = std::min(b.size() - at, 1 + below(64));
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
            b.begin() + static_cast<std::ptrdiff_t>(at + count));
  }
  // A 1, 2 or 4 byte field in either byte order set to a boundary value.
  void overwriteField(Bytes& b) {
    static const unsigned long values[] = {0,      1,          0x7F,       0x80,      0xFF,
                                           0x100,  0x7FFF,     0x8000,     0xFFFF,    0x10000,
                                           0x4000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    if (b.empty()) return;
    unsigned long value = below(8) ? values[below(std::size(values))] : random_();
    size_t width = size_t(1) << below(3);
    size_t at = position(b.size());
    bool bigEndian = below(2);
    for (size_t i = 0; i < width && at + i < b.size(); i++) {
      size_t shift = 8 * (bigEndian ? width - 1 - i : i);
      b[at + i] = static_cast<unsigned char>(value >> shift);
    }
  }
  // A run of decimal digits in the first 64 bytes (the text header of a PNM)
  // replaced by a boundary number; a field overwrite when there is none.
  void replaceNumberText(Bytes& b) {
    static const char* const numbers[] = {"0",     "1",          "-1",         "255",
                                          "256",   "65535",      "65536",      "2147483647",
                                          "99999", "4294967296", "99999999999999999999", ""};
    std::vector<std::pair<size_t, size_t>> runs;
    size_t end = std::min<size_t>(b.size(), 64);
    for (size_t i = 0; i < end;) {
      if (b[i] >= '0' && b[i] <= '9') {
        size_t j = i;
        while (j < b.size() && b[j] >= '0' && b[j] <= '9') j++;
        runs.push_back({i, j});
        i = j;
      } else {
        i++;
      }
    }
    if (runs.empty()) return overwriteField(b);
    auto [from, to] = runs[below(runs.size())];
    std::string number = numbers[below(std::size(numbers))];
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(from), number.begin(), number.end());
  }

  std::mt19937_64 random_;
};

// ---- Loading in children ----

enum Outcome : int {
  not_reached = 0,
  loaded,        // a picture: name = path, width a multiple of 4, pixels present
  refused,       // the placeholder: name = path, 4 x 4 zero pixels, load-failed flag
  bad_loaded,    // loaded, but the buffer or the name is wrong
  bad_refused,   // refused, but without the placeholder or with another name
  crashed,
  hung,
};

// Shared between the parent and its children: the file in hand, and the outcome
// and time of every file.
struct Board {
  std::atomic<int> current;
  std::atomic<int> asserts;
  int outcome[1];  // really `count` entries, see makeBoard
};

struct Shared {
  Board* board = nullptr;
  std::atomic<long long>* micros = nullptr;
  size_t bytes = 0;
};

Shared makeBoard(int count) {
  Shared s;
  size_t boardBytes = sizeof(Board) + sizeof(int) * static_cast<size_t>(count);
  boardBytes = (boardBytes + 63) / 64 * 64;
  s.bytes = boardBytes + sizeof(std::atomic<long long>) * static_cast<size_t>(count);
  void* memory = mmap(nullptr, s.bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return Shared{};
  std::memset(memory, 0, s.bytes);
  s.board = static_cast<Board*>(memory);
  s.micros = reinterpret_cast<std::atomic<long long>*>(static_cast<char*>(memory) + boardBytes);
  return s;
}

bool isPlaceholder(const GLImage& image) {
  if (!image.hasLoadFailed() || !image.pixels || image.width != 4 || image.height != 4) return false;
  for (int i = 0; i < 64; i++)
    if (image.pixels[i] != 0) return false;
  return true;
}

Outcome loadOne(const std::string& path) {
  GLImage image(path.c_str());
  if (image.name != path) return image.hasLoadFailed() ? bad_refused : bad_loaded;
  if (image.hasLoadFailed()) return isPlaceholder(image) ? refused : bad_refused;
  bool sound = image.pixels && image.width > 0 && image.width % 4 == 0 && image.height > 0 &&
               image.targetWidth == image.width && image.targetHeight == image.height;
  return sound ? loaded : bad_loaded;
}

std::atomic<int>* child_asserts = nullptr;

void countAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) {
  if (child_asserts) child_asserts->fetch_add(1);
}

struct MutationRun {
  unsigned long seed;
  int formatIndex;
  int count;
  const std::vector<Bytes>* seeds;
  std::string folder;  // where the children write the files they load
  long filesPerChild;
  long hangMillis;
};

std::string fileName(const MutationRun& run, int index) {
  return run.folder + "/m" + std::to_string(index) + "." + formats[run.formatIndex].extension;
}

void keepFinding(const MutationRun& run, int index, const char* kind) {
  std::filesystem::create_directories("mutation_findings");
  std::string name = std::string("mutation_findings/") + kind + "_" + formats[run.formatIndex].name +
                     "_" + std::to_string(index) + "." + formats[run.formatIndex].extension;
  writeBytes(name, Mutator(run.seed, run.formatIndex, index).damage(*run.seeds));
}

// The child: loads files from `first` on, writing each before and removing it
// after its load.
[[noreturn]] void loadInChild(const MutationRun& run, Shared shared, int first) {
  // A damaged header must not make the machine swap: large requests fail.
#if !defined(__SANITIZE_ADDRESS__)
  rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
  setrlimit(RLIMIT_AS, &memory);
#endif
  wxLog::EnableLogging(false);
  child_asserts = &shared.board->asserts;
  wxSetAssertHandler(countAssert);
  int end = static_cast<int>(std::min<long>(run.count, first + run.filesPerChild));
  for (int i = first; i < end; i++) {
    Bytes bytes = Mutator(run.seed, run.formatIndex, i).damage(*run.seeds);
    std::string path = fileName(run, i);
    if (!writeBytes(path, bytes)) _exit(3);
    shared.board->current.store(i);
    auto start = std::chrono::steady_clock::now();
    int assertsBefore = shared.board->asserts.load();
    Outcome outcome = loadOne(path);
    if (shared.board->asserts.load() != assertsBefore) keepFinding(run, i, "assert");
    auto spent = std::chrono::steady_clock::now() - start;
    long long micros = std::chrono::duration_cast<std::chrono::microseconds>(spent).count();
    shared.micros[i].store(micros);
    if (micros > run.hangMillis * 100) keepFinding(run, i, "slow");  // a tenth of a hang
    shared.board->outcome[i] = outcome;
    std::remove(path.c_str());
  }
  _exit(0);
}

struct Tally {
  int tried = 0, loaded = 0, refused = 0, bad = 0, crashes = 0, hangs = 0;
  long long slowestMicros = 0;
  int slowestIndex = -1;
};


// Loads every file of the run, a child at a time; a crash or a hang ends the
// child and the next one starts after the file it had in hand.
Tally loadAll(const MutationRun& run, long hangMillis) {
  Shared shared = makeBoard(run.count);
  Tally tally;
  if (!shared.board) return tally;
  int next = 0;
  while (next < run.count) {
    shared.board->current.store(next);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) break;
    if (child == 0) loadInChild(run, shared, next);
    int inHand = next;
    auto since = std::chrono::steady_clock::now();
    int status = 0;
    bool killed = false;
    while (waitpid(child, &status, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      int current = shared.board->current.load();
      auto now = std::chrono::steady_clock::now();
      if (current != inHand) {
        inHand = current;
        since = now;
      } else if (now - since > std::chrono::milliseconds(hangMillis)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        killed = true;
        break;
      }
    }
    int last = shared.board->current.load();
    if (killed) {
      shared.board->outcome[last] = hung;
      keepFinding(run, last, "hang");
      next = last + 1;
    } else if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
      if (shared.board->outcome[last] == not_reached) {
        shared.board->outcome[last] = crashed;
        std::string kind = WIFSIGNALED(status) ? "crash_signal" + std::to_string(WTERMSIG(status))
                                               : "crash_exit" + std::to_string(WEXITSTATUS(status));
        keepFinding(run, last, kind.c_str());
      }
      next = last + 1;
    } else {
      next = static_cast<int>(std::min<long>(run.count, next + run.filesPerChild));
    }
    std::remove(fileName(run, last).c_str());
  }
  for (int i = 0; i < run.count; i++) {
    int o = shared.board->outcome[i];
    if (o == not_reached) continue;
    tally.tried++;
    tally.loaded += o == loaded;
    tally.refused += o == refused;
    tally.bad += o == bad_loaded || o == bad_refused;
    tally.crashes += o == crashed;
    tally.hangs += o == hung;
    if (shared.micros[i].load() > tally.slowestMicros) {
      tally.slowestMicros = shared.micros[i].load();
      tally.slowestIndex = i;
    }
  }
  int asserts = shared.board->asserts.load();
  munmap(shared.board, shared.bytes);
  if (asserts) ADD_FAILURE() << asserts << " toolkit assertions while loading";
  return tally;
}

class DamagedPictures : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(DamagedPictures, NeverCrashOrHangAndKeepTheirPathWithThePlaceholder) {
  const Format& format = formats[GetParam()];
  const Seeds& seeds = Seeds::get();
  ASSERT_TRUE(seeds.ok()) << "the seed pictures could not be made";
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::vector<Bytes>& own = seeds.of(format.extension);

  // Every seed itself loads: the damage, not the seed, makes a file fail.
  for (size_t i = 0; i < own.size(); i++) {
    SCOPED_TRACE("seed " + std::to_string(i));
    std::string path = folder.file("seed." + std::string(format.extension));
    ASSERT_TRUE(writeBytes(path, own[i]));
    wxLogNull quiet;
    EXPECT_EQ(loadOne(path), loaded);
  }

  MutationRun run{static_cast<unsigned long>(envNumber("ZV_MUTATION_SEED", 20261212)), GetParam(),
                  static_cast<int>(envNumber("ZV_MUTATIONS", 2000)), &own, folder.file("loads"),
                  envNumber("ZV_MUTATION_FILES_PER_CHILD", 1000000),
                  envNumber("ZV_MUTATION_HANG_MS", 5000)};
  ASSERT_TRUE(std::filesystem::create_directory(run.folder));
  Tally t = loadAll(run, run.hangMillis);
  std::printf("%-5s tried %5d  loaded %5d  refused %5d  wrong %3d  crashes %3d  hangs %3d  "
              "slowest %.3f s (file %d)\n",
              format.name, t.tried, t.loaded, t.refused, t.bad, t.crashes, t.hangs,
              t.slowestMicros / 1e6, t.slowestIndex);
  EXPECT_EQ(t.tried, run.count);
  EXPECT_EQ(t.crashes, 0);
  EXPECT_EQ(t.hangs, 0);
  EXPECT_EQ(t.bad, 0) << "pictures without the placeholder or their path";
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, DamagedPictures, testing::Range(0, 9),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(formats[info.param].name);
                         });
