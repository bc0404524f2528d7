// View requests of the edit window: zoom, pan, centring and the whole-scene
// view. Scroll thumbs run over a range twice the scene's size (the edit
// window's own mapping), so W, H is the middle.
#include "editor/hub/hub_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/hub.h"

namespace {

constexpr double zoom_step = 1.2;
constexpr double snap_low = 0.85, snap_high = 1.1;  // exclusive bounds that snap to 1
constexpr int reset_view_margin = 8;               // client pixels kept free each way
constexpr double min_box_pixels = 1.0;             // smaller zoom boxes are clicks

}  // namespace

double clampZoom(double zoom, double zoomMin, double zoomMax) {
  if (zoom > zoomMax) return zoomMax;
  if (!(zoom >= zoomMin)) return zoomMin;  // NaN too: a canvas never takes it
  return zoom;
}

double snapZoom(double zoom) { return zoom > snap_low && zoom < snap_high ? 1.0 : zoom; }

double zoomForKind(int kind, double zoom, double x1, double y1, double x2, double y2, int cw,
                   int ch) {
  switch (kind) {
    case zoom_in:
    case zoom_in_at: return zoom * zoom_step;
    case zoom_out:
    case zoom_out_at: return zoom / zoom_step;
    case zoom_box: {
      double boxW = std::fabs(x2 - x1) * zoom, boxH = std::fabs(y2 - y1) * zoom;
      // A box under a pixel would divide by (nearly) zero and zoom to the limit.
      if (!(boxW >= min_box_pixels) || !(boxH >= min_box_pixels)) return zoom;
      return zoom * std::min(cw / boxW, ch / boxH);
    }
    default: return zoom;
  }
}

double resetViewZoom(int cw, int ch, int sceneWidth, int sceneHeight) {
  if (sceneWidth <= 0 || sceneHeight <= 0) return 1.0;  // no scene area to fit
  double zx = static_cast<double>(cw - reset_view_margin) / sceneWidth;
  double zy = static_cast<double>(ch - reset_view_margin) / sceneHeight;
  return ch - reset_view_margin >= sceneHeight * zx ? zx : zy;
}

void UITracker::zoomEditWindow(double zoom) {
  EditView view;
  if (!hasEditView(&view)) return;
  double z = clampZoom(zoom, zoomMin, zoomMax);
  windows->setCanvasZoom(z);
  panEditWindow(0, 0);
  char status[64];
  std::snprintf(status, sizeof status, "Zoom at %d%%.", static_cast<int>(z * 100.0));
  setStatusText(status);
}

void UITracker::zoomEditWindow(int kind, double x1, double y1, double x2, double y2) {
  EditView view;
  if (!hasEditView(&view)) return;
  if (kind == zoom_in_at || kind == zoom_out_at) centerEditWindowAt(x1, y1);
  if (kind == zoom_box) centerEditWindowAt((x1 + x2) / 2, (y1 + y2) / 2);
  double z = zoomForKind(kind, view.zoom, x1, y1, x2, y2, view.clientWidth, view.clientHeight);
  zoomEditWindow(snapZoom(z));
}

void UITracker::panEditWindow(int dx, int dy) {
  EditView view;
  if (!hasEditView(&view) || (dispFlags & disp_through_camera) || !view.hasScrollBars) return;
  windows->scrollEditWindow(view.scrollX - dx, view.scrollY + dy);
}

// The vertical thumb's middle lies at H - 16 (the scroll bar's own height),
// so the thumb for a centre at y is 1.5 H - y - 16.
void UITracker::centerEditWindowAt(double x, double y) {
  EditView view;
  if (!hasEditView(&view) || !scene) return;
  windows->scrollEditWindow(static_cast<int>(x + scene->width / 2.0),
                            static_cast<int>(1.5 * scene->height - y - 16.0));
}

void UITracker::resetView() {
  EditView view;
  if (!hasEditView(&view) || (dispFlags & disp_through_camera) || !view.hasScrollBars || !scene)
    return;
  windows->setCanvasPan(0, 0);
  zoomEditWindow(resetViewZoom(view.clientWidth, view.clientHeight, scene->width, scene->height));
  windows->scrollEditWindow(scene->width, scene->height);
}
