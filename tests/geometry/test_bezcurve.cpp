#include <gtest/gtest.h>
#include <pthread.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <algorithm>
#include <random>
#include <string>

#include "geometry/bezcurve.h"
#include "geometry/bspline.h"
#include "support/bezier_reference.h"
#include "support/curve_checks.h"

namespace {

constexpr unsigned test_seed = 20240611u;

// A degree-3 segment with the given control points (z 0).
void setCurve(BezCurve& c, const RefPoint (&p)[4]) {
  c.degree = 3;
  double v[20];
  for (int i = 0; i < 4; i++) {
    double s[5] = {p[i].x, p[i].y, 0.0, p[i].weight, p[i].width};
    for (int k = 0; k < 5; k++) v[5 * i + k] = s[k];
  }
  c.setPoints(v);
}

struct RandomCurves {
  std::mt19937 rng{test_seed};
  std::uniform_real_distribution<double> coord{-10.0, 10.0};
  std::uniform_real_distribution<double> weight{0.3, 3.0};
  std::uniform_real_distribution<double> width{0.1, 2.0};
  std::uniform_real_distribution<double> unit{0.0, 1.0};

  // Every other curve has unit weights (the stroke case), the rest random weights.
  void next(RefPoint (&p)[4], bool weighted) {
    for (RefPoint& q : p) q = RefPoint{coord(rng), coord(rng), weighted ? weight(rng) : 1.0,
                                       width(rng)};
  }
};

// The arch (0, 0), (1, 2), (2, 2), (3, 0): x = 3t, y = 6t(1 - t), highest 1.5 at t = 0.5.
const RefPoint arch[4] = {{0, 0, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}, {3, 0, 1, 1}};
// The diagonal (0, 0) .. (3, 3) with evenly spaced points.
const RefPoint diagonal[4] = {{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 1}, {3, 3, 1, 1}};

}  // namespace

TEST(BezCurveGetXYFromT, AgreesWithDeCasteljauOnRandomRationalSegments) {
  RandomCurves gen;
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  for (int n = 0; n < 300; n++) {
    RefPoint p[4];
    gen.next(p, n % 2 == 1);
    BezCurve c;
    setCurve(c, p);
    for (int k = 0; k < 5; k++) {
      double t = gen.unit(gen.rng);
      double x = NAN, y = NAN;
      c.getXYFromT(&x, &y, t);
      RefSample want = refEvaluate(p, t);
      ASSERT_NEAR(x, want.x, 1e-9) << "curve " << n << " t " << t;
      ASSERT_NEAR(y, want.y, 1e-9) << "curve " << n << " t " << t;
    }
  }
}

TEST(BezCurveGetXYFromT, VanishingWeightSumIsTakenAsOne) {
  // Weights 1, -1, 1, -1 give W(0.5) = 1/8 - 3/8 + 3/8 - 1/8 = 0.
  const RefPoint p[4] = {{0, 0, 1, 1}, {1, 2, -1, 1}, {2, 2, 1, 1}, {3, 0, -1, 1}};
  BezCurve c;
  setCurve(c, p);
  double x = NAN, y = NAN;
  c.getXYFromT(&x, &y, 0.5);
  // X_w(0.5) = (0 - 3 + 6 - 3) / 8 = 0, Y_w(0.5) = (0 - 6 + 6 - 0) / 8 = 0.
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
}

TEST(BezCurveGetXYFromT, EmptySegmentPrintsAndLeavesOutputs) {
  BezCurve c;
  double x = 7.0, y = 8.0;
  testing::internal::CaptureStdout();
  c.getXYFromT(&x, &y, 0.5);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error in BezCurve::getXYFromT(). Degree: -1 not supported.  Only degree 3 "
                     "is supported for this function.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(y, 8.0);
}

TEST(BezCurveSetters, MakeLinePutsInnerPointsAtThirds) {
  BezCurve c;
  c.makeLine(0, 0, 3, 3);
  EXPECT_EQ(c.degree, 3);
  const double want[4][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(c.points[i].x, want[i][0]);
    EXPECT_DOUBLE_EQ(c.points[i].y, want[i][1]);
    EXPECT_EQ(c.points[i].z, 0.0);
    EXPECT_EQ(c.points[i].weight, 1.0);
    EXPECT_EQ(c.points[i].width, 1.0);
  }
}

TEST(BezCurveSetters, FreshSegmentRefusesEverySetterWithItsMessage) {
  const std::string points_msg =
      "Error in BezCurve::setPoints(). Must be a degree three curve to call this function.\n";
  struct Case {
    const char* name;
    std::function<void(BezCurve&)> call;
    std::string want;
  };
  const Case cases[] = {
      {"setPoints 20",
       [](BezCurve& c) {
         double v[20];
         std::fill(v, v + 20, 5.0);
         c.setPoints(v);
       },
       points_msg},
      {"setPoints 16",
       [](BezCurve& c) {
         double v[16];
         std::fill(v, v + 16, 5.0);
         c.setPoints(v);
       },
       points_msg},
      {"setPointsFromDeg2",
       [](BezCurve& c) {
         double q[15];
         std::fill(q, q + 15, 5.0);
         c.setPointsFromDeg2(q);
       },
       points_msg},
      {"setPoint 0", [](BezCurve& c) { c.setPoint(0, 5, 5, 5, 5, 5); },
       "Error in BezCurve::setPoint(). location 0 greater than degree -1 of curve.\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    testing::internal::CaptureStdout();
    k.call(c);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), k.want);
    for (const BezPoint& p : c.points) EXPECT_TRUE(samePoint(p, PointValues{}));
  }
}

