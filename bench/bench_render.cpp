// Drawing and picking speed on the software renderer (Mesa llvmpipe) at the
// application's default canvas size, 2048 x 1234. Needs a display: `make
// bench` runs the benchmarks under xvfb-run.
// - A key frame of 1,000 variable-width curves, 400 of them bounding 100
//   painted regions; the same at an in-between of two such keys; stepping
//   through the in-betweens, each a frame of new curves (the in-between
//   computation included), as playback and scrubbing draw them.
// - A pick with curve parameter on a frame of 200 curves.
// Each drawn frame ends with glFinish, so the figure is the whole frame's cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "model/scene.h"
#include "bench_drawings.h"
#include "support/gl_window.h"

namespace {

constexpr int canvas_w = 2048;
constexpr int canvas_h = 1234;
constexpr unsigned editor_flags = default_disp_flags;

GLWindow& window() {
  static GLWindow w(canvas_w, canvas_h);
  return w;
}

void fillKey(ZVCharacterFrame* frame, unsigned seed, int curves, int regions) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(50, canvas_w - 250), uy(50, canvas_h - 250);
  for (int r = 0; r < regions; r++) addRegion(frame, rng, ux(rng), uy(rng), 60);
  for (int i = 0; i < curves - 4 * regions; i++) {
    BSpline* c = wavyCurve(rng, ux(rng), uy(rng), 200);
    c->fadeFactor = 0.5;
    frame->addCurve(c, true);
  }
}

// The scene of the drawing benchmarks: one clean-up level, keys at 0 and 6
// (the second the first moved by (30, 20)), in-betweens at 1..5.
struct DrawScene {
  Scene s;
  ZVBaseObject* level = nullptr;
  DrawScene() {
    s.width = canvas_w;
    s.height = canvas_h;
    s.cameraWidth = canvas_w;
    s.cameraHeight = canvas_h;
    level = s.addObjectType(level_kind_cleanup);
    fillKey(dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(0)), 5, 1000, 100);
    ZVBaseFrame* second = level->getKeyFrameFromTimeline(0)->getCopy();
    level->addKeyFrame(second);
    level->insertKeyFrame(second->keyId, 6);
    dynamic_cast<ZVCharacterFrame*>(second)->transform(0, 0, 30, 20, word_move | kind_curves);
    s.update(1);
    s.setCurrObject(level->id);
  }
};

void drawFrames(benchmark::State& state, int pos, unsigned flags) {
  if (!window().ok()) {
    state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return;
  }
  static DrawScene* drawScene = new DrawScene;
  scene = &drawScene->s;
  drawScene->s.setDstPos(pos);
  window().makeCurrent();
  for (auto _ : state) {
    GLRender::zvglDrawScene(pos, flags, 0, 0, canvas_w, canvas_h, 1.0, 0);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  window().swap();
}

// The hub's default display word without the onion skin, which would draw
// the neighbouring key's 1,000 curves as well (measured apart).
constexpr unsigned frame_flags = editor_flags & ~disp_onion_skin;

void BM_GLRender_zvglDrawScene_KeyFrame(benchmark::State& state) { drawFrames(state, 0, frame_flags); }
void BM_GLRender_zvglDrawScene_InBetween(benchmark::State& state) { drawFrames(state, 3, frame_flags); }
void BM_GLRender_zvglDrawScene_KeyFrameWithOnion(benchmark::State& state) {
  drawFrames(state, 0, editor_flags);
}
// One frame per step through the in-betweens 1..5 and back: every curve is new
// to the renderer, nothing drawn before is reused.
void BM_GLRender_zvglDrawScene_StepThroughInBetweens(benchmark::State& state) {
  if (!window().ok()) {
    state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return;
  }
  static DrawScene* drawScene = new DrawScene;
  scene = &drawScene->s;
  window().makeCurrent();
  int pos = 1, step = 1;
  for (auto _ : state) {
    drawScene->s.setDstPos(pos);
    GLRender::zvglDrawScene(pos, frame_flags, 0, 0, canvas_w, canvas_h, 1.0, 0);
    glFinish();
    if (pos + step < 1 || pos + step > 5) step = -step;
    pos += step;
  }
  window().swap();
}

BENCHMARK(BM_GLRender_zvglDrawScene_KeyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLRender_zvglDrawScene_InBetween)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLRender_zvglDrawScene_KeyFrameWithOnion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLRender_zvglDrawScene_StepThroughInBetweens)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GLRender_zvglGetSelListFromCharacterFrame(benchmark::State& state) {
  if (!window().ok()) {
    state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return;
  }
  static Scene* pickScene = nullptr;
  static ZVCharacterFrame* frame = nullptr;
  if (!pickScene) {
    pickScene = new Scene;
    pickScene->width = canvas_w;
    pickScene->height = canvas_h;
    ZVBaseObject* level = pickScene->addObjectType(level_kind_cleanup);
    pickScene->update(1);
    frame = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(0));
    fillKey(frame, 11, 200, 0);
  }
  scene = pickScene;
  window().makeCurrent();
  BSpline* target = frame->getCurve(100);
  double x = target->points[3].x, y = target->points[3].y;
  unsigned names[64];
  double t = 0;
  for (auto _ : state) {
    unsigned count = 64;
    benchmark::DoNotOptimize(GLRender::zvglGetSelListFromCharacterFrame(
        x, y, 4, 4, frame, disp_curves | disp_regions, 0, 0, 1, names, &count, &t, nullptr));
  }
}
BENCHMARK(BM_GLRender_zvglGetSelListFromCharacterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
