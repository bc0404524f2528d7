// BSpline edits: knot insertion, subdivision, reversal, stretch, transform,
// taper and warp; shape properties checked against a de Boor evaluator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/curves.h"
#include "support/bspline_reference.h"
#include "support/curve_checks.h"

namespace {

constexpr double shape_tolerance = 1e-9;
constexpr int samples_per_curve = 201;

void expectSameCurve(const bsref::Curve& a, const bsref::Curve& b) {
  EXPECT_EQ(a.knots, b.knots);
  ASSERT_EQ(a.points.size(), b.points.size());
  for (size_t i = 0; i < a.points.size(); i++) EXPECT_TRUE(samePoint(a.points[i], b.points[i])) << i;
}

double identity(double t) { return t; }

// A random curve of 4 to 40 points; odd trials get random positive weights.
void randomCurve(std::mt19937& rng, BSpline& c, int trial) {
  std::uniform_int_distribution<int> size(4, 40);
  bsref::makeRandomCurve(rng, c, size(rng), trial % 2 == 1);
}

}  // namespace

TEST(BSplineInsertKnot, KeepsShapeOnRandomCurves) {
  const unsigned seed = 1105;
  std::printf("BSplineInsertKnot seed %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 300; trial++) {
    SCOPED_TRACE(trial);
    BSpline c;
    randomCurve(rng, c, trial);
    for (int i = 0; i < c.numKnots - 2; i++) c.points[i].boneId = i;
    bsref::Curve before = bsref::snapshot(c);
    double L = c.knots[c.numKnots - 1];
    for (int m = 0; m < 3; m++) {
      double k = L * (0.001 + 0.998 * unit(rng));
      int n = c.numKnots;
      int i = c.insertKnot(k);
      ASSERT_GE(i, 3);
      EXPECT_EQ(c.numKnots, n + 1);
      EXPECT_EQ(c.knots[i], k);
      EXPECT_LT(c.knots[i - 1], k);
    }
    for (int i = 0; i < static_cast<int>(before.points.size()); i++) {
      EXPECT_EQ(c.points[i].boneId, i);
    }
    bsref::Curve after = bsref::snapshot(c);
    EXPECT_LT(bsref::maxDeviation(before, after, bsref::denseParams(before, samples_per_curve),
                                  identity),
              shape_tolerance);
  }
}

