// Stroke fitting: quadratic segment fit, chain building, merge into one
// B-spline, and the whole fit measured against an independent de Boor evaluator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/bezcurve.h"
#include "geometry/bspline.h"
#include "support/strokes.h"

namespace {

using Stroke = std::vector<SimplePoint3D>;

struct Sample {
  double x, y, width;
};

// Point of the curve at knot parameter t by de Boor's algorithm on the clamped
// vector knots[0], knots..., knots[n - 1] (weights taken as 1).
// pre: knots[2] <= t <= knots[n - 1], at least 6 knots.
Sample deBoor(const BSpline& c, double t) {
  int n = c.numKnots;
  std::vector<double> u;
  u.push_back(c.knots[0]);
  u.insert(u.end(), c.knots, c.knots + n);
  u.push_back(c.knots[n - 1]);
  int j = 3;  // u[j] <= t < u[j + 1], the last non-empty span at the end
  while (j + 1 < n - 1 && !(t < u[j + 1])) ++j;
  while (u[j + 1] <= u[j] && j > 3) --j;
  double px[4], py[4], pw[4];
  for (int r = 0; r < 4; ++r) {
    px[r] = c.points[j - 3 + r].x;
    py[r] = c.points[j - 3 + r].y;
    pw[r] = c.points[j - 3 + r].width;
  }
  for (int level = 1; level <= 3; ++level) {
    for (int r = 3; r >= level; --r) {
      int i = j - 3 + r;
      double denom = u[i + 4 - level] - u[i];
      double a = denom > 0.0 ? (t - u[i]) / denom : 0.0;
      px[r] = (1.0 - a) * px[r - 1] + a * px[r];
      py[r] = (1.0 - a) * py[r - 1] + a * py[r];
      pw[r] = (1.0 - a) * pw[r - 1] + a * pw[r];
    }
  }
  return {px[3], py[3], pw[3]};
}

// Dense polyline of the curve: samples_per_span points on every non-empty span.
std::vector<Sample> densePolyline(const BSpline& c, int samplesPerSpan = 64) {
  std::vector<Sample> out;
  for (int i = 0; i + 5 < c.numKnots; ++i) {
    double k0 = c.knots[i + 2], k1 = c.knots[i + 3];
    if (!(k1 > k0)) continue;
    for (int s = 0; s <= samplesPerSpan; ++s) out.push_back(deBoor(c, k0 + (k1 - k0) * s / samplesPerSpan));
  }
  return out;
}

double distToSegment(double px, double py, const Sample& a, const Sample& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double h = len2 > 0.0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
  h = std::clamp(h, 0.0, 1.0);
  return std::hypot(px - a.x - h * dx, py - a.y - h * dy);
}

// Largest distance from a stroke point to the nearest point of the polyline.
double worstDistance(const Stroke& pts, const std::vector<Sample>& poly) {
  double worst = 0.0;
  for (const SimplePoint3D& p : pts) {
    double best = INFINITY;
    for (size_t i = 0; i + 1 < poly.size(); ++i)
      best = std::min(best, distToSegment(p.x, p.y, poly[i], poly[i + 1]));
    worst = std::max(worst, best);
  }
  return worst;
}

// Knots start 0, 0, 0, never decrease and end three times; n - 2 finite control
// points of weight 1; the ends are the stroke's end points.
void expectWellFormed(const BSpline& c, const Stroke& pts) {
  ASSERT_GE(c.numKnots, 6);
  EXPECT_EQ(c.degree, 3);
  EXPECT_EQ(c.knots[0], 0.0);
  EXPECT_EQ(c.knots[1], 0.0);
  EXPECT_EQ(c.knots[2], 0.0);
  int n = c.numKnots;
  EXPECT_EQ(c.knots[n - 1], c.knots[n - 2]);
  EXPECT_EQ(c.knots[n - 1], c.knots[n - 3]);
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(std::isfinite(c.knots[i])) << "knot " << i;
    if (i > 0) {
      EXPECT_LE(c.knots[i - 1], c.knots[i]) << "knot " << i;
    }
  }
  for (int i = 0; i < n - 2; ++i) {
    const BSRatPoint& p = c.points[i];
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.width))
        << "point " << i;
    EXPECT_EQ(p.weight, 1.0) << "point " << i;
  }
  EXPECT_DOUBLE_EQ(c.points[0].x, pts.front().x);
  EXPECT_DOUBLE_EQ(c.points[0].y, pts.front().y);
  EXPECT_DOUBLE_EQ(c.points[n - 3].x, pts.back().x);
  EXPECT_DOUBLE_EQ(c.points[n - 3].y, pts.back().y);
}

int countMultiplicity(const BSpline& c, double k) {
  return static_cast<int>(std::count(c.knots, c.knots + c.numKnots, k));
}

void setSeg(BezCurve& s, const std::array<double, 12>& xyw) {
  double v[20];
  for (int i = 0; i < 4; ++i) {
    v[5 * i + 0] = xyw[3 * i + 0];
    v[5 * i + 1] = xyw[3 * i + 1];
    v[5 * i + 2] = 0.0;
    v[5 * i + 3] = 1.0;
    v[5 * i + 4] = xyw[3 * i + 2];
  }
  s.degree = 3;
  s.setPoints(v);
}

