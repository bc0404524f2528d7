// Rational cubic Bezier segment with per-point weight and width.
//
// - Curve: C(t) = sum_i B_i(t) w_i P_i / sum_i B_i(t) w_i, t in [0, 1], B_i the
//   cubic Bernstein polynomials; the width is the plain (unweighted) Bernstein sum.
// - The four cubics x*w, y*w, w and width are kept in power basis and evaluated
//   by Horner's scheme.
// - The polyline count follows the largest second difference of the control
//   values: n = sqrt(|6 * max second difference| * scale * 10 / 8), 4..100.
// - Line tests substitute the curve into the implicit line a x + b y + c = 0,
//   giving a cubic in t whose real roots in [0, 1] are the crossings.
#include "bezcurve.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "bspline.h"
#include "solver.h"
#include "tolerances.h"

namespace {

constexpr double scale_tolerance = 1e-7;   // view scales closer than this count as equal
constexpr double segment_widen = 1e-7;     // the segment test widens its ends by this
constexpr double handle_tolerance = 1e-7;  // shorter handle lines count as length 1
constexpr double on_line_tolerance = 1e-7; // curve-to-line distance counted as lying on it
constexpr double line_point_tolerance = 1e-7;  // two line points closer than this give no line
// Coefficients of t^3, t^2 and t of the cubic along a line that are rounding
// leftovers (a straight or quadratic segment, whose higher terms cancel only up to
// rounding) are set to 0; kept, they make the solver treat the cubic as one with
// a leading coefficient ~1e-15 and a root near 1e15. A coefficient counts as one
// when it is
// - below 1e-12 of sum_k |c_k|: on [0, 1] dropping it changes the cubic by at most
//   1e-12 of its own scale, so a simple root moves by about that fraction of the
//   parameter range; or
// - below 64 DBL_EPSILON times the size of the terms it was formed from (control
//   values up to 8 max |v_i| per power-basis coefficient, then the line's a and b):
//   the rounding error of its own computation, so it carries no information.
constexpr double negligible_coefficient = 1e-12;
constexpr double rounding_noise = 64.0 * DBL_EPSILON;
constexpr int min_seg_pts = 4;

// Coefficients p[0..3] of t^3, t^2, t, 1.
double horner(const double* p, double t) { return ((p[0] * t + p[1]) * t + p[2]) * t + p[3]; }

// Power basis of the Bernstein sum with values a, b, c, d at the four points.
void toPowerBasis(double a, double b, double c, double d, double* out) {
  out[0] = -a + 3.0 * b - 3.0 * c + d;
  out[1] = 3.0 * a - 6.0 * b + 3.0 * c;
  out[2] = 3.0 * b - 3.0 * a;
  out[3] = a;
}

// Of the two second differences of four values, the one of larger magnitude, times 6.
double largestSecondDifference(double v0, double v1, double v2, double v3) {
  double d1 = v2 - 2.0 * v1 + v0;
  double d2 = v3 - 2.0 * v2 + v1;
  return 6.0 * (std::fabs(d1) > std::fabs(d2) ? d1 : d2);
}

bool inRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// One point of the elevated cubic from the quadratic's points q (x, y, z,
// weight, width each) blended by f. A blended weight near 0 has no Cartesian
// point; the coordinates are then blended as they are.
void elevatePoint(const double (&q)[15], const double* f, double* out) {
  double w = f[0] * q[3] + f[1] * q[8] + f[2] * q[13];
  bool homogeneous = std::fabs(w) >= min_weight_sum;
  for (int k = 0; k < 5; k++) {
    double sum = 0.0;
    for (int j = 0; j < 3; j++) {
      bool weighted = homogeneous && k < 3;
      sum += f[j] * q[5 * j + k] * (weighted ? q[5 * j + 3] : 1.0);
    }
    out[k] = (homogeneous && k < 3) ? sum / w : sum;
  }
}

void moveXY(BezPoint& p, double x, double y) {
  p.x = x;
  p.y = y;
}

}  // namespace

BezCurve::BezCurve() {}

BezCurve::~BezCurve() {
  delete[] segPts;
  // Unlink before deleting so each destructor sees an empty chain: the depth of
  // the call stack stays constant however long the chain is.
  BezCurve* p = next;
  next = nullptr;
  while (p != nullptr) {
    BezCurve* rest = p->next;
    p->next = nullptr;
    delete p;
    p = rest;
  }
}

