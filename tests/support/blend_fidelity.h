// Test-only key pairs for the shape-blending correspondence and a measure of how
// well an in-between follows its keys.
//
// - similarCopy: a fitted wandering stroke (corners now and then) and a copy of
//   it whose control points are scaled and turned about a point: the same chain
//   of pieces up to a similarity, so the exact in-between is the control-point
//   blend.
// - longSimilarPair: a long wavy stroke fitted, and the same stroke turned,
//   scaled, jittered and fitted again, as an animator redraws a key.
// - tweenDeviation: the largest distance between an in-between and the average
//   of the keys' points matched by arc-length fraction, both ways (each polyline
//   against the other), over the keys' size.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/bspline.h"
#include "support/bspline_reference.h"
#include "support/strokes.h"

namespace blendfid {

struct Pt {
  double x = 0.0, y = 0.0;
};

// count points of a stroke whose heading wanders: the turn per point is a
// persistent random walk (so the stroke curls and loops), steps of `step` to
// twice that; with corners, it turns sharply (50 .. 130 degrees) now and then.
inline std::vector<SimplePoint3D> wanderingStroke(std::mt19937& rng, int count, double step,
                                                  double curl, bool corners) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<SimplePoint3D> pts;
  double x = 0.0, y = 0.0, heading = 2.0 * strokes::pi * unit(rng), turn = 0.0;
  step *= 1.0 + unit(rng);
  for (int i = 0; i < count; i++) {
    pts.push_back(strokes::pt(x, y, 1.0 + 2.0 * i / count));
    turn = 0.99 * turn + curl * (unit(rng) - 0.5);
    heading += turn;
    if (corners && i > 10 && i < count - 10 && unit(rng) < 0.02) {
      double sharp = (50.0 + 80.0 * unit(rng)) * strokes::pi / 180.0;
      heading += unit(rng) < 0.5 ? sharp : -sharp;
    }
    x += step * std::cos(heading);
    y += step * std::sin(heading);
  }
  return pts;
}

// b becomes a copy of a whose control points are scaled by factor and turned by
// angle (radians) about (cx, cy).
inline void similarTo(BSpline* a, BSpline* b, double factor, double angle, double cx, double cy) {
  double c = std::cos(angle) * factor, s = std::sin(angle) * factor;
  b->copy(a);
  for (int i = 0; i < b->numKnots - 2; i++) {
    double dx = a->points[i].x - cx, dy = a->points[i].y - cy;
    b->points[i].x = cx + c * dx - s * dy;
    b->points[i].y = cy + s * dx + c * dy;
  }
  b->dirty = 1;
}

// A fits a wandering stroke of 100 .. 500 points (steps from 0.5 .. 1 to 3 .. 6
// units, curling little to much) at tolerance 0.5; b is a copy of a whose
// control points are scaled by 0.7 .. 1.3 and turned by up to 17 degrees about
// a point near the curve (same knots, weights and widths). With corners, the
// stroke turns sharply now and then; with weighted, the control points of both
// get the same random weights in 0.5 .. 2.
inline void similarCopy(std::mt19937& rng, BSpline* a, BSpline* b, bool corners, bool weighted) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (;;) {
    int count = 100 + int(401 * unit(rng));
    double step = 0.5 + 2.5 * unit(rng), curl = 0.2 + 1.8 * unit(rng);
    std::vector<SimplePoint3D> pts = wanderingStroke(rng, count, step, curl, corners);
    if (a->fitToPointList(pts.data(), int(pts.size()), 0.5) && a->numKnots >= 7) break;
  }
  if (weighted)
    for (int i = 0; i < a->numKnots - 2; i++) a->points[i].weight = 0.5 * std::pow(4.0, unit(rng));
  double factor = 0.7 + 0.6 * unit(rng);
  double angle = (2.0 * unit(rng) - 1.0) * 17.0 * strokes::pi / 180.0;
  double cx = a->points[0].x + 100.0 * (unit(rng) - 0.5), cy = a->points[0].y + 100.0 * (unit(rng) - 0.5);
  similarTo(a, b, factor, angle, cx, cy);
}

