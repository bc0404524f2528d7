// Valid PNG files of any size in a few bytes per thousand pixels, written
// without a compression library: a grey picture whose every sample is 0
// (black), so that the filtered rows are all zero bytes.
// - IDAT: one zlib stream, one deflate block with the fixed codes: a literal
//   0, then copies of 258 bytes at distance 1 (13 bits each), then literals
//   for the rest (RFC 1950, RFC 1951).
// - Chunks carry their CRC-32; the stream its Adler-32.
// - blankPngBytes leaves the chunks' fields for a test to damage: IHDR's
//   width at byte 16, height at 20, its CRC at 29.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace blank_png {

inline std::uint32_t crc32(const unsigned char* data, size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; i++) {
    crc ^= data[i];
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void putBe32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// Appends a chunk: length, type, data, CRC of type and data.
inline void chunk(std::vector<unsigned char>& out, const char* type,
                  const std::vector<unsigned char>& data) {
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// Deflate bits, least significant first; Huffman codes go most significant first.
class Bits {
public:
  std::vector<unsigned char> bytes;
  void put(std::uint32_t value, int count) {
    for (int i = 0; i < count; i++) add((value >> i) & 1u);
  }
  void code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; i--) add((code >> i) & 1u);
  }

private:
  void add(unsigned bit) {
    if (used_ == 0) bytes.push_back(0);
    bytes.back() |= static_cast<unsigned char>(bit << used_);
    used_ = (used_ + 1) % 8;
  }
  int used_ = 0;
};

// A zlib stream of n zero bytes.
inline std::vector<unsigned char> zeroStream(std::uint64_t n) {
  Bits bits;
  bits.put(1, 1);  // the last block
  bits.put(1, 2);  // fixed codes
  const std::uint32_t literal_zero = 0x30;  // 8 bits
  std::uint64_t left = n;
  if (left > 0) {
    bits.code(literal_zero, 8);
    left--;
  }
  for (; left >= 258; left -= 258) {
    bits.code(0xc5, 8);  // length code 285: 258 bytes
    bits.code(0, 5);     // distance code 0: 1 byte back
  }
  for (; left > 0; left--) bits.code(literal_zero, 8);
  bits.code(0, 7);  // end of block
  std::vector<unsigned char> out;
  out.reserve(bits.bytes.size() + 6);
  out.push_back(0x78);  // deflate, 32 KB window; the check bits make 0x7801 a multiple of 31
  out.push_back(0x01);
  for (unsigned char byte : bits.bytes) out.push_back(byte);
  // Adler-32 of zeros: a stays 1, b gains 1 per byte.
  putBe32(out, static_cast<std::uint32_t>((n % 65521) << 16 | 1));
  return out;
}

// The bytes of a w x h grey PNG of `depth` bits per sample (1 or 8), all black.
inline std::vector<unsigned char> blankPngBytes(std::uint32_t w, std::uint32_t h, int depth = 8) {
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  putBe32(header, w);
  putBe32(header, h);
  header.insert(header.end(), {static_cast<unsigned char>(depth), 0, 0, 0, 0});
  chunk(out, "IHDR", header);
  const std::uint64_t rowBytes = 1 + (std::uint64_t(w) * depth + 7) / 8;  // the filter byte first
  chunk(out, "IDAT", zeroStream(rowBytes * h));
  chunk(out, "IEND", {});
  return out;
}

inline bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace blank_png
