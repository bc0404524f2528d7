// The timeline pane of the main window: its scroll bars reach every level and
// frame as levels and frames come and go, its height survives a restart of
// the program, and the status line's frame read-out follows the frame cursor
// through clicks, keys, playback and the view's Home.
#include <wx/image.h>
#include <wx/splitter.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/player_window.h"
#include "app_fixture.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/base_object.h"
#include "support/fake_editor_dialogs.h"
#include "support/level_entries.h"
#include "support/temp_folder.h"

namespace {

constexpr int column_width = 144, ruler_height = 16, row_height = 16;

// The scrolled size the grid must have: the level column beside the ruler's
// frames, the ruler above the rows.
wxSize wantedVirtualSize() {
  return wxSize(column_width + scene->timeLength * uitracker.timelineScale,
                ruler_height + row_height * static_cast<int>(scene->levels.size()));
}

// The virtual size as the toolkit keeps it (never below the client size).
void expectScrolledSizeFollows(TimingCanvas* canvas, const char* after) {
  SCOPED_TRACE(after);
  wxSize want = wantedVirtualSize(), client = canvas->GetClientSize();
  wxSize got = canvas->GetVirtualSize();
  EXPECT_EQ(got.x, std::max(want.x, client.x));
  EXPECT_EQ(got.y, std::max(want.y, client.y));
}

// What the X screen shows of the window, scroll bars included, written into
// the screenshot folder of the test's working directory and read back.
wxImage screenShot(wxWindow* window, const std::string& name) {
  wxGetTopLevelParent(window)->Raise();
  window->Refresh();
  settle(300);
  wxSize size = window->GetSize();
  wxPoint at = window->GetScreenPosition();
  std::filesystem::create_directories("screenshots");
  std::string path = "screenshots/" + name;
  std::string command = "import -window root -crop " + std::to_string(size.x) + "x" +
                        std::to_string(size.y) + "+" + std::to_string(at.x) + "+" +
                        std::to_string(at.y) + " " + path;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return wxImage(path, wxBITMAP_TYPE_PNG);
}

void writePicture(const std::string& path, unsigned char grey) {
  wxImage picture(16, 12);
  picture.SetRGB(wxRect(0, 0, 16, 12), grey, grey, grey);
  ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
}

void simulatedClick(const wxPoint& screen) {
  wxUIActionSimulator sim;
  sim.MouseMove(screen);
  settle(100);
  sim.MouseClick();
  settle(100);
}

}  // namespace

