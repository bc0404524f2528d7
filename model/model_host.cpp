#include "model/model_host.h"

#include "model/scene.h"

ModelHost* model_host = nullptr;

bool ModelHost::hasScene() { return scene != nullptr; }

int ModelHost::getMaxTimeLength() {
  return scene ? scene->getMaxTimeLength() : no_scene_max_time_length;
}

int ModelHost::width() { return scene ? scene->width : 0; }

int ModelHost::height() { return scene ? scene->height : 0; }

ZVBaseObject* ModelHost::getBaseObject(int id) {
  return scene ? scene->getBaseObject(id) : nullptr;
}

GLImage* ModelHost::getImage(int id) { return scene ? scene->getImage(id) : nullptr; }

int ModelHost::addImage(const char* path, bool reload) {
  return scene ? scene->addImage(path, reload) : -1;
}

int ModelHost::getNumImages() { return scene ? static_cast<int>(scene->images.size()) : 0; }

int ModelHost::holdFrames() { return scene ? scene->holdFrames : 0; }

void ModelHost::update(int force) {
  if (scene) scene->update(force);
}

namespace {

// The hub's defaults and whatever scene is open.
class DefaultModelHost : public ModelHost {
public:
  int maxUndos() override { return default_max_undos; }
  Color pencilColor() override { return default_pencil_color; }
  double pencilWidthSmall() override { return default_pencil_width_small; }
  double pencilWidthLarge() override { return default_pencil_width_large; }
};

}  // namespace

ModelHost& modelHost() {
  static DefaultModelHost fallback;
  return model_host ? *model_host : fallback;
}
