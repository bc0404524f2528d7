// The in-between of two curves with equal knot counts, at t in 0..1 (s = 1 - t):
//
// - knots, fade factor, widths and the doubles of both colours blend as s A + t B;
//   flags are the OR of both without selection and highlight;
// - linear modes: every control point's x, y, z, weight and width blend alike;
// - skeletal mode: a control point with a usable bone is placed relative to it,
//   P = J1 + along d + across (-dy, dx) / |d| with d = J2 - J1 and (along, across)
//   blended from the point's coordinates in the two keys; z, weight and width
//   blend linearly.
#include <cmath>

#include "blend.h"
#include "flags.h"
#include "skeleton.h"
#include "tolerances.h"

namespace {

double mix(double s, double a, double t, double b) { return s * a + t * b; }

void mixColor(Color* out, const Color& a, const Color& b, double t) {
  double s = 1.0 - t;
  out->setValuesD(mix(s, a.redD, t, b.redD), mix(s, a.greenD, t, b.greenD),
                  mix(s, a.blueD, t, b.blueD), mix(s, a.alphaD, t, b.alphaD));
}

// The bone placing point p, or null when it has none that can place it: no
// skeleton, an id without a bone, or a bone with a missing joint.
Bone* usableBone(Skeleton* skeleton, const BSRatPoint& p) {
  if (skeleton == nullptr) return nullptr;
  Bone* bone = skeleton->getBone(p.boneId);
  if (bone == nullptr || bone->joint1 == nullptr || bone->joint2 == nullptr) return nullptr;
  return bone;
}

void placeOnBone(BSRatPoint* p, const Bone* bone, double t) {
  double s = 1.0 - t;
  double x1 = bone->joint1->x, y1 = bone->joint1->y;
  double dx = bone->joint2->x - x1, dy = bone->joint2->y - y1;
  double l = std::hypot(dx, dy);
  if (l < min_bone_length) l = 1.0;
  double along = mix(s, p->alongA, t, p->alongB);
  double across = mix(s, p->acrossA, t, p->acrossB);
  p->x = x1 + along * dx - across * dy / l;
  p->y = y1 + along * dy + across * dx / l;
}

}  // namespace

int BSpline::interpolate(BSpline* a, BSpline* b, double t, Skeleton* skeleton,
                         InterpMode mode) {
  if (a == nullptr || b == nullptr || a->numKnots != b->numKnots) return 0;
  double s = 1.0 - t;
  int n = a->numKnots;
  setNumKnots(n);
  flags = (a->flags | b->flags) & ~(flag_selected | flag_highlighted);
  for (int i = 0; i < n; i++) knots[i] = mix(s, a->knots[i], t, b->knots[i]);
  mixColor(&lineColor, a->lineColor, b->lineColor, t);
  mixColor(&fadeColor, a->fadeColor, b->fadeColor, t);
  fadeFactor = mix(s, a->fadeFactor, t, b->fadeFactor);
  fullWidth = mix(s, a->fullWidth, t, b->fullWidth);
  endWidth = mix(s, a->endWidth, t, b->endWidth);
  bool linear = mode == INTERP_LINEAR || mode == INTERP_PLAIN;
  if (linear || mode == INTERP_SKELETAL) {
    for (int i = 0; i < n - 2; i++) {
      const BSRatPoint& p = a->points[i];
      const BSRatPoint& q = b->points[i];
      BSRatPoint& r = points[i];
      Bone* bone = linear ? nullptr : usableBone(skeleton, r);
      if (bone != nullptr) {
        placeOnBone(&r, bone, t);
      } else {
        r.x = mix(s, p.x, t, q.x);
        r.y = mix(s, p.y, t, q.y);
      }
      r.z = mix(s, p.z, t, q.z);
      r.weight = mix(s, p.weight, t, q.weight);
      r.width = mix(s, p.width, t, q.width);
    }
  }
  dirty = 1;
  return 1;
}
