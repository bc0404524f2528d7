// Skeleton fitting across key frames of a clean-up level: the skeleton of key
// frame A is carried over to key frame B and re-posed to B's drawing.
// - B's skeleton and curve-bone relation become A's; the level's in-between
//   set-up for (A, B) matches A's and B's curves knot for knot and ties every
//   control point to its nearest bone with its bone coordinates in A.
// - For each bone, the least-squares affine map from the tied points' places
//   in B to their bone coordinates in A is inverted at the bone's ends
//   (fitBoneJoints, geometry/skeleton_fit.h); a bone whose points cannot fix
//   the map contributes nothing.
// - A joint takes the mean of its bones' estimates, clamped into the bounding
//   box of B's curves; a joint no bone estimates keeps A's place.
// One global instance, sk_solver; not re-entrant.
#pragma once

#include <vector>

#include "geometry/skeleton.h"

class ZVCharacterObject;
class ZVCharacterFrame;

// Two ints: (curve slot, control point index).
struct _Int2 {
  int x = 0, y = 0;
};

class SkSolver {
public:
  // Per bone id, the control points tied to it: (curve slot, point index) in
  // slot, then point order.
  std::vector<std::vector<_Int2>> table;
  ZVCharacterObject* level = nullptr;  // not owned; valid during one solve
  ZVCharacterFrame* keyA = nullptr;    // not owned: source
  ZVCharacterFrame* keyB = nullptr;    // not owned: target
  Skeleton* skelA = nullptr;           // not owned
  Skeleton* skelB = nullptr;           // not owned

  SkSolver() {}

  // 0, nothing changed, when level, a or b is null or a has no skeleton;
  // else B is fitted and 1 returned. The level's caches stay built for (a, b).
  int solve(ZVCharacterObject* level, ZVCharacterFrame* a, ZVCharacterFrame* b);
  // The table from the level's in-between frame (valid curves, points with a bone).
  void createBonePointTable();
  // X: (x, y, 1) of the bone's points in the level's cacheB; Y: their
  // (along A, across A) in the in-between frame. 0 (both emptied) for a bone
  // outside the table or with fewer than two points.
  int getBoneData(int bone, std::vector<_Real3>& X, std::vector<_Real2>& Y);
  // The fit proper on the stored level and keys; 1.
  int solveLeastSquares();

private:
  // Adds each usable bone's joint estimates into the per-joint sums.
  void accumulateEstimates(std::vector<int>& count, std::vector<double>& sumX,
                           std::vector<double>& sumY);
};

extern SkSolver sk_solver;
