// B-spline stroke: geometric edits.
//
// - insertKnot: Boehm insertion in homogeneous form (x w, y w, z w, w; width
//   blended by the same factors, unweighted); the curve keeps its shape.
// - subdivide: raise k to multiplicity 3, then split at the point on the curve.
// - swap reverses the knot intervals and the points; stretch, transform, taper
//   and warp move points or widths.
// - Flags and bone data of the points stay at their index in every edit.
// - A curve with fewer than 6 knots has no span; every edit leaves it harmless.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bspline.h"
#include "flags.h"
#include "homogeneous.h"

namespace {

constexpr double same_point = 1e-7;    // scene units: end points this close coincide
constexpr double taper_offset = 1e-7;  // keeps a parameter at 0 off the first boundary
constexpr double multiple_knot = 1e-7; // knot spans below it count as a multiple knot
constexpr double warp_one_side = 0.75; // weight above which only the nearer point moves

double greville(const double* knots, int i) { return (knots[i] + knots[i + 1] + knots[i + 2]) / 3.0; }

}  // namespace

// With K the old knots and i the first index with K[i] >= k (K[i-1] < k <= K[i]):
//   Q_j = P_j (j <= i - 3), Q_j = a_j P_j + (1 - a_j) P_{j-1} (j = i - 2 .. i),
//   a_j = (k - K[j-1]) / (K[j+2] - K[j-1]), Q_j = P_{j-1} (j >= i + 1).
// pre: 0 < k < last knot; 3 <= i <= numKnots - 3, so every knot read exists and
// every denominator is at least K[i] - K[i-1] > 0. post: knots[i] = k.
int BSpline::insertKnot(double k) {
  if (numKnots < 1 || !(k > 0.0) || !(k < knots[numKnots - 1])) {
    printf("ERROR in BSpline::insertKnot(). Invalid range for k: %f\n", k);
    return -1;
  }
  int n = numKnots;
  int i = 0;
  while (knots[i] < k) i++;
  if (i < 3 || i > n - 3) return -1;
  HomPoint<3> q[3];
  for (int j = i - 2; j <= i; j++) {
    double a = (k - knots[j - 1]) / (knots[j + 2] - knots[j - 1]);
    q[j - (i - 2)] = mixHom(a, toHom<3>(points[j]), toHom<3>(points[j - 1]));
  }
  setNumKnots(n + 1);
  for (int j = n; j > i; j--) knots[j] = knots[j - 1];
  knots[i] = k;
  for (int j = n - 2; j > i; j--) points[j].copyShape(points[j - 1]);
  for (int j = 0; j < 3; j++) storeHom(points[i - 2 + j], q[j]);
  return i;
}

// Splits at k once k has multiplicity m >= 3 at knots i .. i + m - 1: point i
// is the curve's left-hand limit at k and point s = i + m - 3 its right-hand
// limit (the same point when m = 3; a longer run, only read from files, breaks
// the curve there). This curve keeps knots 0 .. i + 2 and points 0 .. i; second
// gets knots s .. end less k (starting at 0) and points s .. end. Nothing
// happens without a second curve or when an insertion is refused.
void BSpline::subdivide(double k, BSpline* second) {
  if (second == nullptr || second == this) return;
  if (numKnots < 1 || !(k > 0.0 && k < knots[numKnots - 1])) {
    insertKnot(k);  // refused there with its range message
    return;
  }
  int multiplicity = static_cast<int>(std::count(knots, knots + numKnots, k));
  for (int m = multiplicity; m < 3; m++)
    if (insertKnot(k) < 0) return;
  int n = numKnots;
  int i = static_cast<int>(std::find(knots, knots + n, k) - knots);
  int s = i + static_cast<int>(std::count(knots + i, knots + n, k)) - 3;
  if (i < 3 || s > n - 3) return;  // k at the ends: nothing to split off
  second->setNumKnots(n - s);
  second->degree = 3;
  for (int j = 0; j < n - s; j++) second->knots[j] = knots[s + j] - k;
  for (int j = 0; j < n - 2 - s; j++) second->points[j].copyShape(points[s + j]);
  for (int j = i + 3; j < n; j++) knots[j] = 0.0;
  for (int j = i + 1; j < n - 2; j++) {
    BSRatPoint& p = points[j];
    p.x = p.y = p.z = p.weight = p.width = 0.0;
  }
  setNumKnots(i + 3);
}

