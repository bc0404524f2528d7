// Window placement slots: read back onto the display, recorded from frames.
#include "editor/hub.h"

namespace {

bool isSlot(int slot) { return slot >= 0 && slot < window_slot_count; }

// Slots recorded from their frames; the properties dialog records its own,
// and the pencil picker shares the ink picker's.
constexpr int recorded_slots[] = {window_slot_main,   window_slot_layers,  window_slot_recorder,
                                  window_slot_player, window_slot_pickers, window_slot_tween};

}  // namespace

void UITracker::getWindowStats(int slot, int* x, int* y, int* width, int* height) {
  if (!isSlot(slot)) return;
  windowX[slot] = clampStat(windowX[slot], screenWidth);
  windowY[slot] = clampStat(windowY[slot], screenHeight);
  *x = windowX[slot];
  *y = windowY[slot];
  *width = windowWidth[slot];
  *height = windowHeight[slot];
}

void UITracker::setWindowStats(int slot, const FrameState* frame, int x, int y, int width,
                               int height) {
  if (!isSlot(slot)) return;
  x = clampStat(x, screenWidth);
  y = clampStat(y, screenHeight);
  if (!frame) {
    windowX[slot] = x;
    windowY[slot] = y;
    windowWidth[slot] = width;
    windowHeight[slot] = height;
  } else if (!frame->maximized && !frame->iconized) {
    windowX[slot] = frame->x;
    windowY[slot] = frame->y;
    windowWidth[slot] = frame->width;
    windowHeight[slot] = frame->height;
  }
  FrameState main;
  if (slot != window_slot_main || !hasMainWindow() || !windows->frameState(window_slot_main, &main))
    return;
  mainMaximized = main.maximized;
  // The pane's height is the user's choice whatever the frame's state: the
  // main window opens maximized, so a height kept only from a restored
  // frame would be lost on every restart.
  int timeline = 0;
  if (!main.iconized && windows->timelineCanvasHeight(&timeline)) timelineHeight = timeline;
}

void UITracker::recordAllWindowStats() {
  if (!hasMainWindow()) return;
  for (int slot : recorded_slots) {
    FrameState frame;
    // A window that was never made keeps its stored placement.
    if (windows->frameState(slot, &frame)) setWindowStats(slot, &frame, -1, -1, -1, -1);
  }
}
