// The hub's three sources of defaults (construction, fullReset, reset), the
// tool change and the display-flag operations, with no display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/hub.h"
#include "geometry/curves.h"
#include "geometry/region.h"
#include "support/fake_hub_windows.h"

namespace {

void expectColor(const Color& c, int r, int g, int b, int a, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(c.red, r);
  EXPECT_EQ(c.green, g);
  EXPECT_EQ(c.blue, b);
  EXPECT_EQ(c.alpha, a);
  EXPECT_DOUBLE_EQ(c.alphaD, a / 255.0);
}

// An interaction in progress: strokes, a drag, a warp, a candidate region.
void startInteraction(UITracker& hub, BSpline* curve) {
  hub.strokePoints.addPoint(3.0, 4.0, 1.0);
  hub.activeStroke = &hub.strokePoints;
  hub.candidateRegion = new BSRegion(0, 0, 0, 255, 128, 128, 255);
  hub.dragState = 7;
  hub.dragLastX = 12.5;
  hub.dragLastY = -3.0;
  hub.pickedBoneId = 2;
  hub.prompting = true;
  hub.dragUndoTaken = true;
  hub.panning = true;
  hub.setWarpCurve(curve, 1, 3, 0.25);
}

void expectNoInteraction(const UITracker& hub) {
  EXPECT_EQ(hub.strokePoints.count, 0);
  EXPECT_EQ(hub.activeStroke, nullptr);
  EXPECT_EQ(hub.candidateRegion, nullptr);
  EXPECT_EQ(hub.dragState, 0u);
  EXPECT_EQ(hub.dragLastX, 0.0);
  EXPECT_EQ(hub.dragLastY, 0.0);
  EXPECT_EQ(hub.pickedBoneId, -1);
  EXPECT_FALSE(hub.prompting);
  EXPECT_FALSE(hub.dragUndoTaken);
  EXPECT_FALSE(hub.panning);
  EXPECT_EQ(hub.warpCurve, nullptr);
  EXPECT_EQ(hub.warpPointA, -1);
  EXPECT_EQ(hub.warpPointB, -1);
  EXPECT_EQ(hub.warpWeight, 1.0);
}

TEST(UITrackerConstruction, StartsWithPencilNoWindowsAndDefaultHotKeys) {
  UITracker hub;
  EXPECT_EQ(hub.currTool, tool_pencil);
  // setTool(0) on the zeroed display word adds only the pencil levels.
  EXPECT_EQ(hub.dispFlags, 0x10000000u);
  EXPECT_EQ(hub.zoomMax, 32.0);
  EXPECT_EQ(hub.zoomMin, 0.01);
  EXPECT_TRUE(hub.mainMaximized);
  EXPECT_EQ(hub.screenWidth, 640);
  EXPECT_EQ(hub.screenHeight, 480);
  EXPECT_EQ(hub.mainWindow, nullptr);
  EXPECT_EQ(hub.windows, nullptr);
  EXPECT_FALSE(hub.recorderOn);
  EXPECT_EQ(hub.promptLinesLeft, 0);
  expectColor(hub.pickedColor, 0, 0, 0, 0, "pickedColor");
  expectColor(hub.inkColor, 0, 0, 0, 0, "inkColor before fullReset");
  expectNoInteraction(hub);
  EXPECT_EQ(std::string(hub.hotKeys, hub.hotKeys + hot_key_count),
            std::string("prifemzxcvbnd a=-"));
}

TEST(UITrackerFullReset, RestoresEveryDefaultAt1280x1024) {
  UITracker hub;
  hub.screenWidth = 1280;
  hub.screenHeight = 1024;
  // Every setting away from its default.
  std::memset(static_cast<void*>(static_cast<HubSettings*>(&hub)), 0x5a, sizeof(HubSettings));
  hub.toolOption = 1;
  hub.playFrame = 40;
  hub.selectionBoxActive = hub.springEditing = hub.paintMenuOpen = hub.taperOn = true;

  hub.fullReset();

  EXPECT_EQ(hub.dispFlags, 0x1100002cu);
  EXPECT_EQ(hub.optionFlags, 0x58u);
  EXPECT_EQ(hub.handleSize, 8.0);
  EXPECT_EQ(hub.promptCycleSpeed, 24.0);
  EXPECT_EQ(hub.taperStart, 0.15);
  EXPECT_EQ(hub.taperEnd, 0.85);
  EXPECT_EQ(hub.lineTolerance, 1.0);
  EXPECT_EQ(hub.selectionTolerance, 4.0);
  EXPECT_EQ(hub.dragTolerance, 3);
  EXPECT_EQ(hub.timelineScale, 8);
  expectColor(hub.inkColor, 0, 0, 0, 255, "inkColor");
  expectColor(hub.fadeColor, 255, 255, 255, 255, "fadeColor");
  expectColor(hub.paintColor, 255, 128, 128, 255, "paintColor");
  expectColor(hub.pencilColor, 100, 200, 255, 255, "pencilColor");
  expectColor(hub.onionColor, 150, 200, 255, 60, "onionColor");
  expectColor(hub.promptStartColor, 255, 255, 0, 100, "promptStartColor");
  expectColor(hub.promptEndColor, 128, 0, 250, 100, "promptEndColor");
  EXPECT_EQ(hub.maxLineFade, 0.5);
  EXPECT_EQ(hub.widthMax, 1000.0);
  EXPECT_EQ(hub.widthMin, 0.0);
  EXPECT_EQ(hub.inkWidthSmall, 0.0);
  EXPECT_EQ(hub.inkWidthLarge, 4.0);
  EXPECT_EQ(hub.pencilWidthSmall, 1.0);
  EXPECT_EQ(hub.pencilWidthLarge, 3.0);
  EXPECT_EQ(hub.jointSize, 5.0);
  EXPECT_EQ(hub.onionAhead, 1);
  EXPECT_EQ(hub.onionBehind, 1);
  EXPECT_EQ(hub.onionFallOff, 0.3);
  EXPECT_EQ(hub.onionLineWidth, 1.0);
  const int reserved[] = {50, 150, 10, 10, 6};
  for (int i = 0; i < reserved_setting_count; i++) EXPECT_EQ(hub.reservedSettings[i], reserved[i]);
  EXPECT_EQ(hub.deferredStart, -1);
  EXPECT_EQ(hub.deferredFps, 12.0);
  EXPECT_EQ(hub.deferredPath, "anim_out");
  EXPECT_EQ(hub.deferredFormat, 0);
  EXPECT_STREQ(hub.exportName, "output");
  EXPECT_EQ(hub.exportFormat, -1);
  EXPECT_EQ(hub.maxUndos, 15);
  EXPECT_EQ(hub.onionMarkerWidth, 6);
  EXPECT_EQ(hub.toolPanelWidth, -100);
  EXPECT_EQ(hub.timelineHeight, 99);
  EXPECT_EQ(hub.maxImageMemory, 50000000);
  EXPECT_EQ(std::string(hub.hotKeys, hub.hotKeys + hot_key_count),
            std::string("prifemzxcvbnd a=-"));
  EXPECT_EQ(hub.toolOption, 0);
  EXPECT_EQ(hub.playFrame, 0);
  EXPECT_FALSE(hub.selectionBoxActive);
  EXPECT_FALSE(hub.springEditing);
  EXPECT_FALSE(hub.paintMenuOpen);
  EXPECT_FALSE(hub.taperOn);

  struct Slot {
    int x, y, width, height;
  };
  const Slot want[window_slot_count] = {
      {0, 0, 960, 768},          // main window
      {640, 724, 200, 300},      // layers
      {1154, 760, -1, -1},       // line recorder
      {1154, 696, -1, -1},       // player
      {320, 256, -1, -1},        // properties
      {640, 341, 400, 250},      // width pickers
      {1154, 824, 126, 200},     // tween spacing
  };
  for (int slot = 0; slot < window_slot_count; slot++) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    EXPECT_EQ(hub.windowX[slot], want[slot].x);
    EXPECT_EQ(hub.windowY[slot], want[slot].y);
    EXPECT_EQ(hub.windowWidth[slot], want[slot].width);
    EXPECT_EQ(hub.windowHeight[slot], want[slot].height);
  }
}

