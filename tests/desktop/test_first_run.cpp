// A new user's very first start, under a window manager with real X input:
// no settings file anywhere (a fresh home and configuration folder), three
// ink lines drawn on the CLEAN UP level, then three Edit > Undo by the menu's
// shortcut. Every undo must take one line away on screen. The screen is read
// back with X screenshots of the canvas, kept in the test's build folder.
#include <wx/image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_hooks.h"
#include "desktop_session.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/controls/control_windows.h"
#include "editor/ui/palette/tool_palette_window.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/base_object.h"
#include "model/character_frame.h"
#include "model/undo.h"

namespace {

namespace fs = std::filesystem;

constexpr int cleanup_row = 1;        // camera, clean-up, pencil, image
constexpr int level_row_height = 16;  // rows of the timeline's level column
constexpr int level_name_x = 80;      // on the name: the level is chosen

// The start-up road of the program: services, the first scene with the
// settings, the main window.
MainWindow* startAsTheProgramDoes() {
  if (!startToolkitAndServices()) return nullptr;
  delete wxLog::SetActiveTarget(new wxLogStderr);
  startUp({"zelvanor"});
  uitracker.createMainWindow();
  wxTheApp->SetTopWindow(uitracker.mainWindow);
  settle(1500);
  return uitracker.mainWindow;
}

bool samePicture(const wxImage& a, const wxImage& b) {
  return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Lines drawn on the current clean-up key frame.
int inkLines() {
  ZVCharacterFrame* frame = scene ? scene->getCurrCharacterKeyFrame() : nullptr;
  if (!frame) return 0;
  int lines = 0;
  for (BSpline* curve : frame->curves) lines += curve != nullptr;
  return lines;
}

// An ink stroke by the real pointer: pressed at `from`, moved in steps to
// `to`, released.
void stroke(wxWindow* canvas, wxPoint from, wxPoint to) {
  wxPoint a = canvas->ClientToScreen(from), b = canvas->ClientToScreen(to);
  xdotool("mousemove " + std::to_string(a.x) + " " + std::to_string(a.y));
  settle(100);
  xdotool("mousedown 1");
  settle(60);
  constexpr int steps = 24;
  for (int i = 1; i <= steps; i++) {
    int x = a.x + (b.x - a.x) * i / steps;
    // A gentle bow, so that the fitted line is a curve, not a point pair.
    int y = a.y + (b.y - a.y) * i / steps + (i * (steps - i)) / 8;
    xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
    settle(15);
  }
  xdotool("mouseup 1");
  settle(200);
}

}  // namespace

TEST(DesktopFirstRun, EveryUndoTakesBackOneInkLine) {
  becomeANewUser("first_run_home");
  const std::string settings = settingsFilePath();
  ASSERT_EQ(settings.rfind(fs::current_path().string(), 0), 0u) << settings;
  ASSERT_FALSE(fs::exists(settings)) << "a first start has no settings file";
  MainWindow* main = startAsTheProgramDoes();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(fs::exists(settings)) << "only the exit writes the settings";
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  ASSERT_NE(canvas, nullptr);
  screenshot("first_run_start.png");

  // The CLEAN UP level chosen on its row of the timeline, then the Ink tool
  // from the palette: each by a click.
  ASSERT_NE(main->timingCanvas->buttonPanel, nullptr);
  clickIn(main->timingCanvas->buttonPanel,
          wxPoint(level_name_x, cleanup_row * level_row_height + level_row_height / 2));
  ASSERT_NE(scene->getCurrBaseObject(), nullptr);
  EXPECT_EQ(scene->getCurrBaseObject()->kind, level_kind_cleanup);
  ZVBmpButton* ink = main->toolPanel->toolButtons[tool_ink];
  ASSERT_NE(ink, nullptr);
  clickIn(ink, wxPoint(ink->GetSize().x / 2, ink->GetSize().y / 2));
  EXPECT_EQ(uitracker.currTool, tool_ink);
  ZVBaseObject* cleanup = scene->getCurrBaseObject();
  ASSERT_NE(cleanup, nullptr);
  ASSERT_EQ(cleanup->kind, level_kind_cleanup);
  ASSERT_NE(cleanup->undo, nullptr);
  EXPECT_EQ(cleanup->undo->size, 15) << "the default undo depth on a first start";

  // Three lines, one below the other; the picture after each is kept. The
  // pointer rests on the canvas first: the Ink button's tip goes away.
  wxSize size = canvas->GetClientSize();
  wxPoint rest = canvas->ClientToScreen(wxPoint(size.x / 8, size.y / 8));
  xdotool("mousemove " + std::to_string(rest.x) + " " + std::to_string(rest.y));
  settle(600);
  std::vector<wxImage> drawn{screenOf(canvas, "first_run_lines_0.png")};
  for (int line = 1; line <= 3; line++) {
    SCOPED_TRACE("line " + std::to_string(line));
    int y = size.y * (1 + line) / 6;
    stroke(canvas, wxPoint(size.x / 4, y), wxPoint(3 * size.x / 4, y));
    EXPECT_EQ(inkLines(), line);
    drawn.push_back(screenOf(canvas, "first_run_lines_" + std::to_string(line) + ".png"));
    EXPECT_FALSE(samePicture(drawn[line], drawn[line - 1])) << "the line shows";
  }
  screenshot("first_run_three_lines.png");

  // Edit > Undo three times, by the menu's shortcut: each takes the last line
  // away, and the canvas shows again what it showed before that line.
  for (int undo = 1; undo <= 3; undo++) {
    SCOPED_TRACE("undo " + std::to_string(undo));
    pressKey("ctrl+z");
    EXPECT_EQ(inkLines(), 3 - undo);
    wxImage shown = screenOf(canvas, "first_run_undo_" + std::to_string(undo) + ".png");
    EXPECT_FALSE(samePicture(shown, drawn[4 - undo])) << "the undo changed the canvas";
    EXPECT_TRUE(samePicture(shown, drawn[3 - undo])) << "the canvas before that line";
  }
  screenshot("first_run_undone.png");
  // A fourth undo has nothing left to take back.
  pressKey("ctrl+z");
  EXPECT_EQ(inkLines(), 0);
}
