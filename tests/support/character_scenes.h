// Clean-up levels built in code for tests and benchmarks: cubic curves from
// control points, rigs of joints and bones, and levels of two keys with
// in-betweens between them.
#pragma once

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "model/levels.h"

namespace charscenes {

using Pt = std::pair<double, double>;
using Pts = std::vector<Pt>;

// An open uniform cubic curve through control points pts (at least 4):
// knots 0, 0, 0, 1, ..., n - 4, n - 3, n - 3, n - 3.
inline BSpline* makeCurve(const Pts& pts) {
  int n = static_cast<int>(pts.size());
  BSpline* c = new BSpline(3, n + 2);
  for (int i = 0; i < n + 2; i++) {
    int k = i - 2;
    c->knots[i] = k < 0 ? 0.0 : (k > n - 3 ? n - 3 : k);
  }
  for (int i = 0; i < n; i++) c->setPoint(i, pts[i].first, pts[i].second, 0.0, 1.0, 1.0);
  return c;
}

// The points moved by f.
inline Pts mapped(const Pts& pts, const std::function<Pt(Pt)>& f) {
  Pts out;
  for (const Pt& p : pts) out.push_back(f(p));
  return out;
}

inline Pt rotated(Pt p, double angle, Pt about) {
  double c = std::cos(angle), s = std::sin(angle);
  double x = p.first - about.first, y = p.second - about.second;
  return {about.first + c * x - s * y, about.second + s * x + c * y};
}

// A skeleton with joints at pts (slots 0..) and bones joining the given joint
// slots (slots 0..).
inline Skeleton* makeRig(const Pts& joints, const std::vector<std::pair<int, int>>& bones) {
  Skeleton* s = new Skeleton();
  for (size_t i = 0; i < joints.size(); i++)
    s->addPoint(static_cast<int>(i),
                new SkRatPoint(joints[i].first, joints[i].second, 0.0, 1.0, 1.0));
  for (size_t i = 0; i < bones.size(); i++)
    s->addBone(static_cast<int>(i), new Bone(s->joints[bones[i].first], 0, 0, 0, 0, 0, 0,
                                             s->joints[bones[i].second]));
  return s;
}

inline ZVCharacterFrame* key(ZVCharacterObject& level, int keyId) {
  return dynamic_cast<ZVCharacterFrame*>(level.getKeyFrame(keyId));
}

// A level of two keys (ids 0 and 1) with tweens in-betweens evenly spaced
// between them: positions 0 and tweens + 1 are the keys.
inline void addSecondKey(ZVCharacterObject& level, int tweens) {
  ZVBaseFrame* f = level.getNewFrame();
  level.addKeyFrame(f);
  level.insertKeyFrame(f->keyId, tweens + 1);
}

// A gently waving line of n control points from (x0, y0), dx apart.
inline Pts wave(int n, double x0, double y0, double dx, double amplitude, double phase) {
  Pts pts;
  for (int i = 0; i < n; i++)
    pts.push_back({x0 + i * dx, y0 + amplitude * std::sin(0.9 * i + phase)});
  return pts;
}

}  // namespace charscenes
