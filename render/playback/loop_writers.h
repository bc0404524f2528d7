// Picture frames encoded and written on worker threads while the export loop
// draws and reads back the next ones on its own thread.
// - The loop takes a free frame buffer (acquire), fills it with the frame read
//   back and hands it over (submit); a writer thread encodes and writes it,
//   then gives the buffer back. Buffers are reused for the whole run.
// - At most `slots` frames are held at once (being filled, queued or being
//   written), so memory stays flat however long the animation is; acquire
//   waits for a writer to give a buffer back.
// - With no threads, submit writes the frame at once on the caller's thread:
//   the same files, one after another.
// - Every frame's writer result is counted, and the failures kept for the
//   export's message (FrameFailures); both are complete after drain().
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/playback/loop_failures.h"

// One frame on its way to a file.
struct PictureFrame {
  int frame = 0;
  std::string path;
  std::vector<unsigned char> rgb;  // width x height x 3, top row first; capacity kept
  int width = 0, height = 0;
  int error = 0;  // set by a writer that failed: the system's error number, 0 none given
};

class FrameWriters {
public:
  // Writes one frame to its path; true when the whole file was written.
  // Called on the writer threads, several at once.
  using Writer = std::function<bool(PictureFrame&)>;

  // pre: threads >= 0, slots >= 1.
  FrameWriters(int threads, int slots, Writer write);
  // Waits for the frames still queued, then ends the threads.
  ~FrameWriters();
  FrameWriters(const FrameWriters&) = delete;
  FrameWriters& operator=(const FrameWriters&) = delete;

  // A buffer to fill, blocking until one is free.
  PictureFrame* acquire();
  // Queues a filled buffer for writing (with no threads: writes it now).
  void submit(PictureFrame* frame);
  // Gives a buffer back unwritten (nothing could be read into it).
  void giveBack(PictureFrame* frame);
  // Returns once every submitted frame is written or has failed, calling
  // idle every few milliseconds while it waits.
  void drain(const std::function<void()>& idle);

  int written();
  int failed();
  FrameFailures failures();
  int threadCount() const { return static_cast<int>(threads_.size()); }

private:
  void work();
  void finish(PictureFrame* frame, bool ok);

  Writer write_;
  const int slots_;
  std::vector<std::unique_ptr<PictureFrame>> buffers_;  // every buffer made, owned
  std::vector<PictureFrame*> free_;
  std::deque<PictureFrame*> queue_;
  int pending_ = 0;  // submitted, not yet finished
  int written_ = 0;
  FrameFailures failures_;
  bool closing_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};

// How many writer threads and frame buffers an export of frames of frameBytes
// each uses on a machine of `cores` cores: as many frames as fit in
// budgetBytes (at least one) may be held; one thread per core beside the
// loop's own, no more than those frames keep busy, at least one; one buffer
// more than threads, so that the loop can read the next frame back while
// every thread writes, when the budget allows.
struct WriterPlan {
  int threads = 1;
  int slots = 1;
};
WriterPlan planFrameWriters(std::size_t frameBytes, std::size_t budgetBytes, int cores);
