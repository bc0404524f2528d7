// View mapping, pan rounding and the scroll-bar layout of the edit window.
#include "editor/canvas/canvas_view.h"

#include <algorithm>

int panStepDelta(double units) {
  if (units > 0.0 && units < 1.0) return 1;
  if (units < 0.0 && units > -1.0) return -1;
  return static_cast<int>(units);
}

void panFromThumbs(int tx, int ty, int rangeY, int sceneW, int sceneH, int cw, int ch,
                   double zoom, int* panX, int* panY) {
  double mx = 0.5 * (cw / zoom - sceneW);
  double my = 0.5 * (ch / zoom - sceneH);
  *panX = static_cast<int>((tx - sceneW) - mx);
  *panY = static_cast<int>((rangeY - ty - sceneH - scroll_bar_px) - my);
}

EditWindowLayout editWindowLayout(int w, int h, int sceneW, int sceneH) {
  EditWindowLayout l{};
  // A window smaller than the bars still gives the canvas one pixel (a zero
  // size is refused by the toolkit).
  l.canvasW = std::max(1, w - scroll_bar_px);
  l.canvasH = std::max(1, h - scroll_bar_px);
  l.vBarX = std::max(0, w - scroll_bar_px);
  l.vBarY = 0;
  l.vBarW = scroll_bar_px;
  l.vBarH = l.canvasH;
  l.hBarX = 0;
  l.hBarY = std::max(0, h - scroll_bar_px);
  l.hBarW = l.canvasW;
  l.hBarH = scroll_bar_px;
  l.rangeX = 2 * sceneW;
  l.rangeY = 2 * sceneH;
  return l;
}
