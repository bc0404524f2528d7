// A fresh scene installed as the global `scene`, with a recording model host
// in place of the program's: how the model's tests and benchmarks drive a
// scene without the editor.
#pragma once

#include "model/scene.h"
#include "support/fake_model_host.h"
#include "support/scene_guard.h"

struct HostedScene {
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};
  SceneGuard guard;
  Scene& s = *guard.get();
};

// The program's default new scene at 2048 x 1234 (camera 0, clean-up 1,
// pencil 2, image 3); the host's record starts after it is made.
struct DefaultScene : HostedScene {
  static constexpr int camera_id = 0, cleanup_id = 1, pencil_id = 2, image_id = 3;
  DefaultScene() {
    s.newScene(2048, 1234, 2048, 1234);
    host.clearCalls();
  }
};
