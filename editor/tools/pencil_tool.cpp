// The pencil tool: a left drag adds pressure points to the current pencil key
// frame's brush (one undo snapshot at the first drag step); the release closes
// the stroke with the hub's pencil colour and widths.
#include "editor/hub.h"
#include "editor/tools/tools.h"

PencilToolState pencil_tool_state;

namespace {

// The key frame at or before the position; a left press inside the timeline
// makes one where there is none (without an undo snapshot).
ZVPencilFrame* pencilKeyFrame(ZVPencilObject* level, const ToolEvent& event) {
  ZVPencilFrame* frame = scene->getCurrPencilKeyFrame();
  if (frame) return frame;
  int pos = scene->dstPos;
  if (!event.isLeftPress() || pos < 0 || pos >= scene->getTimeLength()) return nullptr;
  level->addNewKeyAt(pos);
  frame = scene->getCurrPencilKeyFrame();
  if (!frame) return nullptr;
  scene->update(1);
  uitracker.updateTimingWindow(0);
  return frame;
}

}  // namespace

void mousePencil(ToolCanvas& canvas, const ToolEvent& event) {
  PencilToolState& s = pencil_tool_state;
  if (!scene) return;
  scene->deFlag(word_clear_curve_highlight);
  ZVPencilObject* level = scene->getCurrPencilObject();
  if (!level) return;
  if (refuseHiddenOrLocked(canvas, level, event)) return;
  ZVPencilFrame* frame = pencilKeyFrame(level, event);
  if (!frame) return;

  if (event.isLeftPress()) {
    if (!canvas.hasCapture()) canvas.captureMouse();
    s.onDrag = false;
  } else if (event.isLeftRelease()) {
    uitracker.dragUndoTaken = false;
    s.ribbon.reset();
    if (canvas.hasCapture()) canvas.releaseMouse();
    if (s.onDrag) {
      frame->brush->endPoint();
      uitracker.updateEditWindow(0);
    }
    s.onDrag = false;
  } else if (event.isLeftDrag()) {
    s.onDrag = true;
    takeDragSnapshot();
    frame->brush->addPoint(event.x, event.y, canvas.pressure);
    const Color& c = uitracker.pencilColor;
    double rgba[4] = {c.redD, c.greenD, c.blueD, canvas.rawPressure};
    RibbonSegment segment;
    if (ribbonStep(s.ribbon, event.x - canvas.view.panX, event.y - canvas.view.panY,
                   pencilHalfWidth(canvas.pressure), canvas.view.zoom, &segment))
      canvas.drawRibbon(segment, rgba);
  }
}
