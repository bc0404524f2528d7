// "Would you like to save the current scene?" before Exit, New, Open and
// Close: Cancel, the box's close control, and a Save As that is cancelled or
// fails stop the command, and the unsaved scene stays as it was; Yes (with a
// save) and No let the command go on.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app_fixture.h"
#include "support/temp_folder.h"

namespace {

// A command that ends the process must not pass for a test that ran through:
// while armed, an exit fails the test program.
bool exit_armed = false;
void failOnExit() {
  if (!exit_armed) return;
  std::fputs("the program ended although the save question was cancelled\n", stderr);
  std::_Exit(1);
}
struct ExitGuard {
  ExitGuard() {
    static bool registered = false;
    if (!registered) std::atexit(failOnExit);
    registered = true;
    exit_armed = true;
  }
  ~ExitGuard() { exit_armed = false; }
};

struct Command {
  const char* name;
  std::function<bool(MainWindow*)> run;  // true when it went on
};

// Exit both as the menu's road and as the window's close control; New with
// its dialog, which must not show when the question stops the command.
const Command commands[] = {
    {"Exit", [](MainWindow* m) { return m->shutDown(); }},
    {"Exit by the window's close control",
     [](MainWindow* m) {
       wxCloseEvent close(wxEVT_CLOSE_WINDOW, m->GetId());
       close.SetEventObject(m);
       close.SetCanVeto(true);
       m->GetEventHandler()->ProcessEvent(close);
       return !close.GetVeto();
     }},
    {"New",
     [](MainWindow* m) {
       wxTestingModalHook noDialog;  // any dialog shown fails the test
       bool went = m->runCommand(cmd_new_scene);
       noDialog.CheckUnmetExpectations();
       return went;
     }},
    {"Open", [](MainWindow* m) { return m->runCommand(cmd_open_scene); }},
    {"Close", [](MainWindow* m) { return m->runCommand(cmd_close_scene); }},
};

// New's dialog, cancelled once it shows.
struct CancelNewScene : wxExpectModalBase<NewSceneDialog, CancelNewScene> {
  int OnInvoked(NewSceneDialog*) const override { return wxID_CANCEL; }
};

// The scene with unsaved work and a file name of its own, and what must stay.
struct Unsaved {
  Scene* scene;
  size_t levels;
  std::string fileName;
  bool hasFile;
};

Unsaved makeUnsavedWork(MainWindow* main) {
  uitracker.sceneSaved = true;  // no question from this Close
  main->closeScene();
  scene->fileName = "work_in_progress.zvs";
  main->sceneHasFile = true;
  main->runCommand(cmd_new_pencil);  // an edit: unsaved
  return {scene, scene->levels.size(), scene->fileName, main->sceneHasFile};
}

void expectUntouched(MainWindow* main, const Unsaved& u) {
  EXPECT_EQ(scene, u.scene);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->levels.size(), u.levels);
  EXPECT_EQ(scene->fileName, u.fileName);
  EXPECT_EQ(main->sceneHasFile, u.hasFile);
  EXPECT_FALSE(uitracker.sceneSaved);
}

void leaveClean(MainWindow* main) {
  uitracker.sceneSaved = true;
  if (!scene) {
    startUp({"zv"});
    uitracker.updateSceneWindows();
  }
  main->closeScene();
}

}  // namespace

TEST(SaveQuestion, CancelOrAFailedSaveStopsEveryCommandWithTheWorkUnsaved) {
  MainWindow* main = testMainWindow();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  struct Answer {
    const char* name;
    BoxAnswer answer;
    const char* savePath;  // after Yes, the Save As selector's answer; null: cancelled
    const char* lastBox;   // title of the last box shown
  };
  // BoxAnswer::ok stands for a box that ends without Yes, No or Cancel.
  const Answer answers[] = {
      {"Cancel", BoxAnswer::cancel, nullptr, "Message"},
      {"no answer", BoxAnswer::ok, nullptr, "Message"},
      {"Yes, then Save As cancelled", BoxAnswer::yes, nullptr, "Message"},
      {"Yes, then a save that fails", BoxAnswer::yes, "/no/such/folder/walk", "Save Error"},
  };
  for (const Command& command : commands) {
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(command.name) + ", " + a.name);
      Unsaved work = makeUnsavedWork(main);
      UiGuard guard;
      guard.ui.answers.push_back(a.answer);
      if (a.answer == BoxAnswer::yes) guard.ui.paths.push_back(a.savePath ? a.savePath : "");
      guard.ui.paths.push_back(folder.file("never_opened.zvs"));  // Open's, if it went on
      {
        ExitGuard stays;
        EXPECT_FALSE(command.run(main));
      }
      expectUntouched(main, work);
      ASSERT_FALSE(guard.ui.boxes.empty());
      EXPECT_EQ(guard.ui.boxes[0].text, "Would you like to save the current scene?");
      EXPECT_EQ(guard.ui.boxes.back().title, a.lastBox);
      // Only Save As's selector was asked, never the command's own.
      for (const std::string& title : guard.ui.selectorTitles)
        EXPECT_EQ(title, "Save Zelvanor Scene");
    }
  }
  leaveClean(main);
}

