// Numerical core of skeleton fitting: where one bone's two joints stand in a
// key frame B, from the control points tied to the bone.
//
// - Each tied point is known twice: its position p_i in B and its bone
//   coordinates (along_i, across_i) in the source key frame A, along being 0 at
//   the bone's first joint and 1 at its second, across the signed distance
//   (scene units) to the bone's line, positive on the left.
// - A least-squares affine map T(p) = G p + g from B's positions to A's bone
//   coordinates is fitted (the normal equations of each row, formed on points
//   relative to their centroid and scaled by their RMS radius, so that the
//   system's conditioning does not depend on where or how large the drawing is).
// - The bone's joints in B are T^-1 (0, 0) and T^-1 (1, 0).
// - A bone whose data does not fix the map contributes nothing: fewer than
//   three points, coincident or collinear points, or a map that is not
//   invertible. Nothing non-finite is ever returned.
//
// Files: skeleton_fit.cpp.
#pragma once

#include <vector>

#include "values.h"

// Two doubles: a point's bone coordinates (x = along, y = across).
struct _Real2 {
  double x = 0.0, y = 0.0;
};

// Relative size below which the smaller principal spread of a bone's points
// counts as zero (collinear or coincident points).
constexpr double bone_fit_min_spread = 1e-9;

// Estimates of one bone's joints in B.
// X: the tied points' positions in B as (x, y, 1) (z is not read);
// Y: their (along, across) in A, in the same order and of the same length.
// Returns 1 and writes (*outX1, *outY1) for the first joint and (*outX2,
// *outY2) for the second; returns 0 ("skip this bone") with the outputs
// untouched when the data cannot fix the map (see above).
int fitBoneJoints(const std::vector<_Real3>& X, const std::vector<_Real2>& Y, double* outX1,
                  double* outY1, double* outX2, double* outY2);
