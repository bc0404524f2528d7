// A recording ToolCanvas for headless tests of the canvas dispatch and the
// tools, and a scene fixture with the hub as the model's host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/canvas.h"
#include "editor/hub.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

class FakeToolCanvas : public ToolCanvas {
public:
  bool captured = false;
  int captures = 0, releases = 0, repaints = 0, ribbons = 0;
  std::vector<std::string> messages;  // "title|text"
  std::vector<std::pair<int, int>> pans;
  bool playing = false;
  int stops = 0;
  std::vector<double> lastRibbonColour;

  // Picking is scripted: each pick calls the function set (none: nothing hit)
  // and records its mask.
  std::function<unsigned(double x, double y, ZVCharacterFrame* frame, unsigned mask,
                         std::vector<unsigned>& names, double* curveParameter)>
      onPickFrame;
  std::function<unsigned(double x, double y, unsigned mask, std::vector<unsigned>& names)>
      onPickCamera;
  std::function<int(double x, double y)> onPickHandle;
  std::vector<unsigned> pickMasks;
  std::vector<double> pickBoxSizes;  // width, height of each frame pick
  std::vector<std::vector<double>> xorBoxes;  // every box drawn, in order
  std::vector<std::string> menuTitles;        // context and shape menus popped up
  std::vector<std::vector<CanvasMenuItem>> menus;
  std::function<int()> onMenuChoice;  // the chosen id, or -1 (none: dismissed)

  unsigned pickFrameElements(double x, double y, double boxWidth, double boxHeight,
                             ZVCharacterFrame* frame, unsigned mask,
                             std::vector<unsigned>& names, double* curveParameter,
                             BSRegion*) override {
    names.clear();
    pickMasks.push_back(mask);
    pickBoxSizes.push_back(boxWidth);
    pickBoxSizes.push_back(boxHeight);
    return onPickFrame ? onPickFrame(x, y, frame, mask, names, curveParameter) : 0;
  }
  unsigned pickCameraFrame(double x, double y, double, double, ZVCameraFrame*, unsigned mask,
                           std::vector<unsigned>& names) override {
    names.clear();
    return onPickCamera ? onPickCamera(x, y, mask, names) : 0;
  }
  int pickSelectionBoxHandle(double x, double y, double, double) override {
    return onPickHandle ? onPickHandle(x, y) : 0;
  }
  void drawXORBox(double x1, double y1, double x2, double y2) override {
    xorBoxes.push_back({x1, y1, x2, y2});
  }
  void popupMenu(const std::string& title, const std::vector<CanvasMenuItem>& items) override {
    menuTitles.push_back(title);
    menus.push_back(items);
    int id = onMenuChoice ? onMenuChoice() : -1;
    if (id >= 0) runCommand(id);
  }
  void popupShapeMenu(const std::string& title, const ShapeMenu&) override {
    menuTitles.push_back(title);
    menus.emplace_back();
    int id = onMenuChoice ? onMenuChoice() : -1;
    if (id >= 0) selectRegionFromList(*this, id);
  }

  bool hasCapture() override { return captured; }
  void captureMouse() override { captured = true; captures++; }
  void releaseMouse() override { captured = false; releases++; }
  void repaint() override { repaints++; }
  void drawRibbon(const RibbonSegment&, const double rgba[4]) override {
    ribbons++;
    lastRibbonColour.assign(rgba, rgba + 4);
  }
  void showMessage(const char* title, const std::string& text, bool) override {
    messages.push_back(std::string(title) + "|" + text);
  }
  bool playbackRunning() override { return playing; }
  void stopPlaying() override { stops++; }
  void panEditWindow(int dx, int dy) override { pans.push_back({dx, dy}); }

  // Events at scene points, with the left button as a drawing pen.
  ToolEvent at(ToolEventType type, ToolButton button, double x, double y) const {
    ToolEvent e;
    e.type = type;
    e.button = button;
    e.x = x;
    e.y = y;
    e.wx = view.windowX(x);
    e.wy = view.windowY(y);
    return e;
  }
  void press(double x, double y) {
    ToolEvent e = at(ToolEventType::press, ToolButton::left, x, y);
    e.leftDown = true;
    handleCanvasMouse(*this, e);
  }
  void dragTo(double x, double y) {
    ToolEvent e = at(ToolEventType::motion, ToolButton::none, x, y);
    e.leftDown = true;
    handleCanvasMouse(*this, e);
  }
  void release(double x, double y) {
    handleCanvasMouse(*this, at(ToolEventType::release, ToolButton::left, x, y));
  }
  // A press, `steps` drag steps along a gentle arc from (x0, y0) over
  // `length` units to the right, and the release.
  void stroke(double x0, double y0, int steps, double length = 300.0) {
    press(x0, y0);
    double x = x0, y = y0;
    for (int i = 1; i <= steps; i++) {
      double t = static_cast<double>(i) / steps;
      x = x0 + length * t;
      y = y0 + 0.3 * length * t * (1.0 - t);
      dragTo(x, y);
    }
    release(x, y);
  }
};

// newScene(2048, 1234): levels camera 0, clean-up 1, pencil 2, image 3; the
// hub is the model's host and starts from its defaults.
class CanvasSceneTest : public ::testing::Test {
protected:
  static constexpr int camera_id = 0, cleanup_id = 1, pencil_id = 2, image_id = 3;
  SceneGuard guard;
  FakeToolCanvas canvas;
  HubGuard hub;

  void SetUp() override {
    guard->newScene(2048, 1234, 2048, 1234);
    tabletSetForTest(false, 0);
    ink_tool_state.resetForTest();
    pencil_tool_state.resetForTest();
    eraser_tool_state.resetForTest();
    canvas.view.clientWidth = 800;
    canvas.view.clientHeight = 600;
  }
  void TearDown() override { tabletSetForTest(false, 0); }

  void useLevel(int id, int tool) {
    guard->setCurrObject(id);
    uitracker.currTool = tool;
  }
  int undoTop() { return guard->getCurrBaseObject()->undo->top; }
};
