// BSpline storage, copy, evaluation, polyline, box tests and bone attachment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "geometry/curves.h"
#include "geometry/skeleton.h"
#include "support/bspline_reference.h"
#include "support/curve_checks.h"

namespace {

// Three spans, clamped: knots 0, 0, 0, 1, 2, 3, 3, 3.
void makeThreeSpanCurve(BSpline& c) {
  makeCurve(c, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {10, 30}, {30, 40}, {50, 0}, {70, -20}, {90, 10}});
}

}  // namespace

TEST(BSplineConstruct, ReportsBadDegreeOrTooFewKnotsAndGoesOn) {
  struct Case {
    int degree, knots;
    const char* message;
    int wantKnots;
  };
  const Case cases[] = {
      {3, 6, "", 6},
      {3, 40, "", 40},
      {3, 5, "Serious error in knot constructor d: 3 k: 5\n", 5},
      {2, 8, "Serious error in knot constructor d: 2 k: 8\n", 8},
      {3, -1, "Serious error in knot constructor d: 3 k: -1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degree) + " " + std::to_string(c.knots));
    testing::internal::CaptureStdout();
    BSpline curve(c.degree, c.knots);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(curve.numKnots, c.wantKnots);
    EXPECT_GT(curve.knotCapacity, curve.numKnots);
    EXPECT_GE(curve.knotCapacity, bspline_min_capacity);
    for (int i = 0; i < curve.numKnots; i++) EXPECT_EQ(curve.knots[i], 0.0);
  }
}

TEST(BSplineSetNumKnots, GrowthByDoublingKeepsEveryPointField) {
  BSpline c;
  c.setNumKnots(10);
  for (int i = 0; i < 8; i++) {
    c.knots[i] = i;
    c.setPoint(i, i, -i, 2 * i, 1.5, 3.0);
    c.points[i].flags = 0x4000;
    c.points[i].boneId = i;
    c.points[i].alongB = 0.25 * i;
  }
  c.dirty = 0;
  c.setNumKnots(40);
  EXPECT_EQ(c.knotCapacity, 64);
  EXPECT_EQ(c.numKnots, 40);
  EXPECT_EQ(c.dirty, 1);
  for (int i = 0; i < 8; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.knots[i], i);
    EXPECT_EQ(c.points[i].y, -i);
    EXPECT_EQ(c.points[i].z, 2 * i);
    EXPECT_EQ(c.points[i].weight, 1.5);
    EXPECT_EQ(c.points[i].width, 3.0);
    EXPECT_EQ(c.points[i].flags, 0x4000u);
    EXPECT_EQ(c.points[i].boneId, i);
    EXPECT_EQ(c.points[i].alongB, 0.25 * i);
  }
  c.setNumKnots(3);  // shrinking keeps the contents
  c.setNumKnots(8);
  EXPECT_EQ(c.knots[7], 7.0);
  c.setNumKnots(-1);
  EXPECT_EQ(c.numKnots, 0);
  EXPECT_EQ(c.knotCapacity, 64);
}

TEST(BSplineSetPoint, OutOfRangeIndexIsReportedAndChangesNothing) {
  BSpline c;
  c.makeLine(0, 0, 3, 0);
  for (int i : {-1, 4, 100}) {
    SCOPED_TRACE(i);
    testing::internal::CaptureStdout();
    c.setPoint(i, 9, 9, 9, 9, 9);
    c.setPoint(i, 9, 9);
    std::string line = "Error in BSpline::setPoint(). location " + std::to_string(i) +
                       " >= than number of points 4 or less than zero.\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line);
  }
  for (int i = 0; i < 4; i++) EXPECT_EQ(c.points[i].x, i);
}

TEST(BSplineSetPoint, TwoValueFormSetsOnlyThePosition) {
  BSpline c;
  c.makeLine(0, 0, 3, 0);
  c.setPoint(1, 5, 6, 7, 2, 3);
  c.setPoint(1, 8, 9);
  EXPECT_TRUE(samePoint(c.points[1], PointValues{8, 9, 7, 2, 3}));
}

