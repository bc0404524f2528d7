// B-spline stroke hot paths: the polyline rebuilt for drawing after an edit,
// box selection over a frame's curves, and point evaluation as a motion path
// is followed. 500 strokes of 20 spans each.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "geometry/curves.h"

namespace {

constexpr int curve_count = 500;
constexpr int spans_per_curve = 20;

// Strokes as random walks (steps up to 20 scene units) starting on a 25 x 20
// grid of 40-unit cells; uniform interior knots, weights 1, widths 1 to 3.
std::vector<std::unique_ptr<BSpline>> makeStrokes() {
  std::mt19937 rng(500);
  std::uniform_real_distribution<double> step(-20.0, 20.0), width(1.0, 3.0);
  std::vector<std::unique_ptr<BSpline>> strokes;
  const int count = spans_per_curve + 3;
  for (int s = 0; s < curve_count; s++) {
    auto c = std::make_unique<BSpline>();
    c->setNumKnots(count + 2);
    for (int i = 0; i < count + 2; i++)
      c->knots[i] = std::min(std::max(i - 2, 0), spans_per_curve);
    double x = 40.0 * (s % 25), y = 40.0 * (s / 25);
    for (int i = 0; i < count; i++) {
      c->setPoint(i, x, y, 0.0, 1.0, width(rng));
      x += step(rng);
      y += step(rng);
    }
    c->id = s;
    c->flags = flag_selected;
    strokes.push_back(std::move(c));
  }
  return strokes;
}

// Range: view scale x 100.
void BM_BSpline_getSegPts(benchmark::State& state) {
  auto strokes = makeStrokes();
  double scale = state.range(0) / 100.0;
  long points = 0;
  for (auto _ : state) {
    for (auto& c : strokes) {
      c->dirty = 1;  // as after an edit
      c->updateBez(1);
      int count = 0;
      benchmark::DoNotOptimize(c->getSegPts(scale, &count));
      points += count;
    }
  }
  state.counters["points/iter"] =
      benchmark::Counter(static_cast<double>(points) / state.iterations());
}
BENCHMARK(BM_BSpline_getSegPts)->Arg(25)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

// A 60 x 60 box in the middle of the frame, asking for points and whole curves.
void BM_BSpline_boxSelect(benchmark::State& state) {
  auto strokes = makeStrokes();
  for (auto& c : strokes) c->updateBez(1);
  for (auto _ : state) {
    int hits = 0, index = -1;
    for (auto& c : strokes) hits += c->boxSelect(470, 370, 530, 430, kind_curves | kind_points, &index) != 0;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_BSpline_boxSelect)->Unit(benchmark::kMicrosecond);

// Points at 64 evenly spaced knot parameters of every stroke, as motion paths
// are evaluated once per joint and frame.
void BM_BSpline_getXYFromT(benchmark::State& state) {
  auto strokes = makeStrokes();
  constexpr int per_curve = 64;
  for (auto _ : state) {
    double sum = 0.0;
    for (auto& c : strokes) {
      for (int j = 0; j < per_curve; j++) {
        double x = 0.0, y = 0.0;
        c->getXYFromT(&x, &y, spans_per_curve * (j + 0.5) / per_curve);
        sum += x + y;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * curve_count * per_curve);
}
BENCHMARK(BM_BSpline_getXYFromT)->Unit(benchmark::kMicrosecond);

}  // namespace
