// Header checks per format. Offsets are those of the published layouts:
// - PNG: signature, then the IHDR chunk (width, height big-endian at 16, 20);
//   chunks of a length and a type each, up to IEND.
// - BMP: "BM", the DIB header at 14 (12 bytes: 16-bit sizes; else 32-bit, a
//   negative height meaning top row first). ICO and CUR hold a directory of
//   pictures, each a DIB of doubled height or a PNG.
// - JPEG: marker segments up to the first start of frame (height, width).
// - PCX: 128-byte header, the window xmin, ymin, xmax, ymax at 4.
// - TGA: 18-byte header; colour-mapped pictures carry their colour map.
// - TIFF: the first directory's ImageWidth (256) and ImageLength (257).
#include "render/images/picture_header.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/image_buffer.h"

namespace {

// Bounds-checked reads of little- and big-endian fields.
struct Bytes {
  const unsigned char* data;
  size_t size;

  bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
  std::uint32_t le16(size_t at) const { return data[at] | (std::uint32_t(data[at + 1]) << 8); }
  std::uint32_t be16(size_t at) const { return (std::uint32_t(data[at]) << 8) | data[at + 1]; }
  std::uint32_t le32(size_t at) const { return le16(at) | (le16(at + 2) << 16); }
  std::uint32_t be32(size_t at) const { return (be16(at) << 16) | be16(at + 2); }
  bool matches(size_t at, const char* text) const {
    size_t n = std::strlen(text);
    return has(at, n) && std::memcmp(data + at, text, n) == 0;
  }
};

using Result = PictureVerdict::Result;

PictureVerdict fitting() { return PictureVerdict{}; }

PictureVerdict damaged(const char* what) {
  PictureVerdict v;
  v.result = Result::damaged;
  v.damage = what;
  return v;
}

PictureVerdict checkPng(const Bytes& b) {
  static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!b.has(0, 8) || std::memcmp(b.data, signature, 8) != 0) return damaged(damage_header);
  if (!b.has(0, 24)) return damaged(damage_cut_short);
  if (!b.matches(12, "IHDR")) return damaged(damage_header);
  std::uint32_t w = b.be32(16), h = b.be32(20);
  // The format allows at most 2^31 - 1 a side.
  if (w > 0x7fffffffu || h > 0x7fffffffu) return damaged(damage_header);
  PictureVerdict size = verdictForSize(w, h);
  if (!size.fits()) return size;
  // Every chunk up to the end chunk lies in the file: a length past it (one
  // damaged byte can declare a gigabyte) would be read or skipped for nothing.
  for (size_t at = 8; b.has(at, 8);) {
    std::uint32_t length = b.be32(at);
    if (length > 0x7fffffffu) return damaged(damage_header);
    if (!b.has(at + 8, size_t(length) + 4)) return damaged(damage_cut_short);
    if (b.matches(at + 4, "IEND")) return fitting();
    at += 12 + size_t(length);
  }
  return damaged(damage_cut_short);
}

// A device-independent bitmap header at `at`; heightFactor 2 for the icon
// form, which stores the picture and its mask one above the other.
PictureVerdict checkDib(const Bytes& b, size_t at, int heightFactor) {
  if (!b.has(at, 4)) return damaged(damage_cut_short);
  std::uint32_t headerSize = b.le32(at);
  if (headerSize == 12) {
    if (!b.has(at, 12)) return damaged(damage_cut_short);
    return verdictForSize(b.le16(at + 4), b.le16(at + 6) / heightFactor);
  }
  if (headerSize < 16) return damaged(damage_header);
  if (!b.has(at, 16)) return damaged(damage_cut_short);
  auto w = static_cast<std::int32_t>(b.le32(at + 4));
  auto h = static_cast<std::int64_t>(static_cast<std::int32_t>(b.le32(at + 8)));
  if (h < 0) h = -h;  // top row first
  return verdictForSize(w, h / heightFactor);
}

// Uncompressed rows must be in the file; the last may lack its padding, as
// some writers leave it out. Run-length coded pictures may end early.
PictureVerdict checkBmp(const Bytes& b) {
  if (!b.matches(0, "BM")) return damaged(damage_header);
  PictureVerdict dib = checkDib(b, 14, 1);
  if (!dib.fits()) return dib;
  bool core = b.le32(14) == 12;
  std::uint64_t w = core ? b.le16(18) : b.le32(18);
  std::int64_t signedH = core ? std::int64_t(b.le16(20))
                              : std::int64_t(static_cast<std::int32_t>(b.le32(22)));
  std::uint64_t h = static_cast<std::uint64_t>(signedH < 0 ? -signedH : signedH);
  std::uint32_t bits = core ? b.le16(24) : b.le16(28);
  std::uint32_t compression = core || !b.has(30, 4) ? 0 : b.le32(30);
  bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  if (!uncompressed) return fitting();
  if (bits == 0 || bits > 32) return damaged(damage_header);
  std::uint64_t pixelsAt = b.le32(10);
  if (pixelsAt > b.size) return damaged(damage_cut_short);
  std::uint64_t stride = (w * bits + 31) / 32 * 4;
  bool whole = stride * (h - 1) + (w * bits + 7) / 8 <= b.size - pixelsAt;
  return whole ? fitting() : damaged(damage_cut_short);
}

