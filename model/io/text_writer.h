// Writing of the scene and level files: the formats of formatted printing
// ("%d", "%u", "%f", "%.2f", "%.3f", "%s") produced in the C locale whatever
// locale the toolkit installs, with every write checked.
// - A non-finite number is written as 0: no reader could take "nan" back, and
//   one bad coordinate must not make the whole file unreadable.
#pragma once

#include <cstdio>
#include <string>

class TextWriter {
public:
  explicit TextWriter(FILE* file) : file_(file) {}

  TextWriter& text(const char* s);
  TextWriter& text(const std::string& s) { return bytes(s.data(), s.size()); }
  TextWriter& bytes(const char* data, size_t length);
  TextWriter& put(char c);
  TextWriter& integer(int value);          // "%d"
  TextWriter& unsignedInt(unsigned value); // "%u"
  // "%.<decimals>f"; decimals 6 gives "%f".
  TextWriter& fixed(double value, int decimals = 6);

  // Every write so far reached the file's buffer (flushing is the caller's).
  bool ok() const { return ok_ && !std::ferror(file_); }
  FILE* file() const { return file_; }

private:
  FILE* file_;
  bool ok_ = true;
};
