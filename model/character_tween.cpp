// In-betweens of a clean-up level.
// - Pair set-up (once per key pair A, B): paths made consistent with the keys;
//   a skeleton of the bones and joints both keys share (same slot, same joint
//   ids); curve caches brought to equal knot counts; regions from A; every
//   control point tied to its nearest bone with its bone coordinates
//   along = ((P - J1) . (J2 - J1)) / |J2 - J1|^2, across = signed distance to
//   the line J1 J2 (scene units, positive on the left), in A and in B.
// - Blend at t: joints to A's paths at t; curves by BSpline::interpolate; fill
//   colours (1 - t) A + t B on the colour doubles. Memoised per (pair, t, mode).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/blend.h"
#include "model/character_frame.h"
#include "model/character_level.h"

namespace {

ZVCharacterFrame* asCharacter(ZVBaseFrame* f) { return dynamic_cast<ZVCharacterFrame*>(f); }

// The list grown to n slots, the new ones empty (null): a curve is made only
// for a slot that a key of the pair fills (curveFor).
void growCache(std::vector<BSpline*>& list, int n) {
  if (static_cast<int>(list.size()) < n) list.resize(n, nullptr);
}

// The curve of slot i of list, made (with id i) when missing.
BSpline* curveFor(std::vector<BSpline*>& list, int i) {
  if (!list[i]) {
    list[i] = new BSpline();
    list[i]->id = i;
  }
  return list[i];
}

void flagAll(std::vector<BSpline*>& list) {
  for (BSpline* c : list)
    if (c) c->flags |= flag_invalid;
}

void markEmpty(BSpline* c) {
  c->setNumKnots(-1);
  c->flags |= flag_invalid;
}

// (along, across) of P relative to the bone J1 -> J2; false for a bone of
// squared length at most min_bone_length_sq (no direction to measure along).
bool boneCoords(const BSRatPoint& p, const Bone* bone, double* along, double* across) {
  double x1 = bone->joint1->x, y1 = bone->joint1->y;
  double x2 = bone->joint2->x, y2 = bone->joint2->y;
  double dx = x2 - x1, dy = y2 - y1;
  double length_sq = dx * dx + dy * dy;
  if (!(length_sq > min_bone_length_sq)) return false;
  *along = ((p.x - x1) * dx + (p.y - y1) * dy) / length_sq;
  *across = getDistP2L2D(p.x, p.y, x1, y1, x2, y2);
  return true;
}

bool hasJoints(const Bone* b) { return b && b->joint1 && b->joint2; }

// Grid cells the knot correspondences of one pair set-up may fill:
// step_base_cells, or step_cells_per_point per control point of the paired
// curves, whichever is more. A cell costs about a tenth of a microsecond
// (Release), and a pair's grid grows with the product of its pieces: without
// a bound, wide zigzag curves of a few dozen points each fill a million cells
// a pair, 18 s for a 1 MB file. 48 cells a point keep a file within a few
// tenths of a second per MB (a point takes 12 bytes at least); ordinary drawn
// pairs fill 40 to 130 a point, and a scene whose pairs fit together keeps
// every grid whole. The base, a grid of about 316 x 316, lets a small scene
// match a long scribble finely for about 10 ms.
constexpr double step_base_cells = 1e5;
constexpr double step_cells_per_point = 48.0;

// Each slot's bound of grid cells for the pair set-up of a and b (the first n
// slots). Pairs whose grids fit the step's allowance together keep them
// whole; otherwise every pair gets the same share of its own grid, so that
// the set-up costs what its curves hold.
std::vector<double> correspondenceAllowance(ZVCharacterFrame* a, ZVCharacterFrame* b, int n) {
  std::vector<double> cells(n, 0.0);
  double total = 0.0, points = 0.0;
  for (int i = 0; i < n; i++) {
    BSpline* sa = a->curves[i];
    BSpline* sb = b->curves[i];
    if (!sa || !sb) continue;
    cells[i] = correspondenceCells(sa, sb);
    total += cells[i];
    points += std::max(sa->numKnots - 2, 0) + std::max(sb->numKnots - 2, 0);
  }
  const double allowance = std::max(step_base_cells, step_cells_per_point * points);
  const double share = total > allowance ? allowance / total : 1.0;
  std::vector<double> allowed(n, blend_max_cells);
  if (share < 1.0)
    for (int i = 0; i < n; i++) allowed[i] = cells[i] * share;
  return allowed;
}

}  // namespace

