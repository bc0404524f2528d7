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

// Handles of the selection box, as its pick names them.
constexpr int handle_rotate = 9;
constexpr int handle_side = 10;    // middles of the left and right sides
constexpr int handle_bottom = 11;  // middle of the bottom side
constexpr int handle_corner = 12;
constexpr int handle_centre = 13;

CanvasCursor cursorForHandle(int handle) {
  switch (handle) {
    case handle_rotate: return CanvasCursor::rotate;
    case handle_side:
    case handle_bottom:
    case handle_corner: return CanvasCursor::scale;
    case handle_centre: return CanvasCursor::pan;
    default: return CanvasCursor::arrow;
  }
}

// One drag step by the handle of the press; false for a state that drags nothing.
bool dragHandle(SelectionBox& box, unsigned state, const ToolEvent& e) {
  if (state < handle_rotate || state > handle_centre) return false;
  if (!uitracker.dragUndoTaken) {
    scene->pushActionCurr();
    uitracker.dragUndoTaken = true;
  }
  switch (state) {
    case handle_rotate: box.rotate(e.x, e.y); break;
    case handle_side: box.scaleW(e.x); break;
    case handle_bottom: box.scaleH(e.y); break;
    case handle_corner:
      if (e.shift) box.scale(e.x, e.y);
      else box.scaleWH(e.x, e.y);
      break;
    default: box.panXY(e.x, e.y); break;
  }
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
    canvas.cursor = cursorForHandle(handle);
  } else if (uitracker.dragState) {
    canvas.cursor = cursorForHandle(static_cast<int>(uitracker.dragState));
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