TEST(BezCurveSetters, SetPointBeyondDegreeIsRefused) {
  BezCurve c;
  c.makeLine(0, 0, 3, 3);
  testing::internal::CaptureStdout();
  c.setPoint(4, 9, 9, 9, 9);
  c.setPoint(-1, 9, 9, 9, 9, 9);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in BezCurve::setPoint(). location 4 greater than degree 3 of curve.\n"
            "Error in BezCurve::setPoint(). location -1 greater than degree 3 of curve.\n");
  EXPECT_DOUBLE_EQ(c.points[3].x, 3.0);
}

// Each setter changes exactly its values and marks the caches stale: the next
// evaluation sees the new points.
TEST(BezCurveSetters, SettersStoreTheirValuesAndRefreshTheCaches) {
  struct Case {
    const char* name;
    std::function<void(BezCurve&)> call;
    BezPoint want[4];
  };
  // Start: makeLine(0, 0, 1, 3, 3, 4): points (i, i), widths 1, 2, 3, 4.
  const Case cases[] = {
      {"setPoint with width", [](BezCurve& c) { c.setPoint(3, 6, 0, 2, 1, 9); },
       {{0, 0, 0, 1, 1}, {1, 1, 0, 1, 2}, {2, 2, 0, 1, 3}, {6, 0, 2, 1, 9}}},
      {"setPoint without width", [](BezCurve& c) { c.setPoint(3, 6, 0, 2, 1); },
       {{0, 0, 0, 1, 1}, {1, 1, 0, 1, 2}, {2, 2, 0, 1, 3}, {6, 0, 2, 1, 4}}},
      {"setPoints of 16 keeps the widths",
       [](BezCurve& c) {
         const double v[16] = {0, 0, 1, 1, 2, 4, 1, 1, 4, 4, 1, 1, 6, 0, 1, 1};
         c.setPoints(v);
       },
       {{0, 0, 1, 1, 1}, {2, 4, 1, 1, 2}, {4, 4, 1, 1, 3}, {6, 0, 1, 1, 4}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    c.makeLine(0, 0, 1, 3, 3, 4);
    double x = 0, y = 0;
    c.getXYFromT(&x, &y, 1.0);  // builds the caches of the line
    ASSERT_EQ(c.dirty, 0);
    k.call(c);
    for (int i = 0; i < 4; i++) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(samePoint(c.points[i], k.want[i]));
    }
    EXPECT_EQ(c.dirty, 1);
    RefPoint p[4];
    for (int i = 0; i < 4; i++)
      p[i] = RefPoint{k.want[i].x, k.want[i].y, k.want[i].weight, k.want[i].width};
    for (double t : {0.25, 1.0}) {
      c.getXYFromT(&x, &y, t);
      RefSample want = refEvaluate(p, t);
      EXPECT_NEAR(x, want.x, 1e-12) << "t " << t;
      EXPECT_NEAR(y, want.y, 1e-12) << "t " << t;
    }
  }
}

TEST(BezCurveSetters, SetPointsFromDeg2ReproducesTheQuadratic) {
  std::mt19937 rng(test_seed);
  std::uniform_real_distribution<double> coord(-10.0, 10.0), weight(0.3, 3.0), width(0.1, 2.0);
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  for (int n = 0; n < 200; n++) {
    bool weighted = n % 2 == 1;  // unit weights and random (unequal) weights
    RefPoint q[3];
    double v[15];
    for (int i = 0; i < 3; i++) {
      q[i] = RefPoint{coord(rng), coord(rng), weighted ? weight(rng) : 1.0, width(rng)};
      double s[5] = {q[i].x, q[i].y, 0.0, q[i].weight, q[i].width};
      for (int k = 0; k < 5; k++) v[5 * i + k] = s[k];
    }
    BezCurve c;
    c.degree = 3;
    c.setPointsFromDeg2(v);
    EXPECT_EQ(c.points[0].x, q[0].x);
    EXPECT_EQ(c.points[3].y, q[2].y);
    RefPoint p[4];
    for (int i = 0; i < 4; i++)
      p[i] = RefPoint{c.points[i].x, c.points[i].y, c.points[i].weight, c.points[i].width};
    for (int k = 0; k <= 8; k++) {
      double t = k / 8.0;
      RefSample got = refEvaluate(p, t), want = refEvaluateQuadratic(q, t);
      ASSERT_NEAR(got.x, want.x, 1e-9) << "curve " << n << " t " << t;
      ASSERT_NEAR(got.y, want.y, 1e-9) << "curve " << n << " t " << t;
      ASSERT_NEAR(got.width, want.width, 1e-9) << "curve " << n << " t " << t;
    }
  }
}

// Two updates in a row: the count after the second, and whether the second
// rebuilt the polyline (a planted marker point survives when it did not).
TEST(BezCurveUpdate, PolylineCountFollowsScaleBetween4And100) {
  // Bent: second differences 6 * (-100, -100) give n = sqrt(848.53 * scale * 1.25).
  const RefPoint bent[4] = {{0, 0, 1, 1}, {0, 100, 1, 1}, {100, 100, 1, 1}, {100, 0, 1, 1}};
  const RefPoint straight[4] = {{0, 0, 1, 1}, {10, 5, 1, 1}, {20, 10, 1, 1}, {30, 15, 1, 1}};
  struct Case {
    const char* name;
    const RefPoint (*pts)[4];
    double first, second;
    int wantCount;
    bool wantRebuild;
  };
  const Case cases[] = {
      {"straight, small scale", &straight, 1.0, 0.01, 4, false},
      {"straight, huge scale", &straight, 1.0, 1e6, 4, false},
      {"bent, scale 0.01 clamps up to 4", &bent, 1.0, 0.01, 4, true},
      {"bent, scale 1", &bent, 0.01, 1.0, 32, true},
      {"bent, scale 4", &bent, 1.0, 4.0, 65, true},
      {"bent, scale 10 stops at 100", &bent, 1.0, 10.0, 100, true},
      {"bent, scale DBL_MAX stops at 100", &bent, 1.0, DBL_MAX, 100, true},
      {"bent, 20 then 40 stays 100 without rebuild", &bent, 20.0, 40.0, 100, false},
      {"bent, 1.0 then 1.00000005 rebuilds nothing", &bent, 1.0, 1.00000005, 32, false},
      {"bent, scale 0 keeps the count", &bent, 1.0, 0.0, 32, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    setCurve(c, *k.pts);
    c.update(k.first);
    ASSERT_EQ(c.dirty, 0);
    const double marker = -12345.0;
    c.segPts[1].x = marker;
    int count = 0;
    SimplePoint3D* pts = c.getSegPts(k.second, &count);
    EXPECT_EQ(count, k.wantCount);
    EXPECT_EQ(c.dirty, 0);
    EXPECT_EQ(pts[1].x != marker, k.wantRebuild);
  }
}

TEST(BezCurveUpdate, PolylinePointsLieOnTheCurve) {
  RandomCurves gen;
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  for (int n = 0; n < 100; n++) {
    RefPoint p[4];
    gen.next(p, n % 2 == 1);
    BezCurve c;
    setCurve(c, p);
    int count = 0;
    SimplePoint3D* pts = c.getSegPts(3.0, &count);
    ASSERT_GE(count, 4);
    ASSERT_LE(count, 100);
    for (int i = 0; i < count; i++) {
      RefSample want = refEvaluate(p, static_cast<double>(i) / (count - 1));
      ASSERT_NEAR(pts[i].x, want.x, 1e-9) << "curve " << n << " point " << i;
      ASSERT_NEAR(pts[i].y, want.y, 1e-9) << "curve " << n << " point " << i;
      ASSERT_NEAR(pts[i].value, want.width, 1e-9) << "curve " << n << " point " << i;
    }
  }
}

TEST(BezCurveUpdate, ZeroWeightsGiveFiniteCaches) {
  const RefPoint p[4] = {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, 2, 0, 1}, {3, 0, 0, 1}};
  BezCurve c;
  setCurve(c, p);
  int count = 0;
  SimplePoint3D* pts = c.getSegPts(1.0, &count);
  for (int i = 0; i < count; i++) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::isfinite(pts[i].x));
    EXPECT_TRUE(std::isfinite(pts[i].y));
  }
  EXPECT_EQ(pts[0].x, 0.0);
  EXPECT_EQ(pts[count - 1].x, 3.0);
}

