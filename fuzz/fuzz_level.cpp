// One level kind's block loader (loadFptr) on any input; a block it accepts
// must save, load again and save to the same text. Built once per kind with
// FUZZ_LEVEL_KIND set to the kind number.
#include <memory>

#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_text.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzHost();
  FILE* f = openInput(data, size);
  if (!f) return 0;
  std::unique_ptr<ZVBaseObject> level(emptyLevel());
  int ok = level->loadFptr(f);
  std::fclose(f);
  if (!ok) return 0;
  std::string first = written([&](FILE* out) { FUZZ_REQUIRE(level->saveFptr(out)); });
  std::string second = reload(first);
  FUZZ_REQUIRE(second == first);
  return 0;
}
