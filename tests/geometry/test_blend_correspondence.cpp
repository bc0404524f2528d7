// Knot correspondence of two curves: cutting into pieces, the work of a step,
// the dynamic program against brute force, knot insertion along the path, the
// merge fallback and sameNumberKnots on generated key-drawing pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/curves.h"
#include "support/blend_fidelity.h"
#include "support/blend_pairs.h"
#include "support/bspline_reference.h"

namespace {

using blendpairs::setCurve;

std::vector<double> knotsOf(const BSpline& c) { return {c.knots, c.knots + c.numKnots}; }

// Largest deviation between the curve now and its snapshot, over dense parameters.
double shapeChange(const bsref::Curve& before, const BSpline& after) {
  bsref::Curve now = bsref::snapshot(after);
  return bsref::maxDeviation(before, now, bsref::denseParams(before, 2000),
                             [](double t) { return t; });
}

bool nodesFinite(const curveseg* nodes, int count) {
  for (int k = 0; k <= count; k++) {
    const curveseg& n = nodes[k];
    if (!std::isfinite(n.t) || !std::isfinite(n.pieceAngle) || !std::isfinite(n.pieceLength) ||
        !std::isfinite(n.nodeAngle) || !std::isfinite(n.arcLength))
      return false;
  }
  return true;
}

// A grid of (nA + 1) x (nB + 1) cells owned by the test.
struct Grid {
  std::vector<element> cells;
  std::vector<element*> rows;
  Grid(int nA, int nB) : cells(size_t(nA + 1) * (nB + 1)), rows(nA + 1) {
    for (int i = 0; i <= nA; i++) rows[i] = &cells[size_t(i) * (nB + 1)];
  }
};

// The five moves: pieces of the first and of the second curve one step advances.
const int movesA[5] = {1, 0, 1, 2, 1}, movesB[5] = {0, 1, 1, 1, 2};

// Whether cell (i, j) lies outside the band searched around the diagonal:
// (bandWidth / 100) max(nA, nB) + 1 < |i - j nA / nB|, in single precision.
bool outsideBand(int i, int j, int nA, int nB) {
  float limit = float(bandWidth) / 100.0f * float(std::max(nA, nB)) + 1.0f;
  return limit < std::fabs(float(i) - float(j) * float(nA) / float(nB));
}

// Whether cell (i, j) matches a joint inside one curve with an end of the
// other, where no knot can partner the joint.
bool jointAtAnEnd(const curveseg* A, const curveseg* B, int i, int j, int nA, int nB) {
  bool insideJointA = i > 0 && i < nA && A[i].kind > 0, insideJointB = j > 0 && j < nB && B[j].kind > 0;
  return ((i == 0 || i == nA) && insideJointB) || ((j == 0 || j == nB) && insideJointA);
}

// Cheapest total work over every sequence of the five moves from (i, j) to
// (nA, nB) that keeps inside the band and off cells matching a joint with an
// end, enumerated one sequence at a time (no sharing of sub-results); *paths
// counts the sequences completed.
void enumeratePaths(curveseg* A, curveseg* B, int nA, int nB, int i, int j, double sum,
                    double* best, long* paths) {
  if (i == nA && j == nB) {
    *best = std::min(*best, sum);
    ++*paths;
    return;
  }
  for (int k = 0; k < 5; k++) {
    int ni = i + movesA[k], nj = j + movesB[k];
    if (ni > nA || nj > nB || outsideBand(ni, nj, nA, nB)) continue;
    if (jointAtAnEnd(A, B, ni, nj, nA, nB)) continue;
    double s, cb, nb;
    double w = findWorkBetweenTwoNodesOnGraph(A, B, i, j, ni, nj, &s, &cb, &nb);
    enumeratePaths(A, B, nA, nB, ni, nj, sum + w, best, paths);
  }
}

// Restores the settings the other tests expect.
struct SettingsGuard {
  ~SettingsGuard() { blendSettings = BlendSettings(); }
};

}  // namespace

