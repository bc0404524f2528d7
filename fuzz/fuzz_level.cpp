// One level kind's block loader (loadFptr) on any input; a block it accepts
// must save, load again and save to the same text. Built once per kind with
// FUZZ_LEVEL_KIND set to the kind number. A clean-up level then computes the
// in-between in the middle of its first two keys apart, and the outline of
// every region of its key frames and of that in-between is drawn. The whole
// input must stay within the cost its size allows (fuzz_cost.h).
#include <memory>

#include "fuzz/fuzz_cost.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_text.h"
#include "model/character_frame.h"
#include "model/levels.h"

namespace {

ZVBaseObject* emptyLevel() {
  ZVBaseObject* level = nullptr;
  switch (FUZZ_LEVEL_KIND) {
    case level_kind_camera: level = new ZVCameraObject(0); break;
    case level_kind_cleanup: level = new ZVCharacterObject(0); break;
    case level_kind_pencil: level = new ZVPencilObject(0); break;
    default: level = new ZVRasterObject(0); break;
  }
  return level;
}

// The level's block after loading text into a new level; "" when refused.
std::string reload(const std::string& text) {
  std::unique_ptr<ZVBaseObject> level(emptyLevel());
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  int ok = level->loadFptr(f);
  std::fclose(f);
  if (!ok) return "";
  return written([&](FILE* out) { level->saveFptr(out); });
}

void drawOutlines(ZVBaseFrame* frame) {
  ZVCharacterFrame* drawn = dynamic_cast<ZVCharacterFrame*>(frame);
  if (!drawn) return;
  for (BSRegion* region : drawn->regions)
    if (region) region->updateSegPts(1.0, drawn, 0.0, 0.0);
}

void visitInBetween(ZVBaseObject* level) {
  if (level->kind != level_kind_cleanup) return;
  for (ZVBaseFrame* key : level->keyFrames)
    if (key) drawOutlines(key);
  const int a = level->isKey(0) ? 0 : level->getNextKeyPos(0);
  const int b = level->getNextKeyPos(a);
  if (!level->isKey(a) || !level->isKey(b) || b <= a + 1) return;
  drawOutlines(level->getFrameFromTimeline(a + (b - a) / 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzHost();
  FuzzCostLimit limit(size);
  FILE* f = openInput(data, size);
  if (!f) return 0;
  std::unique_ptr<ZVBaseObject> level(emptyLevel());
  int ok = level->loadFptr(f);
  std::fclose(f);
  if (!ok) return 0;
  std::string first = written([&](FILE* out) { FUZZ_REQUIRE(level->saveFptr(out)); });
  std::string second = reload(first);
  FUZZ_REQUIRE(second == first);
  visitInBetween(level.get());
  return 0;
}