TEST(SaveQuestion, YesWithASaveAndNoLetEveryCommandGoOn) {
  MainWindow* main = testMainWindow();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string opened = folder.file("opened.zvs");
  {
    Scene other;
    other.newScene(640, 480, 640, 480);
    ASSERT_EQ(other.save(opened.c_str()), 1);
  }
  for (BoxAnswer answer : {BoxAnswer::no, BoxAnswer::yes}) {
    for (const char* name : {"Exit", "New", "Open", "Close"}) {
      std::string trace = std::string(name) + (answer == BoxAnswer::yes ? ", Yes" : ", No");
      SCOPED_TRACE(trace);
      Unsaved work = makeUnsavedWork(main);
      UiGuard guard;
      guard.ui.answers.push_back(answer);
      std::string saved = folder.file(std::string(name) + "_saved.zvs");
      if (answer == BoxAnswer::yes) guard.ui.paths.push_back(saved);
      bool went = false;
      if (std::string(name) == "Exit") {
        went = main->shutDown();
        EXPECT_EQ(scene, nullptr);
      } else if (std::string(name) == "New") {
        // The dialog shows (and is cancelled here): the command went on.
        wxTEST_DIALOG(main->runCommand(cmd_new_scene), CancelNewScene());
        went = true;
      } else if (std::string(name) == "Open") {
        guard.ui.paths.push_back(opened);
        went = main->runCommand(cmd_open_scene);
        EXPECT_NE(scene, work.scene);
        EXPECT_EQ(scene->width, 640);
      } else {
        went = main->runCommand(cmd_close_scene);
        EXPECT_EQ(scene->levels.size(), 4u);
      }
      EXPECT_TRUE(went);
      if (answer == BoxAnswer::yes) {
        Scene reread;
        EXPECT_EQ(reread.load(saved.c_str()), 1);
        EXPECT_EQ(reread.levels.size(), work.levels);
      }
      leaveClean(main);
    }
  }
}

namespace {

// The toolkit's message box, closed as a window manager's close button closes
// it (gtk_window_close sends it the delete event).
struct GtkCalls {
  void (*close)(void*) = nullptr;

  GtkCalls() { close = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_window_close")); }
  bool ok() const { return close != nullptr; }

  // Closes the message box on the screen; false when none is shown.
  bool closeMessageBox() {
    for (wxWindow* window : wxTopLevelWindows)
      if (wxDynamicCast(window, wxGenericMessageDialog) && window->IsShown()) {
        close(window->GetHandle());
        return true;
      }
    return false;
  }
};

// The screen as it is now, into screenshots/save_question.png.
void screenshot() {
  wxSize size = wxGetDisplaySize();
  wxBitmap picture(size.x, size.y);
  wxMemoryDC dc(picture);
  wxScreenDC screen;
  dc.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  dc.SelectObject(wxNullBitmap);
  std::filesystem::create_directories("screenshots");
  picture.ConvertToImage().SaveFile("screenshots/save_question.png", wxBITMAP_TYPE_PNG);
}

}  // namespace

// The real box, closed by its close control, on each command.
TEST(SaveQuestion, ClosingTheRealBoxIsCancel) {
  MainWindow* main = testMainWindow();
  GtkCalls gtk;
  ASSERT_TRUE(gtk.ok());
  EditorDialogs* toolkit = editor_dialogs;
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    Unsaved work = makeUnsavedWork(main);
    // The toolkit's boxes, scripted selectors (none may show).
    class RealBoxes : public FakeEditorDialogs {
    public:
      EditorDialogs* toolkit = nullptr;
      BoxAnswer messageBox(const std::string& text, const std::string& title,
                           unsigned style) override {
        FakeEditorDialogs::messageBox(text, title, style);
        return toolkit->messageBox(text, title, style);
      }
    } boxes;
    boxes.toolkit = toolkit;
    editor_dialogs = &boxes;
    // Closes the box once it shows; New's dialog, were it to follow, is
    // cancelled and counted.
    int tries = 0;
    bool closed = false, dialogShown = false;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      // The first box, as the user sees it, for the screenshots folder.
      if (!closed && tries == 4 && std::string(command.name) == "Exit") screenshot();
      if (!closed && tries >= 4 && gtk.closeMessageBox()) closed = true;
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<NewSceneDialog*>(w); d && d->IsModal()) {
          dialogShown = true;
          d->EndModal(wxID_CANCEL);
        }
      if (++tries > 100) closer.Stop();
    });
    closer.Start(50);
    {
      ExitGuard stays;
      std::string name = command.name;
      // New directly here: a testing hook would take the toolkit's box too.
      EXPECT_FALSE(name == "New" ? main->runCommand(cmd_new_scene) : command.run(main));
    }
    closer.Stop();
    editor_dialogs = toolkit;
    EXPECT_TRUE(closed) << "no message box was found";
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Would you like to save the current scene?");
    EXPECT_TRUE(boxes.selectorTitles.empty());
    expectUntouched(main, work);
  }
  leaveClean(main);
}
