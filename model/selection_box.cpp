// The selection box: refitting and the transform requests of its handles.
#include "model/selection_box.h"

#include <algorithm>
#include <cmath>

#include "model/scene.h"

namespace {

// Size of a side dragged to distance d from the centre: 2 |d|, at least 1.
double sideFromDrag(double d) { return std::max(1.0, std::fabs(2.0 * d)); }

}  // namespace

void SelectionBox::reset() {
  cx = cy = 0.0;
  w = h = w0 = h0 = 1.0;
  angle = prevAngle = 0.0;
}

int SelectionBox::setup() {
  reset();
  double minX, minY, maxX, maxY;
  if (!scene || !scene->getCurrSelBBox(&minX, &minY, &maxX, &maxY)) return 0;
  cx = 0.5 * (minX + maxX);
  cy = 0.5 * (minY + maxY);
  w = w0 = std::max(1.0, maxX - minX);
  h = h0 = std::max(1.0, maxY - minY);
  return 1;
}

void SelectionBox::panXY(double x, double y) {
  if (!scene->transform(cx, cy, x, y, selection_move_word)) return;  // out of reach
  cx = x;
  cy = y;
}

void SelectionBox::rotate(double x, double y) {
  const double next = std::atan2(cx - x, y - cy);
  if (!scene->transform(cx, cy, next - prevAngle, 0.0, selection_rotate_word)) return;
  angle = prevAngle = next;
}

void SelectionBox::scaleW(double x) {
  double nw = sideFromDrag(x - cx);
  if (scene->transform(cx, cy, nw / w, 1.0, selection_scale_word)) w = nw;
}

void SelectionBox::scaleH(double y) {
  double nh = sideFromDrag(y - cy);
  if (scene->transform(cx, cy, 1.0, nh / h, selection_scale_word)) h = nh;
}

void SelectionBox::scale(double x, double y) {
  double r = std::hypot(x - cx, y - cy);
  double f = r < selection_min_scale_radius ? 2.0 * selection_min_scale_radius : 2.0 * r;
  f /= std::max(w, h);
  // Keep both sides at least 1: a drag onto the centre would otherwise shrink
  // the box to 2e-7 and the next drag would scale by about 1e7.
  f = std::max(f, 1.0 / std::min(w, h));
  if (!scene->transform(cx, cy, f, f, selection_scale_word)) return;
  w *= f;
  h *= f;
}

void SelectionBox::scaleWH(double x, double y) {
  double nw = sideFromDrag(x - cx);
  double nh = sideFromDrag(y - cy);
  if (!scene->transform(cx, cy, nw / w, nh / h, selection_scale_word)) return;
  w = nw;
  h = nh;
}
