// Small routines on 8-bit raster masks (one byte per pixel, pixel (x, y) at
// x + width y) behind the box selection of painted regions:
// - a clipped filled box;
// - a line walked in 16.16 fixed point that stops on a mask pixel;
// - a 4-connected flood fill by spans with an explicit stack (no recursion,
//   so any raster size fills);
// - the test whether a closed polygon crosses or encloses mask pixels.
// No routine reads or writes outside the raster.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "names.h"

namespace {

constexpr long long fixed_one = 65536;  // 1.0 in 16.16 fixed point

bool isValidRaster(const unsigned char* raster, int width, int height) {
  return raster && width > 0 && height > 0;
}

size_t pixelIndex(long long x, long long y, int width) {
  return static_cast<size_t>(x) + static_cast<size_t>(width) * static_cast<size_t>(y);
}

// A walk that left the raster: the mask was made too small for the polygon.
// The raster goes to a debug file of its own in the temporary folder, never the
// user's: a name reserved there (mkstemps), so that runs at once never share it.
void reportWalkError(bool xMajor, unsigned char* raster, int width, int height, long long x,
                     long long y) {
  if (xMajor)
    std::printf("ERROR 01 in drawLineCheckMask(). The mask does not cover the entire polygon.");
  else
    std::printf("ERROR 02 in drawLineCheckMask(). The mask does not cover the entire polygon");
  std::printf(" w: %d h: %d.  pt: (%d, %d)\n", width, height, static_cast<int>(x),
              static_cast<int>(y));
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return;  // no temporary folder: no dump
  std::string path = (folder / "delme_error_poly_XXXXXX.ppm").string();
  int reserved = mkstemps(path.data(), 4);  // 4: the ".ppm" after the Xs
  if (reserved < 0) return;  // no name could be reserved: no dump
  close(reserved);
  savePPM(raster, width, height, 5, path.c_str());
}

// int(v) - offset, with v first held inside the int range (and NaN at 0),
// since converting a double outside it is undefined.
int toPixel(double v, int offset) {
  constexpr double limit = 1e9;
  const double held = v > limit ? limit : (v < -limit ? -limit : (v == v ? v : 0.0));
  const long long p = static_cast<long long>(held) - offset;
  return static_cast<int>(p > limit ? limit : (p < -limit ? -limit : p));
}

}  // namespace

void drawFilledBox(int x0, int y0, int x1, int y1, unsigned char* raster, int width, int height,
                   unsigned value) {
  if (!isValidRaster(raster, width, height)) return;
  const int left = x0 < 0 ? 0 : x0, right = x1 > width - 1 ? width - 1 : x1;
  const int bottom = y0 < 0 ? 0 : y0, top = y1 > height - 1 ? height - 1 : y1;
  for (int y = bottom; y <= top; ++y)
    for (int x = left; x <= right; ++x)
      raster[pixelIndex(x, y, width)] = static_cast<unsigned char>(value);
}

// Pixel of a position: its 16.16 coordinates shifted right by 16. Negative
// positions are skipped before any shift; positions are held in 64 bits so
// coordinates beyond 32767 do not overflow.
int drawLineCheckMask(unsigned char* raster, int width, int height, unsigned char draw,
                      unsigned char mask, int x0, int y0, int x1, int y1) {
  if (!isValidRaster(raster, width, height)) return 0;
  const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
  if (dx == 0 && dy == 0) {
    if (x0 < 0 || y0 < 0 || x0 >= width || y0 >= height) return 0;  // no pixel there
    return raster[pixelIndex(x0, y0, width)] == mask;
  }
  const bool xMajor = std::llabs(dx) > std::llabs(dy);
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long incX = xMajor ? (dx > 0 ? fixed_one : -fixed_one) : dx * fixed_one / steps;
  const long long incY = xMajor ? dy * fixed_one / steps : (dy > 0 ? fixed_one : -fixed_one);
  long long fx = static_cast<long long>(x0) * fixed_one, fy = static_cast<long long>(y0) * fixed_one;
  for (long long s = 0; s < steps; ++s, fx += incX, fy += incY) {
    if (fx < 0 || fy < 0) continue;  // left of or below the raster
    const long long px = fx >> 16, py = fy >> 16;
    if (px >= width || py >= height) {
      reportWalkError(xMajor, raster, width, height, px, py);
      return 0;
    }
    unsigned char& pixel = raster[pixelIndex(px, py, width)];
    if (pixel == mask) return 1;
    pixel = draw;
  }
  if (x1 < 0 || y1 < 0) return 0;  // the end point is off the raster
  if (x1 >= width || y1 >= height) {
    reportWalkError(xMajor, raster, width, height, x1, y1);
    return 0;
  }
  raster[pixelIndex(x1, y1, width)] = draw;
  return 0;
}

// Span fill: each popped seed grows to the maximal run of its row that does
// not hold value, fills it, and pushes one seed per such run in the rows above
// and below. Memory is the explicit stack, not the call depth.
void floodFill(int x, int y, unsigned char* raster, int width, int height, unsigned char value) {
  if (!isValidRaster(raster, width, height)) return;
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::vector<std::pair<int, int>> seeds;
  seeds.emplace_back(x, y);
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    unsigned char* row = raster + pixelIndex(0, sy, width);
    if (row[sx] == value) continue;  // filled since it was pushed
    int left = sx, right = sx;
    while (left > 0 && row[left - 1] != value) --left;
    while (right < width - 1 && row[right + 1] != value) ++right;
    for (int k = left; k <= right; ++k) row[k] = value;
    for (int ny : {sy + 1, sy - 1}) {
      if (ny < 0 || ny >= height) continue;
      const unsigned char* next = raster + pixelIndex(0, ny, width);
      for (int k = left; k <= right; ++k)
        if (next[k] != value && (k == left || next[k - 1] == value)) seeds.emplace_back(k, ny);
    }
  }
}

// pre: points holds count points; post: 1 when an edge meets a mask pixel, or
// when mask pixels remain after the outside (from pixel (0, 0)) is flooded.
int polyIsMasked(unsigned char* raster, int width, int height, unsigned char draw,
                 unsigned char mask, SimplePoint3D* points, int count, int offX, int offY) {
  if (!isValidRaster(raster, width, height) || !points || count < 1) return 0;  // no polygon
  auto px = [&](int k) { return toPixel(points[k].x, offX); };
  auto py = [&](int k) { return toPixel(points[k].y, offY); };
  if (drawLineCheckMask(raster, width, height, draw, mask, px(0), py(0), px(count - 1),
                        py(count - 1)))
    return 1;
  for (int k = 0; k + 1 < count; ++k)
    if (drawLineCheckMask(raster, width, height, draw, mask, px(k), py(k), px(k + 1), py(k + 1)))
      return 1;
  floodFill(0, 0, raster, width, height, draw);
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < size; ++i)
    if (raster[i] == mask) return 1;
  return 0;
}