TEST(BlendCostTerms, FormulasAndVanishingDenominators) {
  struct Case {
    const char* name;
    std::function<double()> cost;
    double want;
  };
  const Case cases[] = {
      {"stretch", [] { return findStretchingCostArc3(3.0, 1.0); }, 4.0 / 4.0},
      {"stretch of nothing", [] { return findStretchingCostArc3(0.0, 0.0); }, 0.0},
      {"curve bending", [] { return findBendingCostOnCurve3(1.0, 3.0, 0.5, -0.5); }, 4.0 / 4.0},
      {"bending over no length", [] { return findBendingCostOnCurve3(0.0, 0.0, 1.0, 2.0); }, 0.0},
      {"node bending", [] { return findPlasticBendingCostAtNode(0.5, -1.0); }, 5.0 * 2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(c.cost(), c.want);
  }
}

TEST(BlendCostTerms, NegativeCostIsReportedOnStderrAndUsed) {
  testing::internal::CaptureStderr();
  double s = findStretchingCostArc3(-1.0, -2.0);
  double b = findBendingCostOnCurve3(-1.0, -1.0, 1.0, 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cost<0:-1.000000 -2.000000 \ncost<0:-1.000000 -1.000000 1.000000 0.000000\n");
  EXPECT_DOUBLE_EQ(s, -1.0 / 3.0);
  EXPECT_DOUBLE_EQ(b, -2.0);
}

// Spans: [0,1] single joint, [1,2] double joint (empty span [2,2] skipped),
// [2,3] triple joint (a right-angle corner at point 6), [3,4] last.
TEST(BlendPreProcessSegments, NodesOfSingleDoubleAndTripleJoints) {
  BSpline c;
  setCurve(&c, {0, 0, 0, 1, 2, 2, 3, 3, 3, 4, 4, 4},
           {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {60, 10}, {60, 20}, {60, 30}});
  int count = -1;
  ASSERT_EQ(preProcessSegments(&c, sega, &count, 1e9), 1);
  ASSERT_EQ(count, 4);  // one piece per cut span
  const int knotIndex[] = {2, 3, 4, 6, 9}, isJoint[] = {1, 1, 1, 1, 0}, kind[] = {1, 1, 2, 3, 0};
  const double t[] = {0, 1, 2, 3, 4};
  double arc = 0.0;
  for (int k = 0; k <= count; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(sega[k].knotIndex, knotIndex[k]);
    EXPECT_EQ(sega[k].isJoint, isJoint[k]);
    EXPECT_EQ(sega[k].kind, kind[k]);
    EXPECT_DOUBLE_EQ(sega[k].t, t[k]);
    arc += sega[k].pieceLength;
    EXPECT_DOUBLE_EQ(sega[k].arcLength, arc);
  }
  EXPECT_NEAR(sega[3].nodeAngle, M_PI / 2, 1e-12);  // left turn at the corner
  EXPECT_EQ(sega[1].nodeAngle, 0.0);
}

TEST(BlendPreProcessSegments, PieceCountFollowsLengthOnAStraightLine) {
  BSpline c;
  c.makeLine(0, 0, 100, 0);
  int count = 0;
  ASSERT_EQ(preProcessSegments(&c, sega, &count, 30.0), 1);
  ASSERT_EQ(count, 4);  // floor(100 / 30) + 1
  for (int k = 1; k <= 4; k++) {
    EXPECT_NEAR(sega[k].arcLength, 25.0 * k, 1e-9);
    EXPECT_EQ(sega[k].pieceAngle, 0.0);
    EXPECT_DOUBLE_EQ(sega[k].t, 0.25 * k);
  }
}

TEST(BlendPreProcessSegments, RefusesWhatItCannotCut) {
  BSpline line, empty;
  line.makeLine(0, 0, 100, 0);
  int count = 0;
  EXPECT_EQ(preProcessSegments(&line, sega, &count, 0.1), 0) << "1001 pieces";
  EXPECT_EQ(preProcessSegments(&line, sega, &count, 0.0), 0) << "no length";
  EXPECT_EQ(preProcessSegments(&line, sega, &count, NAN), 0) << "NaN length";
  EXPECT_EQ(preProcessSegments(&empty, sega, &count, 10.0), 0) << "no span";
}

// The length must suit every orientation and keep long curves within 999 pieces.
TEST(BlendMaxPieceLength, PositiveForEveryOrientationAndWithinTheNodeLimit) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
  };
  const Case cases[] = {{"vertical", 0, 0, 0, 300},
                        {"horizontal", 0, 0, 300, 0},
                        {"point", 5, 5, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BSpline a, b;
    a.makeLine(c.x0, c.y0, c.x1, c.y1);
    b.makeLine(c.x0, c.y0, c.x0 + 0.9 * (c.x1 - c.x0), c.y0 + 0.9 * (c.y1 - c.y0));
    double L = maxPieceLength(&a, &b);
    EXPECT_GT(L, 0.0);
    EXPECT_LE(L, 0.5 * std::max(std::fabs(c.x1 - c.x0), std::fabs(c.y1 - c.y0)) + 1e-3);
  }
  // A coil of 600 spans winding 100 times: half its spread as the length would
  // need over 999 pieces; its arc length bounds them instead.
  BSpline coil, small;
  blendpairs::makeCoil(&coil, 600, 50.0, 4);
  small.makeLine(0, 0, 1, 0);
  int count = 0;
  EXPECT_EQ(preProcessSegments(&coil, sega, &count, 50.0), 0);
  ASSERT_EQ(preProcessSegments(&coil, sega, &count, maxPieceLength(&coil, &small)), 1);
  EXPECT_LE(count, 999);
  EXPECT_TRUE(nodesFinite(sega, count));
}

// A curve of n uniform spans' points alternating between x = 0 and x = width
// (y running 0 .. 3): every span crosses the whole width.
void wideZigzag(BSpline* c, int n, double width) {
  std::vector<double> knots;
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < n + 2; i++) knots.push_back(std::clamp(i - 2, 0, n - 3));
  for (int i = 0; i < n; i++) points.push_back({(i % 2) * width, i % 4});
  setCurve(c, knots, points);
}

// A line drawn forth and back across 9e8 units, 80 points, is cut into about
// 9 pieces per point; a straight line of 4 points across the same width,
// matched with it, took 681 (its share of the length follows its own size).
// A curve is cut into at most 10 pieces per control point.
TEST(BlendMaxPieceLength, CurvesTakeTenPiecesPerPointAtMost) {
  BSpline zigzag, line;
  wideZigzag(&zigzag, 80, 9e8);
  line.makeLine(0, 0, 9e8, 3);
  int count = 0;
  ASSERT_EQ(preProcessSegments(&line, segb, &count, maxPieceLength(&line, &zigzag)), 1);
  EXPECT_LE(count, 10 * 4);
  ASSERT_EQ(preProcessSegments(&zigzag, sega, &count, maxPieceLength(&zigzag, &line)), 1);
  EXPECT_LE(count, 10 * 80);
  EXPECT_GE(count, 77);  // one piece per span at least
}