// count points along a wavy line: a sum of 2 .. 5 sine waves across a line of
// 1 .. 2 units per point, the shortest waves 5 .. 10 units long and up to
// half as high.
inline std::vector<SimplePoint3D> wavyStroke(std::mt19937& rng, int count) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double length = count * (1.0 + unit(rng));
  int waves = 2 + int(4 * unit(rng));
  double amp[5], wavelength[5], phase[5];
  for (int k = 0; k < waves; k++) {
    wavelength[k] = length / (1.0 + 3.0 * unit(rng)) / std::pow(4.0, k);
    wavelength[k] = std::max(wavelength[k], 5.0 * (1.0 + unit(rng)));
    amp[k] = wavelength[k] * 0.3 * (0.3 + unit(rng));
    phase[k] = 2.0 * strokes::pi * unit(rng);
  }
  std::vector<SimplePoint3D> pts;
  for (int i = 0; i < count; i++) {
    double x = length * i / (count - 1), y = 0.0;
    for (int k = 0; k < waves; k++) y += amp[k] * std::sin(2.0 * strokes::pi * x / wavelength[k] + phase[k]);
    pts.push_back(strokes::pt(x, y, 1.0 + 2.0 * i / count));
  }
  return pts;
}

// A wavy stroke of 80 .. 380 points fitted at tolerance 0.6, and the same
// stroke turned by up to 20 degrees, scaled by 0.8 .. 1.25 about its first
// point, jittered by 0.3 and fitted again. Pairs whose curves fall outside
// minSpans .. maxSpans spans are drawn again.
inline void longSimilarPair(std::mt19937& rng, BSpline* a, BSpline* b, int minSpans = 5,
                            int maxSpans = 150) {
  std::uniform_real_distribution<double> unit(0.0, 1.0), jitter(-0.3, 0.3);
  for (;;) {
    std::vector<SimplePoint3D> first = wavyStroke(rng, 80 + int(301 * unit(rng)));
    double angle = (2.0 * unit(rng) - 1.0) * 20.0 * strokes::pi / 180.0;
    double factor = 0.8 * std::pow(1.25 / 0.8, unit(rng));
    double c = std::cos(angle) * factor, s = std::sin(angle) * factor;
    std::vector<SimplePoint3D> second = first;
    for (SimplePoint3D& p : second) {
      double dx = p.x - first[0].x, dy = p.y - first[0].y;
      p.x = first[0].x + c * dx - s * dy + jitter(rng);
      p.y = first[0].y + s * dx + c * dy + jitter(rng);
    }
    if (!a->fitToPointList(first.data(), int(first.size()), 0.6)) continue;
    if (!b->fitToPointList(second.data(), int(second.size()), 0.6)) continue;
    int sa = a->numKnots - 5, sb = b->numKnots - 5;
    if (sa >= minSpans && sa <= maxSpans && sb >= minSpans && sb <= maxSpans) return;
  }
}

// count points along a wavy arc about `width` units wide: a circular arc
// sweeping up to 150 degrees (a straight line at 0) with 1 .. 4 sine waves
// across it, the longest 1 .. 4 to the arc, each next one 2.5 .. 5 times
// shorter but never below 6 point steps or 10 units, up to a quarter of its
// length high.
inline std::vector<SimplePoint3D> wavyArc(std::mt19937& rng, int count, double width) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double sweep = (unit(rng) < 0.5 ? -1.0 : 1.0) * 150.0 * unit(rng) * strokes::pi / 180.0;
  // Chord from (0, 0) to (width, 0); heading h = sweep (s - 0.5) at s in 0 .. 1,
  // P(s) = (width / 2 + r sin h, r cos(sweep / 2) - r cos h), r = width / (2 sin(sweep / 2)).
  bool straight = std::fabs(sweep) < 1e-6;
  double r = straight ? 0.0 : width / (2.0 * std::sin(sweep / 2.0));
  double arc = straight ? width : std::fabs(r * sweep);
  int waves = 1 + int(4 * unit(rng));
  double amp[4], wavelength[4], phase[4];
  double shortest = std::max(30.0, 8.0 * arc / (count - 1));
  double w = arc / (1.0 + 3.0 * unit(rng));
  for (int k = 0; k < waves; k++) {
    wavelength[k] = std::max(w, shortest);
    amp[k] = wavelength[k] * 0.2 * unit(rng);
    phase[k] = 2.0 * strokes::pi * unit(rng);
    w /= 2.5 + 2.5 * unit(rng);
  }
  std::vector<SimplePoint3D> pts;
  for (int i = 0; i < count; i++) {
    double s = double(i) / (count - 1), along = arc * s, h = sweep * (s - 0.5);
    double x = width * s, y = 0.0;
    if (!straight) {
      x = width / 2.0 + r * std::sin(h);
      y = r * std::cos(sweep / 2.0) - r * std::cos(h);
    }
    double nx = -std::sin(h), ny = std::cos(h);  // left of the heading
    double off = 0.0;
    for (int k = 0; k < waves; k++) off += amp[k] * std::sin(2.0 * strokes::pi * along / wavelength[k] + phase[k]);
    pts.push_back(strokes::pt(x + off * nx, y + off * ny, 1.0 + 2.0 * s));
  }
  return pts;
}

