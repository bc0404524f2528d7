#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "geometry/names.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

TEST(GetColorFromID, GroupsOfThreeBitsDarkenedPerGroup) {
  struct Case {
    int id;
    Rgb want;
  };
  const Case cases[] = {
      {0, {255, 0, 0}},     {1, {0, 255, 0}},     {2, {255, 255, 0}}, {3, {0, 0, 255}},
      {6, {255, 255, 255}}, {7, {95, 0, 0}},      // n = 8: groups 000, 001
      {8, {191, 0, 0}},                           // n = 9: groups 001, 001 -> 255 x 0.75
      {62, {191, 191, 191}},                      // n = 63: 111 111 -> 255 x 0.75
      {63, {47, 0, 0}},                           // n = 64: 000 000 001 -> 85 x 0.5625
      {-1, {255, 0, 0}},                          // not yet placed: as id 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    unsigned char r = 1, g = 1, b = 1;
    getColorFromID(c.id, &r, &g, &b);
    EXPECT_EQ(r, c.want.r);
    EXPECT_EQ(g, c.want.g);
    EXPECT_EQ(b, c.want.b);
  }
  unsigned char r, g, b;
  getColorFromID(std::numeric_limits<int>::max(), &r, &g, &b);  // id + 1 must not overflow
}

TEST(GetElevationColor, RampFromBlueThroughMagentaToRed) {
  struct Case {
    const char* name;
    double d;
    Rgb want;
    const char* out;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"bottom", 0.0, {0, 0, 255}, ""},
      {"middle", 0.5, {255, 0, 255}, ""},
      {"top", 1.0, {255, 0, 0}, ""},
      {"small negative truncates to 0", -0.001, {0, 0, 255}, ""},
      {"below", -0.1, {0, 0, 255}, "DBG8001 Error d_loc: -0.100000 loc: 0\n"},
      {"above", 1.1, {255, 0, 0}, "DBG8002 Error d_loc: 1.100000 loc: 511\n"},
      {"huge", 1e300, {255, 0, 0}, "DBG8002 Error d_loc: "},
      {"NaN takes entry 0", nan, {0, 0, 255}, "DBG8001 Error d_loc: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned char r, g, b;
    testing::internal::CaptureStdout();
    getElevationColor(c.d, &r, &g, &b);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, std::string(c.out).size()), c.out);
    EXPECT_EQ(out.empty(), std::string(c.out).empty());
    EXPECT_EQ(r, c.want.r);
    EXPECT_EQ(g, c.want.g);
    EXPECT_EQ(b, c.want.b);
  }
}