TEST(BSplineCopy, CopiesShapeAndLookButNotIdentityOrPointFlags) {
  BSpline src;
  makeThreeSpanCurve(src);
  src.value = 7;
  src.depth = 2;
  src.id = 5;
  src.flags = 0x4000;
  src.fadeFactor = 0.5;
  src.fullWidth = 3;
  src.endWidth = 0.5;
  src.lineColor.setValues(1, 2, 3, 4);
  src.fadeColor.setValues(5, 6, 7, 8);
  src.addBone(3);
  for (int i = 0; i < 6; i++) {
    src.points[i].flags = 0x4000;
    src.points[i].boneId = 2;
    src.points[i].alongA = i;
    src.points[i].acrossA = -i;
    src.points[i].alongB = 2 * i;
    src.points[i].acrossB = -2 * i;
    src.points[i].weight = 1 + i;
  }
  BSpline dst;
  dst.makeLine(0, 0, 1, 1);
  dst.id = 9;
  dst.updateBez(1);
  ASSERT_NE(dst.bezList, nullptr);  // makeLine below would leave a chain
  dst.copy(&src);
  EXPECT_EQ(dst.value, 7);
  EXPECT_EQ(dst.depth, 2);
  EXPECT_EQ(dst.flags, 0x4000u);
  EXPECT_EQ(dst.fadeFactor, 0.5);
  EXPECT_EQ(dst.fullWidth, 3);
  EXPECT_EQ(dst.endWidth, 0.5);
  EXPECT_EQ(dst.lineColor.alpha, 4);
  EXPECT_EQ(dst.fadeColor.red, 5);
  EXPECT_EQ(dst.id, 9);
  EXPECT_TRUE(dst.boneIds.empty());
  EXPECT_EQ(dst.bezList, nullptr);
  EXPECT_EQ(dst.dirty, 1);
  ASSERT_EQ(dst.numKnots, 8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(dst.knots[i], src.knots[i]);
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    const BSRatPoint& p = dst.points[i];
    EXPECT_EQ(p.x, src.points[i].x);
    EXPECT_EQ(p.y, src.points[i].y);
    EXPECT_EQ(p.weight, 1 + i);
    EXPECT_EQ(p.alongA, i);
    EXPECT_EQ(p.acrossA, -i);
    EXPECT_EQ(p.alongB, 2 * i);
    EXPECT_EQ(p.acrossB, -2 * i);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.boneId, -1);
  }
}

TEST(BSplineCopy, NullSourceIsReportedAndLeavesNoKnots) {
  BSpline c;
  c.makeLine(0, 0, 1, 1);
  testing::internal::CaptureStdout();
  c.copy(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "MAJOR ERROR!! BSpline::copy, atempt to copy from a null pointer\n");
  EXPECT_EQ(c.numKnots, 0);
  int count = -1;
  c.getSegPts(1.0, &count);
  EXPECT_EQ(count, 0);
}

TEST(BSplineCopy, SelfCopyChangesNothing) {
  BSpline c;
  makeThreeSpanCurve(c);
  bsref::Curve before = bsref::snapshot(c);
  c.copy(&c);
  bsref::Curve after = bsref::snapshot(c);
  EXPECT_EQ(after.knots, before.knots);
  ASSERT_EQ(after.points.size(), before.points.size());
  for (size_t i = 0; i < before.points.size(); i++) EXPECT_EQ(after.points[i].y, before.points[i].y);
}

TEST(BSplineCopy, CopyConstructorGrowsToTheSource) {
  std::mt19937 rng(11);
  BSpline src;
  bsref::makeRandomCurve(rng, src, 30, true);
  BSpline dst(&src);
  ASSERT_EQ(dst.numKnots, 32);
  EXPECT_GT(dst.knotCapacity, 32);
  for (int i = 0; i < 30; i++) EXPECT_EQ(dst.points[i].width, src.points[i].width);
}

