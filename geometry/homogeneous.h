// Control points in homogeneous form, for the B-spline routines that blend them
// (knot insertion, span conversion): (x w, y w[, z w], w), with the width carried
// unweighted, blended by the same factors. HomPoint<3> carries z; HomPoint<2> is
// planar (z comes back as 0), which spares the evaluation of spans the z work.
#pragma once

#include <cmath>

#include "bspline.h"
#include "tolerances.h"

template <int Dims>
struct HomPoint {
  static_assert(Dims == 2 || Dims == 3, "x, y and optionally z");
  double cw[Dims] = {};  // x w, y w[, z w]
  double w = 1.0, width = 1.0;
};

template <int Dims>
HomPoint<Dims> toHom(const BSRatPoint& p) {
  if constexpr (Dims == 3)
    return {{p.x * p.weight, p.y * p.weight, p.z * p.weight}, p.weight, p.width};
  else
    return {{p.x * p.weight, p.y * p.weight}, p.weight, p.width};
}

// a A + (1 - a) B
template <int Dims>
HomPoint<Dims> mixHom(double a, const HomPoint<Dims>& A, const HomPoint<Dims>& B) {
  double b = 1.0 - a;
  auto f = [&](double u, double v) { return a * u + b * v; };
  if constexpr (Dims == 3)
    return {{f(A.cw[0], B.cw[0]), f(A.cw[1], B.cw[1]), f(A.cw[2], B.cw[2])}, f(A.w, B.w),
            f(A.width, B.width)};
  else
    return {{f(A.cw[0], B.cw[0]), f(A.cw[1], B.cw[1])}, f(A.w, B.w), f(A.width, B.width)};
}

// (a A + b B) / (a + b); pre: a + b != 0.
template <int Dims>
HomPoint<Dims> blendHom(double a, const HomPoint<Dims>& A, double b, const HomPoint<Dims>& B) {
  double s = a + b;
  auto f = [&](double u, double v) { return (a * u + b * v) / s; };
  if constexpr (Dims == 3)
    return {{f(A.cw[0], B.cw[0]), f(A.cw[1], B.cw[1]), f(A.cw[2], B.cw[2])}, f(A.w, B.w),
            f(A.width, B.width)};
  else
    return {{f(A.cw[0], B.cw[0]), f(A.cw[1], B.cw[1])}, f(A.w, B.w), f(A.width, B.width)};
}

// Back from homogeneous form into a BSRatPoint or a BezPoint: x = x w / w, with
// a vanishing w (below zero_weight) taken as 1; a planar point gets z = 0.
template <int Dims, class Point>
void storeHom(Point& p, const HomPoint<Dims>& h) {
  double w = std::fabs(h.w) < zero_weight ? 1.0 : h.w;
  p.x = h.cw[0] / w;
  p.y = h.cw[1] / w;
  if constexpr (Dims == 3)
    p.z = h.cw[2] / w;
  else
    p.z = 0.0;
  p.weight = h.w;
  p.width = h.width;
}
