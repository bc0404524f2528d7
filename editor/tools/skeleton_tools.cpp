// The two rigging tools of a clean-up level.
// Add Bones: a drag from joint to joint adds a bone; a drag that starts or
// ends on empty paper makes the joint there. The pending bone and start joint
// stay on the canvas until the release hands them to the skeleton.
// Joints and motion paths: a joint is dragged, a motion path bent, joints
// box-selected; pressing a bone enters the attach mode, in which clicks and
// boxes choose lines and a final click attaches the bone to exactly them.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/hub.h"
#include "editor/tools/tools.h"

SkeletonToolState skeleton_tool_state;

namespace {

// dragState values of the joint tool.
constexpr unsigned drag_joint_box = 3;
constexpr unsigned drag_path_warp = 4;
constexpr unsigned drag_attach = 6;
constexpr unsigned drag_attach_box = 7;
constexpr unsigned drag_joint_move = 8;

// Pick names are id x 16 + kind.
constexpr unsigned hit_curve = kind_curves, hit_bone = kind_bones, hit_joint = kind_joints,
                   hit_path = kind_paths;

// Curves, bones, joints, hidden ones too.
constexpr unsigned attach_pick_mask = kind_curves | kind_bones | kind_joints | disp_hidden;
constexpr unsigned joint_pick_mask = kind_bones | kind_joints | kind_paths;
static_assert(attach_pick_mask == 0x100c8 && joint_pick_mask == 0x1c0, "rig pick masks");

constexpr const char* refused_bone_message = "This bone cannot be added to the skeleton.";

// The joint strictly within r of (x, y) (the first in slot order), or -1.
// The search word is ORed into the joint's flags by the box selection; its
// kind and first-hit bits are not states of a joint and are taken off again.
int jointNear(ZVCharacterFrame* frame, double x, double y, double r, unsigned extra) {
  int id = -1;
  unsigned hit = frame->boxSelect(x - r, y - r, x + r, y + r,
                                  word_first_hit | kind_joints | extra, &id);
  if (!(hit & kind_joints)) return -1;
  if (SkRatPoint* j = frame->getJoint(id)) j->flags &= ~(word_first_hit | kind_joints);
  return id;
}

// New joints and bones are appended: a slot emptied by a deletion is never
// reused, so no live element is replaced and ids are not re-given.
int freeJointSlot(Skeleton* s) { return static_cast<int>(s->joints.size()); }
int freeBoneSlot(Skeleton* s) { return static_cast<int>(s->bones.size()); }

void dropPending(ToolCanvas& canvas) {
  canvas.newBone.reset();
  canvas.newJoint.reset();
}

// ---- Add Bones ---------------------------------------------------------------

void pressBones(ToolCanvas& canvas, ZVCharacterFrame* frame, const ToolEvent& e, double r) {
  if (!canvas.hasCapture()) canvas.captureMouse();
  uitracker.dragLastX = e.x;
  uitracker.dragLastY = e.y;
  // What a gesture left pending (its release never came) is dropped.
  if (canvas.newJoint) std::printf("ERROR non NULL curr_point\n");
  if (canvas.newBone) std::printf("ERROR non NULL curr_bone\n");
  dropPending(canvas);
  int id = jointNear(frame, e.x, e.y, r, 0);
  if (id >= 0) {
    SkRatPoint* start = scene->getJoint(id);
    if (!start) std::printf("ERROR, NULL == temp_p\n");
    canvas.newBone.reset(new Bone(start, 0, 0, 0, 0, 0, 0, nullptr));
  } else {
    canvas.newJoint.reset(new SkRatPoint(e.x, e.y, 0.0, 1.0, 1.0));
  }
  canvas.mouseX = e.x;
  canvas.mouseY = e.y;
  canvas.repaint();
}

void dragBones(ToolCanvas& canvas, const ToolEvent& e) {
  if (!canvas.newBone && canvas.newJoint)
    canvas.newBone.reset(new Bone(canvas.newJoint.get(), 0, 0, 0, 0, 0, 0, nullptr));
  canvas.mouseX = e.x;
  canvas.mouseY = e.y;
  canvas.repaint();
}

// The pending bone is finished at the release point: the start joint (when
// new) and the end joint join the skeleton and the bone is offered to it.
void releaseBones(ToolCanvas& canvas, ZVCharacterObject* level, ZVCharacterFrame* frame,
                  const ToolEvent& e, double r) {
  if (canvas.hasCapture()) canvas.releaseMouse();
  std::unique_ptr<Bone> bone = std::move(canvas.newBone);
  std::unique_ptr<SkRatPoint> startJoint = std::move(canvas.newJoint);
  if (!bone || (!bone->joint1 && !startJoint)) return;  // a click on empty paper adds nothing
  Skeleton* skeleton = frame->skeleton;
  // A skeleton holds skeleton_max_slots joints and bones, as a file does; a
  // joint refused there would be deleted under the bone that names it.
  if (skeleton && (skeleton->joints.size() + 2 > static_cast<size_t>(skeleton_max_slots) ||
                   skeleton->bones.size() >= static_cast<size_t>(skeleton_max_slots))) {
    canvas.showMessage(cannot_perform_title, refused_bone_message, true);
    return;
  }
  scene->pushActionCurr();  // before the start joint goes in: one undo takes all back
  if (startJoint) skeleton->addPoint(freeJointSlot(skeleton), startJoint.release());
  SkRatPoint* end = nullptr;
  int id = jointNear(frame, e.x, e.y, r, 0);
  if (id >= 0) {
    end = scene->getJoint(id);
    if (!end) {
      std::printf("ERROR, NULL == temp_p\n");
      return;
    }
  } else {
    end = new SkRatPoint(e.x, e.y, 0.0, 1.0, 1.0);
    skeleton->addPoint(freeJointSlot(skeleton), end);
  }
  bone->joint2 = end;
  if (!skeleton->addBone(freeBoneSlot(skeleton), bone.release()))  // a refused bone is deleted
    canvas.showMessage(cannot_perform_title, refused_bone_message, true);
  level->ensureSkeleton(frame);
  canvas.repaint();
}

void popupBonesMenu(ToolCanvas& canvas) {
  canvas.popupMenu(" ", {{canvas_match_bones_id, "&Set Curves to Bones"},
                         {canvas_delete_selected_id, "&Delete Selected Elements"}});
}

// ---- Joints and motion paths -------------------------------------------------

// The elements inside the box from the press point to (x, y), picked as a
// whole: a pick box of the box's size about its centre.
void pickBox(ToolCanvas& canvas, ZVCharacterFrame* frame, double x, double y, unsigned mask,
             std::vector<unsigned>& names) {
  double x1 = std::min(uitracker.dragLastX, x), x2 = std::max(uitracker.dragLastX, x);
  double y1 = std::min(uitracker.dragLastY, y), y2 = std::max(uitracker.dragLastY, y);
  double z = canvas.view.zoom;
  canvas.pickFrameElements((x1 + x2) / 2.0, (y1 + y2) / 2.0, (x2 - x1) * z, (y2 - y1) * z, frame,
                           mask, names, nullptr, nullptr);
}

// Selects (control: deselects) every listed element of one kind.
template <typename Get>
void selectListed(const std::vector<unsigned>& names, unsigned kind, bool deselect, Get get) {
  for (unsigned n : names) {
    if (pickKind(n) != kind) continue;
    auto* element = get(pickId(n));
    if (!element) continue;
    if (deselect) element->flags &= ~flag_selected;
    else element->flags |= flag_selected;
  }
}

// A press outside the attach mode: a joint to move, a path to bend, a bone
// to attach lines to, or a joint box. False: the event ends.
bool pressJointTool(ToolCanvas& canvas, ZVCharacterFrame* frame, const ToolEvent& e, unsigned hits,
                    const std::vector<unsigned>& names, double t) {
  bool modifier = e.shift || e.ctrl;
  if (!modifier && (hits & hit_joint)) {
    scene->deFlag(flag_selected | kind_joints);
    if (SkRatPoint* j = frame->getJoint(firstPicked(names, pick_joint))) j->flags |= flag_selected;
    uitracker.dragState = drag_joint_move;
    canvas.repaint();
  } else if (!modifier && (hits & hit_path)) {
    SkRatPoint* joint = frame->getJoint(firstPicked(names, pick_path));
    if (!joint || !joint->path || !joint->path->curve) {
      std::printf("Error. retrieved a NULL path.\n");
      return false;
    }
    BSpline* curve = joint->path->curve;
    int a = -1, b = -1;
    double w = 1.0;
    curve->getWarpValuesFromXYT(e.x, e.y, t, uitracker.selectionTolerance, &a, &b, &w, true);
    uitracker.setWarpCurve(curve, a, b, w);
    uitracker.dragState = drag_path_warp;
  } else if (modifier || !(hits & hit_bone)) {
    uitracker.dragState = drag_joint_box;
  } else {
    int id = firstPicked(names, pick_bone);
    uitracker.pickedBoneId = id;
    if (Bone* bone = frame->getBone(id)) bone->flags |= flag_selected;
    scene->deFlag(flag_selected | kind_joints);
    frame->selectCurvesFromBone(id);
    uitracker.dragState = drag_attach;
    canvas.repaint();
  }
  return true;
}

// A press in the attach mode: a click on a line toggles it; anywhere else (or
// with shift or control) a line box begins.
void pressAttach(ToolCanvas& canvas, ZVCharacterFrame* frame, const ToolEvent& e, unsigned hits,
                 const std::vector<unsigned>& names) {
  if (!(hits & hit_curve) || e.shift || e.ctrl) {
    uitracker.dragState = drag_attach_box;
    return;
  }
  scene->pushActionCurr();
  if (BSpline* c = frame->getCurve(firstPicked(names, pick_curve))) c->flags ^= flag_selected;
  canvas.repaint();
}

// The release of a line box (after a drag) or the final click that attaches
// the bone to the selected lines and ends the mode.
void releaseAttach(ToolCanvas& canvas, ZVCharacterObject* level, ZVCharacterFrame* frame,
                   const ToolEvent& e) {
  if (skeleton_tool_state.latch.dragging) {
    scene->pushActionCurr();
    if (!e.shift && !e.ctrl) scene->deFlag(flag_selected | kind_curves);
    std::vector<unsigned> names;
    pickBox(canvas, frame, e.x, e.y, attach_pick_mask, names);
    selectListed(names, pick_curve, e.ctrl, [&](int id) { return frame->getCurve(id); });
    uitracker.dragState = drag_attach;
  } else {
    int id = uitracker.pickedBoneId;
    if (frame->getBone(id)) {
      frame->removeBoneAddToSelectedCurves(id);
      level->ensureSkeleton(frame);
      uitracker.pickedBoneId = -1;
    }
    scene->deFlag(flag_selected | kind_curves | kind_bones);
    uitracker.reset();
  }
  canvas.repaint();
}

void releaseJointBox(ToolCanvas& canvas, ZVCharacterFrame* frame, const ToolEvent& e) {
  bool modifier = e.shift || e.ctrl;
  if (skeleton_tool_state.latch.dragging) {
    if (!modifier) {
      scene->deFlag(flag_selected | kind_bones | kind_joints);
      scene->deFlag(flag_selected | kind_curves | kind_bones);
    }
    std::vector<unsigned> names;
    pickBox(canvas, frame, e.x, e.y, kind_joints, names);
    selectListed(names, pick_joint, e.ctrl, [&](int id) { return frame->getJoint(id); });
    canvas.repaint();
  } else if (!modifier) {
    scene->deFlag(flag_selected | kind_curves | kind_bones | kind_joints);
    canvas.repaint();
  }
}

void releaseJointTool(ToolCanvas& canvas, ZVCharacterObject* level, ZVCharacterFrame* frame,
                      const ToolEvent& e) {
  if (canvas.hasCapture()) canvas.releaseMouse();
  skeleton_tool_state.box.erase(canvas);
  switch (uitracker.dragState) {
    case drag_attach_box: releaseAttach(canvas, level, frame, e); break;
    case drag_attach: break;  // a line click: the mode goes on
    case drag_joint_box:
      releaseJointBox(canvas, frame, e);
      uitracker.reset();
      break;
    default:  // a joint moved or a path bent: the gesture ends
      canvas.repaint();
      uitracker.reset();
      break;
  }
  scene->fixAllPaths();
  skeleton_tool_state.latch.end();
}

void dragJointTool(ToolCanvas& canvas, ZVCharacterObject* level, const ToolEvent& e) {
  switch (uitracker.dragState) {
    case drag_joint_box:
    case drag_attach_box:
      canvas.mouseX = e.x;
      canvas.mouseY = e.y;
      skeleton_tool_state.box.show(canvas, uitracker.dragLastX, uitracker.dragLastY, e.x, e.y);
      break;
    case drag_path_warp:
      takeDragSnapshot();
      if (!uitracker.warpCurve) return;
      warpCurveByDragStep(canvas, level, e);
      break;
    case drag_attach:
      uitracker.dragState = drag_attach_box;
      break;
    case drag_joint_move:
      takeDragSnapshot();
      scene->transform(uitracker.dragLastX, uitracker.dragLastY, e.x, e.y,
                       word_move | flag_selected | kind_joints);
      uitracker.dragLastX = e.x;
      uitracker.dragLastY = e.y;
      canvas.repaint();
      break;
    default: break;
  }
}

// The level and key frame both tools edit; null when the event ends here.
ZVCharacterFrame* rigFrame(ToolCanvas& canvas, const ToolEvent& e, ZVCharacterObject** level) {
  if (!scene) return nullptr;
  *level = scene->getCurrCharacterObject();
  if (!*level) return nullptr;
  if (refuseHiddenOrLocked(canvas, *level, e)) return nullptr;
  return scene->getCurrCharacterKeyFrame();
}

}  // namespace