// A hand-built chain of cubic segments (x, y, width per point); owns them.
struct Chain {
  BezCurve* head = nullptr;
  explicit Chain(std::vector<std::array<double, 12>> segs) {
    BezCurve** tail = &head;
    for (auto& s : segs) {
      *tail = new BezCurve();
      setSeg(**tail, s);
      tail = &(*tail)->next;
    }
  }
  ~Chain() { delete head; }
};

std::vector<double> knotsOf(const BSpline& c) {
  return std::vector<double>(c.knots, c.knots + c.numKnots);
}

// Largest distance (position, and width separately) between each segment of a
// chain and the curve merged from it, at samples + 1 parameters per segment.
// Segment parameter intervals: the first is 0 .. 1; after a join at b the next
// is b .. b + 1 when b is a triple knot of the curve (a corner), else
// b .. b + d w, d the previous length and w = |N.P1 - N.P0| / |Q.P3 - Q.P2|.
struct ChainDeviation {
  double position = 0.0, width = 0.0;
};
ChainDeviation chainDeviation(const BSpline& c, const BezCurve* chain, int samples = 50) {
  ChainDeviation worst;
  double a = 0.0, d = 1.0;
  for (const BezCurve* q = chain; q; q = q->next) {
    const BezPoint* p = q->points;
    for (int j = 0; j <= samples; ++j) {
      double t = double(j) / samples, u = 1.0 - t;
      double b[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
      double x = 0.0, y = 0.0, w = 0.0;
      for (int r = 0; r < 4; ++r) {
        x += b[r] * p[r].x;
        y += b[r] * p[r].y;
        w += b[r] * p[r].width;
      }
      Sample s = deBoor(c, std::min(a + d * t, c.knots[c.numKnots - 1]));
      worst.position = std::max(worst.position, std::hypot(s.x - x, s.y - y));
      worst.width = std::max(worst.width, std::fabs(s.width - w));
    }
    const BezCurve* n = q->next;
    if (!n) break;
    // The join's own knot when it kept one (the sum here rounds differently).
    double end = a + d;
    for (int i = 0; i < c.numKnots; ++i)
      if (std::fabs(c.knots[i] - end) < 1e-9 * std::max(1.0, end)) end = c.knots[i];
    if (countMultiplicity(c, end) >= 3) {
      d = 1.0;
    } else {
      double w = std::hypot(n->points[1].x - n->points[0].x, n->points[1].y - n->points[0].y) /
                 std::hypot(p[3].x - p[2].x, p[3].y - p[2].y);
      d *= w;
    }
    a = end;
  }
  return worst;
}

// The chain of Bezier spans of a B-spline (weights 1), in order; owned by the caller.
BezCurve* spansOf(BSpline& c) {
  BezCurve* head = nullptr;
  BezCurve** tail = &head;
  for (int i = 0; i + 5 < c.numKnots; ++i) {
    auto* seg = new BezCurve();
    if (c.getBezier(i, seg) != 1) {
      delete seg;
      continue;
    }
    *tail = seg;
    tail = &seg->next;
  }
  return head;
}

}  // namespace

// ---------------------------------------------------------------------------
// Whole fit

struct QualityCase {
  const char* name;
  Stroke pts;
};

std::vector<QualityCase> qualityCases() {
  return {
      {"straight line", strokes::line(50, 0.0, 0.0, 120.0, 40.0)},
      {"circle", strokes::circle(200, 100.0)},
      {"zigzag", strokes::zigzag(300, 6, 40.0, 30.0)},
      {"spiral", strokes::spiral(300, 10.0, 15.0, 3.0)},
      {"L corner", strokes::lCorner(101, 100.0)},
      {"noisy line", strokes::jittered(strokes::line(300, 0.0, 0.0, 300.0, 0.0), 0.3, 1234u)},
      {"pressure ramp", strokes::pressureRamp(200, 200.0, 1.0, 6.0)},
  };
}

// Every point of each stroke kind lies within the tolerance of the curve,
// measured densely (not only at the points' own parameters).
TEST(BSplineFitToPointList, EveryPointLiesWithinTheToleranceOfTheCurve) {
  double worstRatio = 0.0;
  std::string worstCase;
  for (QualityCase& c : qualityCases()) {
    for (double tol : {2.0, 0.5}) {
      std::string name = std::string(c.name) + " tol " + std::to_string(tol);
      SCOPED_TRACE(name);
      BSpline curve;
      ASSERT_EQ(curve.fitToPointList(c.pts.data(), static_cast<int>(c.pts.size()), tol), 1);
      expectWellFormed(curve, c.pts);
      double worst = worstDistance(c.pts, densePolyline(curve));
      EXPECT_LE(worst, tol);
      if (worst / tol > worstRatio) {
        worstRatio = worst / tol;
        worstCase = name;
      }
      RecordProperty(name + " knots", curve.numKnots);
      RecordProperty(name + " ratio x1000", static_cast<int>(1000.0 * worst / tol));
    }
  }
  RecordProperty("worst ratio x1000", static_cast<int>(1000.0 * worstRatio));
  RecordProperty("worst case", worstCase);
}

