// The hub's view requests (zoom, pan, centring, the whole-scene view) and the
// display toggles of the View menu, with the edit window faked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/hub.h"
#include "editor/hub/hub_view.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

TEST(ZoomArithmetic, KindsSnapAndClamp) {
  struct Case {
    const char* name;
    int kind;
    double zoom, x1, y1, x2, y2;
    double want;  // after snapping
  };
  const Case cases[] = {
      {"in", zoom_in, 1.0, 0, 0, 0, 0, 1.2},
      {"out", zoom_out, 1.2, 0, 0, 0, 0, 1.0},
      {"out to 0.96 snaps", zoom_out_at, 1.152, 0, 0, 0, 0, 1.0},
      {"in to 0.9 snaps", zoom_in_at, 0.75, 0, 0, 0, 0, 1.0},
      {"box 200 x 100 on 800 x 800", zoom_box, 1.0, 100, 100, 300, 200, 4.0},
      {"box drawn backwards", zoom_box, 2.0, 300, 200, 100, 100, 4.0},
      {"box under a pixel is a click", zoom_box, 2.0, 100, 100, 100.2, 300, 2.0},
      {"unknown kind keeps the zoom", 7, 3.0, 0, 0, 0, 0, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double z = snapZoom(zoomForKind(c.kind, c.zoom, c.x1, c.y1, c.x2, c.y2, 800, 800));
    EXPECT_NEAR(z, c.want, 1e-12);
  }
  // The snapping range excludes its ends.
  EXPECT_EQ(snapZoom(0.85), 0.85);
  EXPECT_EQ(snapZoom(1.1), 1.1);
  EXPECT_EQ(clampZoom(40.0, 0.01, 32.0), 32.0);
  EXPECT_EQ(clampZoom(0.001, 0.01, 32.0), 0.01);
  EXPECT_EQ(clampZoom(std::nan(""), 0.01, 32.0), 0.01);
  EXPECT_EQ(resetViewZoom(808, 608, 1600, 1200), 0.5);
  EXPECT_EQ(resetViewZoom(808, 408, 1600, 1200), 1.0 / 3.0);  // the height limits it
}

class HubView : public testing::Test {
protected:
  SceneGuard guard;
  FakeHubWindows windows;
  HubGuard hub;

  void SetUp() override {
    guard->width = 1600;
    guard->height = 1200;
    uitracker.windows = &windows;
  }
};

TEST_F(HubView, ResetViewFitsTheSceneAndCentresIt) {
  windows.canvasWidth = 808;
  windows.canvasHeight = 608;
  windows.view.panX = 33;
  uitracker.resetView();
  EXPECT_EQ(windows.view.zoom, 0.5);
  EXPECT_EQ(windows.view.panX, 0);
  EXPECT_EQ(windows.view.scrollX, 1600);
  EXPECT_EQ(windows.view.scrollY, 1200);
  EXPECT_EQ(windows.count("setStatusText Zoom at 50%."), 1);
  // Through the camera the view is the camera's: nothing moves.
  windows.calls.clear();
  uitracker.dispFlags |= disp_through_camera;
  uitracker.resetView();
  uitracker.panEditWindow(5, 5);
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(HubView, ZoomRequestsClampCentreAndReport) {
  windows.canvasWidth = windows.canvasHeight = 800;
  windows.view.zoom = 32.0;
  uitracker.zoomEditWindow(zoom_in, 0, 0, 0, 0);
  EXPECT_EQ(windows.view.zoom, 32.0);
  EXPECT_EQ(windows.count("setStatusText Zoom at 3200%."), 1);
  windows.view.zoom = 1.0;
  uitracker.zoomEditWindow(zoom_box, 100, 100, 300, 200);
  EXPECT_EQ(windows.view.zoom, 4.0);
  EXPECT_EQ(windows.view.scrollX, 200 + 800);       // x + W / 2
  EXPECT_EQ(windows.view.scrollY, 1800 - 150 - 16); // 1.5 H - y - 16
  uitracker.panEditWindow(10, 20);
  EXPECT_EQ(windows.view.scrollX, 990);
  EXPECT_EQ(windows.view.scrollY, 1654);
  // Without the canvas no request does anything.
  windows.hasCanvas = false;
  windows.calls.clear();
  uitracker.zoomEditWindow(2.0);
  uitracker.zoomEditWindow(zoom_in, 0, 0, 0, 0);
  uitracker.centerEditWindowAt(1, 1);
  uitracker.resetView();
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(HubView, DisplayTogglesFlipOneBitEach) {
  struct Case {
    const char* name;
    void (UITracker::*toggle)();
    unsigned bit;
    bool repaints;
  };
  const Case cases[] = {
      {"pencil", &UITracker::showPencil, disp_pencil, true},
      {"curves", &UITracker::showCurves, disp_curves, true},
      {"regions", &UITracker::showRegions, disp_regions, true},
      {"skeleton", &UITracker::showSkeleton, disp_skeleton, true},
      {"paths", &UITracker::showPaths, disp_paths, true},
      {"transparent", &UITracker::showTransparent, disp_transparent, true},
      {"highlight", &UITracker::showHighlight, disp_highlight, false},
      {"onion skin", &UITracker::showOnionSkin, disp_onion_skin, true},
      {"camera view", &UITracker::lookThroughCamera, disp_through_camera, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned before = uitracker.dispFlags;
    windows.calls.clear();
    (uitracker.*c.toggle)();
    EXPECT_EQ(uitracker.dispFlags, before ^ c.bit);
    EXPECT_EQ(windows.count("updateViewMenu"), 1);
    EXPECT_EQ(windows.count("paintEditCanvas"), c.repaints ? 1 : 0);
    (uitracker.*c.toggle)();
    EXPECT_EQ(uitracker.dispFlags, before);
  }
  windows.calls.clear();
  uitracker.lookThroughCamera();
  EXPECT_EQ(windows.count("disableScrollBars"), 1);
  uitracker.lookThroughCamera();
  EXPECT_EQ(windows.count("enableScrollBars"), 1);
}

}  // namespace