TEST(TimelinePane, LevelsBeyondThePaneAreReachedThroughItsScrollBar) {
  MainWindow* main = testMainWindow();
  UiGuard guard;
  main->closeScene();
  settle();
  TimingCanvas* canvas = main->timingCanvas;
  expectScrolledSizeFollows(canvas, "a new scene");
  // Levels are added until two rows lie below the pane.
  while (ruler_height + row_height * static_cast<int>(scene->levels.size()) <=
         canvas->GetClientSize().y + 2 * row_height) {
    ASSERT_TRUE(main->runCommand(cmd_new_cleanup));
    settle(60);
    expectScrolledSizeFollows(canvas, "a level added");
  }
  // A picture sequence in a new level: one more row and more frames.
  TempFolder folder;
  for (int i = 1; i <= 3; i++) writePicture(folder.file("walk0" + std::to_string(i) + ".png"), 60 * i);
  {
    FakeEditorDialogs dialogs;
    EditorDialogsGuard installed(&dialogs);
    dialogs.paths.push_back(folder.file("walk01.png"));
    dialogs.sequences.push_back(true);
    int length = scene->timeLength;
    ASSERT_TRUE(main->runCommand(cmd_import_images));
    EXPECT_GT(scene->timeLength, length);
  }
  settle();
  expectScrolledSizeFollows(canvas, "pictures imported");
  int n = static_cast<int>(scene->levels.size());

  // The bars take their own room: the vertical one is shown beside the rows.
  EXPECT_TRUE(canvas->HasScrollbar(wxVERTICAL));
  EXPECT_LT(canvas->GetClientSize().x, canvas->GetSize().x);
  EXPECT_LT(canvas->GetClientSize().y, canvas->GetSize().y);
  screenShot(canvas, "timeline_many_levels.png");

  // The thumb of the vertical bar dragged to the bottom with the pointer.
  wxPoint corner = canvas->GetScreenPosition();
  wxSize size = canvas->GetSize(), client = canvas->GetClientSize();
  int barX = corner.x + client.x + (size.x - client.x) / 2;
  {
    wxUIActionSimulator sim;
    sim.MouseMove(barX, corner.y + 6);
    settle(100);
    sim.MouseDown();
    settle(50);
    for (int y = corner.y + 6; y <= corner.y + client.y; y += 6) {
      sim.MouseMove(barX, y);
      settle(20);
    }
    sim.MouseUp();
    settle(150);
    sim.MouseMove(corner.x + 300, corner.y + size.y + 150);
    settle(150);
  }
  int originY = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y;
  EXPECT_GE(originY + canvas->GetClientSize().y, ruler_height + row_height * n);
  // The level column's window stays below the ruler and shows the rows
  // scrolled into view.
  EXPECT_EQ(canvas->buttonPanel->GetPosition().y, ruler_height);
  // A click on the last level's name makes it current.
  scene->setCurrObject(scene->levels[0]->id);
  wxPoint name =
      canvas->buttonPanel->ClientToScreen(wxPoint(60, row_height * (n - 1) + 8 - originY));
  ASSERT_LT(name.y, corner.y + client.y);
  simulatedClick(name);
  EXPECT_EQ(scene->currObject, scene->levels.back());
  // On the screen: the last row at the bottom, in the current level's colour,
  // and nothing of the rows scrolled away above the ruler's height.
  wxImage shown = screenShot(canvas, "timeline_many_levels_scrolled.png");
  int lastTop = ruler_height + row_height * (n - 1) - originY;
  EXPECT_EQ(wxColour(shown.GetRed(140, lastTop + 8), shown.GetGreen(140, lastTop + 8),
                     shown.GetBlue(140, lastTop + 8)),
            wxColour(150, 150, 250));
  for (int y = 0; y < ruler_height; y++)
    for (int x = 0; x < column_width; x++)
      ASSERT_EQ(shown.GetRed(x, y), shown.GetRed(0, 0)) << x << ", " << y;

  // The wheel over the level column scrolls the rows back up.
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = 120;
  wheel.m_wheelDelta = 120;
  wheel.m_linesPerAction = 3;
  wheel.SetEventObject(canvas->buttonPanel);
  for (int i = 0; i < 10; i++) canvas->buttonPanel->GetEventHandler()->ProcessEvent(wheel);
  settle(60);
  EXPECT_EQ(canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y, 0);
  EXPECT_EQ(canvas->buttonPanel->GetPosition().y, ruler_height);

  // Deleting the current level through the column's menu.
  {
    FakeEditorDialogs dialogs;
    EditorDialogsGuard installed(&dialogs);
    dialogs.menuChoices = {cmd_delete_level};
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(wxPoint(60, 5));
    right.SetRightDown(true);
    right.SetEventObject(canvas->buttonPanel);
    canvas->buttonPanel->GetEventHandler()->ProcessEvent(right);
  }
  settle(60);
  EXPECT_EQ(static_cast<int>(scene->levels.size()), n - 1);
  expectScrolledSizeFollows(canvas, "a level deleted");

  // A scene of many levels opened over one of four.
  guard.ui.paths.push_back(folder.file("many"));
  ASSERT_TRUE(main->runCommand(cmd_save_scene_as));
  main->closeScene();
  settle(60);
  expectScrolledSizeFollows(canvas, "a new scene again");
  guard.ui.paths.push_back(folder.file("many.zvs"));
  ASSERT_TRUE(main->runCommand(cmd_open_scene));
  settle(60);
  EXPECT_EQ(static_cast<int>(scene->levels.size()), n - 1);
  expectScrolledSizeFollows(canvas, "the scene opened");
  main->closeScene();
}

// A level added with Edit > Add New Level lands below the last row; once the
// rows fill the pane it was added out of sight. Each new level's row is
// scrolled into view, whole, between the ruler and the bottom of the pane;
// other updates leave the user's own scrolling alone.
TEST(TimelinePane, ALevelAddedBelowTheVisibleRowsIsScrolledIntoView) {
  MainWindow* main = testMainWindow();
  UiGuard guard;
  main->closeScene();
  settle();
  TimingCanvas* canvas = main->timingCanvas;
  auto rowShownWhole = [&](int row) {
    int origin = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y;
    int top = ruler_height + row_height * row - origin;
    return top >= ruler_height && top + row_height <= canvas->GetClientSize().y;
  };
  const int kinds[] = {cmd_new_cleanup, cmd_new_pencil, cmd_new_image, cmd_new_camera};
  int added = 0;
  while (ruler_height + row_height * static_cast<int>(scene->levels.size()) <=
         canvas->GetClientSize().y + 3 * row_height) {
    ASSERT_TRUE(main->runCommand(kinds[added++ % 4]));
    settle(60);
    int last = static_cast<int>(scene->levels.size()) - 1;
    ASSERT_EQ(scene->currObject, scene->levels[last]);
    EXPECT_TRUE(rowShownWhole(last)) << "level " << last + 1 << " out of view";
  }
  EXPECT_GT(canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y, 0) << "never scrolled";
  screenShot(canvas, "timeline_level_added.png");

  // Scrolled back to the top by the user, the rows stay there through
  // repaints and frame moves.
  canvas->Scroll(0, 0);
  settle(60);
  uitracker.updateTimingWindow(1);
  uitracker.updateLevelPanel();
  scene->setDstPos(3);
  uitracker.updateSceneWindows();
  settle(60);
  EXPECT_EQ(canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y, 0);
  main->closeScene();
}

