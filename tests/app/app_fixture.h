// One toolkit start and one main window for the in-process tests, and a
// scripted UiServices that records every box and selector.
#pragma once

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/startup.h"
#include "app/ui_services.h"
#include "editor/hub.h"
#include "render/ui_resources.h"

class ScriptedUi : public UiServices {
public:
  struct Box {
    std::string title, text;
  };
  std::vector<Box> boxes;
  std::vector<std::string> selectorTitles;
  std::deque<BoxAnswer> answers;     // next box answers; OK or No when empty
  std::deque<std::string> paths;     // next selector answers; cancelled when empty

  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override {
    boxes.push_back({title, text});
    if (!answers.empty()) {
      BoxAnswer a = answers.front();
      answers.pop_front();
      return a;
    }
    return (style & box_yes_no) ? BoxAnswer::no : BoxAnswer::ok;
  }
  std::string fileSelector(const std::string& title, const std::string&, const std::string&,
                           FileMode) override {
    selectorTitles.push_back(title);
    if (paths.empty()) return std::string();
    std::string p = paths.front();
    paths.pop_front();
    return p;
  }
  bool textEntry(const std::string&, const std::string&, const std::string&,
                 std::string*) override {
    return false;
  }
};

// Installs a fresh ScriptedUi for the guard's lifetime.
class UiGuard {
public:
  UiGuard() { setUiServices(&ui); }
  ~UiGuard() { setUiServices(nullptr); }
  ScriptedUi ui;
};

// Starts the toolkit once (log to stderr, failed assertions fail the test)
// and the services of start-up; a new 2048 x 1234 scene is current.
inline void startToolkit() {
  static bool started = false;
  if (started) return;
  started = true;
  // Settings of this run only, in a bundle folder of the test's own.
  setenv("ZV_BUNDLE", "test_bundle", 1);
  std::remove("test_bundle/Contents/zv_settings.txt");
  static int argc = 1;
  static char name[] = "zv_app_test";
  static char* argv[] = {name, nullptr};
  wxApp::SetInstance(new wxApp);
  ASSERT_TRUE(wxEntryStart(argc, argv));
  wxTheApp->CallOnInit();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                        const wxString& msg) {
    ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " at " << file << ":" << line;
  });
  installServices();
  if (!wxicon) wxicon = new WXIcon();
  startUp({"zv_app_test"});
}

// The one main window of the test run, made by the hub's factory.
inline MainWindow* testMainWindow() {
  startToolkit();
  if (!uitracker.mainWindow) {
    uitracker.mainMaximized = false;
    uitracker.createMainWindow();
    uitracker.mainWindow->SetSize(900, 700);
    for (int i = 0; i < 30; i++) {
      wxYield();
      wxMilliSleep(10);
    }
  }
  return uitracker.mainWindow;
}

// Lets the toolkit deliver pending size and paint events.
inline void settle(int ms = 150) {
  for (int t = 0; t < ms; t += 10) {
    wxYield();
    wxMilliSleep(10);
  }
}

// The last status text, whole (the status line shows it wrapped).
std::string statusText(MainWindow* main);
// The canvas drawn as its next paint draws it, read back from OpenGL (RGB,
// top row first).
wxImage readCanvas(MainWindow* main);
