// The rigging tools on the real edit canvas under Xvfb, with the renderer's
// own picking: bones drawn by toolkit drags (the rubber line shows while one
// is drawn), a joint moved, a line tied to a bone by clicks; the read-back
// shows joints, bones and the moved joint's motion path. Screenshots:
// skeleton_rubber_line.png, skeleton_tools.png.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <cmath>
#include <vector>

#include "support/character_scenes.h"
#include "tool_window_fixture.h"

namespace {

using namespace charscenes;

class SkeletonWindowTest : public uitest::ToolWindowTest {
protected:
  void SetUp() override {
    uitest::ToolWindowTest::SetUp();
    if (HasFatalFailure()) return;
    guard->setCurrObject(1);  // the clean-up level
    // A second key at 4 and a line in each key.
    ZVCharacterObject* level = guard->getCharacterObject(1);
    addSecondKey(*level, 3);
    guard->update(1);
    key(*level, 0)->addCurve(makeCurve({{1010, 580}, {1060, 560}, {1110, 585}, {1160, 565}}), true);
    key(*level, 1)->addCurve(makeCurve({{1030, 580}, {1080, 560}, {1130, 585}, {1180, 565}}), true);
    guard->setDstPos(0);
    uitracker.currTool = tool_add_bones;
    skeleton_tool_state.resetForTest();
    openEditWindow("rigging");
  }
  ZVCharacterFrame* keyFrame() { return guard->getCurrCharacterKeyFrame(); }

  void dragTo(double x0, double y0, double x1, double y1, bool release = true) {
    dragAlong(x0, y0, x1, y1, 6, release);
  }

  // A pixel within 3 pixels of the scene point that is clearly green (the
  // skeleton's colours: green well above red and blue), resp. magenta (a path).
  bool nearColour(const wxImage& image, double sx, double sy, bool magenta) {
    int cx = col(sx), cy = row(sy);
    for (int dy = -3; dy <= 3; dy++) {
      for (int dx = -3; dx <= 3; dx++) {
        int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) continue;
        int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        if (!magenta && g > 150 && r < 120 && b < 150) return true;
        if (magenta && r > 150 && b > 150 && g < 120) return true;
      }
    }
    return false;
  }
};

TEST_F(SkeletonWindowTest, BonesDrawnAndJointMovedWithTheRealCanvas) {
  // A bone from empty paper to empty paper; the rubber line shows meanwhile.
  dragTo(1000, 500, 1150, 500, false);
  ASSERT_NE(canvas->newBone, nullptr);
  wxImage rubber = readBack();
  uitest::savePng(rubber, "skeleton_rubber_line");
  EXPECT_TRUE(nearColour(rubber, 1075, 500, false));
  send(wxEVT_LEFT_UP, 1150, 500, false);
  // A second bone from the first bone's end joint.
  dragTo(1150, 500, 1200, 620);
  Skeleton* s = keyFrame()->skeleton;
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->joints.size(), 3u);
  ASSERT_EQ(s->bones.size(), 2u);
  EXPECT_EQ(s->bones[1]->joint1, s->joints[1]);
  EXPECT_EQ(s->joints[2]->x, 1200);
  EXPECT_EQ(s->joints[2]->y, 620);
  EXPECT_FALSE(canvas->HasCapture());

  // The joint tool moves the end joint (picked by the renderer) by (40, 30).
  uitracker.currTool = tool_joints;
  int top = guard->getCurrBaseObject()->undo->top;
  dragTo(1200, 620, 1240, 650);
  EXPECT_EQ(s->joints[2]->x, 1240);
  EXPECT_EQ(s->joints[2]->y, 650);
  EXPECT_EQ(s->joints[1]->x, 1150);
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 1);

  // The first bone is pressed, the line clicked, then paper: they are tied.
  click(1075, 500);
  EXPECT_EQ(uitracker.dragState, 6u);
  BSpline* line = keyFrame()->curves[0];
  double cx, cy;
  line->getXYFromT(&cx, &cy, line->knots[line->numKnots - 1] / 2);
  click(std::round(cx), std::round(cy));
  ASSERT_TRUE(keyFrame()->curves[0]->flags & flag_selected);
  click(800, 300);
  EXPECT_EQ(keyFrame()->curves[0]->boneIds, std::vector<int>{0});

  // In key 1 the same joint goes to (1320, 720); back in key 0 its motion
  // path runs there.
  guard->setDstPos(4);
  SkRatPoint* later = keyFrame()->skeleton->joints[2];
  dragTo(later->x, later->y, 1320, 720);
  EXPECT_EQ(later->x, 1320);
  guard->setDstPos(0);
  s->joints[2]->flags |= flag_selected;
  ASSERT_NE(s->joints[2]->path, nullptr);

  // Joints, bones and the selected joint's motion path are on the canvas.
  wxImage shot = readBack();
  uitest::savePng(shot, "skeleton_tools");
  EXPECT_TRUE(nearColour(shot, 1000, 500, false));   // joint 0
  EXPECT_TRUE(nearColour(shot, 1150, 500, false));   // joint 1
  EXPECT_TRUE(nearColour(shot, 1075, 500, false));   // bone 0
  EXPECT_TRUE(nearColour(shot, 1195, 575, false));   // bone 1
  EXPECT_TRUE(nearColour(shot, 1280, 685, true));    // the path's middle
  EXPECT_FALSE(nearColour(shot, 1100, 700, false));  // paper
}

}  // namespace
