// The main window under Xvfb: its layout, the palette's side, the progress
// dialog, and the menu commands run through their ids.
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app_fixture.h"
#include "model/base_object.h"
#include "support/temp_folder.h"

namespace {

// The palette's and the edit pane's screen rectangles.
wxRect paneRect(wxWindow* w) { return wxRect(w->GetScreenPosition(), w->GetSize()); }

}  // namespace

TEST(MainWindowLayout, TimelineAboveEditWindowAndPaletteBelow) {
  startToolkit();
  const bool madeHere = !uitracker.mainWindow;  // else an earlier test of the run made it
  MainWindow* main = testMainWindow();
  EXPECT_EQ(main->GetTitle(), "Zelvanor");
  EXPECT_EQ(uitracker.windows, static_cast<HubWindows*>(main));
  settle();
  wxRect timeline = paneRect(main->timelinePane);
  wxRect edit = paneRect(main->editPane);
  wxRect tools = paneRect(main->toolPane);
  EXPECT_EQ(timeline.height, uitracker.timelineHeight);
  EXPECT_LE(timeline.GetBottom(), edit.GetTop());
  EXPECT_EQ(edit.GetTop(), tools.GetTop());
  // The default palette is on the right, about 100 pixels wide.
  EXPECT_LT(edit.GetRight(), tools.GetLeft());
  EXPECT_NEAR(tools.width, 100, 8);
  EXPECT_GT(edit.width, 600);
  // The welcome text reaches the status line of a new main window.
  if (madeHere) {
    EXPECT_NE(statusText(main).find("Welcome to Zelvanor!"), std::string::npos);
  }
}

TEST(MainWindowLayout, PaletteKeepsItsWidthAndSideThroughResizes) {
  MainWindow* main = testMainWindow();
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "left" : "right");
    main->runCommand(left ? cmd_tools_left : cmd_tools_right);
    main->SetSize(900, 700);
    settle();
    int width = main->toolPane->GetSize().x;
    for (int i = 0; i < 10; i++) {
      main->SetSize(900 + 40 * (i % 3), 700);
      settle(60);
    }
    // A frame that passes through a size too small for the palette (as a
    // window manager maps it first) gives the palette its width back.
    main->SetSize(200, 700);
    settle(60);
    main->SetSize(1100, 700);
    settle();
    EXPECT_EQ(main->toolPane->GetSize().x, width);
    wxRect tools = paneRect(main->toolPane), edit = paneRect(main->editPane);
    if (left) {
      EXPECT_LT(tools.GetRight(), edit.GetLeft());
      EXPECT_GT(uitracker.toolPanelWidth, 0);
    } else {
      EXPECT_LT(edit.GetRight(), tools.GetLeft());
      EXPECT_LT(uitracker.toolPanelWidth, 0);
      // At the frame's right edge.
      EXPECT_NEAR(tools.GetRight(), paneRect(main->layoutWindow).GetRight(), 4);
    }
  }
}

TEST(MainWindowLayout, ANarrowPaletteIsReDockedAtLeast64Wide) {
  MainWindow* main = testMainWindow();
  main->runCommand(cmd_tools_left);
  settle();
  // The user drags the sash: a palette 40 px wide.
  main->botSplitter->SetSashPosition(40);
  wxSplitterEvent dragged(wxEVT_SPLITTER_SASH_POS_CHANGED, main->botSplitter);
  dragged.SetSashPosition(40);
  main->botSplitter->ProcessWindowEvent(dragged);
  settle();
  main->toolDoc(false);
  EXPECT_EQ(uitracker.toolPanelWidth, -64);
  settle();
  main->toolDoc(true);
  EXPECT_EQ(uitracker.toolPanelWidth, 64);
  // Back to the default side and width.
  uitracker.toolPanelWidth = -100;
  main->setupBotSplitter();
  main->toolMenu->Check(cmd_tools_right, true);
  settle();
}

