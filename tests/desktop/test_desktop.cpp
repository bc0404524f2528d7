// The program under a window manager, driven by real X input: start-up, the
// hot keys from every window, the modal windows the menus open, screenshots.
// Each suite runs in a session of its own (tests/support/wm_session.sh).
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/about_splash.h"
#include "app/commands.h"
#include "app/dialogs.h"
#include "app/display_fit.h"
#include "editor/ui/layers/layer_window.h"
#include "app/player_window.h"
#include "app/recorder_window.h"
#include "editor/ui/tween_spacing/tween_window.h"
#include "desktop_session.h"
#include "editor/hub/hub_keys.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/controls/control_windows.h"
#include "editor/ui/pickers/width_picker_windows.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/base_object.h"

namespace {

template <typename T>
T* findTopLevel() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* found = dynamic_cast<T*>(w)) return found;
  return nullptr;
}

wxRect screenRect(wxWindow* w) { return wxRect(w->GetScreenPosition(), w->GetSize()); }

// Every caption of the palette (labels and check boxes), shown ones only.
void collectCaptions(wxWindow* parent, std::vector<wxWindow*>* out) {
  for (wxWindow* child : parent->GetChildren()) {
    if (!child->IsShown()) continue;
    if (wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxCheckBox))
      out->push_back(child);
    collectCaptions(child, out);
  }
}

// The palette 100 pixels wide with its sash, at the left or right edge of
// the lower pane, and every caption's text inside it.
void expectPaletteWhole(MainWindow* main, bool left) {
  SCOPED_TRACE(left ? "palette on the left" : "palette on the right");
  int sash = main->botSplitter->GetSashSize();
  EXPECT_EQ(std::abs(uitracker.toolPanelWidth), 100);
  EXPECT_EQ(main->toolPane->GetSize().x, 100 - sash);
  wxRect palette = screenRect(main->toolPane), lower = screenRect(main->botSplitter);
  if (left) EXPECT_EQ(palette.GetLeft(), lower.GetLeft());
  else EXPECT_EQ(palette.GetRight(), lower.GetRight());
  std::vector<wxWindow*> captions;
  collectCaptions(main->toolPane, &captions);
  EXPECT_GE(captions.size(), 10u);
  for (wxWindow* caption : captions) {
    SCOPED_TRACE(caption->GetLabel().utf8_str().data());
    wxRect r = screenRect(caption);
    int text = 0;
    for (const wxString& line : wxSplit(caption->GetLabel(), '\n')) {
      int w = 0, h = 0;
      caption->GetTextExtent(line, &w, &h);
      text = std::max(text, w);
    }
    // A check box's box comes before its text.
    if (wxDynamicCast(caption, wxCheckBox)) text = r.width;
    EXPECT_GE(r.GetLeft(), palette.GetLeft());
    EXPECT_LE(r.GetLeft() + text, palette.GetRight() + 1);
  }
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------

TEST(DesktopStart, FirstStartIsQuietShowsTheSplashInFrontAndOpensMaximized) {
  startDesktopToolkit();
  XScreenView x;
  ASSERT_TRUE(x.ok());
  bool splashSeen = false, splashAbove = false, splashOwned = false;
  // While the splash runs its modal loop: see where it stands, then press
  // its "Close" button with a real click.
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* splash = findTopLevel<SplashScreen>();
    auto* main = findTopLevel<MainWindow>();
    if (!splash || !main || !splash->IsModal()) return;
    XWindowId s = xWindowOf(splash), m = xWindowOf(main);
    if (x.stackIndex(s) < 0 || x.stackIndex(m) < 0) return;  // not managed yet
    if (!splashSeen) {
      // Looked at once it is managed; closed a moment later, once painted.
      splashSeen = true;
      splashOwned = splash->GetParent() == main && x.transientFor(s) == m;
      splashAbove = x.stackIndex(s) > x.stackIndex(m);
      return;
    }
    screenshot("desktop_splash.png");
    auto* close = wxDynamicCast(splash->FindWindow(wxID_OK), wxButton);
    if (!close) return;
    wxPoint at = close->ClientToScreen(wxPoint(close->GetSize().x / 2, close->GetSize().y / 2));
    xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
  });
  watch.Start(250);
  std::string output;
  {
    OutputCapture capture;
    startUp({"zv_desktop_test"});
    splash_at_start.show = true;
    uitracker.createMainWindow();
    settle(1000);
    output = capture.restore();
  }
  watch.Stop();
  splash_at_start.show = false;
  MainWindow* main = uitracker.mainWindow;
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(splashSeen);
  EXPECT_TRUE(splashOwned);
  EXPECT_TRUE(splashAbove);
  EXPECT_EQ(findTopLevel<SplashScreen>(), nullptr) << "the splash is closed";
  // Nothing alarming on the terminal.
  for (const char* alarm : {"CRITICAL", "WARNING", "ERROR", "Gtk-", "assert"})
    EXPECT_EQ(output.find(alarm), std::string::npos) << output;

  // Maximized to the display's visible area by the window manager.
  XWindowId m = xWindowOf(main);
  EXPECT_TRUE(main->IsMaximized());
  EXPECT_TRUE(x.hasState(m, "_NET_WM_STATE_MAXIMIZED_VERT"));
  EXPECT_TRUE(x.hasState(m, "_NET_WM_STATE_MAXIMIZED_HORZ"));
  wxRect area = wxDisplay(0u).GetClientArea();
  EXPECT_EQ(main->GetSize(), area.GetSize());
  // What the settings keep: maximized, and the stored placement untouched by
  // the sizes the frame passed through while it was mapped.
  uitracker.recordAllWindowStats();
  EXPECT_TRUE(uitracker.mainMaximized);
  EXPECT_EQ(uitracker.windowWidth[window_slot_main], 3 * uitracker.screenWidth / 4);
  EXPECT_EQ(uitracker.windowHeight[window_slot_main], 3 * uitracker.screenHeight / 4);

  // The palette at its width on the right, every caption inside it; and so
  // on the left.
  EXPECT_EQ(uitracker.toolPanelWidth, -100);
  expectPaletteWhole(main, false);
  screenshot("desktop_start.png");
  main->runCommand(cmd_tools_left);
  settle(500);
  expectPaletteWhole(main, true);
  screenshot("desktop_palette_left.png");
  main->runCommand(cmd_tools_right);
  settle(500);
  expectPaletteWhole(main, false);
}

