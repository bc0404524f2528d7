// Hot keys and the hub's key dispatcher, from key records to the requests they
// make, on a real scene with the windows faked.
#include <gtest/gtest.h>

#include <string>

#include "editor/hub.h"
#include "support/character_scenes.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

constexpr int level_id_cleanup = 1;  // newScene: camera 0, clean-up 1, pencil 2, image 3

TEST(HotKeys, SetFollowsTheKeyRules) {
  UITracker hub;
  FakeHubWindows windows;
  hub.windows = &windows;
  struct Case {
    const char* name;
    int slot, code;
    bool ok;
    int stored;  // slot's code afterwards
  };
  const Case cases[] = {
      {"upper case stored lower", 3, 'F', true, 'f'},
      {"no printable key: none", 3, 300, true, 0},
      {"a second none is refused", 4, 0, false, 'e'},
      {"control code: none, refused", 4, 7, false, 'e'},
      {"slot 17 does not exist", 17, 'q', false, 0},
      {"key of another slot", 1, 'p', false, 'r'},
      {"its own key again", 1, 'r', true, 'r'},
      {"free key", 1, 'k', true, 'k'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows.calls.clear();
    EXPECT_EQ(hub.setHotKey(c.slot, c.code), c.ok);
    EXPECT_EQ(hub.getHotKey(c.slot), c.stored);
  }
  // Only a change rebuilds the menus and tool tips.
  EXPECT_EQ(windows.count("updateHotKeyMenus"), 1);
  EXPECT_EQ(windows.count("updateToolWindow"), 1);
  hub.initHotKeys();
  EXPECT_EQ(hub.getHotKey(1), 'r');
  EXPECT_EQ(hub.getHotKey(3), 'f');
}

TEST(KeyActions, FixedKeysComeBeforeHotKeysAndModifiersLeaveThemToTheMenus) {
  int keys[hot_key_count];
  for (int i = 0; i < hot_key_count; i++) keys[i] = default_hot_keys[i];
  keys[hot_key_zoom_out] = ',';  // never reached: ',' always steps back
  struct Case {
    const char* name;
    KeyStroke key;
    KeyAction want;
  };
  const Case cases[] = {
      {"escape", {key_escape, 0}, KeyAction::escape},
      {"comma", {',', 0}, KeyAction::stepPrev},
      {"shifted comma", {'<', key_mod_shift}, KeyAction::stepPrev},
      {"left arrow", {key_left, 0}, KeyAction::stepPrev},
      {"period", {'.', 0}, KeyAction::stepNext},
      {"right arrow", {key_right, 0}, KeyAction::stepNext},
      {"delete", {key_delete, 0}, KeyAction::deleteSelected},
      {"backspace", {key_backspace, 0}, KeyAction::deleteSelected},
      {"hot key d", {'d', 0}, KeyAction::deleteSelected},
      {"shifted D", {'D', key_mod_shift}, KeyAction::none},
      {"ctrl d", {'d', key_mod_ctrl}, KeyAction::none},
      {"ctrl delete", {key_delete, key_mod_ctrl}, KeyAction::none},
      {"alt period", {'.', key_mod_alt}, KeyAction::none},
      {"space", {' ', 0}, KeyAction::springPan},
      {"a", {'a', 0}, KeyAction::springEdit},
      {"equals", {'=', 0}, KeyAction::zoomIn},
      {"minus, now the zoom-out key no more", {'-', 0}, KeyAction::none},
      {"pencil hot key: a menu accelerator", {'p', 0}, KeyAction::none},
      {"line recorder Next: a menu accelerator", {'x', 0}, KeyAction::none},
      {"unused key", {'k', 0}, KeyAction::none},
      {"code 0", {0, 0}, KeyAction::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keyAction(keys, c.key), c.want);
  }
}

// The global hub on a new scene with the clean-up level current, a second key
// at position 4 and the windows faked.
class HubKeys : public testing::Test {
protected:
  SceneGuard guard;
  FakeHubWindows windows;
  HubGuard hub;

  void SetUp() override {
    guard->newScene(2048, 1234, 2048, 1234);
    ZVCharacterObject* level = guard->getCharacterObject(level_id_cleanup);
    charscenes::addSecondKey(*level, 3);
    guard->update(1);
    guard->setCurrObject(level_id_cleanup);
    uitracker.windows = &windows;
  }
  int press(int code, unsigned modifiers = 0) {
    return uitracker.handleKey(KeyStroke{code, modifiers}, 5, 6, key_press);
  }
};

TEST_F(HubKeys, EachKeyMakesItsRequest) {
  guard->setDstPos(2);
  struct Case {
    const char* name;
    KeyStroke key;
    int used;
    int pos;  // position afterwards
  };
  const Case cases[] = {
      {"escape changes nothing", {key_escape, 0}, 1, 2},
      {"comma steps back", {',', 0}, 1, 1},
      {"left arrow steps back", {key_left, 0}, 1, 0},
      {"no step before the first frame", {'<', key_mod_shift}, 1, 0},
      {"period steps on", {'.', 0}, 1, 1},
      {"greater-than steps on", {'>', key_mod_shift}, 1, 2},
      {"ctrl period is not the hub's", {'.', key_mod_ctrl}, 0, 2},
      {"an unused key", {'k', 0}, 0, 2},
      {"a menu hot key", {'p', 0}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows.calls.clear();
    EXPECT_EQ(press(c.key.code, c.key.modifiers), c.used);
    EXPECT_EQ(guard->dstPos, c.pos);
    if (c.used && c.key.code != key_escape) {
      // At a key the recorder also looks for a line to prompt and repaints.
      EXPECT_GE(windows.count("paintEditCanvas"), 1);
      EXPECT_GE(windows.count("updateTimeline"), 1);
    }
  }
  SceneGuard none(nullptr);
  EXPECT_EQ(press(','), 0);  // without a scene no key is used
}

TEST_F(HubKeys, DeleteKeysRemoveTheSelectionWithOneSnapshot) {
  for (int code : {int(key_delete), int(key_backspace), int('d')}) {
    SCOPED_TRACE(code);
    ZVCharacterFrame* key = charscenes::key(*guard->getCharacterObject(level_id_cleanup), 0);
    BSpline* kept = charscenes::makeCurve({{0, 0}, {10, 5}, {20, 5}, {30, 0}});
    BSpline* doomed = charscenes::makeCurve({{0, 50}, {10, 55}, {20, 55}, {30, 50}});
    key->addCurve(kept, false);
    key->addCurve(doomed, false);
    int doomedSlot = key->getNumCurveSlots() - 1;
    doomed->flags |= flag_selected;
    int undoTop = guard->currObject->undo->top;
    windows.calls.clear();
    uitracker.sceneSaved = true;

    EXPECT_EQ(press(code), 1);

    EXPECT_EQ(key->getCurve(doomedSlot), nullptr);
    EXPECT_EQ(key->getCurve(doomedSlot - 1), kept);
    EXPECT_EQ(guard->currObject->undo->top, undoTop + 1);
    EXPECT_FALSE(uitracker.sceneSaved);
    EXPECT_EQ(windows.count("setStatusText Selected items have been\n deleted."), 1);
    EXPECT_EQ(windows.count("updateLayerWindow"), 1);
  }
  // Nothing selected: still one snapshot and the status text.
  int undoTop = guard->currObject->undo->top;
  EXPECT_EQ(press('d'), 1);
  EXPECT_EQ(guard->currObject->undo->top, undoTop + 1);
}

TEST_F(HubKeys, SpringLoadedEditingSwapsInkAndEditWhileHeld) {
  uitracker.setTool(tool_ink);
  EXPECT_EQ(press('a'), 1);
  EXPECT_EQ(uitracker.currTool, tool_edit);
  EXPECT_TRUE(uitracker.springEditing);
  EXPECT_EQ(uitracker.handleKey('a', 0, 0, key_release), 1);
  EXPECT_EQ(uitracker.currTool, tool_ink);
  EXPECT_FALSE(uitracker.springEditing);
  // Pressed with the Pencil: nothing, and its release nothing either.
  uitracker.setTool(tool_pencil);
  EXPECT_EQ(press('a'), 1);
  EXPECT_EQ(uitracker.handleKey('a', 0, 0, key_release), 1);
  EXPECT_EQ(uitracker.currTool, tool_pencil);
  // Edit chosen by hand is not left by the key's release.
  uitracker.setTool(tool_edit);
  EXPECT_EQ(uitracker.handleKey('a', 0, 0, key_release), 1);
  EXPECT_EQ(uitracker.currTool, tool_edit);
}

TEST_F(HubKeys, ZoomKeysStepByAFifthWithoutSnapping) {
  windows.view.zoom = 1.08;
  EXPECT_EQ(press('-'), 1);
  EXPECT_DOUBLE_EQ(windows.view.zoom, 0.9);  // a zoom request by kind would give 1.0
  EXPECT_EQ(press('='), 1);
  EXPECT_DOUBLE_EQ(windows.view.zoom, 1.08);
  windows.view.zoom = 32.0;
  windows.calls.clear();
  EXPECT_EQ(press('='), 1);
  EXPECT_EQ(windows.view.zoom, 32.0);
  EXPECT_EQ(windows.count("setStatusText Zoom at 3200%."), 1);
  EXPECT_EQ(windows.count("paintEditCanvas"), 1);
}

TEST_F(HubKeys, SpringLoadedPanCapturesTheMouseUntilReleased) {
  uitracker.setHotKey(hot_key_spring_pan, 'q');
  // The canvas's key-down starts the pan; a second press changes nothing.
  EXPECT_TRUE(uitracker.startSpringPan(40.0, 30.0));
  EXPECT_TRUE(uitracker.startSpringPan(99.0, 99.0));
  EXPECT_TRUE(uitracker.panning);
  EXPECT_TRUE(windows.captured);
  EXPECT_EQ(uitracker.dragLastX, 40.0);
  EXPECT_EQ(uitracker.dragLastY, 30.0);
  EXPECT_EQ(windows.count("captureEditMouse"), 1);
  // The space bar is no longer the pan key; the release of 'q' ends the pan.
  EXPECT_EQ(press(' '), 0);
  EXPECT_EQ(uitracker.handleKey('q', 0, 0, key_release), 1);
  EXPECT_FALSE(uitracker.panning);
  EXPECT_FALSE(windows.captured);
  // A press passed on by another window is used but starts no pan that its
  // window would never see released.
  EXPECT_EQ(press('q'), 1);
  EXPECT_FALSE(uitracker.panning);
  EXPECT_FALSE(windows.captured);
  // Without the edit window the pan key is not used.
  windows.hasCanvas = false;
  EXPECT_EQ(press('q'), 0);
  EXPECT_FALSE(uitracker.startSpringPan(1.0, 1.0));
}

}  // namespace
