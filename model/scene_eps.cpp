// EPS output of one frame: the clean-up levels at a timeline position as
// vector art in scene units (origin bottom left, y up, one unit per point),
// back to front so that PostScript's painting order matches the editor's.
// - A curve is a filled polygon that follows its varying width: the polyline
//   offset by h = max(0.5, width / 2) to the right going forward, then to the
//   right coming back.
// - A region is a filled path of its boundary curves' Bezier segments (their
//   weights ignored), each curve run in the direction and cut to the part
//   that the region's outline takes (BSRegion::pieces), then the outlines of
//   those curves. A segment cut at t0 < t1 is written as its de Casteljau
//   part over [t0, t1].
// - Numbers in the C locale whatever locale the toolkit installs.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/io/atomic_file.h"
#include "model/io/text_writer.h"
#include "model/scene.h"

namespace {

// Asks for the control polygons of the curves written.
constexpr unsigned eps_control_polygons = kind_points;
// A low byte above 63, that is bones or joints, asks for the skeleton.
constexpr unsigned eps_skeleton_kinds = kind_bones | kind_joints;
// Steps shorter than this have no direction of their own.
constexpr double min_step_length = 1e-7;
// Half width of the thinnest outline, scene units.
constexpr double min_half_width = 0.5;
// View scale of the polylines written (curve outlines) and of the region
// outlines whose cuts the region paths take.
constexpr double eps_sampling_scale = 2.0;

TextWriter& point(TextWriter& out, double x, double y) {
  return out.fixed(x, 2).put(' ').fixed(y, 2);
}

TextWriter& fillWith(TextWriter& out, const Color& c) {
  out.fixed(c.redD, 3).put(' ').fixed(c.greenD, 3).put(' ').fixed(c.blueD, 3);
  return out.text(" setrgbcolor fill\n");
}

// de Casteljau split of p at t: the left part in left, the right in right
// (either may be p itself).
void splitAt(const BezPoint (&p)[4], double t, BezPoint (&left)[4], BezPoint (&right)[4]) {
  auto mix = [t](const BezPoint& a, const BezPoint& b) {
    BezPoint m;
    m.x = a.x + t * (b.x - a.x);
    m.y = a.y + t * (b.y - a.y);
    return m;
  };
  const BezPoint a = mix(p[0], p[1]), b = mix(p[1], p[2]), c = mix(p[2], p[3]);
  const BezPoint d = mix(a, b), e = mix(b, c), f = mix(d, e);
  const BezPoint p0 = p[0], p3 = p[3];
  left[0] = p0;
  left[1] = a;
  left[2] = d;
  left[3] = f;
  right[0] = f;
  right[1] = e;
  right[2] = c;
  right[3] = p3;
}

// The control points of the part of p over [t0, t1] (p itself for [0, 1]).
void keptPart(const BezPoint* p, double t0, double t1, BezPoint (&out)[4]) {
  for (int i = 0; i < 4; i++) out[i] = p[i];
  if (t1 < 1.0) {
    BezPoint right[4];
    splitAt(out, t1, out, right);
  }
  if (t0 > 0.0 && t1 > 0.0) {
    BezPoint left[4];
    splitAt(out, t0 / t1, left, out);
  }
}

bool isWritable(const BSpline* c) { return c && !(c->flags & (flag_invalid | flag_hidden)); }

}  // namespace

void Scene::savePostscriptCurve(FILE* file, BSpline* c) {
  if (!file || !c) return;
  int n = 0;
  SimplePoint3D* p = c->getSegPts(eps_sampling_scale, &n);
  // A single point gives no direction, and two lineto with no current point
  // would abort the whole file in a PostScript reader.
  if (n < 2) return;
  TextWriter out(file);
  // The right-hand side of the step from a to b, at half width h.
  auto side = [&](const SimplePoint3D& a, const SimplePoint3D& b, double h, double* x, double* y,
                  const SimplePoint3D& at) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length < min_step_length) length = 1.0;
    *x = at.x + dy / length * h;
    *y = at.y - dx / length * h;
  };
  double x = 0.0, y = 0.0, h = 0.0;
  for (int i = 0; i + 1 < n; i++) {
    h = std::max(min_half_width, p[i].value / 2.0);
    side(p[i], p[i + 1], h, &x, &y, p[i]);
    point(out, x, y).text(i == 0 ? " moveto\n" : " lineto\n");
  }
  side(p[n - 2], p[n - 1], h, &x, &y, p[n - 1]);
  point(out, x, y).text(" lineto\n");
  for (int k = n - 2; k >= 0; k--) {
    h = std::max(min_half_width, p[k + 1].value / 2.0);
    side(p[k + 1], p[k], h, &x, &y, p[k + 1]);
    point(out, x, y).text(" lineto\n");
  }
  side(p[1], p[0], h, &x, &y, p[0]);
  point(out, x, y).text(" lineto\n");
  out.text("closepath\n");
  fillWith(out, c->lineColor);
}

