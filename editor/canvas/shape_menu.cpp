// The shape menu's items and its command.
#include "editor/canvas/shape_menu.h"

#include <cstdio>
#include <cstring>

#include "editor/hub.h"
#include "editor/canvas/tool_canvas.h"
#include "geometry/names.h"

namespace {

void chooseRegion(BSRegion* region, bool all, ZVCharacterObject* level) {
  if (uitracker.paintMenuOpen) {
    region->fillColor = uitracker.paintColor;
    level->resetInterp();
  } else if (all) {
    region->flags |= flag_selected;
  } else {
    region->flags ^= flag_selected;
  }
}
}  // namespace

ShapeMenu buildShapeMenu(ZVCharacterFrame* frame, const unsigned* hits, unsigned count,
                         bool paintMenuOpen) {
  ShapeMenu menu;
  BSRegion* first = nullptr;
  for (unsigned i = 0; i < count && menu.labels.size() < shape_menu_max_items; i++) {
    if (pickKind(hits[i]) != pick_region) continue;
    int id = pickId(hits[i]);
    BSRegion* region = frame->getRegion(id);
    if (!region) continue;
    // The display form is made on a copy: the node keeps its stored name.
    std::string name = frame->layers.getName(kind_regions, id, frame->levelId);
    std::vector<char> label(name.begin(), name.end());
    label.push_back('\0');
    revertName(label.data());
    menu.labels.push_back(label.data());
    menu.regionIds.push_back(id);
    if (!first) first = region;
  }
  menu.allLabel = paintMenuOpen ? "Color All Shapes" : "Select All Shapes";
  menu.tooMany = menu.labels.size() == shape_menu_max_items;
  if (!menu.tooMany && menu.labels.size() == 1) menu.single = first;
  return menu;
}

void showShapeMenuNote(ToolCanvas& canvas, const ShapeMenu& menu) {
  if (!menu.tooMany) return;
  char text[128];
  std::snprintf(text, sizeof text, shape_menu_note_format, shape_menu_max_items,
                shape_menu_max_items);
  canvas.showMessage(shape_menu_note_title, text, false);
}

void selectRegionFromList(ToolCanvas& canvas, int id) {
  if (!scene) return;
  ZVCharacterObject* level = scene->getCurrCharacterObject();
  ZVCharacterFrame* frame = scene->getCurrCharacterKeyFrame();
  if (!level || !frame) return;
  if (id == shape_menu_all_id) {
    for (int regionId : canvas.shapeChoices) {
      BSRegion* region = frame->getRegion(regionId);
      if (!region) return;
      chooseRegion(region, true, level);
    }
  } else if (id >= 0 && id < static_cast<int>(canvas.shapeChoices.size())) {
    BSRegion* region = frame->getRegion(canvas.shapeChoices[id]);
    if (!region) return;
    chooseRegion(region, false, level);
  } else {
    return;
  }
  uitracker.updateEditWindow(0);
}