void BezCurve::setPoint(int i, double x, double y, double z, double w, double width) {
  if (i < 0 || i > degree) {
    printf("Error in BezCurve::setPoint(). location %d greater than degree %d of curve.\n", i,
           degree);
    return;
  }
  points[i].width = width;
  setPoint(i, x, y, z, w);
}

void BezCurve::setPoint(int i, double x, double y, double z, double w) {
  if (i < 0 || i > degree) {
    printf("Error in BezCurve::setPoint(). location %d greater than degree %d of curve.\n", i,
           degree);
    return;
  }
  BezPoint& p = points[i];
  p.x = x;
  p.y = y;
  p.z = z;
  p.weight = w;
  dirty = 1;
}

void BezCurve::setPoints(const double (&v)[20]) {
  if (degree != 3) {
    printf("Error in BezCurve::setPoints(). Must be a degree three curve to call this function.\n");
    return;
  }
  for (int i = 0; i < 4; i++) {
    const double* s = v + 5 * i;
    points[i] = BezPoint{s[0], s[1], s[2], s[3], s[4]};
  }
  dirty = 1;
}

void BezCurve::setPoints(const double (&v)[16]) {
  if (degree != 3) {
    printf("Error in BezCurve::setPoints(). Must be a degree three curve to call this function.\n");
    return;
  }
  for (int i = 0; i < 4; i++) {
    const double* s = v + 4 * i;
    points[i] = BezPoint{s[0], s[1], s[2], s[3], points[i].width};
  }
  dirty = 1;
}

void BezCurve::setPointsFromDeg2(const double (&q)[15]) {
  if (degree != 3) {
    printf("Error in BezCurve::setPoints(). Must be a degree three curve to call this function.\n");
    return;
  }
  // Degree elevation of the homogeneous points (w x, w y, w z, w) and of the
  // unweighted width: E0 = Q0, E1 = Q0/3 + 2Q1/3, E2 = 2Q1/3 + Q2/3, E3 = Q2.
  // For equal weights this is the same blend of x, y and z themselves.
  static const double inner[2][3] = {{1.0 / 3.0, 2.0 / 3.0, 0.0}, {0.0, 2.0 / 3.0, 1.0 / 3.0}};
  double c[20];
  for (int k = 0; k < 5; k++) {
    c[k] = q[k];  // the ends are copied exactly
    c[15 + k] = q[10 + k];
  }
  elevatePoint(q, inner[0], c + 5);
  elevatePoint(q, inner[1], c + 10);
  setPoints(c);
}

void BezCurve::makeLine(double x0, double y0, double width0, double x1, double y1,
                        double width1) {
  degree = 3;
  for (int i = 0; i < 4; i++) {
    double f = i / 3.0;
    points[i] = BezPoint{x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, 0.0, 1.0,
                         width0 + (width1 - width0) * f};
  }
  // The ends exactly as given (no rounding through f).
  points[3] = BezPoint{x1, y1, 0.0, 1.0, width1};
  dirty = 1;
}

void BezCurve::makeLine(double x0, double y0, double x1, double y1) {
  makeLine(x0, y0, 1.0, x1, y1, 1.0);
}

void BezCurve::update(double scale) {
  if (scale > 0.0) calcNumSegPts(scale);
  if (dirty) forceUpdate();
}

void BezCurve::forceUpdate() {
  if (degree == 3) calcPowerBasis();
  calcBBox();
  createSegPts();
  dirty = 0;
}

void BezCurve::ensureSegPts() {
  if (segCapacity >= segCount && segPts) return;
  // The new buffer first: when it cannot be had, the old one and its capacity
  // stay as they were (and dirty stays set, so the next update builds again).
  const int capacity = segCount < 1 ? 1 : segCount;
  SimplePoint3D* grown = new SimplePoint3D[capacity];
  delete[] segPts;
  segPts = grown;
  segCapacity = capacity;
}

SimplePoint3D* BezCurve::getSegPts(double scale, int* count) {
  update(scale);
  ensureSegPts();  // degree -1 builds none: its polyline is the default points
  *count = segCount;
  return segPts;
}

