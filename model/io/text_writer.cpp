#include "model/io/text_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// "%f" of the largest double needs 316 characters; "%.6f" at most 318 with sign.
constexpr size_t max_number_text = 400;

}  // namespace

TextWriter& TextWriter::bytes(const char* data, size_t length) {
  if (length && fwrite_unlocked(data, 1, length, file_) != length) ok_ = false;
  return *this;
}

TextWriter& TextWriter::text(const char* s) { return bytes(s, std::strlen(s)); }

TextWriter& TextWriter::put(char c) {
  if (putc_unlocked(c, file_) == EOF) ok_ = false;
  return *this;
}

TextWriter& TextWriter::integer(int value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return bytes(buffer, result.ptr - buffer);
}

TextWriter& TextWriter::unsignedInt(unsigned value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return bytes(buffer, result.ptr - buffer);
}

TextWriter& TextWriter::fixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[max_number_text];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {
    ok_ = false;
    return *this;
  }
  return bytes(buffer, result.ptr - buffer);
}
