// Colours for level ids and elevations, the colour picker's palette image and
// the PGM/PPM writer.
// - id colours: bits of id + 1 in groups of three (red, green, blue), each
//   component count x 255 / groups, darkened by 0.75^(groups - 1);
// - elevation ramp: 512 entries, blue (0, 0, 255) -> magenta -> red (255, 0, 0);
// - palette: 19 x 12 square cells (greys and primaries, then the 216 colours
//   whose components are multiples of 51) with black grid lines;
// - PGM/PPM: types 2 and 3 (text), 5 and 6 (raw), maximum value 255.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "names.h"

namespace {

constexpr int ramp_size = 512;

struct ElevationRamp {
  unsigned char rgb[ramp_size][3];
  ElevationRamp() {
    for (int i = 0; i < ramp_size; ++i) {
      rgb[i][0] = static_cast<unsigned char>(i < 256 ? i : 255);
      rgb[i][1] = 0;
      rgb[i][2] = static_cast<unsigned char>(i < 256 ? 255 : 511 - i);
    }
  }
};

const ElevationRamp& elevationRamp() {
  static const ElevationRamp ramp;  // built once, on first use
  return ramp;
}

// Column 0 of the palette, rows from the top.
constexpr unsigned char palette_first_column[12][3] = {
    {0, 0, 0},       {51, 51, 51},  {102, 102, 102}, {153, 153, 153},
    {204, 204, 204}, {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
    {0, 0, 255},     {255, 255, 0}, {0, 255, 255},   {255, 0, 255}};

void paletteCellColor(int row, int col, unsigned char* rgb) {
  if (col == 0) {
    for (int c = 0; c < 3; ++c) rgb[c] = palette_first_column[row][c];
    return;
  }
  rgb[0] = static_cast<unsigned char>(51 * (row % 6));
  rgb[1] = static_cast<unsigned char>(51 * ((col - 1) / 6 + 3 * (row / 6)));
  rgb[2] = static_cast<unsigned char>(51 * ((col - 1) % 6));
}

}  // namespace

// pre: any id; ids below 0 (not yet placed) take the colour of id 0.
void getColorFromID(int id, unsigned char* r, unsigned char* g, unsigned char* b) {
  unsigned long long n = static_cast<unsigned long long>(id < 0 ? 0 : id) + 1;
  int counts[3] = {0, 0, 0};
  int groups = 0;
  for (; n != 0; n >>= 3, ++groups)
    for (int c = 0; c < 3; ++c) counts[c] += static_cast<int>((n >> c) & 1);
  const double darken = std::pow(0.75, groups - 1);
  unsigned char out[3];
  for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>((counts[c] * 255 / groups) * darken);
  if (r) *r = out[0];
  if (g) *g = out[1];
  if (b) *b = out[2];
}

// Entry int(d x 511) of the ramp, d in 0..1; outside (or NaN) the nearest end.
void getElevationColor(double d, unsigned char* r, unsigned char* g, unsigned char* b) {
  const double loc = d * (ramp_size - 1);
  int i;
  if (!(loc > -1.0)) {  // truncates below 0; NaN lands here too
    std::printf("DBG8001 Error d_loc: %f loc: %d\n", d, 0);
    i = 0;
  } else if (loc >= ramp_size) {  // truncates above 511
    std::printf("DBG8002 Error d_loc: %f loc: %d\n", d, ramp_size - 1);
    i = ramp_size - 1;
  } else {
    i = static_cast<int>(loc);
  }
  const unsigned char* rgb = elevationRamp().rgb[i];
  if (r) *r = rgb[0];
  if (g) *g = rgb[1];
  if (b) *b = rgb[2];
}

// The image is 19 cell x 12 cell pixels of 3 bytes, 684 cell^2 bytes; 1771 is
// the largest cell size that keeps it within 2^31 - 1 bytes.
constexpr int max_palette_cell = 1771;
static_assert(684LL * max_palette_cell * max_palette_cell <= 2147483647LL &&
                  684LL * (max_palette_cell + 1) * (max_palette_cell + 1) > 2147483647LL,
              "max_palette_cell is the largest cell size within 2^31 - 1 bytes");

// pre: 1 <= cell <= 1771; post: *width = 19 cell, *height = 12 cell, or null
// and 0 x 0 for a cell size that gives no image or more than 2^31 - 1 bytes.
unsigned char* getNewColorPalette(int* width, int* height, int cell) {
  if (cell < 1 || cell > max_palette_cell) {  // no image, or one too large to allocate safely
    if (width) *width = 0;
    if (height) *height = 0;
    return nullptr;
  }
  const int w = 19 * cell, h = 12 * cell;
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  unsigned char* image = new unsigned char[rowBytes * h];
  // Every pixel row inside a band of cells equals the band's first row below
  // its grid line, so that row is built pixel by pixel and the others copied.
  for (int y = 0; y < h; ++y) {
    unsigned char* row = image + static_cast<size_t>(y) * rowBytes;
    if (y % cell == 0 || y == h - 1) {  // horizontal grid line
      std::memset(row, 0, rowBytes);
    } else if (y % cell != 1) {  // the row above lies in the same band, off the lines
      std::memcpy(row, row - rowBytes, rowBytes);
    } else {
      for (int x = 0; x < w; ++x) {
        unsigned char* px = row + static_cast<size_t>(x) * 3;
        if (x % cell == 0 || x == w - 1) {  // vertical grid line
          px[0] = px[1] = px[2] = 0;
        } else {
          paletteCellColor(y / cell, x / cell, px);
        }
      }
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return image;
}

bool writePPM(FILE* file, const unsigned char* data, int width, int height, int type) {
  if (type != 2 && type != 3 && type != 5 && type != 6) return false;
  if (!file || !data || width < 1 || height < 1) return false;
  static const char* const comment = "# Created by the illustrious Orvel K. Brask\n";
  const long long values = static_cast<long long>(width) * height * (type == 3 || type == 6 ? 3 : 1);
  if (type == 2 || type == 3) {
    bool ok = std::fprintf(file, "P%d\n%s%d %d\n%d\n", type, comment, width, height, 255) > 0;
    const int perLine = type == 2 ? 11 : 15;  // 11 grey values or 5 pixels per line
    for (long long i = 0; ok && i < values; ++i) {
      if (i > 0 && i % perLine == 0) ok = std::fputc('\n', file) != EOF;
      ok = ok && std::fprintf(file, "%d ", data[i]) > 0;
    }
    return ok && std::fputc('\n', file) != EOF;
  }
  if (std::fprintf(file, "P%d\n%d %d\n%d\n", type, width, height, 255) < 0) return false;
  return std::fwrite(data, 1, static_cast<size_t>(values), file) == static_cast<size_t>(values);
}

// The type is checked before the file is opened, so an unsupported type never
// truncates an existing file; every write and the close are checked, so a full
// disk is reported as a failure and leaves no partial file.
int savePPM(unsigned char* data, int width, int height, int type, const char* path) {
  std::printf("saving %s.\n", path ? path : "");
  if (type != 2 && type != 3 && type != 5 && type != 6) {
    std::printf("Failure to write PPM type %d not supported\n", type);
    return 0;
  }
  if (!path || !data || width < 1 || height < 1) {  // nothing to write, or no file to write it to
    std::printf("fail to write\n");
    return 0;
  }
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    std::printf("Error: Could not create file: %s\n", path);
    return 0;
  }
  // Only a regular file is removed after a failure, never a device the path names.
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(path, error);
  bool ok = writePPM(file, data, width, height, type);
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    // A failed write (a full disk) leaves no file, not a partly written one.
    if (regular) std::remove(path);
    std::printf("fail to write\n");
    return 0;
  }
  return 1;
}
