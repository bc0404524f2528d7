#include "editor/settings/hub_settings.h"

#include <cstring>

namespace {

constexpr int popup_gap = 8;  // pixels between the point and the popup
// Frame width of the right-hand column: the line recorder's and the player's
// 120-pixel panels in a frame with the usual 1-pixel side borders. The tween
// spacing window, whose width is its frame's, is given the same, so that the
// column's right edges line up.
constexpr int column_frame_width = 122;

void copyText(char* dst, const char* src) {
  std::strncpy(dst, src, hub_text_size - 1);
  dst[hub_text_size - 1] = '\0';
}

}  // namespace

HubSettings hubDefaultSettings(int screenWidth, int screenHeight) {
  HubSettings s{};
  s.dispFlags = default_disp_flags;
  s.optionFlags = default_option_flags;
  s.handleSize = default_handle_size;
  s.promptCycleSpeed = default_prompt_cycle_speed;
  s.taperStart = default_taper_start;
  s.taperEnd = default_taper_end;
  s.lineTolerance = default_line_tolerance;
  s.selectionTolerance = default_selection_tolerance;
  s.dragTolerance = default_drag_tolerance;
  s.timelineScale = default_timeline_scale;
  s.inkColor = default_ink_color;
  s.fadeColor = default_fade_color;
  s.maxLineFade = default_max_line_fade;
  s.paintColor = default_paint_color;
  s.pencilColor = default_pencil_color;
  s.onionColor = default_onion_color;
  s.promptStartColor = default_prompt_start_color;
  s.promptEndColor = default_prompt_end_color;
  s.widthMax = default_width_max;
  s.widthMin = default_width_min;
  s.inkWidthSmall = default_ink_width_small;
  s.inkWidthLarge = default_ink_width_large;
  s.pencilWidthSmall = default_pencil_width_small;
  s.pencilWidthLarge = default_pencil_width_large;
  s.jointSize = default_joint_size;
  s.onionAhead = default_onion_count;
  s.onionBehind = default_onion_count;
  s.onionFallOff = default_onion_fall_off;
  s.onionLineWidth = default_onion_line_width;
  static_assert(sizeof default_reserved_settings == sizeof s.reservedSettings,
                "one default per reserved setting");
  std::memcpy(s.reservedSettings, default_reserved_settings, sizeof default_reserved_settings);
  s.deferredStart = default_deferred_start;
  s.deferredFps = default_deferred_fps;
  s.deferredFormat = default_deferred_format;
  copyText(s.exportName, default_export_name);
  s.exportFormat = default_export_format;
  s.maxUndos = default_max_undos;
  s.onionMarkerWidth = default_onion_marker_width;
  s.toolPanelWidth = default_tool_panel_width;
  s.timelineHeight = default_timeline_height;
  s.maxImageMemory = static_cast<int>(default_max_image_memory);
  std::memcpy(s.hotKeys, default_hot_keys, sizeof default_hot_keys);
  for (int slot = 0; slot < window_slot_count; slot++) {
    WindowPlacement p = defaultWindowSlot(slot, screenWidth, screenHeight);
    s.windowX[slot] = p.x;
    s.windowY[slot] = p.y;
    s.windowWidth[slot] = p.width;
    s.windowHeight[slot] = p.height;
  }
  return s;
}

WindowPlacement defaultWindowSlot(int slot, int sw, int sh) {
  switch (slot) {
    case window_slot_main: return {0, 0, 3 * sw / 4, 3 * sh / 4};
    case window_slot_layers: return {sw / 2, sh - 300, 200, 300};
    // The right-hand column, bottom up: tween spacing, line recorder, player.
    // Places are the frames' top left corners; each window is given 48 pixels
    // more than its own height for the title bar and borders the window
    // manager adds, whose size is not known before the first show (a window
    // manager slides a frame that would pass the display's bottom up, over
    // the one above it).
    case window_slot_recorder: return {sw - 126, sh - 336, -1, -1};
    case window_slot_player: return {sw - 126, sh - 424, -1, -1};
    case window_slot_properties: return {sw / 4, sh / 4, -1, -1};
    case window_slot_pickers: return {sw / 2, sh / 3, 400, 250};
    case window_slot_tween: return {sw - 126, sh - 248, column_frame_width, 200};
    default: return {-1, -1, -1, -1};
  }
}

int clampStat(int value, int extent) {
  return value < 0 || value >= extent ? extent / 2 : value;
}

void popupPlacement(int x, int y, int w, int h, int right, int bottom, int* outX, int* outY) {
  *outX = x + w + popup_gap > right ? x - w - popup_gap : x + popup_gap;
  *outY = y + h + popup_gap > bottom ? y - h - popup_gap : y + popup_gap;
}
