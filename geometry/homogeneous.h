// Control points in homogeneous form, for the B-spline routines that blend them
// (knot insertion, span conversion): (x w, y w, z w, w), with the width carried
// unweighted, blended by the same factors.
#pragma once

#include <cmath>

#include "bezcurve.h"
#include "bspline.h"
#include "tolerances.h"

struct HomPoint {
  double xw = 0.0, yw = 0.0, zw = 0.0, w = 1.0, width = 1.0;
};

inline HomPoint toHom(const BSRatPoint& p) {
  return {p.x * p.weight, p.y * p.weight, p.z * p.weight, p.weight, p.width};
}

// a A + (1 - a) B
inline HomPoint mixHom(double a, const HomPoint& A, const HomPoint& B) {
  double b = 1.0 - a;
  return {a * A.xw + b * B.xw, a * A.yw + b * B.yw, a * A.zw + b * B.zw, a * A.w + b * B.w,
          a * A.width + b * B.width};
}

// (a A + b B) / (a + b); pre: a + b != 0.
inline HomPoint blendHom(double a, const HomPoint& A, double b, const HomPoint& B) {
  double s = a + b;
  return {(a * A.xw + b * B.xw) / s, (a * A.yw + b * B.yw) / s, (a * A.zw + b * B.zw) / s,
          (a * A.w + b * B.w) / s, (a * A.width + b * B.width) / s};
}

// Back from homogeneous form into a BSRatPoint or a BezPoint: x = xw / w, with a
// vanishing w (below zero_weight) taken as 1.
template <class Point>
void storeHom(Point& p, const HomPoint& h) {
  double w = std::fabs(h.w) < zero_weight ? 1.0 : h.w;
  p.x = h.xw / w;
  p.y = h.yw / w;
  p.z = h.zw / w;
  p.weight = h.w;
  p.width = h.width;
}
