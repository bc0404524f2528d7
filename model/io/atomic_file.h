// A file replaced whole or not at all: the new content goes to a temporary file
// in the target's folder, which is flushed, synced and renamed over the target
// only when every write succeeded. Until commit (or when it fails) the old file
// stays exactly as it was; an abandoned temporary file is removed.
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
public:
  // Creates the temporary file next to path; file() is null when that fails.
  // sync: commit waits until the content is on the disk (documents); without
  // it (exports) the rename still replaces the file whole.
  explicit AtomicFile(const std::string& path, bool sync = true);
  // Abandons the new content unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  FILE* file() const { return file_; }
  // Flush, sync, close and rename over the target, then sync its folder
  // (without sync: flush, close and rename).
  // False when any step fails (the target then keeps its old content).
  bool commit();

private:
  void abandon();

  std::string path_;
  std::string tempPath_;
  FILE* file_ = nullptr;
  bool sync_;
};