// ---- Hot keys --------------------------------------------------------------------

namespace {

// The menu commands that ran, as the main window received them.
struct CommandLog {
  std::vector<int> ids;
  void onMenu(wxCommandEvent& event) {
    ids.push_back(event.GetId());
    event.Skip();
  }
};

struct Target {
  const char* name;
  std::function<wxWindow*(MainWindow*)> window;
  std::function<wxPoint(wxWindow*)> spot;  // where a click does nothing else
};

wxPoint nearBottom(wxWindow* w) {
  return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y - 6);
}

const Target targets[] = {
    {"canvas", [](MainWindow* m) -> wxWindow* { return m->editWindow->glCanvas; },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }},
    {"timeline grid", [](MainWindow* m) -> wxWindow* { return m->timingCanvas; }, nearBottom},
    {"ruler", [](MainWindow* m) -> wxWindow* { return m->timingCanvas->timeSlider; },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x / 3, w->GetClientSize().y / 2); }},
    {"palette", [](MainWindow* m) -> wxWindow* { return m->toolPane; }, nearBottom},
    {"tween spacing", [](MainWindow* m) -> wxWindow* { return m->tweenWindow->panel; },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x * 3 / 4, w->GetClientSize().y / 2); }},
    {"line recorder", [](MainWindow* m) -> wxWindow* { return m->promptFrame->panel->text; },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }},
    {"player controls", [](MainWindow* m) -> wxWindow* { return m->playerFrame->panel; },
     [](wxWindow* w) { return wxPoint(2, w->GetClientSize().y - 6); }},  // left of the FPS field
    {"layers", [](MainWindow* m) -> wxWindow* { return m->layerFrame->panel(); }, nearBottom},
    {"ink style", [](MainWindow* m) -> wxWindow* { return m->brushPicker; }, nearBottom},
    {"pencil style", [](MainWindow* m) -> wxWindow* { return m->pencilPicker; }, nearBottom},
};