// Where the colour table of a BMP with a 40-byte or longer header starts, its
// entry count and the count its pixels can index; false for other BMPs.
bool bmpColourTable(const Bytes& b, size_t* start, std::uint32_t* used, std::uint32_t* full) {
  if (!b.matches(0, "BM") || !b.has(14, 40)) return false;
  std::uint32_t headerSize = b.le32(14), bits = b.le16(28);
  if (headerSize < 40 || headerSize > b.size || bits == 0 || bits > 8) return false;
  *start = 14 + headerSize;
  *used = b.le32(46);
  *full = 1u << bits;
  return true;
}

// An icon's DIB with a colour table as long as its pixel bits can index: the
// decoder reads the table by index without a check. (Icons are not padded as
// BMP files are; a short table in an icon is rare.)
bool fullIconColourTable(const Bytes& dib) {
  if (!dib.has(0, 40) || dib.le32(0) < 40) return true;  // no table count to trust
  std::uint32_t bits = dib.le16(14), used = dib.le32(32);
  return bits > 8 || used == 0 || used >= (1u << bits);
}

// ICO and CUR: every directory entry must point at a picture in the file
// whose own header fits.
PictureVerdict checkIcon(const Bytes& b) {
  if (!b.has(0, 6)) return damaged(damage_cut_short);
  std::uint32_t count = b.le16(4);
  if (count == 0) return damaged(damage_no_pixels);
  if (!b.has(6, size_t(count) * 16)) return damaged(damage_cut_short);
  for (std::uint32_t i = 0; i < count; i++) {
    size_t entry = 6 + size_t(i) * 16;
    std::uint32_t offset = b.le32(entry + 12);
    if (!b.has(offset, 8)) return damaged(damage_cut_short);
    Bytes picture{b.data + offset, b.size - offset};
    PictureVerdict v = picture.data[0] == 0x89 ? checkPng(picture) : checkDib(b, offset, 2);
    if (v.fits() && picture.data[0] != 0x89 && !fullIconColourTable(picture))
      v = damaged(damage_header);
    if (!v.fits()) return v;
  }
  return fitting();
}

bool isStartOfFrame(int marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

PictureVerdict checkJpeg(const Bytes& b) {
  if (!b.has(0, 2) || b.data[0] != 0xff || b.data[1] != 0xd8) return damaged(damage_header);
  size_t at = 2;
  for (;;) {
    while (b.has(at, 1) && b.data[at] != 0xff) at++;  // bytes between segments
    while (b.has(at, 1) && b.data[at] == 0xff) at++;  // fill bytes
    if (!b.has(at, 1)) return damaged(damage_cut_short);
    int marker = b.data[at++];
    if (marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7)) continue;
    if (marker == 0xd9 || marker == 0xda) return damaged(damage_header);  // no frame header first
    if (!b.has(at, 2)) return damaged(damage_cut_short);
    std::uint32_t length = b.be16(at);
    if (length < 2) return damaged(damage_header);
    if (isStartOfFrame(marker)) {
      if (!b.has(at, 7)) return damaged(damage_cut_short);
      return verdictForSize(b.be16(at + 5), b.be16(at + 3));
    }
    at += length;
  }
}

