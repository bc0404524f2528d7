// The application object and the program's entry: our own main() prepares the
// argument list, SDL_main hands it to the toolkit, and OnInit runs start-up.
// Hooks for runs that nobody watches, off unless set in the environment:
//   ZV_CONSOLE_UI=1     message boxes go to stderr and are answered OK or No,
//                       and the first scene is described on stdout;
//   ZV_EXIT_AFTER_MS=N  the Exit command is posted N ms after start-up began;
//                       a splash screen or message box still up then is
//                       closed first (as its Cancel or close would), and
//                       an exit due before the main window is complete is
//                       posted as soon as it is.
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/about_splash.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/settings_hooks.h"
#include "app/startup.h"
#include "editor/hub.h"
#include "model/memory_room.h"
#include "render/ui_resources.h"

namespace {

// The arguments as main() received them (after prepareArgs), byte for byte:
// the toolkit's own copies are decoded in the locale's encoding, so a file
// name in UTF-8 does not survive a C locale.
std::vector<std::string> program_args;

class Zelvanor : public wxApp {
public:
  ~Zelvanor() override { delete exitTimer_; }

  // Not wxApp::OnInit: its command-line parser would refuse the scene file.
  bool OnInit() override {
    // The time counts from here: the splash screen's wait is part of it.
    armExitHook();
    installServices();
    if (const char* console = std::getenv("ZV_CONSOLE_UI"); console && *console == '1')
      installConsoleServices();
    if (!wxicon) wxicon = new WXIcon();
    std::vector<std::string> args = program_args;
    // The toolkit took out options of its own (--display ...): its copies.
    if (static_cast<int>(args.size()) != argc) {
      args.clear();
      for (int i = 0; i < argc; i++) args.push_back(std::string(argv[i].fn_str()));
    }
    startUp(args);
    if (std::getenv("ZV_CONSOLE_UI") && scene)
      std::printf("Scene: \"%s\", size: %d X %d pixels, %zu levels.\n", scene->fileName.c_str(),
                  scene->width, scene->height, scene->levels.size());
    // Nobody watches a console run: no splash, unless a close time is given.
    splash_at_start.show = !std::getenv("ZV_CONSOLE_UI");
    if (const char* ms = std::getenv("ZV_SPLASH_CLOSE_MS")) {
      splash_at_start.show = true;
      splash_at_start.closeAfterMs = std::atoi(ms);
    }
    uitracker.createMainWindow();
    if (uitracker.mainWindow) SetTopWindow(uitracker.mainWindow);
    mainWindowReady_ = uitracker.mainWindow != nullptr;
    if (exitDue_) postExit();
    return true;
  }

  // The last resort for a handler that ran out of memory where no command
  // catches it: the handler is given up, the user told, the program goes on.
  // Other exceptions keep the toolkit's handling.
  bool OnExceptionInMainLoop() override {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      std::printf("Error: out of memory in an event handler.\n");
      uitracker.tellNotEnoughMemory(no_memory_for_command_message);
      return true;
    } catch (...) {
    }
    return wxApp::OnExceptionInMainLoop();
  }

private:
  wxTimer* exitTimer_ = nullptr;
  bool mainWindowReady_ = false;  // the main window is built, its splash closed
  bool exitDue_ = false;          // the exit time has come

  void armExitHook() {
    const char* after = std::getenv("ZV_EXIT_AFTER_MS");
    if (!after) return;
    int ms = std::atoi(after);
    exitTimer_ = new wxTimer();
    exitTimer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      exitDue_ = true;
      // The splash's modal loop runs inside the main window's construction:
      // end it (or keep it from showing), and the exit follows once start-up
      // has finished.
      splash_at_start.show = false;
      closeSplashScreen();
      closeModalBoxes();
      if (mainWindowReady_) postExit();
    });
    exitTimer_->StartOnce(ms > 0 ? ms : 1);
  }

  // Ends every modal dialog open now, innermost first, as a click on its
  // close button would.
  static void closeModalBoxes() {
    std::vector<wxDialog*> open;
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsModal())
        open.push_back(dialog);
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      (*it)->EndModal((*it)->GetEscapeId() == wxID_ANY ? wxID_CANCEL : (*it)->GetEscapeId());
  }

  static void postExit() {
    if (!uitracker.mainWindow) return;
    wxCommandEvent exit(wxEVT_MENU, cmd_exit);
    wxPostEvent(uitracker.mainWindow, exit);
  }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(Zelvanor);

extern "C" int SDL_main(int argc, char** argv) { return wxEntry(argc, argv); }

int main(int argc, char** argv) {
  prepareProgramMemory();  // before the toolkit starts any thread
  std::vector<std::string> given(argv, argv + argc);
  PreparedArgs prepared = prepareArgs(given);
  if (prepared.desktopLaunch) {
    std::string bundle = bundlePath();
    std::string folder = bundle.substr(0, bundle.rfind('/'));
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
      // The caller's working directory stays.
    }
  }
  program_args = prepared.args;
  std::vector<char*> list;
  for (std::string& arg : prepared.args) list.push_back(arg.data());
  list.push_back(nullptr);
  return SDL_main(static_cast<int>(prepared.args.size()), list.data());
}