void mouseMotionBones(ToolCanvas& canvas, const ToolEvent& e) {
  ZVCharacterObject* level = nullptr;
  ZVCharacterFrame* frame = rigFrame(canvas, e, &level);
  if (!frame) return;
  if (!frame->skeleton) frame->setSkeleton(new Skeleton());
  uitracker.addDispFlags(kind_bones | kind_joints);
  scene->deFlag(flag_highlighted | kind_curves | kind_joints);

  double r = uitracker.selectionTolerance / canvas.view.zoom;
  bool highlighting = (uitracker.dispFlags & disp_highlight) != 0;
  bool overJoint = jointNear(frame, e.x, e.y, r, highlighting ? flag_highlighted : 0) >= 0;
  if (overJoint) canvas.cursor = CanvasCursor::point;

  if (e.type == ToolEventType::doubleClick && e.button == ToolButton::left) {
    scene->deFlag(word_clear_selection);
    dropPending(canvas);
    uitracker.reset();
    canvas.repaint();
    return;
  }
  if (e.isLeftPress()) pressBones(canvas, frame, e, r);
  else if (e.isLeftDrag()) dragBones(canvas, e);
  else if (e.isLeftRelease()) releaseBones(canvas, level, frame, e, r);
  else if (e.isPress() && e.button == ToolButton::right) popupBonesMenu(canvas);
  if (highlighting && overJoint) canvas.repaint();
}

