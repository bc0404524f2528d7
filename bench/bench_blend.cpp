// Shape-blending hot paths: the knot correspondence the user waits on at the
// first in-between after an edit (n spans against about 1.1 n, long redrawn
// keys as an animator draws them, and the worst case of 999 pieces on each
// curve, a full 1000 x 1000 grid), and the in-between of a frame's curves
// drawn at every frame of playback.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "geometry/curves.h"
#include "geometry/skeleton.h"
#include "support/blend_fidelity.h"
#include "support/blend_pairs.h"

namespace {

// Peak resident set of the process so far, in megabytes (Linux: ru_maxrss in kB).
double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Two wavy keys about 600 units long: n spans against n + n / 10 + 1 spans of a
// lower, shifted wave.
void makeKeys(int spans, BSpline* a, BSpline* b) {
  int other = spans + spans / 10 + 1;
  blendpairs::makeWave(a, spans, 600.0 / spans, 40.0, 0.0);
  blendpairs::makeWave(b, other, 640.0 / other, 34.0, 0.4);
}

// Range: spans of the first key. Each iteration matches fresh working copies,
// as the level does.
void BM_Blend_sameNumberKnots(benchmark::State& state) {
  BSpline a, b, workA, workB;
  makeKeys(int(state.range(0)), &a, &b);
  for (auto _ : state) {
    workA.copy(&a);
    workB.copy(&b);
    benchmark::DoNotOptimize(sameNumberKnots(&workA, &workB));
  }
  state.counters["knots"] = workA.numKnots;
}
BENCHMARK(BM_Blend_sameNumberKnots)->Arg(5)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// 999 uniform spans, each shorter than the piece length: 999 pieces per curve.
// The second key's knots are scaled (its shape is not), so that the pair goes
// through the correspondence: the same knots would be kept one to one.
void BM_Blend_sameNumberKnotsWorstCase(benchmark::State& state) {
  BSpline a, b, workA, workB;
  blendpairs::makeWave(&a, 999, 1.0, 20.0, 0.0);
  blendpairs::makeWave(&b, 999, 1.05, 25.0, 0.5);
  for (int i = 0; i < b.numKnots; i++) b.knots[i] *= 1.5;
  int pieces = 0;
  preProcessSegments(&a, sega, &pieces, maxPieceLength(&a, &b));
  for (auto _ : state) {
    workA.copy(&a);
    workB.copy(&b);
    benchmark::DoNotOptimize(sameNumberKnots(&workA, &workB));
  }
  state.counters["pieces"] = pieces;
  state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_Blend_sameNumberKnotsWorstCase)->Unit(benchmark::kMillisecond);

// Lines of 80 and 81 points drawn forth and back across 9e8 units (about 1.3 KB
// each in a file): 711 and 720 pieces. Range: the bound of grid cells, 0 for
// none; 7728 is what one pair set-up of such pairs allows each (48 cells per
// control point).
void BM_Blend_sameNumberKnotsWideZigzag(benchmark::State& state) {
  auto zigzag = [](BSpline* c, int n) {
    std::vector<double> knots;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n + 2; i++) knots.push_back(std::clamp(i - 2, 0, n - 3));
    for (int i = 0; i < n; i++) points.push_back({(i % 2) * 9e8, double(i % 4)});
    blendpairs::setCurve(c, knots, points);
  };
  BSpline a, b, workA, workB;
  zigzag(&a, 80);
  zigzag(&b, 81);
  const double bound = state.range(0) > 0 ? double(state.range(0)) : blend_max_cells;
  for (auto _ : state) {
    workA.copy(&a);
    workB.copy(&b);
    benchmark::DoNotOptimize(sameNumberKnots(&workA, &workB, bound));
  }
  state.counters["unbounded_cells"] = correspondenceCells(&a, &b);
}
BENCHMARK(BM_Blend_sameNumberKnotsWideZigzag)->Arg(0)->Arg(7728)->Unit(benchmark::kMillisecond);

// Range: pairs of long similar keys (wavy arcs about 300 units wide, fitted,
// redrawn turned, scaled and jittered), all matched once per iteration from
// fresh working copies.
void BM_Blend_sameNumberKnotsLongArcs(benchmark::State& state) {
  int pairs = int(state.range(0));
  std::mt19937 rng(8);
  std::vector<BSpline> keysA(pairs), keysB(pairs);
  for (int k = 0; k < pairs; k++) blendfid::longSimilarArcPair(rng, &keysA[k], &keysB[k]);
  BSpline workA, workB;
  int pieces = 0;
  for (int k = 0; k < pairs; k++) {
    int nA = 0, nB = 0;
    preProcessSegments(&keysA[k], sega, &nA, maxPieceLength(&keysA[k], &keysB[k]));
    preProcessSegments(&keysB[k], segb, &nB, maxPieceLength(&keysB[k], &keysA[k]));
    pieces = std::max({pieces, nA, nB});
  }
  for (auto _ : state) {
    for (int k = 0; k < pairs; k++) {
      workA.copy(&keysA[k]);
      workB.copy(&keysB[k]);
      benchmark::DoNotOptimize(sameNumberKnots(&workA, &workB));
    }
  }
  state.counters["maxPieces"] = pieces;
}
BENCHMARK(BM_Blend_sameNumberKnotsLongArcs)->Arg(100)->Unit(benchmark::kMillisecond);

// 200 matched pairs of 40 control points; range: InterpMode (0 linear, 2
// skeletal, every point on one of 20 bones).
void BM_BSpline_interpolate(benchmark::State& state) {
  constexpr int curves = 200, points = 40;
  InterpMode mode = InterpMode(state.range(0));
  std::mt19937 rng(200);
  std::uniform_real_distribution<double> coord(0.0, 1000.0), unit(0.0, 1.0);
  Skeleton skeleton;
  for (int j = 0; j < 40; j++) skeleton.addPoint(j, new SkRatPoint(coord(rng), coord(rng), 0, 1, 1));
  for (int k = 0; k < 20; k++)
    skeleton.addBone(k, new Bone(skeleton.joints[2 * k], 0, 0, 0, 0, 0, 0, skeleton.joints[2 * k + 1]));
  std::vector<std::unique_ptr<BSpline>> keysA, keysB, tweens;
  for (int c = 0; c < curves; c++) {
    keysA.push_back(std::make_unique<BSpline>());
    keysB.push_back(std::make_unique<BSpline>());
    blendpairs::makeWave(keysA.back().get(), points - 3, 5.0, 20.0, unit(rng));
    blendpairs::makeWave(keysB.back().get(), points - 3, 6.0, 15.0, unit(rng));
    tweens.push_back(std::make_unique<BSpline>(keysA.back().get()));
    for (int i = 0; i < points; i++) {
      BSRatPoint& p = tweens.back()->points[i];
      p.boneId = int(rng() % 20);
      p.alongA = unit(rng);
      p.alongB = unit(rng);
      p.acrossA = 10.0 * unit(rng);
      p.acrossB = 10.0 * unit(rng);
    }
  }
  double t = 0.0;
  for (auto _ : state) {
    t = t > 0.95 ? 0.05 : t + 0.05;
    for (int c = 0; c < curves; c++)
      benchmark::DoNotOptimize(
          tweens[c]->interpolate(keysA[c].get(), keysB[c].get(), t, &skeleton, mode));
  }
}
BENCHMARK(BM_BSpline_interpolate)->Arg(INTERP_LINEAR)->Arg(INTERP_SKELETAL)->Unit(benchmark::kMicrosecond);

}  // namespace
