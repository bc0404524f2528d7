// Painted regions: the fill through the tessellator, hatches for selected and
// highlighted regions, and the region's boundary curves.
// - The outline is rebuilt for the view scale on every draw; its triangles
//   are kept per region and reused while the outline (in scene units) is
//   unchanged, so an unchanged region is tessellated once. Triangles are kept
//   in scene units and drawn shifted by the pan.
// - Entries of regions not drawn for a number of frames are dropped, so the
//   cache follows the regions on screen.
// - A plain fill goes into the curve mesh (curve_mesh.h) with the curves
//   around it; hatched fills and selection mode draw on their own.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "model/memory_room.h"
#include "render/draw/curve_mesh.h"
#include "render/draw/draw_common.h"
#include "render/draw/scene_view.h"
#include "render/draw/tessellation.h"

namespace {

struct CachedFill {
  std::vector<double> outline;  // x, y of the outline the triangles were made from
  std::vector<float> triangles;
  unsigned long lastUse = 0;
};

std::unordered_map<const BSRegion*, CachedFill> fill_cache;
unsigned long draw_clock = 0;
constexpr unsigned long cache_keep_draws = 2000;  // unused entries older than this go
constexpr size_t cache_sweep_size = 4096;         // swept once this many are held

// The triangles of the region's current outline, tessellated again only when
// the outline differs from the one cached.
const std::vector<float>& fillTriangles(const BSRegion* region, int count) {
  ++draw_clock;
  CachedFill& entry = fill_cache[region];
  entry.lastUse = draw_clock;
  bool same = entry.outline.size() == static_cast<size_t>(count) * 2;
  for (int i = 0; same && i < count; i++) {
    same = entry.outline[i * 2] == region->outline[i].x &&
           entry.outline[i * 2 + 1] == region->outline[i].y;
  }
  if (!same) {
    // Outline and triangles are made aside and kept together: a tessellation
    // that runs out of memory leaves the entry empty (made again next time),
    // never a new outline over triangles of the old or half made.
    std::vector<double> outline(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; i++) {
      outline[i * 2] = region->outline[i].x;
      outline[i * 2 + 1] = region->outline[i].y;
    }
    std::vector<float> triangles;
    triangles.swap(entry.triangles);  // its room is reused
    entry.outline.clear();
    tessellateOutline(region->outline, count, &triangles);
    entry.triangles.swap(triangles);
    entry.outline.swap(outline);
  }
  if (fill_cache.size() > cache_sweep_size) {
    for (auto it = fill_cache.begin(); it != fill_cache.end();) {
      if (draw_clock - it->second.lastUse > cache_keep_draws && &it->second != &entry)
        it = fill_cache.erase(it);
      else ++it;
    }
  }
  return entry.triangles;
}

void drawTriangles(const std::vector<float>& triangles, int panX, int panY) {
  if (triangles.empty()) return;
  ToolkitRoom driverRoom;  // the driver's copy of the triangles (curve_mesh.cpp)
  glPushMatrix();
  glTranslated(-panX, -panY, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, triangles.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 2));
  glDisableClientState(GL_VERTEX_ARRAY);
  glPopMatrix();
}

void setColour(const Color& c, double alpha) { glColor4d(c.redD, c.greenD, c.blueD, alpha); }

}  // namespace

void dropRegionFills() { fill_cache.clear(); }

void GLRender::zvglDrawBSRegion(BSRegion* region, double lineWidth, ZVCharacterFrame* frame,
                                unsigned flags, int panX, int panY, double zoom) {
  glLineWidth(static_cast<float>(lineWidth));
  if (!(flags & disp_regions) || !region || !frame || region->curveIds.empty() ||
      (region->flags & flag_invalid))
    return;
  double a = (flags & disp_transparent) ? 0.5 : 1.0;
  unsigned m = flags & region->flags;
  bool hatched = (m & (flag_selected | flag_highlighted)) != 0;
  RGBA fill;
  if (m & flag_highlighted) {
    fill = rgbaOf(withAlpha(gcolor_highlight, a));
  } else if (m & flag_selected) {
    fill = rgbaOf(withAlpha(gcolor_red, a));
  } else if ((flags & disp_elevation) && sceneview::elementCount(scene) > 1) {
    unsigned char r, g, b;
    int n = sceneview::elementCount(scene);
    getElevationColor(static_cast<double>(region->depth) / (n - 1), &r, &g, &b);
    fill = RGBA{r / 255.0f, g / 255.0f, b / 255.0f, static_cast<float>(a)};
  } else {
    fill = rgbaOf(withAlpha(region->fillColor, region->fillColor.alphaD * a));
  }
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  const bool meshed = !hatched && mode == GL_RENDER;
  int count = 0;
  {
    // The outline, its triangles and the mesh vertices are the frame's own:
    // they leave the program's room (model/memory_room.h).
    CommandRoom room;
    count = region->updateSegPts(zoom, frame, panX, panY);
    if (meshed && count > 0) {
      CurveMesh& mesh = batchedCurves();
      if (mesh.empty()) mesh.start();
      mesh.addFill(fillTriangles(region, count), panX, panY, fill);
    }
  }
  if (meshed) {
    // A plain fill joins the curves' mesh (selection mode needs its own name
    // per region, and hatches a stipple).
    if (count > 0 && !curvesBatched()) sendBatchedCurves();
    glLineWidth(1);
    flushUnlessBatched();
    return;
  }
  sendBatchedCurves();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_BLEND);
  glColor4f(fill.r, fill.g, fill.b, fill.a);
  if (hatched) {
    glPolygonStipple(polyStippleMask1());
    glEnable(GL_POLYGON_STIPPLE);
  }
  if (count > 0) {
    const std::vector<float>& triangles = fillTriangles(region, count);
    drawTriangles(triangles, panX, panY);
    if (hatched) {
      glPolygonStipple(polyStippleMask2());
      if (region->flags & flag_selected) setColour(gcolor_select, a);
      else glColor4d(0.8, 0.8, 0.8, a / 2);
      drawTriangles(triangles, panX, panY);
    }
  }
  glPolygonStipple(polyStippleMask1());
  glDisable(GL_POLYGON_STIPPLE);
  glDisable(GL_BLEND);
  glLineWidth(1);
  flushUnlessBatched();
}

void GLRender::zvglDrawBSRegionCurves(BSRegion* region, double widthFactor,
                                      ZVCharacterFrame* frame, unsigned flags, int panX,
                                      int panY, double zoom) {
  if (!(flags & disp_curves) || !region || !frame) return;
  for (int index : region->curveIds) {
    BSpline* curve = frame->getCurve(index);
    if (!curve || (curve->flags & flag_invalid)) continue;
    double alpha;
    if (curve->flags & flag_hidden) {
      if (!(flags & disp_hidden)) continue;
      alpha = 0.5;
    } else {
      alpha = (flags & disp_transparent) ? 0.5 : 1.0;
    }
    bool highlighted = (curve->flags & flag_highlighted) != 0;
    if (highlighted) alpha /= 2;
    double factor = highlighted ? std::max(2.0, 2 * widthFactor / zoom) : widthFactor;
    zvglDrawBSpline(curve, factor, flags, panX, panY, zoom, withAlpha(curve->lineColor, alpha));
    if ((flags & disp_points) && (curve->flags & flag_selected))
      zvglDrawBSplineCntrl(curve, flags, panX, panY);
  }
  glLineWidth(1);
  flushUnlessBatched();
}
