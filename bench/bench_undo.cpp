// Cost of one undo snapshot: a push into a full ring of 15 (the default size),
// which drops the oldest snapshot and copies the whole level, for levels of
// 10, 100 and 300 key frames with three in-betweens after each key.
// Counter bytes_per_snapshot: heap bytes the filled ring holds per snapshot
// (glibc's in-use byte count with the ring full, less that with it empty).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "model/levels.h"
#include "support/test_level.h"

namespace {

double heapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// keyCount keys with three in-betweens each, and an empty undo ring.
void fillKeys(TestLevel& level, int keyCount) {
  std::string text;
  for (int k = 0; k < keyCount; k++) text += " K" + std::to_string(k) + " 2500 5000 7500";
  setTimeline(level, text);
  level.removeHangingTweens();
  level.addUndoStack();
}

}  // namespace

static void BM_UndoZVObject_push(benchmark::State& state) {
  TestLevel level(0, false);
  fillKeys(level, static_cast<int>(state.range(0)));

  double empty = heapInUse();
  for (int i = 0; i < level.undo->size; i++) level.pushAction();  // fill the ring
  double full = heapInUse();
  int held = level.undo->top + 1;

  for (auto _ : state) {
    level.pushAction();
    benchmark::ClobberMemory();
  }
  state.counters["bytes_per_snapshot"] = (full - empty) / held;
}
BENCHMARK(BM_UndoZVObject_push)->Arg(10)->Arg(100)->Arg(300);

// An undo followed by a push: the push lands on the slot that holds the redo
// state, with the ring half full (the state an edit after an undo meets).
static void BM_UndoZVObject_undoThenPush(benchmark::State& state) {
  TestLevel level(0, false);
  fillKeys(level, static_cast<int>(state.range(0)));
  for (int i = 0; i < level.undo->size / 2; i++) level.pushAction();

  for (auto _ : state) {
    level.undoAction();
    level.pushAction();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UndoZVObject_undoThenPush)->Arg(10)->Arg(100)->Arg(300);
