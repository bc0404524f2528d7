// The logic of the small custom controls, apart from their windows: the
// colour picker popup's palette, marker and pick, and the bitmap button's
// pressed and hover states.
#pragma once

#include "geometry/flags.h"
#include "geometry/values.h"

// Target bits of a colour pick: the display flags of what the colour paints.
constexpr unsigned color_target_ink = disp_curves;
constexpr unsigned color_target_paint = disp_regions;
constexpr unsigned color_target_pencil = disp_pencil;

// The colour picker popup: a palette of 16-pixel cells and a marker on the
// cell under the pointer; a pick sets the hub's pickedColor and the colours
// its target names.
class ColorPicker {
public:
  int markerX = 0, markerY = 0;  // top-left corner of the marked cell, pixels
  unsigned target = 0;
  unsigned char* palette = nullptr;  // owned; RGB bytes, rows from the top
  int paletteWidth = 0, paletteHeight = 0;
  int cellSize = 16;

  ColorPicker();
  ~ColorPicker();
  ColorPicker(const ColorPicker&) = delete;
  ColorPicker& operator=(const ColorPicker&) = delete;

  // The marker follows the window point (x, y), clamped to the palette and
  // rounded down to a cell; true when it moved to another cell.
  bool follow(int x, int y);
  // Palette colour at the centre of the marked cell, alpha 255.
  Color markedColor() const;
  // pickedColor and the target's colours take the marked colour.
  void pick();
};

enum class ButtonKind { push = 0, toggle = 1 };

// A bitmap button's state. Presses of any button send the click command at
// the press; only the left button changes `pressed`.
class BmpButtonState {
public:
  bool enabled = true;
  ButtonKind buttonKind = ButtonKind::push;
  bool pressed = false;
  bool hover = false;

  // A press; true when the click command is to be sent.
  bool press(bool left);
  // A release; true when the look changed.
  bool release();
  // Entering (true) or leaving; true when the look changed.
  bool setHover(bool over);
};

// Offset that centres a picture of `picture` pixels in `size` pixels
// (truncated toward zero).
inline int centredOffset(int size, int picture) { return (size - picture) / 2; }
