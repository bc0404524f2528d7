// The main window's command dispatch (a menu id to its command), the window
// events that lead to commands, and the exit road.
#include <cstdio>
#include <cstdlib>

#include "app/about_splash.h"
#include "app/command_tables.h"
#include "app/commands.h"
#include "app/edit_commands.h"
#include "app/main_window.h"
#include "app/settings_hooks.h"
#include "editor/hub.h"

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
    case cmd_new_image: addLevel(id - cmd_add_level_menu); return true;
    case cmd_undo:
    case cmd_redo: undoOrRedo(id == cmd_undo); return true;
    case cmd_copy: copySelection(); return true;
    case cmd_paste: pasteCopied(); return true;
    case cmd_delete: deleteSelection(); return true;
    case cmd_regions_to_all: copyShapesToAllFrames(); return true;
    case cmd_tools_left:
    case cmd_tools_right: toolDoc(id == cmd_tools_left); return true;
    case cmd_prompt_next: uitracker.promptNext(); return true;
    case cmd_help: openHelpPage(); return true;
    case cmd_play: playOrStop(); return true;
    case cmd_step_forward:
    case cmd_step_backward: stepFrame(id == cmd_step_forward); return true;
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