TEST(MainWindowProgress, StartReplacesUpdateAndStopNeedADialog) {
  MainWindow* main = testMainWindow();
  main->progDlgUpdate(3, "nothing open");
  main->progDlgStop();
  EXPECT_EQ(main->progDlg, nullptr);
  uitracker.progDlgStart("Loading", "first", 10);
  ASSERT_NE(main->progDlg, nullptr);
  EXPECT_EQ(main->progDlg->GetSize().x, 500);
  uitracker.progDlgStart("Loading", "second", 20);
  ASSERT_NE(main->progDlg, nullptr);
  EXPECT_EQ(main->progDlg->GetRange(), 20);
  uitracker.progDlgUpdate(25, "past the end");
  EXPECT_EQ(main->progDlg->GetValue(), 20);
  uitracker.progDlgStop();
  EXPECT_EQ(main->progDlg, nullptr);
}

// A job of thousands of steps (the levels of an opened scene) reports each
// one: the dialog shows a step at most every 100 ms, with the value and text
// of its own moment, and always the end.
TEST(MainWindowProgress, StepsShowAFewTimesASecondAndTheEndAlways) {
  MainWindow* main = testMainWindow();
  uitracker.progDlgStart("Loading Progress", "Loading scene file...", 5000);
  ASSERT_NE(main->progDlg, nullptr);
  for (int level = 0; level < 50; level++)
    uitracker.progDlgUpdate(level, ("Adding level " + std::to_string(level + 1)).c_str());
  EXPECT_EQ(main->progDlg->GetValue(), 0) << "no step shown within 100 ms of the start";
  wxMilliSleep(150);
  uitracker.progDlgUpdate(50, "Adding level 51");
  EXPECT_EQ(main->progDlg->GetValue(), 50);
  EXPECT_EQ(main->progDlg->GetMessage(), "Adding level 51");
  uitracker.progDlgUpdate(51, "Adding level 52");
  EXPECT_EQ(main->progDlg->GetValue(), 50);
  uitracker.progDlgUpdate(5000, "done");
  EXPECT_EQ(main->progDlg->GetValue(), 5000);
  uitracker.progDlgStop();
  EXPECT_EQ(main->progDlg, nullptr);
}

TEST(MainWindowMenus, EveryCommandIdIsInTheMenuBar) {
  MainWindow* main = testMainWindow();
  wxMenuBar* bar = main->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMenuCount(), 8u);
  const int ids[] = {33, 35, 36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                     53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 68, 69, 70, 71,
                     72, 73, 74, 75, 76, 77, 78, 82, 83, 84, 85, 86, 87, 92, 93, 94, 95, 96,
                     98, 99, 100};
  for (int id : ids) EXPECT_NE(bar->FindItem(id), nullptr) << id;
  // Hot keys label the tool items, upper-cased.
  EXPECT_EQ(bar->FindItem(cmd_tool_first)->GetItemLabel(), "Pencil\tP");
  EXPECT_EQ(bar->FindItem(cmd_prompt_record)->GetItemLabel(), "Record\tC");
  ASSERT_TRUE(uitracker.setHotKey(0, 'q'));
  EXPECT_EQ(bar->FindItem(cmd_tool_first)->GetItemLabel(), "Pencil\tQ");
  ASSERT_TRUE(uitracker.setHotKey(0, 'p'));
  EXPECT_EQ(bar->FindItem(cmd_tool_first)->GetItemLabel(), "Pencil\tP");
}