TEST(BSplineInsertKnot, WorkedExamples) {
  struct Case {
    const char* name;
    std::vector<double> knots;
    double k;
    int want;
    std::vector<double> wantKnots;
  };
  const Case cases[] = {
      {"middle of one span", {0, 0, 0, 1, 1, 1}, 0.5, 3, {0, 0, 0, 0.5, 1, 1, 1}},
      {"inner span", {0, 0, 0, 1, 2, 3, 3, 3}, 1.5, 4, {0, 0, 0, 1, 1.5, 2, 3, 3, 3}},
      {"at an existing knot", {0, 0, 0, 1, 2, 3, 3, 3}, 1, 3, {0, 0, 0, 1, 1, 2, 3, 3, 3}},
      {"last span", {0, 0, 0, 1, 2, 3, 3, 3}, 2.5, 5, {0, 0, 0, 1, 2, 2.5, 3, 3, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    c.setNumKnots(static_cast<int>(k.knots.size()));
    for (size_t i = 0; i < k.knots.size(); i++) c.knots[i] = k.knots[i];
    for (int i = 0; i < c.numKnots - 2; i++) c.setPoint(i, i * i, 3 * i, 0, 1, 1 + i);
    EXPECT_EQ(c.insertKnot(k.k), k.want);
    EXPECT_EQ(std::vector<double>(c.knots, c.knots + c.numKnots), k.wantKnots);
  }
  // 0.5 into 0, 0, 0, 1, 1, 1: P0, (P0+P1)/2, (P1+P2)/2, (P2+P3)/2, P3.
  BSpline c;
  makeCurve(c, {0, 0, 0, 1, 1, 1}, {{0, 0}, {2, 6}, {6, 8}, {10, 0}});
  for (int i = 0; i < 4; i++) c.points[i].width = 2 * i;
  ASSERT_EQ(c.insertKnot(0.5), 3);
  const double want[5][3] = {{0, 0, 0}, {1, 3, 1}, {4, 7, 3}, {8, 4, 5}, {10, 0, 6}};
  ASSERT_EQ(c.numKnots, 7);
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(c.points[i].x, want[i][0]);
    EXPECT_DOUBLE_EQ(c.points[i].y, want[i][1]);
    EXPECT_DOUBLE_EQ(c.points[i].width, want[i][2]);
    EXPECT_EQ(c.points[i].weight, 1.0);
  }
}

// Points 1 and 2 of weight 0: the inserted point between them has weight 0
// and must not be divided by it.
TEST(BSplineInsertKnot, ZeroWeightsGiveFinitePointsOnTheSameCurve) {
  BSpline c;
  makeCurve(c, {0, 0, 0, 1, 1, 1}, {{0, 0}, {10, 20}, {20, 20}, {30, 0}});
  c.points[1].weight = 0;
  c.points[2].weight = 0;
  bsref::Curve before = bsref::snapshot(c);
  ASSERT_EQ(c.insertKnot(0.5), 3);
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    const BSRatPoint& p = c.points[i];
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  EXPECT_EQ(c.points[2].weight, 0.0);
  EXPECT_LT(bsref::maxDeviation(before, bsref::snapshot(c),
                                bsref::denseParams(before, samples_per_curve), identity),
            shape_tolerance);
}

TEST(BSplineInsertKnot, RefusalLeavesTheCurveAsItWas) {
  struct Case {
    const char* name;
    std::vector<double> knots;
    double k;
    const char* message;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"at the start", {0, 0, 0, 1, 1, 1}, 0, "ERROR in BSpline::insertKnot(). Invalid range for k: 0.000000\n"},
      {"at the end", {0, 0, 0, 1, 1, 1}, 1, "ERROR in BSpline::insertKnot(). Invalid range for k: 1.000000\n"},
      {"below", {0, 0, 0, 1, 1, 1}, -0.5, "ERROR in BSpline::insertKnot(). Invalid range for k: -0.500000\n"},
      {"above", {0, 0, 0, 1, 1, 1}, 1.5, "ERROR in BSpline::insertKnot(). Invalid range for k: 1.500000\n"},
      {"not a number", {0, 0, 0, 1, 1, 1}, nan, "ERROR in BSpline::insertKnot(). Invalid range for k: nan\n"},
      {"too near an open start", {0, 0.5, 1, 2, 3, 4, 5, 6}, 0.25, ""},
      {"too near an open end", {0, 0, 0, 1, 2, 3, 4, 5}, 4.5, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    c.setNumKnots(static_cast<int>(k.knots.size()));
    for (size_t i = 0; i < k.knots.size(); i++) c.knots[i] = k.knots[i];
    for (int i = 0; i < c.numKnots - 2; i++) c.setPoint(i, i, -i, 0, 1, 1);
    bsref::Curve before = bsref::snapshot(c);
    int capacity = c.knotCapacity;
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.insertKnot(k.k), -1);
    std::string out = testing::internal::GetCapturedStdout();
    if (std::string(k.name) == "not a number") {
      EXPECT_EQ(out.find("ERROR in BSpline::insertKnot(). Invalid range for k: "), 0u);
    } else {
      EXPECT_EQ(out, k.message);
    }
    expectSameCurve(bsref::snapshot(c), before);
    EXPECT_EQ(c.knotCapacity, capacity);
  }
}

