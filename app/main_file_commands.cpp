// The scene file commands of the File menu: new, open, close, save, save as,
// import of levels, pictures and sound, export, and the properties dialog.
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/player_window.h"
#include "app/scene_files.h"
#include "app/settings_hooks.h"
#include "editor/hub.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/base_object.h"
#include "model/image_buffer.h"
#include "model/memory_room.h"

namespace {

constexpr const char* scene_wildcard = "Zelvanor Scene files (*.zvs)|*.zvs";
constexpr const char* level_wildcard = "Zelvanor Level files (*.zvl)|*.zvl";

std::string last_open_path;    // default file of the next Open
std::string last_import_path;  // default file of the next Import Level

void statusf(const char* format, const char* name, int w, int h) {
  char text[hub_text_size + 96];
  std::snprintf(text, sizeof text, format, name, w, h);
  uitracker.setStatusText(text);
}

void noticeBox(const char* text) { editor_dialogs->messageBox(text, "Message", box_ok); }

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

bool MainWindow::promptToSave() {
  if (uitracker.sceneSaved || !scene) return true;
  BoxAnswer answer = editor_dialogs->messageBox("Would you like to save the current scene?",
                                                "Message", box_yes_no | box_cancel);
  // Cancel, and a box closed without an answer, keep the unsaved work.
  if (answer == BoxAnswer::no) return true;
  if (answer != BoxAnswer::yes) return false;
  return saveSceneAs();
}

bool MainWindow::newScene() {
  NewSceneDialog dialog;
  if (!promptToSave()) return false;
  if (dialog.ShowModal() != wxID_OK || !scene) return false;
  scene->fileName = default_scene_file_name;
  uitracker.updateSceneWindows();
  sceneHasFile = false;
  uitracker.sceneSaved = true;
  statusf("New scene: \"%s\", size: %d X %d pixels.", scene->fileName.c_str(), scene->width,
          scene->height);
  uitracker.resetView();
  return true;
}

bool MainWindow::editProperties(int page) {
  int x = 0, y = 0, w = 0, h = 0;
  uitracker.getWindowStats(window_slot_properties, &x, &y, &w, &h);
  if (!scene) {
    noticeBox("A scene must first be created.");
    return false;
  }
  PropertiesWindow dialog(page, x, y);
  int answer = dialog.ShowModal();
  dialog.GetPosition(&x, &y);
  uitracker.setWindowStats(window_slot_properties, nullptr, x, y, w, h);
  return answer == wxID_OK;
}

bool MainWindow::exportAnimation() {
  if (!scene) {
    noticeBox("A scene must first be created.");
    return false;
  }
  ExportWindow dialog;
  if (dialog.ShowModal() != wxID_OK) return false;
  runExport(dialog.chosenPath, dialog.chosenFormat);
  return true;
}

bool MainWindow::closeScene() {
  if (!scene || !promptToSave()) return false;
  scene->newScene(scene->width, scene->height, static_cast<int>(scene->cameraWidth),
                  static_cast<int>(scene->cameraHeight));
  scene->fileName = default_scene_file_name;
  uitracker.updateSceneWindows();
  sceneHasFile = false;
  uitracker.sceneSaved = true;
  uitracker.resetView();
  return true;
}

bool MainWindow::openScene() {
  if (!promptToSave()) return false;
  std::string path = editor_dialogs->fileSelector("Open Zelvanor Scene", last_open_path, "",
                                                    scene_wildcard, FileMode::open_existing);
  if (path.empty()) return false;
  last_open_path = path;
  return openScenePath(path);
}

namespace {

// Draws the canvas and the timeline with its level column and ruler at once,
// not at the next idle time (a modal box would hold that off).
void repaintNow(MainWindow* main) {
  main->paintEditCanvas(true);
  if (main->timingCanvas) {
    main->timingCanvas->Refresh();
    if (main->timingCanvas->buttonPanel) main->timingCanvas->buttonPanel->Refresh();
    if (main->timingCanvas->timeSlider) main->timingCanvas->timeSlider->Refresh();
    main->timingCanvas->Update();
  }
}

}  // namespace

bool MainWindow::openScenePath(const std::string& path) {
  // Pictures the file names that cannot be read are told in one message once
  // the opened scene is in every window.
  PictureFailureBatch pictureFailures;
  Scene* old = scene;
  bool oldSaved = uitracker.sceneSaved;
  bool loaded = false;
  std::string error;
  try {
    scene = new Scene();
    // The settings are written and read back before the file, so that the
    // file's own tolerances win; the old flags survive the reset.
    saveSettings();
    uitracker.fullReset();
    loadSettings();
    loaded = readSceneFile(scene, path);
    if (!loaded) error = openErrorText(*scene, path);
  } catch (const std::bad_alloc&) {
    // The loader gives back what it read; whatever else ran out of memory
    // (the new scene's own set-up) goes with the new scene.
    loaded = false;
    error = noMemoryToOpenText(path);
  }
  if (loaded) {
    delete old;
    uitracker.sceneSaved = true;
    sceneHasFile = true;
  } else {
    // The kept scene is back in every window before the message shows, so
    // that neither the box nor its closing uncovers the empty one.
    if (scene != old) delete scene;
    scene = old;
    uitracker.sceneSaved = oldSaved;
  }
  if (scene)
    statusf("Scene: \"%s\", size: %d X %d pixels.", scene->fileName.c_str(), scene->width,
            scene->height);
  uitracker.resizeMainWindow();  // the scene's size may have changed
  uitracker.resetView();
  uitracker.updateSceneWindows();
  if (!loaded) {
    repaintNow(this);
    editor_dialogs->messageBox(error, "Error", box_ok | box_error);
  }
  return loaded;
}

bool MainWindow::saveScene() {
  if (!sceneHasFile) return saveSceneAs();
  if (!scene) {
    noticeBox("A scene must first be loaded.");
    return false;
  }
  if (!writeSceneFile(scene, scene->fileName)) {
    editor_dialogs->messageBox(saveErrorText(*scene, scene->fileName), "Save Error",
                               box_ok | box_error);
    return false;
  }
  uitracker.sceneSaved = true;
  statusf("Saved scene: \"%s\"\n size: %d X %d pixels.", scene->fileName.c_str(), scene->width,
          scene->height);
  return true;
}

bool MainWindow::saveSceneAs() {
  if (!scene) {
    noticeBox("A scene must first be loaded.");
    return false;
  }
  std::string path = editor_dialogs->fileSelector("Save Zelvanor Scene", scene->fileName, "",
                                                    scene_wildcard, FileMode::save);
  if (path.empty()) return false;
  std::string name = sceneFileName(path);
  // The selector asked about the name as typed; the extension may make it the
  // name of another file that exists.
  if (name != path && fileExists(name)) {
    BoxAnswer answer = editor_dialogs->messageBox(
        "The file \"" + name + "\" already exists.\nDo you want to replace it?", "Warning",
        box_yes_no | box_warning);
    if (answer != BoxAnswer::yes) return false;
  }
  return saveScenePath(name);
}

bool MainWindow::saveScenePath(const std::string& path) {
  // A failed write leaves the flags, the file name and the status as they were.
  std::string oldName = scene->fileName;
  if (!writeSceneFile(scene, path)) {
    scene->fileName = oldName;
    editor_dialogs->messageBox(saveErrorText(*scene, path), "Save Error", box_ok | box_error);
    return false;
  }
  sceneHasFile = true;
  uitracker.sceneSaved = true;
  statusf("Saved scene: \"%s\"\nsize: %d X %d pixels.", scene->fileName.c_str(), scene->width,
          scene->height);
  return true;
}

bool MainWindow::importLevel() {
  if (!scene) {
    noticeBox("A scene must first be opened.");
    return false;
  }
  std::string path = editor_dialogs->fileSelector("Import a Zelvanor Level", last_import_path, "",
                                                    level_wildcard, FileMode::open_existing);
  if (path.empty()) return false;
  last_import_path = path;
  size_t before = scene->levels.size();
  std::string whyNot;
  {
    CommandRoom room;  // the level's content leaves the program's room
    scene->addObject(path.c_str(), &whyNot);
  }
  if (scene->levels.size() == before) {
    std::string reason = whyNot.empty() ? "" : ": " + whyNot;
    editor_dialogs->messageBox("Could not load the level file \"" + path + "\"" + reason + ".",
                               "Load Error", box_ok | box_error);
    return false;
  }
  uitracker.sceneSaved = false;
  char text[hub_text_size + 64];
  std::snprintf(text, sizeof text, "Level loaded from file \"%s\".", path.c_str());
  uitracker.setStatusText(text);
  uitracker.updateSceneWindows();
  return true;
}

bool MainWindow::loadImage() {
  if (!scene || !timingCanvas || !timingCanvas->buttonPanel) return false;
  // The level exists before the file dialog shows, and stays when it is cancelled.
  scene->addObjectType(level_kind_image);
  uitracker.sceneSaved = false;
  uitracker.updateLevelPanel();
  wxCommandEvent none;
  timingCanvas->buttonPanel->loadImage(none);
  uitracker.updateTimingWindow(0);
  uitracker.updateLayerWindow();
  return true;
}

bool MainWindow::loadSound() {
  if (!playerFrame || !playerFrame->panel) return false;
  wxCommandEvent none;
  playerFrame->panel->loadSound(none);
  return true;
}
