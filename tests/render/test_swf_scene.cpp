// The SWF movie of a real scene through Scene::saveSWF: only visible clean-up
// levels, back to front, in-betweens computed, decoded by python3-yaswfp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/levels.h"
#include "model/scene.h"
#include "render/export.h"
#include "support/character_scenes.h"
#include "support/hosted_scene.h"
#include "support/overshoot_shapes.h"
#include "support/swf_decoder.h"
#include "support/temp_folder.h"

using namespace charscenes;

namespace {

const Color red(200, 30, 40, 255), green(20, 180, 60, 255), blue(10, 20, 230, 255);

BSpline* straight(double x0, double y0, double x1, double y1, double width, Color colour) {
  BSpline* c = new BSpline();
  c->makeLine(x0, y0, x1, y1);
  for (int i = 0; i < c->numKnots - 2; i++) c->points[i].width = width;
  c->lineColor = colour;
  return c;
}

// A key drawing moved right by dx: a red line, then a green square region
// bounded by four blue lines (the region's node holds its curves).
void drawKey(ZVCharacterFrame* key, double dx) {
  key->addCurve(straight(100 + dx, 200, 300 + dx, 200, 6.0, red), true);
  const double c[4][2] = {{500, 500}, {700, 500}, {700, 700}, {500, 700}};
  BSRegion* r = new BSRegion(0, 0, 0, green.red, green.green, green.blue, 255);
  for (int i = 0; i < 4; i++) {
    BSpline* border = straight(c[i][0] + dx, c[i][1], c[(i + 1) % 4][0] + dx, c[(i + 1) % 4][1],
                               2.0, blue);
    key->addCurve(border, true);
    r->addCurve(border->id);
  }
  key->addRegion(r);
}

class SceneSWFTest : public testing::Test, protected HostedScene {
protected:
  TempFolder folder;
  SceneWriter previousWriter = swf_scene_writer;

  void SetUp() override {
    installSWFWriter();
    // Camera, clean-up (id 1), pencil and image levels, each with a key at 0.
    s.newScene(2048, 1234, 2048, 1234);
    auto* level = dynamic_cast<ZVCharacterObject*>(s.getBaseObject(1));
    ASSERT_NE(level, nullptr);
    addSecondKey(*level, 3);  // keys at 0 and 4, in-betweens at 1 to 3
    drawKey(key(*level, 0), 0.0);
    drawKey(key(*level, 1), 100.0);
    // A hidden clean-up level at the back: never in the movie.
    ZVBaseObject* hidden = s.addObjectType(level_kind_cleanup);
    ASSERT_NE(hidden, nullptr);
    key(*dynamic_cast<ZVCharacterObject*>(hidden), 0)->addCurve(straight(0, 0, 900, 900, 20, red), true);
    hidden->flags |= flag_hidden;
    s.update(1);
    host.clearCalls();
  }
  void TearDown() override { swf_scene_writer = previousWriter; }
};

TEST_F(SceneSWFTest, MovieHoldsTheVisibleCleanUpLevelFrameByFrame) {
  const std::string path = folder.file("scene.swf");
  ASSERT_EQ(s.getValidPlayLength(), 5);
  ASSERT_EQ(s.saveSWF(path.c_str()), 1);
  EXPECT_EQ(s.dstPos, 4);  // left on the last frame

  swfdecode::Movie m = swfdecode::decode(folder, path);
  ASSERT_TRUE(m.ok) << m.errors;
  EXPECT_EQ(m.fileLength, m.fileSize);
  EXPECT_EQ(std::vector<long>(m.frame, m.frame + 4), (std::vector<long>{0, 40960, 0, 24680}));
  EXPECT_EQ(m.rate, 24 * 256);
  EXPECT_EQ(m.frameCount, 5);
  EXPECT_EQ(m.count("ShowFrame"), 5);
  EXPECT_EQ(m.count("RemoveObject"), 4 * 6);

  // Per frame, back to front: the line (its node is behind the region's),
  // the region's fill, its four borders. The line moves 25 units a frame.
  ASSERT_EQ(m.shapes.size(), 5u * 6u);
  for (int f = 0; f < 5; f++) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const swfdecode::Shape* shapes = &m.shapes[6 * f];
    const Color want[6] = {red, green, blue, blue, blue, blue};
    for (int i = 0; i < 6; i++) {
      EXPECT_EQ(shapes[i].id, 6 * f + i + 1);
      EXPECT_EQ(std::vector<int>(shapes[i].fill, shapes[i].fill + 3),
                (std::vector<int>{want[i].red, want[i].green, want[i].blue}))
          << "shape " << i;
    }
    ASSERT_FALSE(shapes[0].points.empty());
    EXPECT_NEAR(shapes[0].points[0].first, (100 + 25 * f) * 20, 1);
    EXPECT_NEAR(shapes[0].points[0].second, (1234 - 200) * 20, 1);
    EXPECT_NEAR(shapes[1].bounds[0], (500 + 25 * f) * 20 - 10, 1);
    EXPECT_NEAR(shapes[1].bounds[1], (700 + 25 * f) * 20 + 10, 1);
  }
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "progDlgStart"), 1);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "progDlgUpdate"), 5);
  EXPECT_EQ(host.calls.back(), "progDlgStop");
}

