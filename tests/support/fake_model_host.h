// A recording ModelHost for headless tests, and a guard that installs one and
// puts the previous host back when it goes out of scope.
#pragma once

#include <string>
#include <vector>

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

  // Every call, by member name, in order.
  std::vector<std::string> calls;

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
