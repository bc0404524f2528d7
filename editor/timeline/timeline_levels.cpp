// The timeline's level column: one row per level with its visibility, lock
// and simplified-display toggles, drag to reorder, and the level commands of
// its context menu (save, rename, duplicate, delete, centre camera, load
// pictures).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "editor/hub.h"
#include "editor/timeline/timeline.h"
#include "geometry/flags.h"
#include "geometry/names.h"
#include "model/image_buffer.h"
#include "model/scene.h"

namespace {

constexpr int toggle_band = 16;   // width of each toggle icon
constexpr int name_band_x = 48;   // names start here: presses there choose the level

bool isCamera(const ZVBaseObject* level) { return level->kind == level_kind_camera; }

void flipLevelFlag(ZVBaseObject* level, unsigned request) {
  unsigned bit = request & ~kind_level;
  if (level->flags & bit)
    level->deFlag(request);
  else
    level->addFlag(request);
}

// Flag request of the toggle under x; 0 outside the toggles.
unsigned toggleAt(int x) {
  if (x < 0) return 0;
  if (x < toggle_band) return kind_level | flag_hidden;
  if (x < 2 * toggle_band) return kind_level | flag_locked;
  if (x < 3 * toggle_band) return kind_level | flag_simplified;
  return 0;
}

void afterLevelListChange(int erase) {
  uitracker.updateLevelPanel();
  uitracker.updateTimingWindow(erase);
  uitracker.updateLayerWindow();
}

}  // namespace

std::string levelFileName(const std::string& chosen) {
  std::string name = chosen;
  if (name.size() >= 4) {
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == ".zvl") name.resize(name.size() - 4);
  }
  return name + ".zvl";
}

ZVBaseObject* LevelColumn::getObject(int y) {
  if (!scene || y < 0) return nullptr;
  size_t k = static_cast<size_t>(y / timeline_row_height);
  return k < scene->levels.size() ? scene->levels[k] : nullptr;
}

std::string LevelColumn::tipAt(int x, int y) {
  ZVBaseObject* level = getObject(y);
  if (!level || x < 0) return "";
  if (x >= name_band_x) return "Right click for more options.";
  if (isCamera(level)) return "";
  if (x < toggle_band) return "Show or hide this level.";
  if (x < 2 * toggle_band) return "Lock or unlock this level to prevent or allow editing it.";
  return "Toggle showing the level in a simplified form.";
}

LevelColumn::PressResult LevelColumn::press(int x, int y, bool right) {
  downX = x;
  downY = y;
  dropTarget = nullptr;
  timeline_state.dragType = timeline_drag_none;
  timeline_state.downType = timeline_down_level;
  if (!scene) return PressResult::repaint;
  ZVBaseObject* level = getObject(y);
  if (x >= name_band_x) {
    if (!level) {
      scene->setCurrObject(-1);
      return PressResult::repaint;
    }
    scene->setCurrObject(level->id);
  }
  if (!level) return PressResult::repaint;
  if (right) {
    // The menu's commands act on the current level: the row clicked.
    if (scene->currObject != level) scene->setCurrObject(level->id);
    return PressResult::menu;
  }
  unsigned request = isCamera(level) ? 0 : toggleAt(x);
  if (request) {
    flipLevelFlag(level, request);
    scene->elementsDirty = true;
    uitracker.updateEditWindow(0);
  }
  return PressResult::repaint;
}

bool LevelColumn::doubleClick(int x, int y) {
  if (!scene || x < name_band_x) return false;
  ZVBaseObject* level = getObject(y);
  if (!level) return false;
  scene->setCurrObject(level->id);
  changeObjectName();
  return true;
}

bool LevelColumn::drag(int x, int y) {
  if (!scene || timeline_state.downType != timeline_down_level) return false;
  if (downX != INT_MAX) {
    int tolerance = uitracker.dragTolerance;
    if (std::abs(x - downX) <= tolerance && std::abs(y - downY) <= tolerance) return false;
    downX = downY = INT_MAX;
  }
  ZVBaseObject* under = getObject(y);
  if (under == dropTarget && timeline_state.dragType == timeline_drag_level) return false;
  dropTarget = under;
  timeline_state.dragType = timeline_drag_level;
  return true;
}

void LevelColumn::release() {
  bool dragged = timeline_state.dragType == timeline_drag_level;
  if (scene && dragged) {
    if (scene->currObject && scene->currObject != dropTarget) {
      scene->moveCurrObject(dropTarget);
      uitracker.updateEditWindow(0);
      uitracker.updateTimingWindow(0);
    }
    uitracker.updatePrompt();
  }
  dropTarget = nullptr;
  timeline_state.dragType = timeline_drag_none;
  timeline_state.downType = timeline_down_none;
}

