#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/brush.h"
#include "support/fake_model_host.h"

namespace {

constexpr double lowest = std::numeric_limits<double>::lowest();
constexpr double inf = std::numeric_limits<double>::infinity();

// One closed stroke of the given points (pressure 0.5) and widths.
ZVBrush strokeOf(const std::vector<std::pair<double, double>>& pts, double large, double small) {
  ZVBrush b;
  for (auto& p : pts) b.addPoint(p.first, p.second, 0.5);
  b.endPoint(0x11223344u, large, small);
  return b;
}

// A brush of strokes of unit-spaced points on the line y = row, one stroke per row;
// widths 3 and 1 keep gap filling out of the way. Stroke s has colour s + 1.
ZVBrush rowsOf(const std::vector<int>& lengths) {
  ZVBrush b;
  for (size_t s = 0; s < lengths.size(); ++s) {
    for (int i = 0; i < lengths[s]; ++i) b.addPoint(i, 10.0 * s, 0.5);
    b.endPoint(unsigned(s + 1), 3.0 + s, 1.0);
  }
  return b;
}

void eraseAt(ZVBrush* b, double x, double y) { b->erasePoint(x, y, 0.0, 0.2, 0.2); }

}  // namespace

TEST(ZVBrushEndPoint, ClosesTheOpenStrokeWithTruncatedWidths) {
  ZVBrush b;
  b.addPoint(0, 0, 0.1);
  b.addPoint(1, 0, 0.2);
  b.endPoint(0xAABBCCDDu, 3.9, 1.9);
  ASSERT_EQ(b.getNumStrokes(), 1);
  EXPECT_EQ(b.strokeEnds[0], 1);
  EXPECT_EQ(b.strokeColors[0], 0xAABBCCDDu);
  EXPECT_EQ(b.strokeMaxWidths[0], 3);
  EXPECT_EQ(b.strokeMinWidths[0], 1);
}

TEST(ZVBrushEndPoint, NothingWithoutAnOpenStroke) {
  ZVBrush empty;
  empty.endPoint(1, 3, 1);
  EXPECT_EQ(empty.getNumStrokes(), 0);

  // A second close with no new point must not make an empty stroke whose range
  // would reach back into the first.
  ZVBrush b = strokeOf({{0, 0}, {1, 0}}, 3, 1);
  b.endPoint(2, 3, 1);
  ASSERT_EQ(b.getNumStrokes(), 1);
  EXPECT_EQ(b.strokeEnds[0], 1);
  EXPECT_EQ(b.getNumPoints(), 2);
}

TEST(ZVBrushEndPoint, WidthsAnIntCannotHoldBecomeZero) {
  ZVBrush b = strokeOf({{0, 0}, {100, 0}}, std::nan(""), 1e300);
  EXPECT_EQ(b.strokeMaxWidths[0], 0);
  EXPECT_EQ(b.strokeMinWidths[0], 0);
  EXPECT_EQ(b.getNumPoints(), 2);
}

