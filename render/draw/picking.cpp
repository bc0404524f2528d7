// Picking: the candidates are drawn again in OpenGL's selection mode, each
// under a name, inside a small box around the mouse point, and the names of
// the hit records are read back.
// - Pick box: (x - panX +- hw, y - panY +- hh) in pan-shifted units with
//   hw = boxWidth / (2 zoom), hh = boxHeight / (2 zoom).
// - Element names: index x 16 + kind; kind 7 is the curve parameter
//   int(t x 10000) x 16 + 7, a second name under a curve or path name, one
//   quad per polyline step.
// - Candidates whose bounding box misses the pick box are not drawn. Locked
//   and invalid elements are never picked.
// - The projection and model-view matrices are both saved and restored, so
//   a pick leaves the canvas's drawing state as it was.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/memory_room.h"
#include "model/selection_box.h"
#include "render/draw/curve_mesh.h"
#include "render/draw/draw_common.h"
#include "render/draw/scene_view.h"

namespace {

// The select buffer starts at select_buffer_size entries and, when a pick
// overflows it (a rubber box over thousands of lines), the pick is drawn
// again into a buffer four times larger, up to max_select_buffer_size.
constexpr size_t select_buffer_size = 4096;
constexpr size_t max_select_buffer_size = size_t{1} << 24;
constexpr unsigned name_curve = 1, name_region = 2, name_candidate = 3, name_path = 4,
                   name_bone = 5, name_joint = 6, name_parameter = 7;
constexpr unsigned name_camera = 8, name_zoom_handle = 9, name_rotate_handle = 10;

unsigned resultBit(unsigned name) {
  switch (name % 16) {
    case name_curve: return kind_curves;
    case name_region: return kind_regions;
    case name_candidate: return pick_in_candidate;
    case name_path: return kind_paths;
    case name_bone: return kind_bones;
    case name_joint: return kind_joints;
    default: return 0;
  }
}

// Selection mode around (x, y) with the projection and model-view saved.
class PickScope {
public:
  PickScope(double x, double y, double boxWidth, double boxHeight, int panX, int panY,
            double zoom, size_t bufferSize = select_buffer_size)
      : buffer_(bufferSize, 0) {
    double hw = boxWidth * 0.5 / zoom, hh = boxHeight * 0.5 / zoom;
    glSelectBuffer(static_cast<GLsizei>(buffer_.size()), buffer_.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(x - panX - hw, x - panX + hw, y - panY - hh, y - panY + hh, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  }
  // Ends selection mode; the hit records in buffer order.
  void finish() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glFlush();
    hits_ = glRenderMode(GL_RENDER);
  }
  // Calls visit(names, count) per hit record, never reading past the buffer
  // (an overflowed buffer reports -1 hits: walk as far as it holds).
  template <typename Visit>
  void forEachHit(Visit visit) const {
    const long size = static_cast<long>(buffer_.size());
    long records = hits_ < 0 ? size : hits_;
    long at = 0;
    for (long r = 0; r < records && at + 3 <= size; r++) {
      GLuint n = buffer_[at];
      if (n == 0 && hits_ < 0 && r > 0) break;  // past the records an overflow kept
      if (at + 3 + static_cast<long>(n) > size) break;
      if (!visit(buffer_.data() + at + 3, static_cast<int>(n))) return;
      at += 3 + static_cast<long>(n);
    }
  }
  // The hits did not all fit; a larger buffer may take them.
  bool overflowed() const { return hits_ < 0 && buffer_.size() < max_select_buffer_size; }
  size_t bufferSize() const { return buffer_.size(); }

private:
  std::vector<GLuint> buffer_;
  GLint hits_ = 0;
};

// Quads of one polyline step each, named by their knot parameter, with
// point i's direction and half width max(0.5, w_i / 2). Each segment's
// polyline as it shows in the pick region (BezCurve::getViewSegPts): steps
// that cannot reach it are left out, so a curve spanning far beyond it
// builds about the points there.
void drawParameterQuads(BSpline* curve, int panX, int panY, double zoom) {
  curve->updateBez(0);
  MeshTransform view;
  view.read();
  const ViewBox region{view.view.x0 + panX, view.view.y0 + panY, view.view.x1 + panX,
                       view.view.y1 + panY};
  std::vector<SimplePoint3D> pts;
  std::vector<double> params;
  glPushName(0);
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next) {
    double widest = 0;
    for (const BezPoint& p : seg->points) widest = std::fmax(widest, std::fabs(p.width));
    const double reach = std::fmax(0.5, widest / 2) + 3 * view.pixel;
    pts.clear();
    params.clear();
    const int n = seg->getViewSegPts(zoom, region, reach, &pts, &params);
    for (int i = 0; i + 1 < n; i++) {
      double t = seg->getBSplineTValue(params[i]);
      glLoadName(static_cast<GLuint>(static_cast<int>(t * 10000)) * 16 + name_parameter);
      double dx, dy;
      unitDirection(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, &dx, &dy);
      double h = std::max(0.5, pts[i].value / 2);
      SidePair a = sidePoints(pts[i].x, pts[i].y, dx, dy, h, panX, panY);
      SidePair b = sidePoints(pts[i + 1].x, pts[i + 1].y, dx, dy, h, panX, panY);
      glBegin(GL_QUADS);
      glVertex2d(a.rx, a.ry);
      glVertex2d(a.lx, a.ly);
      glVertex2d(b.lx, b.ly);
      glVertex2d(b.rx, b.ry);
      glEnd();
    }
  }
  glPopName();
}

bool pickable(unsigned flags) { return !(flags & (flag_locked | flag_invalid)); }

struct PickBox {
  double x0, y0, x1, y1;
};

// One curve (or path curve) under its name: parameter quads with a request,
// else the curve as drawn (so hidden curves need 0x10000).
void drawPickCurve(BSpline* curve, unsigned name, bool wantParameter, unsigned flags, int panX,
                   int panY, double zoom) {
  glLoadName(name);
  if (wantParameter) drawParameterQuads(curve, panX, panY, zoom);
  else GLRender::zvglDrawBSpline(curve, 1, flags, panX, panY, zoom, Color());
}

void drawPickCurveIfNear(ZVCharacterFrame* frame, int index, const PickBox& box,
                         bool wantParameter, unsigned flags, int panX, int panY, double zoom) {
  BSpline* curve = frame->getCurve(index);
  if (!curve || !pickable(curve->flags)) return;
  curve->updateBez(0);
  if (!curve->boundBoxIntersect(box.x0, box.y0, box.x1, box.y1)) return;
  drawPickCurve(curve, static_cast<unsigned>(index) * 16 + name_curve, wantParameter, flags, panX,
                panY, zoom);
}

bool regionNear(BSRegion* region, ZVCharacterFrame* frame, const PickBox& box) {
  double x0, y0, x1, y1;
  region->getBoundingBox(&x0, &y0, &x1, &y1, frame);  // of its curves: holds the outline
  return !(x1 < box.x0 || x0 > box.x1 || y1 < box.y0 || y0 > box.y1);
}

// Copies the names of the hits into names (capacity *count on entry, copied
// on return) and ORs their result bits.
template <typename Bit>
unsigned copyNames(const PickScope& pick, unsigned* names, unsigned* count, Bit bitOf) {
  unsigned capacity = count ? *count : 0, copied = 0, result = 0;
  pick.forEachHit([&](const GLuint* hitNames, int n) {
    for (int k = 0; k < n; k++) {
      if (copied >= capacity) return false;
      if (names) names[copied] = hitNames[k];
      copied++;
      result |= bitOf(hitNames[k]);
    }
    return true;
  });
  if (count) *count = copied;
  return result;
}

// Every candidate of the frame under its name, for a pick in box.
void drawFrameCandidates(Scene* s, ZVCharacterFrame* frame, unsigned flags, const PickBox& box,
                         bool wantParameter, int px, int py, double zoom, BSRegion* candidate) {
  if (flags & disp_curves) {
    int pos = s->getTimelinePosFromFrame(frame);
    SceneElement e;
    for (int i = 0; sceneview::elementFromFront(s, pos, i, 1, &e); i++) {
      if (e.levelId != frame->levelId) continue;
      if (e.kind & kind_curves) {
        drawPickCurveIfNear(frame, e.index, box, wantParameter, flags, px, py, zoom);
      } else if (e.kind & kind_regions) {
        BSRegion* region = frame->getRegion(e.index);
        if (!region || (region->flags & flag_invalid)) continue;
        for (int c : region->curveIds)
          if (c < frame->getNumCurveSlots())
            drawPickCurveIfNear(frame, c, box, wantParameter, flags, px, py, zoom);
      }
    }
  }
  if (flags & disp_regions) {
    for (BSRegion* region : frame->regions) {
      if (!region || !pickable(region->flags) || !regionNear(region, frame, box)) continue;
      glLoadName(static_cast<unsigned>(region->id) * 16 + name_region);
      GLRender::zvglDrawBSRegion(region, 1, frame, flags, px, py, zoom);
    }
  }
  if (candidate && regionNear(candidate, frame, box)) {
    glLoadName(static_cast<unsigned>(std::max(candidate->id, 0)) * 16 + name_candidate);
    GLRender::zvglDrawBSRegion(candidate, 1, frame, flags | disp_regions, px, py, zoom);
  }
  if ((flags & (disp_skeleton | kind_joints | disp_paths)) && frame->skeleton) {
    Skeleton* skeleton = frame->skeleton;
    if (flags & disp_paths) {
      for (SkRatPoint* joint : skeleton->joints) {
        if (!joint || !(joint->flags & flag_selected) || !pickable(joint->flags) || !joint->path)
          continue;
        BSpline* curve = joint->path->curve;
        curve->updateBez(0);
        if (!curve->boundBoxIntersect(box.x0, box.y0, box.x1, box.y1)) continue;
        drawPickCurve(curve, static_cast<unsigned>(joint->id) * 16 + name_path, wantParameter,
                      flags, px, py, zoom);
      }
    }
    if (flags & disp_skeleton) {
      glLineWidth(2);
      for (Bone* bone : skeleton->bones) {
        if (!bone || !pickable(bone->flags) || !bone->joint1 || !bone->joint2) continue;
        glLoadName(static_cast<unsigned>(bone->id) * 16 + name_bone);
        glBegin(GL_LINES);
        glVertex2d(bone->joint1->x - px, bone->joint1->y - py);
        glVertex2d(bone->joint2->x - px, bone->joint2->y - py);
        glEnd();
      }
      glLineWidth(1);
    }
    if (flags & kind_joints) {
      glPointSize(static_cast<float>(GLRender::settings.jointSize));
      for (SkRatPoint* joint : skeleton->joints) {
        if (!joint || !pickable(joint->flags)) continue;
        glLoadName(static_cast<unsigned>(joint->id) * 16 + name_joint);
        glBegin(GL_POINTS);
        glVertex2d(joint->x - px, joint->y - py);
        glEnd();
      }
      glPointSize(1);
    }
  }
}

}  // namespace

