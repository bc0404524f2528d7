// B-spline stroke: storage, construction, copy and the bone attachment.
//
// - Knot and point arrays share one capacity, at least bspline_min_capacity and
//   always above numKnots; it grows by doubling.
// - Point slots beyond numKnots - 2 are spare: they keep whatever they held.
// - The segment chain, polyline and bounding box are caches rebuilt behind
//   `dirty` (bspline_eval.cpp).
#include "bspline.h"
#include "flags.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "skeleton.h"

namespace {

// Smallest doubling of bspline_min_capacity that exceeds n.
int capacityFor(int n) {
  int capacity = bspline_min_capacity;
  while (capacity <= n) capacity *= 2;
  return capacity;
}

}  // namespace

BSpline::BSpline() {
  // Held by locals until all three are made: a constructor that throws runs
  // no destructor, so the arrays made before the failing one would be lost.
  auto newKnots = std::make_unique<double[]>(bspline_min_capacity);
  auto newPoints = std::make_unique<BSRatPoint[]>(bspline_min_capacity);
  segPts = new SimplePoint3D[bspline_min_capacity];
  knots = newKnots.release();
  points = newPoints.release();
}

BSpline::BSpline(int degree, int numKnots) : BSpline() {
  // Only cubic curves with at least one span are regular; other requests are
  // reported and still built (as a cubic with the knots asked for).
  if (degree != 3 || numKnots <= 5)
    printf("Serious error in knot constructor d: %d k: %d\n", degree, numKnots);
  setNumKnots(std::max(numKnots, 0));
  std::fill(knots, knots + this->numKnots, 0.0);
}

BSpline::BSpline(BSpline* other) : BSpline() { copy(other); }

BSpline::~BSpline() {
  delete[] knots;
  delete[] points;
  delete[] segPts;
  delete bezList;
}

void BSpline::copy(BSpline* other) {
  if (other == this) return;  // the source would be overwritten while read
  if (other == nullptr) {
    printf("MAJOR ERROR!! BSpline::copy, atempt to copy from a null pointer\n");
    setNumKnots(0);
    return;
  }
  setNumKnots(other->numKnots);  // first: it alone allocates, so a failure changes nothing
  value = other->value;
  degree = other->degree;
  std::copy(other->knots, other->knots + numKnots, knots);
  depth = other->depth;
  for (int i = 0; i < numKnots - 2; i++) {
    BSRatPoint& p = points[i];
    const BSRatPoint& q = other->points[i];
    p.copyShape(q);
    p.alongA = q.alongA;
    p.acrossA = q.acrossA;
    p.alongB = q.alongB;
    p.acrossB = q.acrossB;
  }
  lineColor = other->lineColor;
  fadeColor = other->fadeColor;
  fadeFactor = other->fadeFactor;
  fullWidth = other->fullWidth;
  endWidth = other->endWidth;
  flags = other->flags;
  delete bezList;
  bezList = nullptr;
  dirty = 1;
}

void BSpline::setNumKnots(int n) {
  if (n < 0) n = 0;  // a negative count empties the curve
  if (n >= knotCapacity) {
    // Both arrays are made before either old one goes: a failure leaves the
    // curve as it was.
    int capacity = capacityFor(n);
    auto newKnots = std::make_unique<double[]>(capacity);
    auto newPoints = std::make_unique<BSRatPoint[]>(capacity);
    std::copy(knots, knots + numKnots, newKnots.get());
    std::copy(points, points + numKnots, newPoints.get());
    delete[] knots;
    delete[] points;
    knots = newKnots.release();
    points = newPoints.release();
    knotCapacity = capacity;
  }
  numKnots = n;
  dirty = 1;
}

