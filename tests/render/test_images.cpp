// Picture transfer through the real toolkit image handlers (no display needed),
// checked against an independent decoder and encoder: Debian's Python PIL.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "model/levels.h"
#include "model/scene.h"
#include "render/images.h"
#include "support/blank_png.h"
#include "support/fake_model_host.h"
#include "support/run_cost.h"
#include "support/temp_folder.h"
#include "support/test_level.h"

namespace {

// Toolkit start-up for the whole program: image handlers, the loader hook,
// errors to stderr (a modal log box would hang the test) and failed toolkit
// assertions as test failures.
class WxImageEnvironment : public testing::Environment {
public:
  void SetUp() override {
    initializer_ = new wxInitializer;
    ASSERT_TRUE(initializer_->IsOk());
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(failOnAssert);
    installImageLoader();
  }
  void TearDown() override {
    image_loader = nullptr;
    delete initializer_;
    initializer_ = nullptr;
  }

private:
  static void failOnAssert(const wxString& file, int line, const wxString& func,
                           const wxString& cond, const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string() << ") in "
                  << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
  }
  wxInitializer* initializer_ = nullptr;
};

testing::Environment* const wx_environment =
    testing::AddGlobalTestEnvironment(new WxImageEnvironment);

// Records the messages logged while it is the active target: every one, and
// the errors apart.
class RecordingLog : public wxLog {
public:
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  RecordingLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~RecordingLog() override { wxLog::SetActiveTarget(previous_); }

protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    messages.push_back(msg.utf8_string());
    if (level == wxLOG_Error) errors.push_back(msg.utf8_string());
  }

private:
  wxLog* previous_;
};

constexpr const char* python = "/usr/bin/python3";

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// A picture as PIL decodes it: format name, size and RGBA bytes, top row first.
struct Decoded {
  std::string format;
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
};

// Runs a Python script with PIL, written to the folder; args are sys.argv[1:].
bool runPython(const TempFolder& folder, const std::string& code,
               const std::vector<std::string>& args) {
  std::string script = folder.file("pil_script.py");
  if (!writeFile(script, code)) return false;
  std::string command = std::string(python) + " " + shellQuoted(script);
  for (const std::string& a : args) command += " " + shellQuoted(a);
  return std::system(command.c_str()) == 0;
}

bool decodeWithPIL(const TempFolder& folder, const std::string& path, Decoded* out) {
  std::string info = folder.file("pil_info.txt"), raw = folder.file("pil_raw.bin");
  const char* code =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]); im.load()\n"
      "open(sys.argv[2], 'w').write('%s %d %d' % (im.format, im.size[0], im.size[1]))\n"
      "open(sys.argv[3], 'wb').write(im.convert('RGBA').tobytes())\n";
  if (!runPython(folder, code, {path, info, raw})) return false;
  std::istringstream words(readFile(info));
  words >> out->format >> out->w >> out->h;
  std::string bytes = readFile(raw);
  out->rgba.assign(bytes.begin(), bytes.end());
  return out->rgba.size() == static_cast<size_t>(out->w) * out->h * 4;
}

