#include "render/playback/loop_failures.h"

#include <cstring>

namespace {

// The folder part of a path as written ("." when it has none).
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void FrameFailures::add(int frame, const std::string& path, int error) {
  FrameFailures one;
  one.count = 1;
  one.shared = error != 0;
  one.sharedError = error;
  one.sharedFolder = folderOf(path);
  if (error != 0) {
    one.firstFrame = frame;
    one.firstPath = path;
    one.firstError = error;
  }
  merge(one);
}

void FrameFailures::merge(const FrameFailures& other) {
  if (other.count == 0) return;
  if (count == 0) {
    *this = other;
    return;
  }
  shared = shared && other.shared && sharedError == other.sharedError &&
           sharedFolder == other.sharedFolder;
  count += other.count;
  if (other.firstFrame >= 0 && (firstFrame < 0 || other.firstFrame < firstFrame)) {
    firstFrame = other.firstFrame;
    firstPath = other.firstPath;
    firstError = other.firstError;
  }
}

std::string FrameFailures::reasonLine(int attempted) const {
  // One frame alone names its file, though its folder may be the cause.
  if (shared && count >= 2 && count == attempted)
    return "Folder \"" + sharedFolder + "\": " + std::strerror(sharedError) + ".";
  if (firstFrame >= 0) return "File \"" + firstPath + "\": " + std::strerror(firstError) + ".";
  return "";
}