TEST(BezCurveUpdate, NonFiniteControlValuesGiveTheMinimumCount) {
  const RefPoint p[4] = {{0, 0, 1, 1}, {NAN, 2, 1, 1}, {2, 2, 1, 1}, {3, 0, 1, 1}};
  BezCurve c;
  setCurve(c, p);
  int count = 0;
  c.getSegPts(1.0, &count);
  EXPECT_EQ(count, 4);
}

TEST(BezCurveUpdate, EmptySegmentPrintsAndKeepsItsPolyline) {
  BezCurve c;
  int count = 0;
  testing::internal::CaptureStdout();
  SimplePoint3D* pts = c.getSegPts(1.0, &count);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: cannot make segments from a bez curve of degree -1\n");
  EXPECT_EQ(pts[0].x, 1.0);
  EXPECT_EQ(pts[0].y, 1.0);
}

TEST(BezCurveBoundingBox, ControlHullWidenedByTheLargestFullWidth) {
  const RefPoint p[4] = {{0, 0, 1, 0.5}, {1, 4, 1, 2.0}, {5, -1, 1, 1.0}, {3, 2, 1, 0.1}};
  BezCurve c;
  setCurve(c, p);
  c.update(1.0);
  EXPECT_DOUBLE_EQ(c.minX, -2.0);
  EXPECT_DOUBLE_EQ(c.minY, -3.0);
  EXPECT_DOUBLE_EQ(c.maxX, 7.0);
  EXPECT_DOUBLE_EQ(c.maxY, 6.0);
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    int want;
  };
  const Case cases[] = {
      {"overlapping", 6, 5, 10, 10, 1},
      {"touching the corner", 7, 6, 8, 8, 1},
      {"right of it", 7.5, 0, 9, 1, 0},
      {"above it", 0, 6.5, 1, 9, 0},
      {"left of it", -5, 0, -2.5, 1, 0},
      {"below it", 0, -5, 1, -3.5, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c.boundBoxIntersect(k.x0, k.y0, k.x1, k.y1), k.want);
  }
}

