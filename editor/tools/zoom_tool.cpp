// The zoom tool: a left click zooms in by 1.2 about the point (out with
// shift); a left drag draws a rubber box from the press point, and its
// release zooms so that the box fills the canvas, centred on it. The hub's
// zoomEditWindow snaps and clamps the result.
#include "editor/hub.h"
#include "editor/hub_view.h"
#include "editor/tools/tools.h"

ZoomToolState zoom_tool_state;

namespace {

void eraseBox(ToolCanvas& canvas) {
  ZoomToolState& s = zoom_tool_state;
  if (!s.boxShown) return;
  canvas.drawXORBox(s.boxX1, s.boxY1, s.boxX2, s.boxY2);  // drawn again: erased
  s.boxShown = false;
}

// The box from the press point to (x, y), replacing the one shown.
void showBox(ToolCanvas& canvas, double x, double y) {
  ZoomToolState& s = zoom_tool_state;
  uitracker.dragState = drag_zoom_box;
  canvas.mouseX = x;
  canvas.mouseY = y;
  eraseBox(canvas);
  s.boxX1 = uitracker.dragLastX - canvas.view.panX;
  s.boxY1 = uitracker.dragLastY - canvas.view.panY;
  s.boxX2 = x - canvas.view.panX;
  s.boxY2 = y - canvas.view.panY;
  canvas.drawXORBox(s.boxX1, s.boxY1, s.boxX2, s.boxY2);
  s.boxShown = true;
}

void zoomAtRelease(ToolCanvas& canvas, const ToolEvent& e) {
  ZoomToolState& s = zoom_tool_state;
  s.downX = e.x;
  s.downY = e.y;
  if (canvas.hasCapture()) canvas.releaseMouse();
  if (uitracker.dragState == drag_zoom_box)
    uitracker.zoomEditWindow(zoom_box, uitracker.dragLastX, uitracker.dragLastY, e.x, e.y);
  else
    uitracker.zoomEditWindow(e.shift ? zoom_out_at : zoom_in_at, e.x, e.y, e.x, e.y);
  uitracker.reset();
  s.onDrag = false;
  canvas.repaint();
}

}  // namespace

void mouseZoom(ToolCanvas& canvas, const ToolEvent& e) {
  ZoomToolState& s = zoom_tool_state;
  canvas.cursor = e.shift ? CanvasCursor::zoomOut : CanvasCursor::zoomIn;

  if (e.type == ToolEventType::motion && e.anyButtonDown() && !e.shift) {
    if (!s.onDrag && pastDragTolerance(e.x, e.y, s.downX, s.downY, canvas.view.zoom))
      s.onDrag = true;
    if (s.onDrag && e.leftDown) showBox(canvas, e.x, e.y);
    return;
  }
  if (e.isPress()) {
    if (e.button != ToolButton::left) return;
    s.downX = e.x;
    s.downY = e.y;
    if (!canvas.hasCapture()) canvas.captureMouse();
    s.onDrag = false;
    uitracker.dragLastX = e.x;
    uitracker.dragLastY = e.y;
    eraseBox(canvas);  // a box left by a gesture that never ended
    return;
  }
  if (e.isRelease()) {
    eraseBox(canvas);
    if (e.button == ToolButton::left) zoomAtRelease(canvas, e);
  }
}
