// The key-frame grid: hit tests, the press that chooses a level and a frame,
// the key-frame drag and drop, and the key-frame and in-between commands.
// Every edit of a level's timeline takes one undo snapshot first.
#include <algorithm>
#include <cstdlib>

#include "editor/hub.h"
#include "editor/timeline/timeline.h"
#include "geometry/flags.h"
#include "model/scene.h"

TimelineState timeline_state;

namespace {

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int scale() { return std::max(1, uitracker.timelineScale); }

bool isKeyValue(const ZVBaseObject* level, int value) { return value >= level->keyBase; }

// The scene's level at row k; null outside.
ZVBaseObject* levelAtRow(int k) {
  if (!scene || k < 0 || k >= static_cast<int>(scene->levels.size())) return nullptr;
  return scene->levels[k];
}

void refreshAfterPress() {
  uitracker.updateTimingWindow(0);
  uitracker.updateEditWindow(0);
  uitracker.updateLayerWindow();
}

}  // namespace

int timelineRowAt(int y) {
  if (y < timeline_ruler_height) return -1;
  return (y - timeline_ruler_height) / timeline_row_height;
}

int timelineFrameAt(int x, int s) { return floorDiv(x - timeline_column_width, std::max(1, s)); }

int timelineRowTop(int row) { return timeline_ruler_height + timeline_row_height * row; }

int timelineCellX(int frame, int s) { return timeline_column_width + frame * s; }

TimelineSpan timelineInView(int originX, int originY, int width, int height, int scale, int levels,
                            int frames) {
  constexpr int slack = 1;  // rows and cells beyond each edge
  TimelineSpan span;
  int s = std::max(1, scale);
  int shownW = width - timeline_column_width, shownH = height - timeline_ruler_height;
  // Row k spans y 16 + 16k .. 32 + 16k: the rows holding the first and the
  // last pixel row in view are floor(originY / 16) and floor((originY +
  // shownH - 1) / 16); frames alike with the cells' x. Rows show in the level
  // column even when no cell does, and frames in the ruler when no row does.
  if (shownH > 0) {
    span.endRow = std::clamp(floorDiv(originY + shownH - 1, timeline_row_height) + 1 + slack, 0,
                             std::max(0, levels));
    span.firstRow =
        std::min(span.endRow, std::max(0, floorDiv(originY, timeline_row_height) - slack));
  }
  if (shownW > 0) {
    span.endFrame =
        std::clamp(floorDiv(originX + shownW - 1, s) + 1 + slack, 0, std::max(0, frames));
    span.firstFrame = std::min(span.endFrame, std::max(0, floorDiv(originX, s) - slack));
  }
  return span;
}

void holdPositionAfterPlayback(int pos) {
  // The loop ends at its play frame, which it steps once more before it sees
  // the stop (the player's Stop rewinds the same way, with 0).
  if (uitracker.animThread && uitracker.animThread->isRunning()) uitracker.playFrame = pos;
}

int insertTweenValue(int u, int v, int keyBase, int tweenScale) {
  bool uTween = u < keyBase, vTween = v < keyBase;
  if (uTween && vTween) return (v + u) / 2;
  if (vTween) return v / 2;
  if (uTween) return (u + tweenScale) / 2;
  return tweenScale / 2;
}

int multiTweenValue(int u, int v, int keyBase, int tweenScale, int m, int n) {
  int a = u < keyBase ? u : 0;
  int b = v < keyBase ? v : tweenScale;
  return a + static_cast<int>(static_cast<long long>(b - a) * m / (n + 1));
}

// ---- Mouse ------------------------------------------------------------------

void TimelineGrid::press(int x, int y) {
  TimelineState& st = timeline_state;
  st.downType = timeline_down_none;
  downX = x;
  downY = y;
  if (!scene) return;
  int row = timelineRowAt(y);
  ZVBaseObject* level = levelAtRow(row);
  if (!level) return;
  st.downType = timeline_down_row;
  int c = timelineFrameAt(x, scale());
  if (c < 0) return;
  bool lowerHalf = y > timelineRowTop(row) + 8;
  bool onion = (uitracker.dispFlags & disp_onion_skin) != 0;
  if (lowerHalf && onion && level->isKey(c)) {
    // The pinned onion mark of the row's own key at c.
    ZVBaseFrame* key = level->getKeyFrameFromTimeline(c);
    if (key) {
      if (key->flags & flag_onion_pinned)
        key->deFlag(flag_onion_pinned);
      else
        key->addFlag(flag_onion_pinned);
      scene->elementsDirty = true;
    }
  } else {
    scene->setDstPos(c);
    holdPositionAfterPlayback(scene->dstPos);
    scene->setCurrObject(level->id);
  }
  refreshAfterPress();
  uitracker.updatePrompt();
}