// this keeps 0 .. k, second holds k .. L shifted to start at 0.
TEST(BSplineSubdivide, HalvesJoinedReproduceRandomCurves) {
  const unsigned seed = 2105;
  std::printf("BSplineSubdivide seed %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 300; trial++) {
    SCOPED_TRACE(trial);
    BSpline c;
    randomCurve(rng, c, trial);
    bsref::Curve whole = bsref::snapshot(c);
    int n = c.numKnots;
    double L = c.knots[n - 1];
    // Every third trial splits at an existing interior knot (when there is one).
    double k = L * (0.001 + 0.998 * unit(rng));
    if (trial % 3 == 0 && n > 6) k = c.knots[3 + static_cast<int>(unit(rng) * (n - 6))];
    int multiplicity = static_cast<int>(std::count(c.knots, c.knots + n, k));
    BSpline second;
    c.subdivide(k, &second);
    EXPECT_EQ(c.numKnots + second.numKnots, n + 3 + (3 - std::min(multiplicity, 3)));
    ASSERT_GE(c.numKnots, 6);
    ASSERT_GE(second.numKnots, 6);
    EXPECT_EQ(c.knots[c.numKnots - 1], k);
    EXPECT_EQ(second.knots[0], 0.0);
    bsref::Curve first = bsref::snapshot(c), rest = bsref::snapshot(second);
    EXPECT_LT(bsref::maxDeviation(first, whole, bsref::denseParams(first, samples_per_curve),
                                  identity),
              shape_tolerance);
    EXPECT_LT(bsref::maxDeviation(rest, whole, bsref::denseParams(rest, samples_per_curve),
                                  [k](double t) { return t + k; }),
              shape_tolerance);
    // The split point is an end control point of both halves.
    bsref::Sample at = bsref::evaluate(whole, k);
    EXPECT_TRUE(nearXY(c.points[c.numKnots - 3], at.x, at.y, shape_tolerance));
    EXPECT_TRUE(nearXY(second.points[0], at.x, at.y, shape_tolerance));
  }
}

TEST(BSplineSubdivide, StraightLineSplitsIntoTwoStraightHalves) {
  BSpline c, second;
  c.makeLine(0, 0, 3, 3);
  c.subdivide(0.5, &second);
  const std::vector<double> halfKnots{0, 0, 0, 0.5, 0.5, 0.5};
  EXPECT_EQ(std::vector<double>(c.knots, c.knots + c.numKnots), halfKnots);
  EXPECT_EQ(std::vector<double>(second.knots, second.knots + second.numKnots), halfKnots);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(nearXY(c.points[i], 0.5 * i, 0.5 * i, 1e-12));
    EXPECT_TRUE(nearXY(second.points[i], 1.5 + 0.5 * i, 1.5 + 0.5 * i, 1e-12));
  }
}

TEST(BSplineSubdivide, AtATripleKnotInsertsNothing) {
  BSpline c, second;
  makeCurve(c, {0, 0, 0, 1, 1, 1, 2, 2, 2}, {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, -2}, {5, -2}, {6, 0}});
  second.degree = 5;
  c.subdivide(1, &second);
  EXPECT_EQ(c.numKnots, 6);
  EXPECT_EQ(second.numKnots, 6);
  EXPECT_EQ(second.degree, 3);
  EXPECT_EQ(c.points[3].x, 3);
  EXPECT_EQ(second.points[0].x, 3);
  EXPECT_EQ(second.points[3].x, 6);
  // The slots after the kept points are cleared, knots and all five point values.
  for (int j = 6; j < 9; j++) EXPECT_EQ(c.knots[j], 0.0) << j;
  for (int j = 4; j < 7; j++) {
    SCOPED_TRACE(j);
    const BSRatPoint& p = c.points[j];
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(p.weight, 0.0);
    EXPECT_EQ(p.width, 0.0);
  }
}