unsigned GLRender::zvglGetSelListFromCharacterFrame(double x, double y, double boxWidth,
                                                    double boxHeight, ZVCharacterFrame* frame,
                                                    unsigned flags, double panX, double panY,
                                                    double zoom, unsigned* names,
                                                    unsigned* count, double* curveParameter,
                                                    BSRegion* candidate) {
  // Picking draws through the GL driver, from inside a tool's command: the
  // driver may use the program's room (model/memory_room.h).
  ToolkitRoom driverRoom;
  Scene* s = scene;
  if (!s || !frame || !(zoom > 0)) {
    if (count) *count = 0;
    return 0;
  }
  int px = static_cast<int>(panX), py = static_cast<int>(panY);
  double hw = boxWidth * 0.5 / zoom, hh = boxHeight * 0.5 / zoom;
  PickBox box{x - hw, y - hh, x + hw, y + hh};
  bool wantParameter = curveParameter != nullptr;

  // Drawn again into a larger buffer while the hits overflow it.
  size_t bufferSize = select_buffer_size;
  unsigned result = 0;
  for (;;) {
    PickScope pick(x, y, boxWidth, boxHeight, px, py, zoom, bufferSize);
    drawFrameCandidates(s, frame, flags, box, wantParameter, px, py, zoom, candidate);
    pick.finish();
    if (pick.overflowed()) {
      bufferSize = pick.bufferSize() * 4;
      continue;
    }
    result = copyNames(pick, names, count, resultBit);
    break;
  }

  if (wantParameter && names) {
    unsigned copied = count ? *count : 0;
    bool afterCurve = false;
    for (unsigned k = 0; k < copied; k++) {
      unsigned kind = names[k] % 16, index = names[k] / 16;
      if (kind == name_path) {
        SkRatPoint* joint = frame->skeleton && index < frame->skeleton->joints.size()
                                ? frame->skeleton->joints[index]
                                : nullptr;
        afterCurve = joint && joint->path;
      } else if (kind == name_curve) {
        afterCurve = frame->getCurve(static_cast<int>(index)) != nullptr;
      } else if (kind == name_parameter && afterCurve) {
        *curveParameter = index / 10000.0;
        break;
      }
    }
  }
  return result;
}