void TimelineGrid::drag(int x, int y) {
  if (!scene) return;
  if (downX != INT_MAX) {
    int tolerance = uitracker.dragTolerance;
    if (std::abs(x - downX) < tolerance && std::abs(y - downY) < tolerance) return;
    downX = downY = INT_MAX;
  }
  uitracker.dragLastX = x;
  if (timeline_state.downType == timeline_down_row && scene->onKey()) {
    timeline_state.dragType = timeline_drag_key;
    if (uitracker.optionFlags & option_drop_line) uitracker.updateTimingWindowMinimal(0);
  }
}

void TimelineGrid::release(int x) {
  bool dragging = timeline_state.dragType == timeline_drag_key;
  timeline_state.downType = timeline_down_none;
  timeline_state.dragType = timeline_drag_none;
  if (!scene || !scene->currObject) return;
  if (dragging) dropKey(x);
}

// Drops the dragged key (the current position of the current level) at the
// unscrolled x: inside the level it lands in the cell under the pointer and
// the entries between shift by one; past the level's end it is placed there
// with in-betweens filling the gap (a one-entry level keeps it and gets a copy).
void TimelineGrid::dropKey(int x) {
  ZVBaseObject* level = scene->currObject;
  int s = scale();
  int p = scene->dstPos;
  int n = level->getLength();
  if (p < 0 || p >= n) return;
  int e = level->timeline[p];
  bool changed = false;
  if (x < timelineCellX(n, s)) {
    int d = timelineFrameAt(x, s);
    if (d >= 0 && d < n && level->getFrameFromTimeline(d)) {
      if (d == p) return;
      scene->pushActionCurr();
      level->timeline.erase(level->timeline.begin() + p);
      level->timeline.insert(level->timeline.begin() + d, e);
      level->resetTiming(d);
      if (d > 0) level->resetTiming(d - 1);
      level->resetTiming(p);
      level->resetInterp();
      scene->update(1);
      scene->setDstPos(d);
      changed = true;
    }
  } else if (isKeyValue(level, e)) {
    int t = std::min(timelineFrameAt(x, s) + 1, scene->getMaxTimeLength()) - 1;
    scene->pushActionCurr();
    if (n == 1) {
      changed = level->addCopyKeyFrameAt(level->getKeyFrameFromTimeline(p), t) != 0;
    } else {
      level->timeline.erase(level->timeline.begin() + p);
      changed = level->insertKeyFrame(e - level->keyBase, t) != 0;
      if (!changed) level->timeline.insert(level->timeline.begin() + p, e);  // refused: put back
    }
    if (changed) {
      level->resetTiming(t);
      level->resetTiming(p);
      level->resetInterp();
      scene->update(1);
      scene->setDstPos(level->getLength() - 1);
    }
  }
  if (changed) {
    uitracker.updateTimingWindow(0);
    uitracker.updateEditWindow(0);
    uitracker.updateLayerWindow();
  }
  level->removeHangingTweens();
  uitracker.updatePrompt();
}

// ---- Menus and commands --------------------------------------------------------

MenuLayout TimelineGrid::contextMenu() {
  MenuLayout menu;
  if (!scene || !scene->currObject) return menu;
  ZVBaseFrame* frame = scene->currObject->getFrameFromTimeline(scene->dstPos);
  if (!frame) return menu;
  if (frame->flags & flag_computed) {
    menu.title = "TWEEN MENU";
    menu.add(cmd_insert_tween, "&Insert Tween");
    menu.add(cmd_insert_multi_tween, "&Insert Multiple Tweens");
    menu.add(cmd_delete_frame, "&Delete Tween");
    menu.add(cmd_tween_to_key, "&Make Key Frame from Tween");
  } else {
    menu.title = "KEY FRAME MENU";
    menu.add(cmd_edit_tweens, "&Edit the Inbetweens for this Key Frame...");
    menu.add(cmd_insert_tween, "&Insert Tween");
    menu.add(cmd_insert_multi_tween, "&Insert Multiple Tweens");
    menu.add(cmd_copy_frame, "&Copy Key Frame");
    menu.add(cmd_delete_frame, "&Delete Key Frame");
  }
  if (hasCopiedFrame()) menu.add(cmd_paste_frame, "&Paste Key Frame");
  return menu;
}