// Points j and last - j exchange places; knot j becomes the sum of the last j
// old intervals, so the new curve at s is the old one at (last knot - s).
void BSpline::swap() {
  int n = numKnots;
  if (n < 1) return;
  int count = n - 2;
  for (int j = 0; j < count / 2; j++) {
    BSRatPoint tmp;
    tmp.copyShape(points[j]);
    points[j].copyShape(points[count - 1 - j]);
    points[count - 1 - j].copyShape(tmp);
  }
  double lastKnot = knots[n - 1];
  std::reverse(knots, knots + n);
  for (int j = 0; j < n; j++) knots[j] = lastKnot - knots[j];
  dirty = 1;
}

// Moves P0 to A and Pn to B. Inner points keep their place in the frame of the
// chord: P = A + (u . d)(M / L) v + (u x d) v', d = P - P0, u and L the unit
// chord and its length before, v and M after, v' = v turned anticlockwise.
void BSpline::stretch(double ax, double ay, double bx, double by) {
  int count = numKnots - 2;
  if (count < 4) return;
  BSRatPoint& first = points[0];
  BSRatPoint& last = points[count - 1];
  if (std::fabs(first.x - ax) < same_point && std::fabs(first.y - ay) < same_point &&
      std::fabs(last.x - bx) < same_point && std::fabs(last.y - by) < same_point)
    return;
  double ux = last.x - first.x, uy = last.y - first.y;
  double vx = bx - ax, vy = by - ay;
  double chordBefore = std::hypot(ux, uy), chordAfter = std::hypot(vx, vy);
  if (chordBefore < same_point || chordAfter < same_point) {
    makeLine(ax, ay, bx, by);  // no chord to carry the points along
    return;
  }
  ux /= chordBefore;
  uy /= chordBefore;
  vx /= chordAfter;
  vy /= chordAfter;
  double ratio = chordAfter / chordBefore;
  for (int i = 1; i < count - 1; i++) {
    double dx = points[i].x - first.x, dy = points[i].y - first.y;
    double along = (ux * dx + uy * dy) * ratio;
    double across = ux * dy - uy * dx;
    points[i].x = ax + along * vx - across * vy;
    points[i].y = ay + along * vy + across * vx;
  }
  first.x = ax;
  first.y = ay;
  last.x = bx;
  last.y = by;
  dirty = 1;
}

// 0x2000000 moves by (c - a, d - b); 0x8000000 rotates about (a, b) by c
// radians; 0x4000000 scales about (a, b) by c in x, d in y. With 0x4000 an
// unselected curve is left alone.
void BSpline::transform(double a, double b, double c, double d, unsigned word) {
  if ((word & flag_selected) && !(flags & flag_selected)) return;
  int count = numKnots - 2;
  double cosC = std::cos(c), sinC = std::sin(c);
  for (int i = 0; i < count; i++) {
    BSRatPoint& p = points[i];
    if (word & word_move) {
      p.x += c - a;
      p.y += d - b;
    } else if (word & word_rotate) {
      double x = p.x - a, y = p.y - b;
      p.x = cosC * x - sinC * y + a;
      p.y = sinC * x + cosC * y + b;
    } else if (word & word_scale) {
      p.x = (p.x - a) * c + a;
      p.y = (p.y - b) * d + b;
    }
  }
  dirty = 1;
}