TEST(MainWindowMenus, LevelViewAndToolCommandsChangeSceneAndHub) {
  MainWindow* main = testMainWindow();
  wxMenuBar* bar = main->GetMenuBar();
  main->closeScene();
  struct LevelCase {
    int id, kind;
  };
  for (LevelCase c : {LevelCase{cmd_new_camera, level_kind_camera},
                      LevelCase{cmd_new_cleanup, level_kind_cleanup},
                      LevelCase{cmd_new_pencil, level_kind_pencil},
                      LevelCase{cmd_new_image, level_kind_image}}) {
    size_t before = scene->levels.size();
    uitracker.sceneSaved = true;
    EXPECT_TRUE(main->runCommand(c.id));
    ASSERT_EQ(scene->levels.size(), before + 1) << c.id;
    EXPECT_EQ(scene->levels.back()->kind, c.kind) << c.id;
    EXPECT_FALSE(uitracker.sceneSaved) << c.id;
    EXPECT_EQ(statusText(main), "New level created.");
  }
  struct ViewCase {
    int id;
    unsigned flag;
  };
  for (ViewCase c : {ViewCase{cmd_show_pencil, disp_pencil}, ViewCase{cmd_show_ink, disp_curves},
                     ViewCase{cmd_show_regions, disp_regions},
                     ViewCase{cmd_show_skeleton, disp_skeleton},
                     ViewCase{cmd_show_paths, disp_paths},
                     ViewCase{cmd_transparency, disp_transparent},
                     ViewCase{cmd_onion_skin, disp_onion_skin},
                     ViewCase{cmd_through_camera, disp_through_camera},
                     ViewCase{cmd_highlight, disp_highlight}}) {
    for (int round = 0; round < 2; round++) {
      unsigned before = uitracker.dispFlags;
      EXPECT_TRUE(main->runCommand(c.id));
      EXPECT_EQ(uitracker.dispFlags, before ^ c.flag) << c.id;
      EXPECT_EQ(bar->IsChecked(c.id), (uitracker.dispFlags & c.flag) != 0) << c.id;
    }
  }
  for (int tool = 0; tool < 6; tool++) {
    EXPECT_TRUE(main->runCommand(cmd_tool_first + tool));
    EXPECT_EQ(uitracker.currTool, tool);
  }
  main->runCommand(cmd_tool_first);
  EXPECT_TRUE(main->runCommand(cmd_copy));
  EXPECT_EQ(statusText(main), "Selected elements copied.");
  EXPECT_FALSE(main->runCommand(12345));
  discardScene(main);
}

TEST(MainWindowFiles, SaveQuestionOnlyForUnsavedWorkAndYesRunsSaveAs) {
  MainWindow* main = testMainWindow();
  struct Case {
    bool saved;
    BoxAnswer answer;
    size_t boxes;
    size_t selectors;
  };
  const Case cases[] = {
      {true, BoxAnswer::yes, 0, 0},
      {false, BoxAnswer::no, 1, 0},
      {false, BoxAnswer::yes, 1, 1},  // the Save As selector, cancelled here
  };
  for (const Case& c : cases) {
    UiGuard guard;
    uitracker.sceneSaved = c.saved;
    guard.ui.answers.push_back(c.answer);
    main->promptToSave();
    ASSERT_EQ(guard.ui.boxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(guard.ui.boxes[0].title, "Message");
      EXPECT_EQ(guard.ui.boxes[0].text, "Would you like to save the current scene?");
    }
    ASSERT_EQ(guard.ui.selectorTitles.size(), c.selectors);
    if (c.selectors) {
      EXPECT_EQ(guard.ui.selectorTitles[0], "Save Zelvanor Scene");
    }
  }
  uitracker.sceneSaved = true;
}

TEST(MainWindowFiles, AFailedSaveIsReportedAndNothingIsMarkedSaved) {
  MainWindow* main = testMainWindow();
  main->closeScene();
  main->runCommand(cmd_new_pencil);
  ASSERT_FALSE(uitracker.sceneSaved);
  UiGuard guard;
  guard.ui.paths.push_back("/no/such/folder/walk");
  EXPECT_FALSE(main->runCommand(cmd_save_scene));  // no file yet: Save As
  ASSERT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(guard.ui.boxes[0].title, "Save Error");
  EXPECT_FALSE(uitracker.sceneSaved);
  EXPECT_FALSE(main->sceneHasFile);
  EXPECT_EQ(scene->fileName, default_scene_file_name);
  uitracker.sceneSaved = true;
}

