// Motion paths, joints and bones on their own.
#include <gtest/gtest.h>

#include <string>

#include "geometry/skeleton.h"

namespace {

constexpr double eps = 1e-12;

// A three-span curved path curve: knots 0, 0, 0, 1, 1.5, 2.5, 2.5, 2.5 (6 points).
BSpline* makeThreeSpanCurve() {
  BSpline* c = new BSpline();
  c->setNumKnots(8);
  const double knots[8] = {0, 0, 0, 1, 1.5, 2.5, 2.5, 2.5};
  for (int i = 0; i < 8; i++) c->knots[i] = knots[i];
  const double pts[6][2] = {{0, 0}, {1, 3}, {2, -1}, {4, 2}, {5, 5}, {7, 1}};
  for (int i = 0; i < 6; i++) c->setPoint(i, pts[i][0], pts[i][1], 0, 1, 1);
  return c;
}

}  // namespace

TEST(PathGetXYFromT, MapsZeroToOneOntoTheKnotRange) {
  Path unit;
  Path line;
  line.makeLine(2, 4, 6, 12);
  struct Case {
    const char* name;
    Path* path;
    double t, wantX, wantY;
  };
  const Case cases[] = {
      {"new path t=0", &unit, 0.0, 0.0, 0.0},
      {"new path t=0.5", &unit, 0.5, 0.5, 0.5},
      {"new path t=1", &unit, 1.0, 1.0, 1.0},
      {"line t=0", &line, 0.0, 2.0, 4.0},
      {"line t=0.25", &line, 0.25, 3.0, 6.0},
      {"line t=0.5", &line, 0.5, 4.0, 8.0},
      {"line t=1", &line, 1.0, 6.0, 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double x = -99, y = -99;
    EXPECT_EQ(c.path->getXYFromT(&x, &y, c.t), 1);
    EXPECT_NEAR(x, c.wantX, 1e-9);
    EXPECT_NEAR(y, c.wantY, 1e-9);
  }
}

TEST(PathGetXYFromT, CurvedMultiSpanPathScalesByTheLastKnot) {
  Path path(makeThreeSpanCurve());
  BSpline* reference = makeThreeSpanCurve();
  const double last = 2.5;
  for (double t : {0.0, 0.1, 0.3, 0.4, 0.5, 0.6, 0.77, 0.9, 1.0}) {
    SCOPED_TRACE("t=" + std::to_string(t));
    double x = 0, y = 0, rx = 0, ry = 0;
    int got = path.getXYFromT(&x, &y, t);
    int want = reference->getXYFromT(&rx, &ry, t * last);
    EXPECT_EQ(got, want);
    EXPECT_NEAR(x, rx, eps);
    EXPECT_NEAR(y, ry, eps);
  }
  // The ends of a clamped curve are its end control points.
  double x = 0, y = 0;
  path.getXYFromT(&x, &y, 1.0);
  EXPECT_NEAR(x, 7.0, 1e-9);
  EXPECT_NEAR(y, 1.0, 1e-9);
  delete reference;
}

TEST(PathGetXYFromT, CurveWithoutKnotsGivesZeroAndLeavesOutputs) {
  Path empty(new BSpline());
  Path fromNull(nullptr);
  for (Path* p : {&empty, &fromNull}) {
    ASSERT_NE(p->curve, nullptr);
    double x = 42, y = 43;
    EXPECT_EQ(p->getXYFromT(&x, &y, 0.5), 0);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 43);
  }
}

TEST(PathCopyPath, CopyIsDeepAndIndependentOfItsSource) {
  Path source;
  source.makeLine(2, 4, 6, 12);
  Path copy;
  copy.copyPath(&source);
  source.makeLine(-1, -1, -2, -2);
  double x = 0, y = 0;
  ASSERT_EQ(copy.getXYFromT(&x, &y, 1.0), 1);
  EXPECT_NEAR(x, 6.0, 1e-9);
  EXPECT_NEAR(y, 12.0, 1e-9);

  BSpline curve;
  curve.makeLine(0, 0, 10, 0);
  copy.copyPath(&curve);
  EXPECT_NE(copy.curve, &curve);
  ASSERT_EQ(copy.getXYFromT(&x, &y, 0.5), 1);
  EXPECT_NEAR(x, 5.0, 1e-9);
}

