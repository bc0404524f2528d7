#include "editor/settings/hub_settings.h"

#include <cstring>

namespace {

constexpr int popup_gap = 8;  // pixels between the point and the popup

void setColor(Color& color, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  color.setValues(r, g, b, a);
}

void copyText(char* dst, const char* src) {
  std::strncpy(dst, src, hub_text_size - 1);
  dst[hub_text_size - 1] = '\0';
}

}  // namespace

HubSettings hubDefaultSettings(int screenWidth, int screenHeight) {
  HubSettings s{};
  s.dispFlags = disp_images | disp_curves | disp_regions | disp_onion_skin | disp_pencil;
  s.optionFlags = option_drop_line | option_layers_all_frames | option_loop_play;
  s.handleSize = 8.0;
  s.promptCycleSpeed = 24.0;
  s.taperStart = 0.15;
  s.taperEnd = 0.85;
  s.lineTolerance = 1.0;
  s.selectionTolerance = 4.0;
  s.dragTolerance = 3;
  s.timelineScale = 8;
  setColor(s.inkColor, 0, 0, 0, 255);
  setColor(s.fadeColor, 255, 255, 255, 255);
  s.maxLineFade = 0.5;
  setColor(s.paintColor, 255, 128, 128, 255);
  setColor(s.pencilColor, 100, 200, 255, 255);
  setColor(s.onionColor, 150, 200, 255, 60);
  setColor(s.promptStartColor, 255, 255, 0, 100);
  setColor(s.promptEndColor, 128, 0, 250, 100);
  s.widthMax = 1000.0;
  s.widthMin = 0.0;
  s.inkWidthSmall = 0.0;
  s.inkWidthLarge = 4.0;
  s.pencilWidthSmall = 1.0;
  s.pencilWidthLarge = 3.0;
  s.jointSize = 5.0;
  s.onionAhead = 1;
  s.onionBehind = 1;
  s.onionFallOff = 0.3;
  s.onionLineWidth = 1.0;
  const int reserved[reserved_setting_count] = {50, 150, 10, 10, 6};
  std::memcpy(s.reservedSettings, reserved, sizeof reserved);
  s.deferredStart = -1;
  s.deferredFps = 12.0;
  s.deferredFormat = 0;
  copyText(s.exportName, "output");
  s.exportFormat = -1;
  s.maxUndos = 15;
  s.onionMarkerWidth = 6;
  s.toolPanelWidth = -100;
  s.timelineHeight = 99;
  s.maxImageMemory = 50000000;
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
    case window_slot_recorder: return {sw - 126, sh - 264, -1, -1};
    case window_slot_player: return {sw - 126, sh - 328, -1, -1};
    case window_slot_properties: return {sw / 4, sh / 4, -1, -1};
    case window_slot_pickers: return {sw / 2, sh / 3, 400, 250};
    case window_slot_tween: return {sw - 126, sh - 200, 126, 200};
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