// Knots 0, 0, 0, 1, 1, 1, 1, 2, 2, 2 (only read from files): the curve breaks
// at 1, ending the first part at point 3 and starting the second at point 4.
// Splitting there gives each part its own points; the second must not start
// at point 3, which it never reaches.
TEST(BSplineSubdivide, AtAQuadrupleKnotTheSecondCurveStartsWhereTheCurveResumes) {
  BSpline c, second;
  makeCurve(c, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
            {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, -2}, {5, -2}, {6, 0}, {7, 3}});
  bsref::Curve whole = bsref::snapshot(c);
  c.subdivide(1, &second);
  const std::vector<double> unit{0, 0, 0, 1, 1, 1};
  EXPECT_EQ(std::vector<double>(c.knots, c.knots + c.numKnots), unit);
  EXPECT_EQ(std::vector<double>(second.knots, second.knots + second.numKnots), unit);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(c.points[i].x, i);
    EXPECT_EQ(second.points[i].x, 4 + i);
  }
  // Each part against the whole on its own side of the break (the whole curve
  // evaluated at 1 itself gives the right-hand limit).
  bsref::Curve first = bsref::snapshot(c), rest = bsref::snapshot(second);
  std::vector<double> before, after;
  for (double t : bsref::denseParams(first, 51)) before.push_back(std::min(t, 1 - 1e-12));
  for (double t : bsref::denseParams(rest, 51)) after.push_back(std::max(t, 1e-12));
  EXPECT_LT(bsref::maxDeviation(first, whole, before, identity), shape_tolerance);
  EXPECT_LT(bsref::maxDeviation(rest, whole, after, [](double t) { return t + 1; }),
            shape_tolerance);
}

TEST(BSplineSubdivide, NoSplitWithoutSecondCurveOrForARefusedParameter) {
  struct Case {
    const char* name;
    double k;
    bool withSecond;
    const char* message;
  };
  const Case cases[] = {
      {"no second curve", 0.5, false, ""},
      {"at the start", 0, true, "ERROR in BSpline::insertKnot(). Invalid range for k: 0.000000\n"},
      {"at the end", 1, true, "ERROR in BSpline::insertKnot(). Invalid range for k: 1.000000\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c, second;
    c.makeLine(0, 0, 3, 3);
    bsref::Curve before = bsref::snapshot(c);
    testing::internal::CaptureStdout();
    c.subdivide(k.k, k.withSecond ? &second : nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), k.message);
    expectSameCurve(bsref::snapshot(c), before);
    EXPECT_EQ(second.numKnots, 0);
  }
}

TEST(BSplineSwap, ReversesRandomCurves) {
  const unsigned seed = 3105;
  std::printf("BSplineSwap seed %u\n", seed);
  std::mt19937 rng(seed);
  for (int trial = 0; trial < 300; trial++) {
    SCOPED_TRACE(trial);
    BSpline c;
    randomCurve(rng, c, trial);
    c.points[0].flags = 0x4000;
    bsref::Curve before = bsref::snapshot(c);
    double L = c.knots[c.numKnots - 1];
    c.swap();
    EXPECT_EQ(c.knots[0], 0.0);
    EXPECT_EQ(c.points[0].flags, 0x4000u);  // flags stay at their index
    EXPECT_LT(bsref::maxDeviation(before, bsref::snapshot(c),
                                  bsref::denseParams(before, samples_per_curve),
                                  [L](double t) { return L - t; }),
              shape_tolerance);
  }
}

