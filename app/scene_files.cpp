#include "app/scene_files.h"

#include <cstdio>
#include <strings.h>

#include "model/scene.h"

// The scene has no file reader and writer yet: every read and write fails
// with one line on stdout, so that no command reports a file it did not use.
bool readSceneFile(Scene*, const std::string& path) {
  std::printf("Scene files cannot be read yet: \"%s\"\n", path.c_str());
  return false;
}

bool writeSceneFile(Scene*, const std::string& path) {
  std::printf("Scene files cannot be written yet: \"%s\"\n", path.c_str());
  return false;
}

std::string sceneFileName(const std::string& path) {
  constexpr const char* ext = ".zvs";
  constexpr size_t ext_len = 4;
  std::string name = path;
  if (name.size() >= ext_len && strcasecmp(name.c_str() + name.size() - ext_len, ext) == 0)
    name.resize(name.size() - ext_len);
  return name + ext;
}
