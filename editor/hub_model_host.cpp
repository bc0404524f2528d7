// The hub as the model's host: the document reads the user's settings here.
#include "editor/hub.h"
#include "model/model_host.h"

namespace {

class HubModelHost : public ModelHost {
public:
  int maxUndos() override { return uitracker.maxUndos; }
  Color pencilColor() override { return uitracker.pencilColor; }
  double pencilWidthSmall() override { return uitracker.pencilWidthSmall; }
  double pencilWidthLarge() override { return uitracker.pencilWidthLarge; }

  bool hasScene() override { return false; }
  int getMaxTimeLength() override { return no_scene_max_time_length; }
  int width() override { return 0; }
  int height() override { return 0; }
};

HubModelHost hub_model_host;

}  // namespace

void installHubModelHost() { model_host = &hub_model_host; }
