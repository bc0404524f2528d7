// The colour picker's palette and pick, and the bitmap button's states.
#include "editor/controls/controls.h"

#include <algorithm>

#include "editor/hub.h"
#include "geometry/names.h"

ColorPicker::ColorPicker() { palette = getNewColorPalette(&paletteWidth, &paletteHeight, cellSize); }

ColorPicker::~ColorPicker() { delete[] palette; }

bool ColorPicker::follow(int x, int y) {
  if (paletteWidth <= 0 || paletteHeight <= 0) return false;
  int mx = std::clamp(x, 0, paletteWidth - 1) / cellSize * cellSize;
  int my = std::clamp(y, 0, paletteHeight - 1) / cellSize * cellSize;
  if (mx == markerX && my == markerY) return false;
  markerX = mx;
  markerY = my;
  return true;
}

Color ColorPicker::markedColor() const {
  if (!palette) return Color(0, 0, 0, 255);
  int x = std::min(markerX + cellSize / 2, paletteWidth - 1);
  int y = std::min(markerY + cellSize / 2, paletteHeight - 1);
  const unsigned char* p = palette + 3 * (static_cast<size_t>(y) * paletteWidth + x);
  return Color(p[0], p[1], p[2], 255);
}

void ColorPicker::pick() {
  Color c = markedColor();
  uitracker.pickedColor = c;
  if (target & color_target_pencil) uitracker.pencilColor = c;
  if (target & color_target_ink) uitracker.inkColor = c;
  if (target & color_target_paint) uitracker.paintColor = c;
}

bool BmpButtonState::press(bool left) {
  if (!enabled) return false;
  if (left) pressed = buttonKind == ButtonKind::toggle ? !pressed : true;
  return true;
}

bool BmpButtonState::release() {
  if (!enabled || buttonKind != ButtonKind::push || !pressed) return false;
  pressed = false;
  return true;
}

bool BmpButtonState::setHover(bool over) {
  if (!enabled || hover == over) return false;
  hover = over;
  return true;
}
