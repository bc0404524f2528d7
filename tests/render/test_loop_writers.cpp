// The writer threads of a picture export: how many threads and buffers a
// frame size gets, frames written concurrently through a bounded set of
// reused buffers, every result counted, and nothing lost when the loop ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "render/loop_writers.h"

namespace {

TEST(PlanFrameWriters, ThreadsFollowTheSpareCoresWithinTheMemoryBound) {
  constexpr std::size_t mb = 1 << 20;
  struct Case {
    const char* name;
    std::size_t frameBytes, budgetBytes;
    int cores, threads, slots;
  } cases[] = {
      {"small frames: a thread per spare core, one buffer more", 1 * mb, 24 * mb, 8, 7, 8},
      {"2048 x 1234 frames: three fit", 7581696, 24 * mb, 8, 3, 3},
      {"a frame larger than the bound still exports", 100 * mb, 24 * mb, 8, 1, 1},
      {"one core: one writer beside the loop", 1 * mb, 24 * mb, 1, 1, 2},
      {"cores unknown", 1 * mb, 24 * mb, 0, 1, 2},
      {"empty frame", 0, 24 * mb, 4, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriterPlan plan = planFrameWriters(c.frameBytes, c.budgetBytes, c.cores);
    EXPECT_EQ(plan.threads, c.threads);
    EXPECT_EQ(plan.slots, c.slots);
  }
}

// Runs a loop of `frames` frames through writers of `threads` threads and
// `slots` buffers; the writer is slow and records what it saw.
struct WriterRun {
  std::mutex mutex;
  std::set<const unsigned char*> buffers;  // distinct pixel buffers written from
  std::vector<int> seen;                   // frame numbers, in the order written
  std::atomic<int> busy{0}, mostBusy{0};
  bool contentMatched = true;

  void go(int threads, int slots, int frames, int failEvery, int* written, int* failed) {
    FrameWriters writers(threads, slots, [&](PictureFrame& f) {
      const int now = ++busy;
      for (int m = mostBusy; now > m && !mostBusy.compare_exchange_weak(m, now);) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      {
        std::lock_guard<std::mutex> lock(mutex);
        buffers.insert(f.rgb.data());
        seen.push_back(f.frame);
        contentMatched = contentMatched && f.rgb.size() == 64 * 3 &&
                         f.rgb.front() == static_cast<unsigned char>(f.frame) &&
                         f.path == "f" + std::to_string(f.frame);
      }
      busy--;
      return failEvery == 0 || f.frame % failEvery != 0;
    });
    for (int k = 0; k < frames; k++) {
      PictureFrame* f = writers.acquire();
      f->frame = k;
      f->path = "f" + std::to_string(k);
      f->rgb.assign(64 * 3, static_cast<unsigned char>(k));
      f->width = 8;
      f->height = 8;
      writers.submit(f);
    }
    int idles = 0;
    writers.drain([&] { idles++; });
    *written = writers.written();
    *failed = writers.failed();
  }
};

TEST(FrameWriters, WriteEveryFrameConcurrentlyThroughReusedBuffers) {
  WriterRun run;
  int written = 0, failed = 0;
  run.go(3, 4, 60, 0, &written, &failed);
  EXPECT_EQ(written, 60);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(run.contentMatched);
  EXPECT_LE(run.buffers.size(), 4u);  // memory stays flat over 60 frames
  EXPECT_GE(run.mostBusy.load(), 2);  // several frames written at once
  EXPECT_LE(run.mostBusy.load(), 3);
  std::set<int> frames(run.seen.begin(), run.seen.end());
  EXPECT_EQ(frames.size(), 60u);
}

TEST(FrameWriters, WithoutThreadsEachFrameIsWrittenBeforeTheNext) {
  WriterRun run;
  int written = 0, failed = 0;
  run.go(0, 1, 10, 0, &written, &failed);
  EXPECT_EQ(written, 10);
  EXPECT_EQ(run.buffers.size(), 1u);
  EXPECT_EQ(run.mostBusy.load(), 1);
  std::vector<int> inOrder;
  for (int k = 0; k < 10; k++) inOrder.push_back(k);
  EXPECT_EQ(run.seen, inOrder);
  EXPECT_TRUE(run.contentMatched);
}

TEST(FrameWriters, FailedFramesAreCountedOnceEach) {
  for (int threads : {0, 4}) {
    SCOPED_TRACE(threads);
    WriterRun run;
    int written = 0, failed = 0;
    run.go(threads, threads + 1, 30, 3, &written, &failed);  // frames 0, 3, ..., 27 fail
    EXPECT_EQ(failed, 10);
    EXPECT_EQ(written, 20);
  }
}

TEST(FrameWriters, ABufferGivenBackUnwrittenIsReused) {
  int writes = 0;
  FrameWriters writers(2, 1, [&](PictureFrame&) {
    writes++;
    return true;
  });
  PictureFrame* first = writers.acquire();
  writers.giveBack(first);  // nothing was read into it
  PictureFrame* second = writers.acquire();
  EXPECT_EQ(second, first);
  writers.submit(second);
  writers.drain(nullptr);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(writers.written(), 1);
  EXPECT_EQ(writers.failed(), 0);
}

}  // namespace
