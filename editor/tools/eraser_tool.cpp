// The eraser tool: each left press takes one undo snapshot; the press and
// every drag step mark the brush points within half the pencil width at the
// event's pressure as erased; the release removes them, splitting strokes.
#include "editor/hub.h"
#include "editor/tools/tools.h"

EraserToolState eraser_tool_state;

void mouseEraser(ToolCanvas& canvas, const ToolEvent& event) {
  EraserToolState& s = eraser_tool_state;
  if (!scene) return;
  scene->deFlag(word_clear_curve_highlight);
  ZVPencilObject* level = scene->getCurrPencilObject();
  if (!level) return;
  if (refuseHiddenOrLocked(canvas, level, event)) return;
  ZVPencilFrame* frame = scene->getCurrPencilKeyFrame();  // the eraser never makes a key
  if (!frame) return;

  if (event.isLeftPress()) {
    if (!canvas.hasCapture()) canvas.captureMouse();
    scene->pushActionCurr();
    frame->brush->erasePoint(event.x, event.y, canvas.pressure);
  } else if (event.isLeftRelease()) {
    s.ribbon.reset();
    if (canvas.hasCapture()) canvas.releaseMouse();
    frame->brush->cleanUp();
    uitracker.updateEditWindow(0);
  } else if (event.isLeftDrag()) {
    frame->brush->erasePoint(event.x, event.y, canvas.pressure);
    double rgba[4] = {1.0, 1.0, 1.0, canvas.rawPressure};
    RibbonSegment segment;
    if (ribbonStep(s.ribbon, event.x - canvas.view.panX, event.y - canvas.view.panY,
                   pencilHalfWidth(canvas.pressure), canvas.view.zoom, &segment))
      canvas.drawRibbon(segment, rgba);
  }
}
