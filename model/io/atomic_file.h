// A file replaced whole or not at all: the new content goes to a temporary file
// in the target's folder, which is flushed, synced and renamed over the target
// only when every write succeeded. Until commit (or when it fails) the old file
// stays exactly as it was; an abandoned temporary file is removed.
// - The temporary file has one fixed name per target (".<name>.saving" beside
//   it), so a save that is killed leaves at most that one file, and the next
//   save of the target writes it anew and renames it away.
// - The temporary file is locked while it is written; a second save of the
//   same target at the same time (another process) writes to a file of its
//   own name instead.
// - A target that exists and is not a regular file (a device, a pipe) cannot
//   be replaced: it is written in place, and never renamed over or removed.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

class AtomicFile {
public:
  // Creates the temporary file next to path; file() is null when that fails.
  // sync: commit waits until the content is on the disk (documents); without
  // it (exports) the rename still replaces the file whole.
  // fixedMode: the new file's mode less the umask; -1: an existing target's
  // own mode, and 0666 less the umask for a new one (as fopen makes it).
  explicit AtomicFile(const std::string& path, bool sync = true, int fixedMode = -1);
  // Abandons the new content unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  FILE* file() const { return file_; }
  // Flush, sync, rename over the target and close, then sync its folder
  // (without sync: flush, rename and close).
  // False when any step before the rename fails (the target then keeps its
  // old content).
  bool commit();
  // The system's error number of the step that failed (the temporary file's
  // creation, a write, the flush, the sync or the rename); 0 while none has.
  int error() const { return error_; }

  // The temporary file a save of path writes (path as given, links not followed).
  static std::string temporaryPathFor(const std::string& path);

  // Writes path whole or not at all: write fills the file (false: a failed
  // write); true when it succeeded and the file was committed. On failure
  // *outError (when given) is the system's error number of the step that
  // failed, 0 when write refused without a system error.
  static bool writeWhole(const std::string& path, bool sync,
                         const std::function<bool(FILE*)>& write, int* outError = nullptr);

  // Removes the temporary files that saves killed before their commit left in
  // folder, for the targets (names without folder) that belongs accepts. A
  // temporary file a save is writing at the time is left alone. The count removed.
  static int removeLeftovers(const std::string& folder,
                             const std::function<bool(const std::string&)>& belongs);

private:
  int openFixedTemporary(mode_t mode);
  int openUniqueTemporary(mode_t mode);
  void abandon();
  bool step(bool ok);
  bool flushed();

  std::string path_;
  std::string tempPath_;
  FILE* file_ = nullptr;
  bool sync_;
  mode_t mode_ = 0;  // the new file's mode, given at the commit
  bool inPlace_ = false;  // the target itself is written (not a regular file)
  int error_ = 0;
};
