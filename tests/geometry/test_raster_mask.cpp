#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/names.h"
#include "support/temp_folder.h"

namespace {

// A byte raster with a guard band on both sides, so any write outside the
// width x height pixels shows up as a changed guard byte.
struct GuardedRaster {
  static constexpr int guard = 64;
  static constexpr unsigned char guard_value = 0xA5;
  int width, height;
  std::vector<unsigned char> bytes;
  GuardedRaster(int w, int h, unsigned char fill = 0)
      : width(w), height(h), bytes(static_cast<size_t>(w) * h + 2 * guard, guard_value) {
    std::fill(data(), data() + static_cast<size_t>(w) * h, fill);
  }
  unsigned char* data() { return bytes.data() + guard; }
  unsigned char& at(int x, int y) { return data()[x + width * y]; }
  bool guardsIntact() const {
    for (int k = 0; k < guard; ++k)
      if (bytes[k] != guard_value || bytes[bytes.size() - 1 - k] != guard_value) return false;
    return true;
  }
  int countOf(unsigned char v) {
    return static_cast<int>(std::count(data(), data() + static_cast<size_t>(width) * height, v));
  }
};

// TMPDIR points at a fresh folder while the object lives, so debug dumps made
// meanwhile land there and are removed with it.
class TemporaryFolderScope {
public:
  TemporaryFolderScope() {
    const char* old = std::getenv("TMPDIR");
    if (old) saved_ = old;
    hadOld_ = old != nullptr;
    setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  ~TemporaryFolderScope() {
    if (hadOld_)
      setenv("TMPDIR", saved_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  const std::string& path() const { return folder_.path(); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  TempFolder folder_;
  std::string saved_;
  bool hadOld_ = false;
};

TEST(DrawFilledBox, InclusiveAndClipped) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    int want;  // pixels set in a 10 x 8 raster
  };
  const Case cases[] = {
      {"inside, corners included", 2, 3, 4, 5, 9},
      {"single pixel", 0, 0, 0, 0, 1},
      {"clipped on every side", -5, -5, 20, 20, 80},
      {"wholly outside", 11, 0, 15, 3, 0},
      {"empty (x1 < x0)", 5, 0, 4, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedRaster r(10, 8);
    drawFilledBox(c.x0, c.y0, c.x1, c.y1, r.data(), r.width, r.height, 7);
    EXPECT_EQ(r.countOf(7), c.want);
    EXPECT_TRUE(r.guardsIntact());
  }
}

TEST(DrawLineCheckMask, DrawsOrStopsAtTheMask) {
  GuardedRaster r(10, 10);
  EXPECT_EQ(drawLineCheckMask(r.data(), 10, 10, 128, 255, 1, 1, 8, 4), 0);
  EXPECT_EQ(r.countOf(128), 8);  // one pixel per column, end pixel included
  EXPECT_EQ(r.at(1, 1), 128);
  EXPECT_EQ(r.at(8, 4), 128);

  GuardedRaster steep(10, 10);
  EXPECT_EQ(drawLineCheckMask(steep.data(), 10, 10, 128, 255, 2, 9, 3, 0), 0);
  EXPECT_EQ(steep.countOf(128), 10);  // y-major: one pixel per row

  GuardedRaster masked(10, 10);
  masked.at(5, 2) = 255;
  EXPECT_EQ(drawLineCheckMask(masked.data(), 10, 10, 128, 255, 0, 2, 9, 2), 1);
  EXPECT_EQ(masked.countOf(128), 5);  // stopped at the mask pixel

  GuardedRaster point(4, 4);
  point.at(1, 1) = 255;
  EXPECT_EQ(drawLineCheckMask(point.data(), 4, 4, 128, 255, 1, 1, 1, 1), 1);
  EXPECT_EQ(drawLineCheckMask(point.data(), 4, 4, 128, 255, 2, 2, 2, 2), 0);
  EXPECT_EQ(drawLineCheckMask(point.data(), 4, 4, 128, 255, -3, 9, -3, 9), 0);  // off the raster
  EXPECT_EQ(point.countOf(128), 0);  // a point draws nothing
}

TEST(DrawLineCheckMask, NegativePositionsAreSkipped) {
  GuardedRaster r(10, 10);
  EXPECT_EQ(drawLineCheckMask(r.data(), 10, 10, 128, 255, -5, 3, 4, 3), 0);
  EXPECT_EQ(r.countOf(128), 5);  // x = 0 .. 4
  EXPECT_EQ(drawLineCheckMask(r.data(), 10, 10, 128, 255, -5, -3, -1, -2), 0);
  EXPECT_EQ(r.countOf(128), 5);  // wholly off: nothing drawn
  EXPECT_TRUE(r.guardsIntact());
}

TEST(DrawLineCheckMask, LeavingTheRasterIsAnErrorWithoutWritingOutside) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    const char* line;
  };
  const Case cases[] = {
      {"x-major past the right edge", 2, 2, 30, 3,
       "ERROR 01 in drawLineCheckMask(). The mask does not cover the entire polygon. w: 10 h: "
       "10.  pt: (10, 2)\n"},
      {"y-major past the top", 2, 2, 3, 40,
       "ERROR 02 in drawLineCheckMask(). The mask does not cover the entire polygon w: 10 h: "
       "10.  pt: (2, 10)\n"},
      {"far beyond the 16.16 range", 0, 0, 2000000000, 5,
       "ERROR 01 in drawLineCheckMask(). The mask does not cover the entire polygon. w: 10 h: "
       "10.  pt: (10, 0)\n"},
  };
  TemporaryFolderScope temporary;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedRaster r(10, 10);
    testing::internal::CaptureStdout();
    EXPECT_EQ(drawLineCheckMask(r.data(), 10, 10, 128, 255, c.x0, c.y0, c.x1, c.y1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.line);
    // The debug dump goes to the temporary folder, never the working folder.
    EXPECT_EQ(out.find("saving delme_error_poly.ppm"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists("delme_error_poly.ppm"));
    EXPECT_TRUE(r.guardsIntact());
  }
}

TEST(DrawLineCheckMask, EveryErrorDumpGetsAFileOfItsOwn) {
  // Two failing walks, as two programs at once would make: neither dump may
  // overwrite the other, and each is a readable type-5 picture of the raster.
  TemporaryFolderScope temporary;
  ASSERT_FALSE(temporary.path().empty());
  GuardedRaster first(10, 10, 7), second(6, 4, 9);
  testing::internal::CaptureStdout();
  EXPECT_EQ(drawLineCheckMask(first.data(), 10, 10, 128, 255, 2, 2, 30, 3), 0);
  EXPECT_EQ(drawLineCheckMask(second.data(), 6, 4, 128, 255, 1, 1, 1, 40), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::vector<std::string> files = temporary.files();
  ASSERT_EQ(files.size(), 2u) << out;
  for (const std::string& name : files) {
    EXPECT_EQ(name.rfind("delme_error_poly", 0), 0u) << name;
    EXPECT_NE(out.find("saving " + temporary.path() + "/" + name + "."), std::string::npos) << out;
  }
  std::vector<std::uintmax_t> sizes;
  for (const std::string& name : files)
    sizes.push_back(std::filesystem::file_size(temporary.path() + "/" + name));
  std::sort(sizes.begin(), sizes.end());
  // A PGM header, then one byte a pixel: 6 x 4 and 10 x 10.
  EXPECT_GT(sizes[0], 24u);
  EXPECT_LT(sizes[0], sizes[1]);
  EXPECT_GT(sizes[1], 100u);
}

TEST(FloodFill, OnlyTheFillValueStopsIt) {
  // A ring of 1s around (4, 4) with a gap at its corner (2, 2), a diagonal step only.
  GuardedRaster r(9, 9);
  for (int k = 2; k <= 6; ++k) r.at(k, 2) = r.at(k, 6) = r.at(2, k) = r.at(6, k) = 1;
  r.at(2, 2) = 0;
  r.at(3, 3) = 7;  // other values inside are overwritten
  r.at(5, 4) = 200;
  floodFill(4, 4, r.data(), 9, 9, 1);
  EXPECT_EQ(r.countOf(1), 5 * 5 - 1);
  EXPECT_EQ(r.countOf(0), 81 - 24);  // the 4-connected fill did not leak through the corner
  floodFill(-1, 0, r.data(), 9, 9, 3);  // outside the raster: nothing
  floodFill(0, 9, r.data(), 9, 9, 3);
  EXPECT_EQ(r.countOf(3), 0);
  EXPECT_TRUE(r.guardsIntact());
}

TEST(FloodFill, LargeSpiralNeedsNoRecursion) {
  // A one-pixel corridor of 0s between walls of 2 winding through a 2000 x 2000
  // raster: a recursive fill would go millions of calls deep. Above it, behind
  // a full wall row, a pocket row of 0s that the fill must not reach.
  const int n = 2000;
  GuardedRaster r(n, n + 2, 2);
  for (int y = 0; y < n; y += 2) {
    for (int x = 0; x < n; ++x) r.at(x, y) = 0;
    if (y + 1 < n) r.at((y / 2) % 2 == 0 ? n - 1 : 0, y + 1) = 0;
  }
  for (int x = 0; x < n; ++x) r.at(x, n + 1) = 0;
  floodFill(0, 0, r.data(), n, n + 2, 2);
  EXPECT_EQ(r.countOf(0), n);  // only the pocket is left
  EXPECT_TRUE(r.guardsIntact());
}

SimplePoint3D pt(double x, double y) {
  SimplePoint3D p;
  p.x = x;
  p.y = y;
  p.value = 0;
  return p;
}

TEST(PolyIsMasked, CrossingEnclosingOrOutside) {
  // A square outline from (10, 10) to (30, 30) in scene units, raster offset (5, 5).
  SimplePoint3D square[] = {pt(10, 10), pt(30, 10), pt(30, 30), pt(10, 30)};
  struct Case {
    const char* name;
    int x0, y0, x1, y1;  // box in raster pixels
    int want;
  };
  const Case cases[] = {
      {"box inside", 10, 10, 14, 14, 1},
      {"box crossing an edge", 20, 20, 30, 22, 1},
      {"box outside", 0, 0, 3, 3, 0},
      {"box enclosing the outline", 0, 0, 29, 29, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedRaster r(30, 30);
    drawFilledBox(c.x0, c.y0, c.x1, c.y1, r.data(), 30, 30, 255);
    EXPECT_EQ(polyIsMasked(r.data(), 30, 30, 128, 255, square, 4, 5, 5), c.want);
    EXPECT_TRUE(r.guardsIntact());
  }
  GuardedRaster empty(4, 4);
  EXPECT_EQ(polyIsMasked(empty.data(), 4, 4, 128, 255, square, 0, 0, 0), 0);  // no points
}

}  // namespace
