#include "app/scene_files.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "editor/hub.h"
#include "model/image_buffer.h"
#include "model/scene.h"

namespace {

// Address space the program needs beyond an open scene and the reserve to go
// on working: the toolkit's threads and buffers, the GL context that start-up
// makes after its load, the drawing of a frame. None of these can be given
// up cleanly when it runs out (the toolkit aborts), so a scene that leaves
// less than another reserve's worth is refused as one that does not fit.
// The block is never touched: it costs address space only, for the moment of
// the test.
bool leavesMemoryToWork() {
  void* block = std::malloc(memory_reserve_bytes);
  if (!block) return false;
  std::free(block);
  return true;
}

}  // namespace

bool readSceneFile(Scene* s, const std::string& path) {
  // The pictures that cannot be read are told in one message after the load;
  // those of a scene that does not open are not told at all.
  PictureFailureBatch failures;
  if (s->load(path.c_str()) == 1) {
    if (leavesMemoryToWork()) return true;
    // Given back before anything else runs: the message needs memory too.
    s->clearAll();
    s->loadError = no_memory_to_open_message;
    s->loadErrorLine = 0;
    std::printf("ERROR: Not enough memory left after loading %s\n", path.c_str());
  }
  // What the file's content took is freed but stays mapped inside the heap.
  if (s->loadError == no_memory_to_open_message) releaseMemoryReserve();
  failures.discard();
  return false;
}

bool writeSceneFile(Scene* s, const std::string& path) { return s->save(path.c_str()) == 1; }

std::string openErrorText(const Scene& s, const std::string& path) {
  std::string text = "Error in opening scene file.\n\"" + path + "\"";
  if (s.loadErrorLine > 0) text += ", line " + std::to_string(s.loadErrorLine);
  if (s.loadError.empty()) return text + ".";
  text += ": " + s.loadError;
  if (text.back() != '.') text += '.';
  return text;
}

std::string saveErrorText(const Scene& s, const std::string& path) {
  std::string text = "Could not save the scene file \"" + path + "\".";
  if (s.saveError.empty()) return text;
  text += "\n" + s.saveError;
  if (text.back() != '.') text += '.';
  return text;
}

std::string noMemoryToOpenText(const std::string& path) {
  return "Error in opening scene file.\n\"" + path + "\": " + no_memory_to_open_message;
}

std::string sceneFileName(const std::string& path) {
  constexpr const char* ext = ".zvs";
  constexpr size_t ext_len = 4;
  std::string name = path;
  if (name.size() >= ext_len && strcasecmp(name.c_str() + name.size() - ext_len, ext) == 0)
    name.resize(name.size() - ext_len);
  return name + ext;
}
