// The menu bar, the command handlers and the scene file commands.
#include <wx/menu.h>

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/about_splash.h"
#include "app/commands.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/player_window.h"
#include "app/scene_files.h"
#include "app/settings_hooks.h"
#include "editor/hub.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/base_object.h"

namespace {

constexpr const char* scene_wildcard = "Zelvanor Scene files (*.zvs)|*.zvs";
constexpr const char* level_wildcard = "Zelvanor Level files (*.zvl)|*.zvl";

struct ViewItem {
  int id;
  unsigned flag;
  void (UITracker::*toggle)();
};
const ViewItem view_items[] = {
    {cmd_show_pencil, disp_pencil, &UITracker::showPencil},
    {cmd_show_ink, disp_curves, &UITracker::showCurves},
    {cmd_show_regions, disp_regions, &UITracker::showRegions},
    {cmd_show_skeleton, disp_skeleton, &UITracker::showSkeleton},
    {cmd_show_paths, disp_paths, &UITracker::showPaths},
    {cmd_transparency, disp_transparent, &UITracker::showTransparent},
    {cmd_onion_skin, disp_onion_skin, &UITracker::showOnionSkin},
    {cmd_through_camera, disp_through_camera, &UITracker::lookThroughCamera},
    {cmd_highlight, disp_highlight, &UITracker::showHighlight},
};

// The hub's commands without arguments, by menu id.
struct HubCommand {
  int id;
  void (UITracker::*run)();
};
const HubCommand hub_commands[] = {
    {cmd_prompt_prev, &UITracker::promptPrev},     {cmd_prompt_record, &UITracker::promptRecord},
    {cmd_prompt_stop, &UITracker::promptStop},     {cmd_prompt_insert, &UITracker::promptInsert},
    {cmd_prompt_skip, &UITracker::promptSkip},     {cmd_reset_view, &UITracker::resetView},
    {cmd_show_tween, &UITracker::showTweenWindow}, {cmd_show_player, &UITracker::showPlayerWindow},
    {cmd_show_layers, &UITracker::showLayerWindow},
    {cmd_show_recorder, &UITracker::showPromptWindow},
};

bool isPlaying() { return uitracker.animThread && uitracker.animThread->isRunning(); }

std::string last_open_path;    // default file of the next Open
std::string last_import_path;  // default file of the next Import Level

void statusf(const char* format, const char* name, int w, int h) {
  char text[hub_text_size + 96];
  std::snprintf(text, sizeof text, format, name, w, h);
  uitracker.setStatusText(text);
}

void noticeBox(const char* text) { uiServices()->messageBox(text, "Message", box_ok); }

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

void MainWindow::setupMenus() {
  wxMenu* file = new wxMenu;
  file->Append(cmd_new_scene, "&New Scene...\tCTRL+N", "Create a new Scene");
  file->Append(cmd_open_scene, "&Open Scene...\tCTRL+O", "Open a Zelvanor project");
  file->Append(cmd_close_scene, "&Close Scene\tCTRL+W", "Close the current scene.");
  file->Append(cmd_save_scene, "&Save Scene...\tCTRL+S", "Save a Zelvanor project");
  file->Append(cmd_save_scene_as, "Save Scene &As...\tCTRL+SHIFT+S", "Save a Zelvanor project");
  file->AppendSeparator();
  file->Append(cmd_export, "&Export Animation...\tCTRL+E", "Export the scene as an animation");
  file->AppendSeparator();
  file->Append(cmd_import_images, "&Import Image(s) into New Level...",
               "Load an image in a new Image Level.");
  file->Append(cmd_import_audio, "&Import Audio...", "Load an audio file (*.wav)");
  file->Append(cmd_import_level, "&Import Zelvanor Level...",
               "Load a Zelvanor clean up, ruff, camera, overlay, background, or sound layer");
  file->AppendSeparator();
  file->Append(cmd_exit, "E&xit", "Exit Zelvanor");

  wxMenu* edit = new wxMenu;
  edit->Append(cmd_undo, "&Undo\tCTRL+Z", "Undo the last action on the current level.");
  edit->Append(cmd_redo, "&Redo\tCTRL+Y", "Redo any undone actions on the current level.");
  edit->Append(cmd_copy, "&Copy\tCTRL+C", "Copy the selected items");
  edit->Append(cmd_paste, "&Paste\tCTRL+V", "Paste the items that were most recently copied");
  edit->Append(cmd_delete, "&Delete\tDEL", "Delete the selected items.");
  edit->AppendSeparator();
  wxMenu* levels = new wxMenu;
  levels->Append(cmd_new_camera, "&Camera",
                 "Create a new camera level.  NOTE: Only the highest level camera will be used.");
  levels->Append(cmd_new_cleanup, "&Clean Up",
                 "Create a new clean up (ink, paint, automatic tweening with motion control)");
  levels->Append(cmd_new_pencil, "&Pencil/Ruff", "Create a new ruff drawing level");
  levels->Append(cmd_new_image, "&Image/Background",
                 "Create a new image level (background, forground, midground etc.");
  edit->Append(cmd_add_level_menu, "&Add New Level", levels,
               "Create a new level in the timeline (new clean up, ruff, backgrounds etc.)");
  edit->AppendSeparator();
  edit->Append(cmd_properties_scene, "Properties...", "Customize settings and scene properties.");

  viewMenu = new wxMenu;
  viewMenu->Append(cmd_reset_view, "Reset view\tHOME", "Resets the viewing of the scene.");
  viewMenu->AppendSeparator();
  viewMenu->AppendCheckItem(cmd_show_pencil, "Show Pencil", "Show or hide the pencil lines");
  viewMenu->AppendCheckItem(cmd_show_ink, "Show Ink", "Show or hide the inked curves");
  viewMenu->AppendCheckItem(cmd_show_regions, "Show Painted Shapes",
                            "Show or hide the colored shapes");
  viewMenu->AppendCheckItem(cmd_show_skeleton, "Show Skeleton", "Show or hide the skeleton");
  viewMenu->AppendCheckItem(cmd_show_paths, "Show Paths of Motion", "Show or hide the paths");
  viewMenu->AppendSeparator();
  viewMenu->AppendCheckItem(cmd_onion_skin, "Onion Skin", "Enable or disable onion skinning");
  viewMenu->AppendCheckItem(cmd_through_camera, "Look through Camera",
                            "Enable or disable looking through the camera at the scene");
  viewMenu->AppendCheckItem(cmd_transparency, "Transparency",
                            "Make the clean up level transparent so that you can see through "
                            "it to all the layers");
  viewMenu->AppendCheckItem(cmd_highlight, "Highlight on Mouse Over",
                            "Show a highlight around the curves or shapes when the mouse is on "
                            "top of them");
  viewMenu->AppendSeparator();
  viewMenu->Append(cmd_properties_view, "Properties...", "Change the viewing properties.");

  toolMenu = new wxMenu;
  toolMenu->Append(cmd_tool_first + 0, "Pencil", "Switches to the pencil tool.");
  toolMenu->Append(cmd_tool_first + 1, "Erase", "Switches to the eraser tool.");
  toolMenu->Append(cmd_tool_first + 2, "Ink", "Switches to the ink tool.");
  toolMenu->Append(cmd_tool_first + 3, "Paint", "Switches to the paint tool.");
  toolMenu->Append(cmd_tool_first + 4, "Edit", "Switches to the edit tool.");
  toolMenu->Append(cmd_tool_first + 5, "Motion", "Switches to the motion tools.");
  toolMenu->AppendSeparator();
  toolMenu->AppendRadioItem(cmd_tools_left, "Put Tools on Left",
                            "Places the tools and tool options on the left hand side.");
  toolMenu->AppendRadioItem(cmd_tools_right, "Put Tools on Right",
                            "Places the tools and tool options on the right hand side.");
  toolMenu->Check(uitracker.toolPanelWidth < 0 ? cmd_tools_right : cmd_tools_left, true);
  toolMenu->AppendSeparator();
  toolMenu->Append(cmd_regions_to_all, "&Update Shapes to All Frames",
                   "Copy the shapes from the current key frame to all the other key frames.");
  toolMenu->AppendSeparator();
  toolMenu->Append(cmd_properties_tools, "Properties...", "Customize the tool properties.");

  playMenu = new wxMenu;
  playMenu->Append(cmd_play, "&Play/Stop\tENTER", "Play the animation.");
  // Unmodified arrow keys are no menu accelerators on GTK; the keys still step
  // through the hub's key dispatcher.
  playMenu->Append(cmd_step_forward, "&Step Forward", "Advance the animation ahead one frame.");
  playMenu->Append(cmd_step_backward, "&Step Backward", "Move the animation back one frame.");

  promptMenu = new wxMenu;
  promptMenu->Append(cmd_prompt_prev, "Previous",
                     "Backup the line prompt to the previous line.");
  promptMenu->Append(cmd_prompt_next, "Next",
                     "Advance the line prompt to the next line in the frame to be drawn.");
  promptMenu->Append(cmd_prompt_record, "Record",
                     "Start recording/adding lines to this cleanup level.");
  promptMenu->Append(cmd_prompt_stop, "Stop",
                     "Stop prompting and insert new lines into this drawing.");
  promptMenu->Append(cmd_prompt_insert, "Add/Insert",
                     "Add/insert new lines into the current drawing.");
  promptMenu->Append(cmd_prompt_skip, "Skip",
                     "Skip prompted line. Do not include it in the current drawing.");
  promptMenu->AppendSeparator();
  promptMenu->Append(cmd_properties_view, "Properties...", "Change the line prompt properties.");

  wxMenu* window = new wxMenu;
  window->Append(cmd_show_player, "Player Contorls", "");
  window->Append(cmd_show_tween, "Tween Spacing", "");
  window->Append(cmd_show_recorder, "Line Recorder", "");
  window->Append(cmd_show_layers, "Shape and Line Layers", "");

  wxMenu* help = new wxMenu;
  help->Append(cmd_help, "&Launch Online Help", "Bring up the online help in a web browser.");
  help->Append(cmd_about, "&About...",
               "Learn more about this wonderful piece of software excellence.");
  help->Append(cmd_properties_keys, "&Hot Keys...",
               "Customize the hot keys for better usability.");

  wxMenuBar* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(edit, "&Edit");
  bar->Append(viewMenu, "&View");
  bar->Append(toolMenu, "&Tools");
  bar->Append(playMenu, "&Play");
  bar->Append(promptMenu, "&Line Recorder");
  bar->Append(window, "&Window");
  bar->Append(help, "&Help");
  SetMenuBar(bar);
  updateViewMenu();
  updateToolMenu();
  updatePromptMenu();
}

void MainWindow::updateViewMenu() {
  if (!viewMenu) return;
  for (const ViewItem& item : view_items)
    viewMenu->Check(item.id, (uitracker.dispFlags & item.flag) != 0);
}

namespace {

// "Label\tK" with hot key `slot` in upper case; the plain label without a key.
wxString hotKeyLabel(const char* label, int slot) {
  int code = uitracker.hotKeys[slot];
  if (code <= ' ' || code > '~') return label;
  return wxString::Format("%s\t%c", label, std::toupper(code));
}

}  // namespace

void MainWindow::updateToolMenu() {
  if (!toolMenu) return;
  static const char* const labels[] = {"Pencil", "Eraser", "Ink", "Paint/Fill", "Edit", "Motion"};
  for (int i = 0; i < 6; i++) toolMenu->SetLabel(cmd_tool_first + i, hotKeyLabel(labels[i], i));
}

void MainWindow::updatePromptMenu() {
  if (!promptMenu) return;
  struct Item {
    int id;
    const char* label;
  };
  static const Item items[] = {{cmd_prompt_prev, "Previous"}, {cmd_prompt_next, "Next"},
                               {cmd_prompt_record, "Record"}, {cmd_prompt_stop, "Stop"},
                               {cmd_prompt_insert, "Add/Insert"}, {cmd_prompt_skip, "Skip"}};
  for (int i = 0; i < 6; i++) promptMenu->SetLabel(items[i].id, hotKeyLabel(items[i].label, 6 + i));
}

void MainWindow::OnMenu(wxCommandEvent& event) {
  if (event.GetId() == wxID_EXIT) {
    OnExit();
    return;
  }
  if (!runCommand(event.GetId())) event.Skip();
}

void MainWindow::OnClose(wxCloseEvent& event) {
  // A close the desktop forces (the session ends) cannot be refused.
  if (shutDown() || !event.CanVeto()) endProcess();
  event.Veto();
}

void MainWindow::OnChar(wxKeyEvent& event) {
  // y counts from the canvas's bottom, as in the scene.
  // A key the dispatcher does not use goes on, to the menus' hot keys.
  int width = 0, height = 0;
  if (!canvasSize(&width, &height) ||
      !uitracker.handleKey(event.GetKeyCode(), event.GetX(), height - event.GetY(), key_press))
    event.Skip();
}

namespace {

// Opens the online help page in the desktop's web browser: xdg-open started
// detached, without a shell; its result is not looked at.
void openHelpPage() {
  static char program[] = "xdg-open";
  static char page[] = "https://zelvanor.example/help";
  char* args[] = {program, page, nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, args, environ) == 0)
    waitpid(child, nullptr, WNOHANG);
}

}  // namespace