TEST(BezCurveGetBSplineTValue, MapsSegmentParameterIntoItsKnotSpan) {
  BSpline owner;
  owner.setNumKnots(8);
  const double knots[8] = {0, 0, 0, 1, 2, 3, 3, 3};
  for (int i = 0; i < 8; i++) owner.knots[i] = knots[i];
  BezCurve c;
  c.makeLine(0, 0, 1, 1);
  c.owner = &owner;
  c.segIndex = 1;
  EXPECT_DOUBLE_EQ(c.getBSplineTValue(0.5), 1.5);
  EXPECT_DOUBLE_EQ(c.getBSplineTValue(0.0), 1.0);
  EXPECT_DOUBLE_EQ(c.getBSplineTValue(1.0), 2.0);
}

TEST(BezCurveGetBSplineTValue, NoPositionGivesMinusOne) {
  BSpline owner;
  owner.setNumKnots(8);
  struct Case {
    const char* name;
    BSpline* owner;
    int segIndex;
  };
  const Case cases[] = {
      {"no owner", nullptr, 1},
      {"no index", &owner, -1},
      {"index past the knots", &owner, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    c.owner = k.owner;
    c.segIndex = k.segIndex;
    testing::internal::CaptureStdout();
    double v = c.getBSplineTValue(0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "There isn't a position for this bezier.\n");
    EXPECT_EQ(v, -1.0);
  }
}

// Every case starts with roots holding 0.5, so an answer read from roots the
// solver did not write would show as a hit.
TEST(BezCurveGetLineIntersectImp, AnswersEachLinePosition) {
  struct Case {
    const char* name;
    const RefPoint (*pts)[4];
    double x1, y1, x2, y2;
    int want;
    int wantCount;  // -1: not checked
  };
  const Case cases[] = {
      {"crossing the arch", &arch, -1, 1, 4, 1, 1, -1},
      {"missing above the arch", &arch, -1, 2, 4, 2, 0, -1},
      {"through P0 only", &arch, 0, 0, 0, -1, 1, -1},
      {"lying on the line", &diagonal, -1, -1, 5, 5, 1, 0},
      {"parallel miss", &diagonal, 0, 1, 1, 2, 0, 0},
      {"crossing the diagonal", &diagonal, 0, 3, 3, 0, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    setCurve(c, *k.pts);
    double roots[3] = {0.5, 0.5, 0.5};
    int count = -7;
    EXPECT_EQ(c.getLineIntersectImp(k.x1, k.y1, k.x2, k.y2, roots, &count), k.want);
    if (k.wantCount >= 0) {
      EXPECT_EQ(count, k.wantCount);
    }
  }
}

TEST(BezCurveGetLineIntersectImp, CrossingRootsLieOnTheLine) {
  BezCurve c;
  setCurve(c, arch);
  double roots[3];
  int count = 0;
  ASSERT_EQ(c.getLineIntersectImp(-1, 1, 4, 1, roots, &count), 1);
  ASSERT_EQ(count, 2);  // 6t(1 - t) = 1: the t^3 coefficient vanishes
  for (int i = 0; i < count; i++) {
    double x = 0, y = 0;
    c.getXYFromT(&x, &y, roots[i]);
    EXPECT_NEAR(y, 1.0, 1e-12);
  }
}

TEST(BezCurveGetLineIntersectImp, AgreesWithDenseSampling) {
  RandomCurves gen;
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  int decided = 0, hits = 0;
  for (int n = 0; n < 400; n++) {
    RefPoint p[4];
    gen.next(p, n % 2 == 1);
    double ax = gen.coord(gen.rng), ay = gen.coord(gen.rng);
    double bx = gen.coord(gen.rng), by = gen.coord(gen.rng);
    if (std::hypot(bx - ax, by - ay) < 0.5) continue;
    RefAnswer want = refLineHit(p, ax, ay, bx, by, 1e-3);
    if (want == RefAnswer::ambiguous) continue;
    BezCurve c;
    setCurve(c, p);
    double roots[3];
    int count = 0;
    int got = c.getLineIntersectImp(ax, ay, bx, by, roots, &count);
    EXPECT_EQ(got, want == RefAnswer::hit ? 1 : 0) << "case " << n;
    decided++;
    hits += got;
  }
  // The sample must exercise both answers.
  EXPECT_GT(decided, 300);
  EXPECT_GT(hits, 50);
  EXPECT_LT(hits, decided - 50);
}

// A line that is no line, and a segment that is no curve, meet nothing. Roots
// hold 0.5 beforehand, so an answer read from unwritten roots would show as a hit.
TEST(BezCurveGetLineIntersectImp, EmptySegmentOrCoincidentLinePointsGiveNoHit) {
  struct Case {
    const char* name;
    bool empty;
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"empty segment (degree -1)", true, 10, 10, 20, 30},
      {"two equal points far from the curve", false, 100, -50, 100, -50},
      {"two equal points on the curve", false, 1.5, 1.5, 1.5, 1.5},
      {"two points 5e-8 apart across the curve", false, 1.5, 1.5, 1.5, 1.5 + 5e-8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    if (!k.empty) setCurve(c, arch);
    double roots[3] = {0.5, 0.5, 0.5};
    int count = -7;
    testing::internal::CaptureStdout();  // the empty segment reports its missing polyline
    int hit = c.getLineIntersectImp(k.x1, k.y1, k.x2, k.y2, roots, &count);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(count, 0);
  }
}

namespace {

// Straight segments as the system makes them: BezCurve::makeLine, and the spans
// of a BSpline::makeLine stroke with one knot inserted. Their inner points are at
// thirds that are not representable, so the t^3 and t^2 terms of the cubic along
// a line come out as rounding leftovers instead of 0. Each segment is linear in t:
// C(t) = P0 + t (P3 - P0).
struct StraightSegments {
  std::mt19937 rng{test_seed};
  std::uniform_real_distribution<double> coord{-10.0, 10.0};
  std::uniform_real_distribution<double> knot{0.2, 0.8};

  // Fills c with the n-th straight segment, of length at least 3.
  void next(int n, BezCurve* c) {
    double x0, y0, x1, y1;
    do {
      x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    } while (std::hypot(x1 - x0, y1 - y0) < 6.0);
    if (n % 2 == 0) {
      c->makeLine(x0, y0, x1, y1);
      return;
    }
    BSpline stroke;
    stroke.makeLine(x0, y0, x1, y1);
    stroke.insertKnot(knot(rng));
    stroke.getBezier((n / 2) % 2, c);  // the first or the second span
    c->owner = nullptr;                // the stroke does not outlive this call
  }
};

}  // namespace

TEST(BezCurveGetLineIntersectImp, StraightSegmentCrossedByALineIsFound) {
  StraightSegments gen;
  std::uniform_real_distribution<double> param(0.02, 0.98), angle(0.0, 6.283185307179586);
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  for (int n = 0; n < 600; n++) {
    BezCurve c;
    gen.next(n, &c);
    const BezPoint& p0 = c.points[0];
    const BezPoint& p3 = c.points[3];
    double t = param(gen.rng);
    double px = p0.x + t * (p3.x - p0.x), py = p0.y + t * (p3.y - p0.y);
    // A direction at least 0.1 rad away from the segment's own.
    double along = std::atan2(p3.y - p0.y, p3.x - p0.x), a;
    do {
      a = angle(gen.rng);
    } while (std::fabs(std::sin(a - along)) < 0.1);
    double dx = std::cos(a), dy = std::sin(a);
    double roots[3];
    int count = 0;
    ASSERT_EQ(c.getLineIntersectImp(px - 3 * dx, py - 3 * dy, px + 2 * dx, py + 2 * dy, roots,
                                    &count),
              1)
        << "case " << n << " t " << t;
    // The cubic along the line is linear once the leftovers are dropped: one root.
    EXPECT_EQ(count, 1) << "case " << n;
    double nearest = 1e300;
    for (int i = 0; i < count; i++)
      if (roots[i] != -999999999.0) nearest = std::fmin(nearest, std::fabs(roots[i] - t));
    EXPECT_LT(nearest, 1e-8) << "case " << n << " t " << t;
  }
}

// Short straight segments far from the origin: the constant term of the cubic
// must come from coordinate differences, not from products of size 1e6 that
// cancel down to the segment's scale.
TEST(BezCurveGetLineIntersectImp, ShortSegmentFarFromTheOriginKeepsItsRoot) {
  std::mt19937 rng(test_seed);
  std::uniform_real_distribution<double> coord(900.0, 1100.0), length(0.001, 0.01),
      param(0.02, 0.98), angle(0.0, 6.283185307179586);
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  for (int n = 0; n < 400; n++) {
    double x0 = coord(rng), y0 = coord(rng), along = angle(rng), len = length(rng);
    BezCurve c;
    c.makeLine(x0, y0, x0 + len * std::cos(along), y0 + len * std::sin(along));
    const BezPoint& p3 = c.points[3];
    double t = param(rng);
    double px = x0 + t * (p3.x - x0), py = y0 + t * (p3.y - y0);
    double a;
    do {
      a = angle(rng);
    } while (std::fabs(std::sin(a - along)) < 0.1);
    double dx = std::cos(a), dy = std::sin(a);
    double roots[3];
    int count = 0;
    ASSERT_EQ(c.getLineIntersectImp(px - 3 * dx, py - 3 * dy, px + 2 * dx, py + 2 * dy, roots,
                                    &count),
              1)
        << "case " << n;
    ASSERT_EQ(count, 1) << "case " << n;
    EXPECT_NEAR(roots[0], t, 1e-8) << "case " << n;
  }
}

TEST(BezCurveGetLineSegmentIntersectImp, SegmentOnTheCurvesLine) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    int want;
  };
  const Case cases[] = {
      {"overlapping the curve", 2, 2, 5, 5, 1},
      {"inside the curve", 1, 1, 2, 2, 1},
      {"beyond the curve's end", 4, 4, 5, 5, 0},
      {"before the curve's start", -3, -3, -1, -1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    setCurve(c, diagonal);
    double roots[3];
    int count = 0;
    EXPECT_EQ(c.getLineSegmentIntersectImp(k.x0, k.y0, k.x1, k.y1, roots, &count), k.want);
  }
}

// Straight segments with inexact coordinates: rounding leaves tiny coefficients
// in the cubic along their own line, which must still count as lying on it.
TEST(BezCurveGetLineSegmentIntersectImp, StraightSegmentsOnTheirOwnTiltedLine) {
  std::mt19937 rng(test_seed);
  std::uniform_real_distribution<double> coord(-10.0, 10.0), dir(0.1, 5.0);
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  for (int n = 0; n < 200; n++) {
    // P(s) = O + s D with D > 0 in x and y; the curve spans s in [0, 1].
    double ox = coord(rng), oy = coord(rng), dx = dir(rng), dy = dir(rng);
    BezCurve c;
    c.makeLine(ox, oy, ox + dx, oy + dy);
    double roots[3];
    int count = -1;
    ASSERT_EQ(c.getLineIntersectImp(ox - 0.7 * dx, oy - 0.7 * dy, ox + 1.9 * dx, oy + 1.9 * dy,
                                    roots, &count),
              1)
        << "case " << n;
    EXPECT_EQ(count, 0) << "case " << n;
    struct Case {
      double s0, s1;
      int want;
    };
    const Case cases[] = {
        {0.5, 1.5, 1}, {-0.5, 0.5, 1}, {0.2, 0.3, 1}, {0.9, 2.9, 1}, {-1.9, 0.1, 1},
        {1.2, 1.5, 0}, {-0.6, -0.2, 0}};
    for (const Case& k : cases) {
      EXPECT_EQ(c.getLineSegmentIntersectImp(ox + k.s0 * dx, oy + k.s0 * dy, ox + k.s1 * dx,
                                             oy + k.s1 * dy, roots, &count),
                k.want)
          << "case " << n << " s " << k.s0 << ".." << k.s1;
    }
  }
}

TEST(BezCurveGetLineSegmentIntersectImp, HitOnlyWithinTheSegment) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    int want;
  };
  // The arch meets y = 1 at x = 1.5 -+ 1.5 sqrt(1/3) = 0.634 and 2.366.
  const Case cases[] = {
      {"across both crossings", -1, 1, 4, 1, 1},
      {"across the left crossing", 0, 1, 1, 1, 1},
      {"between the crossings", 1, 1, 2, 1, 0},
      {"left of both", -2, 1, 0.5, 1, 0},
      {"5e-8 long, across the top of the arch", 1.5, 1.5 - 2.5e-8, 1.5, 1.5 + 2.5e-8, 1},
      {"5e-8 long, under the arch", 1.5, 1.4 - 2.5e-8, 1.5, 1.4 + 2.5e-8, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    setCurve(c, arch);
    double roots[3];
    int count = 0;
    EXPECT_EQ(c.getLineSegmentIntersectImp(k.x0, k.y0, k.x1, k.y1, roots, &count), k.want);
  }
}

