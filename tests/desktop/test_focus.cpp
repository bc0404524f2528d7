// The keyboard focus under a window manager, with real X input: the floating
// tool windows come up and to the front without taking the focus from the
// window the user works in; the menu bar's shortcuts and the tool hot keys act
// from each floating window, also after every modal window the menus open.
// Each suite runs in a session of its own (tests/support/wm_session.sh).
#include <wx/dialog.h>
#include <wx/spinctrl.h>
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
#include "editor/ui/controls/control_windows.h"
#include "editor/ui/layers/layer_window.h"
#include "editor/ui/pickers/width_picker_windows.h"
#include "editor/ui/tween_spacing/tween_window.h"
#include "model/base_object.h"
#include "model/character_frame.h"
#include "model/levels.h"
#include "model/scene.h"
#include "support/character_scenes.h"

namespace {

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

// Shows every floating window, side by side in a row over the canvas (the
// two pickers share a placement), so that a click reaches the one aimed at.
void showAllFloating(MainWindow* main) {
  for (FloatingWindow w : {FloatingWindow::layers, FloatingWindow::inkPicker,
                           FloatingWindow::pencilPicker, FloatingWindow::tween,
                           FloatingWindow::player, FloatingWindow::recorder})
    main->showWindow(w);
  settle(800);
  int x = 300;
  for (const Floating& f : floating) {
    wxWindow* frame = f.window(main);
    frame->Move(x, 400);
    x += frame->GetSize().x + 30;
  }
  settle(800);
  screenshot("focus_floating_row.png");
}

// Gives `target` the focus with a click, as a user does.
void focusByClick(MainWindow* main, const Floating& target) {
  wxWindow* clicked = target.clicked(main);
  clickIn(clicked, target.spot(clicked));
  settle(200);
}

// Runs `open`, which shows a modal window; `onModal` is called once that
// window is on the screen and must close it. False when none came up.
bool withModal(const std::function<void()>& open, const std::function<void()>& onModal) {
  MainWindow* main = uitracker.mainWindow;
  XScreenView x;
  XWindowId m = xWindowOf(main);
  bool seen = false;
  int waited = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (seen) return;
    for (XWindowId w : x.stacking()) {
      if (w == m || x.transientFor(w) != m || !x.hasState(w, "_NET_WM_STATE_MODAL")) continue;
      // Closed by keys once it has the focus; given up on after 3 seconds.
      if (activeWindow() != w && ++waited < 10) return;
      EXPECT_EQ(activeWindow(), w) << "the modal window has no focus";
      seen = true;
      if (activeWindow() != w) xdotool("windowactivate --sync " + std::to_string(w));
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

// The menu commands that ran, as the main window received them.
struct CommandLog {
  std::vector<int> ids;
  void onMenu(wxCommandEvent& event) {
    ids.push_back(event.GetId());
    event.Skip();
  }
};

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
  for (const Floating& f : floating) f.window(main)->Hide();
  settle(300);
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

namespace {

// A clean-up level whose key at 0 holds three lines and a key at 4 to draw
// them in: moving to 4 with the Ink tool starts the line recorder's prompt.
void prepareLinesToPrompt() {
  scene->setCurrObject(1);
  ZVCharacterObject* level = scene->getCharacterObject(1);
  auto* source = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(0));
  for (int i = 0; i < 3; i++)
    source->addCurve(charscenes::makeCurve({{100, 100.0 + 50 * i}, {300, 100.0 + 50 * i},
                                            {500, 100.0 + 50 * i}, {700, 100.0 + 50 * i}}),
                     true);
  level->addNewKeyAt(4);
  scene->update(1);
  uitracker.dispFlags |= disp_onion_skin;
  uitracker.setTool(tool_ink);
}

}  // namespace

TEST(DesktopFocus, ThePromptShowsTheLineRecorderWithoutTheFocusAndHotKeysEndIt) {
  MainWindow* main = desktopMainWindow();
  showAllFloating(main);
  prepareLinesToPrompt();
  main->promptFrame->Hide();
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  clickIn(canvas, middle(canvas));
  ASSERT_EQ(activeWindow(), xWindowOf(main));
  // While the prompt runs: the recorder is up, the canvas keeps the keys, and
  // the Pencil hot key ends the prompt.
  bool prompted = false, recorderShown = false;
  XWindowId activeWhilePrompting = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (prompted || !uitracker.prompting) return;
    prompted = true;
    settle(400);
    recorderShown = main->promptFrame->IsShownOnScreen();
    activeWhilePrompting = activeWindow();
    screenshot("focus_prompting.png");
    pressKey("p");
  });
  watch.Start(300);
  scene->setDstPos(4);
  uitracker.updateSceneWindows();
  watch.Stop();
  EXPECT_TRUE(prompted);
  EXPECT_TRUE(recorderShown);
  EXPECT_EQ(activeWhilePrompting, xWindowOf(main)) << "the line recorder took the focus";
  EXPECT_EQ(uitracker.currTool, tool_pencil);
  EXPECT_FALSE(uitracker.prompting);

