// B-spline stroke: evaluation and the caches behind `dirty`.
//
// - Span i (knots[i + 2] .. knots[i + 3]) is converted to a rational Bezier
//   segment by blossoming in homogeneous form (x w, y w, w); the width is
//   blended by the same factors but not weighted (de Boor, Boehm).
// - The regular segments form bezList; their polylines joined give the curve's
//   polyline, their boxes answer the box tests.
// - A curve with fewer than 6 knots has no span: every routine here treats it
//   as a curve without segments.
#include <algorithm>
#include <cmath>
#include <memory>

#include "bspline.h"
#include "flags.h"
#include "homogeneous.h"

void BSpline::calcBBox() {
  int count = numKnots - 2;
  if (count <= 0) {
    minX = maxX = minY = maxY = 0.0;
    return;
  }
  minX = maxX = points[0].x;
  minY = maxY = points[0].y;
  double widest = points[0].width;
  for (int i = 1; i < count; i++) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
    widest = std::max(widest, points[i].width);
  }
  minX -= widest;
  minY -= widest;
  maxX += widest;
  maxY += widest;
}

void BSpline::getBoundingBox(double* x0, double* y0, double* x1, double* y1) {
  updateBez(0);
  *x0 = minX;
  *y0 = minY;
  *x1 = maxX;
  *y1 = maxY;
}

void BSpline::updateBez(int force) {
  if (!force && !dirty) return;
  calcBBox();
  // The old segments are reused (getBezier rewrites every field a segment
  // reads and marks it dirty); the chain is built from the last span down so
  // that prepending keeps increasing order. The segments missing are made
  // before the chain is taken apart: when memory runs out there, the chain
  // stays as it was (still dirty) and nothing made is lost.
  int held = 0;
  BezCurve* tail = nullptr;
  for (BezCurve* seg = bezList; seg != nullptr; seg = seg->next, ++held) tail = seg;
  std::unique_ptr<BezCurve> extra;  // a chain: its destructor deletes it all
  for (int needed = numKnots - 5; held < needed; ++held) {
    auto seg = std::make_unique<BezCurve>();
    seg->next = extra.release();
    extra = std::move(seg);
  }
  if (tail != nullptr)
    tail->next = extra.release();
  else
    bezList = extra.release();
  BezCurve* spare = bezList;
  bezList = nullptr;
  for (int i = numKnots - 6; i >= 0; i--) {
    BezCurve* seg = spare;  // never null: one was made for each span above
    spare = seg->next;
    seg->next = nullptr;
    if (getBezier(i, seg) == 1) {
      seg->next = bezList;
      bezList = seg;
    } else {
      seg->next = spare;
      spare = seg;
    }
  }
  delete spare;
  dirty = 0;
}

namespace {

// Span i from the blossoms of D0..D3 = points i..i+3 over k0..k5 = knots[i..i+5]:
//   P1 = f(k2, k2, k3), P2 = f(k2, k3, k3) from D1, D2 (need k4 != k1);
//   P0 = f(k2, k2, k2) through L = f(k1, k2, k2) (need k3 != k0, k3 != k1);
//   P3 = f(k3, k3, k3) through R = f(k3, k3, k4) (need k5 != k2, k4 != k2).
// A point that cannot be formed lies in an empty span and is filled from its
// neighbour (all four from D1 when P1, P2 cannot be formed): result 2, else 1.
// pre: 0 <= i <= numKnots - 6.
int spanPoints(const double* knots, const BSRatPoint* points, int i, BezPoint* out) {
  const double* k = knots + i;
  HomPoint<2> d0 = toHom<2>(points[i]), d1 = toHom<2>(points[i + 1]);
  HomPoint<2> d2 = toHom<2>(points[i + 2]), d3 = toHom<2>(points[i + 3]);
  HomPoint<2> p[4];
  bool formed[4] = {false, false, false, false};
  if (k[4] != k[1]) {
    p[1] = blendHom(k[2] - k[1], d2, k[4] - k[2], d1);
    p[2] = blendHom(k[3] - k[1], d2, k[4] - k[3], d1);
    formed[1] = formed[2] = true;
    if (k[3] != k[0] && k[3] != k[1]) {
      HomPoint<2> left = blendHom(k[3] - k[2], d0, k[2] - k[0], d1);
      p[0] = blendHom(k[3] - k[2], left, k[2] - k[1], p[1]);
      formed[0] = true;
    }
    if (k[5] != k[2] && k[4] != k[2]) {
      HomPoint<2> right = blendHom(k[5] - k[3], d2, k[3] - k[2], d3);
      p[3] = blendHom(k[3] - k[2], right, k[4] - k[3], p[2]);
      formed[3] = true;
    }
  }
  int result = 1;
  if (!formed[1]) {
    p[0] = p[1] = p[2] = p[3] = d1;
    result = 2;
  } else {
    if (!formed[0]) p[0] = p[1];
    if (!formed[3]) p[3] = p[2];
    if (!formed[0] || !formed[3] || k[2] == k[3]) result = 2;
  }
  for (int j = 0; j < 4; j++) storeHom(out[j], p[j]);
  return result;
}

// Coefficients of t^3, t^2, t, 1 of the Bernstein sum with values a, b, c, d.
void toPowerBasis(double a, double b, double c, double d, double* out) {
  out[0] = -a + 3.0 * b - 3.0 * c + d;
  out[1] = 3.0 * a - 6.0 * b + 3.0 * c;
  out[2] = 3.0 * b - 3.0 * a;
  out[3] = a;
}

double horner(const double* c, double t) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; }

