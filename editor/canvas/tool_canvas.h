// What the canvas tools need of the edit canvas, with no toolkit type: the
// view and pressure state of the canvas, and the few window-side services
// (mouse capture, feedback drawing, message boxes, repaint) as virtual calls.
// EditGLCanvas implements it on the toolkit; tests use a recording fake.
//
// Files: canvas_dispatch.cpp (the mouse entry and the dispatch by level kind
// and tool), tool_canvas.cpp (defaults of the services), canvas_commands.cpp
// (the context-menu commands).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/canvas/canvas_view.h"
#include "editor/canvas/tool_event.h"
#include "geometry/skeleton.h"

class BSRegion;
class ZVCameraFrame;
class ZVCharacterFrame;
struct ShapeMenu;

// Shared cursors a mouse event can leave on the canvas.
enum class CanvasCursor { arrow, edit, curve, angle, point, bone, region, zoomIn, zoomOut,
                          bucket, move, pan, zoomArrow, rotate, scale };

// One item of a context menu: its command id and label.
struct CanvasMenuItem {
  int id;
  std::string label;
};

// Names one pick lists at first; a pick that fills them (a rubber box over
// thousands of elements) is run again with more room, up to
// max_pick_names_grown.
constexpr unsigned max_pick_names = 4096;
constexpr unsigned max_pick_names_grown = 1u << 24;

// A pick name is an element's id x 16 + its kind.
constexpr unsigned pick_curve = 1, pick_region = 2, pick_candidate = 3, pick_path = 4,
                   pick_bone = 5, pick_joint = 6;
inline unsigned pickKind(unsigned name) { return name % 16; }
inline int pickId(unsigned name) { return static_cast<int>(name / 16); }
// The id of the first listed name of that kind; -1 when none is listed.
inline int firstPicked(const std::vector<unsigned>& names, unsigned kind) {
  for (unsigned n : names)
    if (pickKind(n) == kind) return pickId(n);
  return -1;
}

// Who handles a mouse event that reaches the tools.
enum class CanvasHandler {
  none,
  zoom,          // the zoom tool (tool option 1, or the spring pan with control)
  camera,        // camera level
  cameraView,    // refused: editing while looking through the camera
  pencil, eraser, ink, paint, edit, motionBones, motionEdit,
  editImage,     // image level
};

// One segment of the live stroke ribbon, in scene units minus the pan: the
// quadrilateral between the last edge and the new one, and the centre line.
struct RibbonSegment {
  double quad[8];  // x, y of last-edge first end, new first, new second, last second
  double line[4];  // middle of the last edge to the middle of the new edge
};

class ToolCanvas {
public:
  CanvasView view;
  int frameChoice = 1;  // 1 destination position, 0 source, else none
  std::vector<int> shapeChoices;  // region ids of the last shape menu's items
  double strokeWidth = 1.0;   // ink width of the current event
  double pressure = 1.0;      // 0..1 of the current event
  double rawPressure = 1.0;   // of the last event with tablet data
  double mouseX = 0.0, mouseY = 0.0;  // scene point of rubber lines and boxes
  CanvasCursor cursor = CanvasCursor::arrow;
  // The skeleton tool's pending bone and start joint, owned until the
  // skeleton takes them; the canvas draws a rubber line from the bone's first
  // joint to (mouseX, mouseY) while a bone is pending.
  std::unique_ptr<Bone> newBone;
  std::unique_ptr<SkRatPoint> newJoint;

  virtual ~ToolCanvas() = default;

  // ---- Window side -----------------------------------------------------------
  virtual bool hasCapture() { return false; }
  virtual void captureMouse() {}
  virtual void releaseMouse() {}
  // Refresh without erasing.
  virtual void repaint() {}
  // Draws one ribbon segment in the colour (0..1 each) over the canvas.
  virtual void drawRibbon(const RibbonSegment& /*segment*/, const double /*rgba*/[4]) {}
  // A box with an OK button (and an exclamation icon when `warning`).
  virtual void showMessage(const char* /*title*/, const std::string& /*text*/,
                           bool /*warning*/) {}
  // Sets `cursor` on the window.
  virtual void applyCursor() {}

  // ---- Requests beyond the canvas --------------------------------------------
  // The hub's playback loop runs; stops it.
  virtual bool playbackRunning();
  virtual void stopPlaying();
  // Moves the scroll thumbs: the vertical one by +dy, the horizontal one by -dx.
  virtual void panEditWindow(int /*dx*/, int /*dy*/) {}
  // The hub's line recorder: the prompt moves on (false when no line is left
  // to prompt), resp. prompting and the recorder end.
  virtual bool promptNext();
  virtual void promptStop();
  // Flags 0x8000 on the curves of frame within the selection tolerance of
  // the scene point.
  virtual void highlightCurvesAt(double /*x*/, double /*y*/, ZVCharacterFrame* /*frame*/) {}