TEST(UITrackerFullReset, KeepsToolRecorderZoomLimitsMaximizedAndUnsavedWork) {
  UITracker hub;
  hub.currTool = tool_motion;
  hub.recorderOn = true;
  hub.zoomMax = 10.0;
  hub.zoomMin = 0.5;
  hub.mainMaximized = false;
  hub.sceneSaved = false;  // "Default Values" must not make unsaved work look saved
  hub.screenWidth = 1000;
  hub.screenHeight = 700;

  hub.fullReset();

  EXPECT_EQ(hub.currTool, tool_motion);
  EXPECT_TRUE(hub.recorderOn);
  EXPECT_EQ(hub.zoomMax, 10.0);
  EXPECT_EQ(hub.zoomMin, 0.5);
  EXPECT_FALSE(hub.mainMaximized);
  EXPECT_FALSE(hub.sceneSaved);
  EXPECT_EQ(hub.screenWidth, 1000);
  EXPECT_EQ(hub.screenHeight, 700);
}

TEST(UITrackerFullReset, GivesSwappedHotKeysBack) {
  UITracker hub;
  hub.hotKeys[0] = 'r';
  hub.hotKeys[1] = 'p';
  hub.fullReset();
  EXPECT_EQ(hub.hotKeys[0], 'p');
  EXPECT_EQ(hub.hotKeys[1], 'r');
}