// Random pen paths: smooth turns, sudden corners, resting points and changing
// pressure, at tolerances from 0.1 to 5. Each segment fits its points within
// the tolerance and a join may move its joint by up to the tolerance, so the
// bound here is twice the tolerance (the worst seen is about 1.3 times).
TEST(BSplineFitToPointList, RandomStrokesStayWithinTwiceTheTolerance) {
  constexpr unsigned seed = 20240611u;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::normal_distribution<double> turn(0.0, 0.15);
  const double tolerances[] = {0.1, 0.5, 2.0, 5.0};
  double worstRatio = 0.0;
  for (int sample = 0; sample < 300; ++sample) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " sample " + std::to_string(sample));
    int n = 4 + static_cast<int>(unit(rng) * 150);
    double tol = tolerances[sample % 4];
    double x = 0.0, y = 0.0, heading = unit(rng) * 6.28, width = 1.0 + 3.0 * unit(rng);
    Stroke pts;
    for (int i = 0; i < n; ++i) {
      pts.push_back(strokes::pt(x, y, width));
      double r = unit(rng);
      if (r < 0.05) continue;  // the pen rests: the point repeats
      heading += r < 0.1 ? (unit(rng) - 0.5) * 4.0 : turn(rng);
      double step = tol * (0.2 + 0.8 * unit(rng));
      x += step * std::cos(heading);
      y += step * std::sin(heading);
      width = std::max(0.1, width + (unit(rng) - 0.5) * 0.4);
    }
    BSpline curve;
    if (curve.fitToPointList(pts.data(), n, tol) == 0) {
      // Only strokes of 3 or fewer distinct points are refused.
      int distinct = 1;
      for (int i = 1; i < n; ++i)
        if (pts[i].x != pts[i - 1].x || pts[i].y != pts[i - 1].y) ++distinct;
      EXPECT_LE(distinct, 3);
      continue;
    }
    expectWellFormed(curve, pts);
    double worst = worstDistance(pts, densePolyline(curve));
    EXPECT_LE(worst, 2.0 * tol);
    worstRatio = std::max(worstRatio, worst / tol);
  }
  RecordProperty("worst ratio x1000", static_cast<int>(1000.0 * worstRatio));
}

TEST(BSplineFitToPointList, LCornerKeepsATripleKnotAndStaysWithinTolerance) {
  Stroke pts = strokes::lCorner(101, 100.0);
  BSpline curve;
  ASSERT_EQ(curve.fitToPointList(pts.data(), static_cast<int>(pts.size()), 1.0), 1);
  expectWellFormed(curve, pts);
  bool tripleInside = false;
  for (int i = 3; i + 3 < curve.numKnots; ++i)
    if (countMultiplicity(curve, curve.knots[i]) >= 3) tripleInside = true;
  EXPECT_TRUE(tripleInside);
  std::vector<Sample> poly = densePolyline(curve);
  EXPECT_LE(worstDistance(pts, poly), 1.0);
  // The corner itself is drawn, not cut off.
  EXPECT_LE(worstDistance({strokes::pt(0.0, 0.0, 1.0)}, poly), 1e-6);
}

// Joins of a smooth stroke are made tangent before the merge; a join left as
// fitted turns by more than the merge accepts and becomes a corner knot. (The
// tight inner turn of the spiral at tolerance 2 needs a joint move beyond the
// tolerance: a true corner, so that pair is not listed.)
TEST(BSplineFitToPointList, UnsmoothedJoinsOfSmoothStrokesWouldBecomeCorners) {
  struct Case {
    const char* name;
    Stroke pts;
    std::vector<double> tolerances;
  };
  const Case cases[] = {
      {"circle", strokes::circle(200, 100.0), {2.0, 0.5}},
      {"spiral", strokes::spiral(300, 10.0, 15.0, 3.0), {1.0, 0.5}},
      {"pressure ramp", strokes::pressureRamp(200, 200.0, 1.0, 6.0), {1.0, 0.5}},
  };
  for (const Case& c : cases) {
    for (double tol : c.tolerances) {
      SCOPED_TRACE(std::string(c.name) + " tol " + std::to_string(tol));
      Stroke pts = c.pts;
      BSpline curve;
      ASSERT_EQ(curve.fitToPointList(pts.data(), static_cast<int>(pts.size()), tol), 1);
      int n = curve.numKnots;
      EXPECT_GT(n, 6);  // more than one segment, so there are joins to check
      for (int i = 3; i + 3 < n; ++i)
        EXPECT_LT(countMultiplicity(curve, curve.knots[i]), 3) << "knot " << i;
    }
  }
}

