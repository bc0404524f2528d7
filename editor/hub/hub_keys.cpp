// Hot keys and the hub's key dispatcher: the fixed keys, then hot keys 12 to
// 16; hot keys 0 to 11 reach their commands as menu accelerators.
#include "editor/hub.h"

namespace {

constexpr int first_printable = 32;
constexpr int last_printable = 126;
constexpr unsigned delete_selected_word = word_delete_selection;
constexpr double key_zoom_step = 1.2;
constexpr const char* deleted_text = "Selected items have been\n deleted.";

bool isSlot(int slot) { return slot >= 0 && slot < hot_key_count; }

}  // namespace

int normalizeHotKey(int code) {
  if (code < first_printable || code > last_printable) return 0;
  return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}

KeyAction keyAction(const int* hotKeys, int code) {
  if (code == key_escape) return KeyAction::escape;
  if (code == ',' || code == '<' || code == key_left) return KeyAction::stepPrev;
  if (code == '.' || code == '>' || code == key_right) return KeyAction::stepNext;
  if (code == key_delete || code == key_backspace || code == hotKeys[hot_key_delete])
    return KeyAction::deleteSelected;
  // A hot key of none (0) is no key: code 0 never matches it.
  if (code == 0) return KeyAction::none;
  if (code == hotKeys[hot_key_spring_pan]) return KeyAction::springPan;
  if (code == hotKeys[hot_key_spring_edit]) return KeyAction::springEdit;
  if (code == hotKeys[hot_key_zoom_in]) return KeyAction::zoomIn;
  if (code == hotKeys[hot_key_zoom_out]) return KeyAction::zoomOut;
  return KeyAction::none;
}

KeyAction keyAction(const int* hotKeys, const KeyStroke& key) {
  if (key.modifiers & (key_mod_ctrl | key_mod_alt)) return KeyAction::none;
  return keyAction(hotKeys, key.code);
}

int UITracker::getHotKey(int slot) { return isSlot(slot) ? hotKeys[slot] : 0; }

bool UITracker::setHotKey(int slot, int code) {
  if (!isSlot(slot)) return false;
  int value = normalizeHotKey(code);
  if (hotKeys[slot] == value) return true;
  for (int key : hotKeys)
    if (key == value) return false;
  hotKeys[slot] = value;
  if (hasMainWindow()) windows->updateHotKeyMenus();
  updateToolWindow();
  return true;
}

void UITracker::initHotKeys() {
  for (int& key : hotKeys) key = 0;
  for (int slot = 0; slot < hot_key_count; slot++) setHotKey(slot, default_hot_keys[slot]);
}

int UITracker::handleKey(const KeyStroke& key, int x, int y, int flags) {
  if (key.modifiers & (key_mod_ctrl | key_mod_alt)) return 0;
  return handleKey(key.code, x, y, flags);
}

int UITracker::handleKey(int code, int /*x*/, int /*y*/, int flags) {
  if (!scene) return 0;
  bool press = flags & key_press;
  bool release = flags & key_release;
  switch (keyAction(hotKeys, code)) {
    case KeyAction::none: return 0;
    case KeyAction::escape: return 1;
    case KeyAction::stepPrev: stepPrev(); return 1;
    case KeyAction::stepNext: stepNext(); return 1;
    case KeyAction::deleteSelected: deleteSelected(); return 1;
    case KeyAction::springPan: {
      EditView view;
      if (!hasEditView(&view)) return 0;
      // The pan starts only from the edit canvas's own key-down, which sees the
      // key-up that ends it; a press passed on by another window would leave
      // the mouse captured. A release here still ends a pan.
      if (release) endSpringPan();
      return 1;
    }
    case KeyAction::springEdit:
      if (press && currTool == tool_ink) {
        setTool(tool_edit);
        springEditing = true;
      } else if (release && currTool == tool_edit && springEditing) {
        springEditing = false;
        setTool(tool_ink);
      }
      return 1;
    case KeyAction::zoomIn:
    case KeyAction::zoomOut: {
      EditView view;
      double zoom = hasEditView(&view) ? view.zoom : 1.0;
      bool in = keyAction(hotKeys, code) == KeyAction::zoomIn;
      zoomEditWindow(in ? zoom * key_zoom_step : zoom / key_zoom_step);
      updateEditWindow(0);
      return 1;
    }
  }
  return 0;
}

void UITracker::deleteSelected() {
  scene->pushActionCurr();
  scene->deleteElements(delete_selected_word);
  scene->setDstPos(scene->dstPos);
  setStatusText(deleted_text);
  updateEditWindow(0);
  updateLayerWindow();
}

bool UITracker::startSpringPan(double x, double y) {
  EditView view;
  if (!hasEditView(&view)) return false;
  if (panning) return true;
  windows->captureEditMouse(true);
  panning = true;
  dragLastX = x;
  dragLastY = y;
  return true;
}

void UITracker::endSpringPan() {
  if (hasMainWindow()) windows->captureEditMouse(false);
  panning = false;
}