// With L the last knot and g the (offset) Greville abscissa of a point:
//   g < s L:   width = full r + end (1 - r), r = g / (s L);
//   g > e L:   width = end m + full (1 - m), m = (g - e L) / (L - e L) in 0..1;
//   otherwise: full.
void BSpline::taperWidth(double startFraction, double endFraction, double fullWidth,
                         double endWidth) {
  int count = numKnots - 2;
  if (count <= 0) return;
  double lastKnot = knots[numKnots - 1];
  double startK = startFraction * lastKnot, endK = endFraction * lastKnot;
  for (int i = 0; i < count; i++) {
    double g = (taper_offset + knots[i] + knots[i + 1] + knots[i + 2]) / 3.0;
    double width = fullWidth;
    if (startK > g && startK > 0.0) {
      double r = g / startK;
      width = fullWidth * r + endWidth * (1.0 - r);
    } else if (endK < g && lastKnot > endK) {
      // The offset puts the last point past L: m is clamped so no width overshoots.
      double m = std::min(1.0, std::max(0.0, (g - endK) / (lastKnot - endK)));
      width = endWidth * m + fullWidth * (1.0 - m);
    }
    points[i].width = width;
  }
  dirty = 1;
}

// Which points a drag at knot parameter k moves: i1 with share w, i2 with
// 1 - w (-1: none). Returns whether the single point moved sits on a multiple knot.
int BSpline::getWarpValuesFromXYT(double x, double y, double k, double radius, int* i1, int* i2,
                                  double* w, bool widthMode) {
  *i1 = -1;
  *i2 = -1;
  *w = 1.0;
  int last = numKnots - 3;
  if (last < 0) return 0;  // no points to drag
  if (!widthMode) {
    if (std::hypot(points[0].x - x, points[0].y - y) < radius) {
      *i1 = 0;
      return 1;
    }
    if (std::hypot(points[last].x - x, points[last].y - y) < radius) {
      *i2 = last;
      *w = 0.0;
      return 1;
    }
  }
  int h = 0;
  while (h <= last && !(greville(knots, h) > k)) h++;
  if (h > last || h == 0) return 0;
  int result = 0;
  double gh = greville(knots, h);
  *i1 = h - 1;
  *i2 = h;
  *w = (gh - k) / (gh - greville(knots, h - 1));
  if (*w > warp_one_side) {
    *i2 = -1;
    *w = 1.0;
    result = knots[*i1 + 2] - knots[*i1] < multiple_knot;
  } else if (*w < 1.0 - warp_one_side) {
    *i1 = -1;
    *w = 0.0;
    result = knots[*i2 + 2] - knots[*i2] < multiple_knot;
  }
  if (*i1 == 0 && *i2 != -1) {  // the end points move only when grabbed
    *i1 = -1;
    *w = 0.0;
  } else if (*i2 == last && *i1 != -1) {
    *i2 = -1;
    *w = 1.0;
  }
  if (widthMode) {  // the end widths stay; their neighbours take the drag
    if (*i1 == 0) {
      *i1 = 1;
      *i2 = -1;
      *w = 1.0;
    } else if (*i2 == last) {
      *i1 = -1;
      *i2 = last - 1;
      *w = 0.0;
    }
  }
  return result;
}

// Point i1 takes w of the drag, point i2 (1 - w); in width mode the drag is
// dx + dy added to the widths, neither going below 0. -1 skips a point.
void BSpline::warp(int i1, int i2, double w, double dx, double dy, int widthMode) {
  int count = numKnots - 2;
  const int index[2] = {i1, i2};
  const double share[2] = {w, 1.0 - w};
  for (int j = 0; j < 2; j++) {
    if (index[j] < 0 || index[j] >= count) continue;
    BSRatPoint& p = points[index[j]];
    if (widthMode == 1) {
      p.width = std::max(0.0, p.width + share[j] * (dx + dy));
    } else {
      p.x += share[j] * dx;
      p.y += share[j] * dy;
    }
  }
  dirty = 1;
}