TEST(BSplineGetBezier, OneSpanCurveGivesItsControlPoints) {
  BSpline c;
  makeCurve(c, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 5}, {4, 5}, {6, 0}});
  c.points[2].weight = 2;
  c.points[1].width = 3;
  c.depth = 4;
  BezCurve seg;
  ASSERT_EQ(c.getBezier(0, &seg), 1);
  EXPECT_EQ(seg.degree, 3);
  EXPECT_EQ(seg.depth, 4);
  EXPECT_EQ(seg.owner, &c);
  EXPECT_EQ(seg.segIndex, 0);
  for (int j = 0; j < 4; j++) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(seg.points[j].x, c.points[j].x, 1e-12);
    EXPECT_NEAR(seg.points[j].y, c.points[j].y, 1e-12);
    EXPECT_NEAR(seg.points[j].weight, c.points[j].weight, 1e-12);
    EXPECT_NEAR(seg.points[j].width, c.points[j].width, 1e-12);
  }
}

TEST(BSplineGetBezier, IndexOutsideTheSpansGivesZero) {
  BSpline c;
  makeThreeSpanCurve(c);
  BezCurve seg;
  for (int i : {-1, 3, 50}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.getBezier(i, &seg), 0);
    EXPECT_EQ(seg.degree, -1);
  }
}

// Knots 0, 0, 0, 1, 1, 1, 1, 2, 2, 2 (a quadruple knot): spans 1 to 3 are
// empty, and in span 2 (k1 = k4) not even P1 and P2 can be formed.
TEST(BSplineGetBezier, DegenerateSpansAreFilledFromTheirPoints) {
  BSpline c;
  makeCurve(c, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
            {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}, {7, 1}});
  struct Case {
    int span, want;
  };
  for (Case k : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 2}, Case{4, 1}, Case{5, 0}}) {
    SCOPED_TRACE(k.span);
    BezCurve seg;
    EXPECT_EQ(c.getBezier(k.span, &seg), k.want);
  }
  BezCurve seg;
  for (int j = 0; j < 4; j++) seg.points[j].x = 99;  // garbage that must not survive
  ASSERT_EQ(c.getBezier(2, &seg), 2);
  for (int j = 0; j < 4; j++) {
    EXPECT_EQ(seg.points[j].x, c.points[3].x);
    EXPECT_EQ(seg.points[j].y, c.points[3].y);
  }
  c.updateBez(1);
  int chain = 0;
  for (BezCurve* s = c.bezList; s != nullptr; s = s->next) chain++;
  EXPECT_EQ(chain, 2);
  EXPECT_EQ(c.bezList->segIndex, 0);
  EXPECT_EQ(c.bezList->next->segIndex, 4);
}

// A weight of 0 puts a control point at infinity's side of the homogeneous
// form: blends of such points have weight 0 and are never divided by it.
TEST(BSplineGetBezier, ZeroWeightsGiveFiniteSegmentsAndPoints) {
  struct Case {
    const char* name;
    std::vector<double> knots;
    std::vector<double> weights;
    bool positiveSum;  // the weight sum stays positive: compared with de Boor
  };
  const Case cases[] = {
      {"inner points of one span", {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1}, true},
      {"two neighbours inside three spans", {0, 0, 0, 1, 2, 3, 3, 3}, {1, 1, 0, 0, 1, 1}, true},
      {"every weight", {0, 0, 0, 1, 2, 3, 3, 3}, {0, 0, 0, 0, 0, 0}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    c.setNumKnots(static_cast<int>(k.knots.size()));
    std::copy(k.knots.begin(), k.knots.end(), c.knots);
    for (int i = 0; i < c.numKnots - 2; i++)
      c.setPoint(i, 10.0 * i, 20.0 * (i % 2), 0, k.weights[i], 1);
    for (int span = 0; span + 5 < c.numKnots; span++) {
      BezCurve seg;
      ASSERT_EQ(c.getBezier(span, &seg), 1);
      for (const BezPoint& p : seg.points)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.weight)) << span;
    }
    bsref::Curve ref = bsref::snapshot(c);
    for (double t : bsref::denseParams(ref, 31)) {
      double x = NAN, y = NAN;
      ASSERT_EQ(c.getXYFromT(&x, &y, t), 1);
      ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << t;
      if (k.positiveSum) {
        bsref::Sample s = bsref::evaluate(ref, t);
        EXPECT_NEAR(x, s.x, 1e-9) << t;
        EXPECT_NEAR(y, s.y, 1e-9) << t;
      }
    }
    int count = 0;
    SimplePoint3D* pts = c.getSegPts(1.0, &count);
    for (int i = 0; i < count; i++) ASSERT_TRUE(std::isfinite(pts[i].x) && std::isfinite(pts[i].y));
  }
}

