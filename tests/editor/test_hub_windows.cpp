// The hub's road to the windows: requests harmless without them, a request
// reaching its window through the seam, the placement slots, the
// colour popup's placement and the main window's creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/hub.h"
#include "support/fake_hub_windows.h"

namespace {

using Calls = std::vector<std::string>;

// Requests that run most of the others: the scene windows' refresh, the
// welcome, the progress dialog of the loops, the placements and the popup.
void forwardRequests(UITracker& hub) {
  hub.updateEditWindow(1);
  hub.updateSceneWindows();
  hub.showWelcome();
  hub.showTweenWindow();
  hub.progDlgStart("Title", "Message", 3);
  hub.progDlgUpdate(1, "Step");
  hub.progDlgStop();
  hub.resizeMainWindow();
  hub.recordAllWindowStats();
  hub.popupColor(10, 10, 1);
}

TEST(UITrackerForwarding, RequestsAreHarmlessWithoutWindows) {
  UITracker hub;
  hub.screenWidth = 1280;
  hub.screenHeight = 1024;
  hub.fullReset();
  const HubSettings before = hub;

  forwardRequests(hub);
  hub.createMainWindow();  // no factory installed: no window can be made

  int w = 0, h = 0;
  hub.getCanvasSize(&w, &h);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 10);
  EXPECT_FALSE(hub.layerWindowIsShown());
  EXPECT_EQ(hub.windows, nullptr);
  EXPECT_EQ(hub.mainWindow, nullptr);
  for (int slot = 0; slot < window_slot_count; slot++) {
    EXPECT_EQ(hub.windowX[slot], before.windowX[slot]);
    EXPECT_EQ(hub.windowWidth[slot], before.windowWidth[slot]);
  }
  EXPECT_TRUE(hub.mainMaximized);
}