TEST(PathCopyPath, SelfAndNullCopiesChangeNothing) {
  Path path;
  path.makeLine(2, 4, 6, 12);
  path.copyPath(&path);
  path.copyPath(path.curve);
  path.copyPath(static_cast<Path*>(nullptr));
  path.copyPath(static_cast<BSpline*>(nullptr));
  ASSERT_EQ(path.curve->numKnots, 6);
  double x = 0, y = 0;
  ASSERT_EQ(path.getXYFromT(&x, &y, 0.5), 1);
  EXPECT_NEAR(x, 4.0, 1e-9);
  EXPECT_NEAR(y, 8.0, 1e-9);
}

TEST(SkRatPointCopy, ModeDecidesWhetherThePathFollows) {
  SkRatPoint source(3, 4, 5, 2, 7);
  source.id = 9;
  source.flags = 0x4000;
  source.path = new Path();
  source.path->makeLine(2, 4, 6, 12);

  SkRatPoint keeps;  // mode 0: own path stays
  keeps.path = new Path();
  Path* ownPath = keeps.path;
  keeps.copy(&source, 0);
  EXPECT_EQ(keeps.id, 9);
  EXPECT_EQ(keeps.flags, 0x4000u);
  EXPECT_EQ(keeps.x, 3);
  EXPECT_EQ(keeps.y, 4);
  EXPECT_EQ(keeps.z, 5);
  EXPECT_EQ(keeps.weight, 1);  // weight and width are not carried
  EXPECT_EQ(keeps.width, 1);
  EXPECT_EQ(keeps.path, ownPath);

  SkRatPoint follows(&source);  // mode 1: a new, independent path
  ASSERT_NE(follows.path, nullptr);
  EXPECT_NE(follows.path, source.path);
  source.path->makeLine(0, 0, 1, 1);
  double x = 0, y = 0;
  follows.path->getXYFromT(&x, &y, 1.0);
  EXPECT_NEAR(x, 6.0, 1e-9);
  EXPECT_NEAR(y, 12.0, 1e-9);

  SkRatPoint pathless;
  keeps.copy(&pathless, 1);  // a path-less source removes the path (ASan: no leak)
  EXPECT_EQ(keeps.path, nullptr);
}

TEST(SkRatPointCopy, SelfCopyIsHarmless) {
  SkRatPoint joint(1, 2, 0, 1, 1);
  joint.id = 4;
  joint.path = new Path();
  joint.path->makeLine(2, 4, 6, 12);
  Path* path = joint.path;
  joint.copy(&joint, 1);
  joint.copy(nullptr, 1);
  EXPECT_EQ(joint.path, path);
  EXPECT_EQ(joint.id, 4);
  double x = 0, y = 0;
  ASSERT_EQ(joint.path->getXYFromT(&x, &y, 1.0), 1);
  EXPECT_NEAR(x, 6.0, 1e-9);
}

