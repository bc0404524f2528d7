// The camera handler: frames the shot by the camera key frame at the current
// position. Every event that is not a left drag picks the handle under the
// pointer (frame body: move, bottom handle: zoom, top handle: rotate); a left
// drag then edits the key frame by that handle, with one undo snapshot per
// drag.
// - Editor view: the body moves with the pointer; the zoom follows the
//   pointer's distance from the centre, 2 d / (cameraHeight - 15); the
//   rotation points the top handle at the pointer.
// - Through the camera: each upward motion event multiplies the zoom by 1.1
//   (downward divides); horizontal motion turns the rotation, degree per unit.
// - Shift: moves along one axis, zooms in steps of 0.1, turns in steps of 15
//   degrees.
// - The centre and rotation stop at +-file_max_magnitude, the zoom at the
//   hub's zoom limits, so a saved scene always opens again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editor/hub.h"
#include "editor/tools/tools.h"
#include "model/file_limits.h"

CameraToolState camera_tool_state;

namespace {

constexpr double degrees_per_radian = 57.2957795;
constexpr double view_zoom_step = 1.1;     // per motion event through the camera
constexpr double rotation_step = 15.0;     // degrees, with shift
constexpr int rotation_step_motion = 15;   // units of motion gathered per step
constexpr double camera_zoom_margin = 15.0;  // scene units off the camera height
constexpr double min_direction = 1e-9;     // shorter references give no direction
constexpr unsigned camera_pick_mask = word_move | word_scale | word_rotate;  // body, zoom and rotate handles

constexpr const char* camera_status_format =
    "Camera update\nPan: (%.1f, %.1f)\nZoom: %.2fx\nRotation: %.1f deg";

// The frame shown at the position; with none there, a left press inside the
// timeline makes a key there (one snapshot per gesture). Null: nothing to do.
ZVCameraFrame* cameraFrameAt(ZVCameraObject* level, const ToolEvent& e) {
  ZVCameraFrame* frame = scene->getCurrCameraFrame();
  if (frame) return frame;
  int pos = scene->dstPos;
  if (!e.isLeftPress() || pos < 0 || pos >= scene->getTimeLength()) return nullptr;
  takeDragSnapshot();
  level->addNewKeyAt(pos);
  frame = scene->getCurrCameraFrame();
  scene->update(1);
  uitracker.updateTimingWindow(0);
  return frame;
}

// A centre or rotation kept within what a scene file holds: dragging through
// the camera view has no end of its own.
double withinFileReach(double v) {
  return std::clamp(v, -file_max_magnitude, file_max_magnitude);
}

bool throughCamera() { return (uitracker.dispFlags & disp_through_camera) != 0; }

void dragZoom(ZVCameraFrame* frame, const ToolEvent& e, CameraToolState& s) {
  double zoom = frame->zoom;
  if (throughCamera()) {
    if (e.y > s.prevY) zoom *= view_zoom_step;
    else if (e.y < s.prevY) zoom /= view_zoom_step;
    s.prevX = e.x;
    s.prevY = e.y;
  } else if (!cameraHandleZoom(frame->x, frame->y, s.prevX, s.prevY, e.x, e.y,
                               scene->cameraHeight, &zoom)) {
    return;
  }
  if (e.shift) zoom = zoomToTenth(zoom);
  if (zoom < uitracker.zoomMin) zoom = uitracker.zoomMin;
  if (zoom > uitracker.zoomMax) zoom = uitracker.zoomMax;
  // A file must never hold a zoom that is not a number.
  if (!std::isfinite(zoom) || zoom == frame->zoom) return;
  takeDragSnapshot();
  frame->zoom = zoom;
}

void dragRotate(ZVCameraFrame* frame, const ToolEvent& e, CameraToolState& s) {
  double rotation = frame->rotation;
  if (throughCamera()) {
    double dx = e.x - s.prevX;
    if (e.shift) {
      s.total += static_cast<int>(std::trunc(std::fmax(-1e6, std::fmin(1e6, dx))));
      // Whole steps from the step at or toward zero of the rotation: a step
      // back toward zero lands on the next multiple, never skips one.
      rotation = rotationTo15(rotation);
      if (s.total > rotation_step_motion) {
        rotation += rotation_step;
        s.total = 0;
      } else if (s.total < -rotation_step_motion) {
        rotation -= rotation_step;
        s.total = 0;
      }
    } else {
      rotation += dx;
    }
    s.prevX = e.x;
    s.prevY = e.y;
  } else {
    rotation = std::atan2(frame->x - e.x, e.y - frame->y) * degrees_per_radian;
    if (e.shift) rotation = rotationTo15(rotation);
  }
  if (!std::isfinite(rotation)) return;
  rotation = withinFileReach(rotation);
  if (rotation == frame->rotation) return;
  takeDragSnapshot();
  frame->rotation = rotation;
}

void dragMove(ZVCameraFrame* frame, const ToolEvent& e, CameraToolState& s) {
  double dx = e.x - s.prevX, dy = e.y - s.prevY;
  if (e.shift) {
    if (std::fabs(dy) > std::fabs(dx)) dx = 0.0;
    else dy = 0.0;
  }
  s.prevX = e.x;
  s.prevY = e.y;
  const double x = withinFileReach(frame->x + dx), y = withinFileReach(frame->y + dy);
  if (!std::isfinite(x) || !std::isfinite(y) || (x == frame->x && y == frame->y)) return;
  takeDragSnapshot();
  frame->x = x;
  frame->y = y;
}

void showCameraStatus(const ZVCameraFrame* frame) {
  char text[160];
  std::snprintf(text, sizeof text, camera_status_format, frame->x - scene->width / 2.0,
                frame->y - scene->height / 2.0, frame->zoom, frame->rotation);
  uitracker.setStatusText(text);
}

CanvasCursor cursorFor(CameraHandle handle) {
  switch (handle) {
    case CameraHandle::zoom: return CanvasCursor::zoomArrow;
    case CameraHandle::rotate: return CanvasCursor::rotate;
    case CameraHandle::move: return CanvasCursor::pan;
    case CameraHandle::none: break;
  }
  return CanvasCursor::arrow;
}

void pickHandle(ToolCanvas& canvas, ZVCameraFrame* frame, const ToolEvent& e,
                CameraToolState& s) {
  uitracker.dragUndoTaken = false;
  s.total = 0;
  double tolerance = uitracker.selectionTolerance;
  unsigned mask = (uitracker.dispFlags & disp_through_camera) | camera_pick_mask;
  std::vector<unsigned> names;
  unsigned hit = canvas.pickCameraFrame(e.x, e.y, tolerance, tolerance, frame, mask, names);
  if (hit & word_scale) s.transform = CameraHandle::zoom;
  else if (hit & word_rotate) s.transform = CameraHandle::rotate;
  else if (hit & word_move) s.transform = CameraHandle::move;
  else s.transform = CameraHandle::none;
  s.prevX = e.x;
  s.prevY = e.y;
}

}  // namespace

