// The console services of runs that nobody watches: every road that tells the
// user something (the level column's messages, the edit canvas's boxes, the
// SWF writer, the picture loader and the main window's file commands) ends on
// stderr, and no dialog is shown.
#include <gtest/gtest.h>

#include <wx/dialog.h>

#include <fstream>
#include <string>

#include "app/commands.h"
#include "app_fixture.h"
#include "editor/dialogs/editor_dialogs.h"
#include "editor/timeline/timeline.h"
#include "editor/ui/canvas/edit_window.h"
#include "model/scene.h"
#include "render/images.h"
#include "render/swf/swf_writer.h"

namespace {

// Shown dialogs among the top-level windows.
int shownDialogs() {
  int shown = 0;
  for (wxWindow* window : wxTopLevelWindows)
    if (wxDynamicCast(window, wxDialog) && window->IsShown()) shown++;
  return shown;
}

class ConsoleServices : public ::testing::Test {
protected:
  void SetUp() override {
    main_ = testMainWindow();
    saved_ = editor_dialogs;
    installConsoleServices();
  }
  void TearDown() override {
    editor_dialogs = saved_;
  }
  MainWindow* main_ = nullptr;
  EditorDialogs* saved_ = nullptr;
};

TEST_F(ConsoleServices, EveryMessageRoadWritesToStderrAndShowsNoDialog) {
  ASSERT_NE(main_->editWindow, nullptr);
  ASSERT_NE(main_->editWindow->glCanvas, nullptr);
  std::ofstream("console_bad_picture.png") << "not a picture";
  ZVBaseObject* current = scene->currObject;

  testing::internal::CaptureStderr();
  scene->currObject = nullptr;
  LevelColumn column;
  EXPECT_TRUE(column.command(cmd_save_level));
  scene->currObject = current;
  main_->editWindow->glCanvas->showMessage("Cannot Perform Operation", "canvas note", true);
  // The writer's own road to the box (its movie's showMessage) is tested with the writer.
  ASSERT_NE(swf_message_box, nullptr);
  swf_message_box("Error", "Too many frames for an SWF movie.");
  GLImage picture;
  EXPECT_EQ(wxLoadImage(&picture, "console_bad_picture.png"), 0);
  settle();
  EXPECT_EQ(shownDialogs(), 0);
  std::string err = testing::internal::GetCapturedStderr();

  EXPECT_NE(err.find("Save Error: An object must be selected to save it."), std::string::npos)
      << err;
  EXPECT_NE(err.find("Cannot Perform Operation: canvas note"), std::string::npos) << err;
  EXPECT_NE(err.find("Error: Too many frames for an SWF movie."), std::string::npos) << err;
  EXPECT_NE(err.find("Error: Failure to load console_bad_picture.png.\nImage format not "
                     "supported."),
            std::string::npos)
      << err;
}

// The file commands' question and error boxes: Close asks about the unsaved
// scene (answered No, so it closes), a save to a folder that does not exist
// reports its failure, and Open's selector is cancelled without a box.
TEST_F(ConsoleServices, FileCommandBoxesWriteToStderrAndShowNoDialog) {
  main_->closeScene();
  uitracker.sceneSaved = false;

  testing::internal::CaptureStderr();
  EXPECT_TRUE(main_->runCommand(cmd_close_scene));
  EXPECT_TRUE(uitracker.sceneSaved);  // closed without saving
  EXPECT_FALSE(main_->saveScenePath("/no/such/folder/walk.zvs"));
  EXPECT_FALSE(main_->runCommand(cmd_open_scene));
  settle();
  EXPECT_EQ(shownDialogs(), 0);
  std::string err = testing::internal::GetCapturedStderr();

  EXPECT_NE(err.find("Message: Would you like to save the current scene?"), std::string::npos)
      << err;
  EXPECT_NE(err.find("Save Error: Could not save the scene file \"/no/such/folder/walk.zvs\"."),
            std::string::npos)
      << err;
}

TEST_F(ConsoleServices, PickersAndQuestionsAreCancelled) {
  EXPECT_EQ(editor_dialogs->fileSelector("t", "a", "zvl", "*.zvl", FileMode::save), "");
  std::string answer;
  EXPECT_FALSE(editor_dialogs->textEntry("m", "t", "x", &answer));
  EXPECT_EQ(editor_dialogs->numberEntry("m", "p", "t", 3, 1, 9), -1);
  EXPECT_FALSE(editor_dialogs->askImageSequence());
  EXPECT_EQ(editor_dialogs->popupMenu(MenuLayout()), -1);
  EXPECT_EQ(editor_dialogs->messageBox("Save changes?", "Question", box_yes_no), BoxAnswer::no);
}

}  // namespace
