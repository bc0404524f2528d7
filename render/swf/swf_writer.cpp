// SWF building blocks: bit packing, tag headers, the movie header and the
// DefineShape / PlaceObject pair of one polygon.
// - Bit fields go most significant bit first; a record sequence shares one
//   pending byte, which is completed with zero bits only where the format
//   pads (after a RECT and after a shape's end record).
// - A straight edge's deltas carry 2 + a 4-bit count, so at most 17 signed
//   bits; longer edges are written as several edges of the same direction.
#include "render/swf/swf_writer.h"

#include <algorithm>

namespace {

std::int64_t clampCoordinate(std::int64_t v) {
  return std::clamp<std::int64_t>(v, -swf_max_coordinate, swf_max_coordinate);
}

// Number of binary digits of v >= 0 (0 for 0).
int binaryDigits(std::uint64_t v) {
  int digits = 0;
  while (v != 0) {
    digits++;
    v >>= 1;
  }
  return digits;
}

}  // namespace

std::int32_t swfTwips(double sceneUnits) {
  double t = sceneUnits * 20.0;
  if (t != t) return 0;  // NaN from a damaged point: put it at the origin
  if (t > swf_max_coordinate) return swf_max_coordinate;
  if (t < -swf_max_coordinate) return -swf_max_coordinate;
  return static_cast<std::int32_t>(t);
}

int SWFConvert::getMaxSBits(std::int64_t v) {
  if (v == 0) return 1;
  // ~v == -v - 1, without overflow at the smallest value.
  return binaryDigits(static_cast<std::uint64_t>(v > 0 ? v : ~v)) + 1;
}

void SWFConvert::writeUBits(std::uint32_t value, int bitCount, int& pendingCount,
                            std::uint8_t& pendingByte) {
  for (int bit = bitCount - 1; bit >= 0; bit--) {
    if ((value >> bit) & 1u) pendingByte |= static_cast<std::uint8_t>(0x80u >> pendingCount);
    if (++pendingCount == 8) {
      buffer.push_back(pendingByte);
      pendingCount = 0;
      pendingByte = 0;
    }
  }
}

void SWFConvert::writeSBits(std::int32_t value, int bitCount, int& pendingCount,
                            std::uint8_t& pendingByte) {
  // The low bitCount bits of the two's complement form.
  writeUBits(static_cast<std::uint32_t>(value), bitCount, pendingCount, pendingByte);
}

void SWFConvert::flushBits(int& pendingCount, std::uint8_t& pendingByte) {
  if (pendingCount > 0) buffer.push_back(pendingByte);
  pendingCount = 0;
  pendingByte = 0;
}

void SWFConvert::writeU8(std::uint8_t v) { buffer.push_back(v); }

void SWFConvert::writeU16(std::uint16_t v) {
  buffer.push_back(static_cast<std::uint8_t>(v & 0xFF));
  buffer.push_back(static_cast<std::uint8_t>(v >> 8));
}

void SWFConvert::writeU32(std::uint32_t v) {
  writeU16(static_cast<std::uint16_t>(v & 0xFFFF));
  writeU16(static_cast<std::uint16_t>(v >> 16));
}

