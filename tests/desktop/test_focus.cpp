// The keyboard focus under a window manager, with real X input: the floating
// tool windows come up and to the front without taking the focus from the
// window the user works in; the menu bar's shortcuts and the tool hot keys act
// from each floating window, also after every modal window the menus open.
// Each suite runs in a session of its own (tests/support/wm_session.sh).
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app/player_window.h"
#include "app/recorder_window.h"
#include "desktop_session.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/layers/layer_window.h"
#include "editor/ui/pickers/width_picker_windows.h"
#include "editor/ui/tween_spacing/tween_window.h"
#include "model/base_object.h"
#include "model/scene.h"

namespace {

// The window the window manager holds active (_NET_ACTIVE_WINDOW), 0 for none.
XWindowId activeWindow() {
  FILE* out = popen("xdotool getactivewindow 2>/dev/null", "r");
  if (!out) return 0;
  unsigned long id = 0;
  if (std::fscanf(out, "%lu", &id) != 1) id = 0;
  pclose(out);
  return id;
}

// The title of the active window, for messages.
std::string activeTitle() {
  XWindowId active = activeWindow();
  for (wxWindow* top : wxTopLevelWindows)
    if (xWindowOf(top) == active) return top->GetLabel().utf8_str().data();
  return "window " + std::to_string(active);
}

// A floating window and a spot of it where a click only moves the focus.
struct Floating {
  const char* name;
  std::function<wxWindow*(MainWindow*)> window;  // the frame
  std::function<wxWindow*(MainWindow*)> clicked; // the window clicked in
  std::function<wxPoint(wxWindow*)> spot;
};

wxPoint middle(wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }

const Floating floating[] = {
    {"layers", [](MainWindow* m) -> wxWindow* { return m->layerFrame; },
     [](MainWindow* m) -> wxWindow* { return m->layerFrame->panel(); },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y - 6); }},
    {"line recorder", [](MainWindow* m) -> wxWindow* { return m->promptFrame; },
     [](MainWindow* m) -> wxWindow* { return m->promptFrame->panel->text; }, middle},
    {"player controls", [](MainWindow* m) -> wxWindow* { return m->playerFrame; },
     [](MainWindow* m) -> wxWindow* { return m->playerFrame->panel; },
     // Right of the frame rate field.
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x - 8, w->GetClientSize().y - 8); }},
    {"tween spacing", [](MainWindow* m) -> wxWindow* { return m->tweenWindow; },
     [](MainWindow* m) -> wxWindow* { return m->tweenWindow->panel; },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x * 3 / 4, w->GetClientSize().y / 2); }},
    {"ink style", [](MainWindow* m) -> wxWindow* { return m->brushPicker; },
     [](MainWindow* m) -> wxWindow* { return m->brushPicker; },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y - 6); }},
    {"pencil style", [](MainWindow* m) -> wxWindow* { return m->pencilPicker; },
     [](MainWindow* m) -> wxWindow* { return m->pencilPicker; },
     [](wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y - 6); }},
};

void showAllFloating(MainWindow* main) {
  for (FloatingWindow w : {FloatingWindow::layers, FloatingWindow::inkPicker,
                           FloatingWindow::pencilPicker, FloatingWindow::tween,
                           FloatingWindow::player, FloatingWindow::recorder})
    main->showWindow(w);
  settle(800);
}

// Gives `target` the focus with a click, as a user does.
void focusByClick(MainWindow* main, const Floating& target) {
  wxWindow* clicked = target.clicked(main);
  clickIn(clicked, target.spot(clicked));
  settle(200);
}

// Runs `open`, which shows a modal window; `onModal` is called once that
// window is on the screen and must close it. False when none came up.
bool withModal(const std::function<void()>& open, const std::function<void()>& onModal,
               bool focused = true) {
  MainWindow* main = uitracker.mainWindow;
  XScreenView x;
  XWindowId m = xWindowOf(main);
  bool seen = false;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (seen) return;
    for (XWindowId w : x.stacking()) {
      if (w == m || x.transientFor(w) != m || !x.hasState(w, "_NET_WM_STATE_MODAL")) continue;
      if (focused && activeWindow() != w) return;  // not focused yet
      seen = true;
      onModal();
      return;
    }
  });
  watch.Start(300);
  open();
  watch.Stop();
  settle(300);
  return seen;
}

void escape() { xdotool("key --clearmodifiers Escape"); }

// An undoable edit of the current level: a new key at `pos`.
void addKeyWithUndo(int pos) {
  scene->pushActionCurr();
  scene->getCurrBaseObject()->addNewKeyAt(pos);
}

bool keyAt(int pos) { return scene->getCurrBaseObject()->isKey(pos) != 0; }

}  // namespace

// ---- Showing a floating window ---------------------------------------------------