// PIL writes w x h RGBA bytes (top row first) to path in the given mode and
// format; extra is Python keyword arguments of save.
bool encodeWithPIL(const TempFolder& folder, const std::vector<unsigned char>& rgba, int w, int h,
                   const std::string& mode, const std::string& format, const std::string& path,
                   const std::string& extra = "") {
  std::string raw = folder.file("pil_in.bin");
  if (!writeFile(raw, std::string(rgba.begin(), rgba.end()))) return false;
  std::string code =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.frombytes('RGBA', (int(sys.argv[2]), int(sys.argv[3])), "
      "open(sys.argv[1], 'rb').read())\n"
      "im.convert(sys.argv[4]).save(sys.argv[5], sys.argv[6]" +
      extra + ")\n";
  return runPython(folder, code, {raw, std::to_string(w), std::to_string(h), mode, path, format});
}

// RGBA of buffer pixel (x, y), y = 0 the bottom row.
std::vector<int> pixelAt(const GLImage& image, int x, int y) {
  const unsigned char* p = image.pixels + (static_cast<size_t>(y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A smooth RGB gradient, top row first (JPEG keeps such pictures closely).
std::vector<unsigned char> gradient(int w, int h) {
  std::vector<unsigned char> rgb;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      rgb.insert(rgb.end(),
                 {static_cast<unsigned char>(40 + 8 * x), static_cast<unsigned char>(60 + 6 * y),
                  static_cast<unsigned char>(200 - 4 * x - 3 * y)});
  return rgb;
}

// The largest difference of a buffer (bottom row first) from RGBA bytes of the
// same picture, top row first, over the picture's own columns; -1 on a size
// mismatch.
int largestDifference(const GLImage& image, const std::vector<unsigned char>& rgba, int w, int h) {
  if (image.height != h || image.width != (w + 3) / 4 * 4) return -1;
  int worst = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int c = 0; c < 4; c++) {
        int want = rgba[(static_cast<size_t>(y) * w + x) * 4 + c];
        int got = pixelAt(image, x, h - 1 - y)[c];
        worst = std::max(worst, std::abs(want - got));
      }
  return worst;
}

void expectPlaceholder(const GLImage& image, const std::string& name) {
  EXPECT_EQ(image.name, name);
  EXPECT_TRUE(image.hasLoadFailed());
  ASSERT_NE(image.pixels, nullptr);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 4);
  for (int i = 0; i < 64; i++) ASSERT_EQ(image.pixels[i], 0) << "byte " << i;
}

}  // namespace

TEST(WxSaveImage, WritesFilesAnIndependentDecoderReadsBack) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const int w = 7, h = 5;  // a width that is not a multiple of 4
  std::vector<unsigned char> rgb = gradient(w, h);
  const std::vector<unsigned char> original = rgb;
  struct Case {
    const char* extension;
    const char* format;  // as PIL names it
    int tolerance;
  };
  const Case cases[] = {
      {"png", "PNG", 0}, {"bmp", "BMP", 0}, {"jpg", "JPEG", 16},
      {"pcx", "PCX", 0}, {"pnm", "PPM", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    std::string path = folder.file(std::string("saved.") + c.extension);
    ASSERT_TRUE(wxSaveImage(rgb.data(), w, h, path.c_str()));
    EXPECT_EQ(rgb, original) << "the caller's bytes are left as they were";
    Decoded d;
    ASSERT_TRUE(decodeWithPIL(folder, path, &d));
    EXPECT_EQ(d.format, c.format);
    ASSERT_EQ(d.w, w);
    ASSERT_EQ(d.h, h);
    int worst = 0;
    for (int i = 0; i < w * h; i++) {
      for (int k = 0; k < 3; k++)
        worst = std::max(worst, std::abs(d.rgba[i * 4 + k] - rgb[i * 3 + k]));
      EXPECT_EQ(d.rgba[i * 4 + 3], 255);
    }
    EXPECT_LE(worst, c.tolerance);
  }
}

// A failure gives the system's reason of the step that failed: the file's
// creation, a write inside the encoder (a picture larger than the stream's
// buffer, on a full device), the last write at the commit; none for a
// format nobody writes.
TEST(WxSaveImage, ReportsFailureWithItsReasonAndWritesNothing) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::vector<unsigned char> rgb = gradient(4, 4);
  std::vector<unsigned char> noise(128 * 128 * 3);  // does not compress
  unsigned seed = 12345;
  for (unsigned char& b : noise) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 16);
  }
  RecordingLog log;
  struct Case {
    std::string path;
    int size;
    int reason;
  } cases[] = {{folder.file("no_folder/picture.png"), 4, ENOENT},
               {folder.file("picture.xyz"), 4, 0},
               {"/dev/full", 128, ENOSPC},
               {"/dev/full", 4, ENOSPC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.size));
    int why = -1;
    const std::string path = c.path == "/dev/full" ? folder.file("full.png") : c.path;
    if (c.path == "/dev/full") {
      std::filesystem::remove(path);
      ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
    }
    EXPECT_FALSE(wxSaveImage(c.size == 4 ? rgb.data() : noise.data(), c.size, c.size,
                             path.c_str(), &why));
    EXPECT_EQ(why, c.reason);
    if (c.path != "/dev/full") {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
  std::vector<std::string> left;  // the link alone: no temporary file
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"full.png"});
  EXPECT_FALSE(log.errors.empty());
  EXPECT_FALSE(wxSaveImage(nullptr, 4, 4, folder.file("null.png").c_str()));
}