MenuLayout LevelColumn::contextMenu() {
  MenuLayout menu;
  if (!scene || !scene->currObject) return menu;
  ZVBaseObject* level = scene->currObject;
  menu.title = level->name;
  if (level->kind == level_kind_camera) {
    menu.add(cmd_center_camera, "&Center Camera");
    menu.separator();
  }
  if (level->kind == level_kind_image) {
    menu.add(cmd_load_image, "&Load Image(s)...");
    menu.separator();
  }
  menu.add(cmd_rename_level, "&Rename...");
  menu.add(cmd_add_key_to_end, "&Add Empty Key Frame to End");
  menu.separator();
  menu.add(cmd_save_level, "&Export/Save Level...");
  menu.separator();
  menu.add(cmd_duplicate_level, "&Duplicate");
  menu.add(cmd_delete_level, "&Delete");
  menu.separator();
  menu.add(cmd_new_camera_level, "&New Camera Level",
           "Create a new camera level.  NOTE: Only the highest level camera will be used.");
  menu.add(cmd_new_cleanup_level, "&New Clean up Level",
           "Create a new clean up level (ink, paint, automatic tweening with motion control)");
  menu.add(cmd_new_pencil_level, "&New Ruff Level", "Create a new ruff drawing level");
  menu.add(cmd_new_image_level, "&New Image/Background Level",
           "Create a new image level (background, forground, midground etc.");
  return menu;
}

bool LevelColumn::command(int id) {
  switch (id) {
    case cmd_save_level: saveObjectAs(); return true;
    case cmd_center_camera: centerCamera(); return true;
    case cmd_rename_level: changeObjectName(); return true;
    case cmd_duplicate_level: copyObject(); return true;
    case cmd_delete_level: deleteObject(); return true;
    case cmd_load_image: loadImage(); return true;
    default: return false;
  }
}

void LevelColumn::saveObjectAs() {
  ZVBaseObject* level = scene ? scene->currObject : nullptr;
  if (!level) {
    editor_dialogs->message("An object must be selected to save it.", "Save Error");
    return;
  }
  std::string chosen = editor_dialogs->fileSelector("Save Zelvanor Level", level->fileName, "zvl",
                                                    "Zelvanor Level files (*.zvl)|*.zvl",
                                                    FileMode::save);
  if (chosen.empty()) return;
  std::string path = levelFileName(chosen);
  // A failed write must not pass for a saved level.
  // The system's reason goes on the next line, as in the scene's box.
  if (!level->save(path.c_str())) {
    std::string text = "The level could not be saved to \"" + path + "\".";
    if (!level->saveError.empty()) text += "\n" + level->saveError;
    editor_dialogs->message(text, "Save Error");
  }
}

void LevelColumn::centerCamera() {
  if (!scene) return;
  ZVCameraFrame* key = scene->getCurrCameraKeyFrame();
  if (!key) return;
  key->resetCamera();
  scene->currObject->resetInterp();
  scene->elementsDirty = true;
  uitracker.updateEditWindow(0);
}

void LevelColumn::changeObjectName() {
  ZVBaseObject* level = scene ? scene->currObject : nullptr;
  if (!level) {
    editor_dialogs->message("An object must be selected to have it's name changed.", "Rename Error");
    return;
  }
  std::string answer;
  if (!editor_dialogs->textEntry("Enter the new name:", "Rename Character", level->name, &answer))
    return;
  if (answer.empty()) return;
  level->setName(answer.c_str());
  uitracker.updateLevelPanel();
  uitracker.updateTimingWindow(0);
}

void LevelColumn::copyObject() {
  ZVBaseObject* level = scene ? scene->currObject : nullptr;
  if (!level) {
    editor_dialogs->message("An object must first be selected to be duplicated.", "Duplication Error");
    return;
  }
  scene->duplicateObject(level);
  scene->update(1);
  afterLevelListChange(0);
}

void LevelColumn::deleteObject() {
  if (!scene || !scene->currObject) {
    editor_dialogs->message("An object must first be selected to be deleted.", "Deletion Error");
    return;
  }
  scene->deleteCurrObject();
  scene->update(1);
  afterLevelListChange(1);
}

void LevelColumn::loadImage() {
  ZVRasterObject* level = scene ? scene->getCurrRasterObject() : nullptr;
  if (!level) {
    editor_dialogs->message("An object must be selected in order to load an image.", "Load Error");
    return;
  }
  std::string path = editor_dialogs->fileSelector("Load Image(s) to Level", "", "",
                                                  "Image file (*.*)|*.*", FileMode::open);
  if (path.empty()) return;
  std::printf("Files to load: %s\n", path.c_str());
  // Only a number in the file's own name makes a sequence, not one in a folder.
  int digit = getRightMostDigitIndex(path);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && digit >= 0 && static_cast<size_t>(digit) < slash) digit = -1;
  int hold = std::max(scene->holdFrames, 0);
  bool sequence = false;
  // A name the scene file cannot hold is refused by the level's load with its
  // reason: no sequence question before that.
  if (digit >= 0 && Scene::isStorableImagePath(path.c_str())) {
    std::string next = incrementFileName(digit, path);
    if (FILE* f = std::fopen(next.c_str(), "rb")) {
      std::fclose(f);
      sequence = editor_dialogs->askImageSequence();
    }
  }
  {
    PictureFailureBatch failures;  // a sequence's unreadable files, in one message
    if (sequence)
      level->loadImageSequence(path.c_str());
    else
      level->loadImage(path.c_str(), hold);
  }
  scene->update(1);
  uitracker.updateTimingWindow(0);
  uitracker.updateEditWindow(0);
}
