// The global hub as the model's host for one test: fresh on entry, and on
// exit fresh again with the previous host put back, so that no test sees the
// tool, the windows, the recorder or the unsaved mark another test left.
// Declare it after the fixture's scene and fake windows: it is then torn
// down first, while both still exist.
#pragma once

#include "editor/hub.h"

class HubGuard {
public:
  HubGuard() : previousHost_(model_host) {
    uitracker.fullReset();
    uitracker.sceneSaved = true;
    installHubModelHost();
  }
  ~HubGuard() {
    uitracker.windows = nullptr;
    model_host = previousHost_;
    uitracker.recorderOn = false;
    uitracker.fullReset();
    uitracker.currTool = tool_pencil;
    uitracker.sceneSaved = true;
  }
  HubGuard(const HubGuard&) = delete;
  HubGuard& operator=(const HubGuard&) = delete;

private:
  ModelHost* previousHost_;
};
