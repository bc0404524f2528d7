// The pencil and eraser tools through the canvas's mouse entry.
#include <gtest/gtest.h>

#include "support/fake_tool_canvas.h"

namespace {

class PencilTools : public CanvasSceneTest {
protected:
  void SetUp() override {
    CanvasSceneTest::SetUp();
    useLevel(pencil_id, tool_pencil);
  }
  ZVPencilObject* level() { return guard->getCurrPencilObject(); }
  ZVBrush* brush() { return guard->getCurrPencilKeyFrame()->brush; }
};

TEST_F(PencilTools, ClickWithoutDragAddsNoStrokeAndNoSnapshot) {
  int top = undoTop();
  canvas.press(100, 100);
  canvas.release(100, 100);
  EXPECT_EQ(brush()->getNumStrokes(), 0);
  EXPECT_EQ(brush()->getNumPoints(), 0);
  EXPECT_EQ(undoTop(), top);
  EXPECT_FALSE(canvas.captured);
}

TEST_F(PencilTools, StrokesTakeOneSnapshotEachAndUndoRemovesOnlyTheLast) {
  uitracker.pencilColor = Color(10, 20, 30, 255);
  int top = undoTop();
  canvas.stroke(100, 100, 20);
  ASSERT_EQ(brush()->getNumStrokes(), 1);
  EXPECT_EQ(brush()->strokeColors[0], packStrokeColor(uitracker.pencilColor));
  EXPECT_EQ(brush()->strokeMaxWidths[0], 3);
  EXPECT_EQ(brush()->strokeMinWidths[0], 1);
  EXPECT_FALSE(uitracker.dragUndoTaken);
  canvas.stroke(100, 300, 20);
  EXPECT_EQ(brush()->getNumStrokes(), 2);
  EXPECT_EQ(undoTop(), top + 2);
  int afterFirst = brush()->strokeEnds[0] + 1;
  guard->undoActionCurr();
  EXPECT_EQ(brush()->getNumStrokes(), 1);
  EXPECT_EQ(brush()->getNumPoints(), afterFirst);
}

TEST_F(PencilTools, DragWithoutKeyMakesTheKeyThenTheStrokeSnapshot) {
  level()->deleteFrame(0);
  guard->update(1);
  guard->setDstPos(6);
  ASSERT_EQ(guard->getCurrPencilKeyFrame(), nullptr);
  int top = undoTop();
  canvas.press(100, 100);
  EXPECT_EQ(level()->isKey(6), 1);
  EXPECT_EQ(undoTop(), top);
  canvas.dragTo(120, 100);
  canvas.dragTo(140, 100);
  canvas.release(140, 100);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_EQ(brush()->getNumStrokes(), 1);
  // The eraser never makes a key.
  guard->setDstPos(guard->getTimeLength() - 1);
  level()->deleteFrame(6);
  guard->update(1);
  uitracker.currTool = tool_eraser;
  canvas.press(100, 100);
  EXPECT_EQ(guard->getCurrPencilKeyFrame(), nullptr);
}

TEST_F(PencilTools, PointsKeepTheStoredPressureWhileTheRibbonShowsTheLastTabletOne) {
  tabletSetForTest(true, 16384);
  canvas.press(100, 100);
  canvas.dragTo(110, 100);
  tabletSetForTest(false, 0);  // a mouse after the tablet
  canvas.dragTo(130, 100);
  canvas.dragTo(150, 100);
  canvas.release(150, 100);
  ASSERT_GE(brush()->getNumPoints(), 3);
  EXPECT_NEAR(brush()->pressures[0], 16384 / 65535.0, 1e-12);
  EXPECT_DOUBLE_EQ(brush()->pressures[brush()->getNumPoints() - 1], 1.0);
  ASSERT_EQ(canvas.lastRibbonColour.size(), 4u);
  EXPECT_NEAR(canvas.lastRibbonColour[3], 16384 / 65535.0, 1e-12);
}

TEST_F(PencilTools, EraserClickAndDragSplitStrokesWithOneSnapshotPerPress) {
  uitracker.pencilColor = Color(200, 0, 0, 255);
  canvas.stroke(100, 100, 20, 200.0);  // points along y = 100 .. 130
  ASSERT_EQ(brush()->getNumStrokes(), 1);
  int points = brush()->getNumPoints();
  uitracker.currTool = tool_eraser;
  int top = undoTop();

  // A click without motion erases around the press point and cleans up.
  double x0 = brush()->xs[0], y0 = brush()->ys[0];
  canvas.press(x0, y0);
  canvas.release(x0, y0);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_LT(brush()->getNumPoints(), points);
  EXPECT_EQ(brush()->getNumStrokes(), 1);

  // A drag across the middle splits the stroke in two of the same colour.
  canvas.press(200, 90);
  for (double y = 90; y <= 140; y += 0.5) canvas.dragTo(200, y);
  canvas.release(200, 140);
  EXPECT_EQ(undoTop(), top + 2);
  ASSERT_EQ(brush()->getNumStrokes(), 2);
  for (int s = 0; s < 2; s++) {
    EXPECT_EQ(brush()->strokeColors[s], packStrokeColor(uitracker.pencilColor));
    EXPECT_EQ(brush()->strokeMaxWidths[s], 3);
  }
  for (int i = 0; i < brush()->getNumPoints(); i++) EXPECT_FALSE(brush()->isErased(i));
  guard->undoActionCurr();
  EXPECT_EQ(brush()->getNumStrokes(), 1);
}

TEST_F(PencilTools, HiddenOrLockedLevelShowsTheMessageOnEveryButtonEvent) {
  for (unsigned bit : {0x10000u, 0x20000u}) {
    SCOPED_TRACE(bit);
    canvas.messages.clear();
    level()->flags |= bit;
    int top = undoTop();
    for (int tool : {tool_pencil, tool_eraser}) {
      uitracker.currTool = tool;
      canvas.stroke(100, 100, 5);
    }
    EXPECT_EQ(canvas.messages.size(), 4u);
    EXPECT_EQ(brush()->getNumPoints(), 0);
    EXPECT_EQ(undoTop(), top);
    level()->flags &= ~bit;
  }
}

}  // namespace