TEST(BSplineSwap, KnotIntervalsAreReversed) {
  BSpline c;
  makeCurve(c, {0, 0, 0, 1, 3, 3, 3}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
  c.dirty = 0;
  c.swap();
  EXPECT_EQ(std::vector<double>(c.knots, c.knots + 7), (std::vector<double>{0, 0, 0, 2, 3, 3, 3}));
  for (int i = 0; i < 5; i++) EXPECT_EQ(c.points[i].x, 4 - i);
  EXPECT_EQ(c.dirty, 1);
}

// Five points along the x axis from (0, 0) to (10, 0), the middle one at (5, 2).
TEST(BSplineStretch, EndsMoveInnerPointsFollowTheChord) {
  struct Case {
    const char* name;
    double ax, ay, bx, by;
    int wantKnots;
    double wantMidX, wantMidY;
  };
  const Case cases[] = {
      {"chord doubled: along offset scales, across kept", 0, 0, 20, 0, 7, 10, 2},
      {"chord turned a quarter: across offset turns with it", 0, 0, 0, 10, 7, -2, 5},
      {"chord moved", 5, 5, 15, 5, 7, 10, 7},
      {"ends already there", 0, 0, 10, 0, 7, 5, 2},
      {"target ends coincide: a line", 3, 3, 3, 3, 6, 3, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    makeCurve(c, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {2, 1}, {5, 2}, {8, 1}, {10, 0}});
    c.stretch(k.ax, k.ay, k.bx, k.by);
    ASSERT_EQ(c.numKnots, k.wantKnots);
    int last = c.numKnots - 3;
    EXPECT_TRUE(nearXY(c.points[0], k.ax, k.ay, 1e-12));
    EXPECT_TRUE(nearXY(c.points[last], k.bx, k.by, 1e-12));
    if (k.wantKnots == 7) {
      EXPECT_TRUE(nearXY(c.points[2], k.wantMidX, k.wantMidY, 1e-12));
    }
  }
}

TEST(BSplineStretch, ClosedCurveBecomesALineShortCurveStays) {
  BSpline closed;
  makeCurve(closed, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {5, 5}, {10, 0}, {5, -5}, {0, 0}});
  closed.stretch(1, 1, 4, 1);
  ASSERT_EQ(closed.numKnots, 6);
  EXPECT_DOUBLE_EQ(closed.points[1].x, 2);
  EXPECT_DOUBLE_EQ(closed.points[1].y, 1);
  BSpline three;  // three points: too few to stretch
  makeCurve(three, {0, 0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 0}});
  three.stretch(5, 5, 9, 9);
  EXPECT_EQ(three.points[0].x, 0);
}

