// The main window's command dispatch (a menu id to its command), the window
// events that lead to commands, and the exit road.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/about_splash.h"
#include "app/command_tables.h"
#include "app/commands.h"
#include "app/edit_commands.h"
#include "app/main_window.h"
#include "app/settings_hooks.h"
#include "editor/hub.h"
#include "model/memory_room.h"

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

// An edit of the scene from the menu runs as a command (model/memory_room.h):
// one that runs out of memory is given up, with the scene as the level's undo
// state left it, and the user is told once it has ended.
template <class Edit>
bool runEdit(Edit edit) {
  try {
    CommandRoom room;
    edit();
  } catch (const std::bad_alloc&) {
    std::printf("Error in MainWindow::runCommand(). Out of memory.\n");
    uitracker.tellNotEnoughMemory(no_memory_for_command_message);
  }
  return true;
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
    case cmd_new_image: return runEdit([id] { addLevel(id - cmd_add_level_menu); });
    case cmd_undo:
    case cmd_redo: return runEdit([id] { undoOrRedo(id == cmd_undo); });
    case cmd_copy: return runEdit(copySelection);
    case cmd_paste: return runEdit(pasteCopied);
    case cmd_delete: return runEdit(deleteSelection);
    case cmd_regions_to_all: return runEdit(copyShapesToAllFrames);
    case cmd_tools_left:
    case cmd_tools_right: toolDoc(id == cmd_tools_left); return true;
    case cmd_prompt_next: uitracker.promptNext(); return true;
    case cmd_help: openHelpPage(); return true;
    case cmd_play: playOrStop(); return true;
    case cmd_step_forward:
    case cmd_step_backward: return runEdit([id] { stepFrame(id == cmd_step_forward); });
    default: break;
  }
  if (id >= cmd_tool_first && id <= cmd_tool_last) {
    chooseToolCommand(id - cmd_tool_first);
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
