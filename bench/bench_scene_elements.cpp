// Rebuilding the scene's element list, which every redraw after a change of
// position or an edit waits on: two clean-up keys of n curves of 30 control
// points (key B is key A shifted and re-waved), the list rebuilt at the key
// and at the in-between half way (the key pair is set up once, outside the
// timing; each rebuild recomputes the in-between frame's blend).
#include <benchmark/benchmark.h>

#include "model/scene.h"
#include "support/character_scenes.h"
#include "support/hosted_scene.h"

using namespace charscenes;

namespace {

struct ElementScene : DefaultScene {
  explicit ElementScene(int curves) {
    s.setCurrObject(1);
    ZVCharacterObject* level = s.getCharacterObject(1);
    addSecondKey(*level, 9);
    s.update(1);
    auto* a = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrame(0));
    auto* b = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrame(1));
    for (int i = 0; i < curves; i++) {
      a->addCurve(makeCurve(wave(30, 10, 3.0 * i, 20, 4, 0.1 * i)), true);
      b->addCurve(makeCurve(wave(30, 40, 3.0 * i + 20, 20, 5, 0.1 * i + 0.3)), true);
    }
    level->resetInterp();
  }
  int rebuild(int pos) {
    s.elementsDirty = true;
    return s.getNumLayerElements(pos, 0);
  }
};

void BM_Scene_setupLayersAtKey(benchmark::State& state) {
  ElementScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scene.rebuild(0));
}
BENCHMARK(BM_Scene_setupLayersAtKey)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Scene_setupLayersAtInBetween(benchmark::State& state) {
  ElementScene scene(static_cast<int>(state.range(0)));
  scene.rebuild(5);  // the pair set-up the first in-between pays once
  for (auto _ : state) benchmark::DoNotOptimize(scene.rebuild(5));
}
BENCHMARK(BM_Scene_setupLayersAtInBetween)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
