// The timeline's frame ruler: the frame cursor and the two handles of the
// onion-skin range, in unscrolled ruler pixels (x = 0 is frame 0).
// - A press selects the frame whose cell is under the pointer, f = x / s,
//   before the line prompt is brought up to date for it.
// - The onion handles sit on the cells next to the current frame. A press on
//   one moves that end of the range only once the pointer has moved the drag
//   tolerance; a click on a handle without such a move selects the frame
//   under it, like a click anywhere else on the ruler.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "editor/hub.h"
#include "editor/timeline.h"
#include "model/scene.h"

namespace {

int scale() { return std::max(1, uitracker.timelineScale); }

bool isHandle(int downType) {
  return downType == timeline_down_onion_ahead || downType == timeline_down_onion_behind;
}

}  // namespace

int rulerFrameAt(int x, int scale) { return std::max(0, scale <= 2 ? x / 2 : x / scale); }

bool onionRange(int* behindEnd, int* aheadEnd) {
  if (!scene || !scene->currObject || !(uitracker.dispFlags & disp_onion_skin)) return false;
  ZVBaseObject* level = scene->currObject;
  int length = level->getLength();
  int pos = scene->dstPos;
  int j = pos + 1;
  for (int keys = 0; j < length && keys < uitracker.onionAhead; ++j) keys += level->isKey(j);
  int i = pos - 1;
  for (int keys = 0; i >= 0 && keys < uitracker.onionBehind; --i) keys += level->isKey(i);
  *behindEnd = i;
  *aheadEnd = j;
  return true;
}

bool FrameRuler::handles(int* behind, int* ahead) {
  int i = 0, j = 0;
  if (!onionRange(&i, &j)) return false;
  int s = scale();
  *behind = std::max(0, s * (i + 1));
  *ahead = std::max(0, s * j - uitracker.onionMarkerWidth);
  return true;
}

void FrameRuler::press(int x) {
  if (!scene) return;
  int width = uitracker.onionMarkerWidth;
  int behind = 0, ahead = 0;
  int down = timeline_down_cursor;
  if (handles(&behind, &ahead)) {
    if (x >= behind && x < behind + width)
      down = timeline_down_onion_behind;
    else if (x >= ahead && x < ahead + width)
      down = timeline_down_onion_ahead;
  }
  timeline_state.downType = down;
  pressX = x;
  handleMoved = false;
  uitracker.dragLastX = x;
  // The frame first: the prompt that updatePrompt may start runs its loop
  // before it returns, and belongs to the frame chosen.
  if (!isHandle(down)) follow(x);
  uitracker.updatePrompt();
}

void FrameRuler::drag(int x) {
  if (!scene) return;
  if (isHandle(timeline_state.downType) && !handleMoved) {
    if (std::abs(x - pressX) < uitracker.dragTolerance) return;
    handleMoved = true;
  }
  follow(x);
}

void FrameRuler::follow(int x) {
  int f = rulerFrameAt(x, scale());
  switch (timeline_state.downType) {
    case timeline_down_cursor:
      if (f != scene->dstPos) setFrameCursor(f);
      break;
    case timeline_down_onion_ahead:
    case timeline_down_onion_behind: {
      uitracker.dragLastX = x;
      if (f == scene->dstPos) break;
      int changed = timeline_state.downType == timeline_down_onion_ahead ? scene->setOnionAhead(f)
                                                                         : scene->setOnionBehind(f);
      if (changed) uitracker.updateEditWindow(0);
      break;
    }
    default:
      break;
  }
}

void FrameRuler::release() {
  bool handleClicked = isHandle(timeline_state.downType) && !handleMoved;
  timeline_state.downType = timeline_down_none;
  timeline_state.dragType = timeline_drag_none;
  if (!scene) return;
  if (handleClicked) setFrameCursor(rulerFrameAt(pressX, scale()));
  scene->setDstPos(scene->dstPos);
  uitracker.updatePrompt();
}

void FrameRuler::captureLost() {
  handleMoved = true;  // the gesture ends here: no click
  release();
}

void FrameRuler::setFrameCursor(int f) {
  if (!scene) return;
  f = std::max(0, std::min(f, scene->timeLength - 1));
  if (f == scene->dstPos) return;
  scene->setDstPos(f);
  holdPositionAfterPlayback(f);
  uitracker.updateTimingWindow(0);
  uitracker.updateEditWindow(0);
  uitracker.updateLayerWindow();
  // The position now, which a prompt loop run by the move may have changed.
  uitracker.showFrameStatus(scene->dstPos);
}
