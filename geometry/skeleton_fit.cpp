// One bone's joints in a key frame from the points tied to it.
//
// With m the centroid of the points p_i, r their RMS distance from m and
// q_i = (p_i - m) / r, the least-squares map (along, across) ~ G q + g has
//   g = (mean along, mean across)          (the q_i sum to zero),
//   G rows a, c solving C a = mean(q along), C c = mean(q across),
//   C = mean(q q^T), the 2 x 2 covariance of the scaled points (trace 1).
// This is the 3 x 3 normal system of the affine map in (x, y, 1) with the
// constant column decoupled by the centring. The joints in B are then
//   p = m + r G^-1 ((along, across) - g) at (0, 0) and (1, 0).
#include "skeleton_fit.h"

#include <cmath>

namespace {

// |det G| below this share of |a| |c| counts as a map that is not invertible
// (along and across carry the same information).
constexpr double min_map_sine = 1e-9;

constexpr int min_points = 3;  // an affine map of the plane needs three points

bool isFinite(double v) { return std::isfinite(v); }

// The fitted map in scaled coordinates.
struct BoneMap {
  double mx = 0.0, my = 0.0, r = 0.0;  // centroid and RMS radius of the points
  double ax = 0.0, ay = 0.0, a0 = 0.0;  // along  ~ ax qx + ay qy + a0
  double cx = 0.0, cy = 0.0, c0 = 0.0;  // across ~ cx qx + cy qy + c0
};

// Centroid and RMS radius; false for non-finite input or coincident points.
bool centre(const std::vector<_Real3>& X, BoneMap* map) {
  double n = static_cast<double>(X.size());
  for (const _Real3& p : X) {
    if (!isFinite(p.x) || !isFinite(p.y)) return false;
    map->mx += p.x;
    map->my += p.y;
  }
  map->mx /= n;
  map->my /= n;
  double sum_sq = 0.0;
  for (const _Real3& p : X) {
    double dx = p.x - map->mx, dy = p.y - map->my;
    sum_sq += dx * dx + dy * dy;
  }
  map->r = std::sqrt(sum_sq / n);
  // A zero (or vanishing) radius: every point at one place.
  return map->r > 0.0 && isFinite(map->r);
}

// Solves the two 2 x 2 normal systems; false when the points are collinear
// (the smaller principal spread of C below bone_fit_min_spread of the larger)
// or a target is not finite.
bool solveRows(const std::vector<_Real3>& X, const std::vector<_Real2>& Y, BoneMap* map) {
  double n = static_cast<double>(X.size());
  double cxx = 0.0, cxy = 0.0, cyy = 0.0;
  double bax = 0.0, bay = 0.0, bcx = 0.0, bcy = 0.0;
  for (size_t i = 0; i < X.size(); i++) {
    if (!isFinite(Y[i].x) || !isFinite(Y[i].y)) return false;
    double qx = (X[i].x - map->mx) / map->r, qy = (X[i].y - map->my) / map->r;
    cxx += qx * qx;
    cxy += qx * qy;
    cyy += qy * qy;
    bax += qx * Y[i].x;
    bay += qy * Y[i].x;
    bcx += qx * Y[i].y;
    bcy += qy * Y[i].y;
    map->a0 += Y[i].x;
    map->c0 += Y[i].y;
  }
  cxx /= n, cxy /= n, cyy /= n;
  bax /= n, bay /= n, bcx /= n, bcy /= n;
  map->a0 /= n;
  map->c0 /= n;
  // Eigenvalues of C: the larger from the trace and discriminant, the smaller
  // as det / larger (no cancellation).
  double det = cxx * cyy - cxy * cxy;
  double larger = 0.5 * (cxx + cyy + std::hypot(cxx - cyy, 2.0 * cxy));
  if (!(larger > 0.0) || !(det / larger > bone_fit_min_spread * larger)) return false;
  map->ax = (cyy * bax - cxy * bay) / det;
  map->ay = (cxx * bay - cxy * bax) / det;
  map->cx = (cyy * bcx - cxy * bcy) / det;
  map->cy = (cxx * bcy - cxy * bcx) / det;
  return true;
}

// p = m + r G^-1 ((along, across) - g).
void invertAt(const BoneMap& map, double det, double along, double across, double* x,
              double* y) {
  double da = along - map.a0, dc = across - map.c0;
  double qx = (map.cy * da - map.ay * dc) / det;
  double qy = (map.ax * dc - map.cx * da) / det;
  *x = map.mx + map.r * qx;
  *y = map.my + map.r * qy;
}

}  // namespace

int fitBoneJoints(const std::vector<_Real3>& X, const std::vector<_Real2>& Y, double* outX1,
                  double* outY1, double* outX2, double* outY2) {
  if (X.size() != Y.size() || X.size() < static_cast<size_t>(min_points)) return 0;
  BoneMap map;
  if (!centre(X, &map) || !solveRows(X, Y, &map)) return 0;
  // G is invertible when its rows are far from parallel: |a x c| against |a| |c|.
  double det = map.ax * map.cy - map.ay * map.cx;
  double scale = std::hypot(map.ax, map.ay) * std::hypot(map.cx, map.cy);
  if (!(std::fabs(det) > min_map_sine * scale)) return 0;
  double x1, y1, x2, y2;
  invertAt(map, det, 0.0, 0.0, &x1, &y1);
  invertAt(map, det, 1.0, 0.0, &x2, &y2);
  // Guard against overflow in extreme data: never hand out a non-finite joint.
  if (!isFinite(x1) || !isFinite(y1) || !isFinite(x2) || !isFinite(y2)) return 0;
  *outX1 = x1;
  *outY1 = y1;
  *outX2 = x2;
  *outY2 = y2;
  return 1;
}
