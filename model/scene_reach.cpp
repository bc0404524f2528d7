// Whether a transform request keeps every element it would move within the
// magnitude a file holds (file_max_magnitude): repeated scaling of a
// selection, or of a picture, would otherwise grow coordinates and scales
// until the saved scene no longer opens.
// - The request reaches exactly what Scene::transform moves: selected curves'
//   control points and joints of clean-up key frames, and selected pictures,
//   in levels and key frames neither hidden nor locked.
// - Each point is mapped as the transform maps it (move, rotate or scale
//   about (x, y)); a result beyond the bound or not finite refuses the request.
#include <cmath>

#include "model/scene.h"

namespace {

constexpr unsigned frozen = flag_hidden | flag_locked;
constexpr unsigned unmovable_element = flag_locked | flag_invalid;

bool withinReach(double v) { return std::fabs(v) <= file_max_magnitude; }

// Where the transform (x, y, a, b, word) takes the point (px, py).
bool pointStaysInReach(double px, double py, double x, double y, double a, double b,
                       unsigned word) {
  if (word & word_move) {
    px += a - x;
    py += b - y;
  } else if (word & word_rotate) {
    const double dx = px - x, dy = py - y;
    px = x + std::cos(a) * dx - std::sin(a) * dy;
    py = y + std::sin(a) * dx + std::cos(a) * dy;
  } else if (word & word_scale) {
    px = x + a * (px - x);
    py = y + b * (py - y);
  }
  return withinReach(px) && withinReach(py);
}

bool isMoved(unsigned elementFlags, unsigned word) {
  return !(word & flag_selected) || (elementFlags & flag_selected);
}

bool cleanUpStaysInReach(ZVCharacterFrame* frame, double x, double y, double a, double b,
                         unsigned word) {
  if (word & (kind_curves | kind_points)) {
    for (BSpline* c : frame->curves) {
      if (!c || (c->flags & unmovable_element) || !isMoved(c->flags, word)) continue;
      for (int i = 0; i < c->numKnots - 2; i++)
        if (!pointStaysInReach(c->points[i].x, c->points[i].y, x, y, a, b, word)) return false;
    }
  }
  if (frame->skeleton && (word & kind_joints)) {
    for (SkRatPoint* j : frame->skeleton->joints) {
      if (!j || (j->flags & flag_invalid) || !isMoved(j->flags, word)) continue;
      if (!pointStaysInReach(j->x, j->y, x, y, a, b, word)) return false;
    }
  }
  return true;
}

bool pictureStaysInReach(const ZVRasterFrame* frame, double x, double y, double a, double b,
                         unsigned word) {
  if (frame->imageId < 0 || !(word & flag_selected) || !(frame->flags & flag_selected))
    return true;  // a picture moves only then (ZVRasterFrame::transform)
  if (word & word_move) return pointStaysInReach(frame->x, frame->y, x, y, a, b, word);
  if (word & word_rotate) return withinReach(frame->rotation + a);
  if (word & word_scale) return withinReach(frame->scaleX * a) && withinReach(frame->scaleY * b);
  return true;
}

}  // namespace

bool Scene::transformStaysInReach(double x, double y, double a, double b, unsigned word) {
  for (ZVBaseObject* level : levels) {
    if (level->flags & frozen) continue;
    if (level->kind != level_kind_cleanup && level->kind != level_kind_image) continue;
    for (ZVBaseFrame* f : level->keyFrames) {
      if (!f || (f->flags & frozen)) continue;
      if (auto* frame = dynamic_cast<ZVCharacterFrame*>(f)) {
        if (!cleanUpStaysInReach(frame, x, y, a, b, word)) return false;
      } else if (auto* picture = dynamic_cast<ZVRasterFrame*>(f)) {
        if (!pictureStaysInReach(picture, x, y, a, b, word)) return false;
      }
    }
  }
  return true;
}
