// The main window's keys with no click first, under a window manager with
// real X input and a new user's fresh home: the zoom keys typed with the
// pointer resting on the canvas act right after start-up (the splash closed
// by its button), after File > Open and after Edit > Properties > OK. A
// window the user clicked into keeps the keys: a text field of a floating
// window takes the characters typed, a check box of the palette the space
// that presses it, and the frame ruler keeps the focus through the
// Properties dialog.
// Each suite starts the program anew, in a session of its own
// (tests/support/wm_session.sh).
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/about_splash.h"
#include "app/player_window.h"
#include "desktop_session.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/palette/tool_palette_window.h"
#include "editor/ui/timeline/timing_canvas.h"

namespace {

namespace fs = std::filesystem;

// A click on the middle of `button`.
void clickButton(wxWindow* button) {
  wxPoint at = button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
  xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
}

// Runs `open`, which shows a modal window titled `title`; `onShown` is called
// once that window is active and must close it. False when none came up.
bool whileShown(const std::string& title, const std::function<void()>& open,
                const std::function<void()>& onShown) {
  XScreenView x;
  bool seen = false;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    XWindowId active = activeWindow();
    if (seen || !active || x.name(active) != title) return;
    seen = true;
    settle(300);  // painted and taking input
    onShown();
  });
  watch.Start(250);
  open();
  // A window shown on a key press comes up after the key's handling.
  for (int waited = 0; !seen && waited < 5000; waited += 100) settle(100);
  watch.Stop();
  settle(500);
  return seen;
}

// The program's start-up road with the splash screen, which is closed by a
// click on its button: no window of the program is clicked before the keys.
MainWindow* startAsTheProgramDoes(const std::string& home) {
  becomeANewUser(home);
  if (!startToolkitAndServices()) return nullptr;
  delete wxLog::SetActiveTarget(new wxLogStderr);
  startUp({"zelvanor"});
  bool closed = false;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    SplashScreen* splash = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* s = dynamic_cast<SplashScreen*>(top)) splash = s;
    if (closed || !splash || !splash->IsModal() || !splash->IsShownOnScreen()) return;
    auto* button = wxDynamicCast(splash->FindWindow(wxID_OK), wxButton);
    if (!button) return;
    closed = true;
    settle(500);
    screenshot("keys_splash.png");
    clickButton(button);
  });
  watch.Start(250);
  splash_at_start.show = true;
  uitracker.createMainWindow();
  watch.Stop();
  splash_at_start.show = false;
  EXPECT_TRUE(closed) << "the splash screen came up and was closed";
  wxTheApp->SetTopWindow(uitracker.mainWindow);
  settle(1500);
  return uitracker.mainWindow;
}

double canvasZoom(MainWindow* main) { return main->editWindow->glCanvas->view.zoom; }

// The pointer rests on the middle of the canvas, with no click.
void pointAtCanvas(MainWindow* main) {
  EditGLCanvas* canvas = main->editWindow->glCanvas;
  wxPoint at = canvas->ClientToScreen(wxPoint(canvas->GetClientSize().x / 2,
                                              canvas->GetClientSize().y / 2));
  xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
  settle(300);
}

constexpr double zoom_step = 1.2;

// `=` zooms in one step and `-` back out, typed over the canvas.
void expectZoomKeysAct(MainWindow* main, const std::string& when) {
  SCOPED_TRACE(when);
  ASSERT_EQ(activeWindow(), xWindowOf(main)) << "the main window is active";
  pointAtCanvas(main);
  double before = canvasZoom(main);
  pressKey("equal");
  EXPECT_NEAR(canvasZoom(main), before * zoom_step, 1e-9) << "= zoomed in";
  screenshot("keys_zoomed_" + when + ".png");
  pressKey("minus");
  EXPECT_NEAR(canvasZoom(main), before, 1e-9) << "- zoomed back out";
}

// Edit > Properties... by the keyboard's road through the menu bar, then the
// dialog's OK by a click.
bool propertiesThenOk() {
  return whileShown(
      "Properties", [] { pressKey("alt+e Up Return"); },
      [] {
        screenshot("keys_properties.png");
        for (wxWindow* top : wxTopLevelWindows)
          if (auto* dialog = wxDynamicCast(top, wxDialog); dialog && dialog->IsModal())
            if (wxWindow* ok = dialog->FindWindow(wxID_OK)) clickButton(ok);
      });
}