bool MainWindow::shutDown() {
  saveSettings();
  if (!promptToSave()) return false;
  delete scene;
  scene = nullptr;
  return true;
}

void MainWindow::endProcess() {
  std::fflush(stdout);
  std::exit(0);
}

void MainWindow::OnExit() {
  if (shutDown()) endProcess();
}

namespace {

void refreshAfterEdit() {
  scene->setDstPos(scene->dstPos);
  uitracker.updateEditWindow(0);
  uitracker.updateTimingWindow(1);
  // Undo and redo replace the level's key frames, whose trees the layers window shows.
  uitracker.updateLayerWindow();
}

}  // namespace

bool MainWindow::runCommand(int id) {
  switch (id) {
    case cmd_exit: OnExit(); return true;
    case cmd_about: {
      AboutDialog about;
      about.ShowModal();
      return true;
    }
    case cmd_new_scene: return newScene();
    case cmd_open_scene: return openScene();
    case cmd_close_scene: return closeScene();
    case cmd_save_scene: return saveScene();
    case cmd_save_scene_as: return saveSceneAs();
    case cmd_import_level: return importLevel();
    case cmd_import_images: return loadImage();
    case cmd_import_audio: return loadSound();
    case cmd_export: return exportAnimation();
    case cmd_properties_scene: return editProperties(0);
    case cmd_properties_tools: return editProperties(1);
    case cmd_properties_view: return editProperties(2);
    case cmd_properties_keys: return editProperties(3);
    case cmd_new_camera:
    case cmd_new_cleanup:
    case cmd_new_pencil:
    case cmd_new_image:
      if (!scene) return true;
      scene->addObjectType(id - cmd_add_level_menu);
      uitracker.sceneSaved = false;
      uitracker.updateLevelPanel();
      uitracker.updateSceneWindows();
      uitracker.setStatusText("New level created.");
      return true;
    case cmd_undo:
    case cmd_redo:
      if (!scene) return true;
      if (id == cmd_undo) scene->undoActionCurr();
      else scene->redoActionCurr();
      uitracker.sceneSaved = false;
      refreshAfterEdit();
      return true;
    case cmd_copy:
      if (!scene) return true;
      scene->copySelected();
      uitracker.setStatusText("Selected elements copied.");
      return true;
    case cmd_paste:
      if (!scene) return true;
      scene->paste();
      uitracker.sceneSaved = false;
      return true;
    case cmd_delete:
      if (!scene) return true;
      scene->pushActionCurr();
      scene->deleteElements(word_delete_selection);
      uitracker.sceneSaved = false;
      scene->setDstPos(scene->dstPos);
      uitracker.setStatusText("Selected items have been\n deleted.");
      uitracker.updateEditWindow(0);
      uitracker.updateLayerWindow();
      return true;
    case cmd_regions_to_all:
      if (!scene) return true;
      scene->copyCurrRegionsToAllFrames();
      uitracker.sceneSaved = false;
      uitracker.updateEditWindow(0);
      return true;
    case cmd_tools_left:
    case cmd_tools_right: toolDoc(id == cmd_tools_left); return true;
    case cmd_prompt_next: uitracker.promptNext(); return true;
    case cmd_help: openHelpPage(); return true;
    case cmd_play:
      if (isPlaying()) uitracker.stopPlaying();
      else uitracker.play();
      return true;
    case cmd_step_forward:
    case cmd_step_backward:
      if (isPlaying()) uitracker.stopPlaying();
      if (id == cmd_step_forward) uitracker.stepNext();
      else uitracker.stepPrev();
      return true;
    default: break;
  }
  if (id >= cmd_tool_first && id <= cmd_tool_last) {
    if (scene) scene->setCurrObjectFromTool(id - cmd_tool_first);
    uitracker.setTool(id - cmd_tool_first);
    return true;
  }
  for (const HubCommand& command : hub_commands) {
    if (command.id == id) {
      (uitracker.*command.run)();
      return true;
    }
  }
  for (const ViewItem& item : view_items) {
    if (item.id == id) {
      (uitracker.*item.toggle)();
      updateViewMenu();
      return true;
    }
  }
  return false;
}