// The hot keys of the Tools menu in an order where each one changes the tool.
struct ToolKey {
  const char* key;
  int tool;
};
constexpr ToolKey tool_keys[] = {{"i", 2}, {"r", 1}, {"f", 3}, {"e", 4}, {"m", 5}, {"p", 0}};
// The Line Recorder menu's hot keys and their items.
constexpr ToolKey recorder_keys[] = {{"z", cmd_prompt_prev},   {"x", cmd_prompt_next},
                                     {"c", cmd_prompt_record}, {"v", cmd_prompt_stop},
                                     {"b", cmd_prompt_insert}, {"n", cmd_prompt_skip}};

void showFloating(MainWindow* main) {
  for (FloatingWindow w : {FloatingWindow::layers, FloatingWindow::inkPicker,
                           FloatingWindow::pencilPicker, FloatingWindow::tween,
                           FloatingWindow::player, FloatingWindow::recorder})
    main->showWindow(w);
  settle(800);
}

}  // namespace

TEST(DesktopKeys, ToolAndRecorderHotKeysActFromEveryWindow) {
  MainWindow* main = desktopMainWindow();
  showFloating(main);
  CommandLog log;
  main->Bind(wxEVT_MENU, &CommandLog::onMenu, &log);
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    wxWindow* window = target.window(main);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShownOnScreen());
    uitracker.setTool(tool_pencil);
    clickIn(window, target.spot(window));
    for (const ToolKey& k : tool_keys) {
      SCOPED_TRACE(k.key);
      pressKey(k.key);
      EXPECT_EQ(uitracker.currTool, k.tool);
    }
    for (const ToolKey& k : recorder_keys) {
      SCOPED_TRACE(k.key);
      log.ids.clear();
      pressKey(k.key);
      EXPECT_EQ(log.ids, std::vector<int>{k.tool});
    }
    uitracker.promptStop();
    settle(100);
  }
  EXPECT_TRUE(main->Unbind(wxEVT_MENU, &CommandLog::onMenu, &log));
}

TEST(DesktopCanvasKeys, DeletePanSpringEditZoomAndANewHotKey) {
  MainWindow* main = desktopMainWindow();
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  uitracker.setTool(tool_ink);
  clickIn(canvas, wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));

  pressKey("Delete");
  EXPECT_NE(paletteStatus(main).find("deleted"), std::string::npos);
  uitracker.setStatusText("");
  pressKey("d");
  EXPECT_NE(paletteStatus(main).find("deleted"), std::string::npos);

  xdotool("keydown space");
  settle(150);
  EXPECT_TRUE(uitracker.panning);
  xdotool("keyup space");
  settle(150);
  EXPECT_FALSE(uitracker.panning);

  xdotool("keydown a");
  settle(150);
  EXPECT_EQ(uitracker.currTool, tool_edit);
  xdotool("keyup a");
  settle(150);
  EXPECT_EQ(uitracker.currTool, tool_ink);

  // A hot key given anew acts at once; shifted, it is another character.
  ASSERT_TRUE(uitracker.setHotKey(0, 'q'));
  pressKey("Q");
  EXPECT_EQ(uitracker.currTool, tool_ink);
  pressKey("q");
  EXPECT_EQ(uitracker.currTool, tool_pencil);
  uitracker.initHotKeys();
  pressKey("i");
  EXPECT_EQ(uitracker.currTool, tool_ink);

  EditView before;
  ASSERT_TRUE(main->editView(&before));
  pressKey("equal");
  EditView in;
  main->editView(&in);
  EXPECT_NEAR(in.zoom, before.zoom * 1.2, 1e-9);
  pressKey("minus");
  EditView out;
  main->editView(&out);
  EXPECT_NEAR(out.zoom, before.zoom, 1e-9);
  uitracker.sceneSaved = true;  // the deletions are the test's own
}

// ---- Modal windows -------------------------------------------------------------

namespace {

struct ModalSeen {
  int command;
  std::string title;
  bool owned, above;
};

}  // namespace

