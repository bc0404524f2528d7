// Clean-up levels: construction, copies, clearing, whole-level edits and queries.
#include <cstdio>
#include <string>

#include "model/character_frame.h"
#include "model/character_level.h"

namespace {

ZVCharacterFrame* asCharacter(ZVBaseFrame* f) { return dynamic_cast<ZVCharacterFrame*>(f); }

// The frame has joints that a transform with word moves (Skeleton::transform).
bool movesJoints(ZVCharacterFrame* frame, unsigned word) {
  if (!(word & kind_joints) || !frame->skeleton) return false;
  for (SkRatPoint* j : frame->skeleton->joints)
    if (j && !(j->flags & flag_invalid) && (!(word & flag_selected) || (j->flags & flag_selected)))
      return true;
  return false;
}

void deleteCurves(std::vector<BSpline*>& list) {
  for (BSpline* c : list) delete c;
  list.clear();
}

}  // namespace

// ---- Making, copying, clearing ------------------------------------------------

ZVCharacterObject::ZVCharacterObject(int id) : ZVTweenedObject(id, character_interp_skeletal) {
  addNewKeyAt(0);  // one empty key frame at position 0
}

ZVCharacterObject::ZVCharacterObject(int id, FILE* file)
    : ZVTweenedObject(id, character_interp_skeletal) {
  loadOnMaking(file);
}

ZVCharacterObject::ZVCharacterObject(int id, ZVCharacterObject* src)
    : ZVTweenedObject(id, character_interp_skeletal) {
  // Defaults first, so that a refused source still leaves a sound level.
  copy(src);
}

ZVCharacterObject::~ZVCharacterObject() { clearAll(); }

void ZVCharacterObject::copySettings(const ZVCharacterObject& src) {
  ZVTweenedObject::copySettings(src);
  palette = src.palette;
}

int ZVCharacterObject::loadFptr(FILE* file) { return loadTypeCharacter(file); }

int ZVCharacterObject::saveFptr(FILE* file) { return saveTypeCharacter(file); }

void ZVCharacterObject::clearAll() {
  ZVTweenedObject::clearAll();
  deleteCurves(cacheA);
  deleteCurves(cacheB);
  palette.clear();
}

void ZVCharacterObject::releaseInterp() {
  // The curve caches and the in-between's curves are what a pair of many
  // slots costs; they are made again for the next pair.
  deleteCurves(cacheA);
  deleteCurves(cacheB);
  deleteInterpFrame();
  resetInterp();
}

ZVCharacterFrame* ZVCharacterObject::keyAt(int pos) {
  return asCharacter(getKeyFrameFromTimeline(pos));
}

ZVCharacterFrame* ZVCharacterObject::keyAfter(int pos) {
  return asCharacter(getNextKeyFrameFromTimeline(pos));
}

// ---- Whole-level edits ----------------------------------------------------------

void ZVCharacterObject::transform(double x, double y, double a, double b, unsigned word) {
  bool jointsMoved = false;
  for (ZVBaseFrame* f : keyFrames) {
    ZVCharacterFrame* frame = asCharacter(f);
    if (!frame || (frame->flags & (flag_hidden | flag_locked))) continue;
    frame->transform(x, y, a, b, word);
    jointsMoved = jointsMoved || movesJoints(frame, word);
  }
  // Moved joints take the paths that end on them along (as a load would):
  // what the in-betweens show is then what the file holds. fixAllPaths ends
  // with resetInterp.
  if (jointsMoved)
    fixAllPaths();
  else
    resetInterp();
}

void ZVCharacterObject::deleteElements(unsigned word) {
  if (word & kind_frame_elements) {
    for (ZVBaseFrame* f : keyFrames)
      if (ZVCharacterFrame* frame = asCharacter(f)) frame->deleteElements(word);
  }
  resetInterp();
}

void ZVCharacterObject::matchCurvesToBones(unsigned word) {
  for (ZVBaseFrame* f : keyFrames)
    if (ZVCharacterFrame* frame = asCharacter(f)) frame->matchCurvesToBones(word);
  resetInterp();
}

void ZVCharacterObject::resetAllLayers() {
  for (ZVBaseFrame* f : keyFrames)
    if (ZVCharacterFrame* frame = asCharacter(f)) frame->layers.initializeTree();
}

void ZVCharacterObject::cleanUpLayers(int pos) {
  if (ZVCharacterFrame* frame = keyAt(pos)) frame->layers.cleanUpNodes();
  resetInterp();
}

void ZVCharacterObject::makeAllRegionsSame(int pos) {
  ZVCharacterFrame* ref = nullptr;
  if (pos >= 0) {
    ref = keyAt(pos);
  } else {
    for (ZVBaseFrame* f : keyFrames) {
      ZVCharacterFrame* frame = asCharacter(f);
      if (frame && (!ref || frame->regions.size() > ref->regions.size())) ref = frame;
    }
  }
  if (!ref) return;
  for (ZVBaseFrame* f : keyFrames) {
    ZVCharacterFrame* frame = asCharacter(f);
    if (!frame || frame == ref) continue;
    frame->copyRegions(ref);
    frame->layers.copy(&ref->layers, id);
  }
  resetInterp();
}

// ---- Queries ------------------------------------------------------------------

int ZVCharacterObject::hasValidCurves(int pos) {
  if (pos < 0 || pos >= getLength()) return 0;
  if (timeline[pos] < keyBase) return 1;
  ZVCharacterFrame* frame = keyAt(pos);
  if (!frame) return 0;
  for (BSpline* c : frame->curves)
    if (c && !(c->flags & flag_invalid)) return 1;
  return 0;
}

int ZVCharacterObject::getNumUnorderedCurves(int posA, int posB) {
  ZVCharacterFrame* k = keyAt(posA);
  if (!k) return 0;
  ZVCharacterFrame* l = keyAt(posB);
  int count = 0;
  for (int i = 0; i < static_cast<int>(k->drawOrder.size()); i++) {
    if (k->getDrawOrder(i) < 0) continue;
    if (!l || l->getDrawOrder(i) == draw_order_none) count++;
  }
  return count;
}
