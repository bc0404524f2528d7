// Names safe for the whitespace-separated text files, and numbered file names.
// Every test of a character is on its byte value (0..255) against the ASCII
// ranges, so bytes above 127 (UTF-8 parts, Latin-1) behave the same on every
// platform and locale: they are never letters or digits.
#include "names.h"

#include <cstring>

namespace {

bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isAsciiAlnum(unsigned char c) {
  return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

unsigned char asciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

void replaceNonAlnum(char* name, char replacement) {
  if (!name) return;  // nothing to rewrite
  for (char* p = name; *p; ++p)
    if (!isAsciiAlnum(static_cast<unsigned char>(*p))) *p = replacement;
}

}  // namespace

void fixName(char* name) { replaceNonAlnum(name, '_'); }

void revertName(char* name) { replaceNonAlnum(name, ' '); }

// Compares from both ends, lower-cased; name is cut only when all of ext matched.
void removeExtension(char* name, const char* ext) {
  if (!name || !ext) return;
  size_t nameLen = std::strlen(name);
  size_t extLen = std::strlen(ext);
  if (extLen > nameLen) return;  // a name shorter than ext cannot end with it
  for (size_t k = 1; k <= extLen; ++k) {
    unsigned char a = static_cast<unsigned char>(name[nameLen - k]);
    unsigned char b = static_cast<unsigned char>(ext[extLen - k]);
    if (asciiLower(a) != asciiLower(b)) return;
  }
  name[nameLen - extLen] = '\0';
}

int getRightMostDigitIndex(const std::string& name) {
  for (size_t k = name.size(); k > 0; --k)
    if (isAsciiDigit(static_cast<unsigned char>(name[k - 1]))) return static_cast<int>(k - 1);
  return -1;
}

// Decimal increment of the digit run ending at pos: a '9' becomes '0' and the
// carry moves left; a carry out of the run's first digit inserts a '1' in front
// of it ("img9" -> "img10", "99" -> "100"). Nothing before the string's start
// or outside the run is touched.
std::string incrementFileName(int pos, const std::string& name) {
  if (pos < 0 || static_cast<size_t>(pos) >= name.size()) return name;  // no digit given
  if (!isAsciiDigit(static_cast<unsigned char>(name[pos]))) return name;  // no number ends here
  std::string out = name;
  int k = pos;
  while (k >= 0 && out[k] == '9') {
    out[k] = '0';
    --k;
  }
  if (k >= 0 && isAsciiDigit(static_cast<unsigned char>(out[k])))
    ++out[k];
  else
    out.insert(static_cast<size_t>(k + 1), 1, '1');  // carry out of the leading digit
  return out;
}
