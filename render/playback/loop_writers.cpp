// The writer threads of a picture export: a bounded set of reused frame
// buffers passed from the loop to the threads through one queue.
#include "render/playback/loop_writers.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr auto drain_poll = std::chrono::milliseconds(5);  // idle calls while draining

}  // namespace

WriterPlan planFrameWriters(std::size_t frameBytes, std::size_t budgetBytes, int cores) {
  const std::size_t fit = frameBytes > 0 ? budgetBytes / frameBytes : budgetBytes;
  const int frames = static_cast<int>(std::clamp<std::size_t>(fit, 1, 64));
  WriterPlan plan;
  plan.threads = std::max(1, std::min(cores - 1, frames));
  plan.slots = std::min(frames, plan.threads + 1);
  return plan;
}

FrameWriters::FrameWriters(int threads, int slots, Writer write)
    : write_(std::move(write)), slots_(std::max(1, slots)) {
  for (int i = 0; i < threads; i++) threads_.emplace_back([this] { work(); });
}

FrameWriters::~FrameWriters() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return pending_ == 0; });
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

PictureFrame* FrameWriters::acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (free_.empty() && static_cast<int>(buffers_.size()) < slots_) {
    buffers_.push_back(std::make_unique<PictureFrame>());
    return buffers_.back().get();
  }
  changed_.wait(lock, [this] { return !free_.empty(); });
  PictureFrame* frame = free_.back();
  free_.pop_back();
  return frame;
}

void FrameWriters::submit(PictureFrame* frame) {
  frame->error = 0;  // the buffer's earlier frame's
  if (threads_.empty()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_++;
    }
    finish(frame, write_(*frame));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(frame);
    pending_++;
  }
  changed_.notify_all();
}

void FrameWriters::giveBack(PictureFrame* frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(frame);
  }
  changed_.notify_all();
}

void FrameWriters::drain(const std::function<void()>& idle) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (pending_ > 0) {
    if (changed_.wait_for(lock, drain_poll, [this] { return pending_ == 0; })) break;
    lock.unlock();
    if (idle) idle();
    lock.lock();
  }
}

int FrameWriters::written() {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

int FrameWriters::failed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_.count;
}

FrameFailures FrameWriters::failures() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

void FrameWriters::work() {
  for (;;) {
    PictureFrame* frame = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;  // closing, and nothing left to write
      frame = queue_.front();
      queue_.pop_front();
    }
    finish(frame, write_(*frame));
  }
}

void FrameWriters::finish(PictureFrame* frame, bool ok) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok)
      written_++;
    else
      failures_.add(frame->frame, frame->path, frame->error);
    pending_--;
    free_.push_back(frame);
  }
  changed_.notify_all();
}
