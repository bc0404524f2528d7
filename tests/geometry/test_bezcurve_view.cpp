// A segment's polyline as it shows in a view: the points of the full polyline
// near the view, chords elsewhere that never come within reach of the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/bezcurve.h"

namespace {

std::vector<SimplePoint3D> fullPolyline(BezCurve& seg, double scale) {
  int n = 0;
  const SimplePoint3D* pts = seg.getSegPts(scale, &n);
  return std::vector<SimplePoint3D>(pts, pts + n);
}

bool samePoint(const SimplePoint3D& a, const SimplePoint3D& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

double pointBoxDistance(double x, double y, const ViewBox& b) {
  const double dx = std::max({b.x0 - x, 0.0, x - b.x1}), dy = std::max({b.y0 - y, 0.0, y - b.y1});
  return std::hypot(dx, dy);
}

double pointSegmentDistance(double px, double py, const SimplePoint3D& a, const SimplePoint3D& b) {
  const double vx = b.x - a.x, vy = b.y - a.y, l = vx * vx + vy * vy;
  const double t = l > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / l, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + t * vx - px, a.y + t * vy - py);
}

// Distance of the chord a-b from the box (0 when they meet).
double chordBoxDistance(const SimplePoint3D& a, const SimplePoint3D& b, const ViewBox& box) {
  // Sampled finely enough for the test's figures, plus the box corners.
  double d = HUGE_VAL;
  for (int k = 0; k <= 1000; ++k) {
    const double t = k / 1000.0;
    d = std::min(d, pointBoxDistance(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), box));
  }
  for (double x : {box.x0, box.x1})
    for (double y : {box.y0, box.y1}) d = std::min(d, pointSegmentDistance(x, y, a, b));
  return d;
}

void setSegment(BezCurve& seg, const double (&p)[4][3]) {
  seg.degree = 3;
  for (int i = 0; i < 4; ++i) seg.setPoint(i, p[i][0], p[i][1], 0, p[i][2], 2);
}

// The view polyline is the full one where the full one's steps come within
// reach of the view (each with the step after it, which gives the direction
// at its end), and elsewhere chords that stay beyond reach.
void checkAgainstFull(BezCurve& seg, double scale, const ViewBox& view, double reach) {
  const std::vector<SimplePoint3D> full = fullPolyline(seg, scale);
  std::vector<SimplePoint3D> shown;
  std::vector<double> params;
  const int count = seg.getViewSegPts(scale, view, reach, &shown, &params);
  ASSERT_EQ(count, static_cast<int>(shown.size()));
  ASSERT_EQ(params.size(), shown.size());
  // Indices of the shown points in the full polyline, in order.
  std::vector<int> index;
  int at = 0;
  for (const SimplePoint3D& p : shown) {
    while (at < static_cast<int>(full.size()) && !samePoint(full[at], p)) ++at;
    ASSERT_LT(at, static_cast<int>(full.size())) << "a point not of the full polyline";
    index.push_back(at++);
  }
  ASSERT_FALSE(index.empty());
  for (size_t k = 0; k < index.size(); ++k)
    EXPECT_EQ(params[k], static_cast<double>(index[k]) / (full.size() - 1)) << "point " << index[k];
  EXPECT_EQ(index.front(), 0);
  EXPECT_EQ(index.back(), static_cast<int>(full.size()) - 1);
  std::vector<bool> kept(full.size(), false);
  for (int i : index) kept[i] = true;
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    if (chordBoxDistance(full[i], full[i + 1], view) > reach) continue;
    EXPECT_TRUE(kept[i] && kept[i + 1]) << "near step " << i << " left out";
    if (i + 2 < full.size()) {
      EXPECT_TRUE(kept[i + 2]) << "the step after near step " << i;
    }
  }
  for (size_t k = 0; k + 1 < index.size(); ++k)
    if (index[k + 1] > index[k] + 1) {
      EXPECT_GT(chordBoxDistance(full[index[k]], full[index[k + 1]], view), reach)
          << "chord " << index[k] << " to " << index[k + 1] << " comes within reach";
    }
}

TEST(BezCurveView, SegmentsWithinTheViewKeepEveryPoint) {
  const double bent[4][3] = {{0, 0, 1}, {300, 400, 1}, {500, -200, 2}, {600, 300, 1}};
  BezCurve seg;
  setSegment(seg, bent);
  const std::vector<SimplePoint3D> full = fullPolyline(seg, 4.0);
  ASSERT_EQ(full.size(), 100u);
  std::vector<SimplePoint3D> shown;
  seg.getViewSegPts(4.0, ViewBox{-10, -100, 610, 410}, 2.0, &shown);
  ASSERT_EQ(shown.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) EXPECT_TRUE(samePoint(shown[i], full[i])) << i;
}

// A span from a million units below the view to a million above keeps a
// handful of its hundred points; one wholly beside the view keeps its ends.
TEST(BezCurveView, SpansFarBeyondTheViewKeepAFewPoints) {
  const ViewBox view{0, 0, 640, 480};
  const double crossing[4][3] = {{100, -1e6, 1}, {700, -3e5, 1}, {-200, 3e5, 1}, {400, 1e6, 1}};
  BezCurve seg;
  setSegment(seg, crossing);
  checkAgainstFull(seg, 1.0, view, 4.0);
  std::vector<SimplePoint3D> shown;
  seg.getViewSegPts(1.0, view, 4.0, &shown);
  EXPECT_EQ(fullPolyline(seg, 1.0).size(), 100u);
  EXPECT_LE(shown.size(), 8u);
  const double beside[4][3] = {{1e4, -1e6, 1}, {2e5, 0, 1}, {1e4, 3e5, 1}, {5e5, 1e6, 1}};
  BezCurve away;
  setSegment(away, beside);
  shown.clear();
  away.getViewSegPts(1.0, view, 4.0, &shown);
  EXPECT_EQ(shown.size(), 2u);
}

// Random segments (weights from 0.2 to 3) around views of every size.
TEST(BezCurveView, RandomSegmentsShowAsTheirFullPolylines) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coordinate(-3000, 3000), weight(0.2, 3.0),
      size(1, 800), scale(0.1, 8);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    double p[4][3];
    for (auto& q : p) q[0] = coordinate(rng), q[1] = coordinate(rng), q[2] = weight(rng);
    BezCurve seg;
    setSegment(seg, p);
    const double x = coordinate(rng) / 3, y = coordinate(rng) / 3;
    const ViewBox view{x, y, x + size(rng), y + size(rng)};
    checkAgainstFull(seg, scale(rng), view, 1.0 + trial % 5);
    if (HasFatalFailure()) return;
  }
}

// Where the weights change sign the curve runs through infinity: stretches
// there have no hull and are kept; the rest shows as before.
TEST(BezCurveView, SegmentsWithWeightsOfBothSignsShowAsTheirFullPolylines) {
  const double p[4][3] = {{-1e6, 0, 1}, {0, 5e5, -0.5}, {0, -5e5, 1}, {1e6, 0, 1}};
  BezCurve seg;
  setSegment(seg, p);
  for (const ViewBox& view : {ViewBox{0, 0, 10, 10}, ViewBox{-1e5, -1e5, 1e5, 1e5},
                              ViewBox{5e5, -10, 6e5, 10}})
    checkAgainstFull(seg, 1.0, view, 2.0);
}

}  // namespace
