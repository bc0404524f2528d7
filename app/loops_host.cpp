// The playback, export and prompt loops installed in the hub: the toolkit's
// clock and pump, the hub's state and windows, messages through the installed dialogs.
#include "app/loops_host.h"

#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "editor/hub/hub_loops.h"
#include "render/playback/toolkit_loop_host.h"

namespace {

class HubLoopHost : public ToolkitLoopHost {
public:
  int playFrame() override { return uitracker.playFrame; }
  void setPlayFrame(int frame) override { uitracker.playFrame = frame; }
  unsigned optionFlags() override { return uitracker.optionFlags; }
  double promptCycleSpeed() override { return uitracker.promptCycleSpeed; }
  void getCanvasSize(int* width, int* height) override {
    uitracker.getCanvasSize(width, height);
  }
  void repaintNow() override { uitracker.updateEditWindow(1); }
  void updateTimingSlider() override { uitracker.updateTimingSlider(); }
  void updateTimingWindow(int erase) override { uitracker.updateTimingWindow(erase); }
  void progDlgStart(const char* title, const char* message, int maximum) override {
    uitracker.progDlgStart(title, message, maximum);
  }
  void progDlgUpdate(int value, const char* message) override {
    uitracker.progDlgUpdate(value, message);
  }
  void progDlgStop() override { uitracker.progDlgStop(); }
  void drawPrompt(double phase) override { uitracker.drawPrompt(phase); }
  void doAnimateIfWaiting() override { uitracker.doAnimateIfWaiting(); }
  void updatePlayButton(bool playing) override {
    if (uitracker.windows) uitracker.windows->setPlayButton(playing);
  }
  void showMessage(const char* title, const char* text) override {
    editor_dialogs->messageBox(text, title, box_ok | box_error);
  }
};

class AnimLoop : public PlaybackLoop {
public:
  explicit AnimLoop(LoopHost* host) : thread_(host) {}
  bool isRunning() override { return thread_.running; }
  void go(int start, double fps, const char* path, int kind) override {
    thread_.go(start, fps, path, kind);
  }
  void stop() override { thread_.stop(); }
  bool exportsPictures() override { return thread_.exportsPictures(); }

private:
  AnimThread thread_;
};

class PromptAnimLoop : public PromptLoop {
public:
  explicit PromptAnimLoop(LoopHost* host) : thread_(host) {}
  bool isRunning() override { return thread_.running; }
  void go() override { thread_.go(); }
  void stop() override { thread_.stop(); }

private:
  PromptThread thread_;
};

HubLoopHost loop_host;

}  // namespace

void installLoops() {
  uitracker.setLoops(new AnimLoop(&loop_host), new PromptAnimLoop(&loop_host));
}