TEST(BezCurveGetBoxIntersect, NamedBoxes) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    int want;
  };
  const Case cases[] = {
      {"only the first point inside", -0.5, -0.5, 0.1, 0.1, 1},
      {"only the last point inside", 2.9, -0.5, 3.5, 0.1, 1},
      {"under the arch, inside the bounding box", 1.2, 0.1, 1.8, 1.0, 0},
      {"across the top of the arch", 1.0, 1.2, 2.0, 3.0, 1},
      {"around the whole arch", -1, -1, 4, 4, 1},
      {"far away", 10, 10, 11, 11, 0},
      {"a point on the arch", 1.5, 1.5, 1.5, 1.5, 1},
      {"a point under the arch", 1.5, 1.4, 1.5, 1.4, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BezCurve c;
    setCurve(c, arch);
    EXPECT_EQ(c.getBoxIntersect(k.x0, k.y0, k.x1, k.y1), k.want);
  }
}

TEST(BezCurveGetBoxIntersect, AgreesWithDenseSampling) {
  RandomCurves gen;
  std::uniform_real_distribution<double> size(0.5, 8.0);
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  int decided = 0, hits = 0;
  for (int n = 0; n < 400; n++) {
    RefPoint p[4];
    gen.next(p, n % 2 == 1);
    double x0 = gen.coord(gen.rng), y0 = gen.coord(gen.rng);
    double x1 = x0 + size(gen.rng), y1 = y0 + size(gen.rng);
    RefAnswer want = refBoxHit(p, x0, y0, x1, y1, 1e-3);
    if (want == RefAnswer::ambiguous) continue;
    BezCurve c;
    setCurve(c, p);
    int got = c.getBoxIntersect(x0, y0, x1, y1);
    EXPECT_EQ(got, want == RefAnswer::hit ? 1 : 0) << "case " << n;
    decided++;
    hits += got;
  }
  EXPECT_GT(decided, 300);
  EXPECT_GT(hits, 50);
  EXPECT_LT(hits, decided - 50);
}

