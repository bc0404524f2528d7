// PNM decoding with every size and number checked against the bytes present.
// - A cursor walks the bytes; numbers are read digit by digit and refused as
//   soon as they pass their limit, so no text can overflow.
// - Binary rasters are checked for length before a pixel is written; text
//   rasters fail at the first missing or malformed sample.
#include "render/images/pnm_reader.h"

#include <cstdint>

namespace {

constexpr unsigned max_pnm_maxval = 65535;

struct Cursor {
  const unsigned char* data;
  size_t size;
  size_t at = 0;

  bool atEnd() const { return at >= size; }
  int peek() const { return atEnd() ? -1 : data[at]; }
  size_t left() const { return atEnd() ? 0 : size - at; }
};

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

void skipLine(Cursor& c) {
  while (!c.atEnd() && c.peek() != '\n' && c.peek() != '\r') c.at++;
}

// Skips white space and comments between header fields and text samples.
void skipSeparators(Cursor& c) {
  while (!c.atEnd()) {
    if (isSpace(c.peek()))
      c.at++;
    else if (c.peek() == '#')
      skipLine(c);
    else
      break;
  }
}

// Skips whole comment lines before the magic.
void skipLeadingComments(Cursor& c) {
  while (c.peek() == '#') {
    skipLine(c);
    if (c.peek() == '\r') c.at++;
    if (c.peek() == '\n') c.at++;
  }
}

// A decimal number of at most `limit` after separators; false when there is
// none or it is larger.
bool readNumber(Cursor& c, unsigned long limit, unsigned long* out) {
  skipSeparators(c);
  if (!isDigit(c.peek())) return false;
  unsigned long value = 0;
  while (isDigit(c.peek())) {
    value = value * 10 + static_cast<unsigned long>(c.peek() - '0');
    if (value > limit) return false;
    c.at++;
  }
  *out = value;
  return true;
}

struct Header {
  char kind = 0;  // '1' .. '6'
  int width = 0;
  int height = 0;
  unsigned maxval = 1;
};

bool readHeader(Cursor& c, Header* h) {
  skipLeadingComments(c);
  if (c.left() < 2 || c.data[c.at] != 'P' || c.data[c.at + 1] < '1' || c.data[c.at + 1] > '6')
    return false;
  h->kind = static_cast<char>(c.data[c.at + 1]);
  c.at += 2;
  unsigned long w = 0, hgt = 0, maxval = 1;
  if (!readNumber(c, max_pnm_side, &w) || !readNumber(c, max_pnm_side, &hgt) || w == 0 || hgt == 0)
    return false;
  bool bitmap = h->kind == '1' || h->kind == '4';
  if (!bitmap && (!readNumber(c, max_pnm_maxval, &maxval) || maxval == 0)) return false;
  h->width = static_cast<int>(w);
  h->height = static_cast<int>(hgt);
  h->maxval = static_cast<unsigned>(maxval);
  // A binary raster starts after exactly one white-space character.
  if (h->kind >= '4') {
    if (!isSpace(c.peek())) return false;
    c.at++;
  }
  return true;
}

// floor(255 v / maxval), v taken as at most maxval.
unsigned char scaled(unsigned v, unsigned maxval) {
  if (v > maxval) v = maxval;
  return static_cast<unsigned char>(255u * v / maxval);
}

// Writes one pixel of the picture's row y (top first) into the buffer.
void put(GLImage* image, int height, int x, int y, unsigned char r, unsigned char g, unsigned char b) {
  unsigned char* p = image->pixels + (static_cast<size_t>(height - 1 - y) * image->width + x) * 4;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = 255;
}

bool readTextBitmap(Cursor& c, const Header& h, GLImage* image) {
  for (int y = 0; y < h.height; y++)
    for (int x = 0; x < h.width; x++) {
      skipSeparators(c);
      int bit = c.peek();
      if (bit != '0' && bit != '1') return false;
      c.at++;  // digits of a text bitmap need no separator
      unsigned char v = bit == '1' ? 0 : 255;
      put(image, h.height, x, y, v, v, v);
    }
  return true;
}

bool readBinaryBitmap(Cursor& c, const Header& h, GLImage* image) {
  size_t rowBytes = (static_cast<size_t>(h.width) + 7) / 8;
  if (c.left() / rowBytes < static_cast<size_t>(h.height)) return false;
  for (int y = 0; y < h.height; y++) {
    const unsigned char* row = c.data + c.at + rowBytes * static_cast<size_t>(y);
    for (int x = 0; x < h.width; x++) {
      bool black = (row[x / 8] >> (7 - x % 8)) & 1;
      unsigned char v = black ? 0 : 255;
      put(image, h.height, x, y, v, v, v);
    }
  }
  return true;
}

bool readTextSamples(Cursor& c, const Header& h, int channels, GLImage* image) {
  unsigned long sample[3] = {0, 0, 0};
  for (int y = 0; y < h.height; y++)
    for (int x = 0; x < h.width; x++) {
      for (int k = 0; k < channels; k++)
        if (!readNumber(c, max_pnm_maxval, &sample[k])) return false;
      unsigned char r = scaled(static_cast<unsigned>(sample[0]), h.maxval);
      if (channels == 1)
        put(image, h.height, x, y, r, r, r);
      else
        put(image, h.height, x, y, r, scaled(static_cast<unsigned>(sample[1]), h.maxval),
            scaled(static_cast<unsigned>(sample[2]), h.maxval));
    }
  return true;
}

bool readBinarySamples(Cursor& c, const Header& h, int channels, GLImage* image) {
  size_t sampleBytes = h.maxval > 255 ? 2 : 1;
  size_t rowBytes = static_cast<size_t>(h.width) * static_cast<size_t>(channels) * sampleBytes;
  if (c.left() / rowBytes < static_cast<size_t>(h.height)) return false;
  const unsigned char* p = c.data + c.at;
  auto next = [&]() {
    unsigned v = sampleBytes == 2 ? (unsigned(p[0]) << 8) | p[1] : p[0];
    p += sampleBytes;
    return scaled(v, h.maxval);
  };
  for (int y = 0; y < h.height; y++)
    for (int x = 0; x < h.width; x++) {
      unsigned char r = next();
      if (channels == 1) {
        put(image, h.height, x, y, r, r, r);
      } else {
        unsigned char g = next();
        put(image, h.height, x, y, r, g, next());
      }
    }
  return true;
}

}  // namespace