// A bound on the grid lengthens the pieces of both curves; the knots still
// pair up and neither shape changes. A bound below one piece per span leaves
// both curves to the merge, untouched by the correspondence.
TEST(BlendSameNumberKnots, BoundedGridKeepsShapesAndPairsKnots) {
  BSpline a, b;
  wideZigzag(&a, 80, 9e8);
  wideZigzag(&b, 81, 9e8);
  bsref::Curve beforeA = bsref::snapshot(a), beforeB = bsref::snapshot(b);
  EXPECT_GT(correspondenceCells(&a, &b), 2e5);
  for (double bound : {20000.0, 8000.0, 78.0 * 79.0}) {
    SCOPED_TRACE(bound);
    BSpline c(&a), d(&b);
    blendSettings = BlendSettings();
    ASSERT_GE(correspondKnots(&c, &d, bound), 0.0);
    EXPECT_EQ(c.numKnots, d.numKnots);
    EXPECT_LT(shapeChange(beforeA, c), 1e-3);
    EXPECT_LT(shapeChange(beforeB, d), 1e-3);
  }
  BSpline c(&a), d(&b);
  // 77 and 78 spans: one piece a span fills 78 x 79 cells.
  EXPECT_EQ(correspondKnots(&c, &d, 78.0 * 79.0 - 1.0), -1.0);
  EXPECT_EQ(knotsOf(c), knotsOf(a));
  EXPECT_EQ(knotsOf(d), knotsOf(b));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(sameNumberKnots(&c, &d, 100.0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(c.numKnots, d.numKnots);
  EXPECT_LT(shapeChange(beforeA, c), 1e-3);
  EXPECT_LT(shapeChange(beforeB, d), 1e-3);
}

// A fitted stroke and its copy scaled and turned (down to a hundredth and up to
// a hundredfold) are cut into the same chain: same pieces, kinds and
// parameters, the same angles, lengths in proportion.
TEST(BlendPreProcessSegments, ScaledAndTurnedCopiesAreCutAlike) {
  std::mt19937 rng(1060);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double factors[] = {0.01, 0.7, 1.3, 100.0};
  for (int sample = 0; sample < 24; sample++) {
    SCOPED_TRACE(sample);
    BSpline a, b, scratch;
    blendfid::similarCopy(rng, &a, &scratch, sample % 2 == 0, false);
    double factor = factors[sample % 4], angle = (2.0 * unit(rng) - 1.0) * M_PI;
    blendfid::similarTo(&a, &b, factor, angle, 30.0 * unit(rng), 30.0 * unit(rng));
    int nA = 0, nB = 0;
    ASSERT_EQ(preProcessSegments(&a, sega, &nA, maxPieceLength(&a, &b)), 1);
    ASSERT_EQ(preProcessSegments(&b, segb, &nB, maxPieceLength(&b, &a)), 1);
    ASSERT_EQ(nA, nB);
    for (int k = 0; k <= nA; k++) {
      SCOPED_TRACE(k);
      EXPECT_EQ(sega[k].kind, segb[k].kind);
      EXPECT_EQ(sega[k].t, segb[k].t);
      EXPECT_NEAR(sega[k].pieceAngle, segb[k].pieceAngle, 1e-9);
      EXPECT_NEAR(sega[k].nodeAngle, segb[k].nodeAngle, 1e-9);
      EXPECT_NEAR(segb[k].arcLength, factor * sega[k].arcLength, 1e-9 * factor * sega[nA].arcLength);
    }
  }
}

TEST(BlendFindWork, IdenticalPiecesCostNothingAndZeroLengthsStayFinite) {
  BSpline c;
  std::vector<SimplePoint3D> pts = strokes::circle(200, 100.0, 0.8);
  ASSERT_EQ(c.fitToPointList(pts.data(), int(pts.size()), 0.5), 1);
  int n = 0;
  ASSERT_EQ(preProcessSegments(&c, sega, &n, 20.0), 1);
  ASSERT_EQ(preProcessSegments(&c, segb, &n, 20.0), 1);
  double s, cb, nb;
  for (int k = 0; k + 2 <= n; k++) {
    EXPECT_EQ(findWorkBetweenTwoNodesOnGraph(sega, segb, k, k, k + 1, k + 1, &s, &cb, &nb), 0.0);
    EXPECT_EQ(findWorkBetweenTwoNodesOnGraph(sega, segb, k, k, k + 2, k + 2, &s, &cb, &nb), 0.0);
  }
  // Nodes of no length: every step of the five moves gives a finite work.
  curveseg still[4], moving[4];
  for (int k = 1; k < 4; k++) {
    moving[k].pieceLength = k == 2 ? 0.0 : 1.0;
    moving[k].arcLength = moving[k - 1].arcLength + moving[k].pieceLength;
    moving[k].pieceAngle = 0.3;
  }
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    int a1 = 1 + peeka[k], b1 = 1 + peekb[k];
    double w1 = findWorkBetweenTwoNodesOnGraph(still, moving, 1, 1, a1, b1, &s, &cb, &nb);
    double w2 = findWorkBetweenTwoNodesOnGraph(moving, still, 1, 1, a1, b1, &s, &cb, &nb);
    EXPECT_TRUE(std::isfinite(w1) && std::isfinite(w2)) << w1 << " " << w2;
  }
}

namespace {

// One piece of a hand-made chain: its length, tangent turn and the angle at the
// node closing it.
struct Piece {
  double length, angle, nodeAngle;
};

// Nodes 0 .. n of a chain of n pieces, node k closing piece k; arc lengths summed.
std::vector<curveseg> chain(const std::vector<Piece>& pieces) {
  std::vector<curveseg> nodes(pieces.size() + 1);
  for (size_t k = 1; k <= pieces.size(); k++) {
    nodes[k].pieceLength = pieces[k - 1].length;
    nodes[k].pieceAngle = pieces[k - 1].angle;
    nodes[k].nodeAngle = pieces[k - 1].nodeAngle;
    nodes[k].arcLength = nodes[k - 1].arcLength + pieces[k - 1].length;
  }
  return nodes;
}

}  // namespace

// Work of one step against values worked out by hand with wl = 1, wca = 4,
// wna = 5 and exponent 2:
//   stretching   (LA - LB)^2 / (LA + LB)
//   curve bend   4 (fA aA - fB aB)^2 / (fA lA + fB lB) per stretch between nodes,
//                fA = LA du / lA the share of the current piece of A (B alike)
//   node bend    5 (angle of B - angle of A)^2 per node met (0 for the curve
//                without a node there); a one-sided step compares the still
//                node's angle with the turn summed over the moving pieces.
// Every step starts at node 1 of both chains, whose piece and node carry angles
// that no step from there may count.
TEST(BlendFindWork, StepWorksMatchHandComputedValues) {
  blendSettings = BlendSettings();
  const Piece leadA{2.0, 0.7, 0.3}, leadB{5.0, -0.6, -0.2};
  struct Case {
    const char* name;
    std::vector<Piece> a, b;  // pieces after the leading one
    int stepA, stepB;         // pieces the step advances on each chain
    double s, cb, nb;
  };
  const Case cases[] = {
      // LB = 2; node: A[1] 0.3 against the turn 0.25 + 0.15.
      {"second curve alone", {}, {{2.0, 0.25, 0.15}}, 0, 1, 4.0 / 2.0, 0.0, 5 * 0.1 * 0.1},
      // LB = 3; node: 0.3 against 0.25 + 0.15 + 0.3 + 0.
      {"second curve alone over two pieces", {}, {{2.0, 0.25, 0.15}, {1.0, 0.3, 0.0}}, 0, 2,
       9.0 / 3.0, 0.0, 5 * 0.4 * 0.4},
      // LA = 3; node: B[1] -0.2 against -0.2 + 0.1.
      {"first curve alone", {{3.0, -0.2, 0.1}}, {}, 1, 0, 9.0 / 3.0, 0.0, 5 * 0.1 * 0.1},
      // One stretch covering both pieces whole; the end nodes meet.
      {"one piece each", {{3.0, 0.5, 0.2}}, {{1.0, -0.5, 0.0}}, 1, 1, 4.0 / 4.0,
       4 * 1.0 * 1.0 / 4.0, 5 * 0.2 * 0.2},
      // LA = 4, LB = 2. A's inner node alone at u = 0.25: fA = 1, fB = 0.25;
      // then to u = 1: fA = 4 * 0.75 / 3 = 1, fB = 2 * 0.75 / 2 = 0.75.
      {"first curve two pieces, second one", {{1.0, 0.4, 0.2}, {3.0, 0.1, 0.0}},
       {{2.0, 0.8, 0.1}}, 2, 1, 4.0 / 6.0,
       4 * (0.4 - 0.25 * 0.8) * (0.4 - 0.25 * 0.8) / (1.0 + 0.5) +
           4 * (0.1 - 0.75 * 0.8) * (0.1 - 0.75 * 0.8) / (3.0 + 1.5),
       5 * 0.2 * 0.2 + 5 * 0.1 * 0.1},
      // LA = 2, LB = 4. B's inner node alone at u = 0.75: fA = 0.75, fB = 1; then
      // fA = 0.25, fB = 4 * 0.25 / 1 = 1.
      {"first curve one piece, second two", {{2.0, 0.6, 0.0}},
       {{3.0, 0.3, -0.4}, {1.0, -0.2, 0.0}}, 1, 2, 4.0 / 6.0,
       4 * (0.75 * 0.6 - 0.3) * (0.75 * 0.6 - 0.3) / (1.5 + 3.0) +
           4 * (0.25 * 0.6 + 0.2) * (0.25 * 0.6 + 0.2) / (0.5 + 1.0),
       5 * 0.4 * 0.4},
      // B's inner node at u = 0.9995, within 0.001 of A's end at 1: both meet
      // there, the stretch takes B's first piece at fB = 4 / 3, and B's last
      // node is never met.
      {"inner node beside the end merges with it", {{2.0, 0.6, 0.5}},
       {{3.998, 0.3, -0.4}, {0.002, -0.2, 0.9}}, 1, 2, 4.0 / 6.0,
       4 * (0.6 - 4.0 / 3.998 * 0.3) * (0.6 - 4.0 / 3.998 * 0.3) / (2.0 + 4.0), 5 * 0.9 * 0.9},
      // LA = 4, LB = 5; A's inner node at u = 0.25, B's at 0.6:
      // 0 .. 0.25 A1 and B1: fA = 1, fB = 5 * 0.25 / 3 = 5 / 12;
      // 0.25 .. 0.6 A2 and B1: fA = 4 * 0.35 / 3, fB = 5 * 0.35 / 3;
      // 0.6 .. 1 A2 and B2: fA = 4 * 0.4 / 3, fB = 5 * 0.4 / 2 = 1.
      {"inner nodes interleaved", {{1.0, 0.2, 0.0}, {3.0, 0.6, 0.0}},
       {{3.0, -0.3, 0.5}, {2.0, 0.4, 0.0}}, 2, 2, 1.0 / 9.0,
       4 * (0.2 + 5.0 / 12 * 0.3) * (0.2 + 5.0 / 12 * 0.3) / (1.0 + 1.25) +
           4 * (1.4 / 3 * 0.6 + 1.75 / 3 * 0.3) * (1.4 / 3 * 0.6 + 1.75 / 3 * 0.3) / (1.4 + 1.75) +
           4 * (1.6 / 3 * 0.6 - 0.4) * (1.6 / 3 * 0.6 - 0.4) / (1.6 + 2.0),
       5 * 0.5 * 0.5},
      // LA = LB = 4; A's inner node at 0.5, B's at 0.50075 (within 0.001): they
      // meet, node angles 0.4 and 0.1. Stretches 0 .. 0.5 and 0.5 .. 1 with
      // fA = 1 and fB = 2 / 2.003, then 2 / 1.997.
      {"inner node of the second just after the first's", {{2.0, 0.3, 0.4}, {2.0, 0.1, 0.0}},
       {{2.003, 0.5, 0.1}, {1.997, 0.2, 0.0}}, 2, 2, 0.0,
       4 * (0.3 - 2 / 2.003 * 0.5) * (0.3 - 2 / 2.003 * 0.5) / (2.0 + 2.0) +
           4 * (0.1 - 2 / 1.997 * 0.2) * (0.1 - 2 / 1.997 * 0.2) / (2.0 + 2.0),
       5 * 0.3 * 0.3},
      // The same with the curves' roles swapped: A's inner node at 0.50075 comes
      // within 0.001 after B's at 0.5. Stretches end at A's nodes: 0 .. 0.50075
      // and 0.50075 .. 1, fA = 1, fB = 4 * 0.50075 / 2 and 4 * 0.49925 / 2.
      {"inner node of the first just after the second's", {{2.003, 0.5, 0.1}, {1.997, 0.2, 0.0}},
       {{2.0, 0.3, 0.4}, {2.0, 0.1, 0.0}}, 2, 2, 0.0,
       4 * (0.5 - 1.0015 * 0.3) * (0.5 - 1.0015 * 0.3) / (2.003 + 2.003) +
           4 * (0.2 - 0.9985 * 0.1) * (0.2 - 0.9985 * 0.1) / (1.997 + 1.997),
       5 * 0.3 * 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Piece> a{leadA}, b{leadB};
    a.insert(a.end(), c.a.begin(), c.a.end());
    b.insert(b.end(), c.b.begin(), c.b.end());
    std::vector<curveseg> A = chain(a), B = chain(b);
    double s = -1, cb = -1, nb = -1;
    double work = findWorkBetweenTwoNodesOnGraph(A.data(), B.data(), 1, 1, 1 + c.stepA,
                                                 1 + c.stepB, &s, &cb, &nb);
    EXPECT_NEAR(s, c.s, 1e-12);
    EXPECT_NEAR(cb, c.cb, 1e-12);
    EXPECT_NEAR(nb, c.nb, 1e-12);
    EXPECT_NEAR(work, c.s + c.cb + c.nb, 1e-12);
  }
}

// The dynamic program finds the cheapest of all paths: grids up to 5 x 5 with
// inner nodes on both curves (pieces shorter than the spans), in the full band
// and in the narrowest (bandWidth 0: cells within 1 of the diagonal), against
// every move sequence enumerated. The path stored in the predecessors must add
// up to that cheapest work, and the knot insertion along it must succeed with
// equal counts; without any path that keeps joints off the other curve's ends
// the program fails.
TEST(BlendDiscreteArc3, TotalWorkEqualsBruteForce) {
  SettingsGuard restoreSettings;
  std::mt19937 rng(1106);
  std::uniform_real_distribution<double> piecesPerCurve(1.5, 5.5);
  int withInnerNodes = 0, large = 0, noPath = 0;
  for (int sample = 0; sample < 80; sample++) {
    SCOPED_TRACE(sample);
    BSpline a, b;
    bsref::makeRandomCurve(rng, a, 4 + int(rng() % 3), false);
    bsref::makeRandomCurve(rng, b, 4 + int(rng() % 3), false);
    int nA = 0, nB = 0;
    ASSERT_EQ(preProcessSegments(&a, sega, &nA, 1e9), 1);
    ASSERT_EQ(preProcessSegments(&b, segb, &nB, 1e9), 1);
    int spansA = nA, spansB = nB;
    // A common piece length; the first 20 samples keep one piece per span.
    double L = sample < 20 ? 1e9
                           : std::max(sega[nA].arcLength, segb[nB].arcLength) /
                                 piecesPerCurve(rng);
    ASSERT_EQ(preProcessSegments(&a, sega, &nA, L), 1);
    ASSERT_EQ(preProcessSegments(&b, segb, &nB, L), 1);
    if (nA > 5 || nB > 5) continue;  // beyond what enumeration affords
    if (nA > spansA && nB > spansB) withInnerNodes++;
    if (nA >= 4 && nB >= 4) large++;
    const curveseg nodesA[6] = {sega[0], sega[1], sega[2], sega[3], sega[4], sega[5]};
    const curveseg nodesB[6] = {segb[0], segb[1], segb[2], segb[3], segb[4], segb[5]};
    for (double band : {100.0, 0.0}) {
      SCOPED_TRACE(testing::Message() << "band " << band << ", grid " << nA << " x " << nB);
      bandWidth = band;
      // The insertion changes node kinds: every run starts from fresh nodes.
      std::copy(nodesA, nodesA + 6, sega);
      std::copy(nodesB, nodesB + 6, segb);
      double want = INFINITY;
      long paths = 0;
      enumeratePaths(sega, segb, nA, nB, 0, 0, 0.0, &want, &paths);
      Grid grid(nA, nB);
      BSpline c(&a), d(&b);
      double got = discreteArc3(sega, segb, nA, nB, grid.rows.data(), &c, &d);
      if (paths == 0) {  // every path pairs a joint with an end: a failure
        noPath++;
        EXPECT_EQ(got, -1.0);
        continue;
      }
      ASSERT_NE(got, -1.0);
      EXPECT_EQ(c.numKnots, d.numKnots);
      const element& end = grid.rows[nA][nB];
      EXPECT_NEAR(end.work, want, 1e-9 * (1.0 + want));
      EXPECT_FLOAT_EQ(float(got), float(want));
      EXPECT_NEAR(end.stretchWork + end.curveBendWork + end.nodeBendWork, end.work,
                  1e-9 * (1.0 + end.work));
      // The stored path: legal moves inside the band whose works sum to the total.
      double sum = 0.0;
      int i = nA, j = nB;
      while (i > 0 || j > 0) {
        int p = grid.rows[i][j].prevI, q = grid.rows[i][j].prevJ;
        ASSERT_GE(p, 0);
        ASSERT_GE(q, 0);
        bool legal = false;
        for (int k = 0; k < 5; k++) legal = legal || (i - p == movesA[k] && j - q == movesB[k]);
        ASSERT_TRUE(legal) << "(" << p << ", " << q << ") to (" << i << ", " << j << ")";
        EXPECT_FALSE(outsideBand(i, j, nA, nB));
        double s, cb, nb;
        sum += findWorkBetweenTwoNodesOnGraph(sega, segb, p, q, i, j, &s, &cb, &nb);
        i = p;
        j = q;
      }
      EXPECT_NEAR(sum, want, 1e-9 * (1.0 + want));
    }
  }
  EXPECT_GE(withInnerNodes, 10);
  EXPECT_GE(large, 10);
  EXPECT_LT(noPath, 20);
}

// With no cell inside the band every cell points to its diagonal neighbour, a
// chain that misses (0, 0) when the piece counts differ: a failure, found before
// any knot is inserted. sameNumberKnots resets the band and succeeds.
TEST(BlendDiscreteArc3, PathMissingTheOriginFailsAndLeavesTheCurves) {
  BSpline a, b;
  setCurve(&a, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {50, 80}, {100, 100}, {150, 80}, {200, 0}});
  setCurve(&b, {0, 0, 0, 1, 2, 3, 4, 4, 4}, {{0, 0}, {30, 60}, {70, 95}, {130, 95}, {170, 60}, {200, 0}, {210, 0}});
  int nA = 0, nB = 0;
  ASSERT_EQ(preProcessSegments(&a, sega, &nA, 1e9), 1);
  ASSERT_EQ(preProcessSegments(&b, segb, &nB, 1e9), 1);
  ASSERT_NE(nA, nB);
  std::vector<double> knotsA = knotsOf(a), knotsB = knotsOf(b);
  Grid grid(nA, nB);
  SettingsGuard restoreSettings;
  bandWidth = -100.0;
  double work = discreteArc3(sega, segb, nA, nB, grid.rows.data(), &a, &b);
  blendSettings = BlendSettings();
  EXPECT_EQ(work, -1.0);
  EXPECT_EQ(knotsOf(a), knotsA);
  EXPECT_EQ(knotsOf(b), knotsB);
  bandWidth = -100.0;
  EXPECT_TRUE(sameNumberKnots(&a, &b));
  EXPECT_EQ(bandWidth, 100.0);
}

TEST(BlendSameNumberKnots, IdenticalCurvesKeepTheirKnotsAtZeroWork) {
  std::mt19937 rng(7);
  for (int sample = 0; sample < 20; sample++) {
    SCOPED_TRACE(sample);
    BSpline a, b;
    blendpairs::makePair(rng, &a, &b);
    b.copy(&a);
    std::vector<double> knots = knotsOf(a);
    BSpline c(&a), d(&a);
    EXPECT_EQ(correspondKnots(&c, &d), 0.0);
    ASSERT_TRUE(sameNumberKnots(&a, &b));
    EXPECT_EQ(knotsOf(a), knots);
    EXPECT_EQ(knotsOf(b), knots);
  }
}

// A corner followed by a span of no length (its four control points at the
// corner): stepping over that piece on one curve and then advancing the other
// alone costs exactly as much as the diagonal, where the first of equals would
// leave the diagonal and pair the corner with nothing. Identical curves and a
// scaled, turned copy keep their knots.
TEST(BlendSameNumberKnots, PieceOfNoLengthAfterACornerKeepsTheDiagonal) {
  BSpline a;
  setCurve(&a, {0, 0, 0, 1, 1, 1, 1.5, 2.5, 3.5, 3.5, 3.5},
           {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {90, 0}, {90, 0}, {90, 0}, {90, 60}, {60, 90}});
  std::vector<double> knots = knotsOf(a);
  for (double factor : {1.0, 0.8}) {
    SCOPED_TRACE(factor);
    BSpline first(&a), second;
    blendfid::similarTo(&a, &second, factor, factor == 1.0 ? 0.0 : 0.25, 10.0, 5.0);
    double work = correspondKnots(&first, &second);
    EXPECT_GE(work, 0.0);
    if (factor == 1.0) {
      EXPECT_EQ(work, 0.0);
    }
    EXPECT_EQ(knotsOf(first), knots);
    EXPECT_EQ(knotsOf(second), knots);
  }
}

// The second curve starts (or, reversed, ends) with a short straight span: the
// cheapest path would match it with the first curve's end point, where its
// joint could get no partner knot, and the counts would differ. The path must
// keep the joint inside the first curve, and the program succeed.
TEST(BlendSameNumberKnots, JointNearAnEndIsPairedInsideTheOtherCurve) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "at the end" : "at the start");
    BSpline a, b;
    setCurve(&a, {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {40, 30}, {90, 50}, {150, 50}, {200, 30}, {240, 0}});
    setCurve(&b, {0, 0, 0, 0.05, 0.05, 1, 2, 3, 3, 3},
             {{-2, -1.5}, {-1.2, -0.9}, {-0.4, -0.3}, {0.4, 0.3}, {40, 30}, {90, 50}, {150, 50}, {200, 30}});
    if (reversed) {
      a.swap();
      b.swap();
    }
    bsref::Curve beforeA = bsref::snapshot(a), beforeB = bsref::snapshot(b);
    double work = correspondKnots(&a, &b);
    EXPECT_GE(work, 0.0);
    EXPECT_EQ(a.numKnots, b.numKnots);
    EXPECT_LT(shapeChange(beforeA, a), 1e-9);
    EXPECT_LT(shapeChange(beforeB, b), 1e-9);
  }
}