TEST(ZVBrushFillGaps, AddsPointsAboutHalfTheWidthSumApart) {
  struct Case {
    const char* name;
    double x1, large, small;
    std::vector<double> want;  // x of every point after closing
  };
  const Case cases[] = {
      {"10 apart, widths 3 and 1: h 2, n 5", 10, 3, 1, {0, 2, 4, 6, 8, 10}},
      {"2 apart, large width 3: no gap", 2, 3, 1, {0, 2}},
      {"exactly the large width: no gap", 3, 3, 1, {0, 3}},
      {"10 apart, widths 4 and 2: h 3, last piece 4", 10, 4, 2, {0, 3, 6, 10}},
      {"10 apart, widths 3 and 0: h 1", 10, 3, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"n just below 2: no point", 5.9, 3, 3, {0, 5.9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVBrush b;
    b.addPoint(0, 0, 0.0);
    b.addPoint(c.x1, 0, 1.0);
    b.endPoint(7, c.large, c.small);
    ASSERT_EQ(b.getNumPoints(), int(c.want.size()));
    EXPECT_EQ(b.strokeEnds[0], int(c.want.size()) - 1);
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_NEAR(b.xs[i], c.want[i], 1e-9);
      EXPECT_EQ(b.ys[i], 0.0);
      EXPECT_NEAR(b.pressures[i], c.want[i] / c.x1, 1e-9);  // pressure blends alike
    }
  }
}

// Regression: h = 0 divided the gap by zero (int of infinity), and an erased or
// far point asked for a gap of ~1e308 / h points.
TEST(ZVBrushFillGaps, StaysBoundedForAnyWidthsAndPoints) {
  struct Case {
    const char* name;
    double x0, x1, large, small;
    int wantPoints;
  };
  const Case cases[] = {
      {"widths 0 and 0", 0, 100, 0, 0, 2},
      {"widths 1 and 0: h truncates to 0", 0, 100, 1, 0, 2},
      {"widths 3 and -3: h 0", 0, 100, 3, -3, 2},
      {"negative widths: h < 0", 0, 100, -4, -2, 2},
      {"erased first point", lowest, 5, 3, 1, 2},
      {"erased last point", 5, lowest, 3, 1, 2},
      {"points 1e300 apart", 0, 1e300, 3, 1, 2},
      {"infinite point", 0, inf, 3, 1, 2},
      {"NaN point", 0, std::nan(""), 3, 1, 2},
      {"gap of max_gap_points spacings", 0, 2.0 * ZVBrush::max_gap_points, 3, 1,
       ZVBrush::max_gap_points + 1},
      {"one spacing more: left unfilled", 0, 2.0 * (ZVBrush::max_gap_points + 1), 3, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVBrush b;
    b.addPoint(c.x0, 0, 0.5);
    b.addPoint(c.x1, 0, 0.5);
    b.endPoint(7, c.large, c.small);
    EXPECT_EQ(b.getNumPoints(), c.wantPoints);
    EXPECT_EQ(b.strokeEnds[0], c.wantPoints - 1);
  }
}

TEST(ZVBrushFillGaps, SecondRunChangesNothing) {
  ZVBrush b = strokeOf({{0, 0}, {11, 0}, {11, 7.5}, {0, 0}}, 4, 2);
  ZVBrush once;
  once.copy(&b);
  b.fillGaps();
  EXPECT_EQ(b.xs, once.xs);
  EXPECT_EQ(b.ys, once.ys);
  EXPECT_EQ(b.strokeEnds, once.strokeEnds);
}

TEST(ZVBrushFillGaps, RenumbersLaterStrokesAndKeepsTheOpenStroke) {
  ZVBrush b = strokeOf({{0, 0}, {1, 0}}, 3, 1);
  b.addPoint(0, 5, 0.5);
  b.addPoint(10, 5, 0.5);
  b.endPoint(9, 3, 1);  // the second stroke gets 6 points
  b.addPoint(0, 9, 0.5);
  b.addPoint(50, 9, 0.5);  // open: not filled, not dropped
  b.fillGaps();
  EXPECT_EQ(b.strokeEnds, (std::vector<int>{1, 7}));
  ASSERT_EQ(b.getNumPoints(), 10);
  EXPECT_EQ(b.xs[8], 0.0);
  EXPECT_EQ(b.xs[9], 50.0);
}

TEST(ZVBrushErasePoint, ReachesHalfTheDiameterFromThePressure) {
  struct Case {
    const char* name;
    double pressure, distance;
    bool erased;
  };
  // Widths 1 and 3: D = 1 + 2 x pressure.
  const Case cases[] = {
      {"pressure 0, inside 0.5", 0.0, 0.49, true},
      {"pressure 0, at 0.5", 0.0, 0.5, false},
      {"pressure 1, inside 1.5", 1.0, 1.49, true},
      {"pressure 1, at 1.5", 1.0, 1.5, false},
      {"pressure 0.5, inside 1", 0.5, 0.99, true},
      {"negative diameter erases nothing", -1.0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVBrush b = strokeOf({{0, 0}, {0, 2}}, 3, 1);
    b.erasePoint(c.distance, 2, c.pressure, 1.0, 3.0);
    EXPECT_EQ(b.isErased(1), c.erased);
    EXPECT_FALSE(b.isErased(0));
    if (c.erased) {
      EXPECT_EQ(b.xs[1], lowest);
      EXPECT_EQ(b.ys[1], lowest);
      EXPECT_EQ(b.pressures[1], -1.0);
    }
  }
}

TEST(ZVBrushCleanUp, SplitsAndRemovesStrokes) {
  struct Case {
    const char* name;
    std::vector<int> lengths;  // unit-spaced points per stroke (rowsOf)
    std::vector<std::pair<double, double>> erase;
    std::vector<int> wantEnds;
    std::vector<unsigned> wantColors;  // stroke s of rowsOf has colour s + 1
  };
  const Case cases[] = {
      {"middle of five: two strokes of two", {5}, {{2, 0}}, {1, 3}, {1, 1}},
      {"first and last: one stroke of three", {5}, {{0, 0}, {4, 0}}, {2}, {1}},
      {"all but one: a stroke of one point", {3}, {{0, 0}, {1, 0}}, {0}, {1}},
      {"alternate points: three single points", {5}, {{1, 0}, {3, 0}}, {0, 1, 2}, {1, 1, 1}},
      {"whole middle stroke: others renumbered",
       {2, 3, 4},
       {{0, 10}, {1, 10}, {2, 10}},
       {1, 5},
       {1, 3}},
      {"nothing erased: unchanged", {2, 3}, {}, {1, 4}, {1, 2}},
      {"everything erased: empty", {2}, {{0, 0}, {1, 0}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVBrush b = rowsOf(c.lengths);
    for (auto& p : c.erase) eraseAt(&b, p.first, p.second);
    b.cleanUp();
    EXPECT_EQ(b.strokeEnds, c.wantEnds);
    EXPECT_EQ(b.strokeColors, c.wantColors);
    int points = c.wantEnds.empty() ? 0 : c.wantEnds.back() + 1;
    ASSERT_EQ(b.getNumPoints(), points);
    ASSERT_EQ(b.strokeMaxWidths.size(), c.wantEnds.size());
    ASSERT_EQ(b.strokeMinWidths.size(), c.wantEnds.size());
    for (size_t s = 0; s < c.wantEnds.size(); ++s) {
      EXPECT_EQ(b.strokeMaxWidths[s], int(c.wantColors[s]) + 2);  // 3 + stroke index
      EXPECT_EQ(b.strokeMinWidths[s], 1);
    }
    for (int i = 0; i < b.getNumPoints(); ++i) EXPECT_FALSE(b.isErased(i));
  }
}

TEST(ZVBrushCleanUp, KeepsTheSurvivingPointsInOrder) {
  ZVBrush b = rowsOf({5});
  eraseAt(&b, 2, 0);
  b.cleanUp();
  EXPECT_EQ(b.xs, (std::vector<double>{0, 1, 3, 4}));
  EXPECT_EQ(b.pressures, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
}

TEST(ZVBrushCleanUp, OpenStrokeLosesOnlyItsErasedPoints) {
  ZVBrush b = rowsOf({2});
  b.addPoint(5, 5, 0.5);
  b.addPoint(6, 5, 0.5);
  b.addPoint(7, 5, 0.5);
  eraseAt(&b, 6, 5);
  b.cleanUp();
  EXPECT_EQ(b.strokeEnds, (std::vector<int>{1}));
  EXPECT_EQ(b.xs, (std::vector<double>{0, 1, 5, 7}));
}

// Stroke ends read from a file may run past the points or backwards; the walks
// must stay inside the lists.
TEST(ZVBrushCleanUp, MalformedStrokeEndsStayInsideThePoints) {
  ZVBrush b = rowsOf({3});
  b.strokeEnds = {10};
  b.cleanUp();
  EXPECT_EQ(b.strokeEnds, (std::vector<int>{2}));

  ZVBrush back = rowsOf({2, 2});
  back.strokeEnds = {3, 1};  // the second range is empty
  back.fillGaps();            // the row change (1, 0) to (0, 10) gets 4 points
  EXPECT_EQ(back.strokeEnds, (std::vector<int>{7, 7}));
  back.cleanUp();
  EXPECT_EQ(back.strokeEnds, (std::vector<int>{7}));
  EXPECT_EQ(back.getNumPoints(), 8);
}

TEST(ZVBrushCopy, ReplacesEveryList) {
  ZVBrush src = rowsOf({2, 3});
  ZVBrush dst = rowsOf({4});
  dst.copy(&src);
  EXPECT_EQ(dst.xs, src.xs);
  EXPECT_EQ(dst.ys, src.ys);
  EXPECT_EQ(dst.pressures, src.pressures);
  EXPECT_EQ(dst.strokeEnds, src.strokeEnds);
  EXPECT_EQ(dst.strokeColors, src.strokeColors);
  EXPECT_EQ(dst.strokeMaxWidths, src.strokeMaxWidths);
  EXPECT_EQ(dst.strokeMinWidths, src.strokeMinWidths);
  dst.copy(nullptr);
  EXPECT_EQ(dst.strokeEnds, src.strokeEnds);
}

TEST(ZVBrushEndPoint, TakesTheHubsPencilColourAndWidths) {
  FakeModelHost host;
  host.pencilColorValue = Color(10, 20, 30, 40);
  host.pencilWidthLargeValue = 4.7;
  host.pencilWidthSmallValue = 2.2;
  ModelHostGuard guard(&host);
  ZVBrush b;
  b.addPoint(0, 0, 0.5);
  b.addPoint(7, 0, 0.5);
  b.endPoint();
  EXPECT_EQ(b.strokeColors, std::vector<unsigned>{0x0A141E28u});
  EXPECT_EQ(b.strokeMaxWidths, std::vector<int>{4});
  EXPECT_EQ(b.strokeMinWidths, std::vector<int>{2});
  EXPECT_EQ(b.xs, (std::vector<double>{0, 3, 7}));  // h 3, n 7/3: one point at k / n

  // The eraser takes the same widths: D = 2.2 + 2.5 x 0.2 = 2.7.
  b.erasePoint(0, 1.34, 0.2);
  EXPECT_TRUE(b.isErased(0));
  b.erasePoint(7, 1.36, 0.2);
  EXPECT_FALSE(b.isErased(2));
}
