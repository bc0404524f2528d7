// The edit tool: selects and reshapes the lines and shapes of a clean-up key
// frame.
// - A click on a line toggles its selection; a drag on it bends the line by
//   moving its control points nearest the press (BSpline::warp), or with
//   control held changes their widths.
// - A click on painted shapes toggles theirs (the shape menu when several lie
//   under the mouse).
// - A drag on empty paper selects the lines caught in a rubber box: shift
//   adds to the selection, control removes, neither replaces it. Shapes are
//   never box-selected.
// - The handles of the selection box rotate, scale and move the selection.
// - The right button opens the line menu over a line, else the general menu.
// Every drag takes one undo snapshot, at its first effective step.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/hub.h"
#include "editor/canvas/shape_menu.h"
#include "editor/tools/tools.h"
#include "model/selection_box.h"

EditToolState edit_tool_state;

namespace {

constexpr unsigned highlight_clear_word = word_clear_highlight;  // of curves and regions
constexpr unsigned selection_clear_word = flag_selected | kind_layer_elements;
constexpr unsigned simplified_level = flag_simplified;
constexpr unsigned pick_simplified = disp_simplified | disp_curves;  // shapes are not filled
constexpr unsigned pick_full = disp_curves | disp_regions;          // lines and shapes
constexpr unsigned pick_hidden_too = disp_hidden;
static_assert(selection_clear_word == 0x4028 && pick_simplified == 0x40000008,
              "edit tool words");

constexpr const char* null_curve_error = "Error. retrieved a NULL curve\n";
constexpr const char* shape_menu_title = "Select the shape you want:";

// dragState values of this tool besides the selection-box handles.
constexpr unsigned drag_box = 3, drag_warp = 4;

// What lies under the mouse for one event.
struct EditPick {
  int handle = 0;         // selection-box handle 9..13, 0 none
  unsigned hits = 0;      // result bits of the element pick (0 when none ran)
  std::vector<unsigned> names;
  double t = 0.0;         // knot parameter of the hit on the first curve
  BSpline* curve = nullptr;  // first listed curve
};

// The curve of the first curve name listed; null when the frame lacks it.
BSpline* firstListedCurve(ZVCharacterFrame* frame, const std::vector<unsigned>& names) {
  return frame->getCurve(firstPicked(names, pick_curve));
}

void highlightListed(ZVCharacterFrame* frame, const std::vector<unsigned>& names) {
  for (unsigned n : names) {
    int id = pickId(n);
    if (pickKind(n) == pick_curve) {
      if (BSpline* c = frame->getCurve(id)) c->flags |= flag_highlighted;
    } else if (pickKind(n) == pick_region) {
      if (BSRegion* r = frame->getRegion(id)) r->flags |= flag_highlighted;
    }
  }
}

// The handle and element picks of one event, with the cursor they give.
// False when the hit curve is not in the frame (the event ends).
bool pickUnderMouse(ToolCanvas& canvas, const ToolEvent& e, ZVCharacterFrame* frame,
                    unsigned pickMask, EditPick* pick) {
  const EditToolState& s = edit_tool_state;
  double tol = uitracker.selectionTolerance;
  if (!s.onDrag && !e.shift && uitracker.selectionBoxActive) {
    int code = canvas.pickSelectionBoxHandle(e.x, e.y, tol, tol);
    if (code >= box_handle_rotate && code <= box_handle_centre) {
      pick->handle = code;
      canvas.cursor = cursorForBoxHandle(code);
    }
  }
  if (s.onDrag || e.shift || pick->handle) return true;
  pick->hits = canvas.pickFrameElements(e.x, e.y, tol, tol, frame,
                                        (uitracker.dispFlags & pickMask) | pick_hidden_too,
                                        pick->names, &pick->t, nullptr);
  if (pick->hits & kind_curves) {
    canvas.cursor = CanvasCursor::curve;
    pick->curve = firstListedCurve(frame, pick->names);
    if (!pick->curve) {
      std::printf("%s", null_curve_error);
      return false;
    }
    int a, b;
    double w;
    if (pick->curve->getWarpValuesFromXYT(e.x, e.y, pick->t, tol, &a, &b, &w, false) == 1)
      canvas.cursor = CanvasCursor::angle;
  } else if (pick->hits & kind_regions) {
    canvas.cursor = CanvasCursor::region;
  }
  if ((uitracker.dispFlags & disp_highlight) && (pick->hits & (kind_curves | kind_regions)))
    highlightListed(frame, pick->names);
  return true;
}

void refitSelectionBox() { uitracker.selectionBoxActive = scene->setupSelectionBox(); }

// The key frame to edit; an in-between becomes a key at a left press (with an
// undo snapshot), and every other event on it ends there.
ZVCharacterFrame* editKeyFrame(ZVCharacterObject* level, const ToolEvent& e) {
  ZVCharacterFrame* frame = scene->getCurrCharacterKeyFrame();
  if (!frame) return nullptr;
  if (!scene->dstIsTween) return frame;
  if (!e.isLeftPress()) return nullptr;
  makeInBetweenAKey(level);
  return scene->getCurrCharacterKeyFrame();
}

void pressOnShapes(ToolCanvas& canvas, ZVCharacterFrame* frame, const EditPick& pick) {
  uitracker.reset();
  ShapeMenu menu = buildShapeMenu(frame, pick.names.data(),
                                  static_cast<unsigned>(pick.names.size()),
                                  uitracker.paintMenuOpen);
  canvas.shapeChoices = menu.regionIds;
  showShapeMenuNote(canvas, menu);
  if (menu.single) {
    menu.single->flags ^= flag_selected;
  } else {
    canvas.popupShapeMenu(shape_menu_title, menu);
  }
  // The menu may take the button's release: the box follows the choice now.
  refitSelectionBox();
  canvas.repaint();
}

void leftPress(ToolCanvas& canvas, const ToolEvent& e, ZVCharacterFrame* frame,
               const EditPick& pick) {
  EditToolState& s = edit_tool_state;
  s.latch.press(e.x, e.y);
  if (!canvas.hasCapture()) canvas.captureMouse();
  s.onDrag = false;
  if (pick.handle) {
    uitracker.dragState = static_cast<unsigned>(pick.handle);
  } else if (pick.hits & kind_curves) {
    uitracker.reset();
    int a, b;
    double w;
    pick.curve->getWarpValuesFromXYT(e.x, e.y, pick.t, uitracker.selectionTolerance, &a, &b, &w,
                                     false);
    uitracker.setWarpCurve(pick.curve, a, b, w);
    uitracker.dragState = drag_warp;
    refitSelectionBox();
  } else if (pick.hits & kind_regions) {
    pressOnShapes(canvas, frame, pick);
  } else {
    uitracker.dragState = drag_box;
    s.box.shown = false;
  }
  uitracker.dragLastX = e.x;
  uitracker.dragLastY = e.y;
}

// The lines inside the box from the press to (x, y): selected, or with control
// deselected; without shift or control the old selection goes first.
void selectByBox(ToolCanvas& canvas, const ToolEvent& e, ZVCharacterFrame* frame,
                 unsigned pickMask) {
  if (!e.shift && !e.ctrl) scene->deFlag(selection_clear_word);
  double x0 = std::min(uitracker.dragLastX, e.x), x1 = std::max(uitracker.dragLastX, e.x);
  double y0 = std::min(uitracker.dragLastY, e.y), y1 = std::max(uitracker.dragLastY, e.y);
  double zoom = canvas.view.zoom;
  // A click gives a box of no size, which no projection can be made from: at
  // least one pixel each way.
  double boxW = std::max((x1 - x0) * zoom, 1.0), boxH = std::max((y1 - y0) * zoom, 1.0);
  std::vector<unsigned> names;
  canvas.pickFrameElements((x0 + x1) / 2, (y0 + y1) / 2, boxW, boxH, frame,
                           (pickMask & uitracker.dispFlags & ~kind_regions) | pick_hidden_too,
                           names, nullptr, nullptr);
  for (unsigned n : names) {
    if (pickKind(n) != pick_curve) continue;
    BSpline* curve = frame->getCurve(pickId(n));
    if (!curve) continue;
    if (e.ctrl) curve->flags &= ~flag_selected;
    else curve->flags |= flag_selected;
  }
}

void leftRelease(ToolCanvas& canvas, const ToolEvent& e, ZVCharacterFrame* frame,
                 unsigned pickMask, const EditPick& pick) {
  EditToolState& s = edit_tool_state;
  s.box.erase(canvas);
  uitracker.dragUndoTaken = false;
  if (canvas.hasCapture()) canvas.releaseMouse();
  unsigned state = uitracker.dragState;
  if (state == drag_box) {
    selectByBox(canvas, e, frame, pickMask);
    uitracker.reset();
  } else if (state == drag_warp) {
    uitracker.reset();
    if (!s.onDrag && (pick.hits & kind_curves) && pick.curve) pick.curve->flags ^= flag_selected;
  } else {
    uitracker.reset();
  }
  refitSelectionBox();
  canvas.repaint();
}

void rightButton(ToolCanvas& canvas, const ToolEvent& e, const EditPick& pick) {
  edit_tool_state.onDrag = false;
  uitracker.activeStroke = nullptr;
  // One menu per click: the release of the same click opens none.
  if (!e.isPress()) return;
  if (pick.hits & kind_curves) {
    BSpline* curve = pick.curve;
    uitracker.warpCurve = curve;
    const char* visibility =
        (curve->flags & flag_hidden) ? "&Make Line Visible" : "&Make Line Invisible";
    canvas.popupMenu("LINE MENU", {{canvas_flip_curve_id, "&Flip Line Direction"},
                                   {canvas_toggle_visibility_id, visibility},
                                   {canvas_delete_curve_id, "&Delete this Line"}});
  } else {
    canvas.popupMenu("GENERAL MENU", {{canvas_delete_selected_id, "&Delete Selection"}});
  }
}

void dragRubberBox(ToolCanvas& canvas, const ToolEvent& e) {
  uitracker.activeStroke = nullptr;
  edit_tool_state.box.show(canvas, uitracker.dragLastX, uitracker.dragLastY, e.x, e.y);
}

void dragWarp(ToolCanvas& canvas, const ToolEvent& e, ZVCharacterObject* level) {
  uitracker.activeStroke = nullptr;
  if (!uitracker.warpCurve) return;
  takeDragSnapshot();
  warpCurveByDragStep(canvas, level, e);
}

void dragHandle(ToolCanvas& canvas, const ToolEvent& e) {
  SelectionBox* box = scene->selectionBox;
  if (!box) return;
  takeDragSnapshot();
  dragSelectionBoxHandle(*box, static_cast<int>(uitracker.dragState), e);
  canvas.repaint();
}

// Motion with a button down: the drag latches once past dragTolerance pixels
// from the press, then the left button's drag acts.
void buttonMotion(ToolCanvas& canvas, const ToolEvent& e, ZVCharacterObject* level) {
  EditToolState& s = edit_tool_state;
  if (!s.latch.follow(e.x, e.y, canvas.view.zoom)) return;
  s.onDrag = true;
  if (!e.leftDown) return;
  unsigned state = uitracker.dragState;
  if (state == drag_box) dragRubberBox(canvas, e);
  else if (state == drag_warp) dragWarp(canvas, e, level);
  else if (state >= static_cast<unsigned>(box_handle_rotate) &&
           state <= static_cast<unsigned>(box_handle_centre))
    dragHandle(canvas, e);
}

}  // namespace

void mouseEdit(ToolCanvas& canvas, const ToolEvent& e) {
  EditToolState& s = edit_tool_state;
  canvas.cursor = CanvasCursor::edit;
  if (!scene) return;
  ZVCharacterObject* level = scene->getCurrCharacterObject();
  if (!level) return;
  if (refuseHiddenOrLocked(canvas, level, e)) return;
  ZVCharacterFrame* frame = editKeyFrame(level, e);
  if (!frame) return;

  scene->deFlag(highlight_clear_word);
  unsigned pickMask = (level->flags & simplified_level) ? pick_simplified : pick_full;
  EditPick pick;
  if (!pickUnderMouse(canvas, e, frame, pickMask, &pick)) return;

  if (e.button == ToolButton::left && e.isButtonEvent()) {
    if (e.isPress()) leftPress(canvas, e, frame, pick);
    else leftRelease(canvas, e, frame, pickMask, pick);
    s.onDrag = false;
  } else if (e.button == ToolButton::right) {
    rightButton(canvas, e, pick);
  } else if (e.type == ToolEventType::motion && e.anyButtonDown()) {
    buttonMotion(canvas, e, level);
  }
  if (uitracker.dispFlags & disp_highlight) canvas.repaint();
}
