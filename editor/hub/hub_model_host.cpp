// The hub as the model's host: the document reads the user's settings here and
// tells the hub what the windows must show. Questions about the open scene
// keep the base's answers from the global scene.
#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "model/memory_room.h"
#include "model/model_host.h"

namespace {

class HubModelHost : public ModelHost {
public:
  int maxUndos() override { return uitracker.maxUndos; }
  Color pencilColor() override { return uitracker.pencilColor; }
  double pencilWidthSmall() override { return uitracker.pencilWidthSmall; }
  double pencilWidthLarge() override { return uitracker.pencilWidthLarge; }
  int currTool() override { return uitracker.currTool; }
  unsigned dispFlags() override { return uitracker.dispFlags; }
  std::int64_t maxImageMemory() override { return uitracker.maxImageMemory; }
  double lineTolerance() override { return uitracker.lineTolerance; }
  void setLineTolerance(double pixels) override { uitracker.lineTolerance = pixels; }
  double selectionTolerance() override { return uitracker.selectionTolerance; }
  void setSelectionTolerance(double pixels) override { uitracker.selectionTolerance = pixels; }
  int onionBehind() override { return uitracker.onionBehind; }
  void setOnionBehind(int count) override { uitracker.onionBehind = count; }
  int onionAhead() override { return uitracker.onionAhead; }
  void setOnionAhead(int count) override { uitracker.onionAhead = count; }
  void setSelectionBoxActive(bool active) override { uitracker.selectionBoxActive = active; }

  void reset() override { uitracker.reset(); }
  void setTool(int tool) override { uitracker.setTool(tool); }
  void promptNext() override { uitracker.promptNext(); }
  void updateEditWindow(int now) override { uitracker.updateEditWindow(now); }
  void updateTimingWindow(int erase) override { uitracker.updateTimingWindow(erase); }
  void updateLayerWindow() override { uitracker.updateLayerWindow(); }
  void resizeMainWindow() override { uitracker.resizeMainWindow(); }
  void setStatusText(const char* text) override { uitracker.setStatusText(text); }
  // Asked from inside a command (an edit): the box may use the program's
  // room (model/memory_room.h), as the hub's window requests do.
  void cannotPerform(const char* text) override {
    ToolkitRoom room;
    editor_dialogs->message(text, "Cannot Perform Operation");
  }
  void notEnoughMemory(const char* text) override { uitracker.tellNotEnoughMemory(text); }
  void progDlgStart(const char* title, const char* message, int maximum) override {
    uitracker.progDlgStart(title, message, maximum);
  }
  void progDlgUpdate(int value, const char* message) override {
    uitracker.progDlgUpdate(value, message);
  }
  void progDlgStop() override { uitracker.progDlgStop(); }
  void sceneModified() override { uitracker.sceneSaved = false; }
};

HubModelHost hub_model_host;

}  // namespace

void installHubModelHost() { model_host = &hub_model_host; }
