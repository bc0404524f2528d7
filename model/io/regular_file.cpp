#include "model/io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* openRegularFile(const char* path, long long* outSize) {
  if (!path) return nullptr;
  // Non-blocking: opening a FIFO with no writer returns at once, and fstat
  // then tells it from a plain file before anything is read.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  // Reads of a regular file never block; the flag is dropped all the same.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "r");
  if (!file) {
    close(fd);
    return nullptr;
  }
  if (outSize) *outSize = static_cast<long long>(info.st_size);
  return file;
}

bool isReadableRegularFile(const std::string& path) {
  FILE* file = openRegularFile(path.c_str());
  if (!file) return false;
  std::fclose(file);
  return true;
}
