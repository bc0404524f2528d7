// The model host of the fuzz targets: a scene of 2048 x 1234 with three
// images, recording nothing (a fuzz run makes millions of calls).
#pragma once

#include "model/model_host.h"

class FuzzModelHost : public ModelHost {
public:
  int maxUndos() override { return default_max_undos; }
  Color pencilColor() override { return default_pencil_color; }
  double pencilWidthSmall() override { return default_pencil_width_small; }
  double pencilWidthLarge() override { return default_pencil_width_large; }
  bool hasScene() override { return true; }
  int getMaxTimeLength() override { return no_scene_max_time_length; }
  int width() override { return 2048; }
  int height() override { return 1234; }
  int getNumImages() override { return 3; }
};

// Installs the host once for the whole run.
inline void installFuzzHost() {
  static FuzzModelHost host;
  model_host = &host;
}
