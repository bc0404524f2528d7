// Clean-up key frame: flags, box selection, transforms, deletion, the clipboard
// records and the relation between curves and bones.
// - Request words name element kinds in their low nine bits (flags.h); 0x4000
//   limits a request to selected elements.
// - Locked elements (0x20000) are never picked; locked and invalid (0x40000)
//   elements are never moved.
// - Bone ids stored on curves come from files and edits: they are looked up
//   through getBone, which answers null for any id the skeleton lacks.
#include "model/character_frame.h"

#include <cfloat>
#include <cstdio>

namespace {

constexpr unsigned skeleton_kinds = kind_bones | kind_joints | kind_paths;  // 0x1c0
constexpr unsigned unmovable = flag_locked | flag_invalid;

bool isSelected(unsigned flags) { return (flags & flag_selected) != 0; }

}  // namespace

// ---- Bounding box and flags ----------------------------------------------------

void ZVCharacterFrame::updateBBox() {
  minX = minY = DBL_MAX;
  maxX = maxY = -DBL_MAX;
  for (BSpline* c : curves) {
    if (!c) continue;
    double x0, y0, x1, y1;
    c->getBoundingBox(&x0, &y0, &x1, &y1);
    if (x0 < minX) minX = x0;
    if (y0 < minY) minY = y0;
    if (x1 > maxX) maxX = x1;
    if (y1 > maxY) maxY = y1;
  }
}

void ZVCharacterFrame::addFlag(unsigned word) {
  if (word & kind_frame) flags |= word;
  for (BSpline* c : curves) {
    if (!c) continue;
    if (word & kind_curves) c->flags |= word;
    if (word & kind_points)
      for (int i = 0; i < c->numKnots - 2; ++i) c->points[i].flags |= word;
  }
  if (word & kind_regions)
    for (BSRegion* r : regions)
      if (r) r->flags |= word;
  if (skeleton && (word & skeleton_kinds)) skeleton->addFlag(word);
}

void ZVCharacterFrame::deFlag(unsigned word) {
  if (word & kind_frame) flags &= ~word;
  for (BSpline* c : curves) {
    if (!c) continue;
    if (word & kind_curves) c->flags &= ~word;
    if (word & kind_points)
      for (int i = 0; i < c->numKnots - 2; ++i) c->points[i].flags &= ~word;
  }
  if (word & kind_regions)
    for (BSRegion* r : regions)
      if (r) r->flags &= ~word;
  if (skeleton && (word & skeleton_kinds)) skeleton->deFlag(word);
}

// ---- Selection and transforms --------------------------------------------------

unsigned ZVCharacterFrame::boxSelect(double x1, double y1, double x2, double y2, unsigned word,
                                     int* id) {
  int unused = -1;
  if (!id) id = &unused;  // callers that only want the kinds hit
  const bool firstHit = (word & word_first_hit) != 0;
  unsigned result = 0;
  if (word & (kind_curves | kind_points)) {
    for (BSpline* c : curves) {
      if (!c || (c->flags & flag_locked)) continue;
      result |= static_cast<unsigned>(c->boxSelect(x1, y1, x2, y2, word, id));
      if (firstHit && result) return result;
    }
  }
  if (word & kind_regions) {
    for (BSRegion* r : regions) {
      if (!r || (r->flags & unmovable)) continue;
      // The outline as the curves stand now, not as last drawn: a line moved
      // or bent since then moves the region's edges and corner cuts.
      r->updateSegPts(1.0, this, 0.0, 0.0);
      result |= static_cast<unsigned>(r->boxSelect(x1, y1, x2, y2, word, id));
      if (firstHit && result) return result;
    }
  }
  if (skeleton && (word & skeleton_kinds))
    result |= static_cast<unsigned>(skeleton->boxSelect(x1, y1, x2, y2, word, id));
  return result;
}

void ZVCharacterFrame::transform(double x, double y, double a, double b, unsigned word) {
  if (word & (kind_curves | kind_points))
    for (BSpline* c : curves)
      if (c && !(c->flags & unmovable)) c->transform(x, y, a, b, word);
  if (word & kind_regions)
    for (BSRegion* r : regions)
      if (r && !(r->flags & unmovable)) r->transform(x, y, a, b, word, this);
  if (skeleton && (word & skeleton_kinds)) skeleton->transform(x, y, a, b, word);
}

// ---- Deletion and the clipboard --------------------------------------------------

