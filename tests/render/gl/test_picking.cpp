// Picking tables on one fixture frame: curves, regions, locked and hidden
// curves, bones, joints, joint paths and a candidate region; the curve
// parameter; list capacity and selection-buffer overflow; camera handles and
// selection-box handles.
#include <memory>
#include <set>

#include "gl_fixture.h"
#include "model/scene.h"
#include "model/selection_box.h"

namespace gltest {
namespace {

// One clean-up key frame at position 0:
//   curves 0..3: a square 100..300 x 100..300 (curve 0 its bottom edge, from
//                (100, 100) to (300, 100)), bounding region 0;
//   curve 4: locked, y = 400; curve 5: hidden, y = 450;
//   skeleton: joints 0 (500, 100) and 1 (500, 300), bone 0 between them;
//             joint 1 selected, with a motion path from (520, 300) to (620, 300).
class Picking : public GLTest {
protected:
  void SetUp() override {
    GLTest::SetUp();
    s_ = std::make_unique<Scene>();
    scene = s_.get();
    s_->width = 640;
    s_->height = 480;
    level_ = s_->addObjectType(level_kind_cleanup);
    s_->update(1);
    frame_ = dynamic_cast<ZVCharacterFrame*>(level_->getKeyFrameFromTimeline(0));
    const double p[5][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}};
    auto* region = new BSRegion(-1, 0, 0, 0, 200, 0, 255);
    for (int i = 0; i < 4; i++) {
      region->addCurve(addLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1])->id);
    }
    frame_->addRegion(region);
    addLine(100, 400, 300, 400)->flags = flag_locked;
    addLine(100, 450, 300, 450)->flags = flag_hidden;
    auto* rig = new Skeleton();
    rig->addPoint(0, new SkRatPoint(500, 100, 0, 1, 1));
    rig->addPoint(1, new SkRatPoint(500, 300, 0, 1, 1));
    rig->addBone(0, new Bone(rig->joints[0], 0, 0, 0, 0, 0, 0, rig->joints[1]));
    rig->joints[1]->flags = flag_selected;
    auto* path = new BSpline();
    path->makeLine(520, 300, 620, 300);
    rig->addPath(1, new Path(path));
    frame_->setSkeleton(rig);
  }
  void TearDown() override {
    scene = nullptr;
    s_.reset();
    GLTest::TearDown();
  }
  BSpline* addLine(double x0, double y0, double x1, double y1) {
    auto* c = new BSpline();
    c->makeLine(x0, y0, x1, y1);
    for (int i = 0; i < 4; i++) c->points[i].width = 4;
    frame_->addCurve(c, true);
    return c;
  }
  struct Pick {
    unsigned result;
    std::vector<unsigned> names;
  };
  Pick pick(double x, double y, unsigned flags, double* parameter = nullptr,
            BSRegion* candidate = nullptr, unsigned capacity = 64) {
    s_->elementsDirty = true;  // the tests edit frames behind the scene's back
    std::vector<unsigned> names(capacity + 1, 0xDEAD);
    unsigned count = capacity;
    unsigned result = GLRender::zvglGetSelListFromCharacterFrame(
        x, y, 4, 4, frame_, flags, 0, 0, 1, names.data(), &count, parameter, candidate);
    EXPECT_EQ(names[capacity], 0xDEADu) << "wrote past the capacity";
    names.resize(count);
    return Pick{result, names};
  }

  std::unique_ptr<Scene> s_;
  ZVBaseObject* level_ = nullptr;
  ZVCharacterFrame* frame_ = nullptr;
};

constexpr unsigned curve_name(int i) { return i * 16 + 1; }

