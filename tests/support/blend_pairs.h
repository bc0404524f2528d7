// Test-only pairs of key curves as an animator draws them: one stroke fitted,
// and the same stroke rotated, scaled, jittered and fitted again.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "geometry/bspline.h"
#include "support/strokes.h"

namespace blendpairs {

// A smooth random stroke (a sum of sine waves along a line), or now and then a
// polyline with sharp corners; count points, width 1 .. 3.
inline std::vector<SimplePoint3D> randomStroke(std::mt19937& rng, int count) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<SimplePoint3D> pts;
  double length = 150.0 + 400.0 * unit(rng);
  if (unit(rng) < 0.25) {
    int corners = 2 + int(4 * unit(rng));
    std::vector<double> vx, vy;
    for (int c = 0; c <= corners; c++) {
      vx.push_back(length * c / corners);
      vy.push_back((unit(rng) - 0.5) * length * 0.6);
    }
    for (int i = 0; i < count; i++) {
      double s = double(i) / (count - 1) * corners;
      int c = std::min(int(s), corners - 1);
      double f = s - c;
      pts.push_back(strokes::pt(vx[c] + f * (vx[c + 1] - vx[c]), vy[c] + f * (vy[c + 1] - vy[c]),
                                1.0 + 2.0 * f));
    }
    return pts;
  }
  int waves = 1 + int(4 * unit(rng));
  double amp[5], freq[5], phase[5];
  for (int k = 0; k < waves; k++) {
    amp[k] = length * (0.03 + 0.15 * unit(rng)) / (k + 1);
    freq[k] = 0.3 + 3.5 * unit(rng);
    phase[k] = 2.0 * strokes::pi * unit(rng);
  }
  for (int i = 0; i < count; i++) {
    double s = double(i) / (count - 1);
    double y = 0.0;
    for (int k = 0; k < waves; k++) y += amp[k] * std::sin(2.0 * strokes::pi * freq[k] * s + phase[k]);
    pts.push_back(strokes::pt(length * s, y, 1.0 + 2.0 * s));
  }
  return pts;
}

// Rotates by angle (radians) and scales by factor about the first point, then jitters.
inline std::vector<SimplePoint3D> redrawn(std::mt19937& rng, std::vector<SimplePoint3D> pts,
                                          double angle, double factor, double jitter) {
  std::uniform_real_distribution<double> noise(-jitter, jitter);
  double cx = pts[0].x, cy = pts[0].y, c = std::cos(angle), s = std::sin(angle);
  for (SimplePoint3D& p : pts) {
    double dx = p.x - cx, dy = p.y - cy;
    p.x = cx + factor * (c * dx - s * dy) + noise(rng);
    p.y = cy + factor * (s * dx + c * dy) + noise(rng);
  }
  return pts;
}

// A pair of fitted curves with spans in minSpans .. maxSpans each: a stroke
// against itself rotated up to 30 degrees, scaled 0.8 .. 1.25 and jittered by
// half a unit. Strokes whose fits fall outside the range are drawn again.
inline void makePair(std::mt19937& rng, BSpline* a, BSpline* b, int minSpans = 2,
                     int maxSpans = 40) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (;;) {
    std::vector<SimplePoint3D> first = randomStroke(rng, 120 + int(200 * unit(rng)));
    double angle = (unit(rng) - 0.5) * strokes::pi / 3.0;
    double factor = 0.8 * std::pow(1.25 / 0.8, unit(rng));
    std::vector<SimplePoint3D> second = redrawn(rng, first, angle, factor, 0.5);
    double tolerance = 0.3 + 2.5 * unit(rng);
    if (!a->fitToPointList(first.data(), int(first.size()), tolerance)) continue;
    if (!b->fitToPointList(second.data(), int(second.size()), tolerance)) continue;
    int sa = a->numKnots - 5, sb = b->numKnots - 5;
    if (sa >= minSpans && sa <= maxSpans && sb >= minSpans && sb <= maxSpans) return;
  }
}

// A curve with the given knots and control points (x, y; z 0, weight 1, width 1).
inline void setCurve(BSpline* c, const std::vector<double>& knots,
                     const std::vector<std::pair<double, double>>& points) {
  c->setNumKnots(int(knots.size()));
  for (size_t i = 0; i < knots.size(); i++) c->knots[i] = knots[i];
  for (size_t i = 0; i < points.size(); i++)
    c->setPoint(int(i), points[i].first, points[i].second, 0.0, 1.0, 1.0);
}

// A wavy curve of `spans` uniform spans (knots 0, 0, 0, 1, .., spans x 3), control
// points at x = i step along a sine of the amplitude and phase given.
inline void makeWave(BSpline* c, int spans, double step, double amplitude, double phase) {
  int n = spans + 5;
  c->setNumKnots(n);
  for (int i = 0; i < n; i++) c->knots[i] = std::min(std::max(i - 2, 0), spans);
  for (int i = 0; i < n - 2; i++)
    c->setPoint(i, i * step, amplitude * std::sin(0.2 * i + phase), 0.0, 1.0, 1.0);
}

// A coil: `spans` uniform spans whose control points go round a circle of the
// radius about the origin, pointsPerTurn to a turn, so the curve winds many times
// over a small spread.
inline void makeCoil(BSpline* c, int spans, double radius, int pointsPerTurn) {
  int n = spans + 5;
  c->setNumKnots(n);
  for (int i = 0; i < n; i++) c->knots[i] = std::min(std::max(i - 2, 0), spans);
  for (int i = 0; i < n - 2; i++) {
    double a = 2.0 * strokes::pi * i / pointsPerTurn;
    c->setPoint(i, radius * std::cos(a), radius * std::sin(a), 0.0, 1.0, 1.0);
  }
}

}  // namespace blendpairs