// File > Open by its shortcut; the path typed into the file chooser.
bool openByDialog(const fs::path& file) {
  return whileShown(
      "Open Zelvanor Scene", [] { pressKey("ctrl+o"); },
      [&] {
        xdotool("type --delay 20 '" + file.string() + "'");
        settle(300);
        screenshot("keys_open_dialog.png");
        xdotool("key Return");
      });
}

}  // namespace

TEST(DesktopKeysAfterStart, ZoomKeysActWithNoClickAndATextFieldKeepsItsCharacters) {
  MainWindow* main = startAsTheProgramDoes("keys_start_home");
  ASSERT_NE(main, nullptr);
  screenshot("keys_start.png");
  expectZoomKeysAct(main, "start");

  // A check box of the palette, given the focus by a click, keeps the space
  // that presses it; the zoom keys still act.
  wxCheckBox* onion = main->toolPanel->optionPanel->onionCheck;
  clickIn(onion, wxPoint(8, onion->GetSize().y / 2));
  ASSERT_EQ(wxWindow::FindFocus(), onion);
  bool checked = onion->GetValue();
  pressKey("space");
  EXPECT_NE(onion->GetValue(), checked) << "the space pressed the check box";
  pressKey("space");
  EXPECT_EQ(onion->GetValue(), checked);
  expectZoomKeysAct(main, "check_box");
  EXPECT_EQ(wxWindow::FindFocus(), onion);
  // Spring-loaded editing lends the Edit tool while its key is held there.
  uitracker.setTool(tool_ink);
  xdotool("keydown a");
  settle(200);
  EXPECT_EQ(uitracker.currTool, tool_edit) << "held: the Edit tool";
  xdotool("keyup a");
  settle(200);
  EXPECT_EQ(uitracker.currTool, tool_ink) << "released: the Ink tool back";

  // A click into the player's frame rate field: the characters are the field's.
  wxTextCtrl* field = main->playerFrame->panel->fpsField;
  ASSERT_TRUE(field->IsShownOnScreen());
  clickIn(field, wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2));
  pressKey("End");
  ASSERT_EQ(activeWindow(), xWindowOf(main->playerFrame));
  double zoom = canvasZoom(main);
  pressKey("equal");
  EXPECT_NE(field->GetValue().Find('='), wxNOT_FOUND) << field->GetValue();
  EXPECT_EQ(canvasZoom(main), zoom) << "the key went to the field only";
  EXPECT_EQ(activeWindow(), xWindowOf(main->playerFrame));
  EXPECT_EQ(wxWindow::FindFocus(), field);
  screenshot("keys_text_field.png");
  field->SetValue("8.0");
}

TEST(DesktopKeysAfterOpen, ZoomKeysActAfterFileOpen) {
  MainWindow* main = startAsTheProgramDoes("keys_open_home");
  ASSERT_NE(main, nullptr);
  fs::path file = fs::current_path() / "keys_open_home" / "opened.zvs";
  ASSERT_TRUE(main->saveScenePath(file.string()));
  ASSERT_TRUE(openByDialog(file)) << "the file chooser came up";
  EXPECT_EQ(scene->fileName, file.string());
  expectZoomKeysAct(main, "open");

  // Opened again after a click on the frame ruler, whose keys those are.
  TimeSlider* ruler = main->timingCanvas->timeSlider;
  clickIn(ruler, wxPoint(ruler->GetClientSize().x / 3, ruler->GetClientSize().y / 2));
  ASSERT_TRUE(openByDialog(file));
  expectZoomKeysAct(main, "open_again");
}

TEST(DesktopKeysAfterProperties, ZoomKeysActAfterPropertiesOkAndTheFocusStays) {
  MainWindow* main = startAsTheProgramDoes("keys_properties_home");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(propertiesThenOk()) << "the properties dialog came up";
  expectZoomKeysAct(main, "properties");

  // The frame ruler, given the focus by a click, keeps it through the dialog.
  TimeSlider* ruler = main->timingCanvas->timeSlider;
  clickIn(ruler, wxPoint(ruler->GetClientSize().x / 3, ruler->GetClientSize().y / 2));
  ASSERT_EQ(wxWindow::FindFocus(), ruler);
  ASSERT_TRUE(propertiesThenOk());
  EXPECT_EQ(wxWindow::FindFocus(), ruler) << "the focus stayed where the click put it";
  expectZoomKeysAct(main, "properties_after_ruler");
  EXPECT_EQ(wxWindow::FindFocus(), ruler);
}