TEST_F(Picking, WhatIsPickedAtPointsOnBesideAndBetweenElements) {
  struct Case {
    const char* name;
    double x, y;
    unsigned flags;
    unsigned result;
    std::vector<unsigned> names;
  } cases[] = {
      {"curve only", 200, 100, 0x8, 0x8, {curve_name(0)}},
      {"curve and region, curves first", 200, 100, 0x28, 0x28, {curve_name(0), 0 * 16 + 2}},
      {"inside the region", 200, 200, 0x28, 0x20, {2}},
      {"beside the curve", 200, 110, 0x8, 0, {}},
      {"between curves, regions not asked", 200, 200, 0x8, 0, {}},
      {"locked curve", 200, 400, 0x8 | 0x10000, 0, {}},
      {"hidden curve", 200, 450, 0x8, 0, {}},
      {"hidden curve shown", 200, 450, 0x8 | 0x10000, 0x8, {curve_name(5)}},
      {"bone", 500, 200, 0x40, 0x40, {0 * 16 + 5}},
      {"joint", 500, 300, 0x80, 0x80, {1 * 16 + 6}},
      {"bone and joint in drawing order", 500, 300, 0xC0, 0xC0, {0 * 16 + 5, 1 * 16 + 6}},
      {"joint path of the selected joint", 570, 300, 0x108, 0x100, {1 * 16 + 4}},
      {"joint path needs the curves bit to be drawn", 570, 300, 0x100, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pick p = pick(c.x, c.y, c.flags);
    EXPECT_EQ(p.result, c.result);
    EXPECT_EQ(p.names, c.names);
  }
}

TEST_F(Picking, HiddenCurveIsPickedForItsParameterAndTheParameterIsTheQuadsKnot) {
  double t = -1;
  Pick p = pick(200, 450, 0x8, &t);
  EXPECT_EQ(p.result, 0x8u);
  ASSERT_FALSE(p.names.empty());
  EXPECT_EQ(p.names[0], curve_name(5));

  // On curve 0 (knots 0 .. 1) at x = 200: the knot parameter of the polyline
  // step under the point, cut to four decimals.
  BSpline* curve = frame_->getCurve(0);
  curve->updateBez(0);
  int n = 0;
  SimplePoint3D* pts = curve->bezList->getSegPts(1, &n);
  int step = 0;
  while (step + 1 < n - 1 && pts[step + 1].x <= 200) step++;
  double want = static_cast<int>(curve->bezList->getBSplineTValue(double(step) / (n - 1)) * 10000) / 10000.0;
  t = -1;
  pick(200, 100, 0x8, &t);
  EXPECT_NEAR(t, want, 1e-9);
  // Picked just after the second polyline point (the box reaching no earlier
  // step): the parameter is that point's own within 1e-4.
  t = -1;
  pick(pts[1].x + 3, 100, 0x8, &t);
  EXPECT_NEAR(t, (pts[1].x - 100) / 200, 1e-4);
}

TEST_F(Picking, CandidateRegionCapacityAndOverflow) {
  auto* candidate = new BSRegion(7, 0, 0, 0, 0, 0, 255);
  for (int i = 0; i < 4; i++) candidate->addCurve(i);
  Pick withCandidate = pick(200, 200, 0x8, nullptr, candidate);
  EXPECT_EQ(withCandidate.result, 0x1000u);
  EXPECT_EQ(withCandidate.names, std::vector<unsigned>{7 * 16 + 3});
  delete candidate;

  Pick one = pick(200, 100, 0x28, nullptr, nullptr, 1);
  EXPECT_EQ(one.names, std::vector<unsigned>{curve_name(0)});
  EXPECT_EQ(one.result, 0x8u);  // the bits of the names copied only

  // Many tiny curves under the box, each with parameter names: more hits
  // than the first select buffer holds. The pick is drawn again into a larger
  // buffer, so every curve is listed, and the list never outgrows its room.
  for (int i = 0; i < 1500; i++) {
    auto* c = new BSpline();
    c->makeLine(350 + (i % 3) * 0.1, 350, 351, 350.5);
    frame_->addCurve(c, true);
  }
  s_->elementsDirty = true;
  double t = 0;
  Pick many = pick(350.5, 350.2, 0x8, &t, nullptr, 100000);
  EXPECT_EQ(many.result, 0x8u);
  std::set<unsigned> curves;
  for (unsigned name : many.names) {
    EXPECT_TRUE(name % 16 == 1 || name % 16 == 7) << name;
    if (name % 16 == 1) curves.insert(name / 16);
  }
  EXPECT_EQ(curves.size(), 1500u);
  Pick fewer = pick(350.5, 350.2, 0x8, &t, nullptr, 2000);
  EXPECT_EQ(fewer.names.size(), 2000u);
}

// A box over thousands of lines lists every one of them (the first select
// buffer holds about a thousand).
TEST_F(Picking, BoxOverThousandsOfLinesListsEveryLine) {
  for (int i = 0; i < 3000; i++) addLine(20 + (i % 60) * 10, 20 + (i / 60) * 9, 25 + (i % 60) * 10, 24 + (i / 60) * 9);
  s_->elementsDirty = true;
  std::vector<unsigned> names(8000, 0);
  unsigned count = 8000;
  unsigned result = GLRender::zvglGetSelListFromCharacterFrame(
      320, 240, 640, 480, frame_, 0x8, 0, 0, 1, names.data(), &count, nullptr, nullptr);
  EXPECT_EQ(result, 0x8u);
  std::set<unsigned> listed(names.begin(), names.begin() + count);
  int missing = 0;
  for (int i = 0; i < frame_->getNumCurveSlots(); i++) {
    BSpline* c = frame_->getCurve(i);
    if (c && !(c->flags & (flag_locked | flag_hidden)) && !listed.count(curve_name(i))) missing++;
  }
  EXPECT_EQ(missing, 0);
  EXPECT_GE(count, 3000u);
}

TEST_F(Picking, DrawPickDrawGivesTheSameDrawing) {
  auto drawFrame = [&]() {
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, 1);
    for (BSpline* c : frame_->curves)
      GLRender::zvglDrawBSpline(c, 1, 0x8, 0, 0, 1, Color(0, 0, 0, 255));
    return read();
  };
  std::vector<unsigned char> before = drawFrame();
  pick(200, 100, 0x28);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_EQ(before, drawFrame());
}