unsigned GLRender::zvglGetSelListFromCameraFrame(double x, double y, double boxWidth,
                                                 double boxHeight, ZVCameraFrame* frame,
                                                 unsigned flags, double panX, double panY,
                                                 double zoom, unsigned* names, unsigned* count,
                                                 int canvasWidth, int canvasHeight) {
  // The driver's work may use the program's room, as above.
  ToolkitRoom driverRoom;
  Scene* s = scene;
  if (!s || !frame || !(zoom > 0)) {
    if (count) *count = 0;
    return 0;
  }
  int px = static_cast<int>(panX), py = static_cast<int>(panY);
  PickScope pick(x, y, boxWidth, boxHeight, px, py, zoom);
  if (flags & (word_move | word_scale | word_rotate)) {
    double W = s->cameraWidth / 2, H = s->cameraHeight / 2;
    if (flags & disp_through_camera) {
      if (s->cameraWidth > 0 && s->cameraHeight > 0) {
        double scale = std::min(canvasWidth / s->cameraWidth, canvasHeight / s->cameraHeight);
        glScaled(1 / zoom, 1 / zoom, 1);
        glTranslated(canvasWidth / 2.0, canvasHeight / 2.0, 0);
        glScaled(scale, scale, 1);
      }
    } else {
      glTranslated(frame->x - px, frame->y - py, 0);
      glScaled(frame->zoom, frame->zoom, 1);
      glRotated(frame->rotation, 0, 0, 1);
    }
    auto area = [](unsigned name, double x0, double y0, double x1, double y1) {
      glLoadName(name);
      glBegin(GL_QUADS);
      glVertex2d(x0, y0);
      glVertex2d(x1, y0);
      glVertex2d(x1, y1);
      glVertex2d(x0, y1);
      glEnd();
    };
    area(name_camera, -W, -H, W, H);
    // The handle areas are not divided by the camera zoom (unlike the icons).
    double m = settings.handleSize * 2 / zoom;
    area(name_zoom_handle, -m, -H, m, m - H);
    area(name_rotate_handle, -m, H - m, m, H);
  }
  pick.finish();
  return copyNames(pick, names, count, [](unsigned name) -> unsigned {
    switch (name % 16) {
      case name_camera: return word_move;
      case name_zoom_handle: return word_scale;
      case name_rotate_handle: return word_rotate;
      default: return 0;
    }
  });
}