// The box of a failed save gives the system's reason on its second line, for
// Save As and for Save. Each case fails for root too: a folder that is a
// regular file, a missing folder, and a full device (a full disk).
TEST(MainWindowFiles, AFailedSaveSaysTheSystemsReason) {
  MainWindow* main = testMainWindow();
  main->closeScene();
  main->runCommand(cmd_new_pencil);
  TempFolder folder;
  std::FILE* plain = std::fopen(folder.file("plain").c_str(), "w");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  struct Case {
    const char* name;
    std::string path;  // typed in Save As, or the scene's file name for Save
    int command;
    std::string want;
  };
  const Case cases[] = {
      {"folder is a file", folder.file("plain/walk"), cmd_save_scene_as,
       "Could not save the scene file \"" + folder.file("plain/walk.zvs") +
           "\".\nNot a directory."},
      {"no such folder", folder.file("none/walk"), cmd_save_scene_as,
       "Could not save the scene file \"" + folder.file("none/walk.zvs") +
           "\".\nNo such file or directory."},
      {"full device", "/dev/full", cmd_save_scene,
       "Could not save the scene file \"/dev/full\".\nNo space left on device."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiGuard guard;
    if (c.command == cmd_save_scene) {
      scene->fileName = c.path;
      main->sceneHasFile = true;
    } else {
      guard.ui.paths.push_back(c.path);
    }
    EXPECT_FALSE(main->runCommand(c.command));
    ASSERT_EQ(guard.ui.boxes.size(), 1u);
    EXPECT_EQ(guard.ui.boxes[0].title, "Save Error");
    EXPECT_EQ(guard.ui.boxes[0].text, c.want);
    EXPECT_FALSE(uitracker.sceneSaved);
  }
  main->sceneHasFile = false;
  discardScene(main);
}

TEST(MainWindowFiles, AFailedOpenKeepsTheSameSceneAndFlags) {
  MainWindow* main = testMainWindow();
  main->closeScene();
  main->runCommand(cmd_new_image);
  Scene* before = scene;
  size_t levels = scene->levels.size();
  UiGuard guard;
  guard.ui.paths.push_back("no_such_scene.zvs");
  guard.ui.answers.push_back(BoxAnswer::no);  // the save question
  EXPECT_FALSE(main->runCommand(cmd_open_scene));
  EXPECT_EQ(scene, before);
  EXPECT_EQ(scene->levels.size(), levels);
  EXPECT_FALSE(uitracker.sceneSaved);
  EXPECT_FALSE(main->sceneHasFile);
  ASSERT_EQ(guard.ui.boxes.size(), 2u);
  EXPECT_EQ(guard.ui.boxes[1].title, "Error");
  EXPECT_EQ(guard.ui.boxes[1].text,
            "Error in opening scene file.\n\"no_such_scene.zvs\": No such file or directory.");
  // A cancelled Open changes nothing and asks nothing more.
  guard.ui.boxes.clear();
  guard.ui.answers.push_back(BoxAnswer::no);
  EXPECT_FALSE(main->runCommand(cmd_open_scene));
  EXPECT_EQ(scene, before);
  EXPECT_EQ(guard.ui.boxes.size(), 1u);
  // Close makes a new scene of the same size, saved, without a file.
  main->runCommand(cmd_close_scene);
  EXPECT_TRUE(uitracker.sceneSaved);
  EXPECT_EQ(scene->levels.size(), 4u);
}

// Open Scene and Import Level on a folder, a FIFO or a device: refused, with
// the reason the opener gave in the box the user reads.
TEST(MainWindowFiles, PathsThatAreNoPlainFilesAreRefusedWithTheirReason) {
  MainWindow* main = testMainWindow();
  main->closeScene();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string fifo = folder.file("pipe.zvs");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder.path(), fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    Scene* before = scene;
    UiGuard guard;
    guard.ui.paths = {path, path};
    EXPECT_FALSE(main->runCommand(cmd_open_scene));
    EXPECT_FALSE(main->runCommand(cmd_import_level));
    EXPECT_EQ(scene, before);
    EXPECT_EQ(scene->levels.size(), 4u);
    ASSERT_EQ(guard.ui.boxes.size(), 2u);
    EXPECT_EQ(guard.ui.boxes[0].title, "Error");
    EXPECT_EQ(guard.ui.boxes[0].text,
              "Error in opening scene file.\n\"" + path + "\": it is not a regular file.");
    EXPECT_EQ(guard.ui.boxes[1].title, "Load Error");
    EXPECT_EQ(guard.ui.boxes[1].text,
              "Could not load the level file \"" + path + "\": it is not a regular file.");
  }
}