void BSpline::setPoint(int i, double x, double y, double z, double w, double width) {
  if (i < 0 || i > numKnots - 3) {
    printf("Error in BSpline::setPoint(). location %d >= than number of points %d or less "
           "than zero.\n",
           i, numKnots - 2);
    return;
  }
  BSRatPoint& p = points[i];
  p.x = x;
  p.y = y;
  p.z = z;
  p.weight = w;
  p.width = width;
  dirty = 1;
}

void BSpline::setPoint(int i, double x, double y) {
  if (i < 0 || i > numKnots - 3) {
    printf("Error in BSpline::setPoint(). location %d >= than number of points %d or less "
           "than zero.\n",
           i, numKnots - 2);
    return;
  }
  points[i].x = x;
  points[i].y = y;
  dirty = 1;
}

void BSpline::makeLine(double x0, double y0, double x1, double y1) {
  setNumKnots(6);
  const double lineKnots[6] = {0, 0, 0, 1, 1, 1};
  std::copy(lineKnots, lineKnots + 6, knots);
  for (int i = 0; i < 4; i++) {
    double f = i / 3.0;
    setPoint(i, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, 0.0, 1.0, 1.0);
  }
}

void BSpline::addBone(int boneId) {
  if (std::find(boneIds.begin(), boneIds.end(), boneId) == boneIds.end())
    boneIds.push_back(boneId);
}

void BSpline::removeBone(int boneId) {
  boneIds.erase(std::remove(boneIds.begin(), boneIds.end(), boneId), boneIds.end());
}

void BSpline::copyBoneList(std::vector<int>& ids) { boneIds = ids; }

// The bone of boneIds nearest to the Greville point of control point i
// (distance to the segment between its joints); invalid bones are skipped, a
// bone with a missing joint is reported and skipped. Ties keep the first.
Bone* BSpline::getClosestBone(int i, Skeleton* skeleton) {
  return getClosestBone(i, skeleton, boneIds);
}

std::vector<int> BSpline::searchableBones(Skeleton* skeleton) const {
  std::vector<int> ids;
  if (skeleton == nullptr) return ids;
  // (id, place) of every usable bone named; sorted by id, the first place of
  // each id comes first. The work follows the list, not the rig's size.
  std::vector<std::pair<int, int>> named;
  for (size_t k = 0; k < boneIds.size(); k++) {
    Bone* bone = skeleton->getBone(boneIds[k]);
    if (bone != nullptr && !(bone->flags & flag_invalid))
      named.push_back({boneIds[k], static_cast<int>(k)});
  }
  std::sort(named.begin(), named.end());
  std::vector<std::pair<int, int>> firsts;  // (place, id)
  for (size_t k = 0; k < named.size(); k++)
    if (k == 0 || named[k].first != named[k - 1].first)
      firsts.push_back({named[k].second, named[k].first});
  std::sort(firsts.begin(), firsts.end());
  for (const auto& f : firsts) ids.push_back(f.second);
  return ids;
}

Bone* BSpline::getClosestBone(int i, Skeleton* skeleton, const std::vector<int>& ids) {
  if (skeleton == nullptr || i < 0 || i > numKnots - 3) return nullptr;
  double px = points[i].x, py = points[i].y;
  getXYFromGrevilleAbscissa(&px, &py, i);
  Bone* best = nullptr;
  double bestDist = 0.0;
  for (int id : ids) {
    Bone* bone = skeleton->getBone(id);
    if (bone == nullptr || (bone->flags & flag_invalid)) continue;
    if (bone->joint1 == nullptr || bone->joint2 == nullptr) {
      printf("FATAL ERROR IN ZVObject::updateSkeletalCoords(). Bone: %d address: %p contains "
             "NULL pointer to point.\n",
             bone->id, static_cast<void*>(bone));
      skeleton->printInfo();
      continue;
    }
    double d = getDistP2LSeg2D(px, py, bone->joint1->x, bone->joint1->y, bone->joint2->x,
                               bone->joint2->y);
    if (best == nullptr || d < bestDist) {
      best = bone;
      bestDist = d;
    }
  }
  return best;
}
