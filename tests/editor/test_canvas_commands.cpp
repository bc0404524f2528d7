// The canvas's context-menu commands on the picked curve and the selection.
#include <gtest/gtest.h>

#include "support/character_scenes.h"
#include "support/fake_hub_windows.h"
#include "support/fake_tool_canvas.h"

namespace {

class CanvasCommands : public CanvasSceneTest {
protected:
  FakeHubWindows windows;
  ZVCharacterFrame* key = nullptr;
  void SetUp() override {
    CanvasSceneTest::SetUp();
    useLevel(cleanup_id, tool_edit);
    key = guard->getCurrCharacterKeyFrame();
    for (int i = 0; i < 3; i++)
      key->addCurve(charscenes::makeCurve({{0, 10.0 * i}, {10, 5}, {20, 5}, {30, 10.0 * i}}), true);
    uitracker.windows = &windows;
  }
  bool saidStatus(const std::string& text) { return windows.count("setStatusText " + text) == 1; }
};

TEST_F(CanvasCommands, DeleteCurrCurveEmptiesItsSlotWithOneSnapshot) {
  int top = undoTop();
  uitracker.warpCurve = key->curves[1];
  canvas.deleteCurrCurve();
  EXPECT_EQ(key->getNumCurveSlots(), 3);
  EXPECT_EQ(key->curves[1], nullptr);
  EXPECT_NE(key->curves[0], nullptr);
  EXPECT_EQ(uitracker.warpCurve, nullptr);
  EXPECT_EQ(undoTop(), top + 1);
  // A curve that is not in the key frame (any more) is left alone.
  BSpline stray;
  stray.id = 0;
  uitracker.warpCurve = &stray;
  canvas.deleteCurrCurve();
  EXPECT_NE(key->curves[0], nullptr);
  EXPECT_EQ(undoTop(), top + 1);
  uitracker.warpCurve = nullptr;
}

TEST_F(CanvasCommands, FlipReversesTheLineAndToggleHidesAndShowsIt) {
  BSpline* line = key->curves[2];
  double firstX = line->points[0].x;
  int top = undoTop();
  uitracker.warpCurve = line;
  canvas.flipCurrCurve();
  EXPECT_DOUBLE_EQ(line->points[line->numKnots - 3].x, firstX);
  EXPECT_TRUE(saidStatus("Line orientation flipped."));
  EXPECT_EQ(uitracker.warpCurve, nullptr);
  for (bool hidden : {true, false}) {
    uitracker.warpCurve = line;
    canvas.toggleCurveVisibility();
    EXPECT_EQ((line->flags & 0x10000) != 0, hidden);
  }
  EXPECT_TRUE(saidStatus("Line is now invisible."));
  EXPECT_TRUE(saidStatus("Line is now visible."));
  EXPECT_EQ(undoTop(), top + 3);
  canvas.flipCurrCurve();  // no curve: nothing
  EXPECT_EQ(undoTop(), top + 3);
}

TEST_F(CanvasCommands, DeleteSelectedRemovesTheSelectedLinesWithOneSnapshot) {
  key->curves[0]->flags |= flag_selected;
  key->curves[2]->flags |= flag_selected;
  int top = undoTop();
  canvas.deleteSelected();
  EXPECT_EQ(key->curves[0], nullptr);
  EXPECT_NE(key->curves[1], nullptr);
  EXPECT_EQ(key->curves[2], nullptr);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_TRUE(saidStatus("Selected items have been\n deleted."));
  guard->undoActionCurr();
  EXPECT_NE(guard->getCurrCharacterKeyFrame()->curves[2], nullptr);
}

}  // namespace
