#include "app/scene_files.h"

#include <strings.h>

#include "editor/hub.h"
#include "model/image_buffer.h"
#include "model/memory_room.h"
#include "model/scene.h"

bool readSceneFile(Scene* s, const std::string& path) {
  // The pictures that cannot be read are told in one message after the load;
  // those of a scene that does not open are not told at all.
  PictureFailureBatch failures;
  bool loaded = false;
  {
    // The load is a command: what the file's content takes leaves the
    // program's room for the windows, the GL context and the next draw.
    CommandRoom room;
    loaded = s->load(path.c_str()) == 1;
  }
  if (!loaded) failures.discard();
  return loaded;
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