// ---- Scene files ------------------------------------------------------------------

bool MainWindow::promptToSave() {
  if (uitracker.sceneSaved || !scene) return true;
  BoxAnswer answer = uiServices()->messageBox("Would you like to save the current scene?",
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
  std::string path = uiServices()->fileSelector("Open Zelvanor Scene", last_open_path,
                                                scene_wildcard, FileMode::open);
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
  Scene* old = scene;
  bool oldSaved = uitracker.sceneSaved;
  scene = new Scene();
  // The settings are written and read back before the file, so that the
  // file's own tolerances win; the old flags survive the reset.
  saveSettings();
  uitracker.fullReset();
  loadSettings();
  bool loaded = readSceneFile(scene, path);
  std::string error;
  if (loaded) {
    delete old;
    uitracker.sceneSaved = true;
    sceneHasFile = true;
  } else {
    // The kept scene is back in every window before the message shows, so
    // that neither the box nor its closing uncovers the empty one.
    error = openErrorText(*scene, path);
    delete scene;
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
    uiServices()->messageBox(error, "Error", box_ok | box_error);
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
    uiServices()->messageBox("Could not save the scene file \"" + scene->fileName + "\".",
                             "Save Error", box_ok | box_error);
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
  std::string path = uiServices()->fileSelector("Save Zelvanor Scene", scene->fileName,
                                                scene_wildcard, FileMode::save);
  if (path.empty()) return false;
  std::string name = sceneFileName(path);
  // The selector asked about the name as typed; the extension may make it the
  // name of another file that exists.
  if (name != path && fileExists(name)) {
    BoxAnswer answer = uiServices()->messageBox(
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
    uiServices()->messageBox("Could not save the scene file \"" + path + "\".", "Save Error",
                             box_ok | box_error);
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
  std::string path = uiServices()->fileSelector("Import a Zelvanor Level", last_import_path,
                                                level_wildcard, FileMode::open);
  if (path.empty()) return false;
  last_import_path = path;
  size_t before = scene->levels.size();
  scene->addObject(path.c_str());
  if (scene->levels.size() == before) {
    uiServices()->messageBox("Could not load the level file \"" + path + "\".", "Load Error",
                             box_ok | box_error);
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