// Lossless formats get the gradient, exact; JPEG gets a dark top half over a
// bright bottom half (the step on a block boundary, so the halves come back
// within the tolerance while swapped rows differ by about 200).
// The Latin-1 name "bad\xe9.png" is not valid UTF-8: the file of exactly those
// bytes is written and read, never its UTF-8 namesake "bad\xc3\xa9.png".
TEST(WxSaveImage, NonUtf8FileNameIsWrittenAndReadByItsExactBytes) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::string latin1 = folder.file("bad\xe9.png");
  const std::string utf8 = folder.file("bad\xc3\xa9.png");
  FILE* probe = std::fopen(latin1.c_str(), "wb");
  if (!probe) GTEST_SKIP() << "the file system refuses a name that is not UTF-8";
  std::fclose(probe);
  std::remove(latin1.c_str());

  std::vector<unsigned char> dark(4 * 4 * 3, 10), bright(4 * 4 * 3, 240);
  ASSERT_TRUE(wxSaveImage(dark.data(), 4, 4, latin1.c_str()));
  EXPECT_TRUE(std::filesystem::exists(latin1));
  EXPECT_FALSE(std::filesystem::exists(utf8));
  // The namesake holds another picture, so reading it instead shows.
  ASSERT_TRUE(wxSaveImage(bright.data(), 4, 4, utf8.c_str()));
  GLImage image(latin1.c_str());
  ASSERT_FALSE(image.hasLoadFailed());
  EXPECT_EQ(image.name, latin1);
  EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{10, 10, 10, 255}));
}

// The file-size limit stops the writes part way: the failure is reported, and
// nothing partly written is left; an older picture under the name stays.
TEST(WxSaveImage, PartlyWrittenFileIsRemovedWhenAWriteFails) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string path = folder.file("partial.bmp");
  std::vector<unsigned char> rgb = gradient(64, 64);  // about 12 KB as BMP
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = std::min<rlim_t>(1000, before.rlim_max);
  // Past the limit a write fails with EFBIG instead of ending the process.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // Written beside the name first: an older picture under it stays as it was.
  const std::string older = folder.file("older.bmp");
  ASSERT_TRUE(wxSaveImage(rgb.data(), 8, 8, older.c_str()));
  const std::uintmax_t olderSize = std::filesystem::file_size(older);
  bool saved, overOlder;
  {
    RecordingLog log;
    saved = wxSaveImage(rgb.data(), 64, 64, path.c_str());
    overOlder = wxSaveImage(rgb.data(), 64, 64, older.c_str());
    EXPECT_FALSE(log.errors.empty());
  }
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(overOlder);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(older), olderSize);
  // No temporary file is left either: the older picture is all.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(WxLoadImage, ReadsFilesAnIndependentEncoderWrote) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  struct Picture {
    int w, h;
    std::vector<unsigned char> rgba;  // top row first
  };
  Picture smooth{6, 3, {}};
  std::vector<unsigned char> rgb = gradient(smooth.w, smooth.h);
  for (int i = 0; i < smooth.w * smooth.h; i++)
    smooth.rgba.insert(smooth.rgba.end(), {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255});
  Picture halves{6, 16, {}};
  for (int y = 0; y < halves.h; y++)
    for (int x = 0; x < halves.w; x++) {
      unsigned char v = y < halves.h / 2 ? 20 : 230;
      halves.rgba.insert(halves.rgba.end(), {v, v, v, 255});
    }
  struct Case {
    const char* file;
    const char* format;
    const Picture& picture;
    int tolerance;
  };
  const Case cases[] = {
      {"pil.png", "PNG", smooth, 0},   {"pil.bmp", "BMP", smooth, 0},
      {"pil.jpg", "JPEG", halves, 16}, {"pil.pcx", "PCX", smooth, 0},
      {"pil.ppm", "PPM", smooth, 0},   {"pil.tif", "TIFF", smooth, 0},
      {"pil.tga", "TGA", smooth, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Picture& p = c.picture;
    std::string path = folder.file(c.file);
    ASSERT_TRUE(encodeWithPIL(folder, p.rgba, p.w, p.h, "RGB", c.format, path));
    GLImage image;
    ASSERT_EQ(wxLoadImage(&image, path.c_str()), 1);
    EXPECT_EQ(image.name, path);
    EXPECT_FALSE(image.hasLoadFailed());
    EXPECT_LE(largestDifference(image, p.rgba, p.w, p.h), c.tolerance);
    EXPECT_GE(largestDifference(image, p.rgba, p.w, p.h), 0);
  }
}

