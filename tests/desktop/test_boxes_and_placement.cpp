// Titles, sizes and places as the window manager shows them, from a first
// start (no settings file): every message box names itself in its title bar,
// the Properties dialog shows all four tabs, and the floating windows at
// their default places leave each other's title bars free. Screenshots go
// into the test's build folder.
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/timer.h>

#include <functional>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app/player_window.h"
#include "app/recorder_window.h"
#include "desktop_session.h"
#include "editor/dialogs/editor_dialogs.h"
#include "editor/ui/gtk_function.h"
#include "editor/ui/layers/layer_window.h"
#include "editor/ui/tween_spacing/tween_window.h"
#include "x_frames.h"

namespace {

// A modal window as the window manager saw it.
struct SeenModal {
  std::string wmName, netName;  // WM_NAME and _NET_WM_NAME
  int titleBar = 0;             // height of the frame above the client area
  bool seen = false;
};

// Runs `show`, which brings up one modal window and waits for it; while it is
// up, `look` is called with it (once), then Escape (Return for a box with no
// Cancel) is pressed as the user would. A window still up after 10 s fails
// the test and is closed.
SeenModal whileModal(const std::function<void()>& show,
                     const std::function<void(XWindowId)>& look = nullptr) {
  SeenModal out;
  XScreenView x;
  EXPECT_TRUE(x.ok());
  wxStopWatch clock;
  int presses = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (XWindowId w : x.stacking()) {
      if (!x.hasState(w, "_NET_WM_STATE_MODAL")) continue;
      if (!out.seen) {
        out.seen = true;
        out.wmName = xTextProperty(w, "WM_NAME");
        out.netName = xTextProperty(w, "_NET_WM_NAME");
        out.titleBar = xFrameOf(w).top;
        if (look) look(w);
      }
      xdotool(presses++ % 2 ? "key --clearmodifiers Return" : "key --clearmodifiers Escape");
      return;
    }
    if (clock.Time() > 10000) {
      ADD_FAILURE() << "no modal window, or it did not close";
      for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = wxDynamicCast(top, wxDialog); dialog && dialog->IsModal())
          dialog->EndModal(wxID_CANCEL);
    }
  });
  watch.Start(300);
  show();
  watch.Stop();
  EXPECT_TRUE(out.seen);
  return out;
}

}  // namespace

// The native GTK box left its title unset when it was the toolkit's default
// caption ("Message"): the window manager showed an empty title bar.
TEST(DesktopBoxTitles, EveryMessageBoxNamesItselfInItsTitleBar) {
  MainWindow* main = desktopMainWindow();
  struct Case {
    const char* title;
    const char* text;
    unsigned style;
  };
  const Case cases[] = {
      {"Message", "Would you like to save the current scene?", box_yes_no},
      {"Error", "Error in opening scene file.", box_ok | box_error},
      {"Save Error", "Could not save the scene file \"walk.zvs\".", box_ok | box_error},
      {"Warning", "One or more of the values you entered was invalid and will not be used.",
       box_ok | box_warning},
      {"Cannot Perform Operation", "A scene must first be loaded.", box_ok},
      {"Image Sequence properties", "Load the entire image sequence?", box_ok | box_cancel},
      {"Error",
       "Failure to load a.png.\nNo such file or directory.\n\nFailure to load "
       "b\xc3\xa9.png.\nImage format not supported.",
       box_ok},
  };
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SeenModal seen = whileModal([&] { editor_dialogs->messageBox(c.text, c.title, c.style); },
                                [&](XWindowId) {
                                  settle(200);
                                  screenshot("desktop_message_box_" + std::to_string(shown++) +
                                             ".png");
                                });
    EXPECT_EQ(seen.wmName, c.title);
    EXPECT_EQ(seen.netName, c.title);
    EXPECT_GT(seen.titleBar, 0) << "no title bar drawn";
  }
  // The same through a command: Close asks about the unsaved scene.
  uitracker.sceneSaved = false;
  SeenModal asked = whileModal([&] { main->runCommand(cmd_close_scene); });
  EXPECT_EQ(asked.wmName, "Message");
  EXPECT_EQ(asked.netName, "Message");
}