bool ZVCharacterObject::holdsKey(ZVBaseFrame* f) const {
  return std::find(keyFrames.begin(), keyFrames.end(), f) != keyFrames.end();
}

void ZVCharacterObject::resetInterp() {
  keyA = keyB = nullptr;
  forgetNoMemoryPair();
  numCurves = numRegions = numBones = numJoints = 0;
  blendValid = false;
}

int ZVCharacterObject::interpFrames(ZVCharacterFrame* a, ZVCharacterFrame* b, double t) {
  if (!a || !b) return 0;
  // t = entry / tweenScale lies in [0, 1] for a sound timeline; NaN (a tween
  // scale of 0), t > 1 (a scale of 1) or t < 0 (a negative entry) from a
  // damaged file would make the curve blend and the path lookups extrapolate
  // or spread NaN.
  if (!isTweenParameter(t)) return 0;
  setupInterp(a, b);
  if (!isBlendMode(interpMode)) return 0;
  // The same in-between asked again (every element the drawing list looks up):
  // the frame already holds it. Edits that do not reset the level drop this
  // memo through forgetBlend.
  if (blendValid && blendT == t && blendMode == interpMode) return 1;
  if (interpMode == character_interp_skeletal && a->skeleton && b->skeleton) interpSkeletons(t);
  interpCurves(t);
  interpRegions(t);
  blendValid = true;
  blendT = t;
  blendMode = interpMode;
  return 1;
}

void ZVCharacterObject::setupInterp(ZVCharacterFrame* a, ZVCharacterFrame* b) {
  // The cached pair only while both frames are still this level's key frames
  // (one deleted without resetInterp must not be matched by address).
  if (interpFrame && a == keyA && b == keyB && holdsKey(a) && holdsKey(b)) return;
  resetInterp();
  fixAllPaths();
  if (!interpFrame) interpFrame = new ZVCharacterFrame(id);
  interpFrame->flags |= flag_computed;
  setupSkeleton(a, b);
  setupCurves(a, b);
  setupRegions(a);
  keyA = a;
  keyB = b;
  updateSkeletalCoords();
}

// interpFrame's skeleton: the larger slot counts of both keys, every element
// invalid but the bones and joints both keys share.
void ZVCharacterObject::setupSkeleton(ZVCharacterFrame* a, ZVCharacterFrame* b) {
  Skeleton* sa = a->skeleton;
  Skeleton* sb = b->skeleton;
  if (!sa || !sb) {
    // A rig left from an earlier pair would place this pair's points on
    // bones they were never tied to.
    interpFrame->setSkeleton(nullptr);
    return;
  }
  if (!interpFrame->skeleton) interpFrame->setSkeleton(new Skeleton());
  Skeleton* si = interpFrame->skeleton;
  numBones = static_cast<int>(std::min(sa->bones.size(), sb->bones.size()));
  numJoints = static_cast<int>(std::min(sa->joints.size(), sb->joints.size()));
  size_t maxJoints = std::max(sa->joints.size(), sb->joints.size());
  size_t maxBones = std::max(sa->bones.size(), sb->bones.size());
  while (si->joints.size() < maxJoints) si->joints.push_back(new SkRatPoint());
  while (si->bones.size() < maxBones) si->bones.push_back(new Bone());
  si->updateIDs();
  for (SkRatPoint* j : si->joints)
    if (j) j->flags |= flag_invalid;
  for (Bone* bone : si->bones)
    if (bone) bone->flags |= flag_invalid;
  shareJoints(sa, sb, si);
  shareBones(sa, sb, si);
}

// Joints in the same slot of both keys with the same id become A's joint (with
// its path) and valid.
void ZVCharacterObject::shareJoints(Skeleton* sa, Skeleton* sb, Skeleton* si) {
  for (int i = 0; i < numJoints; i++) {
    SkRatPoint* ja = sa->joints[i];
    SkRatPoint* jb = sb->joints[i];
    if (!ja || !jb || ja->id != jb->id || ja->id >= numJoints || !si->joints[i]) continue;
    si->joints[i]->copy(ja, 1);
    si->joints[i]->id = i;
    si->joints[i]->flags &= ~flag_invalid;
  }
}