void BezCurve::calcPowerBasis() {
  const BezPoint* p = points;
  toPowerBasis(p[0].x * p[0].weight, p[1].x * p[1].weight, p[2].x * p[2].weight,
               p[3].x * p[3].weight, power);
  toPowerBasis(p[0].y * p[0].weight, p[1].y * p[1].weight, p[2].y * p[2].weight,
               p[3].y * p[3].weight, power + 4);
  toPowerBasis(p[0].weight, p[1].weight, p[2].weight, p[3].weight, power + 8);
  toPowerBasis(p[0].width, p[1].width, p[2].width, p[3].width, power + 12);
}

int BezCurve::polylineCount(const BezPoint (&p)[4], double scale) {
  double dx = largestSecondDifference(p[0].x, p[1].x, p[2].x, p[3].x);
  double dy = largestSecondDifference(p[0].y, p[1].y, p[2].y, p[3].y);
  double dw = largestSecondDifference(p[0].width, p[1].width, p[2].width, p[3].width);
  double n = std::sqrt(std::sqrt(dx * dx + dy * dy + dw * dw) * scale * 10.0 / 8.0);
  // Clamp before converting: a huge or NaN n has no int value. NaN (non-finite
  // control values) takes the minimum.
  if (n >= bez_max_seg_pts) return bez_max_seg_pts;
  if (n >= min_seg_pts) return static_cast<int>(n);
  return min_seg_pts;
}

void BezCurve::calcNumSegPts(double scale) {
  if (std::fabs(scale - lastScale) < scale_tolerance && !dirty) return;
  lastScale = scale;
  const int count = polylineCount(points, scale);
  // The clamped count is compared, so zooming beyond 100 points rebuilds nothing.
  if (count != segCount) dirty = 1;
  segCount = count;
}

void BezCurve::createSegPts() {
  if (degree == -1) {
    printf("Error: cannot make segments from a bez curve of degree -1\n");
    return;
  }
  ensureSegPts();
  int n = segCount;
  double step = 1.0 / (n - 1);
  // The ends are the curve's own end points C(0) = P0 and C(1) = P3.
  segPts[0] = SimplePoint3D{points[0].x, points[0].y, points[0].width};
  for (int i = 1; i < n - 1; i++) {
    double t = i * step;
    double w = horner(power + 8, t);
    if (std::fabs(w) < min_weight_sum) w = 1.0;  // a vanishing weight sum: no division by ~0
    segPts[i] = SimplePoint3D{horner(power, t) / w, horner(power + 4, t) / w,
                              horner(power + 12, t)};
  }
  segPts[n - 1] = SimplePoint3D{points[3].x, points[3].y, points[3].width};
}

void BezCurve::calcBBox() {
  minX = maxX = points[0].x;
  minY = maxY = points[0].y;
  double widest = points[0].width;
  for (int i = 1; i < 4; i++) {
    const BezPoint& p = points[i];
    minX = std::fmin(minX, p.x);
    maxX = std::fmax(maxX, p.x);
    minY = std::fmin(minY, p.y);
    maxY = std::fmax(maxY, p.y);
    widest = std::fmax(widest, p.width);
  }
  // The stroke may reach a full width beyond its control hull.
  minX -= widest;
  minY -= widest;
  maxX += widest;
  maxY += widest;
}

void BezCurve::getXYFromT(double* x, double* y, double t) {
  update(lastScale);
  if (degree != 3) {
    printf("Error in BezCurve::getXYFromT(). Degree: %d not supported.  Only degree 3 is "
           "supported for this function.\n",
           degree);
    printInfo();
    return;
  }
  double w = horner(power + 8, t);
  if (std::fabs(w) < min_weight_sum) w = 1.0;  // a vanishing weight sum: no division by ~0
  *x = horner(power, t) / w;
  *y = horner(power + 4, t) / w;
}

double BezCurve::getBSplineTValue(double t) {
  // pre: the owner has knots up to segIndex + 3; an index beyond them has no position.
  if (owner == nullptr || segIndex < 0 || segIndex + 3 >= owner->numKnots) {
    printf("There isn't a position for this bezier.\n");
    return -1.0;
  }
  double k0 = owner->knots[segIndex + 2];
  double k1 = owner->knots[segIndex + 3];
  return k0 + (k1 - k0) * t;
}

int BezCurve::boundBoxIntersect(double x0, double y0, double x1, double y1) {
  update(lastScale);
  if (x0 > maxX || y0 > maxY || x1 < minX || y1 < minY) return 0;
  return 1;
}

