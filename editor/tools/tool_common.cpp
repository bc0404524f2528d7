// What the drawing tools share: the locked-level check, the press/drag latch,
// the XOR rubber box, the once-per-drag snapshot, the in-between made a key,
// the warp step and the selection-box handles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/hub.h"
#include "editor/tools/tools.h"
#include "model/file_limits.h"
#include "model/selection_box.h"

namespace {
constexpr const char* locked_level_message =
    "The current level \"%s\" is locked or invisible.\nYou may change these options in the "
    "timing window.";
}  // namespace

bool refuseHiddenOrLocked(ToolCanvas& canvas, ZVBaseObject* level, const ToolEvent& event) {
  if (!(level->flags & level_hidden_or_locked)) return false;
  // Every event is refused, not only button events: a drag that began before
  // the level was locked must not go on editing it.
  if (event.isButtonEvent()) {
    char text[512];
    std::snprintf(text, sizeof text, locked_level_message, level->name.c_str());
    canvas.showMessage(cannot_perform_title, text, false);
    uitracker.reset();
  }
  return true;
}

double pencilHalfWidth(double pressure) {
  return (uitracker.pencilWidthSmall +
          (uitracker.pencilWidthLarge - uitracker.pencilWidthSmall) * pressure) / 2.0;
}

bool DragLatch::pastTolerance(double x, double y, double zoom) const {
  double tolerance = uitracker.dragTolerance / zoom;
  return std::fabs(x - downX) > tolerance || std::fabs(y - downY) > tolerance;
}

bool DragLatch::follow(double x, double y, double zoom) {
  if (!dragging && pastTolerance(x, y, zoom)) dragging = true;
  return dragging;
}

void makeInBetweenAKey(ZVCharacterObject* level) {
  int pos = scene->dstPos;
  scene->pushActionCurr();
  level->tweenToKey(pos);
  scene->setDstPos(pos);
  uitracker.updateTimingWindow(0);
}

void takeDragSnapshot() {
  if (uitracker.dragUndoTaken) return;
  scene->pushActionCurr();
  uitracker.dragUndoTaken = true;
}

void warpCurveByDragStep(ToolCanvas& canvas, ZVCharacterObject* level, const ToolEvent& e) {
  BSpline* curve = uitracker.warpCurve;
  curve->warp(uitracker.warpPointA, uitracker.warpPointB, uitracker.warpWeight,
              e.x - uitracker.dragLastX, e.y - uitracker.dragLastY, e.ctrl ? 1 : 0);
  // Repeated width drags have no end of their own: widths and points stop
  // where a scene file still holds them.
  for (int i : {uitracker.warpPointA, uitracker.warpPointB}) {
    if (i < 0 || i >= curve->numKnots - 2) continue;
    BSRatPoint& p = curve->points[i];
    p.width = std::min(p.width, file_max_magnitude);
    p.x = std::clamp(p.x, -file_max_magnitude, file_max_magnitude);
    p.y = std::clamp(p.y, -file_max_magnitude, file_max_magnitude);
  }
  level->resetInterp();
  uitracker.dragLastX = e.x;
  uitracker.dragLastY = e.y;
  canvas.repaint();
}

CanvasCursor cursorForBoxHandle(int handle) {
  switch (handle) {
    case box_handle_rotate: return CanvasCursor::rotate;
    case box_handle_side:
    case box_handle_bottom:
    case box_handle_corner: return CanvasCursor::scale;
    case box_handle_centre: return CanvasCursor::pan;
    default: return CanvasCursor::arrow;
  }
}

void dragSelectionBoxHandle(SelectionBox& box, int handle, const ToolEvent& e) {
  switch (handle) {
    case box_handle_rotate: box.rotate(e.x, e.y); break;
    case box_handle_side: box.scaleW(e.x); break;
    case box_handle_bottom: box.scaleH(e.y); break;
    case box_handle_corner:
      if (e.shift) box.scale(e.x, e.y);
      else box.scaleWH(e.x, e.y);
      break;
    case box_handle_centre: box.panXY(e.x, e.y); break;
    default: break;
  }
}

void XorRubberBox::erase(ToolCanvas& canvas) {
  if (!shown) return;
  canvas.drawXORBox(x1, y1, x2, y2);  // drawn again: erased
  shown = false;
}

void XorRubberBox::show(ToolCanvas& canvas, double fromX, double fromY, double toX, double toY) {
  erase(canvas);
  x1 = fromX - canvas.view.panX;
  y1 = fromY - canvas.view.panY;
  x2 = toX - canvas.view.panX;
  y2 = toY - canvas.view.panY;
  canvas.drawXORBox(x1, y1, x2, y2);
  shown = true;
}