// A wavy arc of 80 .. 380 points about 300 units wide, and the same arc turned
// by up to 20 degrees and scaled by 0.8 .. 1.25 about its first point; both
// jittered by up to 0.3 units in x and y and fitted at tolerance 0.6. Pairs
// whose curves fall outside minSpans .. maxSpans spans are drawn again.
inline void longSimilarArcPair(std::mt19937& rng, BSpline* a, BSpline* b, int minSpans = 5,
                               int maxSpans = 150) {
  std::uniform_real_distribution<double> unit(0.0, 1.0), jitter(-0.3, 0.3);
  for (;;) {
    int count = 80 + int(301 * unit(rng));
    std::vector<SimplePoint3D> drawn = wavyArc(rng, count, 270.0 + 60.0 * unit(rng));
    double angle = (2.0 * unit(rng) - 1.0) * 20.0 * strokes::pi / 180.0;
    double factor = 0.8 * std::pow(1.25 / 0.8, unit(rng));
    double c = std::cos(angle) * factor, s = std::sin(angle) * factor;
    std::vector<SimplePoint3D> first = drawn, second = drawn;
    for (size_t i = 0; i < drawn.size(); i++) {
      double dx = drawn[i].x - drawn[0].x, dy = drawn[i].y - drawn[0].y;
      first[i].x += jitter(rng);
      first[i].y += jitter(rng);
      second[i].x = drawn[0].x + c * dx - s * dy + jitter(rng);
      second[i].y = drawn[0].y + s * dx + c * dy + jitter(rng);
    }
    if (!a->fitToPointList(first.data(), int(first.size()), 0.6)) continue;
    if (!b->fitToPointList(second.data(), int(second.size()), 0.6)) continue;
    int sa = a->numKnots - 5, sb = b->numKnots - 5;
    if (sa >= minSpans && sa <= maxSpans && sb >= minSpans && sb <= maxSpans) return;
  }
}

// count points of the curve evenly by parameter over its range.
inline std::vector<Pt> densePoints(const BSpline& c, int count) {
  bsref::Curve ref = bsref::snapshot(c);
  std::vector<Pt> out;
  for (double t : bsref::denseParams(ref, count)) {
    bsref::Sample s = bsref::evaluate(ref, t);
    out.push_back({s.x, s.y});
  }
  return out;
}

// count points of a polyline evenly by arc length, both ends included.
inline std::vector<Pt> byArcLength(const std::vector<Pt>& poly, int count) {
  std::vector<double> arc(poly.size(), 0.0);
  for (size_t k = 1; k < poly.size(); k++)
    arc[k] = arc[k - 1] + std::hypot(poly[k].x - poly[k - 1].x, poly[k].y - poly[k - 1].y);
  std::vector<Pt> out;
  size_t seg = 1;
  for (int i = 0; i < count; i++) {
    double want = arc.back() * i / (count - 1);
    while (seg + 1 < poly.size() && arc[seg] < want) seg++;
    double span = arc[seg] - arc[seg - 1];
    double f = span > 0.0 ? (want - arc[seg - 1]) / span : 0.0;
    f = std::min(std::max(f, 0.0), 1.0);
    out.push_back({poly[seg - 1].x + f * (poly[seg].x - poly[seg - 1].x),
                   poly[seg - 1].y + f * (poly[seg].y - poly[seg - 1].y)});
  }
  return out;
}

