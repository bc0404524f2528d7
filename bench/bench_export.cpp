// Export of a PNG sequence on the software renderer (Mesa llvmpipe): a
// 2048 x 1234 scene of 300 variable-width curves and 30 painted regions (120
// of the curves bound them) on two clean-up key frames with 46 in-betweens,
// 48 frames, canvas and camera at the scene size. Needs a display: `make
// bench` runs the benchmarks under xvfb-run. Also the scaling of one read-back
// crop to the camera size on its own, and of one picture of an image level to
// the 512 x 512 texture.
// Run once with the writer threads and once with every frame written on the
// loop's thread (writers:-1 and writers:0; run each alone, with
// --benchmark_filter, for its own peak memory).
// Counters: frames per second of the whole export, the share of each stage
// (draw and read-back with scaling on the loop's thread, PNG encoding on the
// writer threads), the process's peak resident memory, that peak before the export, and
// after the export's first frame was drawn (the renderer's first drawing also
// brings in the driver's compiled shaders and the window's shared buffer, as
// any first paint of the canvas does).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>

#include "model/scene.h"
#include "render/draw/rgb_scale.h"
#include "render/export.h"
#include "render/playback/loop_writers.h"
#include "bench_drawings.h"
#include "support/canvas_loop_host.h"
#include "support/gl_window.h"
#include "support/temp_folder.h"

namespace {

constexpr int scene_w = 2048;
constexpr int scene_h = 1234;
constexpr int frames = 48;

GLWindow& window() {
  static GLWindow w(scene_w, scene_h);
  return w;
}

double peakMB() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss / 1024.0;
}

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The same drawing on both keys, the second moved by (dx, dy): the curves
// match slot for slot.
void drawKey(ZVCharacterFrame* frame, double dx, double dy) {
  std::mt19937 rng(20261212);
  std::uniform_real_distribution<double> ux(100, scene_w - 400), uy(100, scene_h - 300);
  for (int i = 0; i < 30; i++) addRegion(frame, rng, ux(rng) + dx, uy(rng) + dy, 120);
  for (int i = 0; i < 180; i++) frame->addCurve(wavyCurve(rng, ux(rng) + dx, uy(rng) + dy, 250), true);
}

// Times each stage of the loop's work around the real toolkit host; encoding
// runs on the writer threads, several frames at once.
class TimedHost : public CanvasLoopHost {
public:
  TimedHost() : CanvasLoopHost(window(), scene_w, scene_h) {}
  double draw = 0, readBack = 0;
  std::atomic<long long> encodeUs{0};  // summed over the writer threads
  double firstDrawMB = 0;  // peak memory once the first frame is drawn

  void repaintNow() override {
    const double t = seconds();
    CanvasLoopHost::repaintNow();
    glFinish();
    draw += seconds() - t;
    if (firstDrawMB == 0) firstDrawMB = peakMB();
  }
  bool readExportImage(std::vector<unsigned char>* rgb, int* w, int* h) override {
    const double t = seconds();
    const bool ok = ToolkitLoopHost::readExportImage(rgb, w, h);
    readBack += seconds() - t;
    return ok;
  }
  bool saveImage(unsigned char* rgb, int w, int h, const char* path, int* outError) override {
    const double t = seconds();
    const bool ok = ToolkitLoopHost::saveImage(rgb, w, h, path, outError);
    encodeUs += static_cast<long long>((seconds() - t) * 1e6);
    return ok;
  }
};

