// The Edit, Tools and Play commands called by name, without the menu bar.
#include <gtest/gtest.h>

#include "app/edit_commands.h"
#include "app_fixture.h"
#include "model/base_object.h"

TEST(EditCommands, RunOnTheSceneWithoutTheMenuAndDoNothingWithoutOne) {
  MainWindow* main = testMainWindow();
  size_t before = scene->levels.size();
  uitracker.sceneSaved = true;
  addLevel(level_kind_pencil);
  ASSERT_EQ(scene->levels.size(), before + 1);
  EXPECT_EQ(scene->levels.back()->kind, level_kind_pencil);
  EXPECT_FALSE(uitracker.sceneSaved);
  EXPECT_EQ(statusText(main), "New level created.");
  for (int tool = 0; tool < 6; tool++) {
    chooseToolCommand(tool);
    EXPECT_EQ(uitracker.currTool, tool);
  }
  chooseToolCommand(0);
  copySelection();
  EXPECT_EQ(statusText(main), "Selected elements copied.");

  Scene* kept = scene;
  scene = nullptr;
  uitracker.sceneSaved = true;
  addLevel(level_kind_cleanup);
  undoOrRedo(true);
  copySelection();
  pasteCopied();
  deleteSelection();
  copyShapesToAllFrames();
  scene = kept;
  EXPECT_TRUE(uitracker.sceneSaved);
  EXPECT_EQ(scene->levels.size(), before + 1);
  // The next test finds a new saved scene.
  EXPECT_TRUE(main->closeScene());
}
