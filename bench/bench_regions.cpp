// Painted regions.
// - Box selection: a concave L-shaped region of side n scene units (six line
//   curves), selected with a small box inside its arm (the whole raster
//   flooded, the slowest answer) and with a box in its notch (a miss). Sides
//   from 250 to 4000 units; past 2048 the raster is scaled down.
// - Outline rebuild at view scale 1: a hexagon of side 300 whose six waving
//   lines have s spans each (s from 8 to 512), either overshooting every
//   corner by 40 (the cut is found next to the joined ends) or stopping 40
//   short of it (no crossing: the whole end halves are searched).
// - Outline rebuild of adversarial scribbles at zoom 1 and 32: two long lines
//   scribbled back and forth along parallel lines, or along concentric arcs,
//   that never cross.
// - Outline rebuild of two zigzags along one line (every step of one parallel
//   to every step of the other, none crossing), swept from about 1K to 4M
//   polyline points in all (counter points); past 262,144 the outline is
//   built at a smaller scale and keeps about that many (counter outline).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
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

// A cubic of spans + 3 control points along (x0, y0)-(x1, y1) waving 4 units
// across it.
std::unique_ptr<BSpline> wavyLine(double x0, double y0, double x1, double y1, int spans) {
  const int n = spans + 3;
  auto c = std::make_unique<BSpline>(3, n + 2);
  for (int i = 0; i < n + 2; ++i) c->knots[i] = i < 2 ? 0 : (i - 2 > n - 3 ? n - 3 : i - 2);
  const double l = std::hypot(x1 - x0, y1 - y0), nx = -(y1 - y0) / l, ny = (x1 - x0) / l;
  for (int i = 0; i < n; ++i) {
    const double s = static_cast<double>(i) / (n - 1), w = 4 * std::sin(6 * s);
    c->setPoint(i, x0 + s * (x1 - x0) + w * nx, y0 + s * (y1 - y0) + w * ny, 0, 1, 1);
  }
  return c;
}

void BM_BSRegion_updateSegPts(benchmark::State& state) {
  const int spans = static_cast<int>(state.range(0));
  const double reach = state.range(1) ? 40.0 : -40.0;  // past each corner, or short of it
  LineFrame frame;
  BSRegion region(0, 0, 0, 0, 0, 0, 255);
  for (int k = 0; k < 6; ++k) {
    const double a0 = k * M_PI / 3, a1 = (k + 1) * M_PI / 3;
    const double x0 = 300 * std::cos(a0), y0 = 300 * std::sin(a0);
    const double x1 = 300 * std::cos(a1), y1 = 300 * std::sin(a1);
    const double ux = (x1 - x0) / 300 * reach, uy = (y1 - y0) / 300 * reach;
    frame.curves.push_back(wavyLine(x0 - ux, y0 - uy, x1 + ux, y1 + uy, spans));
    region.addCurve(k);
  }
  for (auto _ : state) benchmark::DoNotOptimize(region.updateSegPts(1.0, &frame, 0.0, 0.0));
  state.SetLabel(reach > 0 ? "overshooting" : "short");
}