TEST(SkRatPointBoxSelect, HitOnlyStrictlyInsideTheBox) {
  struct Case {
    const char* name;
    double x, y;
    int want;
  };
  const Case cases[] = {
      {"inside", 5, 5, 0x80},         {"on left edge", 0, 5, 0},   {"on right edge", 10, 5, 0},
      {"on bottom edge", 5, 0, 0},    {"on top edge", 5, 10, 0},   {"on corner", 0, 0, 0},
      {"outside", 11, 5, 0},          {"just inside", 1e-9, 9.999999, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkRatPoint joint(c.x, c.y, 0, 1, 1);
    joint.id = 3;
    int id = -1;
    EXPECT_EQ(joint.boxSelect(0, 0, 10, 10, 0x4080, &id), c.want);
    EXPECT_EQ(id, c.want ? 3 : -1);
    EXPECT_EQ(joint.flags, c.want ? 0x4080u : 0u);
  }
}

TEST(SkRatPointBoxSelect, ToggleTwiceRestoresAndSelectionShowsThePath) {
  SkRatPoint joint(5, 5, 0, 1, 1);
  joint.flags = 0x20;
  joint.path = new Path();
  joint.path->flags = 0x10000 | 0x4000;
  int id = 0;
  const unsigned toggle = 0x100000 | 0x4000 | 0x80;
  joint.boxSelect(0, 0, 10, 10, toggle, &id);
  EXPECT_EQ(joint.flags, 0x20u ^ toggle);
  EXPECT_EQ(joint.path->flags, 0x4000u);  // selected joint: hidden bit cleared
  joint.path->flags |= 0x10000;
  joint.boxSelect(0, 0, 10, 10, toggle, &id);
  EXPECT_EQ(joint.flags, 0x20u);
  EXPECT_EQ(joint.path->flags, 0x14000u);  // no longer selected: path stays hidden
}

TEST(BoneBoxSelect, JointOrSegmentAgainstTheBoxEdges) {
  // Box (0, 0) - (10, 10).
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int want;
  };
  const Case cases[] = {
      {"one joint inside", 5, 5, 20, 5, 0x40},
      {"crosses the box", -5, 5, 15, 5, 0x40},
      {"crosses one corner", -1, 9, 1, 11, 0x40},
      {"ends on the left edge", -5, 5, 0, 5, 0x40},
      {"ends 5e-8 short of the left edge", -5, 5, -5e-8, 5, 0x40},
      {"ends 2e-7 short of the left edge", -5, 5, -2e-7, 5, 0},
      {"runs 5e-8 below the bottom edge", -5, -5e-8, 15, -5e-8, 0x40},
      {"runs 2e-7 below the bottom edge", -5, -2e-7, 15, -2e-7, 0},
      {"wholly left of the box", -5, -5, -1, 20, 0},
      {"line meets box beyond the segment", 12, 12, 20, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkRatPoint a(c.x1, c.y1, 0, 1, 1), b(c.x2, c.y2, 0, 1, 1);
    Bone bone(&a, 0, 0, 0, 0, 0, 0, &b);
    bone.id = 7;
    int id = -1;
    EXPECT_EQ(bone.boxSelect(0, 0, 10, 10, 0x4040, &id), c.want);
    EXPECT_EQ(id, c.want ? 7 : -1);
    EXPECT_EQ(bone.flags, c.want ? 0x4040u : 0u);
    EXPECT_EQ(a.flags, 0u);  // the joints are asked with word 0
    EXPECT_EQ(b.flags, 0u);
  }
}

TEST(BoneBoxSelect, AlreadySelectedJointInsideShowsItsPath) {
  // The joint test is run with word 0: flags stay, yet a joint that is already
  // selected still has its path's hidden bit cleared.
  SkRatPoint a(5, 5, 0, 1, 1), b(20, 5, 0, 1, 1);
  a.flags = 0x4000;
  a.path = new Path();
  a.path->flags = 0x10000 | 0x1;
  Bone bone(&a, 0, 0, 0, 0, 0, 0, &b);
  int id = -1;
  EXPECT_EQ(bone.boxSelect(0, 0, 10, 10, 0x4040, &id), 0x40);
  EXPECT_EQ(a.flags, 0x4000u);
  EXPECT_EQ(a.path->flags, 0x1u);
}

TEST(BoneBoxSelect, ToggleTwiceRestoresAndNullJointIsNeverHit) {
  SkRatPoint a(-5, 5, 0, 1, 1), b(15, 5, 0, 1, 1);
  Bone bone(&a, 0, 0, 0, 0, 0, 0, &b);
  bone.flags = 0x1;
  int id = 0;
  bone.boxSelect(0, 0, 10, 10, 0x104040, &id);
  EXPECT_EQ(bone.flags, 0x1u ^ 0x104040u);
  bone.boxSelect(0, 0, 10, 10, 0x104040, &id);
  EXPECT_EQ(bone.flags, 0x1u);

  Bone broken(&a, 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(broken.boxSelect(0, 0, 10, 10, 0x4040, &id), 0);
  EXPECT_EQ(broken.flags, 0u);
}
