// A recording HubWindows for headless hub tests: every request is logged by
// name (with its arguments where they matter), and the queries answer from
// plain fields a test sets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editor/hub/hub_windows.h"

class FakeHubWindows : public HubWindows {
public:
  // Answers of the queries.
  bool hasCanvas = true;
  int canvasWidth = 800, canvasHeight = 600;
  bool layersShown = false;
  std::map<int, FrameState> frames;  // placement slot -> frame; missing: no window
  bool hasTimelineCanvas = true;
  int timelineCanvasPx = 120;
  bool hasColorPopup = true;
  int popupWidth = 100, popupHeight = 60;
  EditView view{1.0, 0, 0, 0, 0, true, 0, 0};  // zoom, pan, client size (from canvas*), thumbs
  bool captured = false;                       // the edit window holds the mouse
  bool hasRecorder = true;
  std::string recorderText;
  int recordButtonState = -1;
  double fps = 12.0;  // the player's rate; -1 rejected

  std::vector<std::string> calls;

  MainWindow* mainFrame() override { return nullptr; }
  void showMainWindow(bool maximized) override {
    log(std::string("showMainWindow ") + (maximized ? "maximized" : "restored"));
  }
  void setArrowCursor() override { log("setArrowCursor"); }
  void resizeMainWindow() override { log("resizeMainWindow"); }
  void updateViewMenu() override { log("updateViewMenu"); }

  bool canvasSize(int* width, int* height) override {
    if (!hasCanvas) return false;
    *width = canvasWidth;
    *height = canvasHeight;
    return true;
  }
  void paintEditCanvas(bool now) override { log(now ? "paintEditCanvas now" : "paintEditCanvas"); }
  void drawPrompt(double t) override { log("drawPrompt " + std::to_string(t)); }

  void setStatusText(const char* text) override { log(std::string("setStatusText ") + text); }
  void updateToolWindow() override { log("updateToolWindow"); }
  void repaintOptionPanel() override { log("repaintOptionPanel"); }

  void updateTimeline(bool erase) override { log(erase ? "updateTimeline erase" : "updateTimeline"); }
  void repaintTimeline(bool erase) override {
    log(erase ? "repaintTimeline erase" : "repaintTimeline");
  }
  void updateTimingSlider() override { log("updateTimingSlider"); }
  void updateLevelPanel() override { log("updateLevelPanel"); }

  bool isLayerWindowShown() override { return layersShown; }
  void updateLayerWindow() override { log("updateLayerWindow"); }
  void updateTweenWindow() override { log("updateTweenWindow"); }
  void showWindow(FloatingWindow window) override {
    static const char* const names[] = {"player", "recorder", "layers",
                                        "inkPicker", "pencilPicker", "tween"};
    log(std::string("showWindow ") + names[static_cast<int>(window)]);
  }

  void progressStart(const char* title, const char* message, int maximum) override {
    log(std::string("progressStart ") + title + " / " + message + " / " + std::to_string(maximum));
  }
  void progressUpdate(int value, const char* message) override {
    log("progressUpdate " + std::to_string(value) + " / " + message);
  }
  void progressStop() override { log("progressStop"); }

  bool frameState(int slot, FrameState* out) override {
    auto it = frames.find(slot);
    if (it == frames.end()) return false;
    *out = it->second;
    return true;
  }
  bool timelineCanvasHeight(int* height) override {
    if (!hasTimelineCanvas) return false;
    *height = timelineCanvasPx;
    return true;
  }

  void updateHotKeyMenus() override { log("updateHotKeyMenus"); }

  bool editView(EditView* out) override {
    if (!hasCanvas) return false;
    view.clientWidth = canvasWidth;
    view.clientHeight = canvasHeight;
    *out = view;
    return true;
  }
  void setCanvasZoom(double zoom) override {
    view.zoom = zoom;
    log("setCanvasZoom " + std::to_string(zoom));
  }
  void setCanvasPan(int x, int y) override {
    view.panX = x;
    view.panY = y;
    log("setCanvasPan " + std::to_string(x) + " " + std::to_string(y));
  }
  void scrollEditWindow(int x, int y) override {
    view.scrollX = x;
    view.scrollY = y;
    log("scrollEditWindow " + std::to_string(x) + " " + std::to_string(y));
  }
  void enableScrollBars(bool enable) override {
    log(enable ? "enableScrollBars" : "disableScrollBars");
  }
  void captureEditMouse(bool capture) override {
    if (capture && !captured) log("captureEditMouse");
    if (!capture && captured) log("releaseEditMouse");
    captured = capture;
  }

  bool hasRecorderPanel() override { return hasRecorder; }
  void setRecorderPanel(const char* text, int recordButton) override {
    recorderText = text;
    recordButtonState = recordButton;
    log(std::string("setRecorderPanel ") + text + " / " + std::to_string(recordButton));
  }
  void setPlayButton(bool pause) override { log(pause ? "playButton pause" : "playButton play"); }
  double playerFps() override { return fps; }
  void showSceneFps() override { log("showSceneFps"); }

  bool colorPopupSize(int* width, int* height) override {
    if (!hasColorPopup) return false;
    *width = popupWidth;
    *height = popupHeight;
    return true;
  }
  void runColorPopup(int x, int y, unsigned target) override {
    log("runColorPopup " + std::to_string(x) + " " + std::to_string(y) + " " +
        std::to_string(target));
  }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

private:
  void log(std::string call) { calls.push_back(std::move(call)); }
};
