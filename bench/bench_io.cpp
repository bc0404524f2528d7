// Saving and loading scene files of about 1, 25 and 100 MB: the default new
// scene with a clean-up level of generated curves (20 control points each, a
// region per eight curves, 500 curves per key frame). Bytes per second are the
// file's bytes (MB/s each way); the save includes its sync to the disk.
// Counter peak_heap_MB: the most heap the load held at once beyond what was in
// use before it, counted by this program's operator new and delete.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "model/scene.h"
#include "support/fake_model_host.h"
#include "support/level_files.h"
#include "support/temp_folder.h"

namespace {

std::atomic<long long> heap_live{0};
std::atomic<long long> heap_peak{0};

void countAlloc(void* p) {
  if (!p) return;
  long long now = heap_live += static_cast<long long>(malloc_usable_size(p));
  long long peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// The replacement pair below allocates with malloc and frees with free; the
// compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  countAlloc(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (p) heap_live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

constexpr int curves_per_frame = 500;
constexpr int points_per_curve = 20;

// One scene file per size (MB), made once and kept for the run.
struct SceneFile {
  std::string path;
  size_t bytes = 0;
  std::unique_ptr<Scene> scene;
};

FakeModelHost& host() {
  static FakeModelHost h;
  return h;
}

TempFolder& folder() {
  static TempFolder f;
  return f;
}

SceneFile& sceneFile(int megabytes) {
  static std::map<int, SceneFile> files;
  SceneFile& file = files[megabytes];
  if (file.scene) return file;
  model_host = &host();
  // About 1.3 kB per curve in the file.
  const double curveBytes = 1300.0;
  int frames = static_cast<int>(megabytes * 1e6 / (curveBytes * curves_per_frame) + 0.5);
  if (frames < 1) frames = 1;
  int curves = megabytes * 1e6 < curveBytes * curves_per_frame
                   ? static_cast<int>(megabytes * 1e6 / curveBytes)
                   : curves_per_frame;
  file.scene.reset(new Scene());
  file.scene->newScene(2048, 1234, 2048, 1234);
  file.scene->levels.push_back(
      levelfiles::makeLargeCleanupLevel(4, frames, curves, points_per_curve, 5));
  file.scene->update(1);
  file.path = folder().file("scene_" + std::to_string(megabytes) + ".zvs");
  file.scene->save(file.path.c_str());
  file.bytes = levelfiles::readFile(file.path).size();
  return file;
}

}  // namespace

static void BM_Scene_save(benchmark::State& state) {
  SceneFile& file = sceneFile(static_cast<int>(state.range(0)));
  std::string path = file.path + ".out";
  for (auto _ : state) {
    if (!file.scene->save(path.c_str())) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
  state.counters["file_MB"] = file.bytes / 1e6;
}
BENCHMARK(BM_Scene_save)->Arg(1)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Scene_load(benchmark::State& state) {
  SceneFile& file = sceneFile(static_cast<int>(state.range(0)));
  double peakMB = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene* loaded = new Scene();
    long long before = heap_live.load();
    heap_peak = before;
    state.ResumeTiming();
    int ok = loaded->load(file.path.c_str());
    state.PauseTiming();
    peakMB = (heap_peak.load() - before) / 1e6;
    if (!ok) state.SkipWithError("load failed");
    delete loaded;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
  state.counters["file_MB"] = file.bytes / 1e6;
  state.counters["peak_heap_MB"] = peakMB;
}
BENCHMARK(BM_Scene_load)->Arg(1)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