// The point at t of the rational cubic with control points p, evaluated as a
// segment evaluates itself: power basis of x w, y w and w, Horner's scheme, and
// a weight sum W(t) below min_weight_sum taken as 1.
void rationalPoint(const BezPoint* p, double t, double* x, double* y) {
  double cx[4], cy[4], cw[4];
  toPowerBasis(p[0].x * p[0].weight, p[1].x * p[1].weight, p[2].x * p[2].weight,
               p[3].x * p[3].weight, cx);
  toPowerBasis(p[0].y * p[0].weight, p[1].y * p[1].weight, p[2].y * p[2].weight,
               p[3].y * p[3].weight, cy);
  toPowerBasis(p[0].weight, p[1].weight, p[2].weight, p[3].weight, cw);
  double w = horner(cw, t);
  if (std::fabs(w) < min_weight_sum) w = 1.0;
  *x = horner(cx, t) / w;
  *y = horner(cy, t) / w;
}

}  // namespace

int BSpline::getBezier(int i, BezCurve* seg) {
  if (seg == nullptr || i < 0 || i > numKnots - 6) return 0;
  seg->degree = 3;
  seg->depth = depth;
  seg->owner = this;
  seg->segIndex = i;
  seg->dirty = 1;  // a reused segment must rebuild its caches from the new points
  return spanPoints(knots, points, i, seg->points);
}

// The segment polylines joined in order, each joint once. Without a regular
// segment: the first control point alone (none for a curve without points).
SimplePoint3D* BSpline::getSegPts(double scale, int* count) {
  updateBez(0);
  int total = 0;
  for (BezCurve* seg = bezList; seg != nullptr; seg = seg->next) {
    int n = 0;
    seg->getSegPts(scale, &n);
    total += n;
  }
  if (total > segPtsCapacity) {
    int capacity = segPtsCapacity;
    while (capacity < total) capacity *= 2;
    SimplePoint3D* grown = new SimplePoint3D[capacity];  // may throw: the old buffer stays
    delete[] segPts;
    segPts = grown;
    segPtsCapacity = capacity;
  }
  int used = 0;
  for (BezCurve* seg = bezList; seg != nullptr; seg = seg->next) {
    int n = 0;
    SimplePoint3D* pts = seg->getSegPts(scale, &n);
    if (used > 0) used--;  // the previous segment's last point is this one's first
    std::copy(pts, pts + n, segPts + used);
    used += n;
  }
  if (bezList == nullptr) {
    used = numKnots - 2 > 0 ? 1 : 0;
    if (used) segPts[0] = {points[0].x, points[0].y, points[0].width};
  }
  numSegPts = used;
  if (count != nullptr) *count = used;
  return segPts;
}

// Span: the last one when k lies beyond the last knot, else the first i with
// knots[i + 3] >= k. 0 (outputs untouched) without spans or for an empty span.
int BSpline::getXYFromT(double* x, double* y, double k) {
  int last = numKnots - 6;
  if (last < 0) return 0;
  int i = last;
  if (!(k > knots[numKnots - 1])) {
    for (int j = 0; j <= last; j++) {
      if (knots[j + 3] >= k) {
        i = j;
        break;
      }
    }
  }
  // The span's control points alone: a BezCurve would also build its box and
  // polyline, which one point does not need.
  BezPoint span[4];
  if (spanPoints(knots, points, i, span) != 1) return 0;
  double t = (k - knots[i + 2]) / (knots[i + 3] - knots[i + 2]);
  rationalPoint(span, t, x, y);
  return 1;
}

// The end control points themselves; inner point i at its Greville abscissa
// (knots[i] + knots[i + 1] + knots[i + 2]) / 3. Outputs untouched for an
// index outside the points or a curve without spans.
void BSpline::getXYFromGrevilleAbscissa(double* x, double* y, int i) {
  int last = numKnots - 3;
  if (i < 0 || i > last) return;
  if (i == 0 || i == last) {
    *x = points[i].x;
    *y = points[i].y;
    return;
  }
  getXYFromT(x, y, (knots[i] + knots[i + 1] + knots[i + 2]) / 3.0);
}

int BSpline::boundBoxIntersect(double x0, double y0, double x1, double y1) {
  updateBez(0);
  if (x0 > maxX || y0 > maxY || x1 < minX || y1 < minY) return 0;
  for (BezCurve* seg = bezList; seg != nullptr; seg = seg->next)
    if (seg->boundBoxIntersect(x0, y0, x1, y1)) return 1;
  return 0;
}

// 0x10 on a selected curve: points strictly inside the box take the word (0x10
// in the result, *index the point); 0x8: the first segment meeting the box
// gives the word to the curve (0x8 in the result, *index the curve's id).
int BSpline::boxSelect(double x0, double y0, double x1, double y1, unsigned word, int* index) {
  int result = 0;
  if ((word & kind_points) && (flags & flag_selected)) {
    for (int i = 0; i < numKnots - 2; i++) {
      BSRatPoint& p = points[i];
      if (!(x0 < p.x && p.x < x1 && y0 < p.y && p.y < y1)) continue;
      p.flags = applySelectWord(p.flags, word);
      if (index != nullptr) *index = i;
      result |= kind_points;
      if (word & word_first_hit) return result;
    }
  }
  if (word & kind_curves) {
    updateBez(0);
    for (BezCurve* seg = bezList; seg != nullptr; seg = seg->next) {
      if (!seg->getBoxIntersect(x0, y0, x1, y1)) continue;
      flags = applySelectWord(flags, word);
      if (index != nullptr) *index = id;
      return result | kind_curves;
    }
  }
  return result;
}