// A box centred on the middle part of a straight segment, smaller than the
// distance to either end, meets the segment through two of its sides only.
TEST(BezCurveGetBoxIntersect, BoxAcrossAStraightSegmentIsHit) {
  StraightSegments gen;
  std::uniform_real_distribution<double> param(0.3, 0.7), half(0.01, 0.5);
  SCOPED_TRACE("seed " + std::to_string(test_seed));
  for (int n = 0; n < 600; n++) {
    BezCurve c;
    gen.next(n, &c);
    const BezPoint& p0 = c.points[0];
    const BezPoint& p3 = c.points[3];
    double t = param(gen.rng), h = half(gen.rng);
    double px = p0.x + t * (p3.x - p0.x), py = p0.y + t * (p3.y - p0.y);
    EXPECT_EQ(c.getBoxIntersect(px - h, py - h, px + h, py + h), 1)
        << "case " << n << " t " << t << " half size " << h;
  }
}

namespace {

// a ends at the joint J and b starts there; handles H1 = a.P2, H2 = b.P1.
struct Join {
  BezCurve a, b;
  Join(double h1x, double h1y, double jx, double jy, double h2x, double h2y) {
    a.degree = b.degree = 3;
    const double va[16] = {h1x - 2, h1y, 0, 1, h1x - 1, h1y, 0, 1, h1x, h1y, 0, 1, jx, jy, 0, 1};
    const double vb[16] = {jx, jy, 0, 1, h2x, h2y, 0, 1, h2x + 1, h2y, 0, 1, h2x + 2, h2y, 0, 1};
    a.setPoints(va);
    b.setPoints(vb);
  }
};

}  // namespace