TEST(DesktopDialogs, EveryModalWindowOfTheMenusBelongsToTheMainWindowAndStandsInFront) {
  MainWindow* main = desktopMainWindow();
  XScreenView x;
  ASSERT_TRUE(x.ok());
  XWindowId m = xWindowOf(main);
  const int commands[] = {cmd_new_scene,       cmd_open_scene,       cmd_close_scene,
                          cmd_save_scene,      cmd_save_scene_as,    cmd_import_level,
                          cmd_import_images,   cmd_import_audio,     cmd_export,
                          cmd_properties_scene, cmd_properties_tools, cmd_properties_view,
                          cmd_properties_keys, cmd_about};
  std::vector<ModalSeen> seen;
  size_t next = 0;
  int running = -1;  // the command whose modal windows are up
  wxEventLoop loop;
  wxStopWatch clock;
  // Each modal window that comes up is looked at, then closed with Escape
  // (sent to it as real key presses, as it has the focus).
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (clock.Time() > 90000) loop.Exit(1);
    std::vector<XWindowId> stack = x.stacking();
    int mainIndex = x.stackIndex(m);
    for (size_t i = 0; i < stack.size(); i++) {
      XWindowId w = stack[i];
      if (w == m || x.transientFor(w) != m) {
        // A modal window owned by no one or by another window is a fault too.
        std::string name = x.name(w);
        if (w != m && x.hasState(w, "_NET_WM_STATE_MODAL")) {
          seen.push_back({running, name, false, static_cast<int>(i) > mainIndex});
          xdotool("key --clearmodifiers Escape");
          return;
        }
        continue;
      }
      if (!x.hasState(w, "_NET_WM_STATE_MODAL")) continue;  // the floating windows
      // The toolkit's own dialogs name their parent too.
      bool owned = true;
      for (wxWindow* top : wxTopLevelWindows)
        if (wxDynamicCast(top, wxDialog) && top->IsShown() && top->GetParent() != main)
          owned = false;
      seen.push_back({running, x.name(w), owned, static_cast<int>(i) > mainIndex});
      xdotool("key --clearmodifiers Escape");
      return;
    }
  });
  std::function<void()> runNext = [&]() {
    if (next == std::size(commands)) {
      loop.Exit(0);
      return;
    }
    running = commands[next++];
    // The scene has unsaved work, so commands that replace it ask first.
    uitracker.sceneSaved = false;
    main->runCommand(running);
    main->CallAfter(runNext);
  };
  watch.Start(250);
  main->CallAfter(runNext);
  EXPECT_EQ(loop.Run(), 0) << "the walk took too long";
  watch.Stop();
  for (int command : commands) {
    SCOPED_TRACE(command);
    int count = 0;
    for (const ModalSeen& s : seen) count += s.command == command;
    EXPECT_GE(count, 1) << "no modal window came up";
  }
  for (const ModalSeen& s : seen) {
    std::printf("command %d: \"%s\"%s%s\n", s.command,
                s.title.empty() ? "(message box)" : s.title.c_str(),
                s.owned ? "" : " (not the main window's)", s.above ? "" : " (behind)");
    SCOPED_TRACE(s.title + " of command " + std::to_string(s.command));
    EXPECT_TRUE(s.owned);
    EXPECT_TRUE(s.above);
  }
  uitracker.sceneSaved = true;  // marked unsaved above, for the questions
}

// ---- Screenshots ----------------------------------------------------------------

