// Painted shapes whose lines overshoot, meet or miss at the corners, drawn
// and picked: read-back pixels are paint inside and paper in the tails
// beyond the crossings, and neither a region nor the paint tool's candidate
// is picked in a tail.
#include <memory>

#include "gl_fixture.h"
#include "model/scene.h"
#include "support/character_scenes.h"
#include "support/overshoot_shapes.h"

namespace gltest {
namespace {

using overshoot::XY;

const Color paint(0, 160, 60, 255);
constexpr unsigned editor_flags = 0x1100002c;  // the hub's default display word

// A 400 x 300 scene of one clean-up level; the global scene while it lives.
class RegionCorners : public GLTest {
protected:
  void SetUp() override {
    GLTest::SetUp();
    newScene();
  }
  void TearDown() override {
    scene = nullptr;
    s_.reset();
    GLTest::TearDown();
  }
  void newScene() {
    scene = nullptr;
    s_ = std::make_unique<Scene>();
    scene = s_.get();
    s_->width = s_->cameraWidth = 400;
    s_->height = s_->cameraHeight = 300;
    level_ = s_->addObjectType(level_kind_cleanup);
    s_->update(1);
    s_->setCurrObject(level_->id);
    frame_ = dynamic_cast<ZVCharacterFrame*>(level_->getKeyFrameFromTimeline(0));
  }
  void draw(double zoom, int pos = 0) {
    s_->elementsDirty = true;  // the tests edit frames behind the scene's back
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, zoom);
    GLRender::zvglDrawScene(pos, editor_flags, 0, 0, canvas_width, canvas_height, zoom, 0);
  }
  Pixel sceneAt(const std::vector<unsigned char>& px, const XY& p, double zoom) {
    return at(px, static_cast<int>(p.x * zoom), static_cast<int>(p.y * zoom));
  }
  // The result bits of a pick with a box of 4 x 4 pixels about p.
  unsigned pickAt(const XY& p, unsigned flags, BSRegion* candidate = nullptr) {
    s_->elementsDirty = true;
    unsigned names[64];
    unsigned count = 64;
    return GLRender::zvglGetSelListFromCharacterFrame(p.x, p.y, 4, 4, frame_, flags, 0, 0, 1,
                                                      names, &count, nullptr, candidate);
  }

