// Clean-up levels built in code for tests and benchmarks: cubic curves from
// control points, rigs of joints and bones, and levels of two keys with
// in-betweens between them.
#pragma once

#include <algorithm>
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

// Rigs key 0 (at position 0) of a clean-up level: three joints, two bones and
// a line tied to each bone; adds key 1 at position keyBPos, a copy with its
// rig and lines turned by 0.4 rad about the first joint and moved by (15, -10).
// The paths of key 0 are stretched to key 1 (as the bone tools leave them),
// the first one bent.
inline void rigTwoKeys(ZVCharacterObject& level, int keyBPos) {
  ZVCharacterFrame* a = key(level, 0);
  a->setSkeleton(makeRig({{200, 300}, {300, 310}, {400, 290}}, {{0, 1}, {1, 2}}));
  BSpline* upper = makeCurve(wave(7, 190, 330, 20, 6, 0.0));
  BSpline* lower = makeCurve(wave(7, 300, 260, 18, 5, 1.0));
  upper->addBone(0);
  lower->addBone(1);
  a->addCurve(upper, true);
  a->addCurve(lower, true);
  auto* b = new ZVCharacterFrame(level.id, a);
  level.addKeyFrame(b);
  level.insertKeyFrame(b->keyId, keyBPos);
  auto turn = [](double& x, double& y) {
    Pt p = rotated({x, y}, 0.4, {200, 300});
    x = p.first + 15;
    y = p.second - 10;
  };
  for (SkRatPoint* j : b->skeleton->joints) turn(j->x, j->y);
  for (BSpline* c : b->curves)
    for (int i = 0; i < c->numKnots - 2; i++) turn(c->points[i].x, c->points[i].y);
  level.fixAllPaths();
  BSpline* path = a->skeleton->joints[0]->path->curve;
  path->points[1].y += 25;
  path->points[2].y += 25;
  level.fixAllPaths();
}

// Largest distance between the end of a key's joint paths and the joints of
// the next key (0 when every path ends on its joint); keys at positions posA
// and posB.
inline double pathEndGap(ZVCharacterObject& level, int posA, int posB) {
  auto* a = dynamic_cast<ZVCharacterFrame*>(level.getKeyFrameFromTimeline(posA));
  auto* b = dynamic_cast<ZVCharacterFrame*>(level.getKeyFrameFromTimeline(posB));
  double gap = 0.0;
  if (!a || !b || !a->skeleton || !b->skeleton) return -1.0;
  for (size_t i = 0; i < a->skeleton->joints.size() && i < b->skeleton->joints.size(); i++) {
    SkRatPoint* ja = a->skeleton->joints[i];
    SkRatPoint* jb = b->skeleton->joints[i];
    if (!ja || !jb || !ja->path) continue;
    BSpline* c = ja->path->curve;
    const BSRatPoint& end = c->points[c->numKnots - 3];
    gap = std::max(gap, std::hypot(end.x - jb->x, end.y - jb->y));
  }
  return gap;
}

}  // namespace charscenes
