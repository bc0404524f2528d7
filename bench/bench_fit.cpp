// Stroke fitting on generated strokes of 200 to 20,000 points, about 2 scene
// units apart (a pen sampled every pixel or two), at tolerances 2 and 0.5.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/bspline.h"
#include "support/strokes.h"

namespace {

enum Kind { kind_circle = 0, kind_zigzag = 1, kind_noisy_spiral = 2 };

// n points, about 2 units apart, of the given kind.
std::vector<SimplePoint3D> makeStroke(int kind, int n) {
  double length = 2.0 * n;
  switch (kind) {
    case kind_circle: {
      double radius = 150.0;
      return strokes::circle(n, radius, length / (2.0 * strokes::pi * radius));
    }
    case kind_zigzag:
      return strokes::zigzag(n, static_cast<int>(length / 80.0) + 1, 60.0, 40.0);
    default: {
      // r = 20 + 30 a / 2 pi: length of `turns` turns is about pi turns (40 + 30 turns).
      double turns = 1.0;
      while (strokes::pi * turns * (40.0 + 30.0 * turns) < length) turns += 0.1;
      return strokes::jittered(strokes::spiral(n, 20.0, 30.0, turns), 0.3, 77u);
    }
  }
}

const char* kindName(int kind) {
  return kind == kind_circle ? "circle" : kind == kind_zigzag ? "zigzag" : "noisy spiral";
}

// Args: kind, point count, tolerance x 10.
void BM_BSpline_fitToPointList(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0));
  int n = static_cast<int>(state.range(1));
  double tolerance = state.range(2) / 10.0;
  std::vector<SimplePoint3D> pts = makeStroke(kind, n);
  BSpline curve;
  for (auto _ : state) {
    int ok = curve.fitToPointList(pts.data(), n, tolerance);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kindName(kind));
  state.counters["knots"] = curve.numKnots;
  state.counters["points"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_BSpline_fitToPointList)
    ->ArgNames({"kind", "n", "tol_x10"})
    ->ArgsProduct({{kind_circle, kind_zigzag, kind_noisy_spiral}, {200, 1000, 2000, 20000}, {20, 5}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
