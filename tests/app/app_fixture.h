// One toolkit start and one main window for the in-process tests, and a
// scripted fake of the dialogs that records every box and selector.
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
#include "editor/hub.h"
#include "render/ui_resources.h"
#include "support/fake_editor_dialogs.h"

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

// Installs a fresh scripted fake for the guard's lifetime. The toolkit starts
// first: its start-up installs the toolkit's dialogs, which must not replace
// the fake of a guard made before it.
class UiGuard {
public:
  UiGuard() {
    startToolkit();
    previous_ = editor_dialogs;
    editor_dialogs = &ui;
  }
  ~UiGuard() { editor_dialogs = previous_; }
  UiGuard(const UiGuard&) = delete;
  UiGuard& operator=(const UiGuard&) = delete;
  FakeEditorDialogs ui;

private:
  EditorDialogs* previous_ = nullptr;
};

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

// Ends a test that edited the scene: its work is the test's own, so the scene
// is closed without the save question, and the next test in the same process
// starts with nothing unsaved.
inline void discardScene(MainWindow* main) {
  uitracker.sceneSaved = true;
  main->closeScene();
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
