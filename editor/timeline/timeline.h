// The timeline's logic, apart from its windows: the key-frame grid (one row
// per level, one cell per frame), the level column at its left and the frame
// ruler at its top. The windows translate toolkit events into the calls below
// and repaint; everything they change in the scene happens here.
//
// Geometry in unscrolled pixels (window position plus the scroll origin), with
// s = the hub's timelineScale:
// - level column 144 wide, ruler 16 tall, rows 16 tall;
// - level k (scene order) is the row y in [16 + 16k, 32 + 16k);
// - frame f is the column x in [144 + f s, 144 + (f + 1) s).
//
// Files: timeline_grid.cpp (geometry, grid), timeline_levels.cpp (level
// column and its commands), timeline_ruler.cpp (frame ruler).
#pragma once

#include <climits>
#include <string>

#include "editor/dialogs/editor_dialogs.h"

class ZVBaseObject;
class ZVBaseFrame;

constexpr int timeline_column_width = 144;
constexpr int timeline_ruler_height = 16;
constexpr int timeline_row_height = 16;

// What the last press hit (down_type).
constexpr int timeline_down_none = 0;
constexpr int timeline_down_level = 1;         // a level in the level column
constexpr int timeline_down_cursor = 2;        // the ruler's frame cursor
constexpr int timeline_down_onion_ahead = 3;   // the ruler's onion-ahead handle
constexpr int timeline_down_onion_behind = 4;  // the ruler's onion-behind handle
constexpr int timeline_down_row = 5;           // a level row of the grid
// Drag in progress (drag_type).
constexpr int timeline_drag_none = 0;
constexpr int timeline_drag_level = 1;
constexpr int timeline_drag_key = 5;

// Command ids of the grid's menus and the level column's menu.
constexpr int cmd_add_key_to_end = 118;
constexpr int cmd_edit_tweens = 119;
constexpr int cmd_copy_frame = 120;
constexpr int cmd_delete_frame = 121;
constexpr int cmd_paste_frame = 122;
constexpr int cmd_tween_to_key = 123;
constexpr int cmd_insert_tween = 124;
constexpr int cmd_insert_multi_tween = 125;
constexpr int cmd_save_level = 130;
constexpr int cmd_center_camera = 132;
constexpr int cmd_rename_level = 133;
constexpr int cmd_duplicate_level = 134;
constexpr int cmd_delete_level = 135;
constexpr int cmd_load_image = 136;
constexpr int cmd_new_camera_level = 35;  // handled by the main window
constexpr int cmd_new_cleanup_level = 36;
constexpr int cmd_new_pencil_level = 37;
constexpr int cmd_new_image_level = 38;

// State the grid, the column and the ruler share. (The scroll origin and the
// size of the view belong to the grid's window, which each of them asks.)
struct TimelineState {
  int downType = timeline_down_none;
  int dragType = timeline_drag_none;
};
extern TimelineState timeline_state;

// ---- Geometry (timeline_grid.cpp) ------------------------------------------
// Row index under the unscrolled y; -1 above the first row. Not limited to the
// scene's levels.
int timelineRowAt(int y);
// Frame column under the unscrolled x (floor division); negative left of frame 0.
int timelineFrameAt(int x, int scale);
int timelineRowTop(int row);
int timelineCellX(int frame, int scale);

// The level rows firstRow .. endRow - 1 and the frames firstFrame ..
// endFrame - 1 that the grid, the level column and the ruler draw.
struct TimelineSpan {
  int firstRow = 0, endRow = 0;
  int firstFrame = 0, endFrame = 0;
};
// What shows of `levels` rows and `frames` frames in a view of the grid's
// window whose top-left corner is at the unscrolled (originX, originY), width
// x height pixels: the rows under the ruler (y from originY + 16 to
// originY + height) and the cells right of the level column (x from
// originX + 144 to originX + width), each with one row or cell of slack on
// either side for what straddles an edge. A range is empty when its part of
// the view is.
TimelineSpan timelineInView(int originX, int originY, int width, int height, int scale, int levels,
                            int frames);