TEST(BSplineGetXYFromT, MatchesDeBoorOnRandomCurves) {
  const unsigned seed = 20240601;
  std::mt19937 rng(seed);
  std::printf("BSplineGetXYFromT seed %u\n", seed);
  std::uniform_int_distribution<int> size(4, 40);
  for (int trial = 0; trial < 200; trial++) {
    SCOPED_TRACE(trial);
    BSpline c;
    bsref::makeRandomCurve(rng, c, size(rng), trial % 2 == 1);
    bsref::Curve ref = bsref::snapshot(c);
    for (double t : bsref::denseParams(ref, 57)) {
      double x = 0, y = 0;
      ASSERT_EQ(c.getXYFromT(&x, &y, t), 1) << t;
      bsref::Sample s = bsref::evaluate(ref, t);
      ASSERT_NEAR(x, s.x, 1e-9) << t;
      ASSERT_NEAR(y, s.y, 1e-9) << t;
    }
  }
}

TEST(BSplineGetXYFromT, BeyondTheLastKnotUsesTheLastSpan) {
  BSpline c;
  makeThreeSpanCurve(c);
  double x = 0, y = 0;
  ASSERT_EQ(c.getXYFromT(&x, &y, 3.0), 1);
  EXPECT_NEAR(x, 90, 1e-12);
  EXPECT_NEAR(y, 10, 1e-12);
  ASSERT_EQ(c.getXYFromT(&x, &y, 3.5), 1);  // extrapolated along span 2
  EXPECT_GT(x, 90);
}

TEST(BSplineGetXYFromGrevilleAbscissa, EndsAreControlPointsInnerPointsLieOnTheCurve) {
  BSpline c;
  makeThreeSpanCurve(c);
  bsref::Curve ref = bsref::snapshot(c);
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    double x = -1, y = -1;
    c.getXYFromGrevilleAbscissa(&x, &y, i);
    double g = (c.knots[i] + c.knots[i + 1] + c.knots[i + 2]) / 3;
    bsref::Sample s = bsref::evaluate(ref, g);
    EXPECT_NEAR(x, s.x, 1e-12);
    EXPECT_NEAR(y, s.y, 1e-12);
  }
  double x = -1, y = -1;
  c.getXYFromGrevilleAbscissa(&x, &y, 6);  // no such point
  EXPECT_EQ(x, -1);
}

// The view scale sets each segment's polyline count; the curve's polyline
// holds every segment's points with each joint once.
TEST(BSplineGetSegPts, JoinsSegmentPolylinesOncePerJoint) {
  BSpline line;
  line.makeLine(0, 0, 30, 0);
  BSpline bent;  // one span, control points (0,0) (0,100) (100,100) (100,0)
  makeCurve(bent, {0, 0, 0, 1, 1, 1}, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  BSpline three;
  makeThreeSpanCurve(three);
  struct Case {
    const char* name;
    BSpline* curve;
    double scale;
    int want;  // -1: only the joint rule is checked
  };
  const Case cases[] = {
      {"line 0.25", &line, 0.25, 4}, {"line 1", &line, 1, 4},       {"line 8", &line, 8, 4},
      {"bent 0.25", &bent, 0.25, 16}, {"bent 1", &bent, 1, 32},     {"bent 8", &bent, 8, 92},
      {"three 0.25", &three, 0.25, -1}, {"three 1", &three, 1, -1}, {"three 8", &three, 8, -1},
  };
  int previousThree = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int count = 0;
    SimplePoint3D* pts = k.curve->getSegPts(k.scale, &count);
    if (k.want >= 0) {
      EXPECT_EQ(count, k.want);
    }
    int sum = 0, segs = 0, at = 0;
    for (BezCurve* s = k.curve->bezList; s != nullptr; s = s->next) {
      EXPECT_EQ(pts[at].x, s->segPts[0].x);  // the joint is the next segment's first point
      EXPECT_EQ(pts[at].y, s->segPts[0].y);
      at += s->segCount - 1;
      sum += s->segCount;
      segs++;
    }
    EXPECT_EQ(count, sum - (segs - 1));
    EXPECT_EQ(pts[count - 1].x, k.curve->points[k.curve->numKnots - 3].x);
    if (k.curve == &three) {
      EXPECT_GT(count, previousThree);
      previousThree = count;
    }
  }
}