TEST(BSplineTransform, MoveRotateScaleBySelection) {
  struct Case {
    const char* name;
    unsigned curveFlags, word;
    double a, b, c, d;
    double want[2][2];  // points 0 and 3 afterwards
    int wantDirty;
  };
  const double pi = std::acos(-1.0);
  const Case cases[] = {
      {"move", 0, 0x2000000, 1, 1, 4, 5, {{5, 4}, {11, 4}}, 1},
      {"rotate a quarter about (2, 0)", 0, 0x8000000, 2, 0, pi / 2, 0, {{2, 0}, {2, 6}}, 1},
      {"scale (2, 1) about the origin", 0, 0x4000000, 0, 0, 2, 1, {{4, 0}, {16, 0}}, 1},
      {"selected only, unselected curve", 0, 0x4000 | 0x2000000, 0, 0, 5, 5, {{2, 0}, {8, 0}}, 0},
      {"selected only, selected curve", 0x4000, 0x4000 | 0x2000000, 0, 0, 5, 5, {{7, 5}, {13, 5}}, 1},
      {"move wins over rotate", 0, 0x2000000 | 0x8000000, 0, 0, 1, 0, {{3, 0}, {9, 0}}, 1},
      {"no kind", 0, 0x10, 0, 0, 5, 5, {{2, 0}, {8, 0}}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    c.makeLine(2, 0, 8, 0);
    c.flags = k.curveFlags;
    c.dirty = 0;
    c.transform(k.a, k.b, k.c, k.d, k.word);
    EXPECT_TRUE(nearXY(c.points[0], k.want[0][0], k.want[0][1], 1e-12));
    EXPECT_TRUE(nearXY(c.points[3], k.want[1][0], k.want[1][1], 1e-12));
    EXPECT_EQ(c.dirty, k.wantDirty);
  }
}

TEST(BSplineTaperWidth, FullInTheMiddleNearZeroAtTheEndsNeverNegative) {
  struct Case {
    const char* name;
    std::vector<double> knots;
  };
  const Case cases[] = {
      {"line", {0, 0, 0, 1, 1, 1}},
      {"thirteen points", {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    c.setNumKnots(static_cast<int>(k.knots.size()));
    for (size_t i = 0; i < k.knots.size(); i++) c.knots[i] = k.knots[i];
    for (int i = 0; i < c.numKnots - 2; i++) c.setPoint(i, i, 0, 0, 1, 1);
    c.taperWidth(0.15, 0.85, 4, 0);
    double L = c.knots[c.numKnots - 1];
    int last = c.numKnots - 3;
    EXPECT_NEAR(c.points[0].width, 0.0, 1e-5);
    EXPECT_NEAR(c.points[last].width, 0.0, 1e-5);
    for (int i = 0; i <= last; i++) {
      double g = (c.knots[i] + c.knots[i + 1] + c.knots[i + 2]) / 3;
      EXPECT_GE(c.points[i].width, 0.0) << i;
      EXPECT_LE(c.points[i].width, 4.0) << i;
      if (g > 0.15 * L + 1e-6 && g < 0.85 * L - 1e-6) {
        EXPECT_EQ(c.points[i].width, 4.0) << i;
      }
    }
  }
}

// Knots 0, 0, 0, 1, 2, .., 9, 10, 10, 10 (13 points), taperWidth(0.15, 0.85, 4, 1):
// g_i = (1e-7 + k_i + k_(i+1) + k_(i+2)) / 3, L = 10, start ramp below 1.5,
// end ramp above 8.5, both linear in g; the last point's m is clamped to 1.
TEST(BSplineTaperWidth, WidthsFollowTheLinearRampsExactly) {
  BSpline c;
  const std::vector<double> knots{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10};
  c.setNumKnots(static_cast<int>(knots.size()));
  std::copy(knots.begin(), knots.end(), c.knots);
  for (int i = 0; i < 13; i++) c.setPoint(i, i, 0, 0, 1, 7);
  c.taperWidth(0.15, 0.85, 4, 1);
  auto start = [](double g) { return 4 * (g / 1.5) + 1 * (1 - g / 1.5); };
  auto end = [](double g) { return 1 * ((g - 8.5) / 1.5) + 4 * (1 - (g - 8.5) / 1.5); };
  const double want[13] = {
      start(1e-7 / 3), start((1e-7 + 1) / 3), start((1e-7 + 3) / 3), 4, 4, 4, 4, 4, 4, 4,
      end((1e-7 + 27) / 3), end((1e-7 + 29) / 3), 1};
  for (int i = 0; i < 13; i++) EXPECT_NEAR(c.points[i].width, want[i], 1e-12) << i;
}

// Eight points at x = 0, 10, .., 70 over knots 0, 0, 0, 1, 2, 3, 4, 5, 5, 5:
// Greville abscissae 0, 1/3, 1, 2, 3, 4, 14/3, 5.
TEST(BSplineGetWarpValuesFromXYT, ChoosesThePointsADragMoves) {
  struct Case {
    const char* name;
    double x, k;
    bool widthMode;
    int wantI1, wantI2;
    double wantW;
    int wantResult;
  };
  const Case cases[] = {
      {"grabbing the first point", 0.5, 2.5, false, 0, -1, 1, 1},
      {"grabbing the last point", 70.5, 2.5, false, -1, 7, 0, 1},
      {"between two points", 1000, 2.5, false, 3, 4, 0.5, 0},
      {"w above 0.75: the earlier point alone", 1000, 2.1, false, 3, -1, 1, 0},
      {"w below 0.25: the later point alone", 1000, 2.9, false, -1, 4, 0, 0},
      {"first point only moves when grabbed", 1000, 0.2, false, -1, 1, 0, 0},
      {"last point only moves when grabbed", 1000, 4.8, false, 6, -1, 1, 0},
      {"past the last abscissa", 1000, 5, false, -1, -1, 1, 0},
      {"before the first abscissa", 1000, -1, false, -1, -1, 1, 0},
      {"width mode ignores grabbing", 0.5, 2.5, true, 3, 4, 0.5, 0},
      {"width mode: first width stays", 1000, 0.05, true, 1, -1, 1, 1},
      {"width mode: last width stays", 1000, 4.95, true, -1, 6, 0, 1},
      {"w exactly 0.75: both points", 1000, 2.25, false, 3, 4, 0.75, 0},
      {"w just above 0.75", 1000, 2.2499, false, 3, -1, 1, 0},
      {"w exactly 0.25: both points", 1000, 2.75, false, 3, 4, 0.25, 0},
      {"w just below 0.25", 1000, 2.7501, false, -1, 4, 0, 0},
      {"first point exactly at the radius is not grabbed", 1, 2.5, false, 3, 4, 0.5, 0},
      {"last point exactly at the radius is not grabbed", 69, 2.5, false, 3, 4, 0.5, 0},
      {"first point just inside the radius", 0.999, 2.5, false, 0, -1, 1, 1},
  };
  BSpline c;
  makeCurve(c, {0, 0, 0, 1, 2, 3, 4, 5, 5, 5},
            {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0}});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int i1 = 9, i2 = 9;
    double w = 9;
    EXPECT_EQ(c.getWarpValuesFromXYT(k.x, 0, k.k, 1.0, &i1, &i2, &w, k.widthMode), k.wantResult);
    EXPECT_EQ(i1, k.wantI1);
    EXPECT_EQ(i2, k.wantI2);
    EXPECT_NEAR(w, k.wantW, 1e-12);
  }
}

TEST(BSplineGetWarpValuesFromXYT, PointOnATripleKnotIsReported) {
  BSpline c;  // knots 2, 2, 2 at indices 4..6: point 4 lies on the curve
  makeCurve(c, {0, 0, 0, 1, 2, 2, 2, 3, 4, 4, 4},
            {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}});
  int i1, i2;
  double w;
  EXPECT_EQ(c.getWarpValuesFromXYT(1000, 0, 1.99, 1.0, &i1, &i2, &w, false), 1);
  EXPECT_EQ(i1, -1);
  EXPECT_EQ(i2, 4);
}

