// Keys as the hub sees them: a toolkit-free key record, the fixed keys, and
// what each key means to the hub's dispatcher. Windows translate their key
// events into a KeyStroke (the character the toolkit delivers, Shift already
// applied, plus the modifiers held) and pass it to UITracker::handleKey.
#pragma once

// flags of handleKey.
constexpr int key_press = 0x1;
constexpr int key_release = 0x2;

// Modifiers of a KeyStroke.
constexpr unsigned key_mod_shift = 0x1;
constexpr unsigned key_mod_ctrl = 0x2;
constexpr unsigned key_mod_alt = 0x4;

// Fixed key codes; the arrows carry the toolkit's own codes (WXK_LEFT, WXK_RIGHT).
constexpr int key_backspace = 8;
constexpr int key_escape = 27;
constexpr int key_delete = 127;
constexpr int key_left = 314;
constexpr int key_right = 316;

// Hot key slots the dispatcher serves (0 to 11 are menu accelerators).
constexpr int hot_key_delete = 12;
constexpr int hot_key_spring_pan = 13;
constexpr int hot_key_spring_edit = 14;
constexpr int hot_key_zoom_in = 15;
constexpr int hot_key_zoom_out = 16;

struct KeyStroke {
  int code = 0;            // character code (Shift applied) or the toolkit's key code
  unsigned modifiers = 0;  // key_mod_* bits held
};

// What a key asks of the hub, in the dispatcher's order: the fixed keys are
// tested before the hot keys.
enum class KeyAction {
  none,        // not the hub's: the caller passes it on
  escape,      // used, nothing happens
  stepPrev,
  stepNext,
  deleteSelected,
  springPan,
  springEdit,
  zoomIn,
  zoomOut,
};

// The stored form of a hot key: a code printable in the C locale (32..126) in
// lower case; anything else 0 (none).
int normalizeHotKey(int code);

// The action of code under the given hot keys (hot_key_count of them).
KeyAction keyAction(const int* hotKeys, int code);
// A key held with Ctrl or Alt belongs to the menus and the toolkit: none.
KeyAction keyAction(const int* hotKeys, const KeyStroke& key);