TEST_F(Picking, CameraHandlesKeepTheirUndividedPickAreas) {
  s_->cameraWidth = 200;
  s_->cameraHeight = 100;
  ZVCameraFrame cam(9);
  cam.x = 320;
  cam.y = 240;
  GLRender::settings.handleSize = 8;  // m = 16 frame units
  auto pickCamera = [&](double x, double y, unsigned flags) {
    unsigned names[8];
    unsigned count = 8;
    return GLRender::zvglGetSelListFromCameraFrame(x, y, 2, 2, &cam, flags, 0, 0, 1, names,
                                                   &count, canvas_width, canvas_height);
  };
  const unsigned all = 0x2000000 | 0x4000000 | 0x8000000;
  EXPECT_EQ(pickCamera(320, 240, all), 0x2000000u);
  EXPECT_EQ(pickCamera(320, 195, all), 0x2000000u | 0x4000000u);  // bottom edge
  EXPECT_EQ(pickCamera(320, 285, all), 0x2000000u | 0x8000000u);  // top edge
  EXPECT_EQ(pickCamera(320, 240, 0x8), 0u);                       // handles not asked
  EXPECT_EQ(pickCamera(500, 240, all), 0u);
  // Camera zoom 2: the frame is 400 x 200 and the handle areas 2 x 16 = 32
  // scene units deep (the drawn icons are 16).
  cam.zoom = 2;
  EXPECT_EQ(pickCamera(320, 240 - 100 + 25, all), 0x2000000u | 0x4000000u);
  EXPECT_EQ(pickCamera(320, 240 - 100 + 40, all), 0x2000000u);
}

TEST_F(Picking, SelectionBoxHandlesFirstRecordedWins) {
  GLRender::settings.handleSize = 10;
  SelectionBox& box = *s_->selectionBox;
  box.cx = box.cy = 200;
  box.w = box.h = box.w0 = box.h0 = 100;
  struct Case {
    const char* name;
    double x, y;
    int want;
  } cases[] = {
      {"centre", 200, 200, 13},       {"left middle", 150, 200, 10}, {"right middle", 250, 200, 10},
      {"bottom middle", 200, 150, 11}, {"corner", 250, 250, 12},     {"rotate icon", 200, 245, 9},
      {"inside, no handle", 180, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GLRender::zvglGetSelListFromSelectionBox(c.x, c.y, 2, 2, 0, 0, 1), c.want);
  }
  // A box so small that the centre diamond covers the corners: the diamond is
  // recorded first.
  box.w = box.h = box.w0 = box.h0 = 8;
  EXPECT_EQ(GLRender::zvglGetSelListFromSelectionBox(204, 200, 2, 2, 0, 0, 1), 13);
}

}  // namespace
}  // namespace gltest
