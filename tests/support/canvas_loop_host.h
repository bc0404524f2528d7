// The hub's half of the playback and export loop's host, for the tests and
// benchmarks that run the loop without the editor: the loop's frame, and a
// canvas that is a GL window of a given size, painted through the camera
// with the hub's default display word. Messages are kept, not shown.
#pragma once

#include <string>
#include <vector>

#include "geometry/flags.h"
#include "render/renderer.h"
#include "render/playback/toolkit_loop_host.h"
#include "support/gl_window.h"

class CanvasLoopHost : public ToolkitLoopHost {
public:
  CanvasLoopHost(GLWindow& canvas, int width, int height)
      : canvas_(canvas), width_(width), height_(height) {}

  int frame = 0;
  std::vector<std::string> messages;

  int playFrame() override { return frame; }
  void setPlayFrame(int f) override { frame = f; }
  unsigned optionFlags() override { return 0; }
  double promptCycleSpeed() override { return 24.0; }
  void getCanvasSize(int* w, int* h) override {
    *w = width_;
    *h = height_;
  }
  void repaintNow() override {
    canvas_.makeCurrent();
    GLRender::settings.playing = true;
    GLRender::zvglDrawScene(frame, default_disp_flags | disp_through_camera, 0, 0, width_,
                            height_, 1.0, 0);
    GLRender::settings.playing = false;
  }
  void updateTimingSlider() override {}
  void updateTimingWindow(int) override {}
  void progDlgStart(const char*, const char*, int) override {}
  void progDlgUpdate(int, const char*) override {}
  void progDlgStop() override {}
  void drawPrompt(double) override {}
  void doAnimateIfWaiting() override {}
  void updatePlayButton(bool) override {}
  void showMessage(const char* title, const char* text) override {
    messages.push_back(std::string(title) + ": " + text);
  }

private:
  GLWindow& canvas_;
  int width_, height_;
};
