// The user settings the interaction hub holds, as plain data with no toolkit
// types, with their defaults, the window placement slots and the small pure
// functions the hub places windows with.
#pragma once

#include "geometry/flags.h"
#include "geometry/values.h"
#include "model/setting_defaults.h"

// Window placement slots: x, y, width and height of each (-1 width or height:
// the window's own default size).
constexpr int window_slot_count = 7;
constexpr int window_slot_main = 0;
constexpr int window_slot_layers = 1;
constexpr int window_slot_recorder = 2;  // position only
constexpr int window_slot_player = 3;    // position only
constexpr int window_slot_properties = 4;
constexpr int window_slot_pickers = 5;   // the pencil and ink width pickers share it
constexpr int window_slot_tween = 6;

constexpr int hot_key_count = 17;
// Hot key codes by slot (0 = none): Pencil, Eraser, Ink, Paint, Edit, Motion,
// the six line recorder commands (Previous, Next, Record, Stop, Insert, Skip),
// Delete, spring-loaded pan, spring-loaded editing, zoom in, zoom out.
constexpr int default_hot_keys[hot_key_count] = {'p', 'r', 'i', 'f', 'e', 'm', 'z', 'x', 'c',
                                                 'v', 'b', 'n', 'd', ' ', 'a', '=', '-'};

constexpr int reserved_setting_count = 5;
// The settings file, relative to the working directory, and the name its
// messages give.
constexpr const char* default_settings_path = "Zelvanor.app/Contents/zv_settings.txt";
constexpr const char* settings_file_name = "zv_settings.txt";
constexpr int hub_text_size = 256;  // char arrays of export names and paths

// The bits of dispFlags and optionFlags are in geometry/flags.h.

// Every user setting that the defaults restore. Value-initialise it
// (`HubSettings s{};`) for all zeros; hubDefaultSettings gives the defaults.
struct HubSettings {
  unsigned dispFlags;
  unsigned optionFlags;
  double handleSize;        // selection box handle size, pixels
  double promptCycleSpeed;  // line prompt colour cycles, frames per second
  double taperStart, taperEnd;  // taper marks, fractions of the line
  double lineTolerance;       // screen pixels, divided by the zoom when fitting
  double selectionTolerance;  // pixels
  int dragTolerance;          // pixels a press moves before it becomes a drag
  int timelineScale;          // timeline cell width, pixels per frame
  Color inkColor, fadeColor;
  double maxLineFade;  // (100 - maximum line fade percent) / 100
  Color paintColor, pencilColor, onionColor;  // onionColor's alpha: onion transparency
  Color promptStartColor, promptEndColor;
  double widthMax, widthMin;  // limits of the width pickers
  double inkWidthSmall, inkWidthLarge;        // at light and full pressure
  double pencilWidthSmall, pencilWidthLarge;  // at light and full pressure
  double jointSize;
  int onionAhead, onionBehind;  // onion-skin key frames after and before
  double onionFallOff;          // (100 - fall-off percent) / 100
  double onionLineWidth;        // onion line width percent / 100
  int reservedSettings[reserved_setting_count];  // kept for the settings file only
  int deferredStart;     // queued play request: start frame, -1 none
  double deferredFps;
  int deferredFormat;    // 0 playback
  char exportName[hub_text_size];
  int exportFormat;      // format index + 1; -1 none
  int maxUndos;          // size of each level's undo ring
  int onionMarkerWidth;  // onion-range handles of the timeline ruler, pixels
  int toolPanelWidth;    // negative: the tool palette is on the right
  int timelineHeight;    // pixels
  int maxImageMemory;    // bytes of background images kept loaded
  int hotKeys[hot_key_count];
  int windowX[window_slot_count], windowY[window_slot_count];
  int windowWidth[window_slot_count], windowHeight[window_slot_count];
};

// The defaults, with the window slots for a display of screenWidth x screenHeight.
HubSettings hubDefaultSettings(int screenWidth, int screenHeight);

struct WindowPlacement {
  int x, y, width, height;
};

// Default placement of a slot on a display of sw x sh (integer division);
// a slot outside 0..6 gives all -1.
WindowPlacement defaultWindowSlot(int slot, int sw, int sh);

// A stored coordinate outside 0..extent - 1 becomes extent / 2.
int clampStat(int value, int extent);

// Top-left corner of a w x h popup beside the point (x, y), in screen pixels:
// 8 pixels right of and below the point, or left of / above it where it would
// pass the right edge `right` or the bottom edge `bottom`.
void popupPlacement(int x, int y, int w, int h, int right, int bottom, int* outX, int* outY);