TEST(BSplineFitToPointList, WidthsRiseWithPressure) {
  Stroke pts = strokes::pressureRamp(200, 200.0, 1.0, 6.0);
  BSpline curve;
  ASSERT_EQ(curve.fitToPointList(pts.data(), static_cast<int>(pts.size()), 0.5), 1);
  constexpr double slack = 0.05;
  for (int i = 1; i < curve.numKnots - 2; ++i)
    EXPECT_GE(curve.points[i].width, curve.points[i - 1].width - slack) << "point " << i;
  double last = curve.knots[curve.numKnots - 1];
  double prev = deBoor(curve, 0.0).width;
  EXPECT_NEAR(prev, 1.0, slack);
  for (int s = 1; s <= 400; ++s) {
    double w = deBoor(curve, last * s / 400).width;
    EXPECT_GE(w, prev - slack) << "at " << last * s / 400;
    prev = w;
  }
  EXPECT_NEAR(prev, 6.0, slack);
  // The width drawn next to each stroke point is that point's pressure: the
  // width at the nearest point of a dense polyline, interpolated along its piece.
  std::vector<Sample> poly = densePolyline(curve);
  double worst = 0.0;
  for (const SimplePoint3D& p : pts) {
    double best = INFINITY, width = 0.0;
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
      const Sample& a = poly[i];
      const Sample& b = poly[i + 1];
      double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      double h = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0)
                            : 0.0;
      double d = std::hypot(p.x - a.x - h * dx, p.y - a.y - h * dy);
      if (d < best) {
        best = d;
        width = a.width + h * (b.width - a.width);
      }
    }
    worst = std::max(worst, std::fabs(width - p.value));
  }
  EXPECT_LT(worst, 0.005);  // about 10 times the error seen
  RecordProperty("worst width error x1e6", static_cast<int>(1e6 * worst));
}

TEST(BSplineFitToPointList, FourCollinearPointsGiveOneStraightSegment) {
  Stroke pts = {strokes::pt(0, 0, 1), strokes::pt(1, 1, 1), strokes::pt(2, 2, 1),
                strokes::pt(3, 3, 1)};
  BSpline curve;
  ASSERT_EQ(curve.fitToPointList(pts.data(), 4, 0.1), 1);
  EXPECT_EQ(knotsOf(curve), (std::vector<double>{0, 0, 0, 1, 1, 1}));
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(curve.points[i].x, curve.points[i].y, 1e-12);
    EXPECT_GT(curve.points[i].x, 0.0);
    EXPECT_LT(curve.points[i].x, 3.0);
  }
}

// A pen resting on the paper repeats points; coincident points give zero-length
// chords and handles, which must not reach the knots as 0 / 0.
TEST(BSplineFitToPointList, DegenerateStrokesGiveACleanRefusalOrAFiniteCurve) {
  SimplePoint3D a = strokes::pt(5, 5, 2);
  Stroke restingStart = strokes::repeated(a, 10);
  for (SimplePoint3D& p : strokes::line(30, 5, 5, 60, 30)) restingStart.push_back(p);
  Stroke restingEnd = strokes::circle(40, 50.0);
  for (int i = 0; i < 8; ++i) restingEnd.push_back(restingEnd.back());
  Stroke threeDistinct = {a, a, strokes::pt(6, 5, 1), strokes::pt(6, 5, 1), strokes::pt(7, 6, 1),
                          a};
  struct Case {
    const char* name;
    Stroke pts;
    int want;
  };
  Case cases[] = {
      {"2 points", {strokes::pt(0, 0, 1), strokes::pt(1, 0, 1)}, 0},
      {"3 points", {strokes::pt(0, 0, 1), strokes::pt(1, 0, 1), strokes::pt(2, 1, 1)}, 0},
      {"4 points", {strokes::pt(0, 0, 1), strokes::pt(1, 0, 1), strokes::pt(2, 1, 1),
                    strokes::pt(2, 3, 1)}, 1},
      {"20 identical points", strokes::repeated(a, 20), 0},
      {"4 distinct among repeats", threeDistinct, 1},
      {"3 distinct among repeats", {a, a, strokes::pt(6, 5, 1), strokes::pt(7, 6, 1),
                                    strokes::pt(7, 6, 1)}, 0},
      {"8 repeated end points", restingEnd, 1},
      {"resting pen at the start", restingStart, 1},
  };
  for (Case& c : cases) {
    for (double tol : {2.0, 0.5, 0.0}) {
      SCOPED_TRACE(std::string(c.name) + " tol " + std::to_string(tol));
      BSpline curve;
      testing::internal::CaptureStdout();
      int got = curve.fitToPointList(c.pts.data(), static_cast<int>(c.pts.size()), tol);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      ASSERT_EQ(got, c.want);
      if (got == 1) {
        expectWellFormed(curve, c.pts);
        for (const Sample& s : densePolyline(curve, 16))
          ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.width));
      }
    }
  }
  BSpline curve;
  EXPECT_EQ(curve.fitToPointList(nullptr, 10, 1.0), 0);
}