// The export with writerThreads = state.range(0) (-1: one per spare core
// within the memory bound, 0: every frame written on the loop's thread).
void BM_AnimThread_go(benchmark::State& state) {
  if (!window().ok()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  auto s = std::make_unique<Scene>();
  scene = s.get();
  s->width = scene_w;
  s->height = scene_h;
  s->cameraWidth = scene_w;
  s->cameraHeight = scene_h;
  ZVBaseObject* level = s->addObjectType(level_kind_cleanup);
  ZVBaseObject* camera = s->addObjectType(level_kind_camera);
  auto* cam = dynamic_cast<ZVCameraFrame*>(camera->getKeyFrameFromTimeline(0));
  cam->x = scene_w / 2.0;
  cam->y = scene_h / 2.0;
  ZVBaseFrame* second = level->getNewFrame();
  level->addKeyFrame(second);
  level->insertKeyFrame(second->keyId, frames - 1);
  drawKey(dynamic_cast<ZVCharacterFrame*>(level->getKeyFrame(0)), 0, 0);
  drawKey(dynamic_cast<ZVCharacterFrame*>(second), 150, 60);
  s->update(1);

  const double beforeMB = peakMB();  // the window, the toolkit and the scene

  TempFolder folder;
  TimedHost host;
  AnimThread anim(&host);
  anim.writerThreads = static_cast<int>(state.range(0));
  const std::string base = folder.file("bench");
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const double t = seconds();
    anim.go(0, 1000.0, base.c_str(), anim_png);
    total += seconds() - t;
    runs++;
  }
  const double encode = host.encodeUs.load() * 1e-6;
  const int threads =
      anim.writerThreads >= 0
          ? anim.writerThreads
          : planFrameWriters(static_cast<size_t>(scene_w) * scene_h * 3, export_frames_budget_bytes,
                             static_cast<int>(std::thread::hardware_concurrency()))
                .threads;
  state.counters["fps"] = frames * runs / total;
  // Shares of the loop thread's time (the rest: in-betweens, waiting for a
  // free frame buffer, the loop itself; with no writer threads, encoding).
  state.counters["draw_pct"] = 100 * host.draw / total;
  state.counters["readback_scale_pct"] = 100 * host.readBack / total;
  // Encoding and writing: milliseconds per frame on one thread, and the share
  // of the writer threads' time (of the loop thread's time with none).
  state.counters["encode_ms_per_frame"] = 1000 * encode / (frames * runs);
  state.counters["encode_pct"] = 100 * encode / (total * std::max(1, threads));
  state.counters["writer_threads"] = threads;
  state.counters["peak_MB"] = peakMB();
  state.counters["before_export_MB"] = beforeMB;
  state.counters["first_draw_MB"] = host.firstDrawMB;
  state.counters["written"] = anim.framesWritten;
  scene = nullptr;
}
BENCHMARK(BM_AnimThread_go)
    ->ArgName("writers")
    ->Arg(-1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Scaling one read-back crop to the camera size, alone: enlarged (the crop of
// a maximized window on a 1920 x 1200 screen to a new scene's 2048 x 1234
// camera) and shrunk to half; the time is that of one frame.
void BM_ScaleCropToCamera(benchmark::State& state) {
  const int inW = static_cast<int>(state.range(0)), inH = static_cast<int>(state.range(1));
  const int outW = static_cast<int>(state.range(2)), outH = static_cast<int>(state.range(3));
  std::vector<unsigned char> in(static_cast<size_t>(inW) * inH * 3);
  std::vector<unsigned char> out(static_cast<size_t>(outW) * outH * 3);
  std::mt19937 random(7);
  for (unsigned char& b : in) b = static_cast<unsigned char>(random());
  for (auto _ : state) {
    benchmark::DoNotOptimize(scaleRGBBox(in.data(), inW, inH, out.data(), outW, outH));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleCropToCamera)
    ->ArgNames({"inW", "inH", "outW", "outH"})
    ->Args({1688, 1017, 2048, 1234})
    ->Args({2048, 1234, 1024, 617})
    ->Unit(benchmark::kMillisecond);

// Resampling one picture of an image level to the shared 512 x 512 texture
// (RGBA), done once per picture before it is first drawn: the edges picture
// of 200 x 120, a full-HD picture and a 4000 x 3000 photograph.
void BM_ScalePictureToTexture(benchmark::State& state) {
  const int inW = static_cast<int>(state.range(0)), inH = static_cast<int>(state.range(1));
  constexpr int side = 512;
  std::vector<unsigned char> in(static_cast<size_t>(inW) * inH * 4);
  std::vector<unsigned char> out(static_cast<size_t>(side) * side * 4);
  std::mt19937 random(7);
  for (unsigned char& b : in) b = static_cast<unsigned char>(random());
  for (auto _ : state) {
    benchmark::DoNotOptimize(scaleRGBABox(in.data(), inW, inH, out.data(), side, side));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScalePictureToTexture)
    ->ArgNames({"inW", "inH"})
    ->Args({200, 120})
    ->Args({1920, 1080})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