// Bones in the same slot of both keys joining the same joint ids are linked to
// those (shared) joints and made valid.
void ZVCharacterObject::shareBones(Skeleton* sa, Skeleton* sb, Skeleton* si) {
  for (int i = 0; i < numBones; i++) {
    Bone* ba = sa->bones[i];
    Bone* bb = sb->bones[i];
    Bone* bi = si->bones[i];
    if (!bi || !hasJoints(ba) || !hasJoints(bb)) continue;
    int j1 = ba->joint1->id, j2 = ba->joint2->id;
    if (j1 != bb->joint1->id || j2 != bb->joint2->id) continue;
    if (j1 < 0 || j2 < 0 || j1 >= numJoints || j2 >= numJoints) continue;
    // Both joints must be shared too, or the bone would hang on a stale place.
    if (!si->joints[j1] || !si->joints[j2]) continue;
    if ((si->joints[j1]->flags | si->joints[j2]->flags) & flag_invalid) continue;
    bi->joint1 = si->joints[j1];
    bi->joint2 = si->joints[j2];
    bi->flags &= ~flag_invalid;
  }
}

// A slot both keys leave empty stays empty (null) in the caches and in
// interpFrame, so that empty slots cost only their place in the lists; a
// curve left there by an earlier pair stays, flagged invalid (the drawing list
// may still point at it).
void ZVCharacterObject::setupCurves(ZVCharacterFrame* a, ZVCharacterFrame* b) {
  numCurves = static_cast<int>(std::min(a->curves.size(), b->curves.size()));
  interpFrame->resizeBSplines(static_cast<unsigned>(numCurves));
  growCache(cacheA, numCurves);
  growCache(cacheB, numCurves);
  flagAll(interpFrame->curves);
  flagAll(cacheA);
  flagAll(cacheB);
  interpFrame->copyDrawOrder(a);
  const std::vector<double> allowed = correspondenceAllowance(a, b, numCurves);
  for (int i = 0; i < numCurves; i++) {
    BSpline* sa = a->curves[i];
    BSpline* sb = b->curves[i];
    if (!sa && !sb) continue;
    curveFor(interpFrame->curves, i);
    BSpline* ca = curveFor(cacheA, i);
    BSpline* cb = curveFor(cacheB, i);
    bool matched = false;
    if (sa && sb) {
      ca->copy(sa);
      cb->copy(sb);
      matched = sameNumberKnots(ca, cb, allowed[i]);
      if (matched) {
        ca->flags &= ~flag_invalid;
        cb->flags &= ~flag_invalid;
        ca->copyBoneList(sa->boneIds);
        cb->copyBoneList(sb->boneIds);
      } else {
        std::printf("Non fatal Error in sameNumberKnots from ZVObject::setupInterp().\n Have "
                    "Orvel K. Brask fix this.\n");
      }
    }
    if (!matched) {
      markEmpty(ca);
      markEmpty(cb);
    }
  }
}

// interpFrame's region slots follow A's; a region is made only for a slot A
// fills, and one left by an earlier pair stays, flagged invalid.
void ZVCharacterObject::setupRegions(ZVCharacterFrame* a) {
  numRegions = static_cast<int>(a->regions.size());
  std::vector<BSRegion*>& slots = interpFrame->regions;
  if (slots.size() < a->regions.size()) slots.resize(a->regions.size(), nullptr);
  for (BSRegion* r : slots)
    if (r) r->flags |= flag_invalid;
  for (int i = 0; i < numRegions; i++) {
    BSRegion* src = a->regions[i];
    if (!src) continue;
    if (!slots[i]) slots[i] = new BSRegion(-1, flag_invalid, 0, 0, 0, 0, 0);
    slots[i]->copy(src);
  }
}

void ZVCharacterObject::updateSkeletalCoords() {
  ZVCharacterFrame* a = asCharacter(keyA);
  ZVCharacterFrame* b = asCharacter(keyB);
  if (!a || !b || !a->skeleton || !b->skeleton || !interpFrame) return;
  int n = std::min(numCurves, static_cast<int>(interpFrame->curves.size()));
  for (int i = 0; i < n; i++) tieCurveToBones(i, b->skeleton);
}