// A corner (triple knot) matched with a single-knot joint: the smooth curve gets
// the joint's parameter twice more, a triple knot of its own. Pieces of half
// the spread (one per span) make the path pair the two joints; finer pieces
// may pair the corner with a point beside the joint instead.
TEST(BlendSameNumberKnots, CornerAgainstSingleKnotBecomesTripleKnot) {
  BSpline corner, round;
  setCurve(&corner, {0, 0, 0, 1, 1, 1, 2, 2, 2},
           {{0, 100}, {0, 66}, {0, 33}, {0, 0}, {33, 0}, {66, 0}, {100, 0}});
  setCurve(&round, {0, 0, 0, 1, 2, 2, 2}, {{0, 100}, {0, 40}, {5, 5}, {40, 0}, {100, 0}});
  bsref::Curve before = bsref::snapshot(round);
  blendSettings = BlendSettings();
  int nA = 0, nB = 0;
  ASSERT_EQ(preProcessSegments(&corner, sega, &nA, 50.0), 1);
  ASSERT_EQ(preProcessSegments(&round, segb, &nB, 50.0), 1);
  Grid grid(nA, nB);
  ASSERT_GE(discreteArc3(sega, segb, nA, nB, grid.rows.data(), &corner, &round), 0.0);
  std::vector<double> knots = knotsOf(round);
  EXPECT_EQ(std::count(knots.begin(), knots.end(), 1.0), 3);
  EXPECT_EQ(round.numKnots, corner.numKnots);
  EXPECT_LT(shapeChange(before, round), 1e-9);
}