void ZVCharacterFrame::deleteRegionWithoutNode(int i) {
  BSRegion* region = regions[i];
  for (int curve : region->curveIds) {
    if (!getCurve(curve)) continue;  // a missing curve needs no node
    char name[layer_name_size];
    std::snprintf(name, sizeof name, "l%d", curve + 1);
    offerNode(kind_curves, curve, name);  // refused when it has one or another region covers it
  }
  setRegion(static_cast<unsigned>(i), nullptr);
}

void ZVCharacterFrame::deleteElements(unsigned word) {
  if (!(word & flag_selected)) return;  // only selected elements are ever deleted
  if (word & kind_curves) {
    for (size_t i = 0; i < curves.size(); ++i) {
      if (!curves[i] || !isSelected(curves[i]->flags)) continue;
      delete curves[i];
      curves[i] = nullptr;
      clearNumber(i);  // bound-checked: drawOrder may be shorter than the curves
    }
  }
  if (word & kind_regions) {
    std::vector<int> selected;
    for (size_t i = 0; i < regions.size(); ++i)
      if (regions[i] && isSelected(regions[i]->flags)) selected.push_back(static_cast<int>(i));
    // A plain tree deletes them all from one set of lookups; any other goes
    // region by region.
    if (!selected.empty() && !layers.deleteRegions(selected, levelId)) {
      for (size_t i = 0; i < regions.size(); ++i) {
      if (!regions[i] || !isSelected(regions[i]->flags)) continue;
      const int slot = static_cast<int>(i);
      if (layers.findNode(kind_regions, slot, levelId))
        layers.removeNodeAndData(kind_regions, slot, levelId);
      else
        deleteRegionWithoutNode(slot);  // a region missing from the tree is still deleted
      }
    }
  }
  if (skeleton && (word & skeleton_kinds)) skeleton->deleteElements(word);
  layers.cleanUpNodes();
}

void ZVCharacterFrame::copySelected(std::vector<ZVCopyElement>& out) {
  for (size_t i = 0; i < curves.size(); ++i) {
    BSpline* c = curves[i];
    if (!c || !isSelected(c->flags)) continue;
    ZVCopyElement e;
    e.levelId = levelId;
    e.keyId = keyId;
    e.index = c->id;
    e.kind = static_cast<int>(kind_curves);
    out.push_back(e);
  }
}

// ---- Bones -------------------------------------------------------------------------

Bone* ZVCharacterFrame::getBone(int i) {
  if (!skeleton || i < 0 || i >= static_cast<int>(skeleton->bones.size())) return nullptr;
  return skeleton->bones[i];
}

SkRatPoint* ZVCharacterFrame::getJoint(int i) {
  if (!skeleton || i < 0 || i >= static_cast<int>(skeleton->joints.size())) return nullptr;
  return skeleton->joints[i];
}

SkRatPoint** ZVCharacterFrame::getSkeletonJointBegin() {
  return skeleton ? skeleton->joints.data() : nullptr;
}

SkRatPoint** ZVCharacterFrame::getSkeletonJointEnd() {
  return skeleton ? skeleton->joints.data() + skeleton->joints.size() : nullptr;
}

void ZVCharacterFrame::matchCurvesToBones(unsigned /*word*/) {
  if (!skeleton) return;  // no bones to match
  std::vector<int> selected;
  for (size_t i = 0; i < skeleton->bones.size(); ++i)
    if (skeleton->bones[i] && isSelected(skeleton->bones[i]->flags))
      selected.push_back(static_cast<int>(i));
  for (BSpline* c : curves)
    if (c && isSelected(c->flags)) c->copyBoneList(selected);
}

void ZVCharacterFrame::removeBoneAddToSelectedCurves(int bone) {
  if (!skeleton) return;  // no bones to relate
  const bool exists = getBone(bone) != nullptr;
  for (BSpline* c : curves) {
    if (!c) continue;
    if (isSelected(c->flags) && exists)
      c->addBone(bone);
    else
      c->removeBone(bone);
  }
}

void ZVCharacterFrame::selectCurvesFromBone(int bone) {
  for (BSpline* c : curves) {
    if (!c || (c->flags & flag_invalid)) continue;
    for (int id : c->boneIds)
      if (id == bone) {
        c->flags |= flag_selected;
        break;
      }
  }
}

void ZVCharacterFrame::copyCurveBoneRelation(ZVCharacterFrame* src) {
  if (!src || src == this) return;  // clearing the own lists would lose the source's
  if (!skeleton || !src->skeleton) return;
  for (size_t i = 0; i < curves.size(); ++i) {
    BSpline* c = curves[i];
    if (!c) continue;
    c->boneIds.clear();
    BSpline* from = src->getCurve(static_cast<int>(i));
    if (!from) continue;
    for (int id : from->boneIds)
      if (getBone(id)) c->addBone(id);
  }
}