// Points closer than 1e-7 to the previous kept point are dropped. A pen
// creeping by 0.6e-7 per point is kept every second point (each kept point is
// 1.2e-7 from the last kept one), so 7 creeping points give 4 distinct points
// and a curve, 6 give 3 and a refusal.
TEST(BSplineFitToPointList, RepeatFilterMeasuresFromTheLastKeptPoint) {
  for (int n : {6, 7}) {
    SCOPED_TRACE(n);
    Stroke pts;
    for (int i = 0; i < n; ++i) pts.push_back(strokes::pt(10.0 + 0.6e-7 * i, 5.0, 1.0));
    BSpline curve;
    testing::internal::CaptureStdout();
    int got = curve.fitToPointList(pts.data(), n, 0.5);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(got, n == 7 ? 1 : 0);
    if (got == 1) {
      EXPECT_EQ(curve.points[0].x, pts[0].x);
      EXPECT_EQ(curve.points[curve.numKnots - 3].x, pts[6].x);
    }
  }
}

// ---------------------------------------------------------------------------
// Quadratic segment fit and chain building

// Eleven points on the x axis, one of them lifted by `lift`.
Stroke lineWithBump(int n, int bumpAt, double lift) {
  Stroke pts = strokes::line(n, 0.0, 0.0, n - 1.0, 0.0);
  pts[bumpAt].y = lift;
  return pts;
}

TEST(BezCurveFitToPointListDeg2, SplitsAtTheWorstPointOrInTheMiddleNearAnEnd) {
  struct Case {
    const char* name;
    int n, bumpAt;
    double tol;
    int want;
  };
  const Case cases[] = {
      {"within tolerance", 15, 5, 10.0, -1},
      {"worst point inside", 15, 5, 0.5, 5},
      {"worst point 3 from the start", 15, 3, 0.5, 7},
      {"worst point 3 from the end", 15, 11, 0.5, 7},
      {"worst point 4 from the end", 15, 10, 0.5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stroke pts = lineWithBump(c.n, c.bumpAt, 5.0);
    BezCurve seg;
    EXPECT_EQ(seg.fitToPointListDeg2(pts.data(), 0, c.n - 1, c.tol), c.want);
    EXPECT_EQ(seg.degree, 3);
    EXPECT_DOUBLE_EQ(seg.points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(seg.points[3].x, c.n - 1.0);
  }
}

TEST(BezCurveFitToPointListDeg2, FitsAQuadraticClosely) {
  // Points of the quadratic (0, 0), (50, 20), (100, 0) at evenly spaced t lie
  // near, not at, their chord-length parameters: a near fit is expected.
  Stroke pts;
  for (int i = 0; i <= 40; ++i) {
    double t = i / 40.0, u = 1.0 - t;
    pts.push_back(strokes::pt(2 * t * u * 50 + t * t * 100, 2 * t * u * 20, 1.0 + t));
  }
  BezCurve seg;
  EXPECT_EQ(seg.fitToPointListDeg2(pts.data(), 0, 40, 0.5), -1);
  // Cubic form of a quadratic: P1 = Q0 / 3 + 2 Q1 / 3.
  EXPECT_NEAR(seg.points[1].x * 1.5, 50.0, 1.0);
  EXPECT_NEAR(seg.points[1].y * 1.5, 20.0, 1.0);
  EXPECT_NEAR(seg.points[0].width, 1.0, 1e-12);
  EXPECT_NEAR(seg.points[3].width, 2.0, 1e-12);
}

// Evenly spaced points on a line have chord-length parameters i / n, so widths
// following a quadratic in t are fitted exactly: the middle width is the
// least-squares value, not an end's.
TEST(BezCurveFitToPointListDeg2, MiddleWidthIsTheLeastSquaresValue) {
  const double w0 = 1.0, w1 = 7.0, w2 = 2.0;  // the quadratic's widths at t = 0, 1/2 (middle), 1
  const int n = 20;
  Stroke pts;
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n, u = 1.0 - t;
    pts.push_back(strokes::pt(100.0 * t, 0.0, u * u * w0 + 2 * t * u * w1 + t * t * w2));
  }
  BezCurve seg;
  ASSERT_EQ(seg.fitToPointListDeg2(pts.data(), 0, n, 0.1), -1);
  // Cubic form of a quadratic: P1 = (Q0 + 2 Q1) / 3, P2 = (2 Q1 + Q2) / 3.
  EXPECT_NEAR(seg.points[1].width, (w0 + 2 * w1) / 3, 1e-9);
  EXPECT_NEAR(seg.points[2].width, (2 * w1 + w2) / 3, 1e-9);
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n, u = 1.0 - t;
    double width = u * u * u * seg.points[0].width + 3 * t * u * u * seg.points[1].width +
                   3 * t * t * u * seg.points[2].width + t * t * t * seg.points[3].width;
    EXPECT_NEAR(width, pts[i].value, 1e-9) << "point " << i;
  }
}

TEST(BezCurveFitToPointListDeg2, CoincidentRangeTakesTheChordMiddle) {
  Stroke pts = strokes::repeated(strokes::pt(3, 4, 2), 6);
  BezCurve seg;
  EXPECT_EQ(seg.fitToPointListDeg2(pts.data(), 0, 5, 0.1), -1);
  for (const BezPoint& p : seg.points) {
    EXPECT_DOUBLE_EQ(p.x, 3.0);
    EXPECT_DOUBLE_EQ(p.y, 4.0);
    EXPECT_DOUBLE_EQ(p.width, 2.0);
  }
}

