#include "model/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// Buffer of the temporary file: large writes, few system calls.
constexpr size_t write_buffer_size = 1 << 20;

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Mode for the new file: the old file's when there is one, else what a plain
// fopen would give (0666 less the umask); mkstemp alone would give 0600.
mode_t newFileMode(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path, bool sync) : path_(path), sync_(sync) {
  // A symbolic link stays a link: the file it names is the one replaced.
  if (char* real = realpath(path.c_str(), nullptr)) {
    path_ = real;
    std::free(real);
  }
  std::string pattern = path_ + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return;
  tempPath_ = name.data();
  fchmod(fd, newFileMode(path_));
  file_ = fdopen(fd, "w");
  if (!file_) {
    close(fd);
    unlink(tempPath_.c_str());
    tempPath_.clear();
    return;
  }
  setvbuf(file_, nullptr, _IOFBF, write_buffer_size);
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!tempPath_.empty()) {
    unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool AtomicFile::commit() {
  if (!file_) return false;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_) &&
            (!sync_ || fsync(fileno(file_)) == 0);
  int closed = std::fclose(file_);
  file_ = nullptr;
  if (!ok || closed != 0 || std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    abandon();
    return false;
  }
  tempPath_.clear();
  if (!sync_) return true;
  // The rename itself lives in the folder: sync it so it survives a power cut.
  int dir = open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
