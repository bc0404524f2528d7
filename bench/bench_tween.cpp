// In-betweens of a clean-up level: the pair set-up the user waits on at the
// first in-between after an edit (curve correspondence for every slot, bone
// coordinates of every control point), and the blend of one in-between frame
// drawn at every frame of playback. Two keys of n curves of 30 control points
// on a rig of 10 bones; key B is key A bent at the rig's middle and re-drawn
// with a slightly different wave.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/levels.h"
#include "support/character_scenes.h"

using namespace charscenes;

namespace {

constexpr int bones = 10;
constexpr int points_per_curve = 30;
constexpr double bone_length = 100.0;

// Joints along the x axis (A), or bent by angle about the middle joint (B).
Pts rigJoints(double angle) {
  Pts joints;
  for (int i = 0; i <= bones; i++) {
    Pt p{i * bone_length, 0.0};
    if (i > bones / 2) p = rotated(p, angle, {bones / 2 * bone_length, 0.0});
    joints.push_back(p);
  }
  return joints;
}

struct TweenScene {
  ZVCharacterObject level{0};
  ZVCharacterFrame* a;
  ZVCharacterFrame* b;

  explicit TweenScene(int curves) {
    addSecondKey(level, 9);
    a = key(level, 0);
    b = key(level, 1);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < bones; i++) pairs.push_back({i, i + 1});
    a->setSkeleton(makeRig(rigJoints(0.0), pairs));
    b->setSkeleton(makeRig(rigJoints(0.5), pairs));
    std::mt19937 rng(122);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double bend = 0.5, pivot = bones / 2 * bone_length;
    for (int c = 0; c < curves; c++) {
      int bone = static_cast<int>(unit(rng) * (bones - 1));
      double x0 = bone * bone_length, y0 = 40.0 * (unit(rng) - 0.5);
      double phase = 6.0 * unit(rng);
      Pts pa = wave(points_per_curve, x0, y0, 200.0 / points_per_curve, 6.0, phase);
      Pts pb = wave(points_per_curve, x0, y0, 205.0 / points_per_curve, 5.0, phase + 0.2);
      for (Pt& p : pb)
        if (p.first > pivot) p = rotated(p, bend, {pivot, 0.0});
      BSpline* ca = makeCurve(pa);
      BSpline* cb = makeCurve(pb);
      // Re-drawn, not copied: other knots (the same shape), so that the pair
      // goes through the correspondence.
      for (int k = 0; k < cb->numKnots; k++) cb->knots[k] *= 1.1;
      for (int k = bone; k < bone + 2; k++) {
        ca->addBone(k);
        cb->addBone(k);
      }
      a->addCurve(ca, true);
      b->addCurve(cb, true);
    }
  }
};

// Range: curves per key. Each iteration forgets the pair and builds it again.
void BM_ZVCharacterObject_setupInterp(benchmark::State& state) {
  TweenScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.level.resetInterp();
    scene.level.setupInterp(scene.a, scene.b);
    benchmark::DoNotOptimize(scene.level.interpFrame);
  }
  state.counters["curves"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ZVCharacterObject_setupInterp)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// Range: curves per key. One in-between frame per iteration, the parameter
// stepping through the nine in-betweens so that no blend is a repeat.
void BM_ZVCharacterObject_interpFrames(benchmark::State& state) {
  TweenScene scene(static_cast<int>(state.range(0)));
  scene.level.setupInterp(scene.a, scene.b);
  int step = 0;
  for (auto _ : state) {
    double t = (1 + step % 9) / 10.0;
    step++;
    benchmark::DoNotOptimize(scene.level.interpFrames(scene.a, scene.b, t));
  }
  state.counters["curves"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ZVCharacterObject_interpFrames)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The drawing list asks for the frame at one position once per element: with
// the blend memoised this costs a lookup, not a blend per element.
void BM_ZVCharacterObject_getFrameFromTimeline(benchmark::State& state) {
  TweenScene scene(static_cast<int>(state.range(0)));
  scene.level.getFrameFromTimeline(5);
  for (auto _ : state) benchmark::DoNotOptimize(scene.level.getFrameFromTimeline(5));
}
BENCHMARK(BM_ZVCharacterObject_getFrameFromTimeline)->Arg(300);

}  // namespace
