// The zoom tool on the scripted canvas with the edit window faked: clicks
// zoom about the point, a dragged box fills the canvas, the hub's snapping and
// limits hold, and the rubber box is gone after the gesture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fake_hub_windows.h"
#include "support/fake_tool_canvas.h"

namespace {

class ZoomToolTest : public CanvasSceneTest {
protected:
  FakeHubWindows windows;

  void SetUp() override {
    CanvasSceneTest::SetUp();
    zoom_tool_state.resetForTest();
    windows.canvasWidth = 800;
    windows.canvasHeight = 800;
    uitracker.windows = &windows;
    useLevel(cleanup_id, tool_ink);
    uitracker.toolOption = 1;
  }
  void setZoom(double zoom) {
    windows.view.zoom = zoom;
    canvas.view.zoom = zoom;
  }
  // Thumbs that centre the view on the scene point (x, y).
  int thumbX(double x) const { return static_cast<int>(x + guard->width / 2.0); }
  int thumbY(double y) const { return static_cast<int>(1.5 * guard->height - y - 16); }
  ToolEvent event(ToolEventType type, ToolButton button, double x, double y, bool shift) {
    ToolEvent e = canvas.at(type, button, x, y);
    e.shift = shift;
    e.leftDown = type == ToolEventType::press && button == ToolButton::left;
    return e;
  }
  void click(double x, double y, bool shift) {
    handleCanvasMouse(canvas, event(ToolEventType::press, ToolButton::left, x, y, shift));
    handleCanvasMouse(canvas, event(ToolEventType::release, ToolButton::left, x, y, shift));
  }
  // Boxes still up: drawing a box that is up takes it away.
  std::vector<std::vector<double>> boxesUp() const {
    std::vector<std::vector<double>> up;
    for (const auto& b : canvas.xorBoxes) {
      auto it = std::find(up.begin(), up.end(), b);
      if (it != up.end()) up.erase(it);
      else up.push_back(b);
    }
    return up;
  }
};

TEST_F(ZoomToolTest, ClicksZoomAboutThePointWithinTheLimits) {
  struct Case {
    const char* name;
    double zoom;
    bool shift;
    double want;
  };
  const Case cases[] = {
      {"in", 1.0, false, 1.2},
      {"out with shift", 1.44, true, 1.2},
      {"0.9 snaps to 1", 0.75, false, 1.0},
      {"1.2 out snaps to 1", 1.2, true, 1.0},
      {"held at the largest zoom", 30.0, false, 32.0},
      {"held at the smallest zoom", 0.011, true, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setZoom(c.zoom);
    click(700, 400, c.shift);
    EXPECT_NEAR(windows.view.zoom, c.want, 1e-12);
    EXPECT_EQ(windows.view.scrollX, thumbX(700));
    EXPECT_EQ(windows.view.scrollY, thumbY(400));
    EXPECT_EQ(uitracker.dragState, 0u);
    EXPECT_FALSE(canvas.captured);
  }
  EXPECT_TRUE(canvas.xorBoxes.empty());
  EXPECT_EQ(canvas.cursor, CanvasCursor::zoomOut);  // the last click held shift
}

// Above zoom 3 a press point cut to whole units lay a drag tolerance away
// from a still pointer: the click must stay a click.
TEST_F(ZoomToolTest, SmallMotionAtHighZoomStaysAClick) {
  setZoom(4.0);
  handleCanvasMouse(canvas, event(ToolEventType::press, ToolButton::left, 100.9, 50.9, false));
  ToolEvent wobble = event(ToolEventType::motion, ToolButton::none, 100.95, 50.95, false);
  wobble.leftDown = true;
  handleCanvasMouse(canvas, wobble);
  EXPECT_TRUE(canvas.xorBoxes.empty());
  handleCanvasMouse(canvas, event(ToolEventType::release, ToolButton::left, 100.95, 50.95, false));
  EXPECT_NEAR(windows.view.zoom, 4.8, 1e-12);
}

TEST_F(ZoomToolTest, DraggedBoxFillsTheCanvasCentredOnIt) {
  setZoom(1.0);
  canvas.view.panX = 50;
  canvas.view.panY = 20;
  canvas.press(100, 100);
  EXPECT_TRUE(canvas.captured);
  canvas.dragTo(102, 101);  // within the tolerance: no box yet
  EXPECT_TRUE(canvas.xorBoxes.empty());
  canvas.dragTo(200, 150);
  canvas.dragTo(300, 200);
  EXPECT_EQ(uitracker.dragState, drag_zoom_box);
  EXPECT_EQ(canvas.mouseX, 300);
  EXPECT_EQ(canvas.mouseY, 200);
  // The box shown runs from the press point, less the pan.
  std::vector<std::vector<double>> up = boxesUp();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0], (std::vector<double>{50, 80, 250, 180}));

  canvas.release(300, 200);
  EXPECT_DOUBLE_EQ(windows.view.zoom, 4.0);  // min(800 / 200, 800 / 100)
  EXPECT_EQ(windows.view.scrollX, thumbX(200));
  EXPECT_EQ(windows.view.scrollY, thumbY(150));
  EXPECT_TRUE(boxesUp().empty());
  EXPECT_EQ(uitracker.dragState, 0u);
  EXPECT_FALSE(canvas.captured);

  // The next click starts afresh: no box, a plain zoom in.
  setZoom(1.0);
  click(10, 10, false);
  EXPECT_NEAR(windows.view.zoom, 1.2, 1e-12);
}

TEST_F(ZoomToolTest, OtherButtonsAndShiftDragsDrawNoBoxAndZoomNothing) {
  setZoom(2.0);
  handleCanvasMouse(canvas, event(ToolEventType::press, ToolButton::right, 100, 100, false));
  EXPECT_FALSE(canvas.captured);
  handleCanvasMouse(canvas, event(ToolEventType::release, ToolButton::right, 100, 100, false));
  EXPECT_EQ(windows.view.zoom, 2.0);
  // A drag with shift held draws no box; its release zooms out at the point.
  handleCanvasMouse(canvas, event(ToolEventType::press, ToolButton::left, 100, 100, true));
  ToolEvent drag = event(ToolEventType::motion, ToolButton::none, 300, 300, true);
  drag.leftDown = true;
  handleCanvasMouse(canvas, drag);
  EXPECT_TRUE(canvas.xorBoxes.empty());
  handleCanvasMouse(canvas, event(ToolEventType::release, ToolButton::left, 300, 300, true));
  EXPECT_NEAR(windows.view.zoom, 2.0 / 1.2, 1e-12);
  EXPECT_EQ(windows.view.scrollX, thumbX(300));
}

// The spring-loaded pan key with control zooms whatever the tool.
TEST_F(ZoomToolTest, SpringPanWithControlZooms) {
  uitracker.toolOption = 0;
  setZoom(1.0);
  uitracker.panning = true;
  ToolEvent press = event(ToolEventType::press, ToolButton::left, 400, 300, false);
  press.ctrl = true;
  ToolEvent release = event(ToolEventType::release, ToolButton::left, 400, 300, false);
  release.ctrl = true;
  handleCanvasMouse(canvas, press);
  handleCanvasMouse(canvas, release);
  EXPECT_NEAR(windows.view.zoom, 1.2, 1e-12);
  EXPECT_TRUE(guard->getCurrCharacterKeyFrame()->curves.empty());
}

}  // namespace
