// The layer-tree reader of the clean-up block on any input; a tree it accepts
// must write and read back to the same text.
#include <memory>

#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_text.h"
#include "model/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzHost();
  static ZVCharacterObject* level = new ZVCharacterObject(3);
  FILE* f = openInput(data, size);
  if (!f) return 0;
  LayerNode* tree = level->readLayerNodesRec(f);
  std::fclose(f);
  if (!tree) return 0;
  std::string first = written([&](FILE* out) { level->writeLayerNodesRec(out, tree); });
  delete tree;
  FILE* again = fmemopen(const_cast<char*>(first.data()), first.size(), "r");
  LayerNode* reread = level->readLayerNodesRec(again);
  std::fclose(again);
  FUZZ_REQUIRE(reread);
  std::string second = written([&](FILE* out) { level->writeLayerNodesRec(out, reread); });
  delete reread;
  FUZZ_REQUIRE(second == first);
  return 0;
}
