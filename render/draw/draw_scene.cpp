// One whole frame: the editor view (pan and zoom) or the view through the
// camera, the paper, every element of the scene's element list from back to
// front, the current level's skeleton and motion paths, the selection
// overlays, the onion skin, the line prompt, the camera frame and the
// selection box.
// - Through the camera: s = min(width / camW, height / camH); translate to the
//   canvas centre, rotate by -rotation, scale s / cz, translate by -centre, so
//   the camera rectangle (cz times the camera size) fills the canvas as far as
//   the aspect ratio allows, centred. The pan is then (0, 0).
// - While playing the background is white and there is no paper, prompt,
//   camera frame or selection box.
#include <algorithm>

#include "model/image_buffer.h"
#include "model/memory_room.h"
#include "model/selection_box.h"
#include "render/draw/curve_mesh.h"
#include "render/draw/curve_strips.h"
#include "render/draw/draw_common.h"
#include "render/draw/scene_view.h"

namespace {

constexpr float playing_clear = 1.0f;

// Curve colour of the element pass: by depth with elevation colouring, else
// the line colour; alpha replaced by alpha.
Color curveColour(Scene* s, const BSpline* curve, unsigned flags, double alpha) {
  int n = sceneview::elementCount(s);
  if ((flags & disp_elevation) && n > 1) {
    unsigned char r, g, b;
    getElevationColor(static_cast<double>(curve->depth) / (n - 1), &r, &g, &b);
    Color c(r, g, b, 255);
    return withAlpha(c, alpha);
  }
  return withAlpha(curve->lineColor, alpha);
}

// Whether the paper (0, 0)..(scene width, height), shown at
// ((x - panX) zoom, (y - panY) zoom) in the editor view, holds every pixel
// centre of the width x height view with room to spare (no centre on its
// edge, where the fill rule would decide).
bool paperCoversView(Scene* s, int panX, int panY, int width, int height, double zoom) {
  double x0 = -panX * zoom, x1 = (s->width - panX) * zoom;
  double y0 = -panY * zoom, y1 = (s->height - panY) * zoom;
  return x0 < 0.5 && y0 < 0.5 && x1 > width - 0.5 && y1 > height - 0.5;
}

bool levelShown(ZVBaseObject* level) { return level && !(level->flags & flag_hidden); }

void drawCleanUpElement(Scene* s, ZVBaseObject* level, const SceneElement& e, BSpline* prompt,
                        int pos, unsigned flags, int panX, int panY, double zoom, int keyOnly) {
  unsigned simplified = level->flags & flag_simplified;
  if ((e.kind & flags & disp_curves) && e.element) {
    auto* curve = static_cast<BSpline*>(e.element);
    if (curve == prompt || (curve->flags & flag_invalid)) return;
    double alpha = 1.0;
    if ((curve->flags & flag_hidden) && (flags & disp_hidden)) alpha = 0.5;
    else if (flags & disp_transparent) alpha = 0.5;
    GLRender::zvglDrawBSpline(curve, 1, flags | simplified, panX, panY, zoom,
                              curveColour(s, curve, flags, alpha));
  } else if ((e.kind & kind_regions) && e.element) {
    auto* region = static_cast<BSRegion*>(e.element);
    if (region->flags & flag_invalid) return;
    ZVCharacterFrame* frame = s->getCharacterFrame(level->id, pos, keyOnly);
    if (!frame) return;
    if (simplified) {
      GLRender::zvglDrawBSRegionCurves(region, 1, frame, flags | simplified, panX, panY, zoom);
    } else {
      GLRender::zvglDrawBSRegion(region, 1, frame, flags, panX, panY, zoom);
      GLRender::zvglDrawBSRegionCurves(region, 1, frame, flags, panX, panY, zoom);
    }
  }
}

void drawOtherElement(Scene* s, ZVBaseObject* level, const SceneElement& e, int pos,
                      unsigned flags, int panX, int panY, int width, int height, double zoom,
                      int keyOnly) {
  if ((e.kind & kind_image_frame) && (flags & disp_images)) {
    GLImage* image = s->getImage(e.index);
    ZVRasterFrame* frame = s->getRasterFrame(level->id, pos, keyOnly);
    if (image && frame) {
      GLRender::zvglDrawImage(dynamic_cast<ZVRasterObject*>(level), image, frame->x, frame->y,
                              frame->scaleX, frame->scaleY, frame->rotation,
                              flags | (level->flags & flag_simplified), panX, panY,
                              static_cast<int>(width / zoom), static_cast<int>(height / zoom),
                              zoom);
    }
  } else if ((e.kind & disp_pencil) && (flags & disp_pencil)) {
    auto* frame = dynamic_cast<ZVPencilFrame*>(level->getKeyFrameFromTimeline(pos));
    if (frame) GLRender::zvglDrawPencil(frame, panX, panY, 1, zoom);
  }
}

// Bones and joints of the frame shown at pos (keyOnly 0: an in-between's own
// skeleton, its joints moved along their paths); the motion paths of selected
// joints from the key frame at or before pos, since an in-between's joints are
// neither selected nor edited there.
void drawSkeletonAndPaths(Scene* s, int pos, unsigned flags, int panX, int panY, double zoom,
                          int keyOnly) {
  if (!(flags & (disp_skeleton | disp_paths))) return;
  ZVBaseObject* level = s->getCurrBaseObject();
  if (!levelShown(level) || level->kind != level_kind_cleanup) return;
  ZVCharacterFrame* frame = s->getCharacterFrame(level->id, pos, keyOnly);
  if (!frame || !frame->skeleton) return;
  if (flags & disp_skeleton) GLRender::zvglDrawSkeleton(frame->skeleton, flags, panX, panY);
  if (flags & disp_paths) {
    Skeleton* skeleton = frame->skeleton;
    if (frame->flags & flag_computed) {
      auto* key = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(pos));
      skeleton = key ? key->skeleton : nullptr;
    }
    if (skeleton) GLRender::zvglDrawPathsOfSelectedJoints(skeleton, flags, panX, panY, zoom);
  }
}

