// Skeleton fitting glue: the level's in-between set-up supplies, per bone, the
// tied control points' places in B (cacheB) and their bone coordinates in A
// (the in-between frame); fitBoneJoints turns them into joint estimates.
//   joint_B = clamp_box(mean over its usable bones of the bone's estimate)
// with box the bounding box of B's curves.
#include <cstdio>

#include "model/character_frame.h"
#include "model/character_level.h"

SkSolver sk_solver;

namespace {

// Largest bone id the table grows to (a corrupt id must not allocate gigabytes).
constexpr int max_table_bones = skeleton_max_slots;

double clampInto(double v, double lo, double hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace

int SkSolver::solve(ZVCharacterObject* lvl, ZVCharacterFrame* a, ZVCharacterFrame* b) {
  if (!lvl || !a || !b || !a->skeleton) return 0;
  level = lvl;
  keyA = a;
  keyB = b;
  b->copySkeleton(a->skeleton);
  b->copyCurveBoneRelation(a);
  if (!level->getNextKeyFrame(b)) level->initPaths(b, nullptr);
  level->resetInterp();
  skelA = a->skeleton;
  skelB = b->skeleton;
  solveLeastSquares();
  return 1;
}

void SkSolver::createBonePointTable() {
  table.clear();
  ZVCharacterFrame* f = level ? level->interpFrame : nullptr;
  if (!f) return;
  for (int c = 0; c < static_cast<int>(f->curves.size()); c++) {
    BSpline* curve = f->curves[c];
    if (!curve || (curve->flags & flag_invalid)) continue;
    for (int j = 0; j < curve->numKnots - 2; j++) {
      int bone = curve->points[j].boneId;
      if (bone < 0 || bone >= max_table_bones) continue;
      if (static_cast<int>(table.size()) <= bone) table.resize(bone + 1);
      table[bone].push_back({c, j});
    }
  }
}

int SkSolver::getBoneData(int bone, std::vector<_Real3>& X, std::vector<_Real2>& Y) {
  X.clear();
  Y.clear();
  if (bone < 0 || bone >= static_cast<int>(table.size()) || table[bone].size() < 2) return 0;
  ZVCharacterFrame* f = level->interpFrame;
  for (const _Int2& e : table[bone]) {
    // Entries come from the in-between frame just built; skip any the caches lack.
    if (e.x >= static_cast<int>(level->cacheB.size()) || e.x >= static_cast<int>(f->curves.size()))
      continue;
    BSpline* cb = level->cacheB[e.x];
    BSpline* ci = f->curves[e.x];
    if (!cb || !ci || e.y >= cb->numKnots - 2 || e.y >= ci->numKnots - 2) continue;
    X.push_back({cb->points[e.y].x, cb->points[e.y].y, 1.0});
    Y.push_back({ci->points[e.y].alongA, ci->points[e.y].acrossA});
  }
  return 1;
}

void SkSolver::accumulateEstimates(std::vector<int>& count, std::vector<double>& sumX,
                                   std::vector<double>& sumY) {
  std::vector<_Real3> X;
  std::vector<_Real2> Y;
  int numJoints = static_cast<int>(count.size());
  for (Bone* bone : skelA->bones) {
    if (!bone || (bone->flags & flag_invalid) || !bone->joint1 || !bone->joint2) continue;
    if (!getBoneData(bone->id, X, Y)) continue;
    double x1, y1, x2, y2;
    // Singular data (too few, coincident or collinear points) gives no estimate.
    if (!fitBoneJoints(X, Y, &x1, &y1, &x2, &y2)) continue;
    int j1 = bone->joint1->id, j2 = bone->joint2->id;
    if (j1 < 0 || j2 < 0 || j1 >= numJoints || j2 >= numJoints) continue;
    count[j1]++;
    sumX[j1] += x1;
    sumY[j1] += y1;
    count[j2]++;
    sumX[j2] += x2;
    sumY[j2] += y2;
  }
}

int SkSolver::solveLeastSquares() {
  if (!level || !keyA || !keyB || !skelA || !skelB) return 1;
  level->interpFrames(keyA, keyB, 0.0);
  createBonePointTable();
  size_t numJoints = skelA->joints.size();
  std::vector<int> count(numJoints, 0);
  std::vector<double> sumX(numJoints, 0.0), sumY(numJoints, 0.0);
  accumulateEstimates(count, sumX, sumY);
  keyB->updateBBox();
  // An inverted box (B without curves) clamps nothing.
  bool hasBox = keyB->minX <= keyB->maxX && keyB->minY <= keyB->maxY;
  for (size_t i = 0; i < numJoints && i < skelB->joints.size(); i++) {
    SkRatPoint* j = skelB->joints[i];
    if (!j || count[i] == 0) continue;
    j->x = sumX[i] / count[i];
    j->y = sumY[i] / count[i];
    if (hasBox) {
      j->x = clampInto(j->x, keyB->minX, keyB->maxX);
      j->y = clampInto(j->y, keyB->minY, keyB->maxY);
    }
  }
  return 1;
}

void ZVCharacterObject::fitSkeleton(ZVCharacterFrame* a, ZVCharacterFrame* b) {
  if (a == b) return;
  sk_solver.solve(this, a, b);
  fixAllPaths();  // ends with resetInterp: the solver left the caches for (a, b)
}
