// Fitting a key frame's skeleton to another key frame's drawing: recovery of
// known poses, degenerate bones, clamping, and the glue to the level.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "model/levels.h"
#include "support/character_scenes.h"

using namespace charscenes;

namespace {

// A point at (along, across) of the bone j1 -> j2 (across in scene units, left positive).
Pt onBone(Pt j1, Pt j2, double along, double across) {
  double dx = j2.first - j1.first, dy = j2.second - j1.second;
  double l = std::hypot(dx, dy);
  return {j1.first + along * dx - across * dy / l, j1.second + along * dy + across * dx / l};
}

// A sleeve around a bone: points from along -0.1 to 1.1, across alternating.
Pts sleeve(Pt j1, Pt j2) {
  const double along[] = {-0.1, 0.15, 0.35, 0.55, 0.75, 0.95, 1.1};
  const double across[] = {4, -6, 7, -5, 6, -7, 3};
  Pts pts;
  for (int i = 0; i < 7; i++) pts.push_back(onBone(j1, j2, along[i], across[i]));
  return pts;
}

// Level with keys A (rigged chain through jointsA, one sleeve per bone tied to
// it) and B (the same sleeves around the bones of jointsB, no rig).
struct FitScene {
  ZVCharacterObject level{0};
  ZVCharacterFrame* a;
  ZVCharacterFrame* b;

  FitScene(const Pts& jointsA, const Pts& jointsB) {
    addSecondKey(level, 1);
    a = key(level, 0);
    b = key(level, 1);
    std::vector<std::pair<int, int>> bones;
    for (size_t i = 0; i + 1 < jointsA.size(); i++) {
      bones.push_back({int(i), int(i) + 1});
      BSpline* ca = makeCurve(sleeve(jointsA[i], jointsA[i + 1]));
      ca->addBone(int(i));
      a->addCurve(ca, true);
      b->addCurve(makeCurve(sleeve(jointsB[i], jointsB[i + 1])), true);
    }
    a->setSkeleton(makeRig(jointsA, bones));
  }
};

void expectJointsAt(ZVCharacterFrame* f, const Pts& want, double tol) {
  ASSERT_NE(f->skeleton, nullptr);
  ASSERT_EQ(f->skeleton->joints.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(f->skeleton->joints[i]->x, want[i].first, tol);
    EXPECT_NEAR(f->skeleton->joints[i]->y, want[i].second, tol);
  }
}

}  // namespace

// A three-bone arm re-posed in B (each bone turned differently, the whole arm
// moved): the fit finds B's joints.
TEST(SkSolverSolve, RecoversPoseOfThreeBoneRig) {
  Pts jointsA = {{0, 0}, {100, 0}, {200, 0}, {280, 0}};
  Pts jointsB = {{300, 200}};
  const double turns[] = {0.4, 1.3, -0.7};
  const double lengths[] = {100, 100, 80};
  double angle = 0;
  for (int i = 0; i < 3; i++) {
    angle += turns[i];
    Pt last = jointsB.back();
    jointsB.push_back({last.first + lengths[i] * std::cos(angle),
                       last.second + lengths[i] * std::sin(angle)});
  }
  FitScene s(jointsA, jointsB);
  s.level.fitSkeleton(s.a, s.b);
  expectJointsAt(s.b, jointsB, 1e-6);
  for (int i = 0; i < 3; i++) EXPECT_EQ(s.b->curves[i]->boneIds, std::vector<int>{i});
  // A keeps its pose.
  expectJointsAt(s.a, jointsA, 0.0);
}

