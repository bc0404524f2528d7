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
  explicit AtomicFile(const std::string& path);
  // Abandons the new content unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  FILE* file() const { return file_; }
  // Flush, sync, close and rename over the target, then sync its folder.
  // False when any step fails (the target then keeps its old content).
  bool commit();

private:
  void abandon();

  std::string path_;
  std::string tempPath_;
  FILE* file_ = nullptr;
};