TEST(UITrackerReset, EndsTheInteractionAndFreesTheCandidateRegion) {
  BSpline curve;
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "fullReset" : "reset");
    UITracker hub;
    FakeHubWindows windows;
    hub.windows = &windows;
    startInteraction(hub, &curve);
    if (full)
      hub.fullReset();
    else
      hub.reset();
    expectNoInteraction(hub);  // the region is freed: the leak checker sees it
    EXPECT_EQ(windows.count("setArrowCursor"), 1);
  }
}

TEST(UITrackerReset, KeepsSettingsAndTool) {
  UITracker hub;
  hub.fullReset();
  hub.currTool = tool_ink;
  hub.dispFlags = 0x48;
  hub.toolOption = 1;
  hub.reset();
  EXPECT_EQ(hub.currTool, tool_ink);
  EXPECT_EQ(hub.dispFlags, 0x48u);
  EXPECT_EQ(hub.toolOption, 1);
}

// Display word before each change: images, skeleton and onion skin, no curves,
// regions, paths or pencil levels; the Edit tool current.
constexpr unsigned tool_start_flags = disp_images | disp_skeleton | disp_onion_skin;

TEST(UITrackerSetTool, SetsTheDisplayFlagsOfEachTool) {
  struct Case {
    int tool;
    unsigned wantFlags;
    int wantTool;
  };
  const Case cases[] = {
      {0, 0x11000004, 0},  // skeleton and paths off, pencil levels on
      {1, 0x11000004, 1},
      {2, 0x0100000c, 2},  // skeleton and paths off, ink on
      {3, 0x0100002c, 3},  // ink and shapes
      {4, 0x0100000c, 4},
      {5, 0x0100004c, 5},  // ink and skeleton, nothing removed
      {6, 0x0100004c, 6},
      {7, 0x0100014c, 7},  // and the paths of motion
      {8, 0x0100004c, 8},
      {9, 0x01000044, 4},  // no such tool: flags and tool unchanged
  };
  BSpline curve;
  for (const Case& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(c.tool));
    UITracker hub;
    hub.fullReset();
    hub.currTool = tool_edit;
    hub.dispFlags = tool_start_flags;
    hub.toolOption = 1;
    startInteraction(hub, &curve);

    hub.setTool(c.tool);

    EXPECT_EQ(hub.dispFlags, c.wantFlags);
    EXPECT_EQ(hub.currTool, c.wantTool);
    EXPECT_EQ(hub.toolOption, 0);
    expectNoInteraction(hub);
  }
}

TEST(UITrackerSetTool, MotionKeepsSkeletonAndPathsThatInkThenRemoves) {
  UITracker hub;
  hub.fullReset();
  hub.addDispFlags(disp_paths);
  hub.setTool(tool_motion);
  EXPECT_EQ(hub.dispFlags & (disp_skeleton | disp_paths), disp_skeleton | disp_paths);
  hub.setTool(tool_ink);
  EXPECT_EQ(hub.dispFlags & (disp_skeleton | disp_paths), 0u);
}

TEST(UITrackerSetTool, RefreshesTheWindowsEvenForAnUnknownTool) {
  for (int tool : {tool_paint, 9}) {
    SCOPED_TRACE("tool " + std::to_string(tool));
    UITracker hub;
    hub.fullReset();
    FakeHubWindows windows;
    hub.windows = &windows;
    hub.setTool(tool);
    for (const char* call : {"updateToolWindow", "repaintOptionPanel", "updateViewMenu",
                             "updateTimeline", "paintEditCanvas"})
      EXPECT_GE(windows.count(call), 1) << call;
    // The canvas is repainted last, once everything it reads is set.
    EXPECT_EQ(windows.calls.back(), "paintEditCanvas");
  }
}

TEST(UITrackerDispFlags, RefreshesWhatFollowsTheChangedBits) {
  struct Case {
    const char* name;
    unsigned bits;
    bool timeline;  // onion skin: the timeline shows the onion range
    bool viewMenu;  // bits with a View menu mark
  };
  const Case cases[] = {
      {"onion skin", disp_onion_skin, true, false},
      {"ink lines", disp_curves, false, true},
      {"look through camera", disp_through_camera, false, true},
      {"transparency", disp_transparent, false, true},
      {"highlight", disp_highlight, false, false},
      {"onion and pencil", disp_onion_skin | disp_pencil, true, true},
  };
  for (const Case& c : cases) {
    for (bool add : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (add ? " added" : " removed"));
      UITracker hub;
      hub.dispFlags = add ? 0u : ~0u;
      FakeHubWindows windows;
      hub.windows = &windows;
      if (add)
        hub.addDispFlags(c.bits);
      else
        hub.removeDispFlags(c.bits);
      EXPECT_EQ(hub.dispFlags, add ? c.bits : ~c.bits);
      EXPECT_EQ(windows.count("updateTimeline"), c.timeline ? 1 : 0);
      EXPECT_EQ(windows.count("updateViewMenu"), c.viewMenu ? 1 : 0);
    }
  }
}

}  // namespace
