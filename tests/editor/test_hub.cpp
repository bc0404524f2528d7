// The hub's construction, fullReset and reset, what its defaults are for (a
// settings round trip, the words the files fix, window slots that follow the
// display), the tool change and the display-flag operations, with no display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/hub.h"
#include "geometry/curves.h"
#include "editor/settings/settings_file.h"
#include "geometry/region.h"
#include "support/fake_hub_windows.h"
#include "support/temp_folder.h"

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

// Every setting as text: the settings file's lines, then the settings the
// file does not hold. Equal texts, equal settings.
std::string settingsOf(const HubSettings& s) {
  SettingsFileValues values;
  values.settings = s;
  char rest[160];
  std::snprintf(rest, sizeof rest, "display %u deferred %d %f %d\n", s.dispFlags,
                s.deferredStart, s.deferredFps, s.deferredFormat);
  return settingsText(values) + rest;
}

// Every setting and the session state fullReset restores away from its default.
void scramble(UITracker& hub) {
  std::memset(static_cast<void*>(static_cast<HubSettings*>(&hub)), 0x5a, sizeof(HubSettings));
  hub.exportName[hub_text_size - 1] = '\0';
  hub.toolOption = 1;
  hub.playFrame = 40;
  hub.deferredPath = "elsewhere";
  hub.selectionBoxActive = hub.springEditing = hub.paintMenuOpen = hub.taperOn = true;
}

// Values the settings file and the menus rely on: the default display and
// option words and the hot key letters.
TEST(UITrackerDefaults, DisplayOptionAndHotKeyWords) {
  UITracker hub;
  hub.fullReset();
  EXPECT_EQ(hub.dispFlags, 0x1100002cu);  // images, ink, shapes, onion skin, pencil
  EXPECT_EQ(hub.optionFlags, 0x58u);      // drop line, layers on all frames, loop
  EXPECT_EQ(std::string(hub.hotKeys, hub.hotKeys + hot_key_count),
            std::string("prifemzxcvbnd a=-"));
}

TEST(UITrackerDefaults, SurviveASettingsFileRoundTrip) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  UITracker hub;
  hub.screenWidth = 1280;
  hub.screenHeight = 1024;
  hub.fullReset();
  hub.settingsPath = folder.file("zv_settings.txt");
  const std::string want = settingsOf(hub);
  testing::internal::CaptureStdout();
  hub.saveUserSettings();
  scramble(hub);
  hub.loadUserSettings();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Every default is within the reader's checks: each line is read back.
  const HubSettings loaded = hub;
  const std::string got = settingsOf(loaded);
  EXPECT_EQ(got.substr(0, got.find("display")), want.substr(0, want.find("display")));
}

TEST(UITrackerFullReset, RestoresTheDefaultsAfterChanges) {
  UITracker hub;
  hub.screenWidth = 1280;
  hub.screenHeight = 1024;
  scramble(hub);

  hub.fullReset();

  EXPECT_EQ(settingsOf(hub), settingsOf(hubDefaultSettings(1280, 1024)));
  EXPECT_EQ(hub.deferredPath, "anim_out");
  EXPECT_EQ(hub.toolOption, 0);
  EXPECT_EQ(hub.playFrame, 0);
  EXPECT_FALSE(hub.selectionBoxActive);
  EXPECT_FALSE(hub.springEditing);
  EXPECT_FALSE(hub.paintMenuOpen);
  EXPECT_FALSE(hub.taperOn);
}

// The window slots follow the display: at 1280 x 1024 they are the placement
// table's (the right-hand column with room for the window manager's title
// bars between its windows and below the last), and on every display each default position lies on it, so that
// getWindowStats hands it back unchanged.
TEST(UITrackerFullReset, WindowSlotsFollowTheDisplay) {
  struct Slot {
    int x, y, width, height;
  };
  const Slot at1280x1024[window_slot_count] = {
      {0, 0, 960, 768},          // main window: three quarters of the display
      {640, 724, 200, 300},      // layers
      {1154, 688, -1, -1},       // line recorder
      {1154, 600, -1, -1},       // player
      {320, 256, -1, -1},        // properties
      {640, 341, 400, 250},      // width pickers
      {1154, 776, 122, 200},     // tween spacing: room below for a title bar, as wide as the
                                 // frames above it
  };
  UITracker hub;
  hub.screenWidth = 1280;
  hub.screenHeight = 1024;
  hub.fullReset();
  for (int slot = 0; slot < window_slot_count; slot++) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    EXPECT_EQ(hub.windowX[slot], at1280x1024[slot].x);
    EXPECT_EQ(hub.windowY[slot], at1280x1024[slot].y);
    EXPECT_EQ(hub.windowWidth[slot], at1280x1024[slot].width);
    EXPECT_EQ(hub.windowHeight[slot], at1280x1024[slot].height);
  }

  struct Display {
    int width, height;
  };
  for (Display display : {Display{640, 480}, Display{1920, 1200}, Display{3840, 2160}}) {
    SCOPED_TRACE(std::to_string(display.width) + " x " + std::to_string(display.height));
    hub.screenWidth = display.width;
    hub.screenHeight = display.height;
    hub.fullReset();
    EXPECT_EQ(hub.windowWidth[window_slot_main], 3 * display.width / 4);
    EXPECT_EQ(hub.windowHeight[window_slot_main], 3 * display.height / 4);
    for (int slot = 0; slot < window_slot_count; slot++) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      const Slot stored{hub.windowX[slot], hub.windowY[slot], hub.windowWidth[slot],
                        hub.windowHeight[slot]};
      Slot got{};
      hub.getWindowStats(slot, &got.x, &got.y, &got.width, &got.height);
      EXPECT_EQ(got.x, stored.x);
      EXPECT_EQ(got.y, stored.y);
      EXPECT_GE(got.x, 0);
      EXPECT_LT(got.x, display.width);
      EXPECT_GE(got.y, 0);
      EXPECT_LT(got.y, display.height);
    }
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
