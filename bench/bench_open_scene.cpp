// File > Open of a scene of many levels (2,047 and 5,000, the levels added
// as clean-up or as pencil levels, written by the program) against the load
// alone. The load makes each pencil level current in turn, and with the main
// window open each of those refreshes the palette and the line recorder.
// - BM_OpenScene_loadAlone: Scene::load with no main window, as the program
//   loads a scene named on its command line (no progress dialog);
// - BM_OpenScene_loadWithDialog: the same load while the main window exists,
//   so that it reports through the "Loading Progress" dialog;
// - BM_OpenScene_fileOpen: everything File > Open does once the file is
//   chosen (MainWindow::openScenePath: the load with its dialog, then every
//   window shown anew), with the events it leaves handled.
// Arguments: the level count, and the kind of the levels added.
// The loads run first, before the main window is made. Needs a display:
// `make bench` runs it under xvfb-run.
#include <benchmark/benchmark.h>

#include <wx/utils.h>

#include <cstdlib>
#include <string>

#include "app/main_window.h"
#include "app/startup.h"
#include "bench_toolkit.h"
#include "editor/hub.h"
#include "model/base_object.h"
#include "model/scene.h"
#include "support/temp_folder.h"

namespace {

struct OpenRig {
  TempFolder folder;
  bool ok = false;

  OpenRig() {
    // A home of its own: no settings of the user's, no settings written.
    setenv("HOME", folder.file("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!startBenchToolkit()) return;
    installServices();
    startUp({"bench"});  // a new scene
    ok = true;
  }

  // A scene of `levels` levels of `kind` (a new scene's four among them),
  // saved once per count and kind.
  std::string sceneFile(int levels, int kind) {
    std::string path =
        folder.file("levels_" + std::to_string(levels) + "_" + std::to_string(kind) + ".zvs");
    if (std::FILE* existing = std::fopen(path.c_str(), "r")) {
      std::fclose(existing);
      return path;
    }
    Scene made;
    made.newScene(640, 480, 640, 480);
    while (static_cast<int>(made.levels.size()) < levels) {
      ZVBaseObject* added = made.addObjectType(kind);
      if (added && added->getLength() == 0) added->addNewKeyToEnd();
    }
    made.update(1);
    return made.save(path.c_str()) ? path : std::string();
  }

  MainWindow* mainWindow() {
    if (!uitracker.mainWindow) {
      uitracker.createMainWindow();
      settle();
    }
    return uitracker.mainWindow;
  }

  // The toolkit handles what is pending (paints among them).
  static void settle() {
    for (int i = 0; i < 20; i++) wxTheApp->Yield(true);
  }
};

// 2 clean-up, 3 pencil.
void sizes(benchmark::internal::Benchmark* b) {
  for (int kind : {level_kind_cleanup, level_kind_pencil})
    for (int levels : {2047, 5000}) b->Args({levels, kind});
}

OpenRig& rig() {
  static OpenRig r;
  return r;
}

// The scene file of a case's arguments; empty without one.
std::string sceneFileOf(OpenRig& r, const benchmark::State& state) {
  if (!r.ok) return "";
  return r.sceneFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_OpenScene_loadAlone(benchmark::State& state) {
  OpenRig& r = rig();
  const std::string path = sceneFileOf(r, state);
  if (path.empty() || uitracker.mainWindow) {
    state.SkipWithError("no display, no scene file, or a main window already");
    return;
  }
  for (auto _ : state) {
    Scene loaded;
    benchmark::DoNotOptimize(loaded.load(path.c_str()));
  }
}
BENCHMARK(BM_OpenScene_loadAlone)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_OpenScene_loadWithDialog(benchmark::State& state) {
  OpenRig& r = rig();
  const std::string path = sceneFileOf(r, state);
  if (path.empty() || !r.mainWindow()) {
    state.SkipWithError("no display or no scene file");
    return;
  }
  for (auto _ : state) {
    Scene loaded;
    benchmark::DoNotOptimize(loaded.load(path.c_str()));
  }
}
BENCHMARK(BM_OpenScene_loadWithDialog)
    ->Apply(sizes)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_OpenScene_fileOpen(benchmark::State& state) {
  OpenRig& r = rig();
  const std::string path = sceneFileOf(r, state);
  MainWindow* main = path.empty() ? nullptr : r.mainWindow();
  if (!main) {
    state.SkipWithError("no display or no scene file");
    return;
  }
  for (auto _ : state) {
    uitracker.sceneSaved = true;  // no question first
    if (!main->openScenePath(path)) state.SkipWithError("the scene did not open");
    OpenRig::settle();
  }
  state.counters["levels"] = scene ? static_cast<double>(scene->levels.size()) : 0;
}
BENCHMARK(BM_OpenScene_fileOpen)->Apply(sizes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
