// The menu bar and the labels and checks that follow the hub's state.
#include <wx/menu.h>

#include <cctype>

#include "app/command_tables.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "editor/hub.h"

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