TEST(BSplineWarp, SharesTheDragAndKeepsWidthsNonNegative) {
  struct Case {
    const char* name;
    int i1, i2;
    double w, dx, dy;
    int widthMode;
    double want[3][3];  // x, y, width of points 1, 2, 3
  };
  const Case cases[] = {
      {"two points share", 1, 2, 0.3, 10, 20, 0, {{13, 6, 1}, {27, 14, 1}, {30, 0, 1}}},
      {"one point, the other skipped", -1, 3, 0, 10, 20, 0, {{10, 0, 1}, {20, 0, 1}, {40, 20, 1}}},
      {"out-of-range index skipped", 1, 40, 1, 10, 20, 0, {{20, 20, 1}, {20, 0, 1}, {30, 0, 1}}},
      {"widths grow", 1, 2, 0.5, 1, 1, 1, {{10, 0, 2}, {20, 0, 2}, {30, 0, 1}}},
      {"widths never negative", 1, 2, 0.5, -10, -5, 1, {{10, 0, 0}, {20, 0, 0}, {30, 0, 1}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline c;
    makeCurve(c, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    c.dirty = 0;
    c.warp(k.i1, k.i2, k.w, k.dx, k.dy, k.widthMode);
    for (int i = 0; i < 3; i++) {
      SCOPED_TRACE(i + 1);
      EXPECT_TRUE(nearXY(c.points[i + 1], k.want[i][0], k.want[i][1], 1e-12));
      EXPECT_TRUE(isNear(c.points[i + 1].width, k.want[i][2], 1e-12));
    }
    EXPECT_EQ(c.dirty, 1);
  }
}