BENCHMARK(BM_BSRegion_updateSegPts)
    ->ArgsProduct({{8, 64, 512}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// A scribble: a cubic of spans + 3 control points going back and forth along
// the line from (x0, y0) in direction (ux, uy), each stroke between 0 and
// about `reach` along it, shifted `offset` units across it.
std::unique_ptr<BSpline> scribble(double x0, double y0, double ux, double uy, double reach,
                                  double offset, int spans) {
  const int n = spans + 3;
  auto c = std::make_unique<BSpline>(3, n + 2);
  for (int i = 0; i < n + 2; ++i) c->knots[i] = i < 2 ? 0 : (i - 2 > n - 3 ? n - 3 : i - 2);
  for (int i = 0; i < n; ++i) {
    // Turning points wander a little, so that no two strokes are the same.
    const double along = (i % 2 ? reach : 0.0) + 0.01 * reach * std::sin(0.7 * i);
    c->setPoint(i, x0 + along * ux - offset * uy, y0 + along * uy + offset * ux, 0, 1, 1);
  }
  return c;
}

// A scribble along an arc of radius r about the origin: strokes of 5
// control points go back and forth between angles 0 and 1 radian.
std::unique_ptr<BSpline> arcScribble(double r, int spans) {
  const int n = spans + 3;
  auto c = std::make_unique<BSpline>(3, n + 2);
  for (int i = 0; i < n + 2; ++i) c->knots[i] = i < 2 ? 0 : (i - 2 > n - 3 ? n - 3 : i - 2);
  for (int i = 0; i < n; ++i) {
    const double f = (i % 5) / 4.0;
    const double angle = ((i / 5) % 2 ? 1 - f : f) + 0.003 * std::sin(0.7 * i);
    c->setPoint(i, r * std::cos(angle), r * std::sin(angle), 0, 1, 1);
  }
  return c;
}

// Adversarial outlines: a region of two 500-span scribbles that never cross,
// every stroke of one overlapping every stroke of the other in x and y:
// - lines: 1000 units long, back and forth along parallel lines 2 units apart
//   at 30 degrees;
// - arcs: back and forth along arcs of radius 500 and 502 over 1 radian.
// Zoom 1 and 32 (the polyline resolution grows with the zoom). A first build
// (a new region each time) and a redraw (the same region rebuilt over its
// unchanged curves).
void BM_BSRegion_updateSegPts_scribbles(benchmark::State& state) {
  const double zoom = static_cast<double>(state.range(0));
  const bool arcs = state.range(1) != 0, redraw = state.range(2) != 0;
  const double ux = std::cos(M_PI / 6), uy = std::sin(M_PI / 6);
  LineFrame frame;
  frame.curves.push_back(arcs ? arcScribble(500, 500) : scribble(0, 0, ux, uy, 1000, 0, 500));
  frame.curves.push_back(arcs ? arcScribble(502, 500) : scribble(0, 0, ux, uy, 1000, 2, 500));
  BSRegion drawn(0, 0, 0, 0, 0, 0, 255);
  drawn.addCurve(0);
  drawn.addCurve(1);
  drawn.updateSegPts(zoom, &frame, 0.0, 0.0);
  for (auto _ : state) {
    if (redraw) {
      benchmark::DoNotOptimize(drawn.updateSegPts(zoom, &frame, 0.0, 0.0));
      continue;
    }
    BSRegion region(0, 0, 0, 0, 0, 0, 255);
    region.addCurve(0);
    region.addCurve(1);
    benchmark::DoNotOptimize(region.updateSegPts(zoom, &frame, 0.0, 0.0));
  }
  state.SetLabel(std::string(arcs ? "arcs" : "lines") + ", zoom " +
                 std::to_string(state.range(0)) + (redraw ? ", redraw" : ", first build"));
}

BENCHMARK(BM_BSRegion_updateSegPts_scribbles)
    ->ArgsProduct({{1, 32}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Two zigzags of `spans` spans each back and forth along the same line at 30
// degrees, 1000 and 900 units long: every step pair is parallel, none
// crosses, and every box of one overlaps the other's. A first build.
void BM_BSRegion_updateSegPts_zigzags(benchmark::State& state) {
  const int spans = static_cast<int>(state.range(0));
  const double ux = std::cos(M_PI / 6), uy = std::sin(M_PI / 6);
  LineFrame frame;
  frame.curves.push_back(scribble(0, 0, ux, uy, 1000, 0, spans));
  frame.curves.push_back(scribble(0, 0, ux, uy, 900, 0, spans));
  int points = 0;
  for (auto& c : frame.curves) {
    int n = 0;
    c->getSegPts(1.0, &n);
    points += n;
  }
  int outline = 0;
  for (auto _ : state) {
    BSRegion region(0, 0, 0, 0, 0, 0, 255);
    region.addCurve(0);
    region.addCurve(1);
    outline = region.updateSegPts(1.0, &frame, 0.0, 0.0);
    benchmark::DoNotOptimize(outline);
  }
  state.counters["points"] = points;
  state.counters["outline"] = outline;
  state.SetComplexityN(points);
}

BENCHMARK(BM_BSRegion_updateSegPts_zigzags)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Arg(640)
    ->Arg(2560)
    ->Arg(10240)
    ->Arg(40960)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
