// A segment's polyline as it shows in a view.
// - The polyline is that of getSegPts at the scale: n points at the
//   parameters i / (n - 1), computed the same way, so that a segment near the
//   view draws exactly as before.
// - Step i (points i, i + 1) is near the view when the control hull of the
//   stretch of the curve between them meets the view widened by `reach`.
//   The points kept are both ends, the two points of every near step and the
//   point after it (the direction a drawing takes at a point is that of its
//   next step). Between two kept points every step is far: the run is
//   replaced by as few chords as the hulls allow, each chord spanning a
//   stretch whose own hull lies wholly outside the widened view. A chord lies
//   in its stretch's hull, so nothing drawn along it, within reach, shows.
// - Hull of the stretch [a, b]: the Bezier points of the homogeneous cubics
//   x w, y w, w there (value and derivative at both ends: B1 = q(a) + h q'(a)
//   / 3, B2 = q(b) - h q'(b) / 3, h = b - a). With every weight positive the
//   curve lies in the hull of the Cartesian points; otherwise (or with NaN)
//   the stretch counts as near.
// - A curve spanning far beyond the view so keeps the points it shows plus a
//   few per segment, whatever its size at the view scale.
#include <algorithm>
#include <cmath>

#include "bezcurve.h"
#include "tolerances.h"

namespace {

// Relative rounding slack of the hull test: the hull and the points are
// computed along different paths.
constexpr double hull_slack = 1e-9;
// Weights of the stretch's Bezier points at or below this leave no hull.
constexpr double least_hull_weight = 1e-12;

double horner(const double* p, double t) { return ((p[0] * t + p[1]) * t + p[2]) * t + p[3]; }
double slope(const double* p, double t) { return (3.0 * p[0] * t + 2.0 * p[1]) * t + p[2]; }

// As BezCurve::calcPowerBasis.
void toPowerBasis(double a, double b, double c, double d, double* out) {
  out[0] = -a + 3.0 * b - 3.0 * c + d;
  out[1] = 3.0 * a - 6.0 * b + 3.0 * c;
  out[2] = 3.0 * b - 3.0 * a;
  out[3] = a;
}

struct ViewTest {
  const double* power;
  ViewBox near;  // the view widened by the reach

  // The box of the stretch [a, b]'s hull, widened by the rounding slack;
  // false when it has none.
  bool hullBox(double a, double b, ViewBox* box) const {
    const double h = b - a;
    double hx[4], hy[4], hw[4];
    const double* q[3] = {power, power + 4, power + 8};
    double* out[3] = {hx, hy, hw};
    for (int c = 0; c < 3; ++c) {
      const double qa = horner(q[c], a), qb = horner(q[c], b);
      out[c][0] = qa;
      out[c][1] = qa + h * slope(q[c], a) / 3.0;
      out[c][2] = qb - h * slope(q[c], b) / 3.0;
      out[c][3] = qb;
    }
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int k = 0; k < 4; ++k) {
      if (!(hw[k] > least_hull_weight)) return false;  // no hull (NaN too)
      const double x = hx[k] / hw[k], y = hy[k] / hw[k];
      x0 = std::fmin(x0, x);
      x1 = std::fmax(x1, x);
      y0 = std::fmin(y0, y);
      y1 = std::fmax(y1, y);
    }
    const double slack =
        hull_slack * std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)});
    *box = ViewBox{x0 - slack, y0 - slack, x1 + slack, y1 + slack};
    return true;
  }
  // Whether the stretch [a, b] lies wholly outside the widened view. Every
  // comparison with NaN fails: such a stretch is near.
  bool far(double a, double b) const {
    ViewBox h;
    return hullBox(a, b, &h) &&
           (h.x1 < near.x0 || h.x0 > near.x1 || h.y1 < near.y0 || h.y0 > near.y1);
  }
  // Whether it lies wholly inside: then so does every stretch of it.
  bool inside(double a, double b) const {
    ViewBox h;
    return hullBox(a, b, &h) && h.x0 >= near.x0 && h.x1 <= near.x1 && h.y0 >= near.y0 &&
           h.y1 <= near.y1;
  }
};

}  // namespace

int BezCurve::getViewSegPts(double scale, const ViewBox& view, double reach,
                            std::vector<SimplePoint3D>* out, std::vector<double>* params) const {
  if (degree != 3) return 0;  // no curve to draw
  const int n = polylineCount(points, scale);
  double power[16];
  toPowerBasis(points[0].x * points[0].weight, points[1].x * points[1].weight,
               points[2].x * points[2].weight, points[3].x * points[3].weight, power);
  toPowerBasis(points[0].y * points[0].weight, points[1].y * points[1].weight,
               points[2].y * points[2].weight, points[3].y * points[3].weight, power + 4);
  toPowerBasis(points[0].weight, points[1].weight, points[2].weight, points[3].weight, power + 8);
  toPowerBasis(points[0].width, points[1].width, points[2].width, points[3].width, power + 12);
  const double step = 1.0 / (n - 1);
  // As createSegPts: the ends are the control points themselves.
  auto pointAt = [&](int i) {
    if (i == 0) return SimplePoint3D{points[0].x, points[0].y, points[0].width};
    if (i == n - 1) return SimplePoint3D{points[3].x, points[3].y, points[3].width};
    const double t = i * step;
    double w = horner(power + 8, t);
    if (std::fabs(w) < min_weight_sum) w = 1.0;
    return SimplePoint3D{horner(power, t) / w, horner(power + 4, t) / w, horner(power + 12, t)};
  };
  const ViewTest test{power, ViewBox{view.x0 - reach, view.y0 - reach, view.x1 + reach,
                                     view.y1 + reach}};
  auto at = [&](int i) { return i == n - 1 ? 1.0 : i * step; };
  // kept[i]: an end, a point of a near step, or the point after one. A
  // segment inside the view keeps every point; otherwise the steps are
  // found by halving runs of them: a run whose stretch is far is far step
  // for step (its steps' hulls lie in the run's), so a segment crossing the
  // view takes a few tests per level.
  bool kept[bez_max_seg_pts] = {};
  kept[0] = kept[n - 1] = true;
  const bool all = test.inside(0.0, 1.0);
  int runs[2 * bez_max_seg_pts];  // first and end step of the runs to look at
  int count = 0;
  runs[count++] = 0;
  runs[count++] = n - 1;
  while (count > 0) {
    const int end = runs[--count], first = runs[--count];
    if (!all && test.far(at(first), at(end))) continue;
    if (all || end == first + 1) {
      for (int i = first; i <= std::min(end + 1, n - 1); ++i) kept[i] = true;
      continue;
    }
    const int mid = (first + end) / 2;
    runs[count++] = mid;
    runs[count++] = end;
    runs[count++] = first;
    runs[count++] = mid;
  }
  const size_t first = out->size();
  auto take = [&](int i) {
    out->push_back(pointAt(i));
    if (params) params->push_back(static_cast<double>(i) / (n - 1));
  };
  take(0);
  int from = 0;
  while (from < n - 1) {
    int next = from + 1;
    while (!kept[next]) ++next;
    // Steps from .. next are all far: chords over the longest stretches whose
    // hulls stay outside (a stretch inside a far one is far: its hull lies in
    // the larger one's).
    int to = next;
    if (to > from + 1 && !test.far(at(from), at(to))) {
      int good = from + 1, bad = to;
      while (bad - good > 1) {
        const int mid = (good + bad) / 2;
        if (test.far(at(from), at(mid))) good = mid;
        else bad = mid;
      }
      to = good;
    }
    take(to);
    from = to;
  }
  return static_cast<int>(out->size() - first);
}
