// The in-between of two matched curves: linear blends, the key curves at the ends,
// and bone-relative placement under a rotated skeleton.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/curves.h"
#include "geometry/skeleton.h"
#include "support/bspline_reference.h"
#include "support/curve_checks.h"

namespace {

// Two keys with 7 knots each and distinct fields everywhere.
struct KeyPair {
  BSpline a, b;
  KeyPair() {
    std::mt19937 rng(42);
    bsref::makeRandomCurve(rng, a, 5, true);
    bsref::makeRandomCurve(rng, b, 5, true);
    a.flags = flag_selected | flag_hidden;
    b.flags = flag_highlighted | flag_locked;
    a.lineColor.setValues(10, 20, 30, 255);
    b.lineColor.setValues(110, 120, 130, 55);
    a.fadeColor.setValues(200, 200, 200, 255);
    b.fadeColor.setValues(0, 100, 50, 155);
    a.fadeFactor = 0.2;
    b.fadeFactor = 0.6;
    a.fullWidth = 2.0;
    b.fullWidth = 4.0;
    a.endWidth = 0.5;
    b.endWidth = 1.5;
  }
};

void expectSameCurve(const BSpline& got, const BSpline& want) {
  ASSERT_EQ(got.numKnots, want.numKnots);
  for (int i = 0; i < want.numKnots; i++) EXPECT_EQ(got.knots[i], want.knots[i]) << i;
  for (int i = 0; i < want.numKnots - 2; i++) {
    EXPECT_TRUE(samePoint(got.points[i], want.points[i])) << i;
  }
  EXPECT_EQ(got.fadeFactor, want.fadeFactor);
  EXPECT_EQ(got.fullWidth, want.fullWidth);
  EXPECT_EQ(got.endWidth, want.endWidth);
  EXPECT_EQ(got.lineColor.red, want.lineColor.red);
  EXPECT_EQ(got.lineColor.alpha, want.lineColor.alpha);
  EXPECT_EQ(got.fadeColor.green, want.fadeColor.green);
}

// (along, across) of P relative to the bone J1 -> J2: P = J1 + along d + across n,
// n = (-dy, dx) / |d|.
void boneCoords(double px, double py, const Bone& bone, double* along, double* across) {
  double dx = bone.joint2->x - bone.joint1->x, dy = bone.joint2->y - bone.joint1->y;
  double ex = px - bone.joint1->x, ey = py - bone.joint1->y;
  double l = std::hypot(dx, dy);
  *along = (ex * dx + ey * dy) / (l * l);
  *across = (dx * ey - dy * ex) / l;
}

// A skeleton of one bone (joints 0 and 1) from (x1, y1) to (x2, y2), in bone slot 0.
void oneBone(Skeleton* s, double x1, double y1, double x2, double y2) {
  s->addPoint(0, new SkRatPoint(x1, y1, 0, 1, 1));
  s->addPoint(1, new SkRatPoint(x2, y2, 0, 1, 1));
  s->addBone(0, new Bone(s->joints[0], 0, 0, 0, 0, 0, 0, s->joints[1]));
}

}  // namespace

TEST(BSplineInterpolate, KeyCurvesAtBothEnds) {
  for (InterpMode mode : {INTERP_LINEAR, INTERP_PLAIN, INTERP_SKELETAL}) {
    SCOPED_TRACE(int(mode));
    KeyPair keys;
    BSpline atStart, atEnd;
    ASSERT_EQ(atStart.interpolate(&keys.a, &keys.b, 0.0, nullptr, mode), 1);
    ASSERT_EQ(atEnd.interpolate(&keys.a, &keys.b, 1.0, nullptr, mode), 1);
    expectSameCurve(atStart, keys.a);
    expectSameCurve(atEnd, keys.b);
    EXPECT_EQ(atStart.flags, flag_hidden | flag_locked) << "OR of both, no selection or highlight";
    EXPECT_EQ(atStart.dirty, 1);
  }
}

TEST(BSplineInterpolate, HalfwayBlendsEveryField) {
  KeyPair keys;
  BSpline mid;
  ASSERT_EQ(mid.interpolate(&keys.a, &keys.b, 0.5, nullptr, INTERP_LINEAR), 1);
  for (int i = 0; i < 7; i++) EXPECT_DOUBLE_EQ(mid.knots[i], 0.5 * (keys.a.knots[i] + keys.b.knots[i]));
  for (int i = 0; i < 5; i++) {
    EXPECT_DOUBLE_EQ(mid.points[i].x, 0.5 * (keys.a.points[i].x + keys.b.points[i].x));
    EXPECT_DOUBLE_EQ(mid.points[i].weight,
                     0.5 * (keys.a.points[i].weight + keys.b.points[i].weight));
    EXPECT_DOUBLE_EQ(mid.points[i].width, 0.5 * (keys.a.points[i].width + keys.b.points[i].width));
  }
  EXPECT_DOUBLE_EQ(mid.lineColor.redD, 60.0 / 255.0);
  EXPECT_EQ(mid.lineColor.alpha, 155);  // (1 + 55 / 255) / 2 x 255 truncated
  EXPECT_DOUBLE_EQ(mid.fadeFactor, 0.4);
  EXPECT_DOUBLE_EQ(mid.fullWidth, 3.0);
  EXPECT_DOUBLE_EQ(mid.endWidth, 1.0);
}

