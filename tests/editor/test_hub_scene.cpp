// The hub with a real scene: installed as the document's host, it takes the
// tools the scene chooses, clears the scene's selection on a tool change, ends
// interactions the scene ends, and learns of every undoable edit.
#include <gtest/gtest.h>

#include <string>

#include "editor/hub.h"
#include "support/character_scenes.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

constexpr int level_id_cleanup = 1;  // newScene: camera 0, clean-up 1, pencil 2, image 3

class HubWithScene : public ::testing::Test {
protected:
  SceneGuard guard;
  HubGuard hub;

  void SetUp() override {
    guard->newScene(2048, 1234, 2048, 1234);
  }

  ZVCharacterFrame* cleanupKey() {
    ZVCharacterObject* level = guard->getCharacterObject(level_id_cleanup);
    return level ? charscenes::key(*level, 0) : nullptr;
  }
};

TEST_F(HubWithScene, TakesTheToolTheSceneChoosesForItsCurrentLevel) {
  // newScene made the pencil level current, which asks for the Pencil tool.
  EXPECT_EQ(uitracker.currTool, tool_pencil);
  uitracker.currTool = tool_eraser;
  guard->setCurrObject(level_id_cleanup);
  EXPECT_EQ(uitracker.currTool, tool_ink);
  EXPECT_EQ(uitracker.dispFlags & (disp_curves | disp_skeleton), disp_curves);
}

TEST_F(HubWithScene, ToolChangeClearsTheSelection) {
  ZVCharacterFrame* frame = cleanupKey();
  ASSERT_NE(frame, nullptr);
  BSpline* curve = charscenes::makeCurve({{0, 0}, {10, 5}, {20, 5}, {30, 0}});
  frame->addCurve(curve, false);
  curve->flags |= flag_selected;
  uitracker.selectionBoxActive = true;
  guard->elementsDirty = false;

  uitracker.setTool(tool_edit);

  EXPECT_EQ(curve->flags & flag_selected, 0u);
  EXPECT_FALSE(uitracker.selectionBoxActive);  // nothing is selected any more
  EXPECT_TRUE(guard->elementsDirty);
  EXPECT_EQ(uitracker.currTool, tool_edit);
}

TEST_F(HubWithScene, EveryUndoableEditMarksTheSceneUnsaved) {
  guard->setCurrObject(level_id_cleanup);
  ASSERT_TRUE(uitracker.sceneSaved);
  guard->pushActionCurr();
  EXPECT_FALSE(uitracker.sceneSaved);
  uitracker.fullReset();  // "Default Values" keeps the scene unsaved
  EXPECT_FALSE(uitracker.sceneSaved);
}

TEST_F(HubWithScene, UndoAndPositionMovesEndTheInteraction) {
  guard->setCurrObject(level_id_cleanup);
  guard->pushActionCurr();
  for (bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "position move");
    uitracker.strokePoints.addPoint(1.0, 2.0, 1.0);
    uitracker.activeStroke = &uitracker.strokePoints;
    uitracker.dragState = 3;
    if (undo)
      guard->undoActionCurr();
    else
      guard->setDstPos(5);
    EXPECT_EQ(uitracker.strokePoints.count, 0);
    EXPECT_EQ(uitracker.activeStroke, nullptr);
    EXPECT_EQ(uitracker.dragState, 0u);
  }
}

TEST_F(HubWithScene, WelcomeNamesTheScene) {
  FakeHubWindows windows;
  uitracker.windows = &windows;
  uitracker.showWelcome();
  ASSERT_FALSE(windows.calls.empty());
  EXPECT_EQ(windows.calls.front(),
            "setStatusText Welcome to Zelvanor!\nScene: \"new_scene.zvs\"\nsize: 2048 X 1234 "
            "pixels.");
}

TEST_F(HubWithScene, SceneRequestsReachTheWindows) {
  FakeHubWindows windows;
  uitracker.windows = &windows;
  guard->newScene(800, 600, 800, 600);
  EXPECT_EQ(windows.count("resizeMainWindow"), 1);
  EXPECT_GE(windows.count("paintEditCanvas"), 1);
}

}  // namespace
