// What one scene file costs to open and show, for files whose counts are
// scaled up (tests/support/crafted_files.h) at 1 MB and 10 MB: the load the
// program makes (Scene::load), the step to the in-between at position 1 where
// the kind has one, then everything a draw takes without GL (the element
// list, each region's outline at view scale 1, and each curve's polylines as
// they show in a view of the scene's size). The strips a first draw builds
// from those polylines are measured under the display, in
// tests/render/gl/test_first_draw_cost.cpp.
// Each case runs in a child process (tests/support/run_cost.h), so that its
// peak memory is its own and a runaway case is stopped at the caps below.
// Counters: file_MB, the file's size; peak_B_per_byte, the rise of the peak
// resident memory over the file's size; s_per_MB, CPU seconds over its size;
// cpu_s, the CPU seconds themselves;
// refused (1 with the reason as the label), capped (1 when stopped at the
// time or memory cap). Targets: refused with a reason, or at most 100 bytes
// per file byte (256 MB for small files) and at most 2 s per MB (2 s for
// small files). Pictures a file names are decoded by the program's own
// loader where the renderer is built, and the picture kind also runs at
// 10 KB (about 200 lines naming its picture).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include <memory>

#include "model/scene.h"
#include "support/crafted_files.h"
#include "support/fake_model_host.h"
#include "support/run_cost.h"
#include "support/scene_guard.h"
#include "support/temp_folder.h"

#ifdef ZV_BENCH_PICTURES
#include <wx/init.h>

#include "render/images.h"
#endif

namespace {

// Caps of one case: wall-clock seconds and address space.
constexpr unsigned case_wall_seconds = 120;
constexpr rlim_t case_address_space = 5ULL << 30;

// Loads, steps and builds the drawing list and region outlines; 1 when shown,
// 0 when refused (the reason written to reasonPath).
int openAndShow(const std::string& path, bool stepped, const std::string& reasonPath,
                bool pictures) {
#ifdef ZV_BENCH_PICTURES
  // The toolkit's image handlers and the program's loader.
  std::unique_ptr<wxInitializer> toolkit;
  if (pictures) {
    toolkit = std::make_unique<wxInitializer>();
    installImageLoader();
  }
#else
  (void)pictures;
#endif
  FakeModelHost host;
  ModelHostGuard hostGuard(&host);
  SceneGuard guard;
  Scene& s = *guard.get();
  if (crafted::openAndShow(s, path, stepped ? 1 : 0)) return 1;
  std::ofstream(reasonPath) << s.loadError;
  return 0;
}

void BM_Scene_openCraftedFile(benchmark::State& state, crafted::KindInfo info, long long bytes) {
  TempFolder folder;
  const std::string path = folder.file(std::string(info.name) + ".zvs");
  const std::string reasonPath = folder.file("reason.txt");
  if (!crafted::writeScene(info.kind, bytes, path)) {
    state.SkipWithError("the file could not be written");
    return;
  }
  struct stat st;
  stat(path.c_str(), &st);
  const double fileBytes = static_cast<double>(st.st_size);
  RunCost cost;
  for (auto _ : state) {
    cost = measureInChild(
        [&] {
          struct rlimit cap = {case_address_space, case_address_space};
          setrlimit(RLIMIT_AS, &cap);
          if (!std::freopen("/dev/null", "w", stdout)) return -1;  // the loaders' diagnostics
          return openAndShow(path, info.stepped, reasonPath,
                             info.kind == crafted::Kind::one_picture_many_times);
        },
        case_wall_seconds);
  }
  const bool refused = cost.finished && cost.result == 0;
  state.counters["file_MB"] = fileBytes / (1 << 20);
  state.counters["peak_B_per_byte"] = cost.peakGrowthMB * (1 << 20) / fileBytes;
  state.counters["s_per_MB"] = cost.cpuSeconds / (fileBytes / (1 << 20));
  state.counters["cpu_s"] = cost.cpuSeconds;
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["capped"] = cost.finished ? 0 : 1;
  if (refused) {
    std::ifstream in(reasonPath);
    state.SetLabel("refused: " + std::string(std::istreambuf_iterator<char>(in), {}));
  } else if (!cost.finished) {
    state.SetLabel("stopped at the cap (" + std::to_string(case_wall_seconds) + " s, " +
                   std::to_string(case_address_space >> 30) + " GB)");
  }
}

const bool registered = [] {
  for (const crafted::KindInfo& info : crafted::all_kinds) {
    const std::string name = "BM_Scene_openCraftedFile/" + std::string(info.name) + "/";
    if (info.kind == crafted::Kind::one_picture_many_times)
      benchmark::RegisterBenchmark((name + "10KB").c_str(), BM_Scene_openCraftedFile, info,
                                   10LL << 10)
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
    for (long long mb : {1LL, 10LL})
      benchmark::RegisterBenchmark((name + std::to_string(mb) + "MB").c_str(),
                                   BM_Scene_openCraftedFile, info, mb << 20)
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
