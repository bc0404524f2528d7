#include "model/io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

FILE* refused(int fd, std::string* whyNot, const char* reason) {
  if (whyNot) *whyNot = reason;
  if (fd >= 0) close(fd);
  return nullptr;
}

}  // namespace

FILE* openRegularFile(const char* path, long long* outSize, std::string* whyNot) {
  if (!path) return refused(-1, whyNot, "no file was named");
  // Non-blocking: opening a FIFO with no writer returns at once, and fstat
  // then tells it from a plain file before anything is read.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refused(-1, whyNot, std::strerror(errno));
  struct stat info;
  if (fstat(fd, &info) != 0) return refused(fd, whyNot, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refused(fd, whyNot, "it is not a regular file");
  // Reads of a regular file never block; the flag is dropped all the same.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "r");
  if (!file) return refused(fd, whyNot, std::strerror(errno));
  if (outSize) *outSize = static_cast<long long>(info.st_size);
  return file;
}

bool isReadableRegularFile(const std::string& path) {
  FILE* file = openRegularFile(path.c_str());
  if (!file) return false;
  std::fclose(file);
  return true;
}