// A 3 x 2 RGBA PNG: the buffer is 4 wide, the top-left source pixel lands at
// row 1, column 0, alpha is kept and the padding column stays zero.
TEST(WxLoadImage, KeepsAlphaAndPutsTheBottomRowFirst) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::vector<unsigned char> rgba = {
      255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,    // top row
      10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 255,  // bottom row
  };
  std::string path = folder.file("alpha.png");
  ASSERT_TRUE(encodeWithPIL(folder, rgba, 3, 2, "RGBA", "PNG", path));
  GLImage image(path.c_str());
  ASSERT_FALSE(image.hasLoadFailed());
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.targetWidth, 4);
  EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(image, 1, 1), (std::vector<int>{0, 255, 0, 128}));
  EXPECT_EQ(pixelAt(image, 2, 0), (std::vector<int>{90, 100, 110, 255}));
  EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(pixelAt(image, 3, 0), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(pixelAt(image, 3, 1), (std::vector<int>{0, 0, 0, 0}));
}

// A GIF with a transparent palette entry comes with a mask colour: exactly
// that colour becomes transparent, one component off stays opaque.
TEST(WxLoadImage, MaskColourGivesTransparencyToThatColourOnly) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string path = folder.file("masked.gif");
  // Palette: 0 red, 1 transparent, 2 (255, 0, 254); pixels 0 1 2 1, one row.
  const char* code =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.new('P', (4, 1))\n"
      "im.putpalette([255, 0, 0, 0, 0, 0, 255, 0, 254] + [0] * 759)\n"
      "im.putdata([0, 1, 2, 1])\n"
      "im.save(sys.argv[1], 'GIF', transparency=1)\n";
  ASSERT_TRUE(runPython(folder, code, {path}));
  wxImage check;
  ASSERT_TRUE(check.LoadFile(path));
  ASSERT_TRUE(check.HasMask());
  ASSERT_FALSE(check.HasAlpha());

  GLImage image(path.c_str());
  ASSERT_FALSE(image.hasLoadFailed());
  ASSERT_EQ(image.width, 4);
  EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(image, 1, 0)[3], 0);
  EXPECT_EQ(pixelAt(image, 3, 0)[3], 0);
  std::vector<int> near = pixelAt(image, 2, 0);
  EXPECT_EQ(near[3], 255);
  // The colour differs from the mask colour in exactly one component.
  int off = (near[0] != check.GetMaskRed()) + (near[1] != check.GetMaskGreen()) +
            (near[2] != check.GetMaskBlue());
  EXPECT_EQ(off, 1);
}

// A picture that cannot be read gives the placeholder, keeps its real path and
// logs exactly one line with the real reason: the system's for a file that is
// not there, ours for one that is damaged or empty. The path is printed
// verbatim, never used as a format.
TEST(WxLoadImage, MissingAndCorruptFilesGiveThePlaceholderAndKeepThePath) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string corrupt = folder.file("corrupt%s%n.png");
  const char png_then_garbage[] = "\x89PNG\r\n\x1a\n garbage that is not a picture";
  ASSERT_TRUE(writeFile(corrupt, std::string(png_then_garbage, sizeof png_then_garbage - 1)));
  std::string empty = folder.file("empty.bmp");
  ASSERT_TRUE(writeFile(empty, ""));
  const std::pair<std::string, std::string> cases[] = {
      {folder.file("missing.png"), "No such file or directory."},
      {corrupt, "The picture is damaged (its header is not valid)."},
      {empty, "The file is empty."}};
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    RecordingLog log;
    GLImage image(path.c_str());
    expectPlaceholder(image, path);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Failure to load " + path + ".\n" + reason);

    // Loading into a buffer that held a picture also leaves the placeholder.
    GLImage other;
    ASSERT_EQ(other.setSize(16, 16), 1);
    other.name = "kept";
    EXPECT_EQ(wxLoadImage(&other, path.c_str()), 0);
    expectPlaceholder(other, "kept");
  }
}

