// The hub as the document's host: levels read the user's settings through it.
#include <gtest/gtest.h>

#include "editor/hub.h"
#include "model/levels.h"
#include "support/fake_editor_dialogs.h"
#include "support/hub_guard.h"
#include "support/test_level.h"

namespace {

class HubAsModelHost : public ::testing::Test {
protected:
  HubGuard hub;
};

TEST_F(HubAsModelHost, ReplacesTheBuiltInHost) {
  EXPECT_EQ(&modelHost(), model_host);
  EXPECT_NE(model_host, nullptr);
}

TEST_F(HubAsModelHost, UndoRingsTakeTheHubsUndoSetting) {
  uitracker.maxUndos = 4;
  TestLevel level(0);
  level.addUndoStack();
  ASSERT_NE(level.undo, nullptr);
  EXPECT_EQ(level.undo->size, 4);
}

TEST_F(HubAsModelHost, PencilSettingsFollowTheHub) {
  uitracker.pencilColor.setValues(1, 2, 3, 4);
  uitracker.pencilWidthSmall = 0.5;
  uitracker.pencilWidthLarge = 9.0;
  ModelHost& host = modelHost();
  EXPECT_EQ(host.pencilColor().blue, 3);
  EXPECT_EQ(host.pencilWidthSmall(), 0.5);
  EXPECT_EQ(host.pencilWidthLarge(), 9.0);
}

TEST_F(HubAsModelHost, RefusedEditsShowTheirReasonInABox) {
  FakeEditorDialogs dialogs;
  EditorDialogsGuard installed(&dialogs);
  modelHost().cannotPerform("A key frame can hold at most 1000000 lines.");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{
                                    "Cannot Perform Operation: A key frame can hold at most "
                                    "1000000 lines."});
}

}  // namespace
