#include <gtest/gtest.h>

#include <cmath>

#include "model/scene.h"
#include "model/selection_box.h"
#include "support/character_scenes.h"
#include "support/hosted_scene.h"

namespace {

// A selected straight curve from (100, 100) to (300, 100) and a selected
// vertical one from (100, 100) to (100, 200) with width 0 (so the box is
// exactly (100, 100) - (300, 200): centre (200, 150), w 200, h 100), in the
// clean-up level of the default new scene.
class SelectionBoxTest : public testing::Test, protected DefaultScene {
protected:
  SelectionBox& box = *s.selectionBox;

  void SetUp() override { s.setCurrObject(1); }
  BSpline* addSelectedLine(double x0, double y0, double x1, double y1) {
    charscenes::Pts pts;
    for (int i = 0; i < 4; i++)
      pts.push_back({x0 + (x1 - x0) * i / 3.0, y0 + (y1 - y0) * i / 3.0});
    BSpline* c = charscenes::makeCurve(pts);
    for (int i = 0; i < 4; i++) c->points[i].width = 0.0;
    c->flags |= flag_selected;
    s.addNewCurveToCurr(c, true);
    return c;
  }
};

TEST_F(SelectionBoxTest, SetupFitsTheSelectionAndKeepsSidesOfAtLeastOne) {
  EXPECT_EQ(box.setup(), 0);  // nothing selected: the made state
  EXPECT_EQ(box.cx, 0.0);
  EXPECT_EQ(box.w, 1.0);

  addSelectedLine(100, 100, 100, 200);  // a vertical line has no width
  ASSERT_EQ(box.setup(), 1);
  EXPECT_DOUBLE_EQ(box.cx, 100);
  EXPECT_DOUBLE_EQ(box.cy, 150);
  EXPECT_DOUBLE_EQ(box.w, 1);
  EXPECT_DOUBLE_EQ(box.h, 100);
}

// Each handle drag against hand-computed control points: the horizontal
// line's end (300, 100) and the box after the drag.
TEST_F(SelectionBoxTest, HandleDragsTransformTheSelectionAboutTheCentre) {
  struct Case {
    const char* name;
    void (*drag)(SelectionBox&);
    double endX, endY;  // where (300, 100) goes
    double w, h;
  };
  const Case cases[] = {
      {"pan to (250, 170)", [](SelectionBox& b) { b.panXY(250, 170); }, 350, 120, 200, 100},
      {"width handle at x 400", [](SelectionBox& b) { b.scaleW(400); }, 400, 100, 400, 100},
      {"width handle onto the centre", [](SelectionBox& b) { b.scaleW(200); }, 200.5, 100, 1, 100},
      {"height handle at y 250", [](SelectionBox& b) { b.scaleH(250); }, 300, 50, 200, 200},
      {"corner, both axes at (500, 0)", [](SelectionBox& b) { b.scaleWH(500, 0); }, 500, 0, 600, 300},
      {"uniform at distance 200", [](SelectionBox& b) { b.scale(200, 350); }, 400, 50, 400, 200},
      // Mouse straight left of the centre: a quarter turn anticlockwise.
      {"rotate to straight left", [](SelectionBox& b) { b.rotate(100, 150); }, 250, 250, 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.newScene(2048, 1234, 2048, 1234);
    s.setCurrObject(1);
    BSpline* horizontal = addSelectedLine(100, 100, 300, 100);
    addSelectedLine(100, 100, 100, 200);
    ASSERT_EQ(box.setup(), 1);
    ASSERT_DOUBLE_EQ(box.w, 200);
    ASSERT_DOUBLE_EQ(box.h, 100);
    c.drag(box);
    EXPECT_NEAR(horizontal->points[3].x, c.endX, 1e-9);
    EXPECT_NEAR(horizontal->points[3].y, c.endY, 1e-9);
    EXPECT_NEAR(box.w, c.w, 1e-9);
    EXPECT_NEAR(box.h, c.h, 1e-9);
  }
}

TEST_F(SelectionBoxTest, RepeatedRotatePointTurnsOnce) {
  BSpline* c = addSelectedLine(100, 100, 300, 100);
  addSelectedLine(100, 100, 100, 200);
  box.setup();
  box.rotate(100, 150);
  double x = c->points[3].x, y = c->points[3].y;
  box.rotate(100, 150);
  EXPECT_NEAR(c->points[3].x, x, 1e-12);
  EXPECT_NEAR(c->points[3].y, y, 1e-12);
}

TEST_F(SelectionBoxTest, UniformScaleOntoTheCentreNeverShrinksBelowOne) {
  addSelectedLine(100, 100, 300, 100);
  addSelectedLine(100, 100, 100, 200);
  box.setup();
  box.scale(200, 150);
  EXPECT_GE(box.w, 1.0 - 1e-12);
  EXPECT_GE(box.h, 1.0 - 1e-12);
  EXPECT_NEAR(box.h, 1.0, 1e-12);
  // The next drag scales by a sane factor, not by about 1e7.
  box.scale(200, 160);
  EXPECT_NEAR(box.w, 20.0, 1e-9);
}

}  // namespace
