// Saving and loading scene files of about 1, 25 and 100 MB, and loading files
// from 1 kB to 100 MB in steps of ten: the default new scene with a clean-up
// level of generated curves (20 control points each, a region per eight
// curves, up to 500 curves per key frame). Bytes per second are the file's
// bytes (MB/s each way); the save includes its sync to the disk.
// Counters of the loads: file_kB, the file's size; peak_heap_MB, the most heap
// the load held at once beyond what was in use before it, counted by this
// program's operator new and delete; ns_per_byte and heap_per_byte, time and
// peak heap over the file's size, which stay level when both grow linearly.
// BM_Scene_loadPictureList: scenes of 1,000 to 100,000 picture lines (missing
// files, no decoding), whose load time per line must not grow with the list.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// One scene file per size (kB), made once and kept for the run.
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

SceneFile& sceneFile(int kilobytes) {
  static std::map<int, SceneFile> files;
  SceneFile& file = files[kilobytes];
  if (file.scene) return file;
  model_host = &host();
  // About 1.3 kB per curve in the file, 0.7 kB for the rest of a new scene.
  const double curveBytes = 1300.0;
  const double bytes = std::max(0.0, kilobytes * 1e3 - 700.0);
  int frames = static_cast<int>(bytes / (curveBytes * curves_per_frame) + 0.5);
  if (frames < 1) frames = 1;
  int curves = bytes < curveBytes * curves_per_frame ? static_cast<int>(bytes / curveBytes + 0.5)
                                                     : curves_per_frame;
  file.scene.reset(new Scene());
  file.scene->newScene(2048, 1234, 2048, 1234);
  if (curves > 0)
    file.scene->levels.push_back(
        levelfiles::makeLargeCleanupLevel(4, frames, curves, points_per_curve, 5));
  file.scene->update(1);
  file.path = folder().file("scene_" + std::to_string(kilobytes) + ".zvs");
  file.scene->save(file.path.c_str());
  file.bytes = levelfiles::readFile(file.path).size();
  return file;
}

}  // namespace

static void BM_Scene_save(benchmark::State& state) {
  SceneFile& file = sceneFile(static_cast<int>(state.range(0)) * 1000);
  std::string path = file.path + ".out";
  for (auto _ : state) {
    if (!file.scene->save(path.c_str())) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
  state.counters["file_MB"] = file.bytes / 1e6;
}
BENCHMARK(BM_Scene_save)->Arg(1)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the file's size in kB.
static void BM_Scene_load(benchmark::State& state) {
  SceneFile& file = sceneFile(static_cast<int>(state.range(0)));
  double peakMB = 0.0;
  double loadNs = 0.0;  // all loads together
  for (auto _ : state) {
    state.PauseTiming();
    Scene* loaded = new Scene();
    long long before = heap_live.load();
    heap_peak = before;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    int ok = loaded->load(file.path.c_str());
    loadNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                  .count();
    state.PauseTiming();
    peakMB = (heap_peak.load() - before) / 1e6;
    if (!ok) state.SkipWithError("load failed");
    delete loaded;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
  state.counters["file_kB"] = file.bytes / 1e3;
  state.counters["peak_heap_MB"] = peakMB;
  state.counters["ns_per_byte"] = loadNs / state.iterations() / static_cast<double>(file.bytes);
  state.counters["heap_per_byte"] = peakMB * 1e6 / static_cast<double>(file.bytes);
}
BENCHMARK(BM_Scene_load)
    ->RangeMultiplier(10)
    ->Range(1, 100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument: the number of picture lines.
static void BM_Scene_loadPictureList(benchmark::State& state) {
  model_host = &host();
  const int count = static_cast<int>(state.range(0));
  std::string text =
      "ZV_SCENE_TYPE 8\nBBOX 2048 1234\nCAMERA 2048 1234\nDRAW_TOL 1\nSELECTION_TOL 4\n"
      "NUM_OBJECTS 0\nNUM_IMAGES " + std::to_string(count) + "\n24\n";
  for (int i = 0; i < count; i++) text += "pictures/missing_" + std::to_string(i) + ".png\n";
  std::string path = folder().file("pictures_" + std::to_string(count) + ".zvs");
  levelfiles::writeFile(path, text);
  double loadNs = 0.0;
  for (auto _ : state) {
    Scene loaded;
    auto start = std::chrono::steady_clock::now();
    if (!loaded.load(path.c_str())) state.SkipWithError("load failed");
    loadNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                  .count();
  }
  state.counters["ns_per_line"] = loadNs / state.iterations() / count;
}
BENCHMARK(BM_Scene_loadPictureList)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
