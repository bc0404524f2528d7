// The zoom tool: a left click zooms in by 1.2 about the point (out with
// shift); a left drag draws a rubber box from the press point, and its
// release zooms so that the box fills the canvas, centred on it. The hub's
// zoomEditWindow snaps and clamps the result.
#include "editor/hub.h"
#include "editor/hub/hub_view.h"
#include "editor/tools/tools.h"

ZoomToolState zoom_tool_state;

namespace {

// The box from the press point to (x, y), replacing the one shown.
void showBox(ToolCanvas& canvas, double x, double y) {
  uitracker.dragState = drag_zoom_box;
  canvas.mouseX = x;
  canvas.mouseY = y;
  zoom_tool_state.box.show(canvas, uitracker.dragLastX, uitracker.dragLastY, x, y);
}

void zoomAtRelease(ToolCanvas& canvas, const ToolEvent& e) {
  // The release point stands as the press point until the next press.
  zoom_tool_state.latch.press(e.x, e.y);
  if (canvas.hasCapture()) canvas.releaseMouse();
  if (uitracker.dragState == drag_zoom_box)
    uitracker.zoomEditWindow(zoom_box, uitracker.dragLastX, uitracker.dragLastY, e.x, e.y);
  else
    uitracker.zoomEditWindow(e.shift ? zoom_out_at : zoom_in_at, e.x, e.y, e.x, e.y);
  uitracker.reset();
  canvas.repaint();
}

}  // namespace

void mouseZoom(ToolCanvas& canvas, const ToolEvent& e) {
  ZoomToolState& s = zoom_tool_state;
  canvas.cursor = e.shift ? CanvasCursor::zoomOut : CanvasCursor::zoomIn;

  if (e.type == ToolEventType::motion && e.anyButtonDown() && !e.shift) {
    if (s.latch.follow(e.x, e.y, canvas.view.zoom) && e.leftDown) showBox(canvas, e.x, e.y);
    return;
  }
  if (e.isPress()) {
    if (e.button != ToolButton::left) return;
    s.latch.press(e.x, e.y);
    if (!canvas.hasCapture()) canvas.captureMouse();
    uitracker.dragLastX = e.x;
    uitracker.dragLastY = e.y;
    s.box.erase(canvas);  // a box left by a gesture that never ended
    return;
  }
  if (e.isRelease()) {
    s.box.erase(canvas);
    if (e.button == ToolButton::left) zoomAtRelease(canvas, e);
  }
}
