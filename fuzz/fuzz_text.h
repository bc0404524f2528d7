// Fuzz input as a FILE*, and the text a writer gives as a string.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// A read-only FILE* over the input; null for empty input.
inline FILE* openInput(const uint8_t* data, size_t size) {
  if (size == 0) return nullptr;
  return fmemopen(const_cast<uint8_t*>(data), size, "r");
}

// What write puts into a FILE*.
inline std::string written(const std::function<void(FILE*)>& write) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  write(f);
  std::fclose(f);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// A property of the format every accepted input must keep: whatever loads is
// saved, loaded again and saved to the very same text.
#define FUZZ_REQUIRE(condition)                                   \
  do {                                                            \
    if (!(condition)) {                                           \
      std::fprintf(stderr, "fuzz property failed: %s\n", #condition); \
      std::abort();                                               \
    }                                                             \
  } while (0)