// The data must hold every line of every plane before the 256-colour table
// that ends a one-plane 8-bit picture.
PictureVerdict checkPcx(const Bytes& b) {
  if (!b.has(0, 1) || b.data[0] != 0x0a) return damaged(damage_header);
  if (!b.has(0, 128)) return damaged(damage_cut_short);
  std::int64_t w = std::int64_t(b.le16(8)) - b.le16(4) + 1;
  std::int64_t h = std::int64_t(b.le16(10)) - b.le16(6) + 1;
  int bitsPerPixel = b.data[3], planes = b.data[65];
  std::uint32_t bytesPerLine = b.le16(66);
  PictureVerdict size = verdictForSize(w, h);
  if (!size.fits()) return size;
  // A line's bytes must hold its pixels.
  if (planes == 0 || std::int64_t(bytesPerLine) * 8 < w * bitsPerPixel) return damaged(damage_header);
  size_t end = b.size;
  if (bitsPerPixel == 8 && planes == 1) {
    if (end < 128 + 769) return damaged(damage_cut_short);
    end -= 769;
  }
  if (b.data[2] != 1) {  // not run-length coded
    bool whole = end - 128 >= std::uint64_t(h) * planes * bytesPerLine;
    return whole ? fitting() : damaged(damage_cut_short);
  }
  // Runs never cross a line (the decoder stops a line at such a run and leaves
  // the rest of it unset).
  std::uint64_t lineBytes = std::uint64_t(planes) * bytesPerLine;
  size_t at = 128;
  for (std::int64_t line = 0; line < h; line++) {
    for (std::uint64_t left = lineBytes; left > 0;) {
      if (at >= end) return damaged(damage_cut_short);
      unsigned char c = b.data[at++];
      std::uint64_t count = 1;
      if ((c & 0xc0) == 0xc0) {
        count = c & 0x3f;
        if (count > left) return damaged(damage_header);
        if (at++ >= end) return damaged(damage_cut_short);
      }
      left -= count;
    }
  }
  return fitting();
}

PictureVerdict checkTga(const Bytes& b) {
  if (!b.has(0, 18)) return damaged(damage_cut_short);
  int colourMapType = b.data[1], imageType = b.data[2];
  std::uint32_t mapFirst = b.le16(3), mapLength = b.le16(5);
  int mapEntryBits = b.data[7];
  bool known = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
               imageType == 10 || imageType == 11;
  if (!known || colourMapType > 1) return damaged(damage_header);
  PictureVerdict size = verdictForSize(b.le16(12), b.le16(14));
  if (!size.fits()) return size;
  bool mapped = imageType == 1 || imageType == 9;
  int depth = b.data[16];
  if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
    return damaged(damage_header);
  size_t dataAt = 18 + size_t(b.data[0]);
  if (colourMapType == 1) {
    // A colour map, whatever the picture type, is read from entry 0 into a
    // table of mapLength entries; mapped pixels are 8-bit indices into it.
    bool entryBitsKnown = mapEntryBits == 15 || mapEntryBits == 16 || mapEntryBits == 24 ||
                          mapEntryBits == 32;
    if (mapFirst != 0 || mapLength == 0 || !entryBitsKnown) return damaged(damage_header);
    if (mapped && (mapLength > 256 || depth != 8)) return damaged(damage_header);
    dataAt += size_t(mapLength) * size_t((mapEntryBits + 7) / 8);
  } else if (mapped) {
    return damaged(damage_header);
  }
  if (dataAt > b.size) return damaged(damage_cut_short);
  // Uncompressed pixels must all be there; a run packet codes at most 128
  // pixels in 1 + (bytes per pixel) bytes.
  std::uint64_t pixels = std::uint64_t(b.le16(12)) * b.le16(14);
  std::uint64_t pixelBytes = (depth + 7) / 8, left = b.size - dataAt;
  bool whole = imageType < 9 ? pixels * pixelBytes <= left
                             : pixels <= (left / (1 + pixelBytes) + 1) * 128;
  return whole ? fitting() : damaged(damage_cut_short);
}

