// Installs a scene as the global `scene` for the guard's lifetime and puts the
// previous one back. The guard owns the scene it was given.
#pragma once

#include "model/scene.h"

class SceneGuard {
public:
  // A new empty scene.
  SceneGuard() : SceneGuard(new Scene()) {}
  explicit SceneGuard(Scene* owned) : scene_(owned), previous_(scene) { scene = scene_; }
  ~SceneGuard() {
    delete scene_;
    scene = previous_;
  }
  SceneGuard(const SceneGuard&) = delete;
  SceneGuard& operator=(const SceneGuard&) = delete;

  Scene* get() const { return scene_; }
  Scene* operator->() const { return scene_; }

private:
  Scene* scene_;
  Scene* previous_;
};
