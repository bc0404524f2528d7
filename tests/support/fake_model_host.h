// A recording ModelHost for headless tests, and a guard that installs one and
// puts the previous host back when it goes out of scope.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/image_buffer.h"
#include "model/model_host.h"

class FakeModelHost : public ModelHost {
public:
  // Settings and scene the fake answers with: the hub's defaults and a scene
  // of 2048 x 1234 with no length limit until a test changes them.
  int maxUndosValue = default_max_undos;
  Color pencilColorValue = Color(100, 200, 255, 255);
  double pencilWidthSmallValue = default_pencil_width_small;
  double pencilWidthLargeValue = default_pencil_width_large;
  bool sceneOpen = true;
  int maxTimeLength = no_scene_max_time_length;
  int sceneWidth = 2048;
  int sceneHeight = 1234;
  // Levels of the scene by id (not owned), answered by getBaseObject.
  std::map<int, ZVBaseObject*> levelsById;

  // Images of the scene (owned), by id: addImage appends a GLImage read by the
  // installed image_loader, once per path; getImage answers without unloading.
  std::vector<GLImage*> images;
  int holdFramesValue = 0;

  // Every call, by member name, in order.
  std::vector<std::string> calls;

  FakeModelHost() = default;
  FakeModelHost(const FakeModelHost&) = delete;
  FakeModelHost& operator=(const FakeModelHost&) = delete;
  ~FakeModelHost() override {
    for (GLImage* image : images) delete image;
  }

  int maxUndos() override {
    record("maxUndos");
    return maxUndosValue;
  }
  Color pencilColor() override {
    record("pencilColor");
    return pencilColorValue;
  }
  double pencilWidthSmall() override {
    record("pencilWidthSmall");
    return pencilWidthSmallValue;
  }
  double pencilWidthLarge() override {
    record("pencilWidthLarge");
    return pencilWidthLargeValue;
  }
  bool hasScene() override {
    record("hasScene");
    return sceneOpen;
  }
  int getMaxTimeLength() override {
    record("getMaxTimeLength");
    return maxTimeLength;
  }
  int width() override {
    record("width");
    return sceneWidth;
  }
  int height() override {
    record("height");
    return sceneHeight;
  }

  ZVBaseObject* getBaseObject(int id) override {
    record("getBaseObject");
    auto it = levelsById.find(id);
    return it == levelsById.end() ? nullptr : it->second;
  }

  GLImage* getImage(int id) override {
    record("getImage");
    if (id < 0 || id >= static_cast<int>(images.size())) return nullptr;
    return images[id];
  }
  int addImage(const char* path, bool reload) override {
    record("addImage");
    if (!sceneOpen || !path) return -1;
    for (size_t i = 0; i < images.size(); i++) {
      if (images[i]->name != path) continue;
      if (reload) images[i]->reload();
      return static_cast<int>(i);
    }
    images.push_back(new GLImage(path));
    return static_cast<int>(images.size()) - 1;
  }
  int holdFrames() override {
    record("holdFrames");
    return holdFramesValue;
  }
  void update(int) override { record("update"); }

  int count(const std::string& member) const {
    int n = 0;
    for (const std::string& c : calls) n += c == member;
    return n;
  }

private:
  void record(const char* member) { calls.emplace_back(member); }
};

// Installs host as model_host for the guard's lifetime.
class ModelHostGuard {
public:
  explicit ModelHostGuard(ModelHost* host) : previous_(model_host) { model_host = host; }
  ~ModelHostGuard() { model_host = previous_; }
  ModelHostGuard(const ModelHostGuard&) = delete;
  ModelHostGuard& operator=(const ModelHostGuard&) = delete;

private:
  ModelHost* previous_;
};
