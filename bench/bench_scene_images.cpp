// Picture requests of a playback over an image sequence of 600 full-HD
// pictures (1920 x 1080, 8.3 MB of pixels each; 5 GB if all were loaded) under
// the default memory limit of 50 MB. The sequence is added as an image level
// adds it (each picture read, then requested); the timed loop then plays it,
// with 1 or 3 requests per frame (drawing asks several times for one picture).
// Pictures come from an in-memory loader that allocates and fills the buffer
// (no file decoding), so the time is the table's and the pixel buffers' own.
// Counters: peak_image_MB, the largest byte count the scene saw (10^6 bytes);
// heap_MB, heap in use after the run; max_rss_MB, the process's peak resident
// size; loaded, pictures loaded at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "model/image_buffer.h"
#include "model/scene.h"
#include "support/fake_model_host.h"
#include "support/ppm_image_loader.h"
#include "support/scene_guard.h"

namespace {

constexpr int frame_count = 600;
constexpr int picture_width = 1920;
constexpr int picture_height = 1080;

// A full-HD picture whose first row carries the file name's length.
int loadSyntheticPicture(GLImage* image, const char* path) {
  if (!image->setSize(picture_width, picture_height)) return 0;
  std::memset(image->pixels, static_cast<int>(std::strlen(path)), picture_width * 4);
  image->name = path;
  return 1;
}

double megabytes(double bytes) { return bytes / 1e6; }

}  // namespace

static void BM_Scene_getImage(benchmark::State& state) {
  const int requestsPerFrame = static_cast<int>(state.range(0));
  FakeModelHost host;  // maxImageMemory: the default 50,000,000 bytes
  ModelHostGuard hostGuard(&host);
  ImageLoaderGuard loaderGuard(loadSyntheticPicture);
  SceneGuard guard;
  Scene& s = *guard.get();

  std::int64_t peak = 0;
  for (int f = 0; f < frame_count; f++) {
    int id = s.addImage(("frame" + std::to_string(f) + ".png").c_str(), true);
    s.getImage(id);
    peak = std::max(peak, s.imageBytes);
  }

  int frame = 0;
  for (auto _ : state) {
    for (int r = 0; r < requestsPerFrame; r++) benchmark::DoNotOptimize(s.getImage(frame));
    peak = std::max(peak, s.imageBytes);
    frame = (frame + 1) % frame_count;
  }
  state.SetItemsProcessed(state.iterations() * requestsPerFrame);

  int loaded = 0;
  for (GLImage* image : s.images) loaded += !(image->flags & image_unloaded);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  struct mallinfo2 heap = mallinfo2();
  state.counters["peak_image_MB"] = megabytes(static_cast<double>(peak));
  state.counters["heap_MB"] = megabytes(static_cast<double>(heap.uordblks + heap.hblkhd));
  state.counters["max_rss_MB"] = megabytes(usage.ru_maxrss * 1024.0);
  state.counters["loaded"] = loaded;
}
BENCHMARK(BM_Scene_getImage)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