TEST(DesktopScreens, StartDrawingAndEachFloatingWindow) {
  MainWindow* main = desktopMainWindow();
  // The scene is fitted to the canvas at the size the window manager gave.
  EditView view;
  ASSERT_TRUE(main->editView(&view));
  EXPECT_NEAR(view.zoom, std::min(double(view.clientWidth) / scene->width,
                                  double(view.clientHeight) / scene->height), 0.1);
  screenshot("desktop_main.png");
  // A pencil stroke on the canvas, dragged with the real pointer.
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  uitracker.setTool(tool_pencil);
  wxSize size = canvas->GetClientSize();
  wxPoint from = canvas->ClientToScreen(wxPoint(size.x / 3, size.y / 3));
  xdotool("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y));
  settle(100);
  xdotool("mousedown 1");
  settle(100);
  for (int i = 1; i <= 20; i++) {
    xdotool("mousemove " + std::to_string(from.x + 20 * i) + " " + std::to_string(from.y + 8 * i));
    settle(20);
  }
  xdotool("mouseup 1");
  settle(500);
  ASSERT_TRUE(scene);
  EXPECT_FALSE(uitracker.sceneSaved) << "the stroke made an edit";
  screenshot("desktop_drawn.png");
  const std::pair<FloatingWindow, const char*> windows[] = {
      {FloatingWindow::layers, "layers"},  {FloatingWindow::inkPicker, "ink_style"},
      {FloatingWindow::pencilPicker, "pencil_style"}, {FloatingWindow::tween, "tween"},
      {FloatingWindow::player, "player"},   {FloatingWindow::recorder, "recorder"}};
  wxRect area = wxDisplay(0u).GetClientArea();
  for (const auto& [window, name] : windows) {
    SCOPED_TRACE(name);
    main->showWindow(window);
    settle(600);
    screenshot(std::string("desktop_") + name + ".png");
  }
  // Each floating window lies on the display.
  const std::vector<wxTopLevelWindow*> frames = {main->layerFrame, main->brushPicker,
                                                  main->tweenWindow, main->playerFrame,
                                                  main->promptFrame};
  for (wxTopLevelWindow* frame : frames) {
    SCOPED_TRACE(frame->GetTitle().utf8_str().data());
    EXPECT_TRUE(area.Contains(frame->GetScreenRect())) << frame->GetScreenRect().x << ","
                                                       << frame->GetScreenRect().y;
  }
  uitracker.sceneSaved = true;  // the stroke is the test's own
}

TEST(DesktopScreens, APlacementPastTheDisplayIsFittedOntoIt) {
  const wxRect area(0, 30, 1920, 1170);
  struct Case {
    wxRect window;
    wxSize smallest;
    wxRect fitted;
  };
  const Case cases[] = {
      {{100, 100, 200, 300}, {100, 100}, {100, 100, 200, 300}},    // inside: kept
      {{1794, 1000, 126, 225}, {126, 225}, {1794, 975, 126, 225}}, // past the bottom: moved
      {{1794, 1000, 126, 225}, {100, 100}, {1794, 1000, 126, 200}},  // resizable: shorter
      {{1794, 1150, 126, 225}, {100, 100}, {1794, 1100, 126, 100}},  // no shorter than that
      {{1900, 50, 126, 200}, {126, 200}, {1794, 50, 126, 200}},    // past the right edge
      {{-40, 0, 200, 300}, {200, 300}, {0, 30, 200, 300}},         // before the top left
      {{10, 10, 2500, 1500}, {100, 100}, {10, 30, 1910, 1170}},    // larger than the display
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + "," + std::to_string(c.window.y));
    EXPECT_EQ(fitInside(c.window, area, c.smallest), c.fitted);
  }
}

// ---- The player's frame rate ----------------------------------------------------

namespace {

// A scene file of the default scene at `fps` frames per second.
void writeSceneAtRate(const std::string& path, double fps) {
  Scene other;
  other.newScene(320, 240, 320, 240);
  other.fps = fps;
  ASSERT_EQ(other.save(path.c_str()), 1);
}

}  // namespace

