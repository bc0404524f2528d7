#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/levels.h"
#include "support/fake_model_host.h"

namespace {

ZVPencilFrame* pencilKey(ZVBaseObject* level, int keyId) {
  return dynamic_cast<ZVPencilFrame*>(level->getKeyFrame(keyId));
}

// A stroke of three unit-spaced points at height y (widths 3 and 1: no gap filling).
void drawStroke(ZVBrush* brush, double y) {
  for (int i = 0; i < 3; ++i) brush->addPoint(i, y, 0.5);
  brush->endPoint(0x01020304u, 3, 1);
}

// Key 0 at position 0 with one stroke, key 1 at position 3 with two strokes,
// in-betweens 3333 and 6666 between them.
class ZVPencilObjectTwoKeys : public testing::Test {
protected:
  FakeModelHost host;
  ModelHostGuard guard{&host};
  ZVPencilObject level{5};

  void SetUp() override {
    drawStroke(pencilKey(&level, 0)->brush, 0);
    ZVPencilFrame* b = dynamic_cast<ZVPencilFrame*>(level.getNewFrame());
    drawStroke(b->brush, 10);
    drawStroke(b->brush, 20);
    ASSERT_EQ(level.addKeyFrame(b), 1);
    ASSERT_EQ(level.insertKeyFrame(b->keyId, 3), 1);
    ASSERT_EQ(level.timeline, (std::vector<int>{100000, 3333, 6666, 100001}));
  }
};

}  // namespace

TEST(ZVPencilObjectNew, OneEmptyKeyAtTheStart) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  ZVPencilObject level(5);
  ZVPencilFrame* key = pencilKey(&level, 0);
  ASSERT_NE(key, nullptr);
  ASSERT_NE(key->brush, nullptr);
  EXPECT_EQ(key->brush->getNumPoints(), 0);
  EXPECT_EQ(key->brush->getNumStrokes(), 0);
}

TEST_F(ZVPencilObjectTwoKeys, EveryPositionShowsTheKeyAtOrBeforeIt) {
  struct Case {
    int pos, wantKey;  // -1: nothing
  };
  const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {-1, -1}, {4, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    ZVBaseFrame* f = level.getFrameFromTimeline(c.pos);
    EXPECT_EQ(f, c.wantKey < 0 ? nullptr : level.getKeyFrame(c.wantKey));
  }
}

TEST_F(ZVPencilObjectTwoKeys, TweenToKeyChangesNothing) {
  // Even a key frame carrying the computed bit is not an in-between here.
  pencilKey(&level, 0)->flags |= flag_computed;
  level.tweenToKey(1);
  level.tweenToKey(3);
  EXPECT_EQ(level.timeline, (std::vector<int>{100000, 3333, 6666, 100001}));
  EXPECT_EQ(level.keyFrames.size(), 2u);
}

TEST_F(ZVPencilObjectTwoKeys, CopyIsDeepWithDefaultNames) {
  level.name = "rough_walk";
  level.flags = 0x20001;
  std::unique_ptr<ZVBaseObject> copy(level.getCopy(4));
  auto* pencil = dynamic_cast<ZVPencilObject*>(copy.get());
  ASSERT_NE(pencil, nullptr);
  EXPECT_EQ(pencil->name, "RUFF");
  EXPECT_EQ(pencil->fileName, "ruff4.zvl");
  EXPECT_EQ(pencil->flags, 0x20001u);
  EXPECT_EQ(pencil->undo, nullptr);
  EXPECT_EQ(pencil->timeline, level.timeline);
  ZVPencilFrame* b = pencilKey(pencil, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->levelId, 4);
  EXPECT_NE(b->brush, pencilKey(&level, 1)->brush);
  EXPECT_EQ(b->brush->strokeEnds, (std::vector<int>{2, 5}));
  EXPECT_EQ(b->brush->ys, pencilKey(&level, 1)->brush->ys);
  // Erasing in the copy leaves the original alone.
  b->brush->erasePoint(1, 10, 0, 1, 1);
  b->brush->cleanUp();
  EXPECT_EQ(pencilKey(&level, 1)->brush->strokeEnds, (std::vector<int>{2, 5}));
}

TEST_F(ZVPencilObjectTwoKeys, SelfCopyKeepsTheStrokes) {
  EXPECT_EQ(level.copy(&level), 1);
  EXPECT_EQ(pencilKey(&level, 1)->brush->getNumStrokes(), 2);
}

TEST_F(ZVPencilObjectTwoKeys, UndoRestoresAnErasedStroke) {
  level.addUndoStack();
  level.pushAction();
  ZVBrush* brush = pencilKey(&level, 1)->brush;
  for (int i = 0; i < 3; ++i) brush->erasePoint(i, 20, 0, 1, 1);
  brush->cleanUp();
  ASSERT_EQ(brush->getNumStrokes(), 1);
  ASSERT_EQ(level.undoAction(), 1);
  EXPECT_EQ(pencilKey(&level, 1)->brush->strokeEnds, (std::vector<int>{2, 5}));
  ASSERT_EQ(level.redoAction(), 1);
  EXPECT_EQ(pencilKey(&level, 1)->brush->strokeEnds, (std::vector<int>{2}));
}

TEST(ZVPencilFrameCopy, CopiesKeyFlagsAndBrush) {
  ZVPencilFrame source(2);
  source.keyId = 6;
  source.flags = flag_onion_pinned;
  drawStroke(source.brush, 0);
  std::unique_ptr<ZVBaseFrame> copy(source.getCopy());
  auto* frame = dynamic_cast<ZVPencilFrame*>(copy.get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->keyId, 6);
  EXPECT_EQ(frame->levelId, 2);
  EXPECT_EQ(frame->flags, flag_onion_pinned);
  EXPECT_NE(frame->brush, source.brush);
  EXPECT_EQ(frame->brush->xs, source.brush->xs);
  EXPECT_EQ(frame->brush->strokeColors, source.brush->strokeColors);

  ZVPencilFrame empty(2, nullptr);
  EXPECT_EQ(empty.kind, level_kind_pencil);
  EXPECT_EQ(empty.keyId, -1);
  EXPECT_EQ(empty.brush->getNumPoints(), 0);
}