bool looksLikePnm(const unsigned char* data, size_t size) {
  if (!data) return false;
  Cursor c{data, size};
  skipLeadingComments(c);
  return c.left() >= 2 && c.data[c.at] == 'P' && c.data[c.at + 1] >= '1' && c.data[c.at + 1] <= '6';
}

bool readPnm(const unsigned char* data, size_t size, GLImage* image, PictureVerdict* why) {
  PictureVerdict unused;
  if (!why) why = &unused;
  *why = PictureVerdict{};
  why->result = PictureVerdict::Result::damaged;
  why->damage = damage_header;
  if (!data || !image) return false;
  Cursor c{data, size};
  Header h;
  if (!readHeader(c, &h)) return false;
  *why = verdictForSize(h.width, h.height);
  if (!why->fits()) return false;
  // The raster must fit the bytes left before the buffer is allocated: a
  // binary one exactly, a text one at one character per bitmap pixel and two
  // per sample (a digit and a separator, the last separator optional).
  std::uint64_t pixels = std::uint64_t(h.width) * std::uint64_t(h.height);
  std::uint64_t channels = (h.kind == '3' || h.kind == '6') ? 3 : 1;
  std::uint64_t sampleBytes = h.maxval > 255 ? 2 : 1;
  std::uint64_t need = 0;
  switch (h.kind) {
    case '1': need = pixels; break;
    case '2':
    case '3': need = 2 * pixels * channels - 1; break;
    case '4': need = (std::uint64_t(h.width) + 7) / 8 * std::uint64_t(h.height); break;
    default: need = pixels * channels * sampleBytes; break;
  }
  why->result = PictureVerdict::Result::damaged;
  why->damage = damage_cut_short;
  if (need > c.left()) return false;
  *why = PictureVerdict{};  // allocation: the caller's verdict
  if (!image->setSize(h.width, h.height)) return false;
  bool read = false;
  switch (h.kind) {
    case '1': read = readTextBitmap(c, h, image); break;
    case '2': read = readTextSamples(c, h, 1, image); break;
    case '3': read = readTextSamples(c, h, 3, image); break;
    case '4': read = readBinaryBitmap(c, h, image); break;
    case '5': read = readBinarySamples(c, h, 1, image); break;
    default: read = readBinarySamples(c, h, 3, image); break;
  }
  if (!read) {
    image->cleanAll();  // no half picture
    why->result = PictureVerdict::Result::damaged;
    why->damage = "its samples are damaged";
  }
  return read;
}
