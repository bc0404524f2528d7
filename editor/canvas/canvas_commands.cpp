// Commands of the canvas's context menus: delete the selection, and delete,
// flip or show/hide the curve the edit tool picked (the hub's warpCurve).
#include "editor/hub.h"
#include "editor/canvas/tool_canvas.h"

namespace {
constexpr unsigned delete_selection_word = word_delete_selection;

// The picked curve's slot in the current clean-up key frame; -1 when the curve
// is not there.
int pickedCurveSlot(ZVCharacterFrame* key) {
  BSpline* curve = uitracker.warpCurve;
  if (!curve || !key) return -1;
  int id = curve->id;
  if (id < 0 || id >= key->getNumCurveSlots() || key->curves[id] != curve) return -1;
  return id;
}
}  // namespace

void ToolCanvas::deleteSelected() {
  if (!scene) return;
  scene->pushActionCurr();
  scene->deleteElements(delete_selection_word);
  scene->setDstPos(scene->dstPos);
  uitracker.setStatusText("Selected items have been\n deleted.");
  uitracker.updateEditWindow(0);
  uitracker.updateLayerWindow();
}

void ToolCanvas::deleteCurrCurve() {
  if (!scene) return;
  ZVCharacterFrame* key = scene->getCurrCharacterKeyFrame();
  int id = pickedCurveSlot(key);
  if (id < 0) return;
  scene->pushActionCurr();
  key->replaceCurve(nullptr, id);
  uitracker.warpCurve = nullptr;
  scene->elementsDirty = true;
  // In-betweens must not go on showing the deleted line.
  scene->getCurrCharacterObject()->resetInterp();
  uitracker.updateLayerWindow();
  uitracker.updateEditWindow(0);
}

void ToolCanvas::flipCurrCurve() {
  if (!scene || !uitracker.warpCurve) return;
  ZVCharacterObject* level = scene->getCurrCharacterObject();
  if (!level) return;
  scene->pushActionCurr();
  uitracker.warpCurve->swap();
  level->resetInterp();
  uitracker.warpCurve = nullptr;
  uitracker.updateEditWindow(0);
  uitracker.setStatusText("Line orientation flipped.");
}

void ToolCanvas::toggleCurveVisibility() {
  BSpline* curve = uitracker.warpCurve;
  if (!curve || !scene) return;
  scene->pushActionCurr();
  if (curve->flags & flag_hidden) {
    curve->flags &= ~flag_hidden;
    uitracker.setStatusText("Line is now visible.");
  } else {
    curve->flags |= flag_hidden;
    uitracker.setStatusText("Line is now invisible.");
  }
  // In-betweens follow the line's new visibility.
  if (ZVCharacterObject* level = scene->getCurrCharacterObject()) level->resetInterp();
  uitracker.warpCurve = nullptr;
  uitracker.updateEditWindow(0);
}

void ToolCanvas::matchCurvesToBones() {
  if (scene) scene->matchCurvesToBones(flag_selected);
}

bool ToolCanvas::runCommand(int id) {
  switch (id) {
    case canvas_delete_selected_id: deleteSelected(); return true;
    case canvas_delete_curve_id: deleteCurrCurve(); return true;
    case canvas_flip_curve_id: flipCurrCurve(); return true;
    case canvas_match_bones_id: matchCurvesToBones(); return true;
    case canvas_toggle_visibility_id: toggleCurveVisibility(); return true;
    default: return false;
  }
}