bool cameraHandleZoom(double cx, double cy, double px, double py, double x, double y,
                      double cameraHeight, double* outZoom) {
  double length = std::hypot(cy - py, px - cx);
  double scale = cameraHeight - camera_zoom_margin;
  // The reference on the centre gives no direction; a camera 15 high no scale.
  if (!(length >= min_direction) || !(std::fabs(scale) >= min_direction)) return false;
  double d = ((cy - y) * (cy - py) - (cx - x) * (px - cx)) / length;
  double zoom = 2.0 * d / scale;
  if (!std::isfinite(zoom)) return false;
  *outZoom = zoom;
  return true;
}

double zoomToTenth(double zoom) {
  return std::trunc(std::trunc(zoom * 100.0) / 10.0) * 10.0 / 100.0;
}

double rotationTo15(double degrees) {
  return std::trunc(degrees / rotation_step) * rotation_step;
}

void mouseCamera(ToolCanvas& canvas, const ToolEvent& e) {
  CameraToolState& s = camera_tool_state;
  if (!scene) return;
  ZVCameraObject* level = scene->getCurrCameraObject();
  if (!level) return;
  if (refuseHiddenOrLocked(canvas, level, e)) return;
  ZVCameraFrame* frame = cameraFrameAt(level, e);
  // Only a key frame is edited; an in-between is computed from its keys.
  if (!frame || frame != scene->getCurrCameraKeyFrame()) return;

  if (!e.isLeftDrag()) {
    pickHandle(canvas, frame, e, s);
    canvas.cursor = cursorFor(s.transform);
    return;
  }
  canvas.cursor = cursorFor(s.transform);  // a drag keeps the cursor of its handle
  switch (s.transform) {
    case CameraHandle::zoom: dragZoom(frame, e, s); break;
    case CameraHandle::rotate: dragRotate(frame, e, s); break;
    case CameraHandle::move: dragMove(frame, e, s); break;
    case CameraHandle::none: break;
  }
  showCameraStatus(frame);
  canvas.repaint();
}
