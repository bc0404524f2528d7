// Picture requests of a playback over an image sequence of 600 full-HD
// pictures (1920 x 1080, 8.3 MB of pixels each; 5 GB if all were loaded) under
// the default memory limit of 50 MB. The sequence is added as an image level
// adds it (each picture read, then requested); the timed loop then plays it,
// with 1 or 3 requests per frame (drawing asks several times for one picture),
// or holds one frame (every request finds its picture loaded: the cost of the
// ranking walk over the 600 pictures alone).
// Pictures come from an in-memory loader that allocates and fills the buffer
// (no file decoding), so the time is the table's and the pixel buffers' own.
// Counters: peak_held_MB, the most picture bytes held at once (10^6 bytes),
// counted from the buffers themselves after every add and request of the
// set-up and of one untimed replay of the sequence; max_rss_MB, the process's
// peak resident size (the allocator keeps some freed memory); loaded,
// pictures loaded at the end.
#include <benchmark/benchmark.h>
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

// Bytes of the pixel buffers the scene holds now.
std::int64_t heldBytes(const Scene& s) {
  std::int64_t held = 0;
  for (GLImage* image : s.images)
    if (image->pixels) held += static_cast<std::int64_t>(image->byteCount());
  return held;
}

}  // namespace

static void BM_Scene_getImage(benchmark::State& state) {
  const int requestsPerFrame = static_cast<int>(state.range(0));
  const int step = static_cast<int>(state.range(1));  // 1 play, 0 hold one frame
  FakeModelHost host;  // maxImageMemory: the default 50,000,000 bytes
  ModelHostGuard hostGuard(&host);
  ImageLoaderGuard loaderGuard(loadSyntheticPicture);
  SceneGuard guard;
  Scene& s = *guard.get();

  std::int64_t peak = 0;
  for (int f = 0; f < frame_count; f++) {
    int id = s.addImage(("frame" + std::to_string(f) + ".png").c_str(), true);
    peak = std::max(peak, heldBytes(s));
    s.getImage(id);
    peak = std::max(peak, heldBytes(s));
  }

  int frame = 0;
  for (auto _ : state) {
    for (int r = 0; r < requestsPerFrame; r++) benchmark::DoNotOptimize(s.getImage(frame));
    frame = (frame + step) % frame_count;
  }
  state.SetItemsProcessed(state.iterations() * requestsPerFrame);

  for (int f = 0; f < frame_count; f++) {
    for (int r = 0; r < requestsPerFrame; r++) s.getImage(f * step);
    peak = std::max(peak, heldBytes(s));
  }

  int loaded = 0;
  for (GLImage* image : s.images) loaded += !(image->flags & image_unloaded);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_held_MB"] = megabytes(static_cast<double>(peak));
  state.counters["max_rss_MB"] = megabytes(usage.ru_maxrss * 1024.0);
  state.counters["loaded"] = loaded;
}
BENCHMARK(BM_Scene_getImage)
    ->ArgNames({"requests", "play"})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
