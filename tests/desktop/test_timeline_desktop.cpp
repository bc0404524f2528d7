// The timeline pane under a window manager, driven by real X input: scenes
// far longer and taller than any window the toolkit can draw on (a key copied
// 30,000 frames along, 5,000 levels) open, scroll to their end, step and play, with
// the ruler and the level column painted there; and the level name's tool tip
// is gone while the menu of a right click is up.
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "desktop_session.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/timeline/timeline_draw.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/scene.h"
#include "support/temp_folder.h"

namespace {

constexpr int column_width = 144, ruler_height = 16, row_height = 16, scale = 8;

wxColour pixel(const wxImage& image, int x, int y) {
  if (!image.IsOk() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
    return wxNullColour;
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Pixels of text (grey to black: the small font is drawn thin) in the
// rectangle.
int darkPixels(const wxImage& image, const wxRect& r) {
  int n = 0;
  for (int y = r.GetTop(); y <= r.GetBottom(); y++)
    for (int x = r.GetLeft(); x <= r.GetRight(); x++) {
      wxColour c = pixel(image, x, y);
      n += c.IsOk() && c.Red() < 180 && c.Green() < 180 && c.Blue() < 180;
    }
  return n;
}

// The thumb of one of the pane's scroll bars dragged from its start to past
// its end with the real pointer.
void dragThumbToEnd(TimingCanvas* canvas, int orient) {
  wxPoint corner = canvas->GetScreenPosition();
  wxSize size = canvas->GetSize(), client = canvas->GetClientSize();
  wxPoint from, to;
  if (orient == wxHORIZONTAL) {
    int y = corner.y + client.y + (size.y - client.y) / 2;
    from = wxPoint(corner.x + 4, y);
    to = wxPoint(corner.x + client.x + 40, y);
  } else {
    int x = corner.x + client.x + (size.x - client.x) / 2;
    from = wxPoint(x, corner.y + 4);
    to = wxPoint(x, corner.y + client.y + 40);
  }
  xdotool("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y));
  settle(100);
  xdotool("mousedown 1");
  settle(100);
  for (int i = 1; i <= 12; i++) {
    wxPoint p = from + wxPoint((to.x - from.x) * i / 12, (to.y - from.y) * i / 12);
    xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
    settle(30);
  }
  xdotool("mouseup 1");
  settle(300);
}

void focusDrawingCanvas(MainWindow* main) {
  uitracker.setTool(tool_edit);
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  clickIn(canvas, wxPoint(canvas->GetClientSize().x / 8, canvas->GetClientSize().y / 8));
}

// The scene saved into `folder` and opened again by the main window, as the
// File menu's Open does it.
void saveAndReopen(MainWindow* main, const TempFolder& folder, const char* name) {
  std::string path = folder.file(name);
  ASSERT_EQ(scene->save(path.c_str()), 1);
  ASSERT_TRUE(main->openScenePath(path));
  settle(1500);
}

// Nothing alarming on the terminal: no GTK or GLib warning, no assertion.
void expectQuiet(const std::string& output) {
  for (const char* alarm : {"CRITICAL", "WARNING", "Gtk-", "GLib", "assert", "cairo"})
    EXPECT_EQ(output.find(alarm), std::string::npos) << output;
}

}  // namespace

// ---- A long timeline -----------------------------------------------------------------

TEST(DesktopLongTimeline, ThirtyThousandFramesOpenScrollToTheEndStepAndPlay) {
  MainWindow* main = desktopMainWindow();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  constexpr int frames = 30000;
  // The pencil level's first key copied along the timeline as far as each
  // paste may reach (200 frames past the longest level), up to frame 29,999.
  ZVBaseObject* level = scene->currObject;
  ASSERT_NE(level, nullptr);
  ZVBaseFrame* key = level->getKeyFrameFromTimeline(0);
  ASSERT_NE(key, nullptr);
  while (level->getLength() < frames) {
    int at = std::min(frames, scene->getMaxTimeLength()) - 1;
    ASSERT_EQ(level->addCopyKeyFrameAt(key, at), 1) << at;
    scene->update(1);
  }
  std::string output;
  TimingCanvas* canvas = main->timingCanvas;
  {
    OutputCapture capture("timeline_long_output.txt");
    saveAndReopen(main, folder, "long.zvs");
    ASSERT_EQ(scene->currObject ? scene->currObject->getLength() : 0, frames);
    int length = scene->timeLength;
    EXPECT_EQ(canvas->GetVirtualSize().x, column_width + length * scale);

    // Scrolled to the end with the bar's thumb.
    dragThumbToEnd(canvas, wxHORIZONTAL);
    int originX = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).x;
    EXPECT_GE(originX + canvas->GetClientSize().x, canvas->GetVirtualSize().x);

    // A click on the ruler three cells before its end, then three steps.
    TimeSlider* ruler = canvas->timeSlider;
    int clickX = ruler->GetClientSize().x - 3 * scale + scale / 2;
    clickIn(ruler, wxPoint(clickX, ruler_height / 2));
    EXPECT_EQ(scene->dstPos, (originX + clickX) / scale);
    EXPECT_EQ(scene->dstPos, length - 3);
    // The click gave the ruler the keys.
    for (int i = 0; i < 3; i++) pressKey("period");
    EXPECT_EQ(scene->dstPos, length - 1);
    pressKey("comma");
    EXPECT_EQ(scene->dstPos, length - 2);

    // Played (from frame 0, the view staying at the end), then stopped by a
    // click on the ruler over frame 29,990, inside the level: the frames
    // advanced meanwhile, and the frame clicked stays.
    int seen = -1, stopFrame = frames - 10;
    wxPoint stopAt = ruler->ClientToScreen(wxPoint(stopFrame * scale - originX + scale / 2, 8));
    wxTimer look, stop;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { seen = scene->dstPos; });
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      xdotool("mousemove " + std::to_string(stopAt.x) + " " + std::to_string(stopAt.y) +
              " click 1");
    });
    look.StartOnce(700);
    stop.StartOnce(1000);
    uitracker.play(0, 24.0, nullptr, 0);
    settle(300);
    EXPECT_GT(seen, 0) << "the playback moved on";
    EXPECT_EQ(scene->dstPos, stopFrame);
    settle(1000);
    EXPECT_EQ(scene->dstPos, stopFrame) << "and stays";
    output = capture.restore();
  }
  expectQuiet(output);

  // On the screen: frame numbers all along the ruler's end, the frame cursor
  // in the grid and the outlines of the cells up to the last one.
  settle(600);
  int originX = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).x;
  wxImage shown = screenOf(canvas, "timeline_long_end.png");
  ASSERT_TRUE(shown.IsOk());
  int width = shown.GetWidth();
  EXPECT_GE(originX + width, canvas->GetVirtualSize().x);
  // The ruler's left edge shows frame originX / s.
  for (int g = originX / scale + 1; (g + 1) * scale + column_width - originX < width; g++) {
    if ((g + 1) % 5 != 0) continue;
    int x = column_width + g * scale - originX + 2;
    SCOPED_TRACE("frame number " + std::to_string(g + 1));
    EXPECT_GT(darkPixels(shown, wxRect(x, 0, 5 * scale - 4, ruler_height)), 10);
  }
  int cursorX = column_width + 1 + scale * scene->dstPos - originX;
  EXPECT_EQ(pixel(shown, cursorX, ruler_height + 12), *wxRED);
  int levelRow = 2;  // the pencil level, under the camera and clean-up levels
  int rowTop = ruler_height + row_height * levelRow;
  int lastCellX = column_width + scale * (scene->timeLength - 1) - originX;
  EXPECT_NE(pixel(shown, lastCellX + 1, rowTop + 8), pixel(shown, lastCellX + 4, rowTop + 8))
      << "the last cell's outline";
  // The level column stays at the left with its names.
  EXPECT_GT(darkPixels(shown, wxRect(52, rowTop + 2, 80, 12)), 10);
  uitracker.sceneSaved = true;  // nothing to ask about
  main->closeScene();
  settle(300);
}

