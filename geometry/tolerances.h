// Named tolerances shared by more than one file of the curve, skeleton and level
// code, so that one concept has one value. Where two measures of the same idea
// differ on purpose, both are here side by side with the reason.
#pragma once

// Homogeneous weights (dimensionless).
constexpr double zero_weight = 1e-12;     // a weight below it cannot be divided by (taken as 1)
constexpr double min_weight_sum = 1e-7;   // |W(t)| of an evaluated point below it is taken as 1

// A direction pair with cross^2 + dot^2 below these has no angle (0 is returned).
// The stroke fitter's corner test works on short control-point steps and needs the
// finer cut-off; the blend's turn measures work on segment tangents.
constexpr double fit_no_angle_sq = 1e-11;    // BSpline::handleTurn
constexpr double blend_no_angle_sq = 1e-6;   // findAngle, tangentTurn of the blend

// Degenerate bones (scene units). The curve blend places points with the bone's
// length l and takes l = 1 below min_bone_length; tying points to bones measures
// along |d|^2 and gives no bone coordinates at or below min_bone_length_sq.
constexpr double min_bone_length = 1e-7;
constexpr double min_bone_length_sq = 1e-7;