TEST_F(SceneSWFTest, UnwritablePathReportsFailure) {
  EXPECT_EQ(s.saveSWF(folder.file("missing/scene.swf").c_str()), 0);
}

// Painted shapes whose lines overshoot, meet or miss at the corners, each
// alone in a 400 x 300 scene of one frame: the region's fill polygon, as the
// decoder reads it, holds the inside points and none of the tails.
TEST(SceneSWFRegionCorners, FillPolygonLeavesOutTheTails) {
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};
  TempFolder folder;
  SceneWriter previousWriter = swf_scene_writer;
  installSWFWriter();
  const Color paint(0, 160, 60, 255);
  for (const overshoot::Shape& shape : overshoot::shapes()) {
    SCOPED_TRACE(shape.name);
    SceneGuard guard;
    Scene& s = *guard.get();
    s.newScene(400, 300, 400, 300);
    auto* level = dynamic_cast<ZVCharacterObject*>(s.getBaseObject(1));
    ASSERT_NE(level, nullptr);
    overshoot::paintShape(key(*level, 0), shape, paint);
    s.update(1);
    const std::string path = folder.file("shape.swf");
    ASSERT_EQ(s.saveSWF(path.c_str()), 1);
    swfdecode::Movie m = swfdecode::decode(folder, path);
    ASSERT_TRUE(m.ok) << m.errors;
    const swfdecode::Shape* fill = nullptr;
    for (const swfdecode::Shape& sh : m.shapes)
      if (sh.fill[0] == paint.red && sh.fill[1] == paint.green && sh.fill[2] == paint.blue)
        fill = &sh;
    ASSERT_NE(fill, nullptr);
    std::vector<overshoot::XY> polygon;  // in scene units, y up
    for (const auto& p : fill->points) polygon.push_back({p.first / 20.0, 300 - p.second / 20.0});
    for (const overshoot::XY& q : shape.inside)
      EXPECT_TRUE(overshoot::insidePolygon(polygon, q.x, q.y)) << q.x << ", " << q.y;
    for (const overshoot::XY& q : shape.tails)
      EXPECT_FALSE(overshoot::insidePolygon(polygon, q.x, q.y)) << q.x << ", " << q.y;
    for (const overshoot::XY& q : shape.outside)
      EXPECT_FALSE(overshoot::insidePolygon(polygon, q.x, q.y)) << q.x << ", " << q.y;
  }
  swf_scene_writer = previousWriter;
}

}  // namespace