TEST(BezCurveGetError, GivesTheLargestDistanceAndItsFirstIndex) {
  BezCurve seg;
  seg.makeLine(0, 0, 10, 0);
  // Points 0..10 on the line, three lifted; the curve at t = params[i] / 10 is (params[i], 0).
  Stroke pts = strokes::line(11, 0.0, 0.0, 10.0, 0.0);
  pts[5].y = -3.0;
  pts[8].y = 3.0;
  pts[7].y = 2.0;
  std::vector<double> params;
  for (int i = 0; i <= 10; ++i) params.push_back(i);
  int split = -2;
  double err = seg.getError(pts.data(), 0, 10, params.data(), 0.1, &split);
  EXPECT_NEAR(err, 3.0, 1e-12);
  EXPECT_EQ(split, 5);  // the first of the two worst points 5 and 8
  // Over the sub-range 5..9 the worst point 5 lies at its start: the middle.
  err = seg.getError(pts.data(), 5, 9, params.data() + 5, 0.1, &split);
  EXPECT_NEAR(err, 3.0, 1e-12);
  EXPECT_EQ(split, 7);
}

// Ranges of fewer than 3 intervals are straight with no error test; a range of
// 3 intervals is fitted, and when that fails splits into straight pieces.
TEST(GetBeziersFromPointListRecursiveHelp, ShortRangesBecomeStraightLines) {
  struct Case {
    const char* name;
    int first, last;
    std::vector<int> wantStarts;
  };
  const Case cases[] = {
      {"1 interval", 2, 3, {2}},
      {"2 intervals", 2, 4, {2}},
      {"3 intervals", 2, 5, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stroke pts = strokes::line(8, 0.0, 0.0, 70.0, 0.0);
    pts[3].y = 50.0;  // far beyond the tolerance
    for (int i = 0; i < 8; ++i) pts[i].value = 1.0 + i;
    BezCurve* list = nullptr;
    getBeziersFromPointListRecursiveHelp(&list, pts.data(), 8, c.first, c.last, 0.1);
    std::vector<int> starts;
    for (BezCurve* s = list; s; s = s->next) {
      starts.push_back(s->startIndex);
      const SimplePoint3D& a = pts[s->startIndex];
      const SimplePoint3D& b = s->next ? pts[s->next->startIndex] : pts[c.last];
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s->points[i].x, a.x + (b.x - a.x) * i / 3.0, 1e-12);
        EXPECT_NEAR(s->points[i].y, a.y + (b.y - a.y) * i / 3.0, 1e-12);
        EXPECT_NEAR(s->points[i].width, a.value + (b.value - a.value) * i / 3.0, 1e-12);
      }
    }
    EXPECT_EQ(starts, c.wantStarts);
    delete list;
  }
}

TEST(GetBeziersFromPointListRecursive, ChainRunsInPointOrderWithSharedJoints) {
  Stroke pts = strokes::spiral(400, 10.0, 15.0, 4.0);
  BezCurve* list = nullptr;
  ASSERT_EQ(getBeziersFromPointListRecursive(&list, pts.data(), 400, 0.5), 1);
  int segments = 0, prevStart = -1;
  for (BezCurve* s = list; s; s = s->next, ++segments) {
    EXPECT_GT(s->startIndex, prevStart);
    prevStart = s->startIndex;
    if (s->next) {
      EXPECT_EQ(s->points[3].x, s->next->points[0].x);
      EXPECT_EQ(s->points[3].y, s->next->points[0].y);
    }
  }
  EXPECT_GT(segments, 4);
  EXPECT_EQ(list->startIndex, 0);
  delete list;
}