void Scene::savePostscriptRegion(FILE* file, BSRegion* r, ZVCharacterFrame* frame) {
  if (!file || !r || !frame) return;
  // The fill follows the region's own outline, cut at the crossings of its
  // curves as the canvas and the SWF movie fill it.
  if (r->updateSegPts(eps_sampling_scale, frame, 0.0, 0.0) == 0) return;
  TextWriter out(file);
  bool started = false;
  for (const RegionPiece& piece : r->pieces) {
    BSpline* c = frame->getCurve(piece.curveId);
    if (!c) continue;
    c->updateBez(0);
    std::vector<const BezCurve*> segments;
    for (const BezCurve* seg = c->bezList; seg; seg = seg->next) segments.push_back(seg);
    const int first = std::max(piece.from.segment, 0);
    const int last = std::min(piece.to.segment, static_cast<int>(segments.size()) - 1);
    // A reversed curve: its segments from the last, each from its end point.
    for (int k = 0; k <= last - first; k++) {
      const int s = piece.reversed ? last - k : first + k;
      const double t0 = s == piece.from.segment ? piece.from.t : 0.0;
      const double t1 = s == piece.to.segment ? piece.to.t : 1.0;
      BezPoint q[4];
      keptPart(segments[s]->points, t0, t1, q);
      auto at = [&](int i) -> const BezPoint& { return q[piece.reversed ? 3 - i : i]; };
      point(out, at(0).x, at(0).y).text(started ? " lineto\n" : " moveto\n");
      started = true;
      point(out, at(1).x, at(1).y).put(' ');
      point(out, at(2).x, at(2).y).put(' ');
      point(out, at(3).x, at(3).y).text(" curveto\n");
    }
  }
  if (!started) return;  // no curve to bound it: nothing to fill
  out.text("closepath\n");
  fillWith(out, r->fillColor);
}

void Scene::savePostscriptRegionCurves(FILE* file, BSRegion* r, ZVCharacterFrame* frame) {
  if (!file || !r || !frame) return;
  for (int id : r->curveIds) {
    BSpline* c = frame->getCurve(id);
    if (isWritable(c)) savePostscriptCurve(file, c);
  }
}

void Scene::savePostscriptCurveCntrl(FILE* file, BSpline* c) {
  if (!file || !c || c->numKnots < 3) return;
  TextWriter out(file);
  const int count = c->numKnots - 2;
  for (int i = 0; i < count; i++)
    point(out, c->points[i].x, c->points[i].y).text(i == 0 ? " moveto\n" : " lineto\n");
  out.text("1.0 0.3 0.3 setrgbcolor stroke\n");
  for (int i = 0; i < count; i++) {
    point(out, c->points[i].x, c->points[i].y).text(" 3.0 0 360 arc\n");
    out.text("0.1 0.1 0.9 setrgbcolor fill\n");
  }
}

void Scene::savePostscriptSkeleton(FILE* file, Skeleton* s) {
  if (!file || !s) return;
  TextWriter out(file);
  out.text("3.0 setlinewidth\n");
  for (Bone* b : s->bones) {
    // A bone without both joints has nothing to draw between.
    if (!b || (b->flags & flag_invalid) || !b->joint1 || !b->joint2) continue;
    point(out, b->joint1->x, b->joint1->y).text(" moveto\n");
    point(out, b->joint2->x, b->joint2->y).text(" lineto\n");
    out.text("0.8 0.8 0.1 setrgbcolor stroke\n");
  }
  for (SkRatPoint* j : s->joints) {
    if (!j || (j->flags & flag_invalid)) continue;
    point(out, j->x, j->y).text(" 4.0 0 360 arc\n");
    out.text("0.3 0.9 0.3 setrgbcolor fill\n");
  }
  out.text("1.0 setlinewidth\n");
}

int Scene::savePostscript(const char* path, int pos, unsigned word, int* outError) {
  if (outError) *outError = 0;
  if (!path) return 0;
  // Written whole or not at all: an export never leaves a cut-off file. No
  // sync: one per frame would slow a long export for no gain.
  AtomicFile target(path, false);
  FILE* file = target.file();
  if (!file) {
    if (outError) *outError = target.error();
    std::printf("Error: Could not open file %s\n", path);
    return 0;
  }
  TextWriter out(file);
  out.text("%!PS-Adobe-2.0 EPSF-1.2\n%%BoundingBox: 0 0 ");
  out.integer(width).put(' ').integer(height).put('\n');
  // The element list from its last entry (backmost) to its first.
  ZVCharacterFrame* lastFrame = nullptr;  // frame of the last entry whose level was written
  int levelId = -1, index = -1;
  unsigned kind = 0;
  void* element = nullptr;
  for (int i = 0; getLayerElement(&levelId, &kind, &index, &element, pos, i, 0, i == 0, true);
       i++) {
    ZVCharacterObject* level = getCharacterObject(levelId);
    if (!level || (level->flags & flag_hidden)) continue;
    ZVCharacterFrame* frame = getCharacterFrame(levelId, pos, 0);
    if (!frame || (frame->flags & flag_hidden)) continue;
    lastFrame = frame;
    if (kind & (kind_curves | kind_points)) {
      BSpline* c = static_cast<BSpline*>(element);
      if (!isWritable(c)) continue;
      if (kind & kind_curves) savePostscriptCurve(file, c);
      if (word & eps_control_polygons) savePostscriptCurveCntrl(file, c);
    } else if (kind & kind_regions) {
      BSRegion* r = static_cast<BSRegion*>(element);
      if (!r || (r->flags & flag_invalid)) continue;
      savePostscriptRegion(file, r, frame);
      savePostscriptRegionCurves(file, r, frame);
    }
  }
  if ((word & eps_skeleton_kinds) && lastFrame)
    savePostscriptSkeleton(file, lastFrame->skeleton);
  // A write that failed while the buffer filled left its reason in errno
  // (each later flush of the buffer fails the same way).
  const int writeError = errno;
  if (!out.ok() || !target.commit()) {
    if (outError) *outError = target.error() ? target.error() : (writeError ? writeError : EIO);
    std::printf("Error: Could not write file %s\n", path);
    return 0;
  }
  return 1;
}
