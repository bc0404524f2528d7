// Box selection of painted regions: a concave L-shaped region of side n scene
// units (six line curves), selected with a small box inside its arm (the whole
// raster flooded, the slowest answer) and with a box in its notch (a miss).
// Sides from 250 to 4000 units; past 2048 the raster is scaled down.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "geometry/curves.h"

namespace {

struct LineFrame : CurveSource {
  std::vector<std::unique_ptr<BSpline>> curves;
  BSpline* getCurve(int slot) override {
    return slot >= 0 && slot < static_cast<int>(curves.size()) ? curves[slot].get() : nullptr;
  }
};

// L of side n: the notch is (0.4 n, 0.4 n)-(n, n).
void buildL(double n, LineFrame* frame, BSRegion* region) {
  const double m = 0.4 * n;
  const double pts[6][2] = {{0, 0}, {n, 0}, {n, m}, {m, m}, {m, n}, {0, n}};
  for (int k = 0; k < 6; ++k) {
    auto c = std::make_unique<BSpline>();
    c->makeLine(pts[k][0], pts[k][1], pts[(k + 1) % 6][0], pts[(k + 1) % 6][1]);
    c->id = k;
    frame->curves.push_back(std::move(c));
    region->addCurve(k);
  }
  region->updateSegPts(1.0, frame, 0.0, 0.0);
}

void BM_BSRegion_boxSelect(benchmark::State& state) {
  const double n = static_cast<double>(state.range(0));
  const bool inside = state.range(1) != 0;
  LineFrame frame;
  BSRegion region(0, 0, 0, 0, 0, 0, 255);
  buildL(n, &frame, &region);
  const double x0 = inside ? 0.1 * n : 0.6 * n, y0 = x0, x1 = x0 + 0.02 * n, y1 = x1;
  for (auto _ : state) {
    int index = -1;
    benchmark::DoNotOptimize(region.boxSelect(x0, y0, x1, y1, flag_selected, &index));
    region.flags = 0;
  }
  state.SetLabel(inside ? "inside" : "notch");
}

BENCHMARK(BM_BSRegion_boxSelect)
    ->ArgsProduct({{250, 1000, 2000, 4000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
