#include "model/model_host.h"

ModelHost* model_host = nullptr;

namespace {

// The hub's defaults and no open scene.
class DefaultModelHost : public ModelHost {
public:
  int maxUndos() override { return default_max_undos; }
  Color pencilColor() override { return Color(100, 200, 255, 255); }
  double pencilWidthSmall() override { return default_pencil_width_small; }
  double pencilWidthLarge() override { return default_pencil_width_large; }
  bool hasScene() override { return false; }
  int getMaxTimeLength() override { return no_scene_max_time_length; }
  int width() override { return 0; }
  int height() override { return 0; }
};

}  // namespace

ModelHost& modelHost() {
  static DefaultModelHost fallback;
  return model_host ? *model_host : fallback;
}