TEST(DesktopFocus, FloatingWindowsComeUpAndToTheFrontWithoutTakingTheFocus) {
  MainWindow* main = desktopMainWindow();
  XWindowId m = xWindowOf(main);
  settle(500);
  screenshot("focus_start.png");
  // The start-up shows the tween spacing, player and line recorder windows.
  EXPECT_EQ(activeWindow(), m) << "active at start-up: " << activeTitle();
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  clickIn(canvas, middle(canvas));
  ASSERT_EQ(activeWindow(), m);
  XScreenView x;
  for (const Floating& f : floating) {
    SCOPED_TRACE(f.name);
    wxWindow* frame = f.window(main);
    frame->Hide();
    settle(300);
  }
  showAllFloating(main);
  EXPECT_EQ(activeWindow(), m) << "active: " << activeTitle();
  for (const Floating& f : floating) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(f.window(main)->IsShownOnScreen());
  }
  // Shown again, a window comes to the front of the others, still without the focus.
  for (FloatingWindow w : {FloatingWindow::recorder, FloatingWindow::layers}) {
    main->showWindow(w);
    settle(400);
    wxWindow* frame = w == FloatingWindow::recorder ? static_cast<wxWindow*>(main->promptFrame)
                                                    : main->layerFrame;
    std::vector<XWindowId> stack = x.stacking();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back(), xWindowOf(frame)) << frame->GetLabel();
    EXPECT_EQ(activeWindow(), m) << "active: " << activeTitle();
  }
  // The line recorder shown by the prompt, as after an undo or a click on a level.
  main->promptFrame->Hide();
  settle(300);
  uitracker.updatePromptPanel(true);
  settle(400);
  EXPECT_TRUE(main->promptFrame->IsShownOnScreen());
  EXPECT_EQ(activeWindow(), m) << "active: " << activeTitle();
  main->runCommand(cmd_undo);
  settle(300);
  EXPECT_EQ(activeWindow(), m) << "active: " << activeTitle();
  screenshot("focus_floating_shown.png");
  // A click still gives a floating window the focus.
  focusByClick(main, floating[1]);
  EXPECT_EQ(activeWindow(), xWindowOf(main->promptFrame)) << "active: " << activeTitle();
}

// ---- The menu bar's shortcuts ----------------------------------------------------

TEST(DesktopFocus, UndoAndRedoShortcutsActFromEachFloatingWindow) {
  MainWindow* main = desktopMainWindow();
  showAllFloating(main);
  int pos = 5;
  for (const Floating& f : floating) {
    SCOPED_TRACE(f.name);
    focusByClick(main, f);
    ASSERT_EQ(activeWindow(), xWindowOf(f.window(main))) << "active: " << activeTitle();
    addKeyWithUndo(pos);
    ASSERT_TRUE(keyAt(pos));
    pressKey("ctrl+z");
    EXPECT_FALSE(keyAt(pos)) << "Ctrl+Z undid the edit";
    pressKey("ctrl+y");
    EXPECT_TRUE(keyAt(pos)) << "Ctrl+Y redid it";
    pos += 3;
  }
  screenshot("focus_after_undo.png");
}

TEST(DesktopFocus, NewAndOpenShortcutsOpenTheirDialogsFromAFloatingWindow) {
  MainWindow* main = desktopMainWindow();
  showAllFloating(main);
  for (const char* keys : {"ctrl+n", "ctrl+o"}) {
    SCOPED_TRACE(keys);
    uitracker.sceneSaved = true;  // nothing to ask about first
    focusByClick(main, floating[2]);
    ASSERT_EQ(activeWindow(), xWindowOf(main->playerFrame)) << "active: " << activeTitle();
    bool shot = false;
    EXPECT_TRUE(withModal([&] { pressKey(keys); },
                          [&] {
                            if (!shot) screenshot(std::string("focus_") + keys + ".png");
                            shot = true;
                            escape();
                          }));
  }
}

TEST(DesktopFocus, TextFieldsKeepTheirShortcuts) {
  MainWindow* main = desktopMainWindow();
  showAllFloating(main);
  wxTextCtrl* field = main->playerFrame->panel->fpsField;
  clickIn(field, middle(field));
  addKeyWithUndo(40);
  pressKey("ctrl+z");
  EXPECT_TRUE(keyAt(40)) << "Ctrl+Z in the frame rate field is the field's";
  pressKey("p");
  EXPECT_NE(field->GetValue().Find('p'), wxNOT_FOUND);
  field->SetValue("24.0");
}

// ---- Hot keys after modal windows -------------------------------------------------

namespace {

// P and I typed in each floating window change the tool.
void expectToolKeysFromFloating(MainWindow* main, const std::string& after) {
  for (const Floating& f : floating) {
    SCOPED_TRACE(std::string(f.name) + " after " + after);
    focusByClick(main, f);
    uitracker.setTool(tool_edit);
    pressKey("p");
    EXPECT_EQ(uitracker.currTool, tool_pencil);
    pressKey("i");
    EXPECT_EQ(uitracker.currTool, tool_ink);
  }
}

}  // namespace

TEST(DesktopFocus, ToolHotKeysActFromFloatingWindowsAfterEachModalWindow) {
  MainWindow* main = desktopMainWindow();
  showAllFloating(main);
  expectToolKeysFromFloating(main, "start");

  // An export through the progress dialog, into the test's folder.
  std::filesystem::path frames = std::filesystem::current_path() / "focus_export";
  std::filesystem::remove_all(frames);
  std::filesystem::create_directories(frames);
  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_export); }, escape));
  runExport((frames / "frame").string(), 1);
  settle(300);
  EXPECT_FALSE(std::filesystem::is_empty(frames)) << "the export wrote its frames";
  std::filesystem::remove_all(frames);
  expectToolKeysFromFloating(main, "export");

  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_properties_scene); }, escape));
  expectToolKeysFromFloating(main, "properties");

  uitracker.sceneSaved = true;
  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_new_scene); }, escape));
  expectToolKeysFromFloating(main, "new scene");

  uitracker.sceneSaved = false;
  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_close_scene); }, escape));
  expectToolKeysFromFloating(main, "message box");

  // The colour picker closes with a click outside it.
  EXPECT_TRUE(withModal(
      [&] { uitracker.popupColor(200, 200, 0); },
      [&] {
        wxPoint away = main->editWindow->glCanvas->GetScreenPosition() + wxPoint(600, 500);
        xdotool("mousemove " + std::to_string(away.x) + " " + std::to_string(away.y) +
                " click 1");
      },
      false));
  expectToolKeysFromFloating(main, "colour picker");
}