// In-between values made between entry u (before) and entry v (at the
// insertion point) of a level with key base K and tween scale S; an entry of
// at least K is a key.
// insertTweenValue: both in-betweens (u + v) / 2; v an in-between after a key
// v / 2; a key after an in-between (u + S) / 2; two keys S / 2.
int insertTweenValue(int u, int v, int keyBase, int tweenScale);
// The m-th of n values (m = 1..n) from a to b: a = u or 0 after a key, b = v
// or S at a key; value a + (b - a) m / (n + 1).
int multiTweenValue(int u, int v, int keyBase, int tweenScale, int m, int n);

// ---- Key-frame grid (timeline_grid.cpp) ------------------------------------
class TimelineGrid {
public:
  int downX = 0, downY = 0;  // press position; INT_MAX once a drag latched
  // Key frame chosen by Copy Key Frame, by level id and key id (a deleted
  // level or key simply cannot be pasted); -1 when none.
  int copiedLevelId = -1;
  int copiedKeyId = -1;
  int tweensToInsert = 3;  // the count last entered for Insert Multiple Tweens

  // A button press at the unscrolled (x, y).
  void press(int x, int y);
  // Motion with a button held.
  void drag(int x, int y);
  // Release of the button, or loss of the mouse capture.
  void release(int x);
  // Context menu for the frame at the current position of the current level;
  // an empty menu when there is none.
  MenuLayout contextMenu();
  // Runs command id 118..125; false for another id.
  bool command(int id);

  bool hasCopiedFrame();
  void addKeyToEnd();
  void copyFrame();
  void deleteFrame();
  void pasteFrame();
  void tweenToKey();
  void insertTween();
  void insertMultiTween();

private:
  ZVBaseFrame* copiedFrame();
  void dropKey(int x);
  void afterEdit();
};

// ---- Level column (timeline_levels.cpp) ------------------------------------
class LevelColumn {
public:
  ZVBaseObject* dropTarget = nullptr;  // level under the pointer while dragging; null: the end
  int downX = 0, downY = 0;            // press position; INT_MAX once a drag latched

  // The level whose row (16 k to 16 k + 15, column coordinates) holds y; null
  // below the last row or without a scene.
  ZVBaseObject* getObject(int y);
  // Tool tip for the pointer at (x, y): "" when none.
  std::string tipAt(int x, int y);

  enum class PressResult { repaint, menu };
  // A button press at (x, y); right: the right button. A level under the
  // pointer is made current on a right press; the menu is then contextMenu().
  PressResult press(int x, int y, bool right);
  // A double click: at x >= 48 over a level, that level is made current and
  // renamed. True when it was.
  bool doubleClick(int x, int y);
  // Motion with a button held; true when the drop target changed.
  bool drag(int x, int y);
  // Release of the button, or loss of the mouse capture.
  void release();
  // The context menu of the current level; empty without one.
  MenuLayout contextMenu();
  // Runs command id 130, 132..136; false for another id.
  bool command(int id);

  void saveObjectAs();
  void centerCamera();
  void changeObjectName();
  void copyObject();
  void deleteObject();
  void loadImage();
};

// A press on the timeline stops a running playback, but the loop sets the
// position it stopped at once control returns to it: pos is made that
// position, so the frame the press chose stays current.
void holdPositionAfterPlayback(int pos);

// ".zvl" appended after any ".zvl" ending (any letter case) is removed.
std::string levelFileName(const std::string& chosen);

// ---- Frame ruler (timeline_ruler.cpp) --------------------------------------
// The onion range around the current position of the current level: frames
// behindEnd + 1 .. aheadEnd - 1 (behindEnd the index after the backward walk,
// aheadEnd the index after the forward walk). False without a current level
// or with the onion skin off.
bool onionRange(int* behindEnd, int* aheadEnd);

// The frame under the ruler's unscrolled x: x / s (x / 2 for s of 2 or
// less), at least 0.
int rulerFrameAt(int x, int scale);

class FrameRuler {
public:
  // Press and motion with a button held at the ruler's unscrolled x.
  void press(int x);
  void drag(int x);
  // Release of the button; a click on an onion handle selects its frame.
  void release();
  // Loss of the mouse capture: ends the gesture as a release, but no click.
  void captureLost();
  // Moves the current position to f (clamped to the timeline) and reports it
  // in the status line.
  void setFrameCursor(int f);
  // Left edges of the behind and ahead handles (unscrolled); false as onionRange.
  bool handles(int* behind, int* ahead);

private:
  int pressX = 0;            // unscrolled x of the press
  bool handleMoved = false;  // a pressed onion handle has been dragged
  void follow(int x);
};