// Every damaged or oversized picture was "Image format not supported.": each
// now gets its own reason. Empty files say so; a size past the buffer limit
// is refused from the header, before any decoding, with the size and the
// limit; a damaged file says what is wrong in our checks' words or the
// decoder's; only content no reader recognises keeps the old words.
TEST(WxLoadImage, DamagedAndOversizedPicturesGiveTheirOwnReasons) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  auto text = [](const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  };
  const std::vector<unsigned char> good = blank_png::blankPngBytes(64, 64);
  std::vector<unsigned char> badCrc = good;
  badCrc[29] ^= 0xff;  // IHDR's CRC
  std::vector<unsigned char> badData = good;
  badData[good.size() - 20] ^= 0x55;  // the picture data's Adler-32 (IEND is the last 12 bytes)
  // A header claiming 100000 x 100000 with a correct CRC, over a 64 x 64
  // picture's data.
  std::vector<unsigned char> claimsHuge = good;
  for (size_t at : {size_t(16), size_t(20)})
    for (int i = 0; i < 4; i++)
      claimsHuge[at + i] = static_cast<unsigned char>(100000u >> (24 - 8 * i));
  const std::uint32_t crc = blank_png::crc32(claimsHuge.data() + 12, 17);
  for (int i = 0; i < 4; i++) claimsHuge[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  // A whole, valid 30000 x 30000 PNG (1 bit per pixel: 700 KB).
  const std::vector<unsigned char> valid30000 = blank_png::blankPngBytes(30000, 30000, 1);
  // A BMP whose header declares 20000 x 20000 pixels.
  std::string bmpHuge = "BM" + std::string(12, '\0') + std::string("\x28\0\0\0\x20\x4e\0\0\x20\x4e\0\0\x01\0\x18\0", 16) +
                        std::string(40, '\0');
  const std::string too_large_30000 =
      "The picture is too large (30000 x 30000 pixels; the limit is 268435456 pixels, 16384 x "
      "16384).";
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"truncated.png", text(good).substr(0, good.size() / 2),
       "The picture is damaged (the file is cut short)."},
      {"empty.png", "", "The file is empty."},
      {"bad_crc.png", text(badCrc), "The picture is damaged (IHDR: CRC error)."},
      {"bad_data.png", text(badData), "The picture is damaged (IDAT: incorrect data check)."},
      {"claims_100000.png", text(claimsHuge),
       "The picture is too large (100000 x 100000 pixels; the limit is 268435456 pixels, 16384 "
       "x 16384)."},
      {"valid_30000.png", text(valid30000), too_large_30000},
      {"huge.bmp", bmpHuge,
       "The picture is too large (20000 x 20000 pixels; the limit is 268435456 pixels, 16384 x "
       "16384)."},
      {"huge.pgm", "P5 20000 20000 255\n",
       "The picture is too large (20000 x 20000 pixels; the limit is 268435456 pixels, 16384 x "
       "16384)."},
      {"cut.gif", "GIF89a\x10\0", "The picture is damaged (No screen descriptor detected)."},
      {"notes.txt", "just some words, no picture", "Image format not supported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file(c.name);
    ASSERT_TRUE(writeFile(path, c.bytes));
    RecordingLog log;
    GLImage image(path.c_str());
    expectPlaceholder(image, path);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Failure to load " + path + ".\n" + c.reason);
  }
  // The test's PNG writer itself is sound: the same bytes at 64 x 64 load.
  const std::string small = folder.file("good.png");
  ASSERT_TRUE(blank_png::writeBytes(small, good));
  GLImage loaded(small.c_str());
  EXPECT_FALSE(loaded.hasLoadFailed());
  EXPECT_EQ(loaded.height, 64);

  // A file too large to be a picture at all: refused by its size, unread
  // (a sparse file takes no disk).
  const std::string sparse = folder.file("sparse.png");
  ASSERT_TRUE(writeFile(sparse, text(good)));
  ASSERT_EQ(truncate(sparse.c_str(), (2LL << 30) + 1), 0);
  RecordingLog log;
  GLImage image(sparse.c_str());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], "Failure to load " + sparse +
                               ".\nThe file is too large for a picture (2049 MB; the limit is "
                               "2048 MB).");
}

