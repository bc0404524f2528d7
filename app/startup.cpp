#include "app/startup.h"

#include <wx/gdicmn.h>

#include <new>

#include "app/dialogs.h"
#include "app/loops_host.h"
#include "app/main_window.h"
#include "app/scene_files.h"
#include "app/settings_hooks.h"
#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "editor/ui/dialogs/wx_editor_dialogs.h"
#include "render/images.h"
#include "render/sound/sound_sdl.h"
#include "render/swf/swf_writer.h"
#include "render/ui_resources.h"

namespace {

constexpr int new_scene_width = 2048;
constexpr int new_scene_height = 1234;

// The writers' and the picture loader's messages take the editor's road, so
// that the console mode answers them as it answers every other box.
void swfMessage(const char* title, const char* text) {
  editor_dialogs->notice(text, title, true);
}

void pictureFailure(const char* text) { editor_dialogs->notice(text, "Error", false); }

// The level column's image loading asks the application's own sequence
// dialog. "Load just the selected image" (a negative spacing) keeps the one
// picture, as Cancel does.
class AppEditorDialogs : public WxEditorDialogs {
public:
  bool askImageSequence() override {
    ImageSequenceDialog dialog;
    return dialog.ShowModal() == wxID_OK && scene && scene->holdFrames >= 0;
  }
};

}  // namespace

PreparedArgs prepareArgs(const std::vector<std::string>& args) {
  PreparedArgs out;
  if (args.size() > 1 && args[1].compare(0, 4, "-psn") == 0) {
    out.args.push_back(args[0]);
    out.desktopLaunch = true;
  } else {
    out.args = args;
  }
  return out;
}

void installServices() {
  installImageLoader();
  // The windows' fonts, bitmaps, cursors and icons, once the image handlers exist.
  if (!wxicon) wxicon = new WXIcon();
  static AppEditorDialogs editor_toolkit_dialogs;
  editor_dialogs = &editor_toolkit_dialogs;
  installSdlAudio();
  installHubModelHost();
  installMainWindowFactory();
  installLoops();
  installSWFWriter();
  swf_message_box = swfMessage;
  picture_failure_message = pictureFailure;
}

void installConsoleServices() {
  static ConsoleEditorDialogs console_dialogs;
  editor_dialogs = &console_dialogs;
}

bool startUp(const std::vector<std::string>& args) {
  delete scene;
  scene = nullptr;  // never left pointing at the freed scene
  scene = new Scene();
  // The settings come first, as they do for Open: the levels made or read
  // below take their undo depth from them, and reading a scene file its
  // pictures' memory limit.
  wxSize display = wxGetDisplaySize();
  uitracker.screenWidth = display.x;
  uitracker.screenHeight = display.y;
  uitracker.fullReset();
  loadSettings();
  bool opened = false;
  if (args.size() > 1) {
    std::string error;
    try {
      opened = readSceneFile(scene, args[1]);
      if (!opened) error = openErrorText(*scene, args[1]);
    } catch (const std::bad_alloc&) {
      // What the file's levels took goes with the scene; a new one follows.
      delete scene;
      scene = nullptr;
      scene = new Scene();
      error = noMemoryToOpenText(args[1]);
    }
    if (!opened) editor_dialogs->messageBox(error, "Error", box_ok | box_error);
  }
  if (!opened) {
    scene->newScene(new_scene_width, new_scene_height, new_scene_width, new_scene_height);
    // Not the name of a file that could not be opened: Save As must not offer it.
    scene->fileName = default_scene_file_name;
  }
  return opened;
}
