// A recording ModelHost for headless tests, and a guard that installs one and
// puts the previous host back when it goes out of scope.
// While the global `scene` is set (SceneGuard), questions about the open scene
// go to it, as with the hub; otherwise the fake answers them itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/image_buffer.h"
#include "model/model_host.h"
#include "model/scene.h"

class FakeModelHost : public ModelHost {
public:
  // Settings and scene the fake answers with: the hub's defaults and a scene
  // of 2048 x 1234 with no length limit until a test changes them.
  int maxUndosValue = default_max_undos;
  Color pencilColorValue = default_pencil_color;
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

  // Settings of the hub; setTool also sets currToolValue, as the hub does.
  int currToolValue = default_curr_tool;
  unsigned dispFlagsValue = default_disp_flags;
  std::int64_t maxImageMemoryValue = default_max_image_memory;
  double lineToleranceValue = default_line_tolerance;
  double selectionToleranceValue = default_selection_tolerance;
  int onionBehindValue = default_onion_count;
  int onionAheadValue = default_onion_count;
  bool selectionBoxActiveValue = false;
  // Tools asked for by setTool, in order.
  std::vector<int> toolsSet;
  // Status texts shown, in order.
  std::vector<std::string> statusTexts;
  // Messages of refused edits (cannotPerform), in order.
  std::vector<std::string> refusals;
  // The progress dialog's start ("title | message | maximum") and updates
  // ("value | message"), in order.
  std::vector<std::string> progress;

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
  int currTool() override {
    record("currTool");
    return currToolValue;
  }
  unsigned dispFlags() override {
    record("dispFlags");
    return dispFlagsValue;
  }
  std::int64_t maxImageMemory() override {
    record("maxImageMemory");
    return maxImageMemoryValue;
  }
  double lineTolerance() override {
    record("lineTolerance");
    return lineToleranceValue;
  }
  void setLineTolerance(double pixels) override {
    record("setLineTolerance");
    lineToleranceValue = pixels;
  }
  double selectionTolerance() override {
    record("selectionTolerance");
    return selectionToleranceValue;
  }
  void setSelectionTolerance(double pixels) override {
    record("setSelectionTolerance");
    selectionToleranceValue = pixels;
  }
  int onionBehind() override {
    record("onionBehind");
    return onionBehindValue;
  }
  void setOnionBehind(int count) override {
    record("setOnionBehind");
    onionBehindValue = count;
  }
  int onionAhead() override {
    record("onionAhead");
    return onionAheadValue;
  }
  void setOnionAhead(int count) override {
    record("setOnionAhead");
    onionAheadValue = count;
  }
  void setSelectionBoxActive(bool active) override {
    record("setSelectionBoxActive");
    selectionBoxActiveValue = active;
  }

  void reset() override { record("reset"); }
  void setTool(int tool) override {
    record("setTool");
    toolsSet.push_back(tool);
    if (tool >= 0 && tool <= 8) currToolValue = tool;
  }
  void promptNext() override { record("promptNext"); }
  void updateEditWindow(int) override { record("updateEditWindow"); }
  void updateTimingWindow(int) override { record("updateTimingWindow"); }
  void updateLayerWindow() override { record("updateLayerWindow"); }
  void resizeMainWindow() override { record("resizeMainWindow"); }
  void setStatusText(const char* text) override {
    record("setStatusText");
    statusTexts.emplace_back(text ? text : "");
  }
  void cannotPerform(const char* text) override {
    record("cannotPerform");
    refusals.emplace_back(text ? text : "");
  }
  void progDlgStart(const char* title, const char* message, int maximum) override {
    record("progDlgStart");
    progress.push_back(std::string(title) + " | " + message + " | " + std::to_string(maximum));
  }
  void progDlgUpdate(int value, const char* message) override {
    record("progDlgUpdate");
    progress.push_back(std::to_string(value) + " | " + message);
  }
  void progDlgStop() override { record("progDlgStop"); }
  void sceneModified() override { record("sceneModified"); }

  bool hasScene() override {
    record("hasScene");
    return scene ? true : sceneOpen;
  }
  int getMaxTimeLength() override {
    record("getMaxTimeLength");
    return scene ? ModelHost::getMaxTimeLength() : maxTimeLength;
  }
  int width() override {
    record("width");
    return scene ? ModelHost::width() : sceneWidth;
  }
  int height() override {
    record("height");
    return scene ? ModelHost::height() : sceneHeight;
  }

  ZVBaseObject* getBaseObject(int id) override {
    record("getBaseObject");
    if (scene) return ModelHost::getBaseObject(id);
    auto it = levelsById.find(id);
    return it == levelsById.end() ? nullptr : it->second;
  }

  GLImage* getImage(int id) override {
    record("getImage");
    if (scene) return ModelHost::getImage(id);
    if (id < 0 || id >= static_cast<int>(images.size())) return nullptr;
    return images[id];
  }
  int addImage(const char* path, bool reload) override {
    record("addImage");
    if (scene) return ModelHost::addImage(path, reload);
    if (!sceneOpen || !path) return -1;
    for (size_t i = 0; i < images.size(); i++) {
      if (images[i]->name != path) continue;
      if (reload) images[i]->reload();
      return static_cast<int>(i);
    }
    images.push_back(new GLImage(path));
    return static_cast<int>(images.size()) - 1;
  }
  int getNumImages() override {
    record("getNumImages");
    return scene ? ModelHost::getNumImages() : static_cast<int>(images.size());
  }
  int holdFrames() override {
    record("holdFrames");
    return scene ? ModelHost::holdFrames() : holdFramesValue;
  }
  void update(int force) override {
    record("update");
    if (scene) ModelHost::update(force);
  }

  void clearCalls() {
    calls.clear();
    toolsSet.clear();
    statusTexts.clear();
    refusals.clear();
  }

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
