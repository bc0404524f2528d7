// The edit canvas's view of the scene as plain values: pan, zoom and client
// size, the mapping between window pixels and scene units, and the layout of
// the edit window's scroll bars.
//
// Window point (wx, wy), wy measured up from the canvas's bottom edge, shows
// the scene point (panX + wx / zoom, panY + wy / zoom).
#pragma once

#include "geometry/flags.h"

// Width of each scroll bar of the edit window, and their thumb and page size.
constexpr int scroll_bar_px = 16;

struct CanvasView {
  int panX = 0, panY = 0;     // scene point at the canvas's bottom-left corner
  double zoom = 1.0;          // pixels per scene unit
  int clientWidth = 1, clientHeight = 1;  // pixels

  // y of a toolkit point (growing downwards) measured from the bottom edge.
  double fromTop(double y) const { return clientHeight - y; }
  double sceneX(double wx) const { return panX + wx / zoom; }
  double sceneY(double wy) const { return panY + wy / zoom; }
  double windowX(double sx) const { return (sx - panX) * zoom; }
  double windowY(double sy) const { return (sy - panY) * zoom; }
};

// A pan step in scene units as whole units: a value strictly between 0 and 1
// becomes 1, one strictly between -1 and 0 becomes -1, others are truncated
// toward zero (so the slowest drag still moves the view).
int panStepDelta(double units);

// Pan from the scroll thumbs: tx, ty the thumb positions, rangeY the vertical
// bar's range, W x H the scene, (cw, ch) the canvas client size, zoom z.
//   panX = trunc((tx - W) - 0.5 (cw / z - W))
//   panY = trunc((rangeY - ty - H - 16) - 0.5 (ch / z - H))
// The vertical thumb grows downwards while scene y grows upwards.
void panFromThumbs(int tx, int ty, int rangeY, int sceneW, int sceneH, int cw, int ch,
                   double zoom, int* panX, int* panY);

// Layout of the edit window of client size (w, h): the canvas at (0, 0), the
// vertical bar along the right edge, the horizontal one along the bottom. Sizes
// never fall below 1 pixel.
struct EditWindowLayout {
  int canvasW, canvasH;
  int vBarX, vBarY, vBarW, vBarH;
  int hBarX, hBarY, hBarW, hBarH;
  int rangeX, rangeY;  // 2 W and 2 H: a thumb runs over 0 .. range - 16
};
EditWindowLayout editWindowLayout(int w, int h, int sceneW, int sceneH);

// Thumb positions that centre the scene: W horizontally, H - 16 vertically.
inline int centreThumbX(int sceneW) { return sceneW; }
inline int centreThumbY(int sceneH) { return sceneH - scroll_bar_px; }

// Display flags of a playback frame: the level and frame bits, images, ink,
// painted shapes and every bit from flag_locked up but the onion skin; no
// control points, bones, joints, paths, elevation, transparency, selection,
// highlight or hidden elements.
constexpr unsigned playback_flag_mask = kind_level | kind_frame | disp_images | disp_curves |
                                        disp_regions | (~(flag_locked - 1) & ~disp_onion_skin);
static_assert(playback_flag_mask == 0xfefe002f, "playback display mask");
// Display flags added to an edited frame: selection and hidden elements shown.
constexpr unsigned edit_frame_flags = disp_selection | disp_hidden;