TEST(BSplineInterpolate, RefusesWhatItCannotBlend) {
  KeyPair keys;
  BSpline longer(&keys.b), out;
  longer.insertKnot(0.5 * longer.knots[longer.numKnots - 1]);
  out.makeLine(1, 2, 3, 4);
  EXPECT_EQ(out.interpolate(&keys.a, &longer, 0.5, nullptr, INTERP_LINEAR), 0);
  EXPECT_EQ(out.interpolate(nullptr, &keys.b, 0.5, nullptr, INTERP_LINEAR), 0);
  EXPECT_EQ(out.numKnots, 6);
  EXPECT_EQ(out.points[3].x, 3.0);
  // An unknown mode blends the curve's fields and leaves its control points.
  EXPECT_EQ(out.interpolate(&keys.a, &keys.b, 0.5, nullptr, InterpMode(7)), 1);
  EXPECT_EQ(out.points[3].x, 3.0);
  EXPECT_DOUBLE_EQ(out.fadeFactor, 0.4);
}

// Both keys hold the same bone coordinates; the tweened bone is turned 90 degrees
// about its first joint, so the curve turns with it rigidly.
TEST(BSplineInterpolate, SkeletalModeTurnsTheCurveRigidlyWithItsBone) {
  Skeleton keySkeleton, turned;
  oneBone(&keySkeleton, 10, 20, 110, 20);
  oneBone(&turned, 10, 20, 10, 120);
  std::mt19937 rng(5);
  BSpline curve;
  bsref::makeRandomCurve(rng, curve, 8, false);
  for (int i = 0; i < 6; i++) {
    BSRatPoint& p = curve.points[i];
    p.boneId = 0;
    boneCoords(p.x, p.y, *keySkeleton.bones[0], &p.alongA, &p.acrossA);
    p.alongB = p.alongA;
    p.acrossB = p.acrossA;
  }
  // Points 6 and 7 have no usable bone: a missing slot and no bone at all.
  curve.points[6].boneId = 3;
  curve.points[7].boneId = -1;
  BSpline other(&curve);
  for (int i = 0; i < 8; i++) other.points[i].x += 50.0;
  BSpline tween(&curve);
  for (int i = 0; i < 8; i++) {
    tween.points[i].boneId = curve.points[i].boneId;
  }
  ASSERT_EQ(tween.interpolate(&curve, &other, 0.25, &turned, INTERP_SKELETAL), 1);
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      double before = std::hypot(curve.points[i].x - curve.points[j].x,
                                 curve.points[i].y - curve.points[j].y);
      double after = std::hypot(tween.points[i].x - tween.points[j].x,
                                tween.points[i].y - tween.points[j].y);
      EXPECT_NEAR(after, before, 1e-9) << i << " " << j;
    }
  // Turned a quarter turn about (10, 20): (x, y) -> (10 - (y - 20), 20 + (x - 10)).
  EXPECT_NEAR(tween.points[0].x, 10.0 - (curve.points[0].y - 20.0), 1e-9);
  EXPECT_NEAR(tween.points[0].y, 20.0 + (curve.points[0].x - 10.0), 1e-9);
  for (int i = 6; i < 8; i++) {
    EXPECT_DOUBLE_EQ(tween.points[i].x, curve.points[i].x + 12.5) << i;
    EXPECT_DOUBLE_EQ(tween.points[i].y, curve.points[i].y) << i;
  }
}

TEST(BSplineInterpolate, BoneWithANullJointBlendsLinearly) {
  Skeleton s;
  oneBone(&s, 0, 0, 100, 0);
  s.bones[0]->joint2 = nullptr;  // as a half-linked bone read from a file
  BSpline a, b, tween;
  a.makeLine(0, 0, 30, 0);
  b.makeLine(0, 10, 30, 10);
  tween.copy(&a);
  for (int i = 0; i < 4; i++) {
    tween.points[i].boneId = 0;
    tween.points[i].alongA = tween.points[i].alongB = 5.0;
  }
  ASSERT_EQ(tween.interpolate(&a, &b, 0.5, &s, INTERP_SKELETAL), 1);
  for (int i = 0; i < 4; i++) {
    EXPECT_DOUBLE_EQ(tween.points[i].x, 10.0 * i);
    EXPECT_DOUBLE_EQ(tween.points[i].y, 5.0);
  }
  s.bones[0]->joint2 = s.joints[1];
}
