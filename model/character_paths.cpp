// Motion paths of a clean-up level's joints, rigs across its key frames, and
// the turning of an in-between into a key.
// - A joint's path runs (path parameter 0 .. 1) from its place in its key frame
//   to its place in the next key frame; fixPaths keeps the ends on the joints.
// - Turning the in-between at t into a key splits each path at t: the old key
//   keeps [0, t], the new key gets [t, 1] (re-based to start at 0).
#include <algorithm>
#include <cstdio>

#include "model/character_frame.h"
#include "model/character_level.h"

namespace {

ZVCharacterFrame* asCharacter(ZVBaseFrame* f) { return dynamic_cast<ZVCharacterFrame*>(f); }

bool isUsable(const SkRatPoint* j) { return j && !(j->flags & flag_invalid); }

// The joint's path, made when missing.
Path* ensurePath(SkRatPoint* j) {
  if (!j->path) j->path = new Path();
  return j->path;
}

// The second part of the joint's path after a split (owned by the caller) is
// given to joint n: copied into its path, or as a new path.
void givePath(SkRatPoint* n, BSpline* part) {
  if (n->path) {
    n->path->copyPath(part);
    delete part;
  } else {
    n->path = new Path(part);
  }
}

}  // namespace

// ---- Motion paths -------------------------------------------------------------

void ZVCharacterObject::initPaths(ZVCharacterFrame* a, ZVCharacterFrame* b) {
  if (!a || !a->skeleton) return;
  std::vector<SkRatPoint*>& ja = a->skeleton->joints;
  if (b && b->skeleton) {
    std::vector<SkRatPoint*>& jb = b->skeleton->joints;
    size_t n = std::min(ja.size(), jb.size());
    for (size_t i = 0; i < n; i++)
      if (ja[i] && jb[i]) ensurePath(ja[i])->makeLine(ja[i]->x, ja[i]->y, jb[i]->x, jb[i]->y);
  } else {
    for (SkRatPoint* j : ja)
      if (j) ensurePath(j)->makeLine(j->x, j->y, j->x + 1.0, j->y + 1.0);
  }
  // The in-betweens after a move their joints along these paths.
  resetInterp();
}

void ZVCharacterObject::initPaths(int pos) { initPaths(keyAt(pos), keyAfter(pos)); }

void ZVCharacterObject::fixPaths(int pos) {
  ZVCharacterFrame* a = keyAt(pos);
  ZVCharacterFrame* b = keyAfter(pos);
  // Reset even when there is nothing to stretch: after fixPaths no blend of
  // the old paths is cached, whatever the keys hold.
  if (!a || !b || !a->skeleton || !b->skeleton) {
    resetInterp();
    return;
  }
  std::vector<SkRatPoint*>& ja = a->skeleton->joints;
  std::vector<SkRatPoint*>& jb = b->skeleton->joints;
  size_t n = std::min(ja.size(), jb.size());
  for (size_t i = 0; i < n; i++) {
    if (!isUsable(ja[i]) || !isUsable(jb[i])) continue;
    if (ja[i]->path)
      ja[i]->path->curve->stretch(ja[i]->x, ja[i]->y, jb[i]->x, jb[i]->y);
    else
      ensurePath(ja[i])->makeLine(ja[i]->x, ja[i]->y, jb[i]->x, jb[i]->y);
    ja[i]->path->curve->updateBez(0);
  }
  resetInterp();
}

void ZVCharacterObject::fixAllPaths() {
  for (int p = 0; p < getLength(); p++)
    if (timeline[p] >= keyBase) fixPaths(p);
  resetInterp();  // also on a timeline without keys
}

void ZVCharacterObject::subdividePaths(Skeleton* a, Skeleton* n, double t) {
  // A level without a rig has no paths to split: nothing to report.
  if (!a && !n) return;
  if (!a || !n) {
    std::printf("Error in ZVObject::subdividePaths(). NULL pointer to skeleton\n");
    return;
  }
  size_t count = std::min(a->joints.size(), n->joints.size());
  for (size_t i = 0; i < count; i++) {
    SkRatPoint* ja = a->joints[i];
    SkRatPoint* jn = n->joints[i];
    if (!isUsable(ja) || !isUsable(jn) || !ja->path) continue;
    BSpline* curve = ja->path->curve;
    // A path curve without a span has no parameter range to split.
    if (curve->numKnots < 6) continue;
    BSpline* second = new BSpline();
    curve->subdivide(t * curve->knots[curve->numKnots - 1], second);
    if (second->numKnots < 6) {  // refused (t at an end): both keep what they had
      delete second;
      continue;
    }
    givePath(jn, second);
  }
  // a's in-betweens now end at n: their paths changed.
  resetInterp();
}

void ZVCharacterObject::tweenToKey(int pos) {
  // Below a tween scale of 2 replaceTweenWithFrame refuses; the new key would
  // be left in the key list off the timeline.
  if (tweenScale < 2) return;
  ZVCharacterFrame* prev = keyAt(pos);
  if (!prev) return;
  ZVCharacterFrame* shown = asCharacter(getFrameFromTimeline(pos));
  if (!shown || !(shown->flags & flag_computed)) return;
  double t = tweenParameter(timeline[pos]);
  ZVCharacterFrame* key = new ZVCharacterFrame(id, shown);
  key->copyCurveBoneRelation(prev);
  if (!addKeyFrame(key)) {
    delete key;
    return;
  }
  key->layers.copy(&prev->layers, id);
  replaceTweenWithFrame(pos, key->keyId);
  subdividePaths(prev->skeleton, key->skeleton, t);
  resetInterp();
}

// ---- Rigs across key frames -----------------------------------------------------

int ZVCharacterObject::hasSameSkinning(ZVCharacterFrame* a, ZVCharacterFrame* b) {
  if (!a || !b) return 0;
  if (!a->skeleton) return b->skeleton ? 0 : 1;
  if (!b->skeleton) return 0;
  size_t n = std::min(a->curves.size(), b->curves.size());
  for (size_t i = 0; i < n; i++) {
    BSpline* ca = a->curves[i];
    BSpline* cb = b->curves[i];
    if (ca && cb && ca->boneIds != cb->boneIds) return 0;
  }
  return 1;
}

void ZVCharacterObject::ensureSkeleton(ZVCharacterFrame* ref) {
  if (!ref || !ref->skeleton) {
    ref = nullptr;
    int most = 0;
    for (ZVBaseFrame* f : keyFrames) {
      ZVCharacterFrame* frame = asCharacter(f);
      if (!frame) continue;
      int joints = frame->getNumValidJoints();
      if (joints > most) {
        most = joints;
        ref = frame;
      }
    }
    if (!ref) return;
  }
  int refJoints = ref->getNumValidJoints();
  // Fitting may add nothing to the list, but copy it: fitSkeleton walks the timeline.
  std::vector<ZVBaseFrame*> frames = keyFrames;
  for (ZVBaseFrame* f : frames) {
    ZVCharacterFrame* frame = asCharacter(f);
    if (!frame || frame == ref) continue;
    if (hasSameSkinning(ref, frame) && frame->getNumValidJoints() == refJoints) continue;
    fitSkeleton(ref, frame);
  }
}