TEST(BezCurveMakeContinuous, MovesOrRefusesByProjectionAndLimit) {
  struct Case {
    const char* name;
    double h1x, h1y, jx, jy, h2x, h2y;
    Continuity c;
    double limit;
    bool wantMoved;
    double wantJx, wantJy, wantH1x, wantH1y, wantH2x, wantH2y;
    bool wantCollinear = true;  // joint on the moved handles' line
  };
  // Handles (-1, 0) and (3, 0), joint (0, 1): o = -0.5, the handles rise by 0.5.
  const Case cases[] = {
      {"tangent: joint onto the handle line", -1, 0, 0, 1, 3, 0, JOIN_TANGENT, 10, true,
       0, 0.5, -1, 0.5, 3, 0.5},
      {"midpoint: joint between the handles", -1, 0, 0, 1, 3, 0, JOIN_MIDPOINT, 10, true,
       1, 0.5, -1, 0.5, 3, 0.5},
      // The midpoint (1, 0.5) is 1.12 from the joint.
      {"midpoint farther than the limit", -1, 0, 0, 1, 3, 0, JOIN_MIDPOINT, 1.0, false,
       0, 0, 0, 0, 0, 0},
      {"projection beyond H2", -1, 0, 5, 1, 3, 0, JOIN_TANGENT, 10, false, 0, 0, 0, 0, 0, 0},
      {"projection before H1", -1, 0, -2, 1, 3, 0, JOIN_TANGENT, 10, false, 0, 0, 0, 0, 0, 0},
      {"projection on H1", -1, 0, -1, 1, 3, 0, JOIN_TANGENT, 10, false, 0, 0, 0, 0, 0, 0},
      // L-corner: H1 (0, 10/3), J (0, 0), H2 (10/3, 0): |o| = 10/3 / sqrt(2) / 2 = 1.18.
      {"L-corner beyond limit 1", 0, 10.0 / 3, 0, 0, 10.0 / 3, 0, JOIN_TANGENT, 1.0, false,
       0, 0, 0, 0, 0, 0},
      {"L-corner within limit 2", 0, 10.0 / 3, 0, 0, 10.0 / 3, 0, JOIN_TANGENT, 2.0, true,
       5.0 / 6, 5.0 / 6, -5.0 / 6, 2.5, 2.5, -5.0 / 6},
      {"NaN limit", -1, 0, 0, 1, 3, 0, JOIN_TANGENT, NAN, false, 0, 0, 0, 0, 0, 0},
      {"another kind: the handles move, the joint stays", -1, 0, 0, 1, 3, 0,
       static_cast<Continuity>(2), 0.0, true, 0, 1, -1, 0.5, 3, 0.5, false},
      // L = 0 is taken as 1: u = 0, so h = 0 and the joint does not project between them.
      {"coincident handles", 1, 0, 0, 1, 1, 0, JOIN_TANGENT, 10, false, 0, 0, 0, 0, 0, 0},
      // L = 5e-8 is taken as 1: u = (5e-8, 0), h = 5e-7, o = -2.5e-8, moves of 1.25e-15.
      {"handles 5e-8 apart", 0, 0, 10, 1, 5e-8, 0, JOIN_TANGENT, 10, true, 10, 1, 0, 0, 5e-8,
       0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Join j(k.h1x, k.h1y, k.jx, k.jy, k.h2x, k.h2y);
    j.a.update(1.0);
    j.b.update(1.0);
    BezCurve* r = makeContinuous(&j.a, &j.b, k.c, k.limit);
    if (!k.wantMoved) {
      EXPECT_EQ(r, nullptr);
      Join fresh(k.h1x, k.h1y, k.jx, k.jy, k.h2x, k.h2y);
      for (int i = 0; i < 4; i++) {
        EXPECT_EQ(j.a.points[i].x, fresh.a.points[i].x);
        EXPECT_EQ(j.a.points[i].y, fresh.a.points[i].y);
        EXPECT_EQ(j.b.points[i].x, fresh.b.points[i].x);
        EXPECT_EQ(j.b.points[i].y, fresh.b.points[i].y);
      }
      continue;
    }
    EXPECT_EQ(r, &j.b);
    EXPECT_TRUE(nearXY(j.a.points[3], k.wantJx, k.wantJy, 1e-12));
    EXPECT_EQ(j.b.points[0].x, j.a.points[3].x);
    EXPECT_EQ(j.b.points[0].y, j.a.points[3].y);
    EXPECT_TRUE(nearXY(j.a.points[2], k.wantH1x, k.wantH1y, 1e-12));
    EXPECT_TRUE(nearXY(j.b.points[1], k.wantH2x, k.wantH2y, 1e-12));
    // Collinear joint and handles: cross(J - H1, H2 - H1) = 0.
    double cross = (j.a.points[3].x - j.a.points[2].x) * (j.b.points[1].y - j.a.points[2].y) -
                   (j.a.points[3].y - j.a.points[2].y) * (j.b.points[1].x - j.a.points[2].x);
    if (k.wantCollinear) {
      EXPECT_NEAR(cross, 0.0, 1e-12);
    }
    // The caches follow the moved points.
    double x = 0, y = 0;
    j.a.getXYFromT(&x, &y, 1.0);
    EXPECT_NEAR(x, k.wantJx, 1e-12);
    EXPECT_NEAR(y, k.wantJy, 1e-12);
    j.b.getXYFromT(&x, &y, 0.0);
    EXPECT_NEAR(x, k.wantJx, 1e-12);
    EXPECT_NEAR(y, k.wantJy, 1e-12);
  }
}

TEST(BezCurveMakeContinuous, NullSegmentGivesNull) {
  BezCurve a;
  a.makeLine(0, 0, 1, 1);
  EXPECT_EQ(makeContinuous(nullptr, &a, JOIN_TANGENT, 1.0), nullptr);
  EXPECT_EQ(makeContinuous(&a, nullptr, JOIN_TANGENT, 1.0), nullptr);
}

namespace {

constexpr int long_chain = 20000;

void* deleteLongChain(void* arg) {
  auto* head = new BezCurve;
  BezCurve* tail = head;
  for (int i = 1; i < long_chain; i++) {
    tail->next = new BezCurve;
    tail = tail->next;
  }
  delete head;
  *static_cast<int*>(arg) = 1;
  return nullptr;
}

}  // namespace

// On a 256 KiB stack a recursive chain delete of this length overflows; the
// leak checker sees any segment left behind.
TEST(BezCurveDestructor, DeletesALongChainOnASmallStack) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  int done = 0;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, deleteLongChain, &done), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(done, 1);
}

TEST(BezCurvePrintInfo, PrintsDegreeAndEveryPoint) {
  BezCurve c;
  c.makeLine(0, 0, 2, 3, 3, 4);
  testing::internal::CaptureStdout();
  c.printInfo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "3\n"
            "0.000000  0.000000  0.000000  1.000000  2.000000\n"
            "1.000000  1.000000  0.000000  1.000000  2.666667\n"
            "2.000000  2.000000  0.000000  1.000000  3.333333\n"
            "3.000000  3.000000  0.000000  1.000000  4.000000\n");
}
