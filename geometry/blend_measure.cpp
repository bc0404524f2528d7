// Segment measures of the shape-blending correspondence.
//
// - bezLength: chord sum of 100 chords over a parameter range of the cubic.
// - bezAng: signed turn of the tangent direction between two parameters, summed
//   over short sub-ranges so that a turn of pi or more is measured whole.
// - findAngle / tangentTurn: atan2(cross, dot) of two direction vectors.
// The cubic is evaluated from the segment's raw control points, weights ignored
// (every curve the system makes has weights 1).
#include <algorithm>
#include <cmath>

#include "blend.h"
#include "tolerances.h"

namespace {

constexpr int length_chords = 100;
// Sub-ranges whose turns bezAng sums: one principal angle over a piece turning
// by about pi flips sign under the least rotation of the piece.
constexpr int turn_steps = 4;
// A control polygon shorter than this share of its coordinates' magnitude is
// rounding noise: its tangents point anywhere.
constexpr double coordinate_noise = 1e-9;
constexpr double no_angle_sq = blend_no_angle_sq;  // cross^2 + dot^2 below it: a vanishing direction

// B(t) = sum_k C(3, k) (1 - t)^(3 - k) t^k P_k from the raw x, y.
void rawPoint(const BezCurve* seg, double t, double* x, double* y) {
  double u = 1.0 - t;
  double b0 = u * u * u, b1 = 3.0 * u * u * t, b2 = 3.0 * u * t * t, b3 = t * t * t;
  const BezPoint* p = seg->points;
  *x = b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x;
  *y = b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y;
}

// B'(t) / 3 = (P1 - P0)(1 - t)^2 + 2t(1 - t)(P2 - P1) + t^2 (P3 - P2).
void rawTangent(const BezCurve* seg, double t, double* x, double* y) {
  double u = 1.0 - t;
  double b0 = u * u, b1 = 2.0 * t * u, b2 = t * t;
  const BezPoint* p = seg->points;
  *x = b0 * (p[1].x - p[0].x) + b1 * (p[2].x - p[1].x) + b2 * (p[3].x - p[2].x);
  *y = b0 * (p[1].y - p[0].y) + b1 * (p[2].y - p[1].y) + b2 * (p[3].y - p[2].y);
}

// Length of the segment's control polygon (scene units).
double polygonLength(const BezCurve* seg) {
  const BezPoint* p = seg->points;
  double total = 0.0;
  for (int k = 0; k < 3; k++) total += std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
  return total;
}

// Largest coordinate magnitude of the segment's control points.
double coordinateMagnitude(const BezCurve* seg) {
  double most = 0.0;
  for (int k = 0; k < 4; k++)
    most = std::max({most, std::fabs(seg->points[k].x), std::fabs(seg->points[k].y)});
  return most;
}

// Signed angle from a to b.
double angleBetween(double ax, double ay, double bx, double by) {
  double cross = ax * by - ay * bx;
  double dot = ax * bx + ay * by;
  if (cross * cross + dot * dot < no_angle_sq) return 0.0;
  return std::atan2(cross, dot);
}

}  // namespace

double bezLength(BezCurve* seg, double t0, double t1) {
  if (seg == nullptr) return 0.0;
  double px = 0.0, py = 0.0;
  rawPoint(seg, t0, &px, &py);
  double sum = 0.0;
  for (int i = 1; i <= length_chords; i++) {
    double x = 0.0, y = 0.0;
    rawPoint(seg, t0 + (t1 - t0) * i / length_chords, &x, &y);
    sum += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));  // chord lengths; no overflow at scene sizes
    px = x;
    py = y;
  }
  return sum;
}

double bezAng(BezCurve* seg, double t0, double t1) {
  if (seg == nullptr) return 0.0;
  // Tangents in units of the polygon length: whether a direction vanishes then
  // depends on the segment's shape, not on its size.
  double size = polygonLength(seg);
  // A point, or a segment no longer than rounding, has no tangent.
  if (!(size > coordinate_noise * coordinateMagnitude(seg))) return 0.0;
  double ax = 0.0, ay = 0.0;
  rawTangent(seg, t0, &ax, &ay);
  double turn = 0.0;
  for (int i = 1; i <= turn_steps; i++) {
    double bx = 0.0, by = 0.0;
    rawTangent(seg, t0 + (t1 - t0) * i / turn_steps, &bx, &by);
    turn += findAngle(ax / size, ay / size, 0.0, 0.0, bx / size, by / size);
    ax = bx;
    ay = by;
  }
  return turn;
}

double findAngle(double x1, double y1, double x2, double y2, double x3, double y3) {
  return angleBetween(x1 - x2, y1 - y2, x3 - x2, y3 - y2);
}

double tangentTurn(double x1, double y1, double x2, double y2, double x3, double y3) {
  return angleBetween(x2 - x1, y2 - y1, x3 - x2, y3 - y2);
}
