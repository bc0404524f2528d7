// The image handler: places the picture of the current image level's key
// frame through the scene's selection box. The key frame is selected at every
// event, so the box holds the picture; a left press on one of the box's
// handles starts a drag that rotates, scales or moves the picture, with one
// undo snapshot per drag; the release refits the box.
#include "editor/hub.h"
#include "editor/tools/tools.h"
#include "model/selection_box.h"

ImageToolState image_tool_state;

namespace {

// One drag step by the handle of the press; false for a state that drags nothing.
bool dragHandle(SelectionBox& box, unsigned state, const ToolEvent& e) {
  if (state < box_handle_rotate || state > box_handle_centre) return false;
  takeDragSnapshot();
  dragSelectionBoxHandle(box, static_cast<int>(state), e);
  return true;
}

}  // namespace

void mouseEditImage(ToolCanvas& canvas, const ToolEvent& e) {
  ImageToolState& s = image_tool_state;
  if (!scene || !scene->selectionBox) return;
  ZVRasterObject* level = scene->getCurrRasterObject();
  if (!level) return;
  if (refuseHiddenOrLocked(canvas, level, e)) return;
  ZVRasterFrame* key = scene->getCurrRasterKeyFrame();
  if (!key || !key->getImage()) return;
  key->flags |= flag_selected;

  int handle = 0;
  if (!s.latch.dragging && !e.shift && uitracker.selectionBoxActive) {
    double tolerance = uitracker.selectionTolerance;
    handle = canvas.pickSelectionBoxHandle(e.x, e.y, tolerance, tolerance);
    canvas.cursor = cursorForBoxHandle(handle);
  } else if (uitracker.dragState) {
    canvas.cursor = cursorForBoxHandle(static_cast<int>(uitracker.dragState));
  }

  if (e.isPress()) {
    if (e.button != ToolButton::left) return;
    s.latch.press(e.x, e.y);
    if (!canvas.hasCapture()) canvas.captureMouse();
    if (handle) uitracker.dragState = static_cast<unsigned>(handle);
    uitracker.dragLastX = e.x;
    uitracker.dragLastY = e.y;
    return;
  }
  if (e.isRelease()) {
    if (e.button == ToolButton::left) {
      uitracker.dragUndoTaken = false;
      if (canvas.hasCapture()) canvas.releaseMouse();
      uitracker.reset();
      uitracker.selectionBoxActive = scene->selectionBox->setup() != 0;
      canvas.repaint();
    }
    s.latch.end();
    return;
  }
  if (e.type != ToolEventType::motion || !e.anyButtonDown()) return;
  if (!s.latch.follow(e.x, e.y, canvas.view.zoom) || !e.leftDown) return;
  if (dragHandle(*scene->selectionBox, uitracker.dragState, e)) canvas.repaint();
}