void mouseMotionEdit(ToolCanvas& canvas, const ToolEvent& e) {
  SkeletonToolState& s = skeleton_tool_state;
  ZVCharacterObject* level = nullptr;
  ZVCharacterFrame* frame = rigFrame(canvas, e, &level);
  if (!frame) return;
  canvas.cursor = CanvasCursor::edit;
  scene->deFlag(flag_highlighted | kind_bones | kind_joints);
  uitracker.addDispFlags(kind_curves | kind_bones | kind_joints | kind_paths);

  // Pick.
  std::vector<unsigned> names;
  unsigned hits = 0;
  double t = 0.0;
  bool highlighted = false;
  double tol = uitracker.selectionTolerance;
  if (uitracker.dragState == drag_attach) {
    hits = canvas.pickFrameElements(e.x, e.y, tol, tol, frame, attach_pick_mask, names, nullptr,
                                    nullptr);
    if (hits & hit_curve) canvas.cursor = CanvasCursor::curve;
  } else if (uitracker.dragState != drag_attach_box && !e.shift && !e.ctrl) {
    hits = canvas.pickFrameElements(e.x, e.y, 2 * tol, 2 * tol, frame, joint_pick_mask, names, &t,
                                    nullptr);
    if (hits & hit_joint) canvas.cursor = CanvasCursor::point;
    else if (hits & hit_path) canvas.cursor = CanvasCursor::curve;
    else if (hits & hit_bone) canvas.cursor = CanvasCursor::bone;
    if ((uitracker.dispFlags & disp_highlight) && (hits & (hit_joint | hit_bone))) {
      for (unsigned n : names) {
        if (pickKind(n) == pick_joint) {
          if (SkRatPoint* j = frame->getJoint(pickId(n))) j->flags |= flag_highlighted;
        } else if (pickKind(n) == pick_bone) {
          if (Bone* b = frame->getBone(pickId(n))) b->flags |= flag_highlighted;
        } else {
          continue;
        }
        highlighted = true;
        break;
      }
    }
  }

  if (e.button == ToolButton::left && e.isButtonEvent()) {
    uitracker.dragUndoTaken = false;
    if (e.isPress()) {
      s.latch.press(e.x, e.y);
      if (!canvas.hasCapture()) canvas.captureMouse();
      bool goOn = true;
      if (uitracker.dragState == drag_attach) pressAttach(canvas, frame, e, hits, names);
      else goOn = pressJointTool(canvas, frame, e, hits, names, t);
      if (!goOn) return;
      uitracker.dragLastX = e.x;
      uitracker.dragLastY = e.y;
    } else {
      releaseJointTool(canvas, level, frame, e);
    }
  } else if (e.button == ToolButton::right && e.isPress()) {
    s.latch.end();
    canvas.popupMenu(" ", {{canvas_delete_selected_id, "&Delete Selected Elements"}});
  } else if (e.type == ToolEventType::motion && e.anyButtonDown()) {
    if (s.latch.follow(e.x, e.y, canvas.view.zoom) && e.leftDown) dragJointTool(canvas, level, e);
  }
  if (highlighted) canvas.repaint();
}
