// Edits of the current clean-up level that spread one key frame's regions,
// layers, skeleton and curve-bone relation over the level, and the clipboard
// of copied curves.
// - The clipboard holds references (level id, key id, slot), resolved when
//   pasted, as the elements are then.
// - Paste into another key of the source level puts each copy into its
//   source's slot; into the source key itself or into another level the
//   copies are appended, so unrelated curves are never overwritten.
#include <cstdio>

#include "model/scene.h"

namespace {

// Calls fn for every key frame of the level other than reference; a null entry
// of the key list prints message and is skipped.
template <typename Fn>
void forOtherKeyFrames(ZVCharacterObject* level, ZVCharacterFrame* reference,
                       const char* message, Fn fn) {
  for (ZVBaseFrame* frame : level->keyFrames) {
    if (!frame) {
      std::printf("%s\n", message);
      continue;
    }
    if (frame != reference) fn(static_cast<ZVCharacterFrame*>(frame));
  }
}

}  // namespace

int Scene::addNewCurveToCurr(BSpline* curve, bool numbered) {
  ZVCharacterFrame* frame = getCurrCharacterFrame();
  if (!frame || !curve) return 0;
  if (frame->getNumCurveSlots() >= frame_max_slots) {
    modelHost().cannotPerform(too_many_lines_message);
    return 0;  // the curve stays the caller's
  }
  if (!frame->addCurve(curve, numbered)) return 0;  // held already
  elementsDirty = true;
  currObject->resetInterp();
  return 1;
}

int Scene::addRegionToCurr(BSRegion* region) {
  ZVCharacterFrame* frame = getCurrCharacterFrame();
  if (!frame || !region) return 0;
  if (frame->getNumRegionSlots() >= frame_max_slots) {
    modelHost().cannotPerform(too_many_shapes_message);
    return 0;  // the region stays the caller's
  }
  frame->addRegion(region);
  copyCurrRegionsToAllFrames();
  elementsDirty = true;
  currObject->resetInterp();
  return 1;
}

void Scene::copyCurrRegionsToAllFrames() {
  if (ZVCharacterObject* level = getCurrCharacterObject()) level->makeAllRegionsSame(dstPos);
  elementsDirty = true;
}

void Scene::copyCurrLayersToAll() {
  ZVCharacterObject* level = getCurrCharacterObject();
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (!level || !key) return;
  forOtherKeyFrames(level, key,
                    "ERROR in EditGLCanvas::copyLayersToAll(): Null frame found in object's key "
                    "frame list",
                    [&](ZVCharacterFrame* f) { f->layers.copy(&key->layers, level->id); });
  elementsDirty = true;
}

void Scene::copyCurrSkeletonToAllFrames() {
  ZVCharacterObject* level = getCurrCharacterObject();
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (!level || !key || !key->skeleton) return;
  forOtherKeyFrames(level, key,
                    "ERROR in EditGLCanvas::copyCurrSkeletonToAllFrames(): Null frame found in "
                    "object's key frame list",
                    [&](ZVCharacterFrame* f) {
                      f->copySkeleton(key->skeleton);
                      f->copyCurveBoneRelation(key);
                    });
  // Every key's joints moved: the paths follow (ends with resetInterp).
  level->fixAllPaths();
  elementsDirty = true;
}

void Scene::copyCurrBoneCurveRelationToAllFrames() {
  ZVCharacterObject* level = getCurrCharacterObject();
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (!level || !key) return;
  forOtherKeyFrames(level, key,
                    "ERROR in EditGLCanvas::copyCurveBoneRelationToAll(): Null frame found in "
                    "object's key frame list",
                    [&](ZVCharacterFrame* f) { f->copyCurveBoneRelation(key); });
  level->resetInterp();
  elementsDirty = true;
}

void Scene::fitCurrSkeletonToAllFrames() {
  ZVCharacterObject* level = getCurrCharacterObject();
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (!level || !key || !key->skeleton) return;
  forOtherKeyFrames(level, key,
                    "ERROR in EditGLCanvas::fitCurrSkeletonToAllFrames(): Null frame found in "
                    "object's key frame list",
                    [&](ZVCharacterFrame* f) { level->fitSkeleton(key, f); });
  elementsDirty = true;
}

// ---- Clipboard -------------------------------------------------------------------

void Scene::copySelected() {
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (!key) return;
  // Gathered aside: running out of memory half way keeps the old clipboard
  // whole rather than a part of the new selection.
  std::vector<ZVCopyElement> copied;
  key->copySelected(copied);
  clipboard.swap(copied);
  setDstPos(dstPos);
}

void Scene::paste() {
  ModelHost& host = modelHost();
  if (clipboard.empty()) {
    host.setStatusText("Nothing to paste.");
    return;
  }
  if (!currObject) {
    host.setStatusText("You cannot not paste here.");
    return;
  }
  if (dstIsTween) {
    pushActionCurr();
    currObject->tweenToKey(dstPos);
    setDstPos(dstPos);
    host.updateTimingWindow(0);
  }
  ZVBaseFrame* key = getCurrBaseKeyFrame();
  pushActionCurr();
  if (!key) {
    update(0);
    if (dstPos < 0 || dstPos >= timeLength || !currObject->addNewKeyAt(dstPos)) {
      host.setStatusText("Paste does not work here.");
      return;
    }
    update(1);
    host.updateTimingWindow(0);
  }
  host.setStatusText(pasteCopied() > 0 ? "Copied items were pasted." : "Nothing was pasted.");
  host.updateEditWindow(0);
  host.updateLayerWindow();
}

int Scene::pasteCopied() {
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (clipboard.empty() || !key) return 0;
  deFlag(flag_selected | kind_curves);
  int pasted = 0;
  // Each copy goes into its slot at once (only the layer nodes wait for the
  // batch's end), so each record's source is looked up as the copies before
  // it left the frames.
  CurvePlacer batch(key);
  // Records of one copy share their key frame: found once, not once per record.
  ZVCharacterFrame* from = nullptr;
  for (const ZVCopyElement& record : clipboard) {
    if (record.kind != static_cast<int>(kind_curves)) continue;
    if (!from || from->levelId != record.levelId || from->keyId != record.keyId)
      from = getCharacterFrame(record.levelId, record.keyId);
    BSpline* source = from ? from->getCurve(record.index) : nullptr;
    if (!source) continue;
    auto* copy = new BSpline(source);
    copy->flags |= flag_selected;
    if (record.levelId == key->levelId && record.keyId != key->keyId) {
      batch.replace(copy, record.index);
    } else if (!batch.add(copy)) {
      delete copy;  // the key frame is full: the rest would be refused too
      modelHost().cannotPerform(too_many_lines_message);
      break;
    }
    ++pasted;
  }
  batch.finish();
  elementsDirty = true;
  modelHost().setSelectionBoxActive(setupSelectionBox());
  currObject->resetInterp();
  return pasted;
}