TEST(MainWindowFiles, SaveAsThenOpenGivesTheSameScene) {
  MainWindow* main = testMainWindow();
  std::remove("round_trip.zvs");  // else Save As asks before replacing it
  main->closeScene();
  scene->newScene(800, 600, 640, 480);
  scene->fps = 12;
  main->runCommand(cmd_new_cleanup);
  size_t levels = scene->levels.size();
  UiGuard guard;
  guard.ui.paths.push_back("round_trip.ZVS");
  EXPECT_TRUE(main->runCommand(cmd_save_scene_as));
  EXPECT_TRUE(guard.ui.boxes.empty());
  EXPECT_EQ(scene->fileName, "round_trip.zvs");
  EXPECT_TRUE(main->sceneHasFile);
  EXPECT_TRUE(uitracker.sceneSaved);
  EXPECT_EQ(statusText(main),
            "Saved scene: \"round_trip.zvs\"\nsize: 800 X 600 pixels.");

  // An edit, then Open of the saved file: the question, then the file's scene.
  main->runCommand(cmd_new_pencil);
  Scene* before = scene;
  guard.ui.paths.push_back("round_trip.zvs");
  guard.ui.answers.push_back(BoxAnswer::no);
  EXPECT_TRUE(main->runCommand(cmd_open_scene));
  ASSERT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(guard.ui.boxes[0].text, "Would you like to save the current scene?");
  EXPECT_NE(scene, before);
  EXPECT_EQ(scene->width, 800);
  EXPECT_EQ(scene->height, 600);
  EXPECT_EQ(scene->cameraWidth, 640);
  EXPECT_EQ(scene->fps, 12);
  EXPECT_EQ(scene->levels.size(), levels);
  EXPECT_TRUE(uitracker.sceneSaved);
  EXPECT_TRUE(main->sceneHasFile);

  // Save of a scene with a file writes without asking.
  guard.ui.selectorTitles.clear();
  uitracker.sceneSaved = false;
  EXPECT_TRUE(main->runCommand(cmd_save_scene));
  EXPECT_TRUE(guard.ui.selectorTitles.empty());
  EXPECT_TRUE(uitracker.sceneSaved);
  Scene reread;
  ASSERT_EQ(reread.load("round_trip.zvs"), 1);
  EXPECT_EQ(reread.levels.size(), levels);
  main->closeScene();
}

TEST(MainWindowExit, WritesTheSettingsAndOffersToSaveUnsavedWork) {
  MainWindow* main = testMainWindow();
  std::remove("test_bundle/Contents/zv_settings.txt");
  main->runCommand(cmd_new_pencil);  // unsaved work
  UiGuard guard;
  guard.ui.answers.push_back(BoxAnswer::no);
  main->shutDown();
  ASSERT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(guard.ui.boxes[0].text, "Would you like to save the current scene?");
  EXPECT_EQ(scene, nullptr);
  std::FILE* settings = std::fopen("test_bundle/Contents/zv_settings.txt", "r");
  ASSERT_NE(settings, nullptr);
  int lines = 0;
  for (int c; (c = std::fgetc(settings)) != EOF;) lines += c == '\n';
  std::fclose(settings);
  EXPECT_EQ(lines, 52);
  startUp({"zv"});
  uitracker.sceneSaved = true;  // as in a new process: nothing unsaved yet
  uitracker.updateSceneWindows();
}
