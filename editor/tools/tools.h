// The drawing tools of the edit canvas: each takes the canvas's tool events
// and edits the scene's current level. State kept between the events of one
// gesture lives in one struct per tool.
//
// Files: ribbon.cpp (the live stroke ribbon shared by the tools),
// ink_tool.cpp, pencil_tool.cpp, eraser_tool.cpp, paint_tool.cpp,
// edit_tool.cpp, skeleton_tools.cpp, zoom_tool.cpp, camera_tool.cpp,
// image_tool.cpp, tool_common.cpp.
#pragma once

#include "editor/canvas/tool_canvas.h"
#include "geometry/values.h"

class SelectionBox;
class ZVBaseObject;
class ZVCharacterObject;

// ---- ribbon.cpp --------------------------------------------------------------
// The ribbon drawn while a stroke is dragged, in scene units minus the pan.
// Edges through a point q of a step (dx, dy) of length d: q +- (dy, -dx) h / u
// with u = d (1 when d < 1e-7) and h the half width. Steps of 1 / zoom or less
// draw nothing and keep the previous point.
struct RibbonState {
  int prevState = 0;  // 0 no point yet, 1 one point, 2 a last edge known
  double prevX = 0.0, prevY = 0.0;
  double prevX1 = 0.0, prevY1 = 0.0, prevX2 = 0.0, prevY2 = 0.0;
  void reset() { *this = RibbonState(); }
};
// One drag step at p; true with *out set when a segment is to be drawn.
bool ribbonStep(RibbonState& state, double px, double py, double halfWidth, double zoom,
                RibbonSegment* out);

// The ink ribbon's colour: with s, l the small and large widths, f the fade
// limit and w the stroke width, k = clamp(1 - (f + (1 - f)(w - s) / (l - s)),
// 0, 1) and each of red, green, blue (0..1) moves toward the fade colour by k;
// alpha stays. l - s < 1e-7: the line colour unchanged.
void inkFeedbackColour(const Color& line, const Color& fade, double small, double large,
                       double maxFade, double width, double rgba[4]);

// ---- tool_common.cpp ------------------------------------------------------------
constexpr unsigned level_hidden_or_locked = flag_hidden | flag_locked;
// On a hidden or locked level every event is refused; a button event also
// shows the locked message and ends the interaction. True when refused.
bool refuseHiddenOrLocked(ToolCanvas& canvas, ZVBaseObject* level, const ToolEvent& event);

// A press and the drag it may become. The press point is kept whole; the drag
// latches once the mouse has moved more than dragTolerance / zoom scene units
// from it in x or y, and stays latched until the next press (or end()).
struct DragLatch {
  double downX = 0.0, downY = 0.0;  // press point, scene units
  bool dragging = false;            // the press became a drag
  void press(double x, double y) {
    downX = x;
    downY = y;
    dragging = false;
  }
  void end() { dragging = false; }
  // True once (x, y) lies past the tolerance from the press point.
  bool pastTolerance(double x, double y, double zoom) const;
  // Latches the drag when (x, y) is past the tolerance; true while dragging.
  bool follow(double x, double y, double zoom);
};

// Turns the in-between at the current position into a key of level, with an
// undo snapshot first; the timing window shows the new key.
void makeInBetweenAKey(ZVCharacterObject* level);

// One undo snapshot per drag, taken at its first effective step: the first
// call after the press pushes it; the release clears dragUndoTaken again.
void takeDragSnapshot();

// One drag step of the hub's warp curve (not null) by the motion since
// dragLast (with control: its widths); the level's in-betweens follow, and
// dragLast moves to the event.
void warpCurveByDragStep(ToolCanvas& canvas, ZVCharacterObject* level, const ToolEvent& e);

// The selection-box handles as the canvas's pick names them; while one is
// dragged its code is the hub's dragState.
constexpr int box_handle_rotate = 9;
constexpr int box_handle_side = 10;    // middles of the left and right sides
constexpr int box_handle_bottom = 11;  // middle of the bottom side
constexpr int box_handle_corner = 12;
constexpr int box_handle_centre = 13;
// The cursor over a handle; the arrow over none.
CanvasCursor cursorForBoxHandle(int handle);
// One drag step by a handle to (e.x, e.y): rotate, scale across, scale up,
// scale by the corner (with shift keeping the proportions), or move.
void dragSelectionBoxHandle(SelectionBox& box, int handle, const ToolEvent& e);

// A rubber box drawn in XOR on the canvas: drawing it again erases it.
struct XorRubberBox {
  bool shown = false;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // as drawn: scene units minus the pan
  void erase(ToolCanvas& canvas);
  // The box from (fromX, fromY) to (toX, toY), scene units, replacing the one shown.
  void show(ToolCanvas& canvas, double fromX, double fromY, double toX, double toY);
};