TEST(GetNewColorPalette, CellsAndGridLines) {
  int w = 0, h = 0;
  const int cell = 10;
  unsigned char* image = getNewColorPalette(&w, &h, cell);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(w, 190);
  EXPECT_EQ(h, 120);
  auto at = [&](int x, int y) {
    const unsigned char* p = image + (y * w + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  auto cellCentre = [&](int row, int col) { return at(col * cell + cell / 2, row * cell + cell / 2); };
  struct Case {
    const char* name;
    int row, col;
    Rgb want;
  };
  const Case cases[] = {
      {"black", 0, 0, {0, 0, 0}},          {"grey 102", 2, 0, {102, 102, 102}},
      {"white", 5, 0, {255, 255, 255}},    {"red", 6, 0, {255, 0, 0}},
      {"magenta", 11, 0, {255, 0, 255}},   {"first cube colour", 0, 1, {0, 0, 0}},
      {"blue steps along C", 0, 6, {0, 0, 255}}, {"green steps every 6 C", 0, 7, {0, 51, 0}},
      {"red steps with R", 5, 1, {255, 0, 0}},  {"lower half adds 3 green steps", 6, 1, {0, 153, 0}},
      {"last cell", 11, 18, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rgb got = cellCentre(c.row, c.col);
    EXPECT_EQ(got.r, c.want.r);
    EXPECT_EQ(got.g, c.want.g);
    EXPECT_EQ(got.b, c.want.b);
  }
  // Grid: the first row and column of each cell, the last row and column of the image.
  for (Rgb p : {at(50, 65), at(55, 60), at(w - 1, 65), at(55, h - 1), at(0, 0)}) {
    EXPECT_EQ(p.r + p.g + p.b, 0);
  }
  EXPECT_EQ(at(189 - 1, 119 - 1).r, 255);  // inside the white last cell, beside the border
  delete[] image;

  EXPECT_EQ(getNewColorPalette(&w, &h, 0), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(GetNewColorPalette, CellsPastTheTwoGigabyteCapAreRefused) {
  // Regression: cell sizes up to 4096 were accepted, an image of up to
  // 11.5 GB. 684 x 1771^2 bytes is the largest image within 2^31 - 1; the
  // largest accepted cell is checked at compile time beside the cap, so the
  // test need not allocate 2 GB. A large accepted cell still gets its border.
  int w = 0, h = 0;
  unsigned char* image = getNewColorPalette(&w, &h, 200);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(w, 19 * 200);
  EXPECT_EQ(h, 12 * 200);
  EXPECT_EQ(image[(static_cast<size_t>(h) * w - 1) * 3], 0);  // the last pixel lies on the border
  delete[] image;
  for (int cell : {1772, 4096, 2147483647, -1}) {
    SCOPED_TRACE(cell);
    w = h = 5;
    EXPECT_EQ(getNewColorPalette(&w, &h, cell), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }
}

// A unique scratch folder, removed at the end of each test.
class SavePPM : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zv_ppm_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const char* name) const { return (dir / name).string(); }

  static std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }

  int save(unsigned char* data, int w, int h, int type, const std::string& p) {
    testing::internal::CaptureStdout();
    const int result = savePPM(data, w, h, type, p.c_str());
    out = testing::internal::GetCapturedStdout();
    return result;
  }

  fs::path dir;
  std::string out;
};

TEST_F(SavePPM, TextGreyLayout) {
  unsigned char data[] = {7, 200};
  ASSERT_EQ(save(data, 2, 1, 2, path("a.pgm")), 1);
  EXPECT_EQ(out, "saving " + path("a.pgm") + ".\n");
  EXPECT_EQ(readFile(path("a.pgm")),
            "P2\n# Created by the illustrious Orvel K. Brask\n2 1\n255\n7 200 \n");
}

TEST_F(SavePPM, TextLinesHoldElevenGreyValuesOrFivePixels) {
  std::vector<unsigned char> data(36, 1);
  ASSERT_EQ(save(data.data(), 12, 1, 2, path("g.pgm")), 1);
  std::string grey = readFile(path("g.pgm"));
  EXPECT_NE(grey.find("\n1 1 1 1 1 1 1 1 1 1 1 \n1 \n"), std::string::npos) << grey;
  ASSERT_EQ(save(data.data(), 6, 2, 3, path("c.ppm")), 1);
  std::string colour = readFile(path("c.ppm"));
  EXPECT_NE(colour.find("255\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 \n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 \n"
                        "1 1 1 1 1 1 \n"),
            std::string::npos)
      << colour;
}

// Reads a file back with Netpbm, which prints every sample in plain form.
bool readWithNetpbm(const std::string& file, int* w, int* h, std::vector<int>* samples) {
  const std::string command = "pnmtoplainpnm '" + file + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  if (pclose(pipe) != 0) return false;
  std::istringstream in(text);
  std::string magic;
  int maxval = 0;
  in >> magic >> *w >> *h >> maxval;
  int v;
  while (in >> v) samples->push_back(v);
  return maxval == 255;
}

TEST_F(SavePPM, IndependentReaderGetsIdenticalPixels) {
  if (std::system("command -v pnmtoplainpnm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Netpbm's pnmtoplainpnm is not installed";
  const int w = 13, h = 4;  // rows longer than one text line
  std::vector<unsigned char> pixels(w * h * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37 + 11) % 256);
  for (int type : {2, 3, 5, 6}) {
    SCOPED_TRACE(type);
    const int channels = (type == 3 || type == 6) ? 3 : 1;
    const std::string file = path(("t" + std::to_string(type) + ".pnm").c_str());
    ASSERT_EQ(save(pixels.data(), w, h, type, file), 1);
    int rw = 0, rh = 0;
    std::vector<int> samples;
    ASSERT_TRUE(readWithNetpbm(file, &rw, &rh, &samples));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    ASSERT_EQ(samples.size(), static_cast<size_t>(w * h * channels));
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], pixels[i]) << "sample " << i;
  }
}

TEST_F(SavePPM, UnsupportedTypeLeavesAnExistingFileUntouched) {
  const std::string file = path("keep.ppm");
  { std::ofstream(file) << "precious"; }
  unsigned char data[] = {1, 2, 3};
  EXPECT_EQ(save(data, 1, 1, 4, file), 0);
  EXPECT_EQ(out, "saving " + file + ".\nFailure to write PPM type 4 not supported\n");
  EXPECT_EQ(readFile(file), "precious");
}

TEST_F(SavePPM, FailuresAreReported) {
  unsigned char data[] = {1, 2, 3};
  const std::string missing = path("no/such/folder.ppm");
  EXPECT_EQ(save(data, 1, 1, 6, missing), 0);
  EXPECT_EQ(out, "saving " + missing + ".\nError: Could not create file: " + missing + "\n");
  if (fs::exists("/dev/full")) {  // every write fails with "no space left"
    std::vector<unsigned char> big(64 * 64 * 3, 9);
    for (int type : {2, 6}) {
      SCOPED_TRACE(type);
      EXPECT_EQ(save(big.data(), 64, 64, type, "/dev/full"), 0);
      EXPECT_EQ(out, "saving /dev/full.\nfail to write\n");
    }
  }
}

}  // namespace