  // Started by its hot key from the line recorder window, the prompt ends by
  // the Stop hot key typed there.
  uitracker.setTool(tool_ink);
  focusByClick(main, floating[1]);
  bool stopped = false;
  wxTimer stopWatch;
  stopWatch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (stopped || !uitracker.prompting) return;
    stopped = true;
    pressKey("v");
  });
  stopWatch.Start(300);
  pressKey("x");
  settle(1500);
  stopWatch.Stop();
  EXPECT_TRUE(stopped) << "Next started the prompt";
  EXPECT_FALSE(uitracker.prompting);
  EXPECT_FALSE(uitracker.recorderOn);
  EXPECT_EQ(uitracker.currTool, tool_ink);
  // A new scene without lines: the Ink tool or an undo would prompt anew.
  uitracker.setTool(tool_pencil);
  uitracker.sceneSaved = true;
  EXPECT_TRUE(main->closeScene());
}

// ---- The menu bar's shortcuts ----------------------------------------------------

TEST(DesktopFocus, UndoAndRedoShortcutsActFromEachFloatingWindow) {
  MainWindow* main = desktopMainWindow();
  showAllFloating(main);
  CommandLog log;
  main->Bind(wxEVT_MENU, &CommandLog::onMenu, &log);
  int pos = 5;
  for (const Floating& f : floating) {
    SCOPED_TRACE(f.name);
    focusByClick(main, f);
    ASSERT_EQ(activeWindow(), xWindowOf(f.window(main))) << "active: " << activeTitle();
    addKeyWithUndo(pos);
    ASSERT_TRUE(keyAt(pos));
    log.ids.clear();
    pressKey("ctrl+z");
    EXPECT_FALSE(keyAt(pos)) << "Ctrl+Z undid the edit";
    pressKey("ctrl+y");
    EXPECT_TRUE(keyAt(pos)) << "Ctrl+Y redid it";
    // Once each: the edit before this one stays.
    EXPECT_EQ(log.ids, (std::vector<int>{cmd_undo, cmd_redo}));
    if (pos > 5) {
      EXPECT_TRUE(keyAt(pos - 3));
    }
    pos += 3;
  }
  EXPECT_TRUE(main->Unbind(wxEVT_MENU, &CommandLog::onMenu, &log));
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
  // And from the canvas, focused by a click on empty paper.
  uitracker.setTool(tool_edit);
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  clickIn(canvas, wxPoint(canvas->GetClientSize().x / 3, canvas->GetClientSize().y * 3 / 4));
  pressKey("p");
  EXPECT_EQ(uitracker.currTool, tool_pencil) << "P typed in the canvas after the export";
  screenshot("focus_after_export.png");

  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_properties_scene); }, escape));
  expectToolKeysFromFloating(main, "properties");

  uitracker.sceneSaved = true;
  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_new_scene); }, escape));
  expectToolKeysFromFloating(main, "new scene");

  uitracker.sceneSaved = false;
  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_close_scene); }, escape));
  expectToolKeysFromFloating(main, "message box");

  uitracker.sceneSaved = true;
  EXPECT_TRUE(withModal([&] { main->runCommand(cmd_open_scene); }, escape));
  expectToolKeysFromFloating(main, "file dialog");

  // The colour picker closes with a click outside it.
  // One click closes it; should the picker miss it, the click is sent again
  // (at most ten times) so that the fault fails the test instead of hanging it.
  int clicks = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!main->colorPopup->IsModal()) return;
    if (clicks >= 10) {
      if (main->colorPopup->HasCapture()) main->colorPopup->ReleaseMouse();
      main->colorPopup->EndModal(0);
      return;
    }
    if (!main->colorPopup->HasCapture()) return;
    if (clicks++ == 0) screenshot("focus_colour_picker.png");
    wxPoint away = main->editWindow->glCanvas->GetScreenPosition() + wxPoint(600, 500);
    xdotool("mousemove " + std::to_string(away.x) + " " + std::to_string(away.y) + " click 1");
  });
  watch.Start(500);
  uitracker.popupColor(200, 200, 0);
  watch.Stop();
  EXPECT_EQ(clicks, 1) << "a click outside the colour picker did not close it";
  expectToolKeysFromFloating(main, "colour picker");
}

// ---- Text and number fields ------------------------------------------------------

// Last: the frame rate field keeps the player's focus from here on.
TEST(DesktopFocus, TextAndNumberFieldsKeepTheShortcutsTheyUse) {
  MainWindow* main = desktopMainWindow();
  showAllFloating(main);
  CommandLog log;
  std::vector<int>& commands = log.ids;
  main->Bind(wxEVT_MENU, &CommandLog::onMenu, &log);
  // A text field keeps every shortcut, and its characters.
  wxTextCtrl* field = main->playerFrame->panel->fpsField;
  clickIn(field, middle(field));
  addKeyWithUndo(40);
  pressKey("ctrl+z");
  EXPECT_TRUE(keyAt(40)) << "Ctrl+Z in the frame rate field is the field's";
  pressKey("ctrl+c");
  pressKey("p");
  EXPECT_NE(field->GetValue().Find('p'), wxNOT_FOUND);
  field->SetValue("24.0");
  EXPECT_EQ(commands, std::vector<int>{});
  // A number field keeps the clipboard's keys and leaves undo to the menu.
  wxSpinCtrl* spin = main->brushPicker->smallSpin;
  clickIn(spin, wxPoint(8, spin->GetClientSize().y / 2));
  pressKey("ctrl+c");
  pressKey("ctrl+v");
  EXPECT_EQ(commands, std::vector<int>{});
  pressKey("ctrl+z");
  EXPECT_EQ(commands, std::vector<int>{cmd_undo});
  EXPECT_FALSE(keyAt(40));
  EXPECT_TRUE(main->Unbind(wxEVT_MENU, &CommandLog::onMenu, &log));
}