// interpFrame's curve slot becomes cacheA's curve with every control point
// tied to its nearest bone and given its bone coordinates in A and in B.
void ZVCharacterObject::tieCurveToBones(int slot, Skeleton* skelB) {
  BSpline* ca = cacheA[slot];
  BSpline* cb = cacheB[slot];
  BSpline* ci = interpFrame->curves[slot];
  if (!ca || !cb || !ci) return;
  ci->copy(ca);
  if (((ca->flags | cb->flags) & flag_invalid) || ca->numKnots != cb->numKnots) {
    ci->flags |= flag_invalid;
    return;
  }
  ci->flags &= ~flag_invalid;
  Skeleton* si = interpFrame->skeleton;
  // The curve's bones once each: a list naming one bone many times (or bones
  // the rig lacks) costs its length here once, not for every control point.
  const std::vector<int> bones = ca->searchableBones(si);
  for (int j = 0; j < ca->numKnots - 2; j++) {
    BSRatPoint& p = ci->points[j];
    p.boneId = ca->points[j].boneId = cb->points[j].boneId = -1;
    Bone* bone = ca->getClosestBone(j, si, bones);
    if (!bone) continue;
    p.boneId = ca->points[j].boneId = cb->points[j].boneId = bone->id;
    if (!boneCoords(ca->points[j], bone, &p.alongA, &p.acrossA))
      std::printf("ERROR in ZVObject::updateSkeletalCoords(). Zero length bone in first key "
                  "frame of the key frame pair.\n");
    Bone* boneB = skelB->getBone(bone->id);
    if (!hasJoints(boneB)) continue;
    if (!boneCoords(cb->points[j], boneB, &p.alongB, &p.acrossB))
      std::printf("ERROR in ZVObject::updateSkeletalCoords(). Zero length bone in second key "
                  "frame of the key frame pair.\n");
  }
}

void ZVCharacterObject::interpSkeletons(double t) {
  ZVCharacterFrame* a = asCharacter(keyA);
  if (!a || !a->skeleton || !interpFrame || !interpFrame->skeleton) return;
  Skeleton* sa = a->skeleton;
  Skeleton* si = interpFrame->skeleton;
  int n = std::min({numJoints, static_cast<int>(si->joints.size()),
                    static_cast<int>(sa->joints.size())});
  for (int i = 0; i < n; i++) {
    SkRatPoint* ji = si->joints[i];
    SkRatPoint* ja = sa->joints[i];
    if (!ji || !ja || (ji->flags & flag_invalid)) continue;
    // A's place unless the path gives one (a path without a regular span does not).
    double x = ja->x, y = ja->y;
    if (ja->path) ja->path->getXYFromT(&x, &y, t);
    ji->x = x;
    ji->y = y;
  }
}

void ZVCharacterObject::interpCurves(double t) {
  if (!interpFrame) return;
  Skeleton* si = interpFrame->skeleton;
  size_t n = std::min({cacheA.size(), cacheB.size(), interpFrame->curves.size()});
  for (size_t i = 0; i < n; i++) {
    BSpline* ca = cacheA[i];
    BSpline* cb = cacheB[i];
    BSpline* ci = interpFrame->curves[i];
    if (!ci) continue;  // a slot both keys leave empty
    if (!ca || !cb) {
      // A curve of an earlier pair in a slot this pair leaves empty.
      markEmpty(ci);
      continue;
    }
    // Five knots or fewer: no span to draw.
    if (ca->numKnots <= 5 || ca->numKnots != cb->numKnots ||
        ((ca->flags | cb->flags) & flag_invalid)) {
      markEmpty(ci);
      continue;
    }
    ci->interpolate(ca, cb, t, si, static_cast<InterpMode>(interpMode));
  }
}

void ZVCharacterObject::interpRegions(double t) {
  ZVCharacterFrame* a = asCharacter(keyA);
  ZVCharacterFrame* b = asCharacter(keyB);
  if (!a || !b || !interpFrame) return;
  int n = std::min({numRegions, static_cast<int>(interpFrame->regions.size()),
                    static_cast<int>(a->regions.size())});
  double s = 1.0 - t;
  for (int i = 0; i < n; i++) {
    BSRegion* ri = interpFrame->regions[i];
    BSRegion* ra = a->regions[i];
    if (!ri || !ra || (ri->flags & flag_invalid)) continue;
    if (i >= static_cast<int>(b->regions.size())) {
      ri->fillColor = ra->fillColor;
      continue;
    }
    BSRegion* rb = b->regions[i];
    if (!rb) continue;
    const Color& ca = ra->fillColor;
    const Color& cb = rb->fillColor;
    ri->fillColor.setValuesD(s * ca.redD + t * cb.redD, s * ca.greenD + t * cb.greenD,
                             s * ca.blueD + t * cb.blueD, s * ca.alphaD + t * cb.alphaD);
  }
}