TEST(GetBeziersFromPointListRecursive, RefusesShortStrokesAndAUsedList) {
  Stroke pts = strokes::circle(20, 10.0);
  BezCurve* list = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(getBeziersFromPointListRecursive(&list, pts.data(), 3, 0.5), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(list, nullptr);

  BezCurve used;
  list = &used;
  testing::internal::CaptureStdout();
  EXPECT_EQ(getBeziersFromPointListRecursive(&list, pts.data(), 20, 0.5), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR in getBeziersFromPointList(). Initial list must be NULL.\n");
  EXPECT_EQ(list, &used);
  EXPECT_EQ(used.next, nullptr);
}

// ---------------------------------------------------------------------------
// Merge into one B-spline

TEST(BSplineHandleTurn, SignedTurnBetweenTheTwoDirections) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, x3, y3, want;
  };
  const Case cases[] = {
      {"straight on", 0, 0, 1, 0, 2, 0, 0.0},
      {"left quarter turn", 0, 0, 1, 0, 1, 1, strokes::pi / 2},
      {"right quarter turn", 0, 0, 1, 0, 1, -1, -strokes::pi / 2},
      {"reversal", 0, 0, 1, 0, 0, 0, strokes::pi},
      {"vanishing direction", 0, 0, 1e-6, 0, 2e-6, 1e-6, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(BSpline::handleTurn(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.want, 1e-12);
  }
}

struct MergeCase {
  const char* name;
  std::vector<std::array<double, 12>> segs;  // x, y, width of P0..P3
  std::vector<double> knots;
  std::vector<std::array<double, 3>> points;  // x, y, width
};

// Chains cut by hand from known B-splines, and joins that must stay corners.
std::vector<MergeCase> mergeCases() {
  return {
      {"handles 10 then 20: double knot",
       {{0, 0, 1, 10, 20, 1, 20, 0, 1, 30, 0, 1}, {30, 0, 1, 50, 0, 1, 70, -40, 1, 90, 0, 1}},
       {0, 0, 0, 1, 1, 3, 3, 3},
       {{0, 0, 1}, {10, 20, 1}, {20, 0, 1}, {50, 0, 1}, {70, -40, 1}, {90, 0, 1}}},
      {"C2 join: single knot",
       {{0, 0, 1, 10, 20, 2, 20, 30, 2.5, 30, 27.5, 3},
        {30, 27.5, 3, 40, 25, 3.5, 50, 10, 4, 60, 0, 5}},
       {0, 0, 0, 1, 2, 2, 2},
       {{0, 0, 1}, {10, 20, 2}, {30, 40, 3}, {50, 10, 4}, {60, 0, 5}}},
      {"one cubic cut in two: knot removed",
       {{0, 0, 1, 10, 20, 2, 20, 25, 2.5, 30, 22.5, 3},
        {30, 22.5, 3, 40, 20, 3.5, 50, 10, 4, 60, 0, 5}},
       {0, 0, 0, 2, 2, 2},
       {{0, 0, 1}, {20, 40, 3}, {40, 20, 3}, {60, 0, 5}}},
      {"turn: triple knot",
       {{0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1}, {3, 0, 1, 3, 1, 1, 3, 2, 1, 3, 3, 2}},
       {0, 0, 0, 1, 1, 1, 2, 2, 2},
       {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {3, 1, 1}, {3, 2, 1}, {3, 3, 2}}},
      {"zero-length last handle: triple knot",
       {{0, 0, 1, 1, 0, 1, 3, 0, 1, 3, 0, 1}, {3, 0, 1, 4, 0, 1, 5, 0, 1, 6, 0, 1}},
       {0, 0, 0, 1, 1, 1, 2, 2, 2},
       {{0, 0, 1}, {1, 0, 1}, {3, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}}},
      // A turn of 5e-4 (below the angle limit) on 100-long handles moves the
      // outgoing handle 0.05 off the tangent: e^2 = 2.5e-3 refuses the join.
      {"slight turn on long handles: triple knot",
       {{0, 0, 1, 100, 0, 1, 200, 0, 1, 300, 0, 1},
        {300, 0, 1, 400, 0.05, 1, 500, 0.1, 1, 600, 0.15, 1}},
       {0, 0, 0, 1, 1, 1, 2, 2, 2},
       {{0, 0, 1}, {100, 0, 1}, {200, 0, 1}, {300, 0, 1}, {400, 0.05, 1}, {500, 0.1, 1},
        {600, 0.15, 1}}},
      // A tiny outgoing handle keeps e^2 below the threshold; only the angle refuses the join.
      {"clockwise turn onto a tiny handle: triple knot",
       {{0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1}, {3, 0, 1, 3, -1e-4, 1, 3, -2, 1, 3, -3, 1}},
       {0, 0, 0, 1, 1, 1, 2, 2, 2},
       {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {3, -1e-4, 1}, {3, -2, 1}, {3, -3, 1}}},
  };
}

TEST(BSplineBezToBspline, MergesEachJoinKind) {
  for (MergeCase& c : mergeCases()) {
    SCOPED_TRACE(c.name);
    Chain chain(c.segs);
    BezCurve* list = chain.head;
    BSpline curve;
    curve.dirty = 0;
    ASSERT_EQ(curve.bezToBspline(&list), 1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(curve.dirty, 1);
    EXPECT_EQ(knotsOf(curve), c.knots);
    ASSERT_EQ(curve.numKnots - 2, static_cast<int>(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(curve.points[i].x, c.points[i][0], 1e-9);
      EXPECT_NEAR(curve.points[i].y, c.points[i][1], 1e-9);
      EXPECT_NEAR(curve.points[i].width, c.points[i][2], 1e-9);
      EXPECT_EQ(curve.points[i].weight, 1.0);
    }
  }
}

TEST(BSplineBezToBspline, MergedCurvePassesThroughEveryJoint) {
  // Three collinear-handled segments of varying handle lengths: the double-knot
  // joints are implied by the knot intervals, so they test the interval ratios.
  Chain chain({{0, 0, 1, 5, 10, 1, 10, 10, 1, 20, 0, 1},
               {20, 0, 1, 25, -5, 1, 40, 0, 1, 50, 10, 1},
               {50, 10, 1, 60, 20, 1, 70, 0, 1, 80, 5, 1}});
  BezCurve* list = chain.head;
  BSpline curve;
  ASSERT_EQ(curve.bezToBspline(&list), 1);
  std::vector<double> distinct;
  for (int i = 0; i < curve.numKnots; ++i)
    if (distinct.empty() || curve.knots[i] > distinct.back()) distinct.push_back(curve.knots[i]);
  ASSERT_EQ(distinct.size(), 4u);
  const double joints[][2] = {{0, 0}, {20, 0}, {50, 10}, {80, 5}};
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    Sample s = deBoor(curve, distinct[j]);
    EXPECT_NEAR(s.x, joints[j][0], 1e-9);
    EXPECT_NEAR(s.y, joints[j][1], 1e-9);
  }
}

// Chains cut from one cubic (0, 0), (30, 60), (70, -20), (100, 40) over 0 .. 2.5:
// knot 1 inserted once gives one polynomial (the knot is removed again), a
// control point then moved by 1e-3 needs a single knot, and knot 1 inserted
// twice with a point moved by 1e-3 needs a double knot. Moves this small sit
// just above the merge's thresholds; taking such a join for a smoother kind
// moves the curve off its chain by about the move.
TEST(BSplineBezToBspline, MergedCurveTracesItsChainAtEveryJoinKind) {
  struct Case {
    const char* name;
    int insertions;
    int moved;  // control point lifted by 1e-3, -1 none
    int wantMultiplicity;
  };
  const Case cases[] = {
      {"one polynomial: knot removed", 1, -1, 0},
      {"third derivative jumps: single knot", 1, 2, 1},
      {"second derivative jumps: double knot", 2, 2, 2},
      {"second derivative jumps at the other point: double knot", 2, 3, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BSpline source;
    source.setNumKnots(6);
    const double knots[6] = {0, 0, 0, 2.5, 2.5, 2.5};
    std::copy(knots, knots + 6, source.knots);
    const double xy[4][2] = {{0, 0}, {30, 60}, {70, -20}, {100, 40}};
    for (int i = 0; i < 4; ++i) source.setPoint(i, xy[i][0], xy[i][1], 0.0, 1.0, 1.0 + i);
    for (int m = 0; m < k.insertions; ++m) ASSERT_GE(source.insertKnot(1.0), 0);
    if (k.moved >= 0) source.points[k.moved].y += 1e-3;
    BezCurve* chain = spansOf(source);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->next, nullptr);
    BezCurve* list = chain;
    BSpline merged;
    ASSERT_EQ(merged.bezToBspline(&list), 1);
    EXPECT_EQ(countMultiplicity(merged, 1.0), k.wantMultiplicity);
    ChainDeviation dev = chainDeviation(merged, chain);
    EXPECT_LT(dev.position, 1e-9);
    EXPECT_LT(dev.width, 1e-9);
    delete chain;
  }
}

// A fitted stroke's chain, merged: the joins these strokes produce (corners,
// double knots, a removed knot in the zigzag at 0.5) keep the curve on its segments.
TEST(BSplineBezToBspline, MergedCurveTracesAFittedChain) {
  const QualityCase cases[] = {
      {"spiral", strokes::spiral(300, 10.0, 15.0, 3.0)},
      {"zigzag", strokes::zigzag(300, 6, 40.0, 30.0)},
      {"noisy line", strokes::jittered(strokes::line(300, 0.0, 0.0, 300.0, 0.0), 0.3, 1234u)},
      {"pressure ramp", strokes::pressureRamp(200, 200.0, 1.0, 6.0)},
  };
  for (const QualityCase& c : cases) {
    for (double tol : {2.0, 0.5}) {
      SCOPED_TRACE(std::string(c.name) + " tol " + std::to_string(tol));
      Stroke pts = c.pts;
      BezCurve* chain = nullptr;
      ASSERT_EQ(getBeziersFromPointListRecursive(&chain, pts.data(),
                                                 static_cast<int>(pts.size()), tol),
                1);
      BezCurve* list = chain;
      BSpline merged;
      ASSERT_EQ(merged.bezToBspline(&list), 1);
      // Positions only: a fitted chain's widths are continuous at a join but
      // their slopes are not, which a merged (C1 or smoother) width cannot follow.
      EXPECT_LT(chainDeviation(merged, chain).position, 1e-9);
      delete chain;
    }
  }
}

TEST(BSplineBezToBspline, StopsAtABreakInTheChain) {
  Chain chain({{0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1}, {3, 0, 1, 3, 1, 1, 3, 2, 1, 3, 3, 1},
               {3.5, 3, 1, 4, 3, 1, 5, 3, 1, 6, 3, 1}});
  BezCurve* list = chain.head;
  BSpline curve;
  curve.dirty = 0;
  EXPECT_EQ(curve.bezToBspline(&list), 2);
  EXPECT_EQ(list, chain.head->next->next);
  EXPECT_EQ(curve.dirty, 1);
}

TEST(BSplineBezToBspline, RefusesBadInputWithItsMessage) {
  BSpline curve;
  BezCurve* list = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(curve.bezToBspline(&list), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Must pass in a bezier!\n");

  BezCurve empty;
  list = &empty;
  testing::internal::CaptureStdout();
  EXPECT_EQ(curve.bezToBspline(&list), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR in BSPline::bezToBspline(). Must be cubic beziers! Degree -1 not valid\n");
  EXPECT_EQ(curve.numKnots, 0);
}
