// Building small curves in tests, and checks of control points and numbers
// whose failure messages name every value and the tolerance used.
//   EXPECT_TRUE(samePoint(c.points[i], PointValues{1, 2, 0, 1, 1}));
//   EXPECT_TRUE(nearXY(c.points[0], 3.0, 4.0, 1e-12));
//   EXPECT_TRUE(isNear(length, 5.0, 1e-9));
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "geometry/curves.h"

// A curve from its knots and (x, y) points; z 0, weights and widths 1.
inline void makeCurve(BSpline& c, std::initializer_list<double> knots,
                      std::initializer_list<std::pair<double, double>> pts) {
  c.setNumKnots(static_cast<int>(knots.size()));
  int i = 0;
  for (double k : knots) c.knots[i++] = k;
  i = 0;
  for (auto& p : pts) c.setPoint(i++, p.first, p.second, 0.0, 1.0, 1.0);
}

// The five values of a control point (BezPoint, BSRatPoint or a reference point).
struct PointValues {
  double x = 0.0, y = 0.0, z = 0.0, weight = 1.0, width = 1.0;
};

// got's five values equal want's exactly.
template <class P, class Q>
testing::AssertionResult samePoint(const P& got, const Q& want) {
  if (got.x == want.x && got.y == want.y && got.z == want.z && got.weight == want.weight &&
      got.width == want.width)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "(x, y, z, weight, width) = (" << got.x << ", " << got.y << ", " << got.z << ", "
         << got.weight << ", " << got.width << "), want (" << want.x << ", " << want.y << ", "
         << want.z << ", " << want.weight << ", " << want.width << ")";
}

// |got - want| <= tolerance (NaN never is).
inline testing::AssertionResult isNear(double got, double want, double tolerance) {
  double difference = std::fabs(got - want);
  if (difference <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << got << " is " << difference << " from " << want
                                     << ", above the tolerance " << tolerance;
}

// Both coordinates of p within tolerance of (x, y).
template <class P>
testing::AssertionResult nearXY(const P& p, double x, double y, double tolerance) {
  if (std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is off (" << x << ", "
                                     << y << ") by (" << p.x - x << ", " << p.y - y
                                     << "), above the tolerance " << tolerance;
}
