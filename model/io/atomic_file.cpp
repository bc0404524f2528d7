#include "model/io/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Buffer of the temporary file: large writes, few system calls.
constexpr size_t write_buffer_size = 1 << 20;
// Suffix of the fixed temporary name, ".<name>.saving".
constexpr const char* temporary_suffix = ".saving";

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The process's umask. It can only be read by setting it, so the reads are
// one at a time: a writer thread reading while another had set it to 0 would
// put back 0 for good.
mode_t processUmask() {
  static std::mutex reading;
  std::lock_guard<std::mutex> lock(reading);
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Mode for the new file: fixedMode less the umask; without one the old
// file's when there is one, else what a plain fopen would give (0666 less the
// umask); mkstemp alone would give 0600.
mode_t newFileMode(const std::string& path, int fixedMode) {
  struct stat st;
  if (fixedMode < 0 && stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  return static_cast<mode_t>(fixedMode < 0 ? 0666 : fixedMode) & ~processUmask();
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string AtomicFile::temporaryPathFor(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + temporary_suffix;
}

AtomicFile::AtomicFile(const std::string& path, bool sync, int fixedMode)
    : path_(path), sync_(sync) {
  // A symbolic link stays a link: the file it names is the one replaced.
  if (char* real = realpath(path.c_str(), nullptr)) {
    path_ = real;
    std::free(real);
  }
  struct stat existing;
  if (stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    // A device or pipe: renaming over it would put a plain file in its place.
    if (S_ISDIR(existing.st_mode)) {
      error_ = EISDIR;
      return;
    }
    inPlace_ = true;
    file_ = std::fopen(path_.c_str(), "we");
    if (!file_) error_ = errno;
    return;
  }
  mode_ = newFileMode(path_, fixedMode);
  // Writable by its owner until the commit gives it its mode, so that the
  // leftover of a killed save of a read-only file can be written again.
  const mode_t writing = mode_ | S_IRUSR | S_IWUSR;
  int fd = openFixedTemporary(writing);
  if (fd < 0) fd = openUniqueTemporary(writing);
  if (fd < 0) {
    error_ = errno;  // mkostemp's: the folder is missing, refused, full
    return;
  }
  file_ = fdopen(fd, "w");
  if (!file_) {
    error_ = errno;
    close(fd);
    unlink(tempPath_.c_str());
    tempPath_.clear();
    return;
  }
  setvbuf(file_, nullptr, _IOFBF, write_buffer_size);
}

// The fixed temporary file, locked and emptied: a leftover of a killed save
// is reused. -1 when it cannot be had (a save of the same target is writing it).
int AtomicFile::openFixedTemporary(mode_t mode) {
  const std::string temp = temporaryPathFor(path_);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  // The lock must be on the file the name still gives: another save may
  // have renamed it over the target between the open and the lock.
  struct stat opened, named;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0 ||
      lstat(temp.c_str(), &named) != 0 || !sameFile(opened, named) ||
      !S_ISREG(opened.st_mode) || ftruncate(fd, 0) != 0) {
    close(fd);
    return -1;
  }
  fchmod(fd, mode);
  tempPath_ = temp;
  return fd;
}

int AtomicFile::openUniqueTemporary(mode_t mode) {
  std::string pattern = path_ + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  tempPath_ = name.data();
  fchmod(fd, mode);
  return fd;
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::abandon() {
  if (inPlace_) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return;
  }
  // Removed while still open (and locked): no other save can have taken it.
  if (!tempPath_.empty()) {
    unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

// Keeps the error number of the first step that failed.
bool AtomicFile::step(bool ok) {
  if (!ok && !error_) error_ = errno ? errno : EIO;
  return ok;
}

bool AtomicFile::flushed() {
  // A write that failed before (the buffer filled) left its error number,
  // unless a later call replaced it; the flush then has nothing to write.
  const int earlier = errno;
  if (!step(std::fflush(file_) == 0)) return false;
  if (!std::ferror(file_)) return true;
  errno = earlier;
  return step(false);
}

bool AtomicFile::commit() {
  if (!file_) return false;
  if (inPlace_) {
    bool ok = flushed();
    ok = step(std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    return ok;
  }
  // The mode as fopen (or the old file) gives it; a file system without modes
  // refuses the change, which leaves the file as good as it would have been.
  const int beforeMode = errno;
  fchmod(fileno(file_), mode_);
  errno = beforeMode;
  bool ok = flushed() && (!sync_ || step(fsync(fileno(file_)) == 0));
  // A second descriptor keeps the lock (it belongs to the open file, not to
  // a descriptor) from the close until the rename or removal, so another save
  // of the same target cannot take the file in between.
  int lockHolder = dup(fileno(file_));
  ok = step(std::fclose(file_) == 0) && ok && step(lockHolder >= 0);
  file_ = nullptr;
  ok = ok && step(std::rename(tempPath_.c_str(), path_.c_str()) == 0);
  if (!ok) abandon();  // removed while the lock is still held
  if (lockHolder >= 0) close(lockHolder);
  if (!ok) return false;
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

bool AtomicFile::writeWhole(const std::string& path, bool sync,
                            const std::function<bool(FILE*)>& write, int* outError) {
  int why = 0;
  AtomicFile target(path, sync);
  bool ok = target.file() != nullptr;
  if (ok) {
    // A write refused by write itself leaves no stream error and no reason;
    // a failed write leaves its error number (a later flush gives the same).
    errno = 0;
    ok = write(target.file());
    if (!ok && std::ferror(target.file())) why = errno ? errno : EIO;
  }
  ok = ok && target.commit();
  if (!ok && !why) why = target.error();
  if (outError) *outError = ok ? 0 : why;
  return ok;
}

int AtomicFile::removeLeftovers(const std::string& folder,
                                const std::function<bool(const std::string&)>& belongs) {
  const std::string suffix = temporary_suffix;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= suffix.size() + 1 || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string target = name.substr(1, name.size() - suffix.size() - 1);
    if (belongs(target)) names.push_back(name);
  }
  closedir(dir);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  int removed = 0;
  for (const std::string& name : names) {
    const std::string path = prefix + name;
    // Removed only under its lock, and only the file the name still gives:
    // a save that holds the lock is writing it now.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat opened, named;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 &&
        lstat(path.c_str(), &named) == 0 && sameFile(opened, named) && S_ISREG(opened.st_mode) &&
        unlink(path.c_str()) == 0)
      removed++;
    close(fd);
  }
  return removed;
}