// Texts told through the picture-failure road while it is installed.
class RecordingFailures {
public:
  static std::vector<std::string> texts;
  RecordingFailures() : previous_(picture_failure_message) {
    texts.clear();
    picture_failure_message = [](const char* text) { texts.push_back(text); };
  }
  ~RecordingFailures() { picture_failure_message = previous_; }

private:
  PictureFailureMessage previous_;
};
std::vector<std::string> RecordingFailures::texts;

// A scene whose missing picture was unloaded (under a limit of 0 bytes, as at
// a start whose settings were not read yet) told the user at every paint. A
// picture is told once; re-reads stay quiet until it loads, and a load the
// user asks for again (addImage with reload) is told again.
TEST(WxLoadImage, APictureThatCannotBeReadIsToldOnceUntilTheUserAsksAgain) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  FakeModelHost host;
  host.maxImageMemoryValue = 0;
  ModelHostGuard guard(&host);
  RecordingFailures told;
  const std::string missing = folder.file("gone.png");
  const std::string present = folder.file("here.bmp");
  std::vector<unsigned char> rgb = gradient(5, 3);
  ASSERT_TRUE(wxSaveImage(rgb.data(), 5, 3, present.c_str()));

  Scene s;
  ASSERT_EQ(s.appendImage(missing.c_str()), 0);
  ASSERT_EQ(s.appendImage(present.c_str()), 1);
  ASSERT_EQ(told.texts.size(), 1u);
  EXPECT_EQ(told.texts[0], "Failure to load " + missing + ".\nNo such file or directory.");
  for (int i = 0; i < 5; i++) {
    EXPECT_NE(s.getImage(0), nullptr);  // the placeholder, never unloaded
    EXPECT_NE(s.getImage(1), nullptr);
  }
  EXPECT_EQ(s.images[0]->reload(), 0);
  EXPECT_EQ(told.texts.size(), 1u);

  EXPECT_EQ(s.addImage(missing.c_str(), true), 0);
  EXPECT_EQ(told.texts.size(), 2u);
  // Once it loaded, a later failure is new and told.
  ASSERT_TRUE(wxSaveImage(rgb.data(), 5, 3, missing.c_str()));
  EXPECT_EQ(s.images[0]->reload(), 1);
  ASSERT_EQ(std::remove(missing.c_str()), 0);
  EXPECT_EQ(s.images[0]->reload(), 0);
  EXPECT_EQ(told.texts.size(), 3u);
}

// A scene naming /dev/zero as a picture took 4.1 GB and 9 s, and one naming a
// FIFO blocked the load for ever. Pictures are opened without blocking and
// only regular files are read: each such path gets the placeholder, keeps its
// name, and the scene loads within 0.5 s of CPU time and 64 MB.
TEST(WxLoadImage, PathsThatAreNoPlainFilesGiveThePlaceholderWithoutBlocking) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  FakeModelHost host;
  ModelHostGuard guard(&host);
  const std::string fifo = folder.file("pipe.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string paths[] = {"/dev/zero", fifo, folder.path()};
  std::string scene =
      "ZV_SCENE_TYPE 8\nBBOX 64 64\nCAMERA 64 64\nDRAW_TOL 1\nSELECTION_TOL 4\n"
      "NUM_OBJECTS 0\nNUM_IMAGES 3\n24\n";
  for (const std::string& path : paths) scene += path + "\n";
  const std::string scenePath = folder.file("pictures.zvs");
  ASSERT_TRUE(writeFile(scenePath, scene));
  RunCost cost = measureInChild([&] {
    Scene loaded;
    if (!loaded.load(scenePath.c_str()) || loaded.images.size() != 3) return 0;
    for (int i = 0; i < 3; i++)
      if (!loaded.images[i]->hasLoadFailed() || loaded.images[i]->name != paths[i]) return 0;
    return 1;
  });
  ASSERT_TRUE(cost.finished) << costText(cost);
  EXPECT_EQ(cost.result, 1);
  EXPECT_LE(cost.cpuSeconds, 0.5);
  EXPECT_LE(cost.peakGrowthMB, 64.0);
}