// Halos of curves whose layer node is selected and hatches of regions,
// while the layers window is shown.
void drawLayerSelection(Scene* s, int pos, unsigned flags, int panX, int panY, double zoom,
                        int keyOnly) {
  SceneElement e;
  for (int i = 0; sceneview::elementFromBack(s, pos, i, keyOnly, &e); i++) {
    ZVBaseObject* level = s->getBaseObject(e.levelId);
    if (!levelShown(level) || !e.element) continue;
    ZVCharacterFrame* frame = s->getCharacterFrame(level->id, pos, keyOnly);
    if (!frame || (frame->flags & flag_hidden)) continue;
    if (e.kind & flags & disp_curves) {
      auto* curve = static_cast<BSpline*>(e.element);
      if (curve->flags & (flag_selected | flag_highlighted | flag_invalid)) continue;
      if (!(e.kind & flag_selected) || !(flags & disp_selection)) continue;
      if ((curve->flags & flag_hidden) && !(flags & disp_hidden)) continue;
      GLRender::zvglDrawBSpline(curve, std::max(2.0, 2 / zoom),
                                flags | (level->flags & flag_simplified), panX, panY, zoom,
                                curveColour(s, curve, flags, 0.25));
    } else if (e.kind & flags & disp_regions) {
      auto* region = static_cast<BSRegion*>(e.element);
      if (region->flags & flag_invalid) continue;
      if (region->flags & (flag_selected | flag_highlighted)) {
        GLRender::zvglDrawBSRegion(region, 1, frame, flags, panX, panY, zoom);
      } else if (e.kind & flags & flag_selected) {
        region->flags |= flag_highlighted;
        GLRender::zvglDrawBSRegion(region, 1, frame, flags | flag_highlighted, panX, panY, zoom);
        region->flags &= ~flag_highlighted;
      }
    }
  }
}

// Selected and highlighted curves of the current frame, with the control
// points of selected ones.
void drawCurrentSelection(Scene* s, int pos, unsigned flags, int panX, int panY, double zoom,
                          int keyOnly) {
  ZVBaseObject* level = s->getCurrBaseObject();
  if (!levelShown(level) || level->kind != level_kind_cleanup) return;
  ZVCharacterFrame* frame = s->getCharacterFrame(level->id, pos, keyOnly);
  if (!frame) return;
  for (BSpline* curve : frame->curves) {
    if (!curve || (curve->flags & flag_invalid)) continue;
    if (!(flags & curve->flags & (flag_selected | flag_highlighted))) continue;
    if ((curve->flags & flag_hidden) && !(flags & disp_hidden)) continue;
    bool halo = ((flags | curve->flags) & flag_highlighted) != 0;
    double factor = halo ? std::max(2.0, 2 / zoom) : 1.0;
    GLRender::zvglDrawBSpline(curve, factor, flags, panX, panY, zoom,
                              curveColour(s, curve, flags, halo ? 0.25 : 1.0));
    if ((flags & disp_points) && (curve->flags & flag_selected))
      GLRender::zvglDrawBSplineCntrl(curve, flags, panX, panY);
  }
}

}  // namespace