// ---- Many levels -------------------------------------------------------------------

TEST(DesktopManyLevels, FiveThousandLevelsOpenScrollToTheLastAndStep) {
  MainWindow* main = desktopMainWindow();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  constexpr int levels = 5000;
  // Levels added as Edit > Add New Level adds them, each with one key.
  while (static_cast<int>(scene->levels.size()) < levels) {
    ZVBaseObject* added = scene->addObjectType(level_kind_pencil);
    ASSERT_NE(added, nullptr);
    if (added->getLength() == 0) {
      ASSERT_EQ(added->addNewKeyToEnd(), 1);
    }
  }
  scene->update(1);
  std::string output;
  TimingCanvas* canvas = main->timingCanvas;
  {
    OutputCapture capture("timeline_levels_output.txt");
    saveAndReopen(main, folder, "levels.zvs");
    ASSERT_EQ(static_cast<int>(scene->levels.size()), levels);
    EXPECT_GE(canvas->GetVirtualSize().y, ruler_height + levels * row_height);

    dragThumbToEnd(canvas, wxVERTICAL);
    int originY = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y;
    EXPECT_GE(originY + canvas->GetClientSize().y, canvas->GetVirtualSize().y);

    // A click on the last level's name makes it current; then a step.
    int lastTop = ruler_height + row_height * (levels - 1) - originY;
    clickIn(canvas, wxPoint(80, lastTop + row_height / 2));
    EXPECT_EQ(scene->currObject, scene->levels.back());
    int pos = scene->dstPos;
    focusDrawingCanvas(main);
    pressKey("period");
    EXPECT_EQ(scene->dstPos, pos + 1);

    // A click on a cell of the last row gives the grid the keys.
    clickIn(canvas, wxPoint(column_width + 5 * scale + scale / 2, lastTop + row_height / 2));
    EXPECT_EQ(scene->dstPos, 5);
    pressKey("period");
    EXPECT_EQ(scene->dstPos, 6);
    output = capture.restore();
  }
  expectQuiet(output);

  // On the screen: the last two rows with their colour swatches and names,
  // the last one in the current level's colour.
  settle(600);
  int originY = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y;
  wxImage shown = screenOf(canvas, "timeline_levels_end.png");
  ASSERT_TRUE(shown.IsOk());
  for (int k : {levels - 2, levels - 1}) {
    SCOPED_TRACE("level " + std::to_string(k));
    int top = ruler_height + row_height * k - originY;
    EXPECT_EQ(pixel(shown, 40, top + 8), levelColour(scene->levels[k]->id));
    EXPECT_GT(darkPixels(shown, wxRect(52, top + 2, 80, 12)), 10);
  }
  int lastTop = ruler_height + row_height * (levels - 1) - originY;
  EXPECT_EQ(pixel(shown, 140, lastTop + 8), wxColour(150, 150, 250));
  EXPECT_EQ(pixel(shown, 140, lastTop - 8), pixel(shown, 140, lastTop - 24)) << "no other current";
  uitracker.sceneSaved = true;  // nothing to ask about
  main->closeScene();
  settle(300);
}

