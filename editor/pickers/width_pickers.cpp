// Width edits, preview geometry and taper marks of the width pickers.
#include "editor/pickers/width_pickers.h"

#include <algorithm>
#include <cstdio>

#include "editor/hub.h"
#include "model/scene.h"

void pickerWidths(WidthPickerKind kind, double** small, double** large) {
  bool pencil = kind == WidthPickerKind::pencil || (scene && scene->getCurrPencilObject());
  *small = pencil ? &uitracker.pencilWidthSmall : &uitracker.inkWidthSmall;
  *large = pencil ? &uitracker.pencilWidthLarge : &uitracker.inkWidthLarge;
}

double clampWidth(double value) {
  if (!(value >= uitracker.widthMin)) return uitracker.widthMin;  // NaN too
  return std::min(uitracker.widthMax, value);
}

void setSmallWidth(WidthPickerKind kind, double value) {
  if (!scene) return;
  double *small = nullptr, *large = nullptr;
  pickerWidths(kind, &small, &large);
  *small = clampWidth(value);
  if (*small > *large) *large = *small;
  uitracker.updateOptionWindow();
}

void setLargeWidth(WidthPickerKind kind, double value) {
  if (!scene) return;
  double *small = nullptr, *large = nullptr;
  pickerWidths(kind, &small, &large);
  *large = clampWidth(value);
  if (*small > *large) *small = *large;
  uitracker.updateOptionWindow();
}

WidthPreview widthPreview(int clientHeight, int previewTop, int textHeight, double large,
                          double small) {
  WidthPreview p;
  // A window too low for the preview keeps an empty one, never a negative scale.
  p.avail = std::max(0, clientHeight - previewTop - textHeight - 15);
  p.large = static_cast<int>(large);
  p.small = static_cast<int>(small);
  double scale = 1.0;
  if (p.avail < p.large) {  // p.large > 0 here: no division by zero
    scale = static_cast<double>(p.avail) / p.large;
    p.large = p.avail;
    p.small = static_cast<int>(p.small * scale);
  }
  char text[32];
  std::snprintf(text, sizeof text, "scale: %.2f", scale);
  p.caption = text;
  return p;
}

std::vector<PreviewPoint> previewOutline(WidthPickerKind kind, int width, int large, int small) {
  if (kind == WidthPickerKind::pencil)
    return {{0, -large / 2}, {0, large / 2}, {width, small / 2}, {width, -small / 2}};
  int a = static_cast<int>(width * uitracker.taperStart);
  int b = static_cast<int>(width * uitracker.taperEnd);
  return {{0, -small / 2}, {a, -large / 2}, {b, -large / 2}, {width, -small / 2},
          {width, small / 2}, {b, large / 2}, {a, large / 2}, {0, small / 2}};
}

int getTaperMark(int clientWidth, int x) {
  int m = taper_mark_size;
  int e1 = static_cast<int>((clientWidth - 10) * uitracker.taperStart - 0.5 * m + 5);
  if (e1 <= x && x < e1 + m) return 1;
  int e2 = static_cast<int>((clientWidth - 10) * uitracker.taperEnd - 0.5 * m + 5);
  if (e2 <= x && x < e2 + m) return 2;
  return -1;
}

void setTaperMark(int mark, int clientWidth, int x) {
  // A preview without width has no place for the marks (and t would be NaN).
  if ((mark != 1 && mark != 2) || clientWidth <= 10) return;
  double t = std::clamp(static_cast<double>(x - 5) / (clientWidth - 10), 0.0, 1.0);
  if (mark == 1) {
    uitracker.taperStart = t;
    if (t > uitracker.taperEnd) uitracker.taperEnd = t;
  } else {
    uitracker.taperEnd = t;
    if (t < uitracker.taperStart) uitracker.taperStart = t;
  }
}