// A bone whose curve lies on its line (collinear points) gives no estimate:
// every joint stays finite, its free end keeps A's place, the others fit.
TEST(SkSolverSolve, CollinearBoneGivesFiniteJoints) {
  Pts jointsA = {{0, 0}, {100, 0}, {200, 0}};
  Pts jointsB = {{10, 20}, {110, 20}, {210, 20}};
  FitScene s(jointsA, jointsB);
  Pts line = {{105, 0}, {130, 0}, {150, 0}, {170, 0}, {195, 0}};
  BSpline* flat = makeCurve(line);
  flat->addBone(1);
  s.a->setCurve(1, flat);
  s.b->setCurve(1, makeCurve(mapped(line, [](Pt p) { return Pt{p.first + 10, p.second + 20}; })));
  testing::internal::CaptureStdout();
  s.level.fitSkeleton(s.a, s.b);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("No unique solution"), std::string::npos) << out;
  for (SkRatPoint* j : s.b->skeleton->joints) {
    EXPECT_TRUE(std::isfinite(j->x));
    EXPECT_TRUE(std::isfinite(j->y));
  }
  expectJointsAt(s.b, {{10, 20}, {110, 20}, {200, 0}}, 1e-6);
}

// B moved only by (dx, dy) with a bone whose joints shared by two bones: the
// mean of two exact estimates; a joint estimated left of B's curves is clamped.
TEST(SkSolverSolve, TranslationAndClamp) {
  Pts jointsA = {{0, 0}, {100, 0}, {200, 0}};
  Pts jointsB = {{-40, 15}, {60, 15}, {160, 15}};
  FitScene s(jointsA, jointsB);
  s.level.fitSkeleton(s.a, s.b);
  expectJointsAt(s.b, jointsB, 1e-6);

  // One bone, its tied points only on its second half: the first joint's
  // estimate (-40, 15) lies left of B's curves.
  FitScene half({{0, 0}, {100, 0}}, {{0, 0}, {100, 0}});
  Pts pts = {{50, 5}, {62, -6}, {75, 7}, {88, -5}, {100, 4}};
  BSpline* ca = makeCurve(pts);
  ca->addBone(0);
  half.a->setCurve(0, ca);
  half.b->setCurve(0, makeCurve(mapped(pts, [](Pt p) { return Pt{p.first - 40, p.second + 15}; })));
  half.level.fitSkeleton(half.a, half.b);
  half.b->updateBBox();
  SkRatPoint* j0 = half.b->skeleton->joints[0];
  EXPECT_DOUBLE_EQ(j0->x, half.b->minX);
  EXPECT_NEAR(j0->y, 15.0, 1e-6);
  EXPECT_NEAR(half.b->skeleton->joints[1]->x, 60.0, 1e-6);
}

TEST(SkSolverSolve, RefusesMissingInput) {
  FitScene s({{0, 0}, {100, 0}}, {{0, 0}, {100, 0}});
  EXPECT_EQ(sk_solver.solve(nullptr, s.a, s.b), 0);
  EXPECT_EQ(sk_solver.solve(&s.level, nullptr, s.b), 0);
  EXPECT_EQ(sk_solver.solve(&s.level, s.a, nullptr), 0);
  EXPECT_EQ(sk_solver.solve(&s.level, s.b, s.a), 0);  // source without a rig
  EXPECT_EQ(s.a->skeleton->joints.size(), 2u);
}

TEST(ZVCharacterObjectFitSkeleton, SameFrameDoesNothing) {
  FitScene s({{0, 0}, {100, 0}}, {{0, 0}, {100, 0}});
  s.a->skeleton->joints[1]->x = 123;
  s.level.fitSkeleton(s.a, s.a);
  EXPECT_EQ(s.a->skeleton->joints[1]->x, 123);
  EXPECT_EQ(s.a->skeleton->joints[1]->path, nullptr);
  EXPECT_EQ(s.b->skeleton, nullptr);
}