int BezCurve::getBoxIntersect(double x0, double y0, double x1, double y1) {
  if (!boundBoxIntersect(x0, y0, x1, y1)) return 0;
  for (int i = 0; i < 4; i += 3) {
    if (inRange(points[i].x, x0, x1) && inRange(points[i].y, y0, y1)) return 1;
  }
  double roots[3];
  int count = 0;
  // Sides as segments, lower-left end first: left, top, right, bottom.
  if (getLineSegmentIntersectImp(x0, y0, x0, y1, roots, &count)) return 1;
  if (getLineSegmentIntersectImp(x0, y1, x1, y1, roots, &count)) return 1;
  if (getLineSegmentIntersectImp(x1, y0, x1, y1, roots, &count)) return 1;
  if (getLineSegmentIntersectImp(x0, y0, x1, y0, roots, &count)) return 1;
  return 0;
}

// Implicit line L(x, y) = a x + b y + c, a = y1 - y2, b = x2 - x1, c = x1 y2 - y1 x2.
// On the curve, W(t) L(C(t)) = a Xw(t) + b Yw(t) + c W(t), a cubic in t whose roots
// in [0, 1] are the crossings (for weights all 1, W = 1). It is formed as
// a (Xw - x1 W) + b (Yw - y1 W), the same cubic, so that the constant term is
// a (x0 - x1) + b (y0 - y1) for unit weights: differences of nearby coordinates
// instead of the products x1 y2 - y1 x2, which lose the digits of a short
// segment far from the origin.
// post: 1 with *count > 0: roots[0 .. *count - 1] written by the solver;
//       1 with *count == 0: the segment lies on the line (no roots);
//       0: no crossing with t in [0, 1] (*count 0 when no roots were written).
int BezCurve::getLineIntersectImp(double x1, double y1, double x2, double y2, double* roots,
                                  int* count) {
  *count = 3;
  update(lastScale);
  // An empty segment has no expansion (its power basis is not that of any curve).
  if (degree != 3) {
    *count = 0;
    return 0;
  }
  double a = y1 - y2;
  double b = x2 - x1;
  // Two coincident points define no line: a = b = 0 would make every curve "lie on" it.
  if (std::sqrt(a * a + b * b) < line_point_tolerance) {
    *count = 0;
    return 0;
  }
  double coeffs[4];
  for (int k = 0; k < 4; k++)
    coeffs[3 - k] = a * (power[k] - x1 * power[8 + k]) + b * (power[4 + k] - y1 * power[8 + k]);
  // |W L(C(t))| <= sum |c_k| on [0, 1]: a cubic this small everywhere is the
  // curve lying on the line (up to rounding), which has no roots to report.
  double bound = std::fabs(coeffs[0]) + std::fabs(coeffs[1]) + std::fabs(coeffs[2]) +
                 std::fabs(coeffs[3]);
  if (bound <= on_line_tolerance * std::sqrt(a * a + b * b)) {
    *count = 0;
    return 1;
  }
  double maxXw = 0.0, maxYw = 0.0, maxW = 0.0;
  for (const BezPoint& p : points) {
    maxXw = std::fmax(maxXw, std::fabs(p.x * p.weight));
    maxYw = std::fmax(maxYw, std::fabs(p.y * p.weight));
    maxW = std::fmax(maxW, std::fabs(p.weight));
  }
  double noise = rounding_noise * (std::fabs(a) * (maxXw + std::fabs(x1) * maxW) +
                                   std::fabs(b) * (maxYw + std::fabs(y1) * maxW));
  double negligible = std::fmax(negligible_coefficient * bound, noise);
  for (int k = 1; k <= 3; k++) {
    if (std::fabs(coeffs[k]) < negligible) coeffs[k] = 0.0;
  }
  // Otherwise a solver failure means a non-zero constant: the line misses, and
  // the solver wrote no roots.
  if (solver.solve(coeffs, count, roots) != 0) {
    *count = 0;
    return 0;
  }
  for (int i = 0; i < *count; i++) {
    if (roots[i] != not_real_root && inRange(roots[i], 0.0, 1.0)) return 1;
  }
  return 0;
}