// ---- ink_tool.cpp -----------------------------------------------------------------
struct InkToolState {
  bool onDrag = false;  // a stroke is being drawn
  RibbonState ribbon;
  void resetForTest() { *this = InkToolState(); }
};
extern InkToolState ink_tool_state;
// Draws and commits ink lines on the current clean-up level.
void mouseInk(ToolCanvas& canvas, const ToolEvent& event);

// ---- pencil_tool.cpp and eraser_tool.cpp ---------------------------------------
struct PencilToolState {
  bool onDrag = false;  // a stroke was drawn since the last press
  RibbonState ribbon;
  void resetForTest() { *this = PencilToolState(); }
};
extern PencilToolState pencil_tool_state;
struct EraserToolState {
  RibbonState ribbon;
  void resetForTest() { *this = EraserToolState(); }
};
extern EraserToolState eraser_tool_state;
void mousePencil(ToolCanvas& canvas, const ToolEvent& event);
void mouseEraser(ToolCanvas& canvas, const ToolEvent& event);
// Half the pencil width at pressure p: (small + (large - small) p) / 2.
double pencilHalfWidth(double pressure);

// ---- The tools of clean-up, camera and image levels, and the zoom tool ---------
// Paint: outlines a new shape by clicking its lines, then commits it with a
// click inside; a click on painted shapes recolours them.
void mousePaint(ToolCanvas& canvas, const ToolEvent& event);
// Edit: selects, bends, moves, scales, rotates and deletes lines and shapes.
void mouseEdit(ToolCanvas& canvas, const ToolEvent& event);
// Add Bones: drags bones from joint to joint.
void mouseMotionBones(ToolCanvas& canvas, const ToolEvent& event);
// Joints and motion paths: moves joints, bends paths, attaches lines to bones.
void mouseMotionEdit(ToolCanvas& canvas, const ToolEvent& event);
// Zoom by click or by a dragged box.
void mouseZoom(ToolCanvas& canvas, const ToolEvent& event);
// Frames the shot: moves, zooms and rotates the camera key frame.
void mouseCamera(ToolCanvas& canvas, const ToolEvent& event);
// Places the picture of an image level through the selection box.
void mouseEditImage(ToolCanvas& canvas, const ToolEvent& event);

// ---- edit_tool.cpp ------------------------------------------------------------------
struct EditToolState {
  bool onDrag = false;  // a drag past the tolerance is in progress (ends at a button event)
  DragLatch latch;      // the press's drag latch: stays on until the next press
  XorRubberBox box;     // the selecting box
  void resetForTest() { *this = EditToolState(); }
};
extern EditToolState edit_tool_state;

// ---- zoom_tool.cpp, camera_tool.cpp and image_tool.cpp ---------------------------
constexpr unsigned drag_zoom_box = 3;  // the hub's dragState while a zoom box is dragged
struct ZoomToolState {
  DragLatch latch;
  XorRubberBox box;
  void resetForTest() { *this = ZoomToolState(); }
};
extern ZoomToolState zoom_tool_state;

// The camera handle under the pointer at the last event that was not a left drag.
enum class CameraHandle { none = 0, move = 1, zoom = 2, rotate = 3 };
struct CameraToolState {
  CameraHandle transform = CameraHandle::none;
  double prevX = 0.0, prevY = 0.0;  // reference point of the next drag step, scene units
  int total = 0;  // horizontal motion gathered toward the next 15-degree step
  void resetForTest() { *this = CameraToolState(); }
};
extern CameraToolState camera_tool_state;

struct ImageToolState {
  DragLatch latch;
  void resetForTest() { *this = ImageToolState(); }
};
extern ImageToolState image_tool_state;

// Camera key frame values a drag step asks for (scene units, degrees).
// Zoom by the handle in the editor view: with (cx, cy) the centre and (px, py)
// the reference point, d is the distance of (x, y) from the centre along the
// direction to (px, py), and zoom = 2 d / (cameraHeight - 15). False (nothing
// to change) when the reference point is on the centre or the camera is 15
// high: the step has no direction or no scale.
bool cameraHandleZoom(double cx, double cy, double px, double py, double x, double y,
                      double cameraHeight, double* outZoom);
// The zoom cut to a multiple of 0.1 toward zero.
double zoomToTenth(double zoom);
// The rotation cut to a multiple of 15 degrees toward zero.
double rotationTo15(double degrees);

// ---- skeleton_tools.cpp -----------------------------------------------------------
// The joint and motion-path tool between events (Add Bones keeps its pending
// bone and joint on the canvas).
struct SkeletonToolState {
  DragLatch latch;
  XorRubberBox box;  // the joint or line box
  void resetForTest() { *this = SkeletonToolState(); }
};
extern SkeletonToolState skeleton_tool_state;