  // ---- Picking and feedback (the renderer's on the real canvas) --------------
  // The elements of frame under a pick box of boxWidth x boxHeight pixels
  // about the scene point (x, y), as GLRender::zvglGetSelListFromCharacterFrame
  // reports them: names (id x 16 + kind, in hit order, every hit)
  // replace the contents of `names`, and the OR of the kinds' result bits is
  // returned. *curveParameter is set when it is not null.
  virtual unsigned pickFrameElements(double x, double y, double boxWidth, double boxHeight,
                                     ZVCharacterFrame* frame, unsigned mask,
                                     std::vector<unsigned>& names, double* curveParameter,
                                     BSRegion* candidate);
  // The camera frame and its handles under the pick box, as
  // GLRender::zvglGetSelListFromCameraFrame.
  virtual unsigned pickCameraFrame(double x, double y, double boxWidth, double boxHeight,
                                   ZVCameraFrame* frame, unsigned mask,
                                   std::vector<unsigned>& names);
  // The selection-box handle under the pick box: 9 rotate, 10 side middles,
  // 11 bottom middle, 12 corners, 13 centre, 0 none.
  virtual int pickSelectionBoxHandle(double x, double y, double boxWidth, double boxHeight);
  // A rubber box from (x1, y1) to (x2, y2), scene units minus the pan, drawn
  // in XOR mode into the front buffer: drawing the same box again erases it.
  virtual void drawXORBox(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
  // Pops up a context menu at the mouse; a chosen item runs runCommand(id).
  virtual void popupMenu(const std::string& /*title*/,
                         const std::vector<CanvasMenuItem>& /*items*/) {}
  // Pops up the shape menu at the mouse (shapeChoices already set); a chosen
  // item runs selectRegionFromList(*this, id).
  virtual void popupShapeMenu(const std::string& /*title*/, const ShapeMenu& /*menu*/) {}

  // ---- Context-menu commands (canvas_commands.cpp) ------------------------------
  // Undo snapshot, every selected curve, region, bone, joint and motion path
  // deleted, the position re-entered.
  void deleteSelected();
  // The hub's warpCurve (the edit tool's picked curve), when it is in the
  // current clean-up key frame: its slot emptied, with an undo snapshot.
  void deleteCurrCurve();
  // warpCurve reversed, with an undo snapshot.
  void flipCurrCurve();
  // warpCurve hidden or shown (flag 0x10000), with an undo snapshot.
  void toggleCurveVisibility();
  // The selected curves attached to the bones.
  void matchCurvesToBones();
  // The command of a context-menu id (canvas_*_id); false for another id.
  bool runCommand(int id);

  // ---- Mapping ----------------------------------------------------------------
  // A tool event at window pixel (px, pyFromTop) as the toolkit reports it.
  ToolEvent eventAt(ToolEventType type, ToolButton button, double px, double pyFromTop) const;
};

// ---- canvas_dispatch.cpp ---------------------------------------------------------
// The entry of every mouse event: pressure, playback stop, pan and zoom
// gestures, then the handler of the current level kind and tool.
void handleCanvasMouse(ToolCanvas& canvas, const ToolEvent& event);

// Reads the last event's tablet data into the canvas: p from the pressure
// word gives pressure = rawPressure = p and strokeWidth = small + (large -
// small) p; without tablet data strokeWidth = (small + large) / 2, pressure 1.0.
void takeEventPressure(ToolCanvas& canvas);

// The handler of a tool event by the current level's kind (level_kind_*, 0
// none), the hub's currTool and toolOption, and whether the canvas looks
// through the camera.
CanvasHandler toolHandlerFor(int levelKind, int tool, int toolOption, bool throughCamera);

// Which road a mouse event takes before the tools.
enum class MouseRoute { zoom, panStep, panAnchor, tool };
MouseRoute routeMouse(const ToolEvent& event, bool panning);

// Command ids of the canvas's context menus.
constexpr int canvas_delete_selected_id = 108;
constexpr int canvas_delete_curve_id = 109;
constexpr int canvas_flip_curve_id = 110;
constexpr int canvas_match_bones_id = 113;
constexpr int canvas_toggle_visibility_id = 117;

constexpr const char* camera_view_message = "You must uncheck the \"camera view\" option to edit.";
constexpr const char* cannot_perform_title = "Cannot Perform Operation";