// ---- The level name's tool tip --------------------------------------------------------

TEST(DesktopLevelTip, IsNotShownOverTheMenuOfARightClick) {
  MainWindow* main = desktopMainWindow();
  uitracker.sceneSaved = true;
  main->closeScene();  // a new scene of four levels
  settle(300);
  ButtonPanel* column = main->timingCanvas->buttonPanel;
  ASSERT_NE(column, nullptr);
  XScreenView x;
  ASSERT_TRUE(x.ok());
  // The pointer rests on the image level's name until its tip shows.
  int imageRow = 3;
  ASSERT_EQ(scene->levels[imageRow]->kind, level_kind_image);
  wxPoint name = column->ClientToScreen(wxPoint(80, row_height * imageRow + row_height / 2));
  xdotool("mousemove " + std::to_string(name.x - 3) + " " + std::to_string(name.y));
  settle(100);
  xdotool("mousemove " + std::to_string(name.x) + " " + std::to_string(name.y));
  for (int t = 0; t < 30 && x.shownOfType("_NET_WM_WINDOW_TYPE_TOOLTIP").empty(); t++) settle(100);
  ASSERT_FALSE(x.shownOfType("_NET_WM_WINDOW_TYPE_TOOLTIP").empty()) << "the tip shows first";
  screenshot("timeline_tip_before.png");

  // While the menu is up (looked at over a second), no tip shows; then Escape.
  int menuTicks = 0, tipsWhileMenu = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (x.shownOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU").empty()) return;
    ++menuTicks;
    tipsWhileMenu += !x.shownOfType("_NET_WM_WINDOW_TYPE_TOOLTIP").empty();
    if (menuTicks == 6) screenshot("timeline_tip_menu.png");
    if (menuTicks == 8) xdotool("key --clearmodifiers Escape");
  });
  watch.Start(150);
  xdotool("click 3");
  for (int t = 0; t < 40 && menuTicks < 8; t++) settle(100);
  watch.Stop();
  settle(300);
  EXPECT_GE(menuTicks, 8) << "the menu came up";
  EXPECT_EQ(tipsWhileMenu, 0);
  EXPECT_TRUE(x.shownOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU").empty()) << "the menu is closed";

  // Once the pointer moves on the name again, its tip comes back.
  xdotool("mousemove " + std::to_string(name.x + 4) + " " + std::to_string(name.y));
  settle(100);
  xdotool("mousemove " + std::to_string(name.x + 8) + " " + std::to_string(name.y));
  bool tipAgain = false;
  for (int t = 0; t < 30 && !tipAgain; t++) {
    settle(100);
    tipAgain = !x.shownOfType("_NET_WM_WINDOW_TYPE_TOOLTIP").empty();
  }
  EXPECT_TRUE(tipAgain);
  // The pointer leaves the column: no tip stays behind.
  wxPoint away = main->editWindow->ClientToScreen(wxPoint(200, 200));
  xdotool("mousemove " + std::to_string(away.x) + " " + std::to_string(away.y));
  settle(600);
}
