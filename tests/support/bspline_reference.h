// Test-only oracle for BSpline: a de Boor evaluator of a rational cubic
// B-spline in the stroke's knot convention (n knots without phantom end knots,
// n - 2 control points, span i from knots[i + 2] to knots[i + 3]), random curve
// makers and dense sampling. Independent of the production evaluation code.
//
// Position: de Boor on (x w, y w, z w, w), divided by w at the end.
// Width: de Boor on the unweighted widths (a polynomial B-spline).
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/bspline.h"

namespace bsref {

struct Ctrl {
  double x = 0.0, y = 0.0, z = 0.0, weight = 1.0, width = 1.0;
};

// A snapshot of a curve's knots and control points.
struct Curve {
  std::vector<double> knots;
  std::vector<Ctrl> points;
};

struct Sample {
  double x = 0.0, y = 0.0, z = 0.0, width = 0.0;
};

inline Curve snapshot(const BSpline& c) {
  Curve r;
  r.knots.assign(c.knots, c.knots + std::max(c.numKnots, 0));
  for (int i = 0; i < c.numKnots - 2; i++) {
    const BSRatPoint& p = c.points[i];
    r.points.push_back({p.x, p.y, p.z, p.weight, p.width});
  }
  return r;
}

// The parameter range covered by spans: knots[2] .. knots[n - 3].
inline double rangeStart(const Curve& c) { return c.knots[2]; }
inline double rangeEnd(const Curve& c) { return c.knots[c.knots.size() - 3]; }

// pre: at least 6 knots; t is clamped to rangeStart .. rangeEnd.
inline Sample evaluate(const Curve& c, double t) {
  const std::vector<double>& K = c.knots;
  int n = static_cast<int>(K.size());
  t = std::min(std::max(t, rangeStart(c)), rangeEnd(c));  // rounding just past an end
  // Span s with K[s + 2] <= t < K[s + 3]; the last non-empty one at the end.
  int s = -1;
  for (int i = 0; i <= n - 6; i++)
    if (K[i + 2] <= t && t < K[i + 3]) s = i;
  if (s < 0)
    for (int i = n - 6; i >= 0 && s < 0; i--)
      if (K[i + 2] < K[i + 3]) s = i;
  // d_j for j = s .. s + 3 in homogeneous form plus width.
  double d[4][5];
  for (int j = 0; j < 4; j++) {
    const Ctrl& p = c.points[s + j];
    d[j][0] = p.x * p.weight;
    d[j][1] = p.y * p.weight;
    d[j][2] = p.z * p.weight;
    d[j][3] = p.weight;
    d[j][4] = p.width;
  }
  // With the full vector T[m] = K[m - 1] and l = s + 3:
  // alpha = (t - T[j]) / (T[j + 4 - r] - T[j]) for j = l .. l - 3 + r.
  for (int r = 1; r <= 3; r++) {
    for (int j = 3; j >= r; j--) {
      int J = s + j;  // point index = full-vector index j of de Boor
      double lo = K[J - 1], hi = K[J + 3 - r];
      double a = hi > lo ? (t - lo) / (hi - lo) : 0.0;
      for (int v = 0; v < 5; v++) d[j][v] = (1.0 - a) * d[j - 1][v] + a * d[j][v];
    }
  }
  double w = d[3][3];
  return {d[3][0] / w, d[3][1] / w, d[3][2] / w, d[3][4]};
}

// count parameters evenly over the range, both ends included.
inline std::vector<double> denseParams(const Curve& c, int count) {
  std::vector<double> ts;
  double a = rangeStart(c), b = rangeEnd(c);
  for (int i = 0; i < count - 1; i++) ts.push_back(a + (b - a) * i / (count - 1));
  ts.push_back(b);
  return ts;
}

// Largest distance over the samples between the position and width of a
// at parameter t and of b at map(t).
template <class Map>
double maxDeviation(const Curve& a, const Curve& b, const std::vector<double>& ts, Map map) {
  double worst = 0.0;
  for (double t : ts) {
    Sample p = evaluate(a, t), q = evaluate(b, map(t));
    worst = std::max({worst, std::hypot(p.x - q.x, p.y - q.y), std::fabs(p.z - q.z),
                      std::fabs(p.width - q.width)});
  }
  return worst;
}

// A random clamped curve: count points, knots 0, 0, 0, sorted interior knots
// in (0, L) (now and then doubled), L, L, L; weights 1 or random in 0.5 .. 2.
inline void makeRandomCurve(std::mt19937& rng, BSpline& c, int count, bool randomWeights) {
  std::uniform_real_distribution<double> coord(-100.0, 100.0), unit(0.0, 1.0),
      weight(0.5, 2.0), width(0.5, 4.0);
  int n = count + 2;
  double L = 1.0 + 9.0 * unit(rng);
  c.setNumKnots(n);
  std::vector<double> inner;
  while (static_cast<int>(inner.size()) < n - 6) {
    double k = L * (0.02 + 0.96 * unit(rng));
    inner.push_back(k);
    if (unit(rng) < 0.1 && static_cast<int>(inner.size()) < n - 6) inner.push_back(k);
  }
  std::sort(inner.begin(), inner.end());
  for (int i = 0; i < 3; i++) {
    c.knots[i] = 0.0;
    c.knots[n - 1 - i] = L;
  }
  for (int i = 0; i < n - 6; i++) c.knots[3 + i] = inner[i];
  for (int i = 0; i < count; i++)
    c.setPoint(i, coord(rng), coord(rng), coord(rng), randomWeights ? weight(rng) : 1.0,
               width(rng));
}

}  // namespace bsref