// Clicks on the ruler, the arrow keys, playback stopped by the player or by a
// click, and Home: the status line's frame read-out always names the frame
// the cursor stands on.
TEST(TimelinePane, FrameReadOutFollowsTheFrameCursor) {
  MainWindow* main = testMainWindow();
  UiGuard guard;
  main->closeScene();
  std::string keys;
  for (int k = 0; k < 40; ++k) keys += "K" + std::to_string(k) + " ";
  ZVBaseObject* pencil = scene->levels[2];
  setEntries(pencil, keys);
  scene->update(1);
  scene->setCurrObject(pencil->id);
  uitracker.updateSceneWindows();
  settle();
  TimingCanvas* canvas = main->timingCanvas;
  TimeSlider* ruler = canvas->timeSlider;
  const int s = uitracker.timelineScale;
  auto expectReadOut = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(statusText(main), "frame: " + std::to_string(scene->dstPos + 1));
  };
  auto click = [&](int frame) {
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    for (wxMouseEvent* e : {&down, &up}) {
      e->SetPosition(wxPoint(frame * s + s / 2, 8));
      e->SetEventObject(ruler);
    }
    down.SetLeftDown(true);
    ruler->GetEventHandler()->ProcessEvent(down);
    ruler->GetEventHandler()->ProcessEvent(up);
  };
  auto key = [&](wxWindow* window, int code) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = code;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  };

  click(12);
  EXPECT_EQ(scene->dstPos, 12);
  expectReadOut("a click on frame 13");
  click(14);
  key(canvas, WXK_LEFT);
  EXPECT_EQ(scene->dstPos, 13);
  expectReadOut("a click on 15, then Left");
  key(ruler, WXK_RIGHT);
  key(ruler, WXK_RIGHT);
  EXPECT_EQ(scene->dstPos, 15);
  expectReadOut("Right twice");

  // Playback, stopped by the player's Stop (which rewinds to frame 1), then
  // by a click on the ruler (the frame clicked stays).
  uitracker.optionFlags |= option_loop_play;
  std::vector<std::function<void()>> stoppers = {
      [&] {
        wxCommandEvent stop(wxEVT_BUTTON, id_player_stop);
        main->playerFrame->panel->GetEventHandler()->ProcessEvent(stop);
      },
      [&] { click(7); },
  };
  std::vector<int> stoppedAt;
  for (auto& stopper : stoppers) {
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { stopper(); });
    timer.StartOnce(400);
    uitracker.play(0, 24.0, nullptr, 0);
    settle(60);
    stoppedAt.push_back(scene->dstPos);
    expectReadOut("playback stopped");
  }
  EXPECT_EQ(stoppedAt, (std::vector<int>{0, 7}));
  uitracker.optionFlags &= ~option_loop_play;

  // Home fits the view and reads out the zoom; the frame stays, and the next
  // click reads it out again.
  main->runCommand(cmd_reset_view);
  EXPECT_EQ(scene->dstPos, 7);
  EXPECT_EQ(statusText(main).rfind("frame: ", 0), std::string::npos);
  key(canvas, WXK_RIGHT);
  EXPECT_EQ(statusText(main).rfind("frame: ", 0), std::string::npos);
  click(20);
  expectReadOut("a click after Home");
  main->closeScene();
}

// The pane's height is kept in the settings at exit and given back to the
// pane at the next start: the program, run twice with the height set in its
// settings file, writes back the height its pane really had.
TEST(TimelinePane, HeightSurvivesARestart) {
  startToolkit();
  auto run = [](int exitMs) {
    std::string command = "SDL_AUDIODRIVER=dummy ZV_CONSOLE_UI=1 ZV_BUNDLE=pane_bundle "
                          "ZV_EXIT_AFTER_MS=" + std::to_string(exitMs) + " " ZV_PROGRAM
                          " >pane_run.out 2>pane_run.err";
    int rc = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0);
  };
  const std::string path = "pane_bundle/Contents/zv_settings.txt";
  auto readLines = [&] {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  ASSERT_EQ(std::system("rm -rf pane_bundle && mkdir -p pane_bundle/Contents"), 0);
  run(1200);  // the first start writes the default settings
  std::vector<std::string> lines = readLines();
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[9], "-100 99");  // palette on the right, the default pane height
  for (int height : {180, 264}) {
    SCOPED_TRACE(height);
    lines[9] = "-100 " + std::to_string(height);
    {
      std::ofstream out(path);
      for (const std::string& line : lines) out << line << "\n";
    }
    run(1500);
    lines = readLines();
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[9], "-100 " + std::to_string(height));
  }
}