int GLRender::zvglGetSelListFromSelectionBox(double x, double y, double boxWidth,
                                             double boxHeight, double panX, double panY,
                                             double zoom) {
  // The driver's work may use the program's room, as above.
  ToolkitRoom driverRoom;
  if (!scene || !scene->selectionBox || !(zoom > 0)) return 0;
  const SelectionBox& b = *scene->selectionBox;
  if (!(std::fabs(b.w0) > 1e-12 && std::fabs(b.h0) > 1e-12)) return 0;
  double sx = b.w / b.w0, sy = b.h / b.h0;
  if (!(std::fabs(sx) > 1e-12 && std::fabs(sy) > 1e-12)) return 0;
  double r = b.w0 / 2, t = b.h0 / 2;
  double v = (settings.handleSize / 2) / (sx * zoom), u = (settings.handleSize / 2) / (sy * zoom);
  int px = static_cast<int>(panX), py = static_cast<int>(panY);
  PickScope pick(x, y, boxWidth, boxHeight, px, py, zoom);
  glTranslated(b.cx - px, b.cy - py, 0);
  glRotated(b.angle * 180.0 / M_PI, 0, 0, 1);
  glScaled(sx, sy, 1);
  auto square = [&](double cx, double cy) {
    glBegin(GL_QUADS);
    glVertex2d(cx - v, cy - u);
    glVertex2d(cx + v, cy - u);
    glVertex2d(cx + v, cy + u);
    glVertex2d(cx - v, cy + u);
    glEnd();
  };
  glLoadName(13);
  glBegin(GL_QUADS);
  glVertex2d(-2 * v, 0);
  glVertex2d(0, 2 * u);
  glVertex2d(2 * v, 0);
  glVertex2d(0, -2 * u);
  glEnd();
  glLoadName(10);
  square(-r, 0);
  square(r, 0);
  glLoadName(11);
  square(0, -t);
  glLoadName(12);
  square(-r, -t);
  square(r, -t);
  square(r, t);
  square(-r, t);
  glLoadName(9);
  glBegin(GL_QUADS);
  glVertex2d(-4 * v, t - 4 * u);
  glVertex2d(4 * v, t - 4 * u);
  glVertex2d(4 * v, t);
  glVertex2d(-4 * v, t);
  glEnd();
  pick.finish();
  int found = 0;
  pick.forEachHit([&](const GLuint* hitNames, int n) {
    for (int k = 0; k < n; k++) {
      if (hitNames[k] >= 9 && hitNames[k] <= 13) {
        found = static_cast<int>(hitNames[k]);
        return false;
      }
    }
    return true;
  });
  return found;
}