// The toolkit sized the notebook by its pages alone: GTK then hid "Hot Keys"
// behind a scroll arrow.
TEST(DesktopProperties, AllFourTabsShowWhole) {
  MainWindow* main = desktopMainWindow();
  using NthPage = void* (*)(void*, int);
  using TabLabel = void* (*)(void*, void*);
  using ChildVisible = int (*)(void*);
  struct Allocation {
    int x, y, width, height;
  };
  using GetAllocation = void (*)(void*, Allocation*);
  auto nthPage = gtkFunction<NthPage>("gtk_notebook_get_nth_page");
  auto tabLabel = gtkFunction<TabLabel>("gtk_notebook_get_tab_label");
  auto childVisible = gtkFunction<ChildVisible>("gtk_widget_get_child_visible");
  auto allocation = gtkFunction<GetAllocation>("gtk_widget_get_allocation");
  ASSERT_TRUE(nthPage && tabLabel && childVisible && allocation);

  for (int command : {cmd_properties_keys, cmd_properties_scene}) {
    SCOPED_TRACE(command);
    int checked = 0;
    SeenModal seen = whileModal([&] { main->runCommand(command); }, [&](XWindowId) {
      PropertiesWindow* dialog = nullptr;
      for (wxWindow* top : wxTopLevelWindows)
        if (auto* p = wxDynamicCast(top, PropertiesWindow); p && p->IsShown()) dialog = p;
      ASSERT_NE(dialog, nullptr);
      settle(300);
      screenshot(command == cmd_properties_keys ? "desktop_properties_keys.png"
                                                : "desktop_properties_scene.png");
      wxNotebook* notebook = dialog->notebook;
      ASSERT_EQ(notebook->GetPageCount(), 4u);
      Allocation book{};
      allocation(notebook->GetHandle(), &book);
      for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(notebook->GetPageText(i).utf8_str().data());
        void* label = tabLabel(notebook->GetHandle(), nthPage(notebook->GetHandle(), i));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(childVisible(label)) << "tab hidden behind the scroll arrows";
        Allocation tab{};
        allocation(label, &tab);
        EXPECT_LE(tab.x + tab.width, book.x + book.width);
        EXPECT_GE(tab.x, book.x);
        checked++;
      }
    });
    EXPECT_EQ(seen.wmName, "Properties");
    EXPECT_EQ(checked, 4);
  }
}

// At their default places the line recorder stood over the tween spacing
// window's title bar, so that the user could not grab it. The frames the
// window manager drew (title bars included) of the floating windows in the
// display's right-hand column and of the layers window do not overlap, and
// each lies on the display's work area.
TEST(DesktopPlacement, DefaultFloatingWindowsLeaveEveryTitleBarFree) {
  MainWindow* main = desktopMainWindow();
  const std::pair<FloatingWindow, wxTopLevelWindow*> windows[] = {
      {FloatingWindow::tween, main->tweenWindow},
      {FloatingWindow::player, main->playerFrame},
      {FloatingWindow::recorder, main->promptFrame},
      {FloatingWindow::layers, main->layerFrame}};
  for (const auto& [window, frame] : windows) main->showWindow(window);
  settle(1000);
  screenshot("desktop_floating_defaults.png");

  wxRect area = wxDisplay(0u).GetClientArea();
  std::printf("work area %d,%d %dx%d\n", area.x, area.y, area.width, area.height);
  std::vector<std::pair<std::string, XFrame>> frames;
  for (const auto& [window, frame] : windows) {
    XFrame f = xFrameOf(xWindowOf(frame));
    std::string title(frame->GetTitle().utf8_str());
    std::printf("%-16s frame %d,%d %dx%d, title bar %d\n", title.c_str(), f.x, f.y, f.width,
                f.height, f.top);
    ASSERT_TRUE(f.ok) << title;
    EXPECT_GT(f.top, 0) << title << ": no title bar";
    EXPECT_TRUE(area.Contains(wxRect(f.x, f.y, f.width, f.height)))
        << title << " past the work area " << area.x << "," << area.y << " " << area.width
        << "x" << area.height;
    frames.push_back({title, f});
  }
  // The right-hand column (tween spacing, player, line recorder) ends at one
  // right edge.
  const int columnRight = frames[0].second.x + frames[0].second.width;
  for (size_t i = 1; i < 3; i++)
    EXPECT_EQ(frames[i].second.x + frames[i].second.width, columnRight)
        << frames[i].first << " and " << frames[0].first << " end apart";
  for (size_t i = 0; i < frames.size(); i++)
    for (size_t j = i + 1; j < frames.size(); j++) {
      const XFrame& a = frames[i].second;
      const XFrame& b = frames[j].second;
      wxRect ra(a.x, a.y, a.width, a.height), rb(b.x, b.y, b.width, b.height);
      EXPECT_FALSE(ra.Intersects(rb)) << frames[i].first << " and " << frames[j].first
                                      << " overlap";
    }
}