int BezCurve::getLineSegmentIntersectImp(double x0, double y0, double x1, double y1,
                                         double* roots, int* count) {
  // The crossings are those of the segment's own line: moving its ends out by
  // (1e-7, 1e-7) would tilt every line not at 45 degrees and lose a curve lying
  // on it. A segment of zero length has no line of its own and takes the
  // diagonal through its widened ends; so does one shorter than the line test's
  // smallest line (two points closer than 1e-7 define none).
  bool isPoint = std::hypot(x1 - x0, y1 - y0) < line_point_tolerance;
  double lx0 = x0, ly0 = y0, lx1 = x1, ly1 = y1;
  // The box of the segment is widened so that a crossing exactly at an end is
  // not lost to rounding.
  x0 -= segment_widen;
  y0 -= segment_widen;
  x1 += segment_widen;
  y1 += segment_widen;
  if (isPoint) {
    lx0 = x0;
    ly0 = y0;
    lx1 = x1;
    ly1 = y1;
  }
  if (!getLineIntersectImp(lx0, ly0, lx1, ly1, roots, count)) return 0;
  if (*count == 0) {
    // The curve lies on the line: it meets the segment when its extent, that
    // of its polyline, overlaps the segment's box.
    ensureSegPts();
    double lx = segPts[0].x, hx = lx, ly = segPts[0].y, hy = ly;
    for (int i = 1; i < segCount; i++) {
      lx = std::fmin(lx, segPts[i].x);
      hx = std::fmax(hx, segPts[i].x);
      ly = std::fmin(ly, segPts[i].y);
      hy = std::fmax(hy, segPts[i].y);
    }
    return (lx <= x1 && hx >= x0 && ly <= y1 && hy >= y0) ? 1 : 0;
  }
  for (int i = 0; i < *count; i++) {
    double t = roots[i];
    if (t == not_real_root || !inRange(t, 0.0, 1.0)) continue;
    double x = 0.0, y = 0.0;
    getXYFromT(&x, &y, t);
    if (inRange(x, x0, x1) && inRange(y, y0, y1)) return 1;
  }
  return 0;
}

void BezCurve::printInfo() {
  printf("%d\n", degree);
  for (const BezPoint& p : points)
    printf("%f  %f  %f  %f  %f\n", p.x, p.y, p.z, p.weight, p.width);
}

// J = a's last point = b's first point, H1 = a's third point, H2 = b's second point.
// u = (H2 - H1) / |H2 - H1|; o = cross(J - H1, u) / 2 is minus half the signed
// distance of J from the handle line. The handles move by (uy o, -ux o) towards J.
// post: null and nothing changed, or b with a and b marked dirty.
BezCurve* makeContinuous(BezCurve* a, BezCurve* b, Continuity c, double maxJointMove) {
  if (a == nullptr || b == nullptr) return nullptr;
  BezPoint& h1 = a->points[2];
  BezPoint& h2 = b->points[1];
  double jx = a->points[3].x, jy = a->points[3].y;
  double dx = h2.x - h1.x, dy = h2.y - h1.y;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len < handle_tolerance) len = 1.0;  // coincident handles: no direction to divide by
  double ux = dx / len, uy = dy / len;
  double h = ux * (jx - h1.x) + uy * (jy - h1.y);
  // The joint must project between the handles (written to also refuse NaN).
  if (!(h >= handle_tolerance && h <= len)) return nullptr;
  double o = (uy * (jx - h1.x) - ux * (jy - h1.y)) / 2.0;
  double h1x = h1.x + uy * o, h1y = h1.y - ux * o;
  double h2x = h2.x + uy * o, h2y = h2.y - ux * o;
  double njx = jx, njy = jy;
  if (c == JOIN_TANGENT) {
    njx = jx - uy * o;
    njy = jy + ux * o;
  } else if (c == JOIN_MIDPOINT) {
    njx = (h1x + h2x) / 2.0;
    njy = (h1y + h2y) / 2.0;
  }
  // A joint that would move beyond the limit stays a corner (also refuses NaN).
  double move = std::hypot(njx - jx, njy - jy);
  if (!(move <= maxJointMove)) return nullptr;
  moveXY(h1, h1x, h1y);
  moveXY(h2, h2x, h2y);
  moveXY(a->points[3], njx, njy);
  moveXY(b->points[0], njx, njy);
  a->dirty = 1;
  b->dirty = 1;
  return b;
}
