#include "model/io/text_reader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/memory_room.h"

namespace {

// Longest number token: "%f" of the largest double has 316 characters.
constexpr size_t max_number_token = 400;

bool isBlank(int c) { return c <= 0x20 || c == 0x7f; }

// Bytes from the position to the end of a seekable file; LLONG_MAX otherwise.
long long bytesAfterPosition(FILE* file) {
  long start = std::ftell(file);
  if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) return LLONG_MAX;
  long end = std::ftell(file);
  if (std::fseek(file, start, SEEK_SET) != 0 || end < start) return LLONG_MAX;
  return end - start;
}

long long budget_override = 0;

}  // namespace

long long fileMemoryBudget() { return budget_override > 0 ? budget_override : memoryRoom(); }

void setFileMemoryBudget(long long bytes) { budget_override = bytes > 0 ? bytes : 0; }

TextReader::TextReader(FILE* file, int firstLine)
    : file_(file), line_(firstLine), remaining_(bytesAfterPosition(file)),
      budget_(fileMemoryBudget()) {
  slotAllowance_ = file_free_empty_slots;
  if (remaining_ != LLONG_MAX) slotAllowance_ += remaining_;
}

int TextReader::next() {
  int c = getc_unlocked(file_);
  if (c == EOF) return c;
  if (c == '\n') ++line_;
  if (remaining_ != LLONG_MAX) --remaining_;
  return c;
}

void TextReader::unget(int c) {
  if (c == EOF) return;
  if (c == '\n') --line_;
  if (remaining_ != LLONG_MAX) ++remaining_;
  ungetc(c, file_);
}

int TextReader::skipBlanks() {
  int c;
  do {
    c = next();
  } while (c != EOF && isBlank(c));
  return c;
}

bool TextReader::fail() {
  failed_ = true;
  return false;
}

bool TextReader::token(char* buffer, size_t capacity, size_t* length) {
  if (failed_) return false;
  int c = skipBlanks();
  if (c == EOF) return fail();
  size_t n = 0;
  while (c != EOF && !isBlank(c)) {
    if (n + 1 >= capacity) return fail();  // too long for what is expected here
    buffer[n++] = static_cast<char>(c);
    c = next();
  }
  unget(c);  // the blank that ended the token stays for endLine and pathLine
  buffer[n] = '\0';
  *length = n;
  return true;
}

bool TextReader::word(std::string& out, size_t maxLength) {
  if (failed_) return false;
  out.clear();
  int c = skipBlanks();
  if (c == EOF) return fail();
  while (c != EOF && !isBlank(c)) {
    if (out.size() >= maxLength) return fail();
    out.push_back(static_cast<char>(c));
    c = next();
  }
  unget(c);
  return true;
}

bool TextReader::keyword(const char* expected) {
  char buffer[64];
  size_t n;
  if (!token(buffer, sizeof buffer, &n)) return false;
  return std::strcmp(buffer, expected) == 0 || fail();
}

bool TextReader::skipWord() {
  if (failed_) return false;
  int c = skipBlanks();
  if (c == EOF) return fail();
  size_t n = 0;
  while (c != EOF && !isBlank(c)) {
    if (++n > file_max_token) return fail();
    c = next();
  }
  unget(c);
  return true;
}

bool TextReader::integer(int& out) {
  char buffer[32];
  size_t n;
  if (!token(buffer, sizeof buffer, &n)) return false;
  const char* begin = buffer[0] == '+' ? buffer + 1 : buffer;
  int value;
  auto [end, error] = std::from_chars(begin, buffer + n, value);
  if (error != std::errc() || end != buffer + n) return fail();
  out = value;
  return true;
}

bool TextReader::unsignedInt(unsigned& out) {
  char buffer[32];
  size_t n;
  if (!token(buffer, sizeof buffer, &n)) return false;
  const char* begin = buffer[0] == '+' ? buffer + 1 : buffer;
  unsigned value;
  auto [end, error] = std::from_chars(begin, buffer + n, value);
  if (error != std::errc() || end != buffer + n) return fail();
  out = value;
  return true;
}

bool TextReader::real(double& out) {
  // Larger numbers would let arithmetic on a drawing overflow.
  return real(out, -file_max_magnitude, file_max_magnitude);
}

bool TextReader::real(double& out, double lo, double hi) {
  char buffer[max_number_token];
  size_t n;
  if (!token(buffer, sizeof buffer, &n)) return false;
  const char* begin = buffer[0] == '+' ? buffer + 1 : buffer;
  double value;
  auto [end, error] = std::from_chars(begin, buffer + n, value);
  if (error != std::errc() || end != buffer + n || !(value >= lo && value <= hi)) return fail();
  out = value;
  return true;
}

bool TextReader::holds(long long items, int bytesEach) {
  if (failed_) return false;
  const long long room = remaining_ == LLONG_MAX ? unsized_file_max_items : remaining_ / bytesEach;
  if (items < 0 || items > room) return fail();
  return true;
}

bool TextReader::charge(long long bytes) {
  if (failed_) return false;
  if (bytes < 0 || bytes > budget_ - charged_) {
    reason_ = "it would take more memory than this computer allows for one file (" +
              std::to_string(budget_ >> 20) + " MB)";
    return fail();
  }
  charged_ += bytes;
  return true;
}

bool TextReader::emptySlots(long long count) {
  if (failed_) return false;
  if (count < 0 || count > slotAllowance_) return fail();
  slotAllowance_ -= count;
  return true;
}

bool TextReader::count(int& out, int lo, int hi) {
  int value;
  if (!integer(value)) return false;
  if (value < lo || value > hi) return fail();
  out = value;
  return true;
}

bool TextReader::endLine() {
  if (failed_) return false;
  for (;;) {
    int c = next();
    if (c == '\n' || c == EOF) return true;
    if (!isBlank(c)) {
      unget(c);
      return fail();
    }
  }
}

bool TextReader::pathLine(std::string& out) {
  if (failed_) return false;
  out.clear();
  int c = next();
  if (c == EOF) return fail();
  bool cut = false;  // a byte below 0x20 ended the path before the line end
  size_t length = 0;
  while (c != EOF && c != '\n') {
    if (++length > file_max_path_line) return fail();
    // Compared as unsigned: bytes 0x80 and above belong to UTF-8 paths.
    if (static_cast<unsigned char>(c) < 0x20) cut = true;
    if (!cut) out.push_back(static_cast<char>(c));
    c = next();
  }
  return true;
}

bool TextReader::atEnd() {
  if (failed_) return false;
  int c = skipBlanks();
  if (c == EOF) return true;
  unget(c);
  return false;
}
