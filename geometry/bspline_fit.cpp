// Stroke fitting: the points of a drawn stroke (x, y, width) to one
// variable-width cubic B-spline within a distance tolerance (scene units).
//
// - Chord-length parameters: s_0 = 0, s_i = s_(i-1) + |P_i - P_(i-1)|,
//   t_i = s_i / S with S = s_last (S floored at 1e-7).
// - Each range first..last gets a quadratic through its end points whose middle
//   point is the least-squares fit, Q1 = sum(a R) / (2 sum(a^2)), a = t (1 - t);
//   ranges of fewer than 3 intervals are straight lines. A range whose worst
//   point lies farther than the tolerance is split there (in the middle when the
//   worst point is within 3 of an end); ranges are worked off an explicit stack.
// - Neighbouring segments are made tangent at their joint when that moves the
//   joint by at most the tolerance; other joins stay corners.
// - The chain is merged into one B-spline: a corner gives a triple knot, a
//   smooth join a double or single knot, or no knot where the two cubics are
//   one polynomial; knot intervals follow the ratio of the handle lengths.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bezcurve.h"
#include "bspline.h"
#include "tolerances.h"

namespace {

// Squared distances (scene units^2) below this count as zero.
constexpr double zero_dist_sq = 1e-7;
// Lengths (scene units) below this count as zero.
constexpr double zero_length = 1e-7;
// Largest turn (radians) at a join that is still smooth.
constexpr double smooth_angle = 0.001;
// Floor of a range's total chord length, so that 1 / S stays finite.
constexpr double min_chord_total = 1e-7;
// 2 sum(a^2) below this leaves the quadratic's middle point undefined.
constexpr double min_normal_sum = 1e-12;
// A worst point this close to either end of its range splits the range in the middle.
constexpr int end_split_margin = 3;
// Ranges of fewer intervals than this become straight lines.
constexpr int min_fit_intervals = 3;

double lengthOf(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// post: out[i] = s_i = sum of |P_j - P_(j-1)| for j in 1 .. i (out[0] = 0), the
// chord length from P_0 to P_i; a range's parameters are differences of these.
void chordLengths(const SimplePoint3D* pts, int n, double* out) {
  double s = 0.0;
  out[0] = 0.0;
  for (int i = 1; i < n; ++i) {
    s += lengthOf(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    out[i] = s;
  }
}

// Copies the stroke without consecutive duplicates: a point closer than
// zero_length to the previous kept point is dropped, since zero-length chords
// give zero-length handles and so zero knot intervals in the merge.
std::vector<SimplePoint3D> withoutRepeats(const SimplePoint3D* pts, int count) {
  std::vector<SimplePoint3D> kept;
  kept.reserve(count);
  for (int i = 0; i < count; ++i) {
    if (!kept.empty() &&
        lengthOf(pts[i].x - kept.back().x, pts[i].y - kept.back().y) < zero_length)
      continue;
    kept.push_back(pts[i]);
  }
  return kept;
}

void setBSPoint(BSRatPoint& p, double x, double y, double width) {
  p.x = x;
  p.y = y;
  p.weight = 1.0;
  p.width = width;
}

void setBSPoint(BSRatPoint& p, const BezPoint& q) { setBSPoint(p, q.x, q.y, q.width); }

// Whether the join of q's end and n's start is smooth; *outW receives the
// handle ratio |N.P1 - N.P0| / |Q.P3 - Q.P2|. A zero-length handle makes a
// corner: its ratio is 0 or unbounded and would give a zero or infinite interval.
bool isSmoothJoin(const BezCurve* q, const BezCurve* n, double* outW) {
  const BezPoint& q2 = q->points[2];
  const BezPoint& q3 = q->points[3];
  const BezPoint& n0 = n->points[0];
  const BezPoint& n1 = n->points[1];
  double inLength = lengthOf(q3.x - q2.x, q3.y - q2.y);
  double outLength = lengthOf(n1.x - n0.x, n1.y - n0.y);
  if (!(inLength >= zero_length) || !(outLength >= zero_length)) return false;
  double w = outLength / inLength;
  *outW = w;
  if (!(w > 0.0) || !std::isfinite(w)) return false;
  double ex = n0.x + (n0.x - q2.x) * w - n1.x;
  double ey = n0.y + (n0.y - q2.y) * w - n1.y;
  if (!(ex * ex + ey * ey < zero_dist_sq)) return false;
  return std::fabs(BSpline::handleTurn(q2.x, q2.y, q3.x, q3.y, n1.x, n1.y)) < smooth_angle;
}

// Relinks the chain in increasing startIndex (stable); returns false, the chain
// unchanged, when a start index is not below count.
bool sortChainByStart(BezCurve** list, int count) {
  std::vector<BezCurve*> segs;
  for (BezCurve* s = *list; s; s = s->next) {
    if (s->startIndex >= count) return false;
    segs.push_back(s);
  }
  std::stable_sort(segs.begin(), segs.end(), [](const BezCurve* a, const BezCurve* b) {
    return a->startIndex < b->startIndex;
  });
  for (size_t i = 0; i + 1 < segs.size(); ++i) segs[i]->next = segs[i + 1];
  segs.back()->next = nullptr;
  *list = segs.front();
  return true;
}

// Sums of the quadratic fit's normal equation over its points: a^2 and a R for
// x, y and width, a = t u, R = P - u^2 Q0 - t^2 Q2, u = 1 - t.
struct NormalSums {
  double aa = 0.0, ax = 0.0, ay = 0.0, aw = 0.0;
  void add(double t, const SimplePoint3D& p, const SimplePoint3D& q0, const SimplePoint3D& q2) {
    double u = 1.0 - t;
    double a = t * u;
    aa += a * a;
    ax += a * (p.x - u * u * q0.x - t * t * q2.x);
    ay += a * (p.y - u * u * q0.y - t * t * q2.y);
    aw += a * (p.value - u * u * q0.value - t * t * q2.value);
  }
};

// The quadratic fit of first..last (see BezCurve::fitToPointListDeg2) with the
// chord lengths of the points given as chord[i - first]; params is scratch.
int fitQuadratic(BezCurve* seg, SimplePoint3D* pts, int first, int last, double tol,
                 const double* chord, std::vector<double>& params) {
  int n = last - first + 1;
  if (n <= 3) return last;
  params.resize(n);
  // s_i - s_first: independent differences, so the loop carries no running sum.
  for (int i = 0; i < n; ++i) params[i] = chord[i] - chord[0];
  double total = params[n - 1];
  if (total < min_chord_total) total = min_chord_total;
  double invTotal = 1.0 / total;

  const SimplePoint3D& q0 = pts[first];
  const SimplePoint3D& q2 = pts[last];
  // R = P - u^2 Q0 - t^2 Q2 = 2 a Q1 at the fit; normal equation sum(a R) = 2 Q1 sum(a^2).
  NormalSums sums;
  for (int i = 0; i < n; ++i) sums.add(params[i] * invTotal, pts[first + i], q0, q2);
  double sumAA = sums.aa, sumAX = sums.ax, sumAY = sums.ay, sumAW = sums.aw;
  double q1x, q1y, q1w;
  double denom = 2.0 * sumAA;
  if (denom < min_normal_sum) {
    // All points at t = 0 or 1 (a coincident range): Q1 is undefined, take the chord's middle.
    q1x = 0.5 * (q0.x + q2.x);
    q1y = 0.5 * (q0.y + q2.y);
    q1w = 0.5 * (q0.value + q2.value);
  } else {
    q1x = sumAX / denom;
    q1y = sumAY / denom;
    q1w = sumAW / denom;
  }
  const double q[15] = {q0.x, q0.y, 0.0, 1.0, q0.value, q1x, q1y, 0.0, 1.0, q1w,
                        q2.x, q2.y, 0.0, 1.0, q2.value};
  seg->degree = 3;
  seg->setPointsFromDeg2(q);

  int splitIndex = last;
  double err = seg->getError(pts, first, last, params.data(), invTotal, &splitIndex);
  return err <= tol ? -1 : splitIndex;
}

}  // namespace

// pre: first < last, all within pts.
// post: this segment is the cubic form of the quadratic through points first and
// last (x, y, width; weights 1) whose middle point Q1 minimises
// sum_i |B(t_i) - P_i|^2; returns -1 when getError <= tol, else the split index.
int BezCurve::fitToPointListDeg2(SimplePoint3D* pts, int first, int last, double tol) {
  if (last - first + 1 <= 3) return last;
  std::vector<double> chord(last - first + 1);
  chordLengths(pts + first, last - first + 1, chord.data());
  std::vector<double> params;
  return fitQuadratic(this, pts, first, last, tol, chord.data(), params);
}

// err = max_i |P_i - C(params[i - first] invTotal)| over first..last (scene units);
// *splitIndex = the first i reaching it, or (first + last) / 2 when that i lies
// within 3 of either end.
double BezCurve::getError(SimplePoint3D* pts, int first, int last, double* params,
                          double invTotal, int* splitIndex) {
  update(lastScale);  // the power basis, refreshed once for the whole range
  const double* c = power;
  // Weights all 1 (every fitted segment): the weight sum is exactly 1 at every t.
  bool unitWeight = degree == 3 && c[8] == 0.0 && c[9] == 0.0 && c[10] == 0.0 && c[11] == 1.0;
  // |P_i - C(t_i)|^2 with C(t) as getXYFromT gives it: Horner on the power basis,
  // divided by the weight sum.
  auto distSqAt = [&](int i) {
    double t = params[i - first] * invTotal;
    double x = 0.0, y = 0.0;
    if (unitWeight) {
      x = ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
      y = ((c[4] * t + c[5]) * t + c[6]) * t + c[7];
    } else {
      getXYFromT(&x, &y, t);
    }
    double dx = x - pts[i].x, dy = y - pts[i].y;
    return dx * dx + dy * dy;
  };
  // Two interleaved running maxima (even and odd offsets from first), each
  // keeping its first index; the first index of the overall maximum is the
  // smaller index of the two when they hold the same value.
  double max0 = -1.0, max1 = -1.0;
  int index0 = first, index1 = first;
  int i = first;
  for (; i + 1 <= last; i += 2) {
    double d0 = distSqAt(i);
    double d1 = distSqAt(i + 1);
    if (d0 > max0) {
      max0 = d0;
      index0 = i;
    }
    if (d1 > max1) {
      max1 = d1;
      index1 = i + 1;
    }
  }
  if (i <= last) {
    double d0 = distSqAt(i);
    if (d0 > max0) {
      max0 = d0;
      index0 = i;
    }
  }
  double worstSq = max0;
  int worst = index0;
  if (max1 > max0 || (max1 == max0 && index1 < index0)) {
    worstSq = max1;
    worst = index1;
  }
  if (last - worst <= end_split_margin || worst - first <= end_split_margin)
    worst = (first + last) / 2;
  *splitIndex = worst;
  return std::sqrt(worstSq);
}

double BSpline::handleTurn(double x1, double y1, double x2, double y2, double x3, double y3) {
  double ax = x2 - x1, ay = y2 - y1;
  double bx = x3 - x2, by = y3 - y2;
  double cross = ax * by - ay * bx;
  double dot = ax * bx + ay * by;
  if (cross * cross + dot * dot < fit_no_angle_sq) return 0.0;  // a vanishing direction has no angle
  return std::atan2(cross, dot);
}

// Fits first..last and pushes the accepted segments onto the front of *list.
// Ranges wait on an explicit stack (a long stroke splits about n / 4 deep); the
// right part of a split is worked first, so the pushes run from the end of the
// stroke backwards and the list comes out in point order.
void getBeziersFromPointListRecursiveHelp(BezCurve** list, SimplePoint3D* pts, int /*count*/,
                                          int first, int last, double tolerance) {
  // Chord lengths once for the whole range; each fit takes differences of them.
  std::vector<double> chord(last >= first ? last - first + 1 : 1);
  chordLengths(pts + first, last - first + 1, chord.data());
  std::vector<double> params;  // scratch of every fit
  std::vector<std::pair<int, int>> ranges;
  ranges.emplace_back(first, last);
  while (!ranges.empty()) {
    auto [lo, hi] = ranges.back();
    ranges.pop_back();
    BezCurve* seg = new BezCurve();
    seg->startIndex = lo;
    int split = -1;
    if (hi - lo < min_fit_intervals)
      seg->makeLine(pts[lo].x, pts[lo].y, pts[lo].value, pts[hi].x, pts[hi].y, pts[hi].value);
    else
      split = fitQuadratic(seg, pts, lo, hi, tolerance, chord.data() + (lo - first), params);
    if (split == -1 || split - lo < 1 || hi - split < 1) {
      seg->next = *list;
      *list = seg;
      continue;
    }
    delete seg;
    ranges.emplace_back(lo, split);
    ranges.emplace_back(split, hi);
  }
}

int getBeziersFromPointListRecursive(BezCurve** list, SimplePoint3D* pts, int count,
                                     double tolerance) {
  if (count <= 3) return 0;
  if (*list) {
    printf("ERROR in getBeziersFromPointList(). Initial list must be NULL.\n");
    return 0;
  }
  getBeziersFromPointListRecursiveHelp(list, pts, count, 0, count - 1, tolerance);
  if (!*list) {
    printf("ERROR in getBeziersFromPointList(). Failure to create bezier list.\n");
    return 0;
  }
  if (!sortChainByStart(list, count)) {
    printf("ERROR in getBeziersFromPointList(). Bezier id is invalid.\n");
    delete *list;  // the caller gets no chain on failure, so none may be left behind
    *list = nullptr;
    return 0;
  }
  // A joint may move by at most the tolerance, so corners stay corners.
  for (BezCurve* a = *list; a->next; a = a->next)
    makeContinuous(a, a->next, JOIN_TANGENT, tolerance);
  return 1;
}

// Knot intervals: d is the parameter length of the last merged cubic and the
// next one gets d w, w the ratio of the handle lengths at the join, so that
// the first derivative is continuous there. b is the end knot and c the last
// control point; the last three knots always equal b.
int BSpline::bezToBspline(BezCurve** list) {
  if (!list || !*list) {
    printf("Must pass in a bezier!\n");
    return 0;
  }
  BezCurve* q = *list;
  if (q->degree != 3) {
    printf("ERROR in BSPline::bezToBspline(). Must be cubic beziers! Degree %d not valid\n",
           q->degree);
    return 0;
  }
  degree = 3;
  setNumKnots(6);
  for (int i = 0; i < 6; ++i) knots[i] = i < 3 ? 0.0 : 1.0;
  for (int i = 0; i < 4; ++i) {
    points[i].x = q->points[i].x;
    points[i].y = q->points[i].y;
    points[i].weight = q->points[i].weight;
    points[i].width = q->points[i].width;
  }
  double d = 1.0, b = 1.0;
  int c = 3;
  for (BezCurve* n = q->next; n; q = n, n = n->next) {
    if (std::fabs(q->points[3].x - n->points[0].x) >= zero_length ||
        std::fabs(q->points[3].y - n->points[0].y) >= zero_length) {
      dirty = 1;
      *list = n;
      return 2;
    }
    double w = 0.0;
    bool smooth = isSmoothJoin(q, n, &w);
    // The next interval must be a positive, finite length: the knot formulas divide by b - F.
    double f = knots[numKnots - 1];
    double nextB = f + d * w;
    if (smooth && !(nextB > f && std::isfinite(nextB))) smooth = false;
    if (!smooth) {
      b += 1.0;
      d = 1.0;
      setNumKnots(numKnots + 3);
      for (int i = 1; i <= 3; ++i) {
        knots[numKnots - i] = b;
        setBSPoint(points[c + i], n->points[i]);
      }
      c += 3;
      continue;
    }
    d *= w;
    b = nextB;
    double k4 = knots[numKnots - 4], k5 = knots[numKnots - 5], k6 = knots[numKnots - 6];
    const BezPoint& n1 = n->points[1];
    const BezPoint& n2 = n->points[2];
    const BezPoint& n3 = n->points[3];
    // M: P(c-2), P(c-1) carried on to b; U: N.P2, N.P1 carried back to F. Equal when C2.
    double mx = ((f - b) * points[c - 2].x + (b - k5) * points[c - 1].x) / (f - k5);
    double my = ((f - b) * points[c - 2].y + (b - k5) * points[c - 1].y) / (f - k5);
    double ux = ((k4 - f) * n2.x + (b - k4) * n1.x) / (b - f);
    double uy = ((k4 - f) * n2.y + (b - k4) * n1.y) / (b - f);
    if ((ux - mx) * (ux - mx) + (uy - my) * (uy - my) >= zero_dist_sq) {
      // Double knot at F: C1 only.
      setNumKnots(numKnots + 2);
      for (int i = 1; i <= 3; ++i) knots[numKnots - i] = b;
      setBSPoint(points[c], n1);
      setBSPoint(points[c + 1], n2);
      setBSPoint(points[c + 2], n3);
      c += 2;
      continue;
    }
    double hx = ((f - b) * points[c - 3].x + (b - k6) * points[c - 2].x) / (f - k6);
    double hy = ((f - b) * points[c - 3].y + (b - k6) * points[c - 2].y) / (f - k6);
    double jx = ((k4 - f) * n3.x + (b - k4) * n2.x) / (b - f);
    double jy = ((k4 - f) * n3.y + (b - k4) * n2.y) / (b - f);
    double gx = jx - ((f - b) * hx + (b - k5) * mx) / (f - k5);
    double gy = jy - ((f - b) * hy + (b - k5) * my) / (f - k5);
    if (gx * gx + gy * gy >= zero_dist_sq) {
      // Single knot at F: C2.
      double uWidth = ((k4 - f) * n2.width + (b - k4) * n1.width) / (b - f);
      setNumKnots(numKnots + 1);
      for (int i = 1; i <= 3; ++i) knots[numKnots - i] = b;
      setBSPoint(points[c - 1], ux, uy, uWidth);
      setBSPoint(points[c], n2);
      setBSPoint(points[c + 1], n3);
      c += 1;
      continue;
    }
    // The two cubics are one polynomial: F is removed.
    double hWidth =
        ((b - k6) * points[c - 2].width + (f - b) * points[c - 3].width) / (f - k6);
    double jWidth = ((b - k4) * n2.width + (k4 - f) * n3.width) / (b - f);
    for (int i = 1; i <= 3; ++i) knots[numKnots - i] = b;
    setBSPoint(points[c - 2], hx, hy, hWidth);
    setBSPoint(points[c - 1], jx, jy, jWidth);
    setBSPoint(points[c], n3);
  }
  dirty = 1;
  *list = nullptr;
  return 1;
}

// pre: pts holds count stroke points (x, y, width).
// post: 1 and this curve the fit (degree, knots, x, y, weight, width of the
// control points), or 0 with a line on stdout when the fit or merge failed.
int BSpline::fitToPointList(SimplePoint3D* pts, int count, double tolerance) {
  if (!pts || count <= 3) return 0;
  std::vector<SimplePoint3D> kept = withoutRepeats(pts, count);
  int keptCount = static_cast<int>(kept.size());
  if (keptCount <= 3) return 0;  // fewer than 4 distinct points: refused like a short stroke
  BezCurve* chain = nullptr;
  if (!getBeziersFromPointListRecursive(&chain, kept.data(), keptCount, tolerance)) return 0;
  if (!chain) {
    printf("Error in BSpline::fitToPointList(). No Beziers could be made with the points "
           "supplied.\n");
    return 0;
  }
  BezCurve* rest = chain;
  int merged = bezToBspline(&rest);
  delete chain;  // the whole chain from its head: rest points into it after a break
  if (merged != 1) {
    // 0: bad input; 2: a break in the chain, the curve would miss its end.
    printf("Error in BSpline::fitToPointList(). Could not merge Beziers into a B-spline\n");
    return 0;
  }
  dirty = 1;
  return 1;
}
