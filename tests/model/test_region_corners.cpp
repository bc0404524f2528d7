// Painted shapes of overshooting lines in a real scene: box selection and
// in-betweens see the outline cut at the crossings, and a line moved after
// the last draw moves the outline that box selection tests.
#include <gtest/gtest.h>

#include "model/levels.h"
#include "model/scene.h"
#include "support/character_scenes.h"
#include "support/fake_model_host.h"
#include "support/overshoot_shapes.h"
#include "support/scene_guard.h"

namespace {

using overshoot::XY;

class RegionCorners : public testing::Test {
protected:
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};
  SceneGuard guard;
  Scene& s = *guard.get();
  ZVCharacterObject* level = nullptr;

  void SetUp() override { newScene(); }
  // A new 400 x 300 scene; its clean-up level has one key frame.
  void newScene() {
    s.newScene(400, 300, 400, 300);
    level = dynamic_cast<ZVCharacterObject*>(s.getBaseObject(1));
    ASSERT_NE(level, nullptr);
  }
  ZVCharacterFrame* key(int keyId) { return charscenes::key(*level, keyId); }
};

// Whether a box of side 4 about the point selects the frame's region.
bool selectsAt(ZVCharacterFrame* frame, const XY& p) {
  frame->deFlag(kind_regions | flag_selected);
  int id = -1;
  return frame->boxSelect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, kind_regions | flag_selected, &id) ==
         kind_regions;
}

TEST_F(RegionCorners, ABoxAroundATailAloneDoesNotSelectTheRegion) {
  for (const overshoot::Shape& shape : overshoot::shapes()) {
    SCOPED_TRACE(shape.name);
    newScene();
    ZVCharacterFrame* frame = key(0);
    overshoot::paintShape(frame, shape, Color(0, 160, 60, 255));
    for (const XY& p : shape.inside) EXPECT_TRUE(selectsAt(frame, p)) << p.x << ", " << p.y;
    for (const XY& p : shape.tails) EXPECT_FALSE(selectsAt(frame, p)) << p.x << ", " << p.y;
    for (const XY& p : shape.outside) EXPECT_FALSE(selectsAt(frame, p)) << p.x << ", " << p.y;
  }
}

// Box selection takes the outline as the lines stand, not as last drawn.
TEST_F(RegionCorners, ALineMovedAfterTheLastDrawMovesTheSelectedOutline) {
  const overshoot::Shape triangle = overshoot::shapes()[2];  // overshooting at all corners
  ZVCharacterFrame* frame = key(0);
  BSRegion* region = overshoot::paintShape(frame, triangle, Color(0, 160, 60, 255));
  region->updateSegPts(1.0, frame, 0, 0);  // as a draw leaves it
  const XY below{200, 50};                 // under the bottom line at y = 60
  EXPECT_FALSE(selectsAt(frame, below));
  // The bottom line moves 20 down through the scene, as the edit tool moves it.
  frame->deFlag(kind_curves | flag_selected);
  frame->curves[0]->flags |= flag_selected;
  s.transform(0, 0, 0, -20, 0x320071ff);
  EXPECT_TRUE(selectsAt(frame, below));
  EXPECT_FALSE(selectsAt(frame, triangle.tails[0])) << "the left tail, moved by the cut";
}

TEST_F(RegionCorners, InBetweensAreCutAtTheirOwnCrossings) {
  charscenes::addSecondKey(*level, 3);  // keys at 0 and 4
  const overshoot::Shape triangle = overshoot::shapes()[2];
  overshoot::paintShape(key(0), triangle, Color(0, 160, 60, 255));
  overshoot::paintShape(key(1), triangle, Color(0, 160, 60, 255));
  // Key B: the triangle 60 to the right and its lines' overshoots doubled
  // (each line stretched about its middle), so the tails differ from A's.
  for (BSpline* c : key(1)->curves) {
    if (!c) continue;
    const double mx = (c->points[0].x + c->points[3].x) / 2, my = (c->points[0].y + c->points[3].y) / 2;
    c->transform(mx, my, 1.2, 1.2, 0x4000000);
    c->transform(0, 0, 60, 0, 0x2000000);
  }
  ZVCharacterFrame* tween = s.getCharacterFrame(level->id, 2, 0);
  ASSERT_NE(tween, nullptr);
  ASSERT_TRUE(tween->flags & flag_computed);
  ASSERT_EQ(tween->regions.size(), 1u);
  BSRegion* region = tween->regions[0];
  ASSERT_GT(region->updateSegPts(1.0, tween, 0, 0), 0);
  const std::vector<SimplePoint3D> outline(region->outline,
                                           region->outline + region->relOutline.size());
  // Half way: the triangle 30 to the right, its corners where they were.
  EXPECT_NEAR(region->minX, 130, 0.5);
  EXPECT_NEAR(region->maxX, 330, 0.5);
  EXPECT_NEAR(region->minY, 60, 0.5);
  EXPECT_NEAR(region->maxY, 240, 0.5);
  for (const XY& p : triangle.inside)
    EXPECT_TRUE(overshoot::insidePolygon(outline, p.x + 30, p.y)) << p.x << ", " << p.y;
  for (const XY& p : triangle.tails)
    EXPECT_FALSE(overshoot::insidePolygon(outline, p.x + 30, p.y)) << p.x << ", " << p.y;
}

}  // namespace
