// One bone's joints from the points tied to it: exact recovery of affine poses,
// and bones whose data cannot fix the map (skipped, never NaN).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/skeleton.h"

namespace {

struct Pt {
  double x, y;
};

// (along, across) of p relative to the bone j1 -> j2: along 0 at j1 and 1 at
// j2, across the signed distance, positive on the left.
_Real2 boneCoords(Pt p, Pt j1, Pt j2) {
  double dx = j2.x - j1.x, dy = j2.y - j1.y;
  double l2 = dx * dx + dy * dy;
  double px = p.x - j1.x, py = p.y - j1.y;
  _Real2 c;
  c.x = (px * dx + py * dy) / l2;
  c.y = (dx * py - dy * px) / std::sqrt(l2);
  return c;
}

// An affine map of the plane: (m00 x + m01 y + tx, m10 x + m11 y + ty).
struct Affine {
  double m00, m01, m10, m11, tx, ty;
  Pt operator()(Pt p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
};

Affine rigid(double angle, double tx, double ty) {
  double c = std::cos(angle), s = std::sin(angle);
  return {c, -s, s, c, tx, ty};
}

// Points of A tied to bone j1 -> j2, moved into B by f: the fitter's input.
void makeData(const std::vector<Pt>& pointsA, Pt j1, Pt j2, const Affine& f,
              std::vector<_Real3>* X, std::vector<_Real2>* Y) {
  X->clear();
  Y->clear();
  for (Pt p : pointsA) {
    Pt q = f(p);
    X->push_back({q.x, q.y, 1.0});
    Y->push_back(boneCoords(p, j1, j2));
  }
}

struct Joints {
  double x1 = 7.0, y1 = 7.0, x2 = 7.0, y2 = 7.0;  // untouched marker values
};

int fit(const std::vector<_Real3>& X, const std::vector<_Real2>& Y, Joints* j) {
  return fitBoneJoints(X, Y, &j->x1, &j->y1, &j->x2, &j->y2);
}

}  // namespace

TEST(FitBoneJoints, RecoversJointsOfKnownPoses) {
  const std::vector<Pt> pts = {{0, 1}, {3, -2}, {6, 2}, {9, -1}, {10, 0.5}};
  const Pt j1{0, 0}, j2{10, 0};
  struct Case {
    const char* name;
    Affine f;
  };
  const Case cases[] = {
      {"identity", {1, 0, 0, 1, 0, 0}},
      {"translation", {1, 0, 0, 1, 12.5, -40}},
      {"quarter turn", rigid(M_PI / 2, 3, 4)},
      {"turn far away", rigid(2.2, 1500, 1200)},
      {"scaled and sheared", {2, 0.5, -0.3, 1.5, -7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<_Real3> X;
    std::vector<_Real2> Y;
    makeData(pts, j1, j2, c.f, &X, &Y);
    Joints j;
    ASSERT_EQ(fit(X, Y, &j), 1);
    Pt e1 = c.f(j1), e2 = c.f(j2);
    EXPECT_NEAR(j.x1, e1.x, 1e-9);
    EXPECT_NEAR(j.y1, e1.y, 1e-9);
    EXPECT_NEAR(j.x2, e2.x, 1e-9);
    EXPECT_NEAR(j.y2, e2.y, 1e-9);
  }
}

// Random bones, points and affine maps at drawing coordinates (0 .. 2000):
// the fitted joints are the mapped joints. Seed 1121.
TEST(FitBoneJoints, RecoversRandomAffinePoses) {
  std::mt19937 rng(1121);
  std::uniform_real_distribution<double> coord(0.0, 2000.0), unit(-1.0, 1.0);
  for (int sample = 0; sample < 300; sample++) {
    SCOPED_TRACE(sample);
    Pt j1{coord(rng), coord(rng)};
    Pt j2{j1.x + 200 * unit(rng) + 5, j1.y + 200 * unit(rng)};
    std::vector<Pt> pts;
    int n = 3 + sample % 20;
    for (int i = 0; i < n; i++) pts.push_back({j1.x + 100 * unit(rng), j1.y + 100 * unit(rng)});
    Affine f = rigid(M_PI * unit(rng), 500 * unit(rng), 500 * unit(rng));
    f.m00 *= 1.0 + 0.3 * unit(rng);
    f.m11 *= 1.0 + 0.3 * unit(rng);
    std::vector<_Real3> X;
    std::vector<_Real2> Y;
    makeData(pts, j1, j2, f, &X, &Y);
    Joints j;
    ASSERT_EQ(fit(X, Y, &j), 1);
    Pt e1 = f(j1), e2 = f(j2);
    EXPECT_NEAR(j.x1, e1.x, 1e-6);
    EXPECT_NEAR(j.y1, e1.y, 1e-6);
    EXPECT_NEAR(j.x2, e2.x, 1e-6);
    EXPECT_NEAR(j.y2, e2.y, 1e-6);
  }
}

// Points of a tiny drawing far from the origin: an absolute pivot test on the
// raw normal matrix would call this singular; centring and scaling keep it.
TEST(FitBoneJoints, ConditionedForSmallSpreadFarAway) {
  const std::vector<Pt> pts = {{1000.000, 1000.000}, {1000.003, 1000.001}, {1000.001, 1000.004},
                               {1000.004, 1000.004}};
  const Pt j1{1000.0, 1000.0}, j2{1000.005, 1000.0};
  Affine f = rigid(0.7, 20, -30);
  std::vector<_Real3> X;
  std::vector<_Real2> Y;
  makeData(pts, j1, j2, f, &X, &Y);
  Joints j;
  ASSERT_EQ(fit(X, Y, &j), 1);
  Pt e1 = f(j1), e2 = f(j2);
  EXPECT_NEAR(j.x1, e1.x, 1e-7);
  EXPECT_NEAR(j.y1, e1.y, 1e-7);
  EXPECT_NEAR(j.x2, e2.x, 1e-7);
  EXPECT_NEAR(j.y2, e2.y, 1e-7);
}

TEST(FitBoneJoints, SkipsDataThatCannotFixTheMap) {
  const Pt j1{0, 0}, j2{10, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Pt> pts;
  };
  const Case cases[] = {
      {"no point", {}},
      {"one point", {{1, 1}}},
      {"two points", {{1, 1}, {5, -2}}},
      {"coincident points", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}},
      {"points on a line", {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {9, 9}}},
      {"nearly on a line", {{0, 0}, {1, 1}, {2, 2 + 1e-12}, {1000, 1000}}},
      {"a NaN point", {{0, 1}, {3, -2}, {nan, 2}, {9, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<_Real3> X;
    std::vector<_Real2> Y;
    makeData(c.pts, j1, j2, rigid(0.3, 5, 5), &X, &Y);
    Joints j;
    EXPECT_EQ(fit(X, Y, &j), 0);
    EXPECT_EQ(j.x1, 7.0);
    EXPECT_EQ(j.y1, 7.0);
    EXPECT_EQ(j.x2, 7.0);
    EXPECT_EQ(j.y2, 7.0);
  }
}

// Bone coordinates that do not depend on position independently: every point
// at the same along (a map with a zero row), or along and across proportional.
TEST(FitBoneJoints, SkipsMapThatIsNotInvertible) {
  std::vector<_Real3> X = {{0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {4, 4, 1}};
  struct Case {
    const char* name;
    std::vector<_Real2> Y;
  };
  const Case cases[] = {
      {"constant along", {{0.5, 0}, {0.5, 1}, {0.5, 2}, {0.5, 3}}},
      {"across = 2 along", {{0, 0}, {1, 2}, {2, 4}, {3, 6}}},
      {"mismatched lengths", {{0, 0}, {1, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Joints j;
    EXPECT_EQ(fit(X, c.Y, &j), 0);
    EXPECT_EQ(j.x1, 7.0);
  }
}