TEST(WxLoadImage, CleanAllThenReloadRestoresThePixelsAndAMissingFileIsRetried) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string path = folder.file("later.bmp");
  std::vector<unsigned char> rgb = gradient(5, 3);

  GLImage image(path.c_str());
  expectPlaceholder(image, path);
  ASSERT_TRUE(wxSaveImage(rgb.data(), 5, 3, path.c_str()));
  ASSERT_EQ(image.reload(), 1);
  EXPECT_FALSE(image.hasLoadFailed());
  ASSERT_EQ(image.width, 8);
  std::vector<unsigned char> loaded(image.pixels, image.pixels + image.byteCount());
  EXPECT_EQ(pixelAt(image, 4, 0), (std::vector<int>{rgb[(2 * 5 + 4) * 3], rgb[(2 * 5 + 4) * 3 + 1],
                                                    rgb[(2 * 5 + 4) * 3 + 2], 255}));

  image.cleanAll();
  EXPECT_EQ(image.pixels, nullptr);
  ASSERT_EQ(image.reload(), 1);
  EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + image.byteCount()), loaded);
  EXPECT_EQ(image.targetWidth, 8);
  EXPECT_EQ(image.targetHeight, 3);
}

namespace {

// 3 x 2 pixmap: top row red, transparent, blue; bottom row green, white, black.
const char* const pixmap[] = {
    "3 2 6 1",     ". c None",    "r c #FF0000", "g c #00FF00", "b c #0000FF",
    "w c #FFFFFF", "k c #000000", "r.b",         "gwk",
};

}  // namespace

TEST(WxXPMToGLImage, ConvertsWithTheMaskAndKeepsTheName) {
  GLImage image;
  image.name = "toolbar";
  wxXPMToGLImage(pixmap, &image);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.name, "toolbar");
  EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(image, 1, 1)[3], 0);
  EXPECT_EQ(pixelAt(image, 2, 1), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(image, 1, 0), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(image, 2, 0), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(image, 3, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(WxXPMToGLImage, ConversionIntoAFailedLoadClearsTheLoadFailedFlag) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string missing = folder.file("missing.png");
  GLImage image(missing.c_str());
  ASSERT_TRUE(image.hasLoadFailed());
  wxXPMToGLImage(pixmap, &image);
  EXPECT_FALSE(image.hasLoadFailed());
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.name, missing);
}

TEST(WxXPMToGLImage, BadDataLogsOnlyOurOneLineAndLeavesTheBuffer) {
  const char* const bad[] = {"not a pixmap"};
  GLImage image;
  ASSERT_EQ(image.setSize(4, 1), 1);
  image.setPixel(0, 0, 1, 2, 3, 4);
  RecordingLog log;
  wxXPMToGLImage(bad, &image);
  // Ours alone: the toolkit's own complaint about the data is not passed on.
  EXPECT_EQ(log.messages, (std::vector<std::string>{"Failure to convert XPM to GLImage."}));
  EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<int>{1, 2, 3, 4}));
  wxXPMToGLImage(nullptr, &image);
  wxXPMToGLImage(pixmap, nullptr);
  EXPECT_EQ(image.width, 4);
}

// An image level over real PNG files written and decoded by the toolkit.
TEST(ZVRasterObjectLoadImageSequence, ReadsNumberedPngFilesThroughTheToolkit) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  FakeModelHost host;
  ModelHostGuard guard(&host);
  for (int i = 1; i <= 4; i++) {
    std::vector<unsigned char> rgb = gradient(4 + i, 2 + i);
    char name[32];
    std::snprintf(name, sizeof name, "img%03d.png", i);
    ASSERT_TRUE(wxSaveImage(rgb.data(), 4 + i, 2 + i, folder.file(name).c_str()));
  }
  ZVRasterObject level(2);
  ASSERT_EQ(level.loadImage(folder.file("img001.png").c_str(), 0), 1);
  host.holdFramesValue = 2;
  level.loadImageSequence(folder.file("img002.png").c_str());
  EXPECT_EQ(timelineText(level), "K0 3333 6666 K1 3333 6666 K2 3333 6666 K3");
  ASSERT_EQ(host.images.size(), 4u);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(host.images[i]->hasLoadFailed());
    EXPECT_EQ(host.images[i]->width, (4 + i + 1 + 3) / 4 * 4);
    EXPECT_EQ(host.images[i]->height, 3 + i);
  }
  auto* tween = dynamic_cast<ZVRasterFrame*>(level.getFrameFromTimeline(4));
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->imageId, 1);
}