void SWFConvert::replaceU16(std::size_t at, std::uint16_t v) {
  buffer[at] = static_cast<std::uint8_t>(v & 0xFF);
  buffer[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void SWFConvert::replaceU32(std::size_t at, std::uint32_t v) {
  replaceU16(at, static_cast<std::uint16_t>(v & 0xFFFF));
  replaceU16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

void SWFConvert::swfRect(std::int64_t xMin, std::int64_t xMax, std::int64_t yMin,
                         std::int64_t yMax) {
  const std::int64_t v[4] = {clampCoordinate(xMin), clampCoordinate(xMax), clampCoordinate(yMin),
                             clampCoordinate(yMax)};
  int bits = 0;
  for (std::int64_t c : v) bits = std::max(bits, getMaxSBits(c));
  int pendingCount = 0;
  std::uint8_t pendingByte = 0;
  writeUBits(static_cast<std::uint32_t>(bits), 5, pendingCount, pendingByte);
  for (std::int64_t c : v) writeSBits(static_cast<std::int32_t>(c), bits, pendingCount, pendingByte);
  flushBits(pendingCount, pendingByte);
}

void SWFConvert::swfTag(int code, std::size_t length) {
  if (length < 63) {
    writeU16(static_cast<std::uint16_t>(code * 64 + static_cast<int>(length)));
  } else {
    writeU16(static_cast<std::uint16_t>(code * 64 + 63));
    writeU32(static_cast<std::uint32_t>(length));
  }
}

void SWFConvert::swfReplaceTag(int code, std::size_t length, std::size_t at, bool longForm) {
  if (longForm) {
    replaceU16(at, static_cast<std::uint16_t>(code * 64 + 63));
    replaceU32(at + 2, static_cast<std::uint32_t>(length));
  } else {
    replaceU16(at, static_cast<std::uint16_t>(code * 64 + static_cast<int>(length)));
  }
}

void SWFConvert::addHeader(int version, std::uint32_t length, int w, int h, std::uint8_t rate,
                           std::uint16_t frameCount) {
  writeU8('F');
  writeU8('W');
  writeU8('S');
  writeU8(static_cast<std::uint8_t>(version));
  writeU32(length);
  swfRect(0, std::int64_t(w) * 20, 0, std::int64_t(h) * 20);
  writeU8(0);  // 8.8 fixed point: the fraction, then the integer part
  writeU8(rate);
  writeU16(frameCount);
}

void SWFConvert::setBGColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  swfTag(swf_tag_set_background_color, 3);
  writeU8(r);
  writeU8(g);
  writeU8(b);
}

void SWFConvert::showFrame() { swfTag(swf_tag_show_frame, 0); }

void SWFConvert::endMovie() { swfTag(swf_tag_end, 0); }

void SWFConvert::removeShape(std::uint16_t id) {
  swfTag(swf_tag_remove_object, 4);
  writeU16(id);
  writeU16(id);  // depth = id
}

void SWFConvert::writeEdge(std::int64_t dx, std::int64_t dy, int& pendingCount,
                           std::uint8_t& pendingByte) {
  const int bits = std::max({2, getMaxSBits(dx), getMaxSBits(dy)});
  if (bits > swf_max_edge_bits) {
    // Halves truncated toward zero; the two parts sum exactly to the edge.
    const std::int64_t halfX = dx / 2, halfY = dy / 2;
    writeEdge(halfX, halfY, pendingCount, pendingByte);
    writeEdge(dx - halfX, dy - halfY, pendingCount, pendingByte);
    return;
  }
  writeUBits(1, 1, pendingCount, pendingByte);  // edge record
  writeUBits(1, 1, pendingCount, pendingByte);  // straight
  writeUBits(static_cast<std::uint32_t>(bits - 2), 4, pendingCount, pendingByte);
  writeUBits(1, 1, pendingCount, pendingByte);  // general line: both deltas follow
  writeSBits(static_cast<std::int32_t>(dx), bits, pendingCount, pendingByte);
  writeSBits(static_cast<std::int32_t>(dy), bits, pendingCount, pendingByte);
}

int SWFConvert::addPolygon(const std::int32_t* x, const std::int32_t* y, int count,
                           std::int32_t xMin, std::int32_t xMax, std::int32_t yMin,
                           std::int32_t yMax, const Color& fill, const Color& line, int lineWidth,
                           unsigned flags) {
  if (x == nullptr || y == nullptr || count < 2) return 0;
  if (lastId >= swf_max_character_id) {
    limitReached = true;
    return 0;
  }
  const std::uint16_t id = ++lastId;

  const std::size_t tagAt = writePosition();
  swfTag(swf_tag_define_shape, 63);  // long-form placeholder, patched below
  const std::size_t bodyAt = writePosition();
  writeU16(id);
  swfRect(xMin, xMax, yMin, yMax);
  writeU8(1);  // fill styles: one solid colour
  writeU8(0);
  writeU8(fill.red);
  writeU8(fill.green);
  writeU8(fill.blue);
  writeU8(1);  // line styles: one
  writeU16(static_cast<std::uint16_t>(std::clamp(lineWidth, 0, 65535)));
  writeU8(line.red);
  writeU8(line.green);
  writeU8(line.blue);

  int pendingCount = 0;
  std::uint8_t pendingByte = 0;
  writeUBits(1, 4, pendingCount, pendingByte);  // fill style index bits
  writeUBits(1, 4, pendingCount, pendingByte);  // line style index bits

  // Style change: move to the first point and choose the styles.
  writeUBits(0, 1, pendingCount, pendingByte);  // not an edge
  writeUBits(0, 1, pendingCount, pendingByte);  // no new styles
  writeUBits(1, 1, pendingCount, pendingByte);  // line style follows
  writeUBits(1, 1, pendingCount, pendingByte);  // fill style 1 follows
  writeUBits(1, 1, pendingCount, pendingByte);  // fill style 0 follows
  writeUBits(1, 1, pendingCount, pendingByte);  // move follows
  const std::int32_t x0 = static_cast<std::int32_t>(clampCoordinate(x[0]));
  const std::int32_t y0 = static_cast<std::int32_t>(clampCoordinate(y[0]));
  const int moveBits = std::max({2, getMaxSBits(x0), getMaxSBits(y0)});
  writeUBits(static_cast<std::uint32_t>(moveBits), 5, pendingCount, pendingByte);
  writeSBits(x0, moveBits, pendingCount, pendingByte);
  writeSBits(y0, moveBits, pendingCount, pendingByte);
  writeUBits((flags & swf_polygon_fill) ? 1 : 0, 1, pendingCount, pendingByte);  // fill style 0
  writeUBits(0, 1, pendingCount, pendingByte);                                 // fill style 1
  writeUBits((flags & swf_polygon_line) ? 1 : 0, 1, pendingCount, pendingByte);  // line style

  std::int64_t px = x0, py = y0;
  for (int i = 1; i < count; i++) {
    const std::int64_t qx = clampCoordinate(x[i]), qy = clampCoordinate(y[i]);
    writeEdge(qx - px, qy - py, pendingCount, pendingByte);
    px = qx;
    py = qy;
  }
  writeUBits(0, 6, pendingCount, pendingByte);  // end of shape
  flushBits(pendingCount, pendingByte);
  swfReplaceTag(swf_tag_define_shape, writePosition() - bodyAt, tagAt, true);

  swfTag(swf_tag_place_object, 5);
  writeU16(id);
  writeU16(id);  // depth = id
  writeU8(0);    // MATRIX: no scale, no rotation, no translation bits
  return id;
}
