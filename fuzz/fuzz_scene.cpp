// The scene loader on any input; a scene it accepts must save, load again and
// save to the same text once loading has fixed its motion paths. The scene
// then moves to an in-between of each clean-up level and builds its element
// list there, and the outline of every region of the frames built is drawn.
// The whole input must stay within the cost its size allows (fuzz_cost.h).
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/fuzz_cost.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_text.h"
#include "model/character_frame.h"
#include "model/levels.h"
#include "model/scene.h"

namespace {

std::string readAll(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// A file of this process in the memory file system when there is one.
std::string scratch(const char* name) {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/zv_fuzz_" + std::to_string(getpid()) + "_" + name;
}

// Removes the scratch files when an input is done, so that a run leaves
// nothing behind (only an input that crashes keeps them, beside its report).
struct ScratchFiles {
  const std::string* paths[3];
  ~ScratchFiles() {
    for (const std::string* path : paths) std::remove(path->c_str());
  }
};

void drawOutlines(ZVCharacterFrame* frame) {
  for (BSRegion* region : frame->regions)
    if (region) region->updateSegPts(1.0, frame, 0.0, 0.0);
}

// For every clean-up level with two keys apart: the middle position between
// its first two keys becomes current, the element list is built there, and
// the outlines of the two keys' and the in-between's regions are drawn.
void visitInBetweens(Scene* scene) {
  scene->getTimeLength();
  for (size_t k = 0; k < scene->levels.size(); ++k) {
    ZVBaseObject* level = scene->levels[k];
    if (level->kind != level_kind_cleanup) continue;
    const int a = level->isKey(0) ? 0 : level->getNextKeyPos(0);
    const int b = level->getNextKeyPos(a);
    if (!level->isKey(a) || !level->isKey(b) || b <= a + 1) continue;
    const int middle = a + (b - a) / 2;
    scene->setCurrObject(level->id);
    scene->setDstPos(middle);
    scene->getNumLayerElements(middle, 0);
    for (int pos : {a, middle, b})
      if (ZVCharacterFrame* frame = scene->getCharacterFrame(level->id, pos, 0)) drawOutlines(frame);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzHost();
  FuzzCostLimit limit(size);
  static const std::string input = scratch("in.zvs"), first = scratch("first.zvs"),
                           second = scratch("second.zvs");
  ScratchFiles done{{&input, &first, &second}};
  FILE* f = std::fopen(input.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::unique_ptr<Scene> scene(new Scene());
  if (!scene->load(input.c_str())) return 0;
  FUZZ_REQUIRE(scene->save(first.c_str()));
  std::unique_ptr<Scene> again(new Scene());
  FUZZ_REQUIRE(again->load(first.c_str()));
  FUZZ_REQUIRE(again->save(second.c_str()));
  std::unique_ptr<Scene> third(new Scene());
  FUZZ_REQUIRE(third->load(second.c_str()));
  std::string secondText = readAll(second);
  FUZZ_REQUIRE(third->save(first.c_str()));
  FUZZ_REQUIRE(readAll(first) == secondText);
  visitInBetweens(third.get());
  return 0;
}
