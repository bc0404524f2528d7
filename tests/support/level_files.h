// Levels of every kind built in code for the file tests, fuzz seeds and
// benchmarks, their text through the level-block writer and reader, and an
// element-by-element comparison of two levels as the file stores them.
// Every coordinate is a multiple of 1/64, so "%f" writes it exactly and a
// loaded level equals the saved one, not only nearly.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/io/level_io.h"
#include "model/levels.h"
#include "support/character_scenes.h"

namespace levelfiles {

// ---- Text of a level block ----------------------------------------------------

// The block saveFptr writes, or "<failed>" when it reports a failure.
inline std::string blockText(ZVBaseObject& level) {
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  int ok = level.saveFptr(f);
  std::fclose(f);
  std::string text(data, size);
  std::free(data);
  return ok ? text : "<failed>";
}

// A new level (id) read from the text by the block reader; null when it fails,
// *outLine then the line the reader stopped at.
inline ZVBaseObject* readBlock(const std::string& text, int id, int* outLine = nullptr) {
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (text.empty()) f = std::tmpfile();  // fmemopen refuses an empty buffer
  TextReader in(f);
  ZVBaseObject* level = readLevelBlock(in, id, modelHost().getNumImages());
  if (outLine) *outLine = in.line();
  std::fclose(f);
  return level;
}

inline std::string readFile(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

inline void writeFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// ---- Levels of each kind ------------------------------------------------------

using charscenes::makeCurve;
using charscenes::Pts;

// A curve of n control points on a 1/64 grid, with every stored field set.
inline BSpline* richCurve(int n, double x0, double y0, int seed) {
  Pts pts;
  for (int i = 0; i < n; i++)
    pts.push_back({x0 + 12.5 * i, y0 + ((i * 7 + seed) % 11) * 0.140625});
  BSpline* c = makeCurve(pts);
  for (int i = 0; i < n; i++) {
    c->points[i].z = seed * 0.25;
    c->points[i].weight = 1.0 + (i % 3) * 0.5;
    c->points[i].width = 2.0 + 0.125 * ((i + seed) % 5);
  }
  c->lineColor.setValues(10 * seed % 256, 20, 30 + seed, 255);
  c->fadeColor.setValues(250, 240, 230, 128);
  c->fadeFactor = 0.75;
  c->fullWidth = 4.5;
  c->endWidth = 0.5;
  c->value = seed * 3 - 4;
  c->depth = seed;
  return c;
}

inline LayerNode* node(unsigned flags, int index, int levelId, const char* name) {
  return new LayerNode(flags, index, levelId, name);
}

// Two keys with two in-betweens between them. Key 0: curves in slots 0, 2, 3
// and 5 (slots 1 and 4 empty; numbers 0, -1, -2, 1, -1, 2), a rig of joints in
// slots 0, 1 and 3 (slot 2 empty) with bones 0 (0-1) and 2 (1-3), motion paths
// on joints 0 and 3, regions in slots 0 (curves 0, 2) and 2 (curve 3), and a
// layer tree with groups nested two deep. Key 1: one curve, no rig, its own
// default tree. A palette of two colours.
inline ZVCharacterObject* makeCleanupLevel(int id) {
  ZVCharacterObject* level = new ZVCharacterObject(id);
  level->setName("walk_cycle");
  level->flags = 0x40000000;
  level->palette.push_back(Color(10, 20, 30, 255));
  level->palette.push_back(Color(200, 100, 0, 128));
  ZVCharacterFrame* a = charscenes::key(*level, 0);
  a->flags = flag_onion_pinned;
  a->resizeBSplines(6);
  const int filled[] = {0, 2, 3, 5};
  for (int slot : filled)
    a->setCurve(slot, richCurve(6 + slot, 100.0 + 40 * slot, 200.0, slot + 1));
  const int numbers[] = {0, -1, -2, 1, -1, 2};
  for (int i = 0; i < 6; i++) a->drawOrder[i] = numbers[i];
  a->drawOrderMax = 2;
  a->curves[3]->flags = flag_hidden;

  Skeleton* s = new Skeleton(4, 3);
  s->addPoint(0, new SkRatPoint(100.0, 100.0, 0.0, 1.0, 1.0));
  s->addPoint(1, new SkRatPoint(150.25, 120.5, 0.0, 1.0, 1.0));
  s->addPoint(3, new SkRatPoint(210.0, 90.75, 1.5, 1.0, 1.0));
  s->addBone(0, new Bone(s->joints[0], 1, 2, 3, 4, 5, 6, s->joints[1]));
  s->addBone(2, new Bone(s->joints[1], 0.5, 0, 0, 0, 0, -0.5, s->joints[3]));
  Path* p0 = new Path();
  p0->makeLine(100.0, 100.0, 130.0, 112.0);  // thirds on the 1/64 grid
  s->addPath(0, p0);
  Path* p3 = new Path();
  p3->makeLine(210.0, 90.75, 180.0, 84.75);
  s->addPath(3, p3);
  a->setSkeleton(s);
  a->curves[0]->addBone(0);
  a->curves[2]->addBone(0);
  a->curves[2]->addBone(2);

  a->regions.resize(3, nullptr);
  BSRegion* r0 = new BSRegion(0, 0, 2, 255, 0, 0, 255);
  r0->addCurve(0);
  r0->addCurve(2);
  BSRegion* r2 = new BSRegion(2, flag_locked, 5, 0, 128, 255, 64);
  r2->addCurve(3);
  a->setRegion(0, r0);
  a->setRegion(2, r2);

  LayerNode* root = node(layer_group, 0, id, "walk_cycle");
  LayerNode* arm = node(layer_group, 1, id, "arm");
  LayerNode* hand = node(layer_group, 0, id, "hand");
  LayerNode* finger = node(kind_curves, 5, id, "finger");
  LayerNode* body = node(kind_regions, 0, id, "shape_1");
  LayerNode* belt = node(kind_regions, 2, id, "shape_3");
  root->firstChild = arm;
  arm->firstChild = hand;
  hand->firstChild = finger;
  arm->next = body;
  body->next = belt;
  a->layers.setTree(root);

  charscenes::addSecondKey(*level, 2);
  ZVCharacterFrame* b = charscenes::key(*level, 1);
  b->addCurve(richCurve(7, 30.0, 40.0, 9), true);
  return level;
}

// Keys at 0 and 4 (three in-betweens), the second moved, turned and zoomed.
inline ZVCameraObject* makeCameraLevel(int id) {
  ZVCameraObject* level = new ZVCameraObject(id);
  level->flags = flag_locked;
  ZVCameraFrame* k = new ZVCameraFrame(id);
  k->x = 100.5;
  k->y = -20.25;
  k->rotation = 45.0;
  k->zoom = 2.5;
  level->addKeyFrame(k);
  level->insertKeyFrame(k->keyId, 4);
  return level;
}

// Key 0: two closed strokes and an open one; key 1 (after an in-between): one
// stroke with an erased point.
inline ZVPencilObject* makePencilLevel(int id) {
  ZVPencilObject* level = new ZVPencilObject(id);
  ZVBrush* brush = static_cast<ZVPencilFrame*>(level->getKeyFrame(0))->brush;
  for (int i = 0; i < 4; i++) brush->addPoint(10.0 + i, 20.0 + 0.5 * i, 0.25 * i);
  brush->endPoint(0x11223344u, 3.0, 1.0);
  for (int i = 0; i < 3; i++) brush->addPoint(50.0, 60.0 + i, 1.0);
  brush->endPoint(0xff0000ffu, 5.0, 2.0);
  brush->addPoint(70.25, 80.75, 0.5);
  ZVPencilFrame* second = new ZVPencilFrame(id);
  level->addKeyFrame(second);
  level->insertKeyFrame(second->keyId, 2);
  for (int i = 0; i < 3; i++) second->brush->addPoint(1.0 + i, 2.0, 0.75);
  second->brush->endPoint(0x01020304u, 2.0, 2.0);
  second->brush->erasePoint(2.0, 2.0, 0.0, 1.0, 1.0);
  return level;
}

// Keys showing images 0 and 2 of the scene and one showing none, each placed
// by hand. Needs a host with at least three images.
inline ZVRasterObject* makeImageLevel(int id) {
  ZVRasterObject* level = new ZVRasterObject(id);
  const int images[] = {0, 2, -1};
  for (int i = 0; i < 3; i++) {
    ZVRasterFrame* f = new ZVRasterFrame(id);
    f->imageId = images[i];
    f->x = 10.0 * i;
    f->y = 512.5;
    f->scaleX = 0.5 + i;
    f->scaleY = 2.0;
    f->rotation = 0.125 * i;
    level->addKeyFrame(f);
    level->insertKeyFrame(f->keyId, 3 * i);
  }
  return level;
}

// ---- Comparison ---------------------------------------------------------------

template <class T>
void describe(std::ostream& s, const T& v) {
  s << v;
}
template <class T>
void describe(std::ostream& s, const std::vector<T>& v) {
  s << "[";
  for (size_t i = 0; i < v.size(); i++) s << (i ? " " : "") << v[i];
  s << "]";
}

// Collects the first difference found, with its place.
class Diff {
public:
  std::string first;
  std::vector<std::string> where;

  template <class T>
  void same(const char* what, const T& a, const T& b) {
    if (!first.empty() || a == b) return;
    std::ostringstream s;
    for (const std::string& w : where) s << w << " / ";
    s << what << ": ";
    describe(s, a);
    s << " != ";
    describe(s, b);
    first = s.str();
  }
  struct Scope {
    Diff& d;
    Scope(Diff& d, const std::string& w) : d(d) { d.where.push_back(w); }
    ~Scope() { d.where.pop_back(); }
  };
};

inline void compareColor(Diff& d, const char* what, const Color& a, const Color& b) {
  Diff::Scope s(d, what);
  d.same("red", int(a.red), int(b.red));
  d.same("green", int(a.green), int(b.green));
  d.same("blue", int(a.blue), int(b.blue));
  d.same("alpha", int(a.alpha), int(b.alpha));
}

inline void compareCurve(Diff& d, BSpline* a, BSpline* b, int withPoints) {
  d.same("knots", a->numKnots, b->numKnots);
  if (!d.first.empty()) return;
  for (int k = 0; k < a->numKnots; k++) d.same("knot", a->knots[k], b->knots[k]);
  for (int k = 0; k < a->numKnots - 2; k++) {
    Diff::Scope s(d, "point " + std::to_string(k));
    d.same("x", a->points[k].x, b->points[k].x);
    d.same("y", a->points[k].y, b->points[k].y);
    if (!withPoints) continue;
    d.same("z", a->points[k].z, b->points[k].z);
    d.same("weight", a->points[k].weight, b->points[k].weight);
    d.same("width", a->points[k].width, b->points[k].width);
  }
}

inline void compareCleanupFrame(Diff& d, ZVCharacterFrame* a, ZVCharacterFrame* b) {
  d.same("curve slots", a->curves.size(), b->curves.size());
  d.same("region slots", a->regions.size(), b->regions.size());
  if (!d.first.empty()) return;
  for (size_t i = 0; i < a->curves.size(); i++) {
    Diff::Scope s(d, "curve " + std::to_string(i));
    d.same("draw order", a->getDrawOrder(int(i)), b->getDrawOrder(int(i)));
    BSpline *ca = a->curves[i], *cb = b->curves[i];
    d.same("filled", ca != nullptr, cb != nullptr);
    if (!ca || !cb) continue;
    d.same("id", ca->id, cb->id);
    d.same("flags", ca->flags, cb->flags);
    compareColor(d, "line", ca->lineColor, cb->lineColor);
    compareColor(d, "fade", ca->fadeColor, cb->fadeColor);
    d.same("value", ca->value, cb->value);
    d.same("depth", ca->depth, cb->depth);
    d.same("fade factor", ca->fadeFactor, cb->fadeFactor);
    d.same("full width", ca->fullWidth, cb->fullWidth);
    d.same("end width", ca->endWidth, cb->endWidth);
    d.same("bones", ca->boneIds.size(), cb->boneIds.size());
    for (size_t k = 0; k < ca->boneIds.size() && k < cb->boneIds.size(); k++)
      d.same("bone", ca->boneIds[k], cb->boneIds[k]);
    compareCurve(d, ca, cb, 1);
  }
  for (size_t i = 0; i < a->regions.size(); i++) {
    Diff::Scope s(d, "region " + std::to_string(i));
    BSRegion *ra = a->regions[i], *rb = b->regions[i];
    d.same("filled", ra != nullptr, rb != nullptr);
    if (!ra || !rb) continue;
    d.same("id", ra->id, rb->id);
    d.same("flags", ra->flags, rb->flags);
    d.same("depth", ra->depth, rb->depth);
    compareColor(d, "fill", ra->fillColor, rb->fillColor);
    d.same("curves", ra->curveIds.size(), rb->curveIds.size());
    for (size_t k = 0; k < ra->curveIds.size() && k < rb->curveIds.size(); k++)
      d.same("curve", ra->curveIds[k], rb->curveIds[k]);
  }
  Skeleton *sa = a->skeleton, *sb = b->skeleton;
  d.same("rigged", sa != nullptr, sb != nullptr);
  if (sa && sb) {
    d.same("joint slots", sa->joints.size(), sb->joints.size());
    d.same("bone slots", sa->bones.size(), sb->bones.size());
    for (size_t i = 0; d.first.empty() && i < sa->joints.size(); i++) {
      Diff::Scope s(d, "joint " + std::to_string(i));
      SkRatPoint *ja = sa->joints[i], *jb = sb->joints[i];
      d.same("filled", ja != nullptr, jb != nullptr);
      if (!ja || !jb) continue;
      d.same("x", ja->x, jb->x);
      d.same("y", ja->y, jb->y);
      d.same("z", ja->z, jb->z);
      d.same("path", ja->path != nullptr, jb->path != nullptr);
      if (ja->path && jb->path) compareCurve(d, ja->path->curve, jb->path->curve, 0);
    }
    for (size_t i = 0; d.first.empty() && i < sa->bones.size(); i++) {
      Diff::Scope s(d, "bone " + std::to_string(i));
      Bone *ba = sa->bones[i], *bb = sb->bones[i];
      d.same("filled", ba != nullptr, bb != nullptr);
      if (!ba || !bb) continue;
      d.same("joint 1", ba->joint1->id, bb->joint1->id);
      d.same("joint 2", ba->joint2->id, bb->joint2->id);
      for (int k = 0; k < 6; k++) d.same("param", ba->params[k], bb->params[k]);
    }
  }
  // Layer trees, node by node in pre-order.
  std::vector<LayerNode*> pa{a->layers.getRoot()}, pb{b->layers.getRoot()};
  int count = 0;
  while (d.first.empty() && !pa.empty() && !pb.empty()) {
    LayerNode *na = pa.back(), *nb = pb.back();
    pa.pop_back();
    pb.pop_back();
    Diff::Scope s(d, "node " + std::to_string(count++));
    d.same("present", na != nullptr, nb != nullptr);
    if (!na || !nb) continue;
    d.same("name", std::string(na->name), std::string(nb->name));
    d.same("flags", na->flags, nb->flags);
    d.same("index", na->index, nb->index);
    pa.push_back(na->next);
    pa.push_back(na->firstChild);
    pb.push_back(nb->next);
    pb.push_back(nb->firstChild);
  }
}

inline void compareBrush(Diff& d, ZVBrush* a, ZVBrush* b) {
  d.same("xs", a->xs, b->xs);
  d.same("ys", a->ys, b->ys);
  d.same("pressures", a->pressures, b->pressures);
  d.same("ends", a->strokeEnds, b->strokeEnds);
  d.same("colours", a->strokeColors, b->strokeColors);
  d.same("large widths", a->strokeMaxWidths, b->strokeMaxWidths);
  d.same("small widths", a->strokeMinWidths, b->strokeMinWidths);
}

// Empty when the two levels hold the same content as a level file stores it
// (not the ids of levels, the names of files or the computed in-betweens).
inline std::string levelDifference(ZVBaseObject* a, ZVBaseObject* b) {
  Diff d;
  d.same("kind", a->kind, b->kind);
  d.same("name", a->name, b->name);
  d.same("flags", a->flags, b->flags);
  d.same("tween scale", a->tweenScale, b->tweenScale);
  d.same("key base", a->keyBase, b->keyBase);
  d.same("timeline", a->timeline, b->timeline);
  d.same("key frames", a->keyFrames.size(), b->keyFrames.size());
  if (!d.first.empty()) return d.first;
  auto* ca = dynamic_cast<ZVCharacterObject*>(a);
  auto* cb = dynamic_cast<ZVCharacterObject*>(b);
  if (ca && cb) {
    d.same("palette", ca->palette.size(), cb->palette.size());
    for (size_t i = 0; i < ca->palette.size() && i < cb->palette.size(); i++)
      compareColor(d, "palette", ca->palette[i], cb->palette[i]);
  }
  for (size_t i = 0; d.first.empty() && i < a->keyFrames.size(); i++) {
    Diff::Scope s(d, "key frame " + std::to_string(i));
    ZVBaseFrame *fa = a->keyFrames[i], *fb = b->keyFrames[i];
    d.same("key id", fa->keyId, fb->keyId);
    d.same("flags", fa->flags, fb->flags);
    if (auto* x = dynamic_cast<ZVCameraFrame*>(fa)) {
      auto* y = static_cast<ZVCameraFrame*>(fb);
      d.same("x", x->x, y->x);
      d.same("y", x->y, y->y);
      d.same("rotation", x->rotation, y->rotation);
      d.same("zoom", x->zoom, y->zoom);
    } else if (auto* x = dynamic_cast<ZVRasterFrame*>(fa)) {
      auto* y = static_cast<ZVRasterFrame*>(fb);
      d.same("image", x->imageId, y->imageId);
      d.same("x", x->x, y->x);
      d.same("y", x->y, y->y);
      d.same("scale x", x->scaleX, y->scaleX);
      d.same("scale y", x->scaleY, y->scaleY);
      d.same("rotation", x->rotation, y->rotation);
    } else if (auto* x = dynamic_cast<ZVPencilFrame*>(fa)) {
      compareBrush(d, x->brush, static_cast<ZVPencilFrame*>(fb)->brush);
    } else if (auto* x = dynamic_cast<ZVCharacterFrame*>(fa)) {
      compareCleanupFrame(d, x, static_cast<ZVCharacterFrame*>(fb));
    }
  }
  return d.first;
}

}  // namespace levelfiles

namespace levelfiles {

// A clean-up level of `frames` keys (one in-between between keys), each with
// `curves` curves of `points` control points on the 1/64 grid and a region
// over every fourth pair of curves; seed varies the shapes. About
// 60 + 60 points bytes per curve in the file.
inline ZVCharacterObject* makeLargeCleanupLevel(int id, int frames, int curves, int points,
                                                unsigned seed) {
  ZVCharacterObject* level = new ZVCharacterObject(id);
  unsigned state = seed * 2654435761u + 1;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) & 0xffff;
  };
  for (int f = 0; f < frames; f++) {
    if (f > 0) {
      ZVBaseFrame* added = level->getNewFrame();
      level->addKeyFrame(added);
      level->insertKeyFrame(added->keyId, level->getLength() + 1);
    }
    ZVCharacterFrame* frame = charscenes::key(*level, f);
    for (int c = 0; c < curves; c++) {
      Pts pts;
      for (int i = 0; i < points; i++) pts.push_back({next() / 64.0, next() / 64.0});
      BSpline* curve = makeCurve(pts);
      for (int i = 0; i < points; i++) curve->points[i].width = 1.0 + (next() & 7) / 8.0;
      curve->lineColor.setValues(next() & 255, next() & 255, next() & 255, 255);
      frame->addBSplineNoLayers(curve);
    }
    for (int c = 0; c + 1 < curves; c += 8) {
      BSRegion* r = new BSRegion(-1, 0, 0, next() & 255, 100, 200, 255);
      r->addCurve(c);
      r->addCurve(c + 1);
      frame->regions.push_back(r);
      r->id = static_cast<int>(frame->regions.size()) - 1;
    }
    frame->layers.initializeTree();
  }
  return level;
}

}  // namespace levelfiles
