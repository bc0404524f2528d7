// The elements of a skeleton: motion paths, joints and bones.
//
// - A path maps its parameter t in 0..1 to the knot parameter t x (last knot) of
//   its owned curve.
// - A joint is hit by a box only strictly inside it.
// - A bone is hit when a joint is, or when its segment meets one of the box's
//   edges (left, bottom, right, top): the meeting point of the two lines must lie
//   in the box and in the bone's bounding box, both widened by hit_tolerance.
#include "skeleton.h"
#include "flags.h"

#include <algorithm>

namespace {

// Slack of the bone-against-edge test (scene units), so that a segment ending
// on an edge, or crossing a corner, is caught despite rounding.
constexpr double hit_tolerance = 1e-7;

bool isWithin(double v, double lo, double hi) {
  return v >= lo - hit_tolerance && v <= hi + hit_tolerance;
}

// The joint of `into` that has the id of `j`; null when either is missing.
SkRatPoint* sameJointIn(Skeleton* into, SkRatPoint* j) {
  if (!into || !j) return nullptr;
  return into->getPoint(j->id);
}

}  // namespace

// ---- Path ----

Path::Path() : curve(new BSpline()) { curve->makeLine(0.0, 0.0, 1.0, 1.0); }

Path::Path(BSpline* c) : curve(c ? c : new BSpline()) {}

Path::~Path() {
  delete curve;
  delete subPath;
}

int Path::getXYFromT(double* x, double* y, double t) {
  // A curve with no knots has no last knot to scale by (and no span to evaluate).
  if (curve->numKnots < 1) return 0;
  return curve->getXYFromT(x, y, t * curve->knots[curve->numKnots - 1]);
}

void Path::makeLine(double x1, double y1, double x2, double y2) {
  curve->makeLine(x1, y1, x2, y2);
}

void Path::copyPath(Path* p) {
  if (!p || p == this) return;
  copyPath(p->curve);
}

void Path::copyPath(BSpline* c) {
  // Copying the own curve onto itself would read what it is overwriting.
  if (!c || c == curve) return;
  curve->copy(c);
}

// ---- SkRatPoint ----

SkRatPoint::SkRatPoint(double x, double y, double z, double weight, double width)
    : x(x), y(y), z(z), weight(weight), width(width) {}

SkRatPoint::SkRatPoint(SkRatPoint* other) { copy(other, 1); }

SkRatPoint::~SkRatPoint() { delete path; }

void SkRatPoint::copy(SkRatPoint* other, int mode) {
  if (!other || other == this) return;
  id = other->id;
  x = other->x;
  y = other->y;
  z = other->z;
  flags = other->flags;
  if (mode != 1) return;
  if (!other->path) {
    delete path;
    path = nullptr;
    return;
  }
  if (!path) path = new Path();
  path->copyPath(other->path);
}

int SkRatPoint::boxSelect(double x1, double y1, double x2, double y2, unsigned word,
                          int* outId) {
  bool inside = x1 < x && x < x2 && y1 < y && y < y2;
  if (!inside) return 0;
  flags = applySelectWord(flags, word);
  if (path && (flags & flag_selected)) path->flags &= ~flag_hidden;
  if (outId) *outId = id;
  return kind_joints;
}

// ---- Bone ----

Bone::Bone(SkRatPoint* joint1, double p0, double p1, double p2, double p3, double p4,
           double p5, SkRatPoint* joint2)
    : joint1(joint1), joint2(joint2), params{p0, p1, p2, p3, p4, p5} {}

void Bone::copy(Bone* other, Skeleton* into) {
  if (!other) return;
  id = other->id;
  std::copy(other->params, other->params + 6, params);
  flags = other->flags;
  joint1 = sameJointIn(into, other->joint1);
  joint2 = sameJointIn(into, other->joint2);
}

int Bone::boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* outId) {
  if (!joint1 || !joint2) return 0;  // a bone must join two joints; never select a broken one
  int ignored = 0;
  // Word 0 leaves the joints' flags alone but still shows a selected joint's
  // path. The || stops at the first joint hit: either joint decides the bone,
  // so joint2 is not asked then and its path keeps its hidden bit.
  bool hit = joint1->boxSelect(x1, y1, x2, y2, 0, &ignored) ||
             joint2->boxSelect(x1, y1, x2, y2, 0, &ignored);
  if (!hit) {
    const double edges[4][4] = {
        {x1, y1, x1, y2},  // left
        {x1, y1, x2, y1},  // bottom
        {x2, y1, x2, y2},  // right
        {x1, y2, x2, y2},  // top
    };
    double bx0 = std::min(joint1->x, joint2->x), bx1 = std::max(joint1->x, joint2->x);
    double by0 = std::min(joint1->y, joint2->y), by1 = std::max(joint1->y, joint2->y);
    for (const auto& e : edges) {
      double ix = 0.0, iy = 0.0;
      if (!lineLineIntersect(joint1->x, joint1->y, joint2->x, joint2->y, e[0], e[1], e[2], e[3],
                             &ix, &iy))
        continue;  // parallel to this edge
      if (isWithin(ix, x1, x2) && isWithin(iy, y1, y2) && isWithin(ix, bx0, bx1) &&
          isWithin(iy, by0, by1)) {
        hit = true;
        break;
      }
    }
  }
  if (!hit) return 0;
  if (outId) *outId = id;
  flags = applySelectWord(flags, word);
  return kind_bones;
}