void GLRender::zvglDrawScene(int position, unsigned flags, int panX, int panY, int width,
                             int height, double zoom, int keyOnly) {
  Scene* s = scene;
  if (!s) return;
  // The GL driver's work in the frame may use the program's room; what the
  // frame builds of its own is made in command rooms of its own, which this
  // one makes cheap (model/memory_room.h).
  ToolkitRoom driverRoom;
  FrameBatch batch;  // element flushes wait for the end of the frame
  ageCurveStrips();   // strips of curves no longer drawn go after a few frames
  const RenderSettings& set = settings;
  bool playing = set.playing;
  BSpline* prompt = set.prompting ? s->getSourceCurve() : nullptr;

  bool throughCamera = (flags & disp_through_camera) != 0;
  // A paper over every pixel centre of the view is the same as a white
  // clear, without a fill of the whole window.
  bool paper = !playing;
  if (paper && !throughCamera && paperCoversView(s, panX, panY, width, height, zoom)) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    paper = false;
  } else {
    float grey = playing ? playing_clear : editing_clear;
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  if (throughCamera) {
    double cx, cy, rotation, cz;
    s->getCameraInfo(position, &cx, &cy, &rotation, &cz);
    // A camera of no size or zoom shows nothing.
    if (!(s->cameraWidth > 0 && s->cameraHeight > 0 && cz > 0)) return;
    double scale = std::min(width / s->cameraWidth, height / s->cameraHeight);
    zvglResize(width, height, 1);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(width / 2.0, height / 2.0, 0);
    glRotated(-rotation, 0, 0, 1);
    glScaled(scale / cz, scale / cz, 1);
    glTranslated(-cx, -cy, 0);
    panX = 0;
    panY = 0;
  } else {
    zvglResize(width, height, zoom);
  }

  if (paper) zvglDrawFilledBox(-panX, -panY, s->width, s->height, 1, 1, 1, 1);

  {
    CurveBatch curves;  // runs of curves between other elements go in one draw call
    SceneElement e;
    for (int i = 0; sceneview::elementFromBack(s, position, i, keyOnly, &e); i++) {
      ZVBaseObject* level = s->getBaseObject(e.levelId);
      if (!levelShown(level)) continue;
      if (level->kind == level_kind_cleanup)
        drawCleanUpElement(s, level, e, prompt, position, flags, panX, panY, zoom, keyOnly);
      else
        drawOtherElement(s, level, e, position, flags, panX, panY, width, height, zoom, keyOnly);
    }
  }

  drawSkeletonAndPaths(s, position, flags, panX, panY, zoom, keyOnly);

  if (flags & (disp_selection | disp_highlight | disp_points)) {
    CurveBatch curves;
    if (set.layerWindowShown) drawLayerSelection(s, position, flags, panX, panY, zoom, keyOnly);
    drawCurrentSelection(s, position, flags, panX, panY, zoom, keyOnly);
  }

  if (flags & disp_onion_skin) zvglDrawOnionSkin(flags, panX, panY, zoom);

  if (!playing) {
    if (prompt)
      zvglDrawGradBSpline(prompt, 1, panX, panY, set.promptStartColor, set.promptEndColor, zoom,
                          0.0);
    ZVBaseObject* current = s->getCurrBaseObject();
    if (current && current->kind == level_kind_camera)
      zvglDrawCamera(position, panX, panY, zoom, flags);
    if (set.selectionBoxActive && s->onKey()) zvglDrawSelectionBox(panX, panY, zoom);
  }

  if (throughCamera) glPopMatrix();
}

void GLRender::zvglDrawCamera(int position, int panX, int panY, double zoom, unsigned flags) {
  Scene* s = scene;
  if (!s) return;
  double cx, cy, rotation, cz;
  s->getCameraInfo(position, &cx, &cy, &rotation, &cz);
  drawCameraShape(s->cameraWidth, s->cameraHeight, cx, cy, rotation, cz, panX, panY, zoom, flags);
}

void GLRender::zvglDrawSelectionBox(int panX, int panY, double zoom) {
  if (!scene || !scene->selectionBox) return;
  const SelectionBox& b = *scene->selectionBox;
  drawSelectionBoxShape(b.cx, b.cy, b.w, b.h, b.w0, b.h0, b.angle, panX, panY, zoom);
}

unsigned char* GLRender::zvglGetNewExportImage(int* w, int* h) {
  if (!scene) return nullptr;
  return zvglGetNewExportImage(w, h, scene->cameraWidth, scene->cameraHeight);
}
