// The frames of an export that could not be written, gathered for the one
// message at its end: the loop's own failures and those its writer threads
// hand back are merged, and the message names the first frame (by number,
// whatever order the threads finished in) that the system gave a reason for,
// or the folder when every frame failed for one reason there.
#pragma once

#include <string>

// How many frames failed, the first of them that the system gave a reason
// for, and whether all of them failed for one reason in one folder.
struct FrameFailures {
  int count = 0;
  int firstFrame = -1;  // -1: no failure gave a reason
  std::string firstPath;
  int firstError = 0;   // errno of firstFrame's failure
  // Every failure so far had sharedError (not 0) in sharedFolder.
  bool shared = false;
  int sharedError = 0;
  std::string sharedFolder;

  // A frame not written to path; error 0: no system reason (nothing read back).
  void add(int frame, const std::string& path, int error);
  // Adds other's failures (frames of the same export).
  void merge(const FrameFailures& other);
  // The line under an export's count of failed frames: the folder when every
  // one of several attempted frames failed for one reason in one folder
  // ("Folder \"/out\": Permission denied."), else the first file that failed
  // with a reason ("File \"/out/a0001.png\": No space left on device.").
  // Empty when no failure gave a reason.
  std::string reasonLine(int attempted) const;
};