// TIFF and BigTIFF: the first directory, every entry inside the file.
PictureVerdict checkTiff(const Bytes& b) {
  if (!b.has(0, 8)) return damaged(damage_cut_short);
  bool little = b.matches(0, "II");
  if (!little && !b.matches(0, "MM")) return damaged(damage_header);
  auto u16 = [&](size_t at) { return little ? b.le16(at) : b.be16(at); };
  auto u32 = [&](size_t at) { return little ? b.le32(at) : b.be32(at); };
  auto u64 = [&](size_t at) {
    std::uint64_t low = u32(at), high = u32(at + 4);
    return little ? low | (high << 32) : (low << 32) | high;
  };
  std::uint32_t version = u16(2);
  bool big = version == 43;
  if (version != 42 && !big) return damaged(damage_header);
  std::uint64_t directory = 0;
  if (big) {
    if (!b.has(0, 16)) return damaged(damage_cut_short);
    directory = u64(8);
  } else {
    directory = u32(4);
  }
  size_t countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12;
  if (directory > b.size || !b.has(directory, countBytes)) return damaged(damage_cut_short);
  std::uint64_t count = big ? u64(directory) : u16(directory);
  size_t first = directory + countBytes;
  if (count == 0) return damaged(damage_header);
  if (count > (b.size - first) / entryBytes) return damaged(damage_cut_short);
  std::uint64_t w = 0, h = 0, compression = 1, samples = 1, bits = 1;
  for (std::uint64_t i = 0; i < count; i++) {
    size_t entry = first + i * entryBytes;
    std::uint32_t tag = u16(entry), type = u16(entry + 2);
    size_t value = entry + (big ? 12 : 8);
    std::uint64_t valueCount = big ? u64(entry + 4) : u32(entry + 4);
    // Only the first of several bits-per-sample values is used; an array that
    // does not fit the entry lies elsewhere in the file.
    if (tag == 258 && type == 3 && valueCount * 2 > (big ? 8u : 4u)) {
      std::uint64_t at = big ? u64(value) : u32(value);
      if (at > b.size || !b.has(at, 2)) return damaged(damage_cut_short);
      value = at;
    }
    std::uint64_t v = 0;  // a SHORT, a LONG or (BigTIFF only) a LONG8
    if (type == 3)
      v = u16(value);
    else if (type == 4)
      v = u32(value);
    else if (type == 16 && big)
      v = u64(value);
    switch (tag) {
      case 256: w = v; break;
      case 257: h = v; break;
      case 258: bits = v; break;
      case 259: compression = v; break;
      case 277: samples = v; break;
      default: break;
    }
  }
  if (w > 0x7fffffff || h > 0x7fffffff) return damaged(damage_header);
  PictureVerdict size = verdictForSize(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h));
  if (!size.fits()) return size;
  // Uncompressed samples must all be in the file; coded ones may expand, but
  // only so far.
  if (compression == 1) {
    if (bits == 0 || bits > 64 || samples == 0 || samples > 64) return damaged(damage_header);
    std::uint64_t rowBytes = (w * bits * samples + 7) / 8;
    return rowBytes * h <= b.size ? fitting() : damaged(damage_cut_short);
  }
  std::uint64_t allowed = std::max<std::uint64_t>(tiff_free_pixels, b.size * tiff_pixels_per_byte);
  return w * h <= allowed ? fitting() : damaged(damage_cut_short);
}

}  // namespace

bool sizeFitsBuffer(std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
  std::uint64_t rounded = (static_cast<std::uint64_t>(w) + 3) / 4 * 4;
  // One row first: then row bytes <= 2^30 and h < 2^31 keep the product in 64 bits.
  if (rounded * 4 > max_image_bytes) return false;
  return rounded * 4 * static_cast<std::uint64_t>(h) <= max_image_bytes;
}

bool withFullBmpColourTable(const unsigned char* data, size_t size, std::vector<unsigned char>* out) {
  Bytes b{data, size};
  size_t start = 0;
  std::uint32_t used = 0, full = 0;
  if (!data || !bmpColourTable(b, &start, &used, &full) || used == 0 || used >= full) return false;
  size_t tableEnd = start + size_t(used) * 4;
  if (tableEnd > size) return false;
  size_t added = size_t(full - used) * 4;
  out->assign(data, data + tableEnd);
  out->insert(out->end(), added, 0);
  out->insert(out->end(), data + tableEnd, data + size);
  auto putLe32 = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; i++) (*out)[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  putLe32(46, full);
  std::uint32_t pixelsAt = b.le32(10);
  if (pixelsAt >= tableEnd) putLe32(10, static_cast<std::uint32_t>(pixelsAt + added));
  std::uint64_t fileSize = std::uint64_t(b.le32(2)) + added;
  putLe32(2, fileSize > 0xffffffffu ? 0xffffffffu : static_cast<std::uint32_t>(fileSize));
  return true;
}

PictureVerdict verdictForSize(std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0) return damaged(damage_no_pixels);
  if (sizeFitsBuffer(w, h)) return fitting();
  PictureVerdict v;
  v.result = Result::too_large;
  v.width = w;
  v.height = h;
  return v;
}

bool headerAcceptable(PictureFormat format, const unsigned char* data, size_t size) {
  return checkPictureHeader(format, data, size).fits();
}

PictureVerdict checkPictureHeader(PictureFormat format, const unsigned char* data, size_t size) {
  if (!data) return damaged(damage_cut_short);
  Bytes b{data, size};
  switch (format) {
    case PictureFormat::png: return checkPng(b);
    case PictureFormat::bmp: return checkBmp(b);
    case PictureFormat::jpeg: return checkJpeg(b);
    case PictureFormat::pcx: return checkPcx(b);
    case PictureFormat::tga: return checkTga(b);
    case PictureFormat::tiff: return checkTiff(b);
    case PictureFormat::ico:
    case PictureFormat::cur: return checkIcon(b);
  }
  return damaged(damage_header);
}