  std::unique_ptr<Scene> s_;
  ZVBaseObject* level_ = nullptr;
  ZVCharacterFrame* frame_ = nullptr;
};

TEST_F(RegionCorners, TailsArePaperAndTheInsideIsPaint) {
  for (const overshoot::Shape& shape : overshoot::shapes()) {
    SCOPED_TRACE(shape.name);
    newScene();
    overshoot::paintShape(frame_, shape, paint);
    for (double zoom : {1.0, 1.5}) {
      SCOPED_TRACE(zoom);
      draw(zoom);
      std::vector<unsigned char> px = read();
      for (const XY& p : shape.inside)
        EXPECT_TRUE(near(sceneAt(px, p, zoom), paint.red, paint.green, paint.blue, 2))
            << "inside " << p.x << ", " << p.y;
      for (const XY& p : shape.tails)
        EXPECT_TRUE(near(sceneAt(px, p, zoom), 255, 255, 255, 0)) << "tail " << p.x << ", " << p.y;
      for (const XY& p : shape.outside)
        EXPECT_TRUE(near(sceneAt(px, p, zoom), 255, 255, 255, 0)) << p.x << ", " << p.y;
    }
  }
}

TEST_F(RegionCorners, NeitherTheRegionNorTheCandidateIsPickedInATail) {
  for (const overshoot::Shape& shape : overshoot::shapes()) {
    SCOPED_TRACE(shape.name);
    newScene();
    BSRegion* region = overshoot::paintShape(frame_, shape, paint);
    BSRegion candidate(-1, 0, 0, 0, 0, 0, 255);
    for (int id : region->curveIds) candidate.addCurve(id);
    for (const XY& p : shape.inside) {
      EXPECT_EQ(pickAt(p, 0x20), 0x20u) << "inside " << p.x << ", " << p.y;
      EXPECT_EQ(pickAt(p, 0, &candidate), 0x1000u) << "inside " << p.x << ", " << p.y;
    }
    for (const XY& p : shape.tails) {
      EXPECT_EQ(pickAt(p, 0x20), 0u) << "tail " << p.x << ", " << p.y;
      EXPECT_EQ(pickAt(p, 0, &candidate), 0u) << "tail " << p.x << ", " << p.y;
    }
  }
}

// The screenshot of an inked and painted drawing: a triangle and a
// quadrilateral whose lines overshoot every corner, for looking at.
TEST_F(RegionCorners, PaintedOvershootingDrawing) {
  const std::vector<overshoot::Shape> all = overshoot::shapes();
  overshoot::paintShape(frame_, all[2], paint);  // the triangle, overshooting at all corners
  draw(1.5);
  screenshot("region_corners_triangle");
  newScene();
  overshoot::paintShape(frame_, all[4], Color(220, 120, 30, 255));  // the quadrilateral
  draw(1.5);
  screenshot("region_corners_quadrilateral");
  std::vector<unsigned char> px = read();
  for (const XY& p : all[4].tails) EXPECT_TRUE(near(sceneAt(px, p, 1.5), 255, 255, 255, 0));
}

// The fill follows a line moved after it was drawn, cut at the new crossings.
TEST_F(RegionCorners, FillFollowsAMovedLine) {
  const overshoot::Shape triangle = overshoot::shapes()[2];
  overshoot::paintShape(frame_, triangle, paint);
  draw(1.0);
  const XY below{200, 50}, belowLeft{81, 37};  // under the base; in the left tail once moved
  EXPECT_TRUE(near(sceneAt(read(), below, 1.0), 255, 255, 255, 0));
  frame_->curves[0]->flags |= flag_selected;
  s_->transform(0, 0, 0, -20, 0x320071ff);  // the base 20 down, as the edit tool moves it
  draw(1.0);
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(sceneAt(px, below, 1.0), paint.red, paint.green, paint.blue, 2));
  EXPECT_TRUE(near(sceneAt(px, belowLeft, 1.0), 255, 255, 255, 0));
}

// Two keys of the overshooting triangle, the second 60 to the right with
// longer tails: the in-between half way is cut at its own crossings.
TEST_F(RegionCorners, InBetweenIsCutAtItsCrossings) {
  auto* level = dynamic_cast<ZVCharacterObject*>(level_);
  ASSERT_NE(level, nullptr);
  charscenes::addSecondKey(*level, 3);  // keys at 0 and 4
  const overshoot::Shape triangle = overshoot::shapes()[2];
  for (int keyId : {0, 1}) overshoot::paintShape(charscenes::key(*level, keyId), triangle, paint);
  for (BSpline* c : charscenes::key(*level, 1)->curves) {
    const double mx = (c->points[0].x + c->points[3].x) / 2, my = (c->points[0].y + c->points[3].y) / 2;
    c->transform(mx, my, 1.2, 1.2, 0x4000000);  // longer about its middle: longer tails
    c->transform(0, 0, 60, 0, 0x2000000);
  }
  draw(1.5, 2);
  screenshot("region_corners_inbetween");
  std::vector<unsigned char> px = read();
  for (const XY& p : triangle.inside)
    EXPECT_TRUE(near(sceneAt(px, XY{p.x + 30, p.y}, 1.5), paint.red, paint.green, paint.blue, 2))
        << "inside " << p.x << ", " << p.y;
  for (const XY& p : triangle.tails)
    EXPECT_TRUE(near(sceneAt(px, XY{p.x + 30, p.y}, 1.5), 255, 255, 255, 0))
        << "tail " << p.x << ", " << p.y;
}

}  // namespace
}  // namespace gltest