// Key-drawing pairs that used to break the correspondence: a vertical line (no x
// spread: no pieces at all), a horizontal one, a span of coincident control
// points, an empty span inside, and a cheapest path along the grid border (an
// insertion at a curve's end). None may give NaN or need the merge.
TEST(BlendSameNumberKnots, DegeneratePairsNeedNoFallback) {
  using P = std::vector<std::pair<double, double>>;
  struct Case {
    const char* name;
    std::vector<double> knotsA;
    P pointsA;
    std::vector<double> knotsB;
    P pointsB;
  };
  const Case cases[] = {
      {"vertical", {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {0, 40}, {0, 90}, {0, 150}, {0, 220}, {0, 300}},
       {0, 0, 0, 1, 2, 3, 4, 4, 4}, {{0, 0}, {0, 30}, {0, 70}, {0, 120}, {0, 170}, {0, 220}, {0, 270}}},
      {"horizontal", {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {40, 0}, {90, 0}, {150, 0}, {220, 0}, {300, 0}},
       {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {60, 0}, {130, 0}, {200, 0}, {260, 0}}},
      {"coincident points", {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {50, 50}, {50, 50}, {50, 50}, {50, 50}, {100, 0}},
       {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {40, 60}, {55, 55}, {60, 45}, {70, 40}, {110, 0}}},
      {"empty span", {0, 0, 0, 1, 1, 2, 3, 3, 3}, {{0, 0}, {30, 30}, {60, 40}, {90, 40}, {120, 30}, {150, 0}, {180, 0}},
       {0, 0, 0, 1, 2, 3, 3, 3}, {{0, 0}, {35, 35}, {70, 45}, {110, 35}, {140, 5}, {170, 0}}},
      // B starts so slowly that its first piece matches A's start: the path
      // runs (0, 0) - (0, 1) - (1, 3) along the grid border.
      {"path along the border", {0, 0, 0, 1, 1, 1}, {{0, 0}, {10, 0}, {20, 0}, {30, 0}},
       {0, 0, 0, 1, 1, 1}, {{0, 0}, {0, 0}, {0, 0}, {100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BSpline a, b;
    setCurve(&a, c.knotsA, c.pointsA);
    setCurve(&b, c.knotsB, c.pointsB);
    bsref::Curve beforeA = bsref::snapshot(a), beforeB = bsref::snapshot(b);
    int nA = 0, nB = 0;
    ASSERT_EQ(preProcessSegments(&a, sega, &nA, maxPieceLength(&a, &b)), 1);
    ASSERT_EQ(preProcessSegments(&b, segb, &nB, maxPieceLength(&b, &a)), 1);
    EXPECT_TRUE(nodesFinite(sega, nA) && nodesFinite(segb, nB));
    EXPECT_GE(nA, a.numKnots - 5 - 1) << "every span but a skipped empty one has pieces";
    EXPECT_GE(nB, b.numKnots - 5 - 1);
    double work = correspondKnots(&a, &b);
    EXPECT_TRUE(std::isfinite(work) && work >= 0.0) << work;
    EXPECT_EQ(a.numKnots, b.numKnots);
    EXPECT_LT(shapeChange(beforeA, a), 1e-9);
    EXPECT_LT(shapeChange(beforeB, b), 1e-9);
  }
}

TEST(BlendSameNumberKnots, TwoSpansAgainstFiveEndEqual) {
  BSpline a, b;
  setCurve(&a, {0, 0, 0, 1, 2, 2, 2}, {{0, 0}, {50, 80}, {100, 100}, {150, 80}, {200, 0}});
  setCurve(&b, {0, 0, 0, 1, 2, 3, 4, 5, 5, 5},
           {{0, 0}, {20, 40}, {50, 80}, {80, 95}, {110, 100}, {140, 90}, {170, 50}, {200, 0}});
  bsref::Curve beforeA = bsref::snapshot(a), beforeB = bsref::snapshot(b);
  ASSERT_TRUE(sameNumberKnots(&a, &b));
  EXPECT_EQ(a.numKnots, b.numKnots);
  EXPECT_GE(a.numKnots, 10);
  EXPECT_LT(shapeChange(beforeA, a), 1e-9);
  EXPECT_LT(shapeChange(beforeB, b), 1e-9);
}

// Where the knots land, on straight lines along the x axis whose cheapest path
// is plain (every other path stretches): a joint inside a run maps linearly by
// parameter onto the other curve, and a run starting at a joint against an
// inner node gives the other curve that node's parameter.
TEST(BlendDiscreteArc3, JointsLandAtTheParametersMappedAlongThePath) {
  BSpline line, halves, line6, twoSpans, fourSpans;
  // One span over 0 .. 1, speed uniform, and the same line cut in two halves.
  line.makeLine(0, 0, 100, 0);
  halves.makeLine(0, 0, 100, 0);
  ASSERT_GE(halves.insertKnot(0.5), 0);
  // One span over parameters 0 .. 6, speed uniform (points at thirds).
  setCurve(&line6, {0, 0, 0, 6, 6, 6}, {{0, 0}, {100.0 / 3, 0}, {200.0 / 3, 0}, {100, 0}});
  // Two spans over 0 .. 3, the joint at t = 1 and at a fifth of the length.
  setCurve(&twoSpans, {0, 0, 0, 1, 3, 3, 3}, {{0, 0}, {10, 0}, {20, 0}, {60, 0}, {100, 0}});
  // Four spans of 25 over 0 .. 1: a uniform line with knots 0.25, 0.5, 0.75.
  fourSpans.makeLine(0, 0, 100, 0);
  for (double k : {0.25, 0.5, 0.75}) ASSERT_GE(fourSpans.insertKnot(k), 0);
  struct Case {
    const char* name;
    BSpline *a, *b;
    double pieceLength;
    std::vector<double> gainedA, gainedB;  // knots each curve must receive
  };
  const Case cases[] = {
      // One piece against two, one move (1, 2): the joint at the middle parameter.
      {"one span against two equal ones", &line, &halves, 1e9, {0.5}, {}},
      // B's joint t = 1 of 0 .. 3 lands at 0 + (1 - 0) / (3 - 0) (6 - 0).
      {"one span against two", &line6, &twoSpans, 1e9, {2.0}, {}},
      {"two spans against one", &twoSpans, &line6, 1e9, {}, {2.0}},
      // A in 2 pieces of 50 (t 3, 6), B in 4 of 25: path (1, 2), (2, 4).
      // Run (1, 2) .. (2, 4) holds B's joint 0.75: 3 + (0.75 - 0.5) / 0.5 (6 - 3);
      // it starts at B's joint 0.5 against A's inner node: A gets 3;
      // run (0, 0) .. (1, 2) holds B's joint 0.25: 0 + 0.25 / 0.5 (3 - 0).
      {"four spans against one cut in two", &line6, &fourSpans, 60.0, {1.5, 3.0, 4.5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BSpline a(c.a), b(c.b);
    int nA = 0, nB = 0;
    ASSERT_EQ(preProcessSegments(&a, sega, &nA, c.pieceLength), 1);
    ASSERT_EQ(preProcessSegments(&b, segb, &nB, c.pieceLength), 1);
    Grid grid(nA, nB);
    double work = discreteArc3(sega, segb, nA, nB, grid.rows.data(), &a, &b);
    EXPECT_NEAR(work, 0.0, 1e-6);
    for (int side = 0; side < 2; side++) {
      SCOPED_TRACE(side == 0 ? "first curve" : "second curve");
      std::vector<double> want = knotsOf(side == 0 ? *c.a : *c.b);
      const std::vector<double>& gained = side == 0 ? c.gainedA : c.gainedB;
      want.insert(want.end(), gained.begin(), gained.end());
      std::sort(want.begin(), want.end());
      std::vector<double> got = knotsOf(side == 0 ? a : b);
      ASSERT_EQ(got.size(), want.size());
      for (size_t k = 0; k < want.size(); k++) EXPECT_NEAR(got[k], want[k], 1e-9) << k;
    }
  }
}

// Property over drawn pairs (seed printed by the trace): equal counts, both
// shapes kept, and the merge fallback rare.
TEST(BlendSameNumberKnots, GeneratedKeyPairsMatchWithoutChangingShape) {
  const unsigned seed = 20240613;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  const int pairs = 300;
  int fallbacks = 0;
  for (int sample = 0; sample < pairs; sample++) {
    SCOPED_TRACE(sample);
    BSpline a, b;
    blendpairs::makePair(rng, &a, &b);
    bsref::Curve beforeA = bsref::snapshot(a), beforeB = bsref::snapshot(b);
    BSpline c(&a), d(&b);
    double work = correspondKnots(&c, &d);
    if (!(work >= 0.0) || c.numKnots != d.numKnots) fallbacks++;
    testing::internal::CaptureStdout();
    bool ok = sameNumberKnots(&a, &b);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    ASSERT_EQ(a.numKnots, b.numKnots);
    EXPECT_LT(shapeChange(beforeA, a), 1e-9);
    EXPECT_LT(shapeChange(beforeB, b), 1e-9);
  }
  RecordProperty("fallbacks", fallbacks);
  EXPECT_LE(fallbacks, pairs * 5 / 100) << fallbacks << " of " << pairs;
}

// A curve that would need more than 999 pieces (a grid beyond 1000 x 1000) is a
// failure like a refused insertion: both curves restored, then merged.
TEST(BlendSameNumberKnots, TooManyPiecesFallsBackToTheMergeQuietly) {
  BSpline longWave, shortWave;
  blendpairs::makeWave(&longWave, 1000, 1.0, 20.0, 0.0);
  blendpairs::makeWave(&shortWave, 3, 300.0, 20.0, 0.5);
  bsref::Curve beforeLong = bsref::snapshot(longWave), beforeShort = bsref::snapshot(shortWave);
  BSpline c(&longWave), d(&shortWave);
  EXPECT_EQ(correspondKnots(&c, &d), -1.0);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(sameNumberKnots(&longWave, &shortWave));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(longWave.numKnots, shortWave.numKnots);
  EXPECT_EQ(knotsOf(longWave), beforeLong.knots);
  EXPECT_LT(shapeChange(beforeShort, shortWave), 1e-9);
}

TEST(BlendSameNumberKnots, CurveWithoutSpansFailsWithBothMessagesAndRestores) {
  BSpline empty, line;
  line.makeLine(0, 0, 10, 10);
  line.insertKnot(0.5);
  std::vector<double> knots = knotsOf(line);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(sameNumberKnots(&empty, &line));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR IN Sederberg's sameNumberKnots() 0 != 7\n"
            "Fatal Error in Brask's mergeBSplines() in sameNumberKnots(). Number of Knots: 0 != "
            "7\n\n\n\n\n");
  EXPECT_EQ(knotsOf(line), knots);
  EXPECT_EQ(empty.numKnots, 0);
}

TEST(BlendMergeBSplines, NearestKnotsPairAndTheRestAreInserted) {
  struct Case {
    const char* name;
    std::vector<double> few, many, want;
  };
  const Case cases[] = {
      {"none paired", {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 2, 4, 4, 4}, {0, 0, 0, 0.25, 0.5, 1, 1, 1}},
      {"nearest used up", {0, 0, 0, 2, 4, 4, 4}, {0, 0, 0, 1, 1.9, 3, 4, 4, 4},
       {0, 0, 0, 1, 2, 3, 4, 4, 4}},
      {"different scales", {0, 0, 0, 5, 10, 10, 10}, {0, 0, 0, 0.2, 0.6, 0.8, 1, 1, 1},
       {0, 0, 0, 2, 5, 8, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BSpline few, many;
    setCurve(&few, c.few, std::vector<std::pair<double, double>>(c.few.size() - 2, {1.0, 2.0}));
    setCurve(&many, c.many, std::vector<std::pair<double, double>>(c.many.size() - 2, {3.0, 4.0}));
    std::vector<double> manyKnots = knotsOf(many);
    mergeBSplines(&few, &many);
    ASSERT_EQ(few.numKnots, int(c.want.size()));
    for (size_t k = 0; k < c.want.size(); k++) EXPECT_NEAR(few.knots[k], c.want[k], 1e-12) << k;
    EXPECT_EQ(knotsOf(many), manyKnots);
  }
}

TEST(BlendMergeBSplines, LeavesCurvesThatCannotBeNormalised) {
  BSpline zeroEnd, line;
  setCurve(&zeroEnd, {0, 0, 0, 0, 0, 0}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  line.makeLine(0, 0, 1, 1);
  line.insertKnot(0.5);
  mergeBSplines(&zeroEnd, &line);
  EXPECT_EQ(zeroEnd.numKnots, 6);
  EXPECT_EQ(line.numKnots, 7);
}