TEST(UITrackerForwarding, EachRequestReachesItsWindow) {
  struct Case {
    const char* name;
    void (*request)(UITracker&);
    Calls want;
  };
  const Case cases[] = {
      {"paint now", [](UITracker& h) { h.updateEditWindow(1); }, {"paintEditCanvas now"}},
      {"repaint", [](UITracker& h) { h.updateEditWindow(0); }, {"paintEditCanvas"}},
      {"timeline and spacing", [](UITracker& h) { h.updateTimingWindow(1); },
       {"updateTimeline erase", "updateTweenWindow"}},
      {"progress", [](UITracker& h) {
         h.progDlgStart("Exporting a", "Saving", 4);
         h.progDlgUpdate(2, "frame 2");
         h.progDlgStop();
       },
       {"progressStart Exporting a / Saving / 4", "progressUpdate 2 / frame 2", "progressStop"}},
      {"scene windows", [](UITracker& h) { h.updateSceneWindows(); },
       {"paintEditCanvas", "updateTimeline", "updateTweenWindow", "updateLayerWindow",
        "updateToolWindow", "updateTweenWindow", "repaintOptionPanel",
        "setRecorderPanel Line recording is OFF. / 0", "showSceneFps", "updateTimeline erase",
        "updateTweenWindow"}},
      {"welcome", [](UITracker& h) { h.showWelcome(); },
       {"setStatusText Welcome to Zelvanor!", "repaintOptionPanel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UITracker hub;
    FakeHubWindows windows;
    hub.windows = &windows;
    c.request(hub);
    EXPECT_EQ(windows.calls, c.want);
  }
}

TEST(UITrackerForwarding, CanvasSizeAndLayersComeFromTheWindows) {
  UITracker hub;
  FakeHubWindows windows;
  hub.windows = &windows;
  windows.layersShown = true;
  int w = 0, h = 0;
  hub.getCanvasSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_TRUE(hub.layerWindowIsShown());
  windows.hasCanvas = false;  // the main window without its canvas
  hub.getCanvasSize(&w, &h);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 10);
}

class WindowStats : public ::testing::Test {
protected:
  UITracker hub;
  void SetUp() override {
    hub.screenWidth = 1280;
    hub.screenHeight = 1024;
    hub.fullReset();
  }
};

TEST_F(WindowStats, GetMovesAPositionOutsideTheDisplayToItsMiddleAndKeepsIt) {
  struct Case {
    const char* name;
    int storedX, storedY, wantX, wantY;
  };
  const Case cases[] = {
      {"left of the display", -5, 10, 640, 10},
      {"at the right edge", 1280, 10, 640, 10},
      {"last column and row", 1279, 1023, 1279, 1023},
      {"below the display", 10, 1024, 10, 512},
      {"above the display", 10, -1, 10, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hub.windowX[window_slot_layers] = c.storedX;
    hub.windowY[window_slot_layers] = c.storedY;
    int x = 0, y = 0, w = 0, h = 0;
    hub.getWindowStats(window_slot_layers, &x, &y, &w, &h);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(hub.windowX[window_slot_layers], c.wantX);
    EXPECT_EQ(hub.windowY[window_slot_layers], c.wantY);
  }
}

TEST_F(WindowStats, GetOutsideTheSlotsWritesNothing) {
  for (int slot : {-1, 7}) {
    int x = 11, y = 12, w = 13, h = 14;
    hub.getWindowStats(slot, &x, &y, &w, &h);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 14);
  }
}

TEST_F(WindowStats, SetStoresGivenValuesOrTheFramesPlacement) {
  struct Case {
    const char* name;
    bool withFrame;
    FrameState frame;
    int wantX, wantY, wantW, wantH;  // stored in the slot afterwards
  };
  // The slot holds 640, 341, 400, 250 before each case; the given numbers are
  // -20, 30, 500, 260.
  const Case cases[] = {
      {"no frame: the given numbers, x moved on screen", false, {}, 640, 30, 500, 260},
      {"a normal frame: its own placement", true, {5, 6, 300, 200, false, false}, 5, 6, 300, 200},
      {"a maximized frame: nothing", true, {5, 6, 300, 200, true, false}, 640, 341, 400, 250},
      {"an iconized frame: nothing", true, {5, 6, 300, 200, false, true}, 640, 341, 400, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hub.fullReset();
    hub.setWindowStats(window_slot_pickers, c.withFrame ? &c.frame : nullptr, -20, 30, 500, 260);
    EXPECT_EQ(hub.windowX[window_slot_pickers], c.wantX);
    EXPECT_EQ(hub.windowY[window_slot_pickers], c.wantY);
    EXPECT_EQ(hub.windowWidth[window_slot_pickers], c.wantW);
    EXPECT_EQ(hub.windowHeight[window_slot_pickers], c.wantH);
  }
  const HubSettings before = hub;
  hub.setWindowStats(7, nullptr, 1, 2, 3, 4);
  for (int slot = 0; slot < window_slot_count; slot++)
    EXPECT_EQ(hub.windowX[slot], before.windowX[slot]);
}

TEST_F(WindowStats, MainSlotRecordsMaximizedStateAndTimelineHeight) {
  FakeHubWindows windows;
  hub.windows = &windows;

  // Maximized: the slot keeps the restored placement, but the pane's height
  // is the user's (the window opens maximized, so it would be lost otherwise).
  FrameState maximized{0, 0, 1280, 1024, true, false};
  windows.frames[window_slot_main] = maximized;
  windows.timelineCanvasPx = 150;
  hub.mainMaximized = false;
  hub.setWindowStats(window_slot_main, &maximized, -1, -1, -1, -1);
  EXPECT_TRUE(hub.mainMaximized);
  EXPECT_EQ(hub.windowWidth[window_slot_main], 960);  // nothing recorded for the slot
  EXPECT_EQ(hub.timelineHeight, 150);

  // Iconized: nothing of the frame is recorded.
  FrameState iconized{0, 0, 1280, 1024, false, true};
  windows.frames[window_slot_main] = iconized;
  windows.timelineCanvasPx = 0;
  hub.setWindowStats(window_slot_main, &iconized, -1, -1, -1, -1);
  EXPECT_EQ(hub.timelineHeight, 150);

  FrameState restored{20, 30, 900, 700, false, false};
  windows.frames[window_slot_main] = restored;
  windows.timelineCanvasPx = 120;
  hub.setWindowStats(window_slot_main, &restored, -1, -1, -1, -1);
  EXPECT_FALSE(hub.mainMaximized);
  EXPECT_EQ(hub.windowX[window_slot_main], 20);
  EXPECT_EQ(hub.windowWidth[window_slot_main], 900);
  EXPECT_EQ(hub.timelineHeight, 120);
}

TEST_F(WindowStats, RecordAllTakesEveryFloatingFrameButTheProperties) {
  FakeHubWindows windows;
  hub.windows = &windows;
  for (int slot = 0; slot < window_slot_count; slot++)
    windows.frames[slot] = FrameState{10 + slot, 20 + slot, 100 + slot, 50 + slot, false, false};
  windows.frames.erase(window_slot_tween);  // never made: keeps its placement

  hub.recordAllWindowStats();

  for (int slot : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    EXPECT_EQ(hub.windowX[slot], 10 + slot);
    EXPECT_EQ(hub.windowY[slot], 20 + slot);
    EXPECT_EQ(hub.windowWidth[slot], 100 + slot);
    EXPECT_EQ(hub.windowHeight[slot], 50 + slot);
  }
  EXPECT_EQ(hub.windowX[window_slot_properties], 320);  // written by its own command
  EXPECT_EQ(hub.windowX[window_slot_tween], 1154);
  EXPECT_FALSE(hub.mainMaximized);
}

TEST(PopupPlacement, GoesToTheOtherSideOfAnEdgeItWouldPass) {
  struct Case {
    const char* name;
    int x, y, wantX, wantY;
  };
  // A 100 x 60 popup; the main window's right edge at 1000, bottom at 800.
  const Case cases[] = {
      {"room right and below", 100, 100, 108, 108},
      {"near the right edge", 950, 100, 842, 108},
      {"near the bottom edge", 100, 780, 108, 712},
      {"near both edges", 950, 780, 842, 712},
      {"touching both edges fits", 892, 732, 900, 740},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int x = 0, y = 0;
    popupPlacement(c.x, c.y, 100, 60, 1000, 800, &x, &y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
}

TEST(UITrackerPopupColor, RunsThePopupBesideThePointWithItsTarget) {
  UITracker hub;
  FakeHubWindows windows;
  hub.windows = &windows;
  windows.frames[window_slot_main] = FrameState{100, 50, 900, 750, false, false};  // R 1000, B 800
  hub.popupColor(950, 100, 0x21);
  EXPECT_EQ(windows.calls, Calls{"runColorPopup 842 108 33"});

  windows.calls.clear();
  windows.hasColorPopup = false;
  hub.popupColor(950, 100, 0x21);
  EXPECT_TRUE(windows.calls.empty());
}

FakeHubWindows* made_windows = nullptr;
std::string made_with;

HubWindows* makeFakeMainWindow(const char* title, int x, int y, int w, int h) {
  made_with = std::string(title) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
              std::to_string(w) + " " + std::to_string(h);
  return made_windows;
}

TEST(UITrackerCreateMainWindow, ShowsTheWindowsOnceAndWelcomes) {
  FakeHubWindows windows;
  made_windows = &windows;
  made_with.clear();
  main_window_factory = makeFakeMainWindow;

  UITracker hub;
  hub.screenWidth = 1280;
  hub.screenHeight = 1024;
  hub.fullReset();
  hub.windowX[window_slot_main] = 3000;  // stored on a larger display
  hub.mainMaximized = false;
  hub.createMainWindow();

  EXPECT_EQ(made_with, "Zelvanor 640 0 960 768");
  EXPECT_EQ(hub.windows, &windows);
  ASSERT_FALSE(windows.calls.empty());
  EXPECT_EQ(windows.calls.front(), "showMainWindow restored");
  for (const char* call : {"showWindow tween", "showWindow player", "updateLayerWindow",
                           "updateTimeline erase", "setStatusText Welcome to Zelvanor!"})
    EXPECT_EQ(windows.count(call), 1) << call;

  made_with.clear();
  hub.createMainWindow();  // it exists: nothing is made again
  EXPECT_TRUE(made_with.empty());

  made_windows = nullptr;  // a factory that fails leaves no main window
  UITracker other;
  other.createMainWindow();
  EXPECT_EQ(other.windows, nullptr);
  main_window_factory = nullptr;
}

}  // namespace
