// The program's windows in a desktop session with a window manager (the test
// runs inside tests/support/wm_session.sh): one main window made by the hub,
// input sent as real X events through xdotool (XTest), focus moved by
// clicking, and the window manager's view of the windows read from the X
// server (stacking order, transient parents, states).
#pragma once

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/startup.h"
#include "editor/hub.h"
#include "render/ui_resources.h"

// Lets the toolkit deliver pending events for `ms` milliseconds.
inline void settle(int ms = 200) {
  for (int t = 0; t < ms; t += 10) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

// Runs xdotool with `arguments` (real X input through XTest).
inline void xdotool(const std::string& arguments) {
  std::string command = "xdotool " + arguments;
  int rc = std::system(command.c_str());
  EXPECT_EQ(rc, 0) << command;
}

// A real click at a point of `window` (client coordinates): the pointer moves
// there, the toolkit sees the motion, then the button goes down and up.
inline void clickIn(wxWindow* window, wxPoint at) {
  wxPoint screen = window->ClientToScreen(at);
  xdotool("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y));
  settle(100);
  xdotool("click 1");
  settle(150);
}

inline void pressKey(const std::string& key) {
  xdotool("key " + key);
  settle(120);
}

// X window ids, without the X headers (their macros clash with other headers).
using XWindowId = unsigned long;

// The X window of a top-level window, through the toolkit's GTK widget.
XWindowId xWindowOf(wxWindow* window);

// The window the window manager holds active (_NET_ACTIVE_WINDOW), 0 for none.
inline XWindowId activeWindow() {
  FILE* out = popen("xdotool getactivewindow 2>/dev/null", "r");
  if (!out) return 0;
  unsigned long id = 0;
  if (std::fscanf(out, "%lu", &id) != 1) id = 0;
  pclose(out);
  return id;
}

// The window manager's view of the screen, read on a connection of its own.
class XScreenView {
public:
  XScreenView();
  ~XScreenView();
  XScreenView(const XScreenView&) = delete;
  XScreenView& operator=(const XScreenView&) = delete;

  bool ok() const { return display_ != nullptr; }
  // The managed windows, bottom first.
  std::vector<XWindowId> stacking();
  // The place of `window` in the stacking order, -1 when not managed.
  int stackIndex(XWindowId window);
  XWindowId transientFor(XWindowId window);
  std::string name(XWindowId window);
  bool hasState(XWindowId window, const char* state);
  // The windows on the screen, managed or not (tool tips and menus are not),
  // whose _NET_WM_WINDOW_TYPE names `type`, e.g. "_NET_WM_WINDOW_TYPE_TOOLTIP".
  std::vector<XWindowId> shownOfType(const char* type);

private:
  void* display_;
  std::vector<XWindowId> list(XWindowId window, const char* property, bool atoms);
};

// The test's bundle folder, removed when the test program ends.
inline const std::filesystem::path& desktopBundle() {
  static const std::filesystem::path bundle =
      std::filesystem::temp_directory_path() / ("zv_desktop_" + std::to_string(getpid()));
  return bundle;
}

// A bundle folder of the test's own holding the program's pages, and no
// settings file anywhere: a first start.
inline void prepareFirstStart() {
  namespace fs = std::filesystem;
  const fs::path& bundle = desktopBundle();
  fs::remove_all(bundle);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(desktopBundle(), ignored);
  });
  fs::create_directories(bundle / "Contents");
  std::error_code ignored;
  fs::copy(ZV_BUNDLE_RESOURCES, bundle / "Contents" / "Resources", fs::copy_options::recursive,
           ignored);
  setenv("ZV_BUNDLE", bundle.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A user who never ran the program: HOME and XDG_CONFIG_HOME are a new empty
// folder of that name in the test's build folder, and no bundle is named.
inline void becomeANewUser(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::path home = fs::current_path() / folder;
  fs::remove_all(home);
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  unsetenv("ZV_BUNDLE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Starts the toolkit, its assertions failing the test, and the services of
// start-up; false when the toolkit does not start.
inline bool startToolkitAndServices() {
  static int argc = 1;
  static char name[] = "zelvanor";
  static char* argv[] = {name, nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return false;
  wxTheApp->CallOnInit();
  wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                        const wxString& msg) {
    ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " at " << file << ":" << line;
  });
  installServices();
  return true;
}

// Starts the toolkit and the services of start-up; a new scene is current.
inline void startDesktopToolkit() {
  static bool started = false;
  if (started) return;
  started = true;
  prepareFirstStart();
  ASSERT_TRUE(startToolkitAndServices());
  if (!wxicon) wxicon = new WXIcon();
}

// The main window as the program makes it (maximized, no splash), settled.
inline MainWindow* desktopMainWindow() {
  startDesktopToolkit();
  if (!uitracker.mainWindow) {
    startUp({"zv_desktop_test"});
    delete wxLog::SetActiveTarget(new wxLogStderr);
    uitracker.createMainWindow();
    wxTheApp->SetTopWindow(uitracker.mainWindow);
    settle(1000);
  }
  return uitracker.mainWindow;
}

// The last status text of the palette, whole.
std::string paletteStatus(MainWindow* main);

// A screenshot of the whole screen into the test's folder.
inline void screenshot(const std::string& name) {
  std::string command = "import -window root " + name + " 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// A window's client area as it shows on the screen, from an X screenshot of
// that area written to name in the test's folder.
inline wxImage screenOf(wxWindow* window, const std::string& name) {
  settle(400);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxPoint at = window->GetScreenPosition();
  wxSize size = window->GetClientSize();
  std::string command = "import -window root -crop " + std::to_string(size.x) + "x" +
                        std::to_string(size.y) + "+" + std::to_string(at.x) + "+" +
                        std::to_string(at.y) + " +repage " + name + " 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  wxImage image;
  EXPECT_TRUE(image.LoadFile(name, wxBITMAP_TYPE_PNG)) << name;
  return image;
}

// Everything the process writes to stdout and stderr while it lives, kept in
// a file of the test's folder and handed back.
class OutputCapture {
public:
  explicit OutputCapture(const char* path = "start_output.txt") : path_(path) {
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = dup(1);
    savedErr_ = dup(2);
    int file = open(path_, O_CREAT | O_TRUNC | O_WRONLY, 0644);
    dup2(file, 1);
    dup2(file, 2);
    close(file);
  }
  ~OutputCapture() { restore(); }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;
  std::string restore() {
    if (savedOut_ < 0) return text_;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut_, 1);
    dup2(savedErr_, 2);
    close(savedOut_);
    close(savedErr_);
    savedOut_ = savedErr_ = -1;
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    text_ = s.str();
    return text_;
  }

private:
  const char* path_;
  int savedOut_ = -1, savedErr_ = -1;
  std::string text_;
};
