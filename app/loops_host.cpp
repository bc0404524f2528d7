// The playback, export and prompt loops installed in the hub: the toolkit's
// clock and pump, the hub's state and windows, messages through the installed dialogs.
#include "app/loops_host.h"

#include <cstdio>
#include <new>
#include <vector>

#include "app/main_window.h"
#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "editor/hub/hub_loops.h"
#include "editor/ui/canvas/edit_window.h"
#include "render/playback/toolkit_loop_host.h"

namespace {

EditGLCanvas* editCanvas() {
  MainWindow* main = uitracker.mainWindow;
  return main && main->editWindow ? main->editWindow->glCanvas : nullptr;
}

// A frame of a picture export is drawn into the back buffer and read back
// from there before it is shown: after a swap the back buffer's content is
// undefined (a driver that flips buffers hands back an older frame, the
// editor's view before the first), so the swap waits until the frame is read.
class HubLoopHost : public ToolkitLoopHost {
public:
  void repaintNow() override {
    EditGLCanvas* canvas = editCanvas();
    if (!canvas || !uitracker.animThread || !uitracker.animThread->exportsPictures()) {
      uitracker.updateEditWindow(1);
      return;
    }
    drawnForExport_ = canvas->renderNow(false);
  }
  bool readExportImage(std::vector<unsigned char>* rgb, int* width, int* height) override {
    // Nothing drawn (no canvas on screen, so no GL context): nothing to read.
    if (!drawnForExport_) return false;
    drawnForExport_ = false;
    bool read = false;
    try {
      read = ToolkitLoopHost::readExportImage(rgb, width, height);
    } catch (const std::bad_alloc&) {
      // The frame's picture does not fit: the frame counts as not written.
      std::printf("Error in exporting a frame. Out of memory.\n");
      std::vector<unsigned char>().swap(*rgb);
    }
    if (EditGLCanvas* canvas = editCanvas()) canvas->SwapBuffers();
    return read;
  }

  int playFrame() override { return uitracker.playFrame; }
  void setPlayFrame(int frame) override { uitracker.playFrame = frame; }
  unsigned optionFlags() override { return uitracker.optionFlags; }
  double promptCycleSpeed() override { return uitracker.promptCycleSpeed; }
  void getCanvasSize(int* width, int* height) override {
    uitracker.getCanvasSize(width, height);
  }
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

private:
  bool drawnForExport_ = false;  // a frame waits in the back buffer to be read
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