TEST(BSplineGetSegPts, BufferGrowsForLongPolylines) {
  std::mt19937 rng(3);
  BSpline c;
  bsref::makeRandomCurve(rng, c, 40, false);
  int count = 0;
  c.getSegPts(8.0, &count);
  EXPECT_GT(count, 16);
  EXPECT_GE(c.segPtsCapacity, count);
  EXPECT_EQ(c.numSegPts, count);
}

// updateBez reuses the segments of its last chain; a reused segment whose
// caches were not marked stale would keep the polyline and box of the curve
// before the edit.
TEST(BSplineUpdateBez, ReusedSegmentsFollowAnEdit) {
  struct Case {
    const char* name;
    void (*edit)(BSpline&);
  };
  const Case cases[] = {
      {"setPoint", [](BSpline& c) { c.setPoint(2, 30, 90); }},
      {"move", [](BSpline& c) { c.transform(0, 0, 50, 20, 0x2000000); }},
      {"scale", [](BSpline& c) { c.transform(0, 0, 3, 0.5, 0x4000000); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    makeThreeSpanCurve(c);
    double box[4];
    int count = 0;
    c.updateBez(0);
    c.getSegPts(1.0, &count);
    c.getBoundingBox(&box[0], &box[1], &box[2], &box[3]);
    k.edit(c);
    BSpline fresh(&c);
    int got = 0, want = 0;
    SimplePoint3D* a = c.getSegPts(1.0, &got);
    SimplePoint3D* b = fresh.getSegPts(1.0, &want);
    ASSERT_EQ(got, want);
    for (int i = 0; i < got; i++) {
      EXPECT_EQ(a[i].x, b[i].x) << i;
      EXPECT_EQ(a[i].y, b[i].y) << i;
    }
    double fbox[4];
    c.getBoundingBox(&box[0], &box[1], &box[2], &box[3]);
    fresh.getBoundingBox(&fbox[0], &fbox[1], &fbox[2], &fbox[3]);
    for (int j = 0; j < 4; j++) EXPECT_EQ(box[j], fbox[j]) << j;
    const BezCurve* s = c.bezList;
    const BezCurve* f = fresh.bezList;
    for (; s != nullptr && f != nullptr; s = s->next, f = f->next) {
      EXPECT_EQ(s->minX, f->minX);
      EXPECT_EQ(s->minY, f->minY);
      EXPECT_EQ(s->maxX, f->maxX);
      EXPECT_EQ(s->maxY, f->maxY);
    }
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(f, nullptr);
  }
}

TEST(BSplineCalcBBox, ControlHullWidenedByTheWidestPoint) {
  BSpline c;
  makeThreeSpanCurve(c);
  c.points[3].width = 2.5;
  double x0, y0, x1, y1;
  c.getBoundingBox(&x0, &y0, &x1, &y1);
  EXPECT_EQ(x0, -2.5);
  EXPECT_EQ(y0, -22.5);
  EXPECT_EQ(x1, 92.5);
  EXPECT_EQ(y1, 42.5);
}

TEST(BSplineBoundBoxIntersect, CurveBoxThenSegmentBoxes) {
  BSpline c;  // an L-shaped pair of straight spans: (0,0) to (100,0) to (100,100)
  makeCurve(c, {0, 0, 0, 1, 1, 1, 2, 2, 2},
            {{0, 0}, {50, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 50}, {100, 100}});
  c.setPoint(3, 100, 0);
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    int want;
  };
  const Case cases[] = {
      {"far away", 200, 200, 300, 300, 0},
      {"inside curve box, off both segment boxes", 10, 50, 20, 60, 0},
      {"on the first segment", 40, -5, 60, 5, 1},
      {"on the second segment", 95, 40, 105, 60, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c.boundBoxIntersect(k.x0, k.y0, k.x1, k.y1), k.want);
  }
}

TEST(BSplineBoxSelect, PointsAndWholeCurve) {
  struct Case {
    const char* name;
    unsigned curveFlags, word;
    double x0, y0, x1, y1;
    int wantResult, wantIndex;
    unsigned wantFlags[4];  // flags of the four points afterwards
    unsigned wantCurveFlags;
  };
  const unsigned S = 0x4000;
  const Case cases[] = {
      {"points on the edges are not selected", S, 0x10, 10, -1, 20, 1, 0, -1, {0, 0, 0, 0}, S},
      {"points strictly inside", S, 0x10, 9, -1, 31, 1, 0x10, 3,
       {0, 0x10, 0x10, 0x10}, S},
      {"stop at the first hit", S, 0x10 | 0x200000, 9, -1, 31, 1, 0x10, 1,
       {0, 0x200010, 0, 0}, S},
      {"unselected curve selects no point", 0, 0x10, -1, -1, 31, 1, 0, -1, {0, 0, 0, 0}, 0},
      {"whole curve", 0, 0x8, 14, -1, 16, 1, 0x8, 7, {0, 0, 0, 0}, 0x8},
      {"whole curve missed", 0, 0x8, 14, 2, 16, 3, 0, -1, {0, 0, 0, 0}, 0},
      {"points and curve", S, 0x18, 9, -1, 11, 1, 0x18, 7, {0, 0x18, 0, 0}, S | 0x18},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    c.makeLine(0, 0, 30, 0);
    c.id = 7;
    c.flags = k.curveFlags;
    int index = -1;
    EXPECT_EQ(c.boxSelect(k.x0, k.y0, k.x1, k.y1, k.word, &index), k.wantResult);
    EXPECT_EQ(index, k.wantIndex);
    for (int i = 0; i < 4; i++) EXPECT_EQ(c.points[i].flags, k.wantFlags[i]) << i;
    EXPECT_EQ(c.flags, k.wantCurveFlags);
  }
}

TEST(BSplineBoxSelect, ToggleTwiceRestoresTheFlags) {
  BSpline c;
  c.makeLine(0, 0, 30, 0);
  c.flags = 0x4000;
  c.points[1].flags = 0x4000 | 0x10;
  const unsigned word = 0x10 | 0x100000 | 0x4000;
  int index = -1;
  EXPECT_EQ(c.boxSelect(-1, -1, 31, 1, word, &index), 0x10);
  EXPECT_EQ(c.points[1].flags, 0x100000u);
  EXPECT_EQ(c.points[0].flags, word);
  c.boxSelect(-1, -1, 31, 1, word, &index);
  EXPECT_EQ(c.points[0].flags, 0u);
  EXPECT_EQ(c.points[1].flags, 0x4010u);
  c.boxSelect(5, -1, 25, 1, 0x8 | 0x100000, &index);
  c.boxSelect(5, -1, 25, 1, 0x8 | 0x100000, &index);
  EXPECT_EQ(c.flags, 0x4000u);
}

TEST(BSplineBoneList, EachBoneOnceAndRemovedEverywhere) {
  BSpline c;
  for (int id : {3, 1, 3, 2, 1}) c.addBone(id);
  EXPECT_EQ(c.boneIds, (std::vector<int>{3, 1, 2}));
  c.boneIds.push_back(3);
  c.removeBone(3);
  EXPECT_EQ(c.boneIds, (std::vector<int>{1, 2}));
  std::vector<int> other{7, 8};
  c.copyBoneList(other);
  EXPECT_EQ(c.boneIds, other);
}

namespace {

// Joints 0 (0, 0), 1 (100, 0), 2 (0, 100), 3 (100, 100); bones 0: 0-1
// (y = 0), 1: 2-3 (y = 100), 2: 0-2 (x = 0).
struct BoneFixture {
  Skeleton sk;
  BSpline curve;
  BoneFixture() {
    const double xy[4][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    for (int i = 0; i < 4; i++) sk.addPoint(i, new SkRatPoint(xy[i][0], xy[i][1], 0, 1, 1));
    const int ends[3][2] = {{0, 1}, {2, 3}, {0, 2}};
    for (int b = 0; b < 3; b++)
      sk.addBone(b, new Bone(sk.getPoint(ends[b][0]), 0, 0, 0, 0, 0, 0, sk.getPoint(ends[b][1])));
    curve.makeLine(40, 30, 60, 30);  // Greville points at y = 30
    for (int b = 0; b < 3; b++) curve.addBone(b);
  }
};

}  // namespace

TEST(BSplineGetClosestBone, NearestValidBoneOfTheList) {
  struct Case {
    const char* name;
    std::vector<int> list;
    unsigned invalidFlagsOfBone0;
    double curveY;
    int want;  // bone id, -1 for none
  };
  const Case cases[] = {
      {"nearest", {0, 1, 2}, 0, 30, 0},
      {"invalid bone skipped", {0, 1, 2}, 0x40000, 30, 2},
      {"bones off the list ignored", {1, 2}, 0, 30, 2},
      {"missing bone ids skipped", {9, 1}, 0, 30, 1},
      {"first of equals wins", {1, 0}, 0, 50, 1},
      {"first of equals wins, other order", {0, 1}, 0, 50, 0},
      {"empty list", {}, 0, 30, -1},
      {"a bone named many times", {1, 1, 1, 0, 1, 0, 2, 2}, 0, 30, 0},
      {"first of equals named again", {1, 0, 1, 0}, 0, 50, 1},
      {"ids of no bone around the nearest", {-5, 9, 2, 100000, 2}, 0, 30, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BoneFixture f;
    f.curve.makeLine(40, k.curveY, 60, k.curveY);
    f.curve.boneIds = k.list;
    f.sk.getBone(0)->flags = k.invalidFlagsOfBone0;
    Bone* got = f.curve.getClosestBone(1, &f.sk);
    EXPECT_EQ(got, k.want < 0 ? nullptr : f.sk.getBone(k.want));
    // The list of distinct usable bones finds the same bone.
    EXPECT_EQ(f.curve.getClosestBone(1, &f.sk, f.curve.searchableBones(&f.sk)), got);
  }
}

// The bones the search needs: each usable one once, at its first place.
TEST(BSplineGetClosestBone, SearchableBonesAreTheDistinctUsableOnesInOrder) {
  BoneFixture f;
  f.curve.boneIds = {2, 0, 2, 9, -1, 1, 0, 1, 2};
  f.sk.getBone(1)->flags |= flag_invalid;
  EXPECT_EQ(f.curve.searchableBones(&f.sk), (std::vector<int>{2, 0}));
  EXPECT_TRUE(f.curve.searchableBones(nullptr).empty());
}

// One span (5, 50) (40, 90) (60, -20) (60, 97). Point 1 lies 10 from bone 1
// but its Greville point (t = 1/3: (34.8, 54.0)) is nearest to bone 2; the end
// points are their own Greville points.
TEST(BSplineGetClosestBone, MeasuresFromTheGrevillePointNotTheControlPoint) {
  BoneFixture f;
  makeCurve(f.curve, {0, 0, 0, 1, 1, 1}, {{5, 50}, {40, 90}, {60, -20}, {60, 97}});
  const int want[4] = {2, 2, 0, 1};
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(f.curve.getClosestBone(i, &f.sk), f.sk.getBone(want[i])) << i;
}

TEST(BSplineGetClosestBone, BoneWithMissingJointIsReportedAndSkipped) {
  BoneFixture f;
  Bone* broken = f.sk.getBone(0);
  broken->joint2 = nullptr;
  testing::internal::CaptureStdout();
  Bone* got = f.curve.getClosestBone(1, &f.sk);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(got, f.sk.getBone(2));
  char line[200];
  std::snprintf(line, sizeof line,
                "FATAL ERROR IN ZVObject::updateSkeletalCoords(). Bone: 0 address: %p contains "
                "NULL pointer to point.\n",
                static_cast<void*>(broken));
  EXPECT_EQ(out.substr(0, std::string(line).size()), line);
  EXPECT_NE(out.find("Skeleton\n  Bones\n"), std::string::npos);  // the dump follows
}

TEST(BSplineGetClosestBone, NoSkeletonOrNoSuchPointGivesNull) {
  BoneFixture f;
  EXPECT_EQ(f.curve.getClosestBone(1, nullptr), nullptr);
  EXPECT_EQ(f.curve.getClosestBone(-1, &f.sk), nullptr);
  EXPECT_EQ(f.curve.getClosestBone(4, &f.sk), nullptr);
}

// Curves without a span: emptied (-1), zero knots, and too few knots for a
// span. Every routine must run without touching memory it does not own.
TEST(BSplineEmptyCurve, EveryRoutineIsHarmless) {
  struct Case {
    const char* name;
    int knots;  // -1 and 0 empty the curve; 5 leaves three points, no span
    int wantPolyline;
  };
  const Case cases[] = {{"emptied", -1, 0}, {"zero knots", 0, 0}, {"five knots", 5, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    c.makeLine(0, 0, 3, 3);
    c.updateBez(1);
    c.setNumKnots(k.knots);
    if (k.knots == 5) {
      const double knots[5] = {0, 0, 0, 1, 1};
      for (int i = 0; i < 5; i++) c.knots[i] = knots[i];
    }
    c.flags = 0x4000;
    c.addBone(0);
    testing::internal::CaptureStdout();
    BezCurve seg;
    EXPECT_EQ(c.getBezier(0, &seg), 0);
    EXPECT_EQ(c.getBezier(-1, &seg), 0);
    c.updateBez(1);
    EXPECT_EQ(c.bezList, nullptr);
    int count = -1;
    SimplePoint3D* pts = c.getSegPts(1.0, &count);
    EXPECT_EQ(count, k.wantPolyline);
    if (count == 1) {
      EXPECT_EQ(pts[0].x, 0.0);
    }
    double x = 42, y = 42;
    EXPECT_EQ(c.getXYFromT(&x, &y, 0.5), 0);
    c.getXYFromGrevilleAbscissa(&x, &y, 1);
    EXPECT_EQ(x, 42);
    double bx0, by0, bx1, by1;
    c.getBoundingBox(&bx0, &by0, &bx1, &by1);
    EXPECT_EQ(c.boundBoxIntersect(-100, -100, 100, 100), 0);
    int index = -1;
    c.boxSelect(-100, -100, 100, 100, 0x18, &index);
    EXPECT_EQ(c.flags, 0x4000u);
    EXPECT_EQ(c.insertKnot(0.5), -1);
    BSpline second;
    c.subdivide(0.5, &second);
    EXPECT_EQ(second.numKnots, 0);
    c.swap();
    c.stretch(1, 1, 2, 2);
    c.transform(0, 0, 1, 1, 0x2000000);
    c.transform(0, 0, 1, 1, 0x8000000);
    c.transform(0, 0, 2, 2, 0x4000000);
    c.taperWidth(0.15, 0.85, 4, 0);
    int i1 = 0, i2 = 0;
    double w = 0;
    EXPECT_EQ(c.getWarpValuesFromXYT(0, 0, 0.5, 10, &i1, &i2, &w, false), k.knots == 5);
    c.getWarpValuesFromXYT(0, 0, 0.5, 10, &i1, &i2, &w, true);
    c.warp(0, 1, 0.5, 1, 1, 0);
    c.warp(0, 1, 0.5, 1, 1, 1);
    Skeleton sk;
    EXPECT_EQ(c.getClosestBone(0, &sk), nullptr);
    BSpline copyOf(&c);
    EXPECT_EQ(copyOf.numKnots, c.numKnots);
    c.copy(&copyOf);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.numKnots, std::max(k.knots, 0));
    EXPECT_GE(c.knotCapacity, bspline_min_capacity);
  }
}