bool TimelineGrid::command(int id) {
  switch (id) {
    case cmd_add_key_to_end: addKeyToEnd(); return true;
    case cmd_edit_tweens: uitracker.showTweenWindow(); return true;
    case cmd_copy_frame: copyFrame(); return true;
    case cmd_delete_frame: deleteFrame(); return true;
    case cmd_paste_frame: pasteFrame(); return true;
    case cmd_tween_to_key: tweenToKey(); return true;
    case cmd_insert_tween: insertTween(); return true;
    case cmd_insert_multi_tween: insertMultiTween(); return true;
    default: return false;
  }
}

ZVBaseFrame* TimelineGrid::copiedFrame() {
  if (!scene || copiedLevelId < 0) return nullptr;
  for (ZVBaseObject* level : scene->levels)
    if (level->id == copiedLevelId) return level->findKeyFrame(copiedKeyId);
  return nullptr;
}

bool TimelineGrid::hasCopiedFrame() { return copiedFrame() != nullptr; }

// What follows an edit of the current level's entries.
void TimelineGrid::afterEdit() {
  scene->update(1);
  uitracker.updateTimingSlider();
  uitracker.updateTimingWindow(0);
}

void TimelineGrid::addKeyToEnd() {
  if (!scene || !scene->currObject) return;
  scene->pushActionCurr();
  scene->currObject->addNewKeyToEnd();
  afterEdit();
}

void TimelineGrid::copyFrame() {
  if (!scene || !scene->currObject) return;
  ZVBaseFrame* key = scene->currObject->getKeyFrameFromTimeline(scene->dstPos);
  if (!key) return;
  copiedLevelId = scene->currObject->id;
  copiedKeyId = key->keyId;
}

void TimelineGrid::deleteFrame() {
  if (!scene || !scene->currObject) return;
  ZVBaseObject* level = scene->currObject;
  if (scene->dstPos < 0 || scene->dstPos >= level->getLength()) return;
  scene->pushActionCurr();
  level->deleteFrame(scene->dstPos);
  afterEdit();
  uitracker.updateEditWindow(0);
}

void TimelineGrid::pasteFrame() {
  if (!scene || !scene->currObject) return;
  ZVBaseFrame* source = copiedFrame();
  if (!source) return;
  scene->pushActionCurr();
  scene->currObject->addCopyKeyFrameAt(source, scene->dstPos);
  copiedLevelId = copiedKeyId = -1;
  afterEdit();
  uitracker.updateEditWindow(0);
}

void TimelineGrid::tweenToKey() {
  if (!scene || !scene->currObject) return;
  ZVBaseFrame* frame = scene->currObject->getFrameFromTimeline(scene->dstPos);
  if (!frame || !(frame->flags & flag_computed)) return;
  scene->pushActionCurr();
  scene->currObject->tweenToKey(scene->dstPos);
  scene->setDstPos(scene->dstPos);
  uitracker.updateTimingWindow(0);
  uitracker.updateEditWindow(0);
}

void TimelineGrid::insertTween() {
  if (!scene || !scene->currObject) return;
  ZVBaseObject* level = scene->currObject;
  int p = scene->dstPos;
  if (p < 1 || p >= level->getLength()) return;
  int value = insertTweenValue(level->timeline[p - 1], level->timeline[p], level->keyBase,
                               level->tweenScale);
  scene->pushActionCurr();
  level->addTween(p, value);
  afterEdit();
}

void TimelineGrid::insertMultiTween() {
  if (!scene || !scene->currObject) return;
  ZVBaseObject* level = scene->currObject;
  int p = scene->dstPos;
  if (p < 1 || p >= level->getLength()) return;
  long count = editor_dialogs->numberEntry("Enter the number of tweens to insert.",
                                        "Number of tweens (1-100):", "Tween Insertion",
                                        tweensToInsert, 1, 100);
  if (count < 1 || count > 100) return;
  tweensToInsert = static_cast<int>(count);
  int u = level->timeline[p - 1], v = level->timeline[p];
  scene->pushActionCurr();
  for (int m = tweensToInsert; m >= 1; --m)
    level->addTween(p, multiTweenValue(u, v, level->keyBase, level->tweenScale, m, tweensToInsert));
  afterEdit();
}