// A time base set in Edit > Properties (opened with the keyboard, typed into
// and confirmed with the mouse) shows in the player's FPS field, a play runs
// at it and leaves it the scene's; an opened scene shows its own rate.
TEST(DesktopPlayer, TheFieldShowsTheScenesRateAndPlayRunsAtIt) {
  MainWindow* main = desktopMainWindow();
  PlayerPanel* player = main->playerFrame->panel;
  main->showWindow(FloatingWindow::player);
  // A new scene 24 frames long, played once through. The work of an earlier
  // test in the same run is its own: no question first.
  uitracker.sceneSaved = true;
  ASSERT_TRUE(main->closeScene());
  uitracker.optionFlags &= ~option_loop_play;
  ZVBaseObject* pencil = nullptr;
  for (ZVBaseObject* level : scene->levels)
    if (level->kind == level_kind_pencil) pencil = level;
  ASSERT_NE(pencil, nullptr);
  ASSERT_EQ(pencil->addNewKeyAt(23), 1);
  scene->update(1);
  ASSERT_EQ(scene->getValidPlayLength(), 24);
  ASSERT_DOUBLE_EQ(scene->fps, 24.0);
  EXPECT_EQ(player->fpsField->GetValue(), "24.0");
  clickIn(main->toolPane, nearBottom(main->toolPane));  // the main window has the keys

  // Each step runs once the one before has taken effect, from a timer in an
  // event loop of the test's own (the dialog's modal loop runs inside it).
  wxEventLoop loop;
  wxStopWatch clock;
  int step = 0;
  bool busy = false;
  long playStarted = -1, playEnded = -1;
  double rateAfterProperties = 0.0;
  wxString fieldAfterProperties;
  auto properties = []() -> PropertiesWindow* {
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* p = wxDynamicCast(top, PropertiesWindow); p && p->IsShown()) return p;
    return nullptr;
  };
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (busy) return;  // a step's own waiting runs the timer again
    busy = true;
    if (clock.Time() > 60000) {
      ADD_FAILURE() << "stuck at step " << step;
      if (PropertiesWindow* p = properties()) p->EndModal(wxID_CANCEL);
      loop.Exit(1);
    } else if (step == 0) {
      xdotool("key --clearmodifiers alt+e");  // the Edit menu
      settle(300);
      xdotool("key End");  // its last item, Properties...
      settle(200);
      xdotool("key Return");
      step++;
    } else if (step == 1) {
      if (PropertiesWindow* p = properties()) {
        settle(300);
        screenshot("desktop_player_properties.png");
        wxTextCtrl* field = p->timeBase;
        clickIn(field, wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2));
        xdotool("key ctrl+a");
        xdotool("type 12");
        settle(150);
        wxWindow* ok = p->FindWindow(wxID_OK);
        clickIn(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
        step++;
      }
    } else if (step == 2) {
      if (!properties()) {
        rateAfterProperties = scene->fps;
        fieldAfterProperties = player->fpsField->GetValue();
        wxWindow* play = player->playButton;
        wxPoint at = play->ClientToScreen(wxPoint(10, 10));
        xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
        settle(150);
        playStarted = clock.Time();
        xdotool("click 1");  // the loop runs in the click's handler
        step++;
      }
    } else if (step == 3) {
      if (player->showsPause) step++;
    } else if (step == 4) {
      if (!player->showsPause) {
        playEnded = clock.Time();
        loop.Exit(0);
      }
    }
    busy = false;
  });
  watch.Start(20);
  EXPECT_EQ(loop.Run(), 0);
  watch.Stop();

  EXPECT_DOUBLE_EQ(rateAfterProperties, 12.0);
  EXPECT_EQ(fieldAfterProperties, "12.0");
  const double seconds = (playEnded - playStarted) / 1000.0;
  std::printf("24 frames at 12 fps played in %.2f s\n", seconds);
  EXPECT_GT(seconds, 1.6);
  EXPECT_LT(seconds, 3.0);
  EXPECT_DOUBLE_EQ(scene->fps, 12.0) << "the play put another rate into the scene";
  EXPECT_EQ(player->fpsField->GetValue(), "12.0");
  settle(300);
  wxRect r = main->playerFrame->GetScreenRect();
  std::string crop = std::to_string(r.width) + "x" + std::to_string(r.height) + "+" +
                     std::to_string(r.x) + "+" + std::to_string(r.y);
  auto shoot = [&](const std::string& name) {
    std::string command = "import -window root -crop " + crop + " " + name + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  };
  shoot("desktop_player_12.png");

  // A scene of another rate, opened.
  const std::string path = (std::filesystem::temp_directory_path() / "rate15.zvs").string();
  writeSceneAtRate(path, 15.0);
  uitracker.sceneSaved = true;  // the added key is the test's own
  ASSERT_TRUE(main->openScenePath(path));
  std::remove(path.c_str());
  EXPECT_DOUBLE_EQ(scene->fps, 15.0);
  EXPECT_EQ(player->fpsField->GetValue(), "15.0");
  settle(300);
  shoot("desktop_player_15.png");
  uitracker.optionFlags |= option_loop_play;
}
