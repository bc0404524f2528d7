// Test-only reference for rational cubic Bezier segments: a de Casteljau
// evaluator in homogeneous coordinates and dense-sampling oracles for line and
// box tests. Independent of the production power-basis code.
#pragma once

#include <algorithm>
#include <cmath>

// One control point: Cartesian x, y, a weight and a width.
struct RefPoint {
  double x = 0.0, y = 0.0, weight = 1.0, width = 1.0;
};

struct RefSample {
  double x = 0.0, y = 0.0, width = 0.0;
};

// C(t) = de Casteljau of (w x, w y, w) over the N control points divided by the
// weight; the width is the unweighted de Casteljau of the widths.
template <int N>
RefSample refDeCasteljau(const RefPoint (&p)[N], double t) {
  double hx[N], hy[N], hw[N], wd[N];
  for (int i = 0; i < N; i++) {
    hx[i] = p[i].x * p[i].weight;
    hy[i] = p[i].y * p[i].weight;
    hw[i] = p[i].weight;
    wd[i] = p[i].width;
  }
  for (int level = N - 1; level > 0; level--) {
    for (int i = 0; i < level; i++) {
      hx[i] += t * (hx[i + 1] - hx[i]);
      hy[i] += t * (hy[i + 1] - hy[i]);
      hw[i] += t * (hw[i + 1] - hw[i]);
      wd[i] += t * (wd[i + 1] - wd[i]);
    }
  }
  return RefSample{hx[0] / hw[0], hy[0] / hw[0], wd[0]};
}

// The cubic (P0 .. P3) and the quadratic (Q0, Q1, Q2).
inline RefSample refEvaluate(const RefPoint (&p)[4], double t) { return refDeCasteljau(p, t); }
inline RefSample refEvaluateQuadratic(const RefPoint (&q)[3], double t) {
  return refDeCasteljau(q, t);
}

// Answer of a sampling oracle: the decision, or ambiguous when the sampled curve
// comes within the margin of the boundary, where sampling cannot decide.
enum class RefAnswer { miss, hit, ambiguous };

constexpr int ref_samples = 4000;

// Whether C(t), t in [0, 1], meets the infinite line through A and B, from the
// signed distance at dense samples.
inline RefAnswer refLineHit(const RefPoint (&p)[4], double ax, double ay, double bx, double by,
                            double margin) {
  double len = std::hypot(bx - ax, by - ay);
  double lo = 1e300, hi = -1e300, nearest = 1e300;
  for (int i = 0; i <= ref_samples; i++) {
    RefSample s = refEvaluate(p, static_cast<double>(i) / ref_samples);
    double d = ((bx - ax) * (s.y - ay) - (by - ay) * (s.x - ax)) / len;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    nearest = std::min(nearest, std::fabs(d));
  }
  RefSample s0 = refEvaluate(p, 0.0), s1 = refEvaluate(p, 1.0);
  double d0 = ((bx - ax) * (s0.y - ay) - (by - ay) * (s0.x - ax)) / len;
  double d1 = ((bx - ax) * (s1.y - ay) - (by - ay) * (s1.x - ax)) / len;
  // A crossing near an end, or a near touch, is a rounding question.
  if (std::fabs(d0) < margin || std::fabs(d1) < margin) return RefAnswer::ambiguous;
  if (lo < 0.0 && hi > 0.0) return RefAnswer::hit;
  return nearest < margin ? RefAnswer::ambiguous : RefAnswer::miss;
}

// Whether C(t) meets the box (x0, y0)-(x1, y1): the Chebyshev signed distance
// max(x0 - x, x - x1, y0 - y, y - y1) is <= 0 at some sample.
inline RefAnswer refBoxHit(const RefPoint (&p)[4], double x0, double y0, double x1, double y1,
                           double margin) {
  double best = 1e300;
  for (int i = 0; i <= ref_samples; i++) {
    RefSample s = refEvaluate(p, static_cast<double>(i) / ref_samples);
    double d = std::max(std::max(x0 - s.x, s.x - x1), std::max(y0 - s.y, s.y - y1));
    best = std::min(best, d);
  }
  if (std::fabs(best) < margin) return RefAnswer::ambiguous;
  return best < 0.0 ? RefAnswer::hit : RefAnswer::miss;
}
