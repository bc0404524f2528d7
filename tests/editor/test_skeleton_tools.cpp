// The rigging tools through the canvas's mouse entry: bones drawn between
// joints (and the refusals), one undo per bone, slots never reused; joints
// dragged and motion paths bent with one snapshot and the paths re-stretched;
// joint boxes; the attach mode that ties lines to a bone; a line tied to a
// bone following it at an in-between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/character_scenes.h"
#include "support/fake_hub_windows.h"
#include "support/fake_tool_canvas.h"

using namespace charscenes;

namespace {

constexpr const char* refused = "Cannot Perform Operation|This bone cannot be added to the skeleton.";

double segmentDistance(double px, double py, SkRatPoint* a, SkRatPoint* b) {
  double dx = b->x - a->x, dy = b->y - a->y;
  double len2 = dx * dx + dy * dy;
  double u = len2 > 0 ? std::clamp(((px - a->x) * dx + (py - a->y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (a->x + u * dx), py - (a->y + u * dy));
}

// Picks as the renderer does, on the geometry of the frame: paths of selected
// joints, bones and joints under the pick box; curves by a control point in
// it. Hidden curves only with 0x10000 in the mask; locked elements never.
unsigned pickLikeRenderer(const FakeToolCanvas& canvas, double x, double y, ZVCharacterFrame* f,
                          unsigned mask, std::vector<unsigned>& names, double* t) {
  double hw = canvas.pickBoxSizes[canvas.pickBoxSizes.size() - 2] / 2 / canvas.view.zoom;
  double hh = canvas.pickBoxSizes.back() / 2 / canvas.view.zoom;
  auto inBox = [&](double px, double py) {
    return std::fabs(px - x) <= hw && std::fabs(py - y) <= hh;
  };
  unsigned hits = 0;
  if (mask & kind_curves) {
    for (BSpline* c : f->curves) {
      if (!c || (c->flags & flag_locked) || ((c->flags & flag_hidden) && !(mask & 0x10000)))
        continue;
      for (int i = 0; i < c->numKnots - 2; i++) {
        if (!inBox(c->points[i].x, c->points[i].y)) continue;
        names.push_back(static_cast<unsigned>(c->id) * 16 + 1);
        hits |= 0x8;
        break;
      }
    }
  }
  Skeleton* s = f->skeleton;
  if (!s) return hits;
  if (mask & kind_paths) {
    for (SkRatPoint* j : s->joints) {
      if (!j || !j->path || !(j->flags & flag_selected)) continue;
      for (int k = 0; k <= 200; k++) {
        double px, py, u = k / 200.0;
        j->path->getXYFromT(&px, &py, u);
        if (!inBox(px, py)) continue;
        names.push_back(static_cast<unsigned>(j->id) * 16 + 4);
        if (t) *t = u * j->path->curve->knots[j->path->curve->numKnots - 1];
        hits |= 0x100;
        break;
      }
    }
  }
  if (mask & kind_bones) {
    for (Bone* b : s->bones) {
      if (!b || (b->flags & flag_locked) || segmentDistance(x, y, b->joint1, b->joint2) > hw)
        continue;
      names.push_back(static_cast<unsigned>(b->id) * 16 + 5);
      hits |= 0x40;
    }
  }
  if (mask & kind_joints) {
    for (SkRatPoint* j : s->joints) {
      if (!j || (j->flags & flag_locked) || !inBox(j->x, j->y)) continue;
      names.push_back(static_cast<unsigned>(j->id) * 16 + 6);
      hits |= 0x80;
    }
  }
  return hits;
}

// The slots of a skeleton as text: "j<id>(x,y)" or "-" per joint slot, then
// "b<id>:<joint1>-<joint2>" or "-" per bone slot.
std::string describe(Skeleton* s) {
  if (!s) return "none";
  std::string out;
  char buf[96];
  for (SkRatPoint* j : s->joints) {
    if (j) std::snprintf(buf, sizeof buf, "j%d(%.3f,%.3f) ", j->id, j->x, j->y);
    out += j ? buf : "- ";
  }
  out += "| ";
  for (Bone* b : s->bones) {
    if (b) std::snprintf(buf, sizeof buf, "b%d:%d-%d ", b->id, b->joint1->id, b->joint2->id);
    out += b ? buf : "- ";
  }
  return out;
}

int liveJoints(Skeleton* s) {
  return s ? static_cast<int>(std::count_if(s->joints.begin(), s->joints.end(),
                                            [](SkRatPoint* j) { return j != nullptr; }))
           : 0;
}
int liveBones(Skeleton* s) {
  return s ? static_cast<int>(std::count_if(s->bones.begin(), s->bones.end(),
                                            [](Bone* b) { return b != nullptr; }))
           : 0;
}

class SkeletonTools : public CanvasSceneTest {
protected:
  void SetUp() override {
    CanvasSceneTest::SetUp();
    skeleton_tool_state.resetForTest();
    useLevel(cleanup_id, tool_add_bones);
    canvas.onPickFrame = [this](double x, double y, ZVCharacterFrame* f, unsigned mask,
                                std::vector<unsigned>& names, double* t) {
      return pickLikeRenderer(canvas, x, y, f, mask, names, t);
    };
  }
  ZVCharacterObject* level() { return guard->getCharacterObject(cleanup_id); }
  ZVCharacterFrame* keyFrame() { return guard->getCurrCharacterKeyFrame(); }

  // An arm: joints 0 (100, 100), 1 (300, 100), 2 (300, 300); bones 0-1, 1-2.
  void rigArm(ZVCharacterFrame* f) {
    f->setSkeleton(makeRig({{100, 100}, {300, 100}, {300, 300}}, {{0, 1}, {1, 2}}));
  }
  // A press, a few drag steps along the straight line and the release.
  void drag(double x0, double y0, double x1, double y1, int steps = 5) {
    canvas.press(x0, y0);
    for (int i = 1; i <= steps; i++)
      canvas.dragTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    canvas.release(x1, y1);
  }
  void click(double x, double y) {
    canvas.press(x, y);
    canvas.release(x, y);
  }
  void withModifiers(bool shift, bool ctrl, double x0, double y0, double x1, double y1) {
    ToolEvent e = canvas.at(ToolEventType::press, ToolButton::left, x0, y0);
    e.leftDown = true;
    e.shift = shift;
    e.ctrl = ctrl;
    handleCanvasMouse(canvas, e);
    for (int i = 1; i <= 4; i++) {
      e = canvas.at(ToolEventType::motion, ToolButton::none, x0 + (x1 - x0) * i / 4,
                    y0 + (y1 - y0) * i / 4);
      e.leftDown = true;
      e.shift = shift;
      e.ctrl = ctrl;
      handleCanvasMouse(canvas, e);
    }
    e = canvas.at(ToolEventType::release, ToolButton::left, x1, y1);
    e.shift = shift;
    e.ctrl = ctrl;
    handleCanvasMouse(canvas, e);
  }
};

// ---- Add Bones ------------------------------------------------------------------

TEST_F(SkeletonTools, BoneDragsBetweenJointsAndEmptyPaper) {
  struct Case {
    const char* name;
    bool arm;  // start from the three-joint arm
    double x0, y0, x1, y1;
    bool backToStart;  // the drag wanders off and comes back to its start
    int joints, bones, snapshots;
    bool message;
  };
  const Case cases[] = {
      {"empty to empty", false, 500, 500, 700, 600, false, 2, 1, 1, false},
      {"joint to joint", true, 100, 101, 300, 299, false, 3, 3, 1, false},
      {"joint to empty", true, 300, 300, 500, 300, false, 4, 3, 1, false},
      {"already joined", true, 300, 100, 300, 300, false, 3, 2, 1, true},
      {"back to its own start", false, 500, 500, 500, 500, true, 1, 0, 1, true},
      {"back to its own start joint", true, 100, 100, 100, 100, true, 3, 2, 1, true},
      {"click on empty paper", false, 500, 500, 500, 500, false, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.arm) rigArm(keyFrame());
    int top = undoTop();
    if (c.backToStart) {
      canvas.press(c.x0, c.y0);
      canvas.dragTo(c.x0 + 80, c.y0 + 40);
      canvas.dragTo(c.x1, c.y1);
      canvas.release(c.x1, c.y1);
    } else if (c.x0 == c.x1 && c.y0 == c.y1) {
      click(c.x0, c.y0);
    } else {
      drag(c.x0, c.y0, c.x1, c.y1);
    }
    Skeleton* s = keyFrame()->skeleton;
    ASSERT_NE(s, nullptr);  // a key frame gets an empty skeleton
    EXPECT_EQ(liveJoints(s), c.joints) << describe(s);
    EXPECT_EQ(liveBones(s), c.bones) << describe(s);
    EXPECT_EQ(undoTop(), top + c.snapshots);
    EXPECT_EQ(canvas.messages.size(), c.message ? 1u : 0u);
    if (c.message) { EXPECT_EQ(canvas.messages[0], refused); }
    EXPECT_EQ(canvas.newBone, nullptr);
    EXPECT_EQ(canvas.newJoint, nullptr);
    EXPECT_FALSE(canvas.captured);
    TearDown();
    canvas.messages.clear();
  }
}

// A skeleton whose joint slots are all but full (as many as a file holds): a
// bone between two new joints is refused before anything goes in, rather than
// refused joints being deleted under the bone that names them.
TEST_F(SkeletonTools, FullSkeletonRefusesANewBoneUntouched) {
  rigArm(keyFrame());
  Skeleton* s = keyFrame()->skeleton;
  s->joints.resize(skeleton_max_slots - 1, nullptr);
  int top = undoTop();
  drag(500, 500, 700, 600);
  EXPECT_EQ(liveJoints(s), 3);
  EXPECT_EQ(liveBones(s), 2);
  EXPECT_EQ(s->joints.size(), static_cast<size_t>(skeleton_max_slots - 1));
  EXPECT_EQ(undoTop(), top);
  EXPECT_EQ(canvas.messages, std::vector<std::string>{refused});
  EXPECT_EQ(canvas.newBone, nullptr);
  EXPECT_EQ(canvas.newJoint, nullptr);
}

TEST_F(SkeletonTools, NewBoneJoinsTheJointsUnderItsEnds) {
  rigArm(keyFrame());
  drag(100, 102, 301, 299);  // within the tolerance of joints 0 and 2
  Skeleton* s = keyFrame()->skeleton;
  ASSERT_EQ(s->bones.size(), 3u);
  EXPECT_EQ(s->bones[2]->joint1, s->joints[0]);
  EXPECT_EQ(s->bones[2]->joint2, s->joints[2]);
  // Finding the joints left no search bits in their flags.
  EXPECT_EQ(s->joints[0]->flags, 0u);
  EXPECT_EQ(s->joints[2]->flags, 0u);
  EXPECT_TRUE(uitracker.dispFlags & kind_bones);
  EXPECT_TRUE(uitracker.dispFlags & kind_joints);
}

// Emptied slots are never refilled (no live joint is replaced, no bone
// re-pointed), and one undo takes the whole bone back, joints included.
TEST_F(SkeletonTools, UndoRestoresTheRigAndEmptiedSlotsStayEmpty) {
  rigArm(keyFrame());
  Skeleton* s = keyFrame()->skeleton;
  s->joints[0]->flags |= flag_selected;
  s->deleteElements(flag_selected | kind_joints);  // slot 0 and bone 0 go
  ASSERT_EQ(describe(s), "- j1(300.000,100.000) j2(300.000,300.000) | - b1:1-2 ");
  std::string before = describe(s);
  int top = undoTop();

  drag(600, 600, 800, 650);
  s = keyFrame()->skeleton;
  EXPECT_EQ(describe(s),
            "- j1(300.000,100.000) j2(300.000,300.000) j3(600.000,600.000) j4(800.000,650.000) "
            "| - b1:1-2 b2:3-4 ");
  EXPECT_EQ(undoTop(), top + 1);
  guard->undoActionCurr();
  EXPECT_EQ(describe(keyFrame()->skeleton), before);
}

TEST_F(SkeletonTools, DoubleClickClearsEverySelection) {
  rigArm(keyFrame());
  keyFrame()->addCurve(makeCurve(wave(5, 0, 0, 10, 3, 0)), true);
  keyFrame()->addFlag(flag_selected | kind_curves | kind_joints | kind_bones);
  uitracker.dragState = 6;
  handleCanvasMouse(canvas, canvas.at(ToolEventType::doubleClick, ToolButton::left, 900, 900));
  EXPECT_FALSE(keyFrame()->curves[0]->flags & flag_selected);
  EXPECT_FALSE(keyFrame()->skeleton->joints[1]->flags & flag_selected);
  EXPECT_FALSE(keyFrame()->skeleton->bones[0]->flags & flag_selected);
  EXPECT_EQ(uitracker.dragState, 0u);
}

TEST_F(SkeletonTools, RightButtonMenus) {
  struct Case {
    int tool;
    std::vector<int> ids;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {tool_add_bones, {113, 108}, {"&Set Curves to Bones", "&Delete Selected Elements"}},
      {tool_joints, {108}, {"&Delete Selected Elements"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    canvas.menus.clear();
    canvas.menuTitles.clear();
    uitracker.currTool = c.tool;
    handleCanvasMouse(canvas, canvas.at(ToolEventType::press, ToolButton::right, 50, 50));
    ASSERT_EQ(canvas.menus.size(), 1u);
    EXPECT_EQ(canvas.menuTitles[0], " ");
    ASSERT_EQ(canvas.menus[0].size(), c.ids.size());
    for (size_t i = 0; i < c.ids.size(); i++) {
      EXPECT_EQ(canvas.menus[0][i].id, c.ids[i]);
      EXPECT_EQ(canvas.menus[0][i].label, c.labels[i]);
    }
  }
}

TEST_F(SkeletonTools, LockedLevelIsRefusedByBothTools) {
  level()->flags |= flag_locked;
  for (int tool : {tool_add_bones, tool_joints}) {
    SCOPED_TRACE(tool);
    canvas.messages.clear();
    uitracker.currTool = tool;
    drag(500, 500, 700, 600);
    EXPECT_EQ(canvas.messages.size(), 2u);  // press and release
    EXPECT_EQ(liveJoints(keyFrame()->skeleton), 0);
  }
}

// A gesture whose release never came (the interaction was reset) leaves
// nothing behind: through the hub when it reaches the canvas, else at the
// next press.
TEST_F(SkeletonTools, AbandonedBoneIsDropped) {
  struct DroppingWindows : FakeHubWindows {
    FakeToolCanvas* canvas = nullptr;
    void dropPendingBone() override {
      canvas->newBone.reset();
      canvas->newJoint.reset();
    }
  } windows;
  windows.canvas = &canvas;
  for (bool hubReachesCanvas : {true, false}) {
    SCOPED_TRACE(hubReachesCanvas);
    uitracker.windows = hubReachesCanvas ? &windows : nullptr;
    canvas.press(500, 500);
    canvas.dragTo(600, 520);
    ASSERT_NE(canvas.newBone, nullptr);
    uitracker.reset();
    EXPECT_EQ(canvas.newBone == nullptr, hubReachesCanvas);
    double x = hubReachesCanvas ? 100 : 400;
    drag(x, 700, x + 100, 750);
  }
  uitracker.windows = nullptr;
  Skeleton* s = keyFrame()->skeleton;
  EXPECT_EQ(describe(s),
            "j0(100.000,700.000) j1(200.000,750.000) j2(400.000,700.000) j3(500.000,750.000) "
            "| b0:0-1 b1:2-3 ");
}

// ---- Joints and motion paths -------------------------------------------------

class JointTool : public SkeletonTools {
protected:
  ZVCharacterFrame* a = nullptr;
  ZVCharacterFrame* b = nullptr;
  void SetUp() override {
    SkeletonTools::SetUp();
    uitracker.currTool = tool_joints;
    // Keys at 0 and 4; key 1 holds the arm moved 40 to the right.
    addSecondKey(*level(), 3);
    guard->update(1);
    a = key(*level(), 0);
    b = key(*level(), 1);
    rigArm(a);
    b->setSkeleton(makeRig({{140, 100}, {340, 100}, {340, 300}}, {{0, 1}, {1, 2}}));
    level()->fixAllPaths();
    guard->setDstPos(0);
  }
};

TEST_F(JointTool, DraggedJointMovesWithOneSnapshotAndPathsFollow) {
  a->skeleton->joints[2]->flags |= flag_selected;  // deselected by the press
  int top = undoTop();
  canvas.press(300, 100);
  for (int i = 1; i <= 6; i++) canvas.dragTo(300 + 10 * i, 100 + 5 * i);
  canvas.release(360, 130);
  Skeleton* s = a->skeleton;
  EXPECT_NEAR(s->joints[1]->x, 360, 1e-9);
  EXPECT_NEAR(s->joints[1]->y, 130, 1e-9);
  EXPECT_NEAR(s->joints[2]->x, 300, 1e-9);  // not selected any more, not moved
  EXPECT_NEAR(b->skeleton->joints[1]->x, 340, 1e-9);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_EQ(uitracker.dragState, 0u);
  // The joint's path now runs from its new place to key 1's joint.
  double x, y;
  s->joints[1]->path->getXYFromT(&x, &y, 0.0);
  EXPECT_NEAR(x, 360, 1e-6);
  EXPECT_NEAR(y, 130, 1e-6);
  s->joints[1]->path->getXYFromT(&x, &y, 1.0);
  EXPECT_NEAR(x, 340, 1e-6);
  EXPECT_NEAR(y, 100, 1e-6);
  guard->undoActionCurr();
  EXPECT_NEAR(key(*level(), 0)->skeleton->joints[1]->x, 300, 1e-9);
}

TEST_F(JointTool, ShortMovesAreClicks) {
  uitracker.dragTolerance = 3;
  canvas.view.zoom = 8.0;  // 3 pixels are 0.375 units
  int top = undoTop();
  canvas.press(300, 100);
  canvas.dragTo(300.3, 100.2);
  canvas.release(300.3, 100.2);
  EXPECT_EQ(a->skeleton->joints[1]->x, 300);
  EXPECT_EQ(undoTop(), top);
  canvas.press(300, 100);
  canvas.dragTo(300.5, 100);
  canvas.release(300.5, 100);
  EXPECT_NEAR(a->skeleton->joints[1]->x, 300.5, 1e-9);
}

// Bending a joint's motion path bends the way the joint takes through the
// in-betweens.
TEST_F(JointTool, BentPathCarriesTheJointAtInBetweens) {
  click(300, 300);  // selects joint 2: its path (300, 300) - (340, 300) can be picked
  ASSERT_TRUE(a->skeleton->joints[2]->flags & flag_selected);
  int top = undoTop();
  drag(320, 300, 320, 360, 6);
  EXPECT_EQ(undoTop(), top + 1);
  Path* path = a->skeleton->joints[2]->path;
  double x, y;
  path->getXYFromT(&x, &y, 0.5);
  EXPECT_GT(y, 320);  // the middle went up with the drag
  path->getXYFromT(&x, &y, 0.0);
  EXPECT_NEAR(x, 300, 1e-6);
  EXPECT_NEAR(y, 300, 1e-6);
  path->getXYFromT(&x, &y, 1.0);
  EXPECT_NEAR(x, 340, 1e-6);
  EXPECT_NEAR(y, 300, 1e-6);

  guard->setDstPos(2);
  auto* tween = dynamic_cast<ZVCharacterFrame*>(level()->getFrameFromTimeline(2));
  ASSERT_NE(tween, nullptr);
  double t = level()->timeline[2] / 10000.0;
  path->getXYFromT(&x, &y, t);
  EXPECT_NEAR(tween->skeleton->joints[2]->x, x, 1e-9);
  EXPECT_NEAR(tween->skeleton->joints[2]->y, y, 1e-9);
  EXPECT_GT(tween->skeleton->joints[2]->y, 310);
}

TEST_F(JointTool, JointBoxes) {
  struct Case {
    const char* name;
    bool shift, ctrl;
    unsigned before;  // joints selected first, one bit per slot
    unsigned after;
  };
  // The box (250, 50) - (350, 350) holds joints 1 and 2.
  const Case cases[] = {
      {"replaces", false, false, 0b001, 0b110},
      {"shift adds", true, false, 0b001, 0b111},
      {"control removes", false, true, 0b011, 0b001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; i++) {
      SkRatPoint* j = a->skeleton->joints[i];
      j->flags = (c.before >> i) & 1 ? flag_selected : 0;
    }
    canvas.xorBoxes.clear();
    // The box starts on empty paper.
    withModifiers(c.shift, c.ctrl, 250, 50, 350, 350);
    unsigned got = 0;
    for (int i = 0; i < 3; i++) got |= (a->skeleton->joints[i]->flags & flag_selected) ? 1u << i : 0;
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(uitracker.dragState, 0u);
    // Every box drawn was taken away again.
    ASSERT_FALSE(canvas.xorBoxes.empty());
    EXPECT_EQ(canvas.xorBoxes.size() % 2, 0u);
    EXPECT_EQ(canvas.xorBoxes.back(), canvas.xorBoxes[canvas.xorBoxes.size() - 2]);
  }
}

TEST_F(JointTool, ShiftPressOnAJointStartsABox) {
  withModifiers(true, false, 300, 100, 310, 110);  // a small box from joint 1
  EXPECT_EQ(a->skeleton->joints[1]->x, 300);  // not moved
  EXPECT_TRUE(a->skeleton->joints[1]->flags & flag_selected);
}

// Lines 0 to 3 lie apart; line 3 is tied to bone 0 and line 2 to bone 1
// first. The bone is pressed, lines are clicked and boxed, and a final click
// ties bone 0 to exactly the selected lines.
TEST_F(JointTool, AttachModeTiesTheBoneToTheSelectedLines) {
  const double ys[4] = {500, 600, 700, 800};
  for (int i = 0; i < 4; i++) a->addCurve(makeCurve(wave(5, 600, ys[i], 20, 4, i)), true);
  a->curves[3]->addBone(0);
  a->curves[2]->addBone(1);
  // Key 1 holds the same lines.
  for (int i = 0; i < 4; i++) b->addCurve(makeCurve(wave(5, 640, ys[i], 20, 4, i)), true);
  auto selected = [&] {
    std::vector<int> out;
    for (BSpline* c : a->curves)
      if (c->flags & flag_selected) out.push_back(c->id);
    return out;
  };

  click(200, 100);  // the middle of bone 0
  EXPECT_EQ(uitracker.dragState, 6u);
  EXPECT_EQ(uitracker.pickedBoneId, 0);
  EXPECT_TRUE(a->skeleton->bones[0]->flags & flag_selected);
  EXPECT_EQ(selected(), (std::vector<int>{3}));

  click(600, 500);  // line 0 on
  click(600, 800);  // line 3 off
  EXPECT_EQ(selected(), (std::vector<int>{0}));
  withModifiers(true, false, 590, 590, 700, 720);  // shift box: lines 1 and 2 added
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(uitracker.dragState, 6u);
  withModifiers(false, true, 590, 680, 700, 720);  // control box: line 2 removed
  EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
  withModifiers(true, false, 590, 680, 700, 720);  // and back
  EXPECT_EQ(uitracker.dragState, 6u);

  click(1500, 1000);  // the final click on empty paper
  std::vector<int> tied;
  for (BSpline* c : a->curves)
    if (std::count(c->boneIds.begin(), c->boneIds.end(), 0)) tied.push_back(c->id);
  EXPECT_EQ(tied, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(a->curves[2]->boneIds, (std::vector<int>{1, 0}));
  EXPECT_EQ(uitracker.dragState, 0u);
  EXPECT_EQ(uitracker.pickedBoneId, -1);
  EXPECT_TRUE(selected().empty());
  EXPECT_FALSE(a->skeleton->bones[0]->flags & flag_selected);
  // The other key was fitted to the rig it now shares.
  EXPECT_EQ(level()->hasSameSkinning(a, b), 1);
}

TEST_F(JointTool, ResetLeavesTheAttachModeWithoutTying) {
  a->addCurve(makeCurve(wave(5, 600, 500, 20, 4, 0)), true);
  click(200, 100);
  click(600, 500);
  uitracker.reset();
  click(1500, 1000);
  EXPECT_TRUE(a->curves[0]->boneIds.empty());
}

// The whole road: a bone drawn in key 0, a line tied to it, the bone's end
// joint moved a quarter turn in key 1 (whose line is key 0's turned alike).
// The in-between's line keeps its place relative to the in-between bone.
TEST_F(SkeletonTools, TiedLineFollowsItsBoneAtInBetweens) {
  addSecondKey(*level(), 3);  // keys at 0 and 4
  guard->update(1);
  ZVCharacterFrame* a = key(*level(), 0);
  ZVCharacterFrame* b = key(*level(), 1);
  auto turn = [](Pt p) { return rotated(p, M_PI / 2, {100, 100}); };
  Pts sleeve = {{110, 112}, {150, 92}, {200, 111}, {250, 90}, {290, 108}};
  a->addCurve(makeCurve(sleeve), true);
  b->addCurve(makeCurve(mapped(sleeve, turn)), true);
  guard->setDstPos(0);

  drag(100, 100, 300, 100);  // Add Bones: joints 0, 1 and bone 0 in key 0
  uitracker.currTool = tool_joints;
  click(200, 101);           // the bone: attach mode
  click(150, 92);            // the line
  click(1500, 1000);         // tie
  ASSERT_EQ(a->curves[0]->boneIds, std::vector<int>{0});

  guard->setDstPos(4);
  ASSERT_NE(b->skeleton, nullptr);
  for (int id : {0, 1}) {  // put key 1's joints where the turn takes them
    SkRatPoint* j = b->skeleton->joints[id];
    Pt goal = turn(id == 0 ? Pt{100, 100} : Pt{300, 100});
    drag(j->x, j->y, goal.first, goal.second);
    ASSERT_NEAR(j->x, goal.first, 1e-9);
    ASSERT_NEAR(j->y, goal.second, 1e-9);
  }

  guard->setDstPos(2);
  auto* tween = dynamic_cast<ZVCharacterFrame*>(level()->getFrameFromTimeline(2));
  ASSERT_NE(tween, nullptr);
  SkRatPoint* j0 = tween->skeleton->joints[0];
  SkRatPoint* j1 = tween->skeleton->joints[1];
  // Straight paths: the end joint is on the chord between its two places.
  double t = level()->timeline[2] / 10000.0;
  EXPECT_NEAR(j1->x, 300 + t * (100 - 300), 1e-6);
  EXPECT_NEAR(j1->y, 100 + t * (300 - 100), 1e-6);
  // Each control point: along the bone in proportion, across it in scene units.
  double bx = j1->x - j0->x, by = j1->y - j0->y, len = std::hypot(bx, by);
  BSpline* line = tween->curves[0];
  ASSERT_EQ(line->numKnots - 2, 5);
  for (int i = 0; i < 5; i++) {
    double along = (sleeve[i].first - 100) / 200.0, across = sleeve[i].second - 100;
    EXPECT_NEAR(line->points[i].x, j0->x + along * bx - across * by / len, 1e-6) << i;
    EXPECT_NEAR(line->points[i].y, j0->y + along * by + across * bx / len, 1e-6) << i;
  }
}

}  // namespace