// B is the last key: its joints get unit diagonal paths; A's paths then run
// from A's joints to B's fitted joints.
TEST(ZVCharacterObjectFitSkeleton, LastKeyGetsDiagonalPaths) {
  FitScene s({{0, 0}, {100, 0}}, {{20, 30}, {120, 30}});
  s.level.fitSkeleton(s.a, s.b);
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    Path* p = s.b->skeleton->joints[i]->path;
    ASSERT_NE(p, nullptr);
    double x0, y0, x1, y1;
    ASSERT_EQ(p->getXYFromT(&x0, &y0, 0.0), 1);
    ASSERT_EQ(p->getXYFromT(&x1, &y1, 1.0), 1);
    EXPECT_NEAR(x1 - x0, 1.0, 1e-12);
    EXPECT_NEAR(y1 - y0, 1.0, 1e-12);
    Path* pa = s.a->skeleton->joints[i]->path;
    ASSERT_NE(pa, nullptr);
    ASSERT_EQ(pa->getXYFromT(&x1, &y1, 1.0), 1);
    EXPECT_NEAR(x1, s.b->skeleton->joints[i]->x, 1e-9);
    EXPECT_NEAR(y1, s.b->skeleton->joints[i]->y, 1e-9);
  }
}

namespace {

// Two bones drawn apart in B (a broken elbow): bone 0's sleeve around
// (0, 0) -> (100, 0), bone 1's around (110, 10) -> (210, 10). The shared
// joint 1 has two different estimates, (100, 0) and (110, 10).
struct BrokenElbow : FitScene {
  BrokenElbow() : FitScene({{0, 0}, {100, 0}, {200, 0}}, {{0, 0}, {100, 0}, {200, 0}}) {
    b->setCurve(1, makeCurve(sleeve({110, 10}, {210, 10})));
  }
};

}  // namespace

TEST(SkSolverSolve, SharedJointTakesMeanOfDifferentEstimates) {
  BrokenElbow s;
  s.level.fitSkeleton(s.a, s.b);
  expectJointsAt(s.b, {{0, 0}, {105, 5}, {210, 10}}, 1e-6);
}

// B's curves gone after the pair was set up (the caches still hold them): the
// box is empty (min > max), so the joints keep their estimates instead of
// being pushed to the inverted limits (DBL_MAX).
TEST(SkSolverSolve, EmptyBoxOfBClampsNothing) {
  BrokenElbow s;
  ASSERT_EQ(sk_solver.solve(&s.level, s.a, s.b), 1);
  for (int i = 0; i < 2; i++) s.b->setCurve(i, nullptr);
  for (SkRatPoint* j : s.b->skeleton->joints) j->x = j->y = -500;
  sk_solver.solveLeastSquares();
  expectJointsAt(s.b, {{0, 0}, {105, 5}, {210, 10}}, 1e-6);
}

// Ids from a damaged rig: a bone whose joint id lies outside A's joint list
// adds to no joint (the shared joint takes bone 0's estimate alone, joint 2
// keeps its place); a point's bone id at or past the slot limit gets no table
// entry.
TEST(SkSolverSolve, OutOfRangeIdsAreSkipped) {
  for (int badId : {3, 99, -1}) {
    SCOPED_TRACE(badId);
    BrokenElbow s;
    ASSERT_EQ(sk_solver.solve(&s.level, s.a, s.b), 1);  // caches stay built for (A, B)
    s.a->skeleton->joints[2]->id = badId;
    s.b->skeleton->joints[2]->x = s.b->skeleton->joints[2]->y = -5;
    sk_solver.solveLeastSquares();
    expectJointsAt(s.b, {{0, 0}, {100, 0}, {-5, -5}}, 1e-6);
  }
  BrokenElbow s;
  ASSERT_EQ(sk_solver.solve(&s.level, s.a, s.b), 1);
  BSpline* ci = s.level.interpFrame->curves[0];
  ASSERT_EQ(sk_solver.table.size(), 2u);
  size_t tied = sk_solver.table[0].size();
  ci->points[0].boneId = skeleton_max_slots;
  ci->points[1].boneId = INT_MAX;
  sk_solver.createBonePointTable();
  EXPECT_EQ(sk_solver.table.size(), 2u);
  EXPECT_EQ(sk_solver.table[0].size(), tied - 2);
}