inline double distanceToSegment(const Pt& p, const Pt& a, const Pt& b) {
  double dx = b.x - a.x, dy = b.y - a.y, len_sq = dx * dx + dy * dy;
  double f = len_sq > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len_sq : 0.0;
  f = std::min(std::max(f, 0.0), 1.0);
  return std::hypot(p.x - a.x - f * dx, p.y - a.y - f * dy);
}

// Largest distance from a point of `from` to the polyline `to`, both of one
// count by arc length: point i is sought within `window` segments of index i,
// which can only overstate a distance.
inline double farthestFrom(const std::vector<Pt>& from, const std::vector<Pt>& to, int window) {
  double worst = 0.0;
  int n = int(to.size());
  for (int i = 0; i < int(from.size()); i++) {
    double best = INFINITY;
    for (int k = std::max(1, i - window); k < std::min(n, i + window + 1); k++)
      best = std::min(best, distanceToSegment(from[i], to[k - 1], to[k]));
    worst = std::max(worst, best);
  }
  return worst;
}

inline double boxDiagonal(const std::vector<Pt>& pts) {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Pt& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return std::hypot(x1 - x0, y1 - y0);
}

// How far the in-between strays from the keys it blends (scene units): keyA
// and keyB as drawn, tween their in-between at 0.5. The ideal is the polyline
// of (A(s) + B(s)) / 2 over arc-length fractions s; the result is the larger of
// the farthest tween point from it and its farthest point from the tween (each
// sought within a tenth of the length of its matching point).
inline double halfWayDistance(const BSpline& keyA, const BSpline& keyB, const BSpline& tween) {
  constexpr int dense = 4000, matched = 1000;
  std::vector<Pt> a = byArcLength(densePoints(keyA, dense), matched);
  std::vector<Pt> b = byArcLength(densePoints(keyB, dense), matched);
  std::vector<Pt> ideal(matched);
  for (int i = 0; i < matched; i++) ideal[i] = {(a[i].x + b[i].x) / 2.0, (a[i].y + b[i].y) / 2.0};
  std::vector<Pt> got = byArcLength(densePoints(tween, dense), matched);
  constexpr int window = matched / 10;
  return std::max(farthestFrom(got, ideal, window), farthestFrom(ideal, got, window));
}

// The farthest the in-between at 0.5 lies from the average of the keys' points
// matched by arc-length fraction, point by point (scene units): keyA and keyB as
// drawn, tween their in-between. The tween's point at fraction s is set against
// (A(s) + B(s)) / 2, so a slide along the curve counts as well as a step aside.
inline double halfWayPointDistance(const BSpline& keyA, const BSpline& keyB, const BSpline& tween) {
  constexpr int dense = 4000, matched = 1000;
  std::vector<Pt> a = byArcLength(densePoints(keyA, dense), matched);
  std::vector<Pt> b = byArcLength(densePoints(keyB, dense), matched);
  std::vector<Pt> got = byArcLength(densePoints(tween, dense), matched);
  double worst = 0.0;
  for (int i = 0; i < matched; i++)
    worst = std::max(worst, std::hypot(got[i].x - (a[i].x + b[i].x) / 2.0, got[i].y - (a[i].y + b[i].y) / 2.0));
  return worst;
}

// The mean bounding-box diagonal of two keys.
inline double meanDiagonal(const BSpline& keyA, const BSpline& keyB) {
  return (boxDiagonal(densePoints(keyA, 4000)) + boxDiagonal(densePoints(keyB, 4000))) / 2.0;
}

// Half the width of two keys: half the mean of the longer sides of their
// bounding boxes.
inline double halfWidth(const BSpline& keyA, const BSpline& keyB) {
  double sum = 0.0;
  for (const BSpline* key : {&keyA, &keyB}) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Pt& p : densePoints(*key, 4000)) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    sum += std::max(x1 - x0, y1 - y0);
  }
  return sum / 4.0;
}

// halfWayDistance over the mean bounding-box diagonal of the keys.
inline double tweenDeviation(const BSpline& keyA, const BSpline& keyB, const BSpline& tween) {
  return halfWayDistance(keyA, keyB, tween) / meanDiagonal(keyA, keyB);
}

}  // namespace blendfid
