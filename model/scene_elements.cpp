// The scene's flattened element list, the lookups that reach a frame, curve or
// region of any level at any position, and the requests passed to all levels.
// - The list holds, for one (position, keyOnly), every drawable element in
//   front-to-back order: levels in list order; within a clean-up level its
//   key frame's layer tree in pre-order (group nodes give none); one entry
//   for an image or pencil level with a key at or before the position.
// - It is rebuilt only when marked dirty (position moves, element and level
//   edits), asked for another (position, keyOnly) than it was built for, or
//   when a level has deleted an in-between frame since (in_between_releases).
// - Each clean-up level's frame is fetched once per rebuild; its cached blend
//   is forgotten first, so edits the blend reads live show at once.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <vector>

#include "model/memory_room.h"
#include "model/scene.h"

namespace {

constexpr unsigned pencil_entry_kind = disp_pencil;
constexpr unsigned image_entry_kind = kind_image_frame;
// Elements that count for the selection box: selected, neither locked nor invalid.
bool isSelectedForBox(unsigned flags) {
  return (flags & flag_selected) && !(flags & (flag_locked | flag_invalid));
}

void unite(double x0, double y0, double x1, double y1, double* minX, double* minY,
           double* maxX, double* maxY) {
  *minX = std::min(*minX, x0);
  *minY = std::min(*minY, y0);
  *maxX = std::max(*maxX, x1);
  *maxY = std::max(*maxY, y1);
}

template <typename Frame>
Frame* frameOfKind(ZVBaseObject* level, int kind, int pos, int keyOnly) {
  if (!level || level->kind != kind) return nullptr;
  ZVBaseFrame* frame =
      keyOnly ? level->getKeyFrameFromTimeline(pos) : level->getFrameFromTimeline(pos);
  return dynamic_cast<Frame*>(frame);
}

}  // namespace

// ---- The list ----------------------------------------------------------------

int Scene::getLayerElement(int* levelId, unsigned* kind, int* index, void** element, int pos,
                           int i, int keyOnly, int checkKeys, bool reversed) {
  if (checkKeys && !elementsDirty) {
    for (ZVBaseObject* level : levels) {
      if (!level || level->kind != level_kind_cleanup || (level->flags & flag_hidden)) continue;
      if (level->setLayerKey(pos)) {
        elementsDirty = true;
        break;
      }
    }
  }
  if (elementsStale(pos, keyOnly)) setupLayers(pos, keyOnly);
  int count = static_cast<int>(elements.size());
  if (i < 0 || i >= count) return 0;
  if (reversed) i = count - 1 - i;
  const SceneElement& e = elements[i];
  *levelId = e.levelId;
  *kind = e.kind;
  *index = e.index;
  *element = e.element;
  return 1;
}

int Scene::getNumLayerElements(int pos, int keyOnly) {
  if (elementsStale(pos, keyOnly)) setupLayers(pos, keyOnly);
  return static_cast<int>(elements.size());
}

bool Scene::elementsStale(int pos, int keyOnly) const {
  return elementsDirty || pos != elementsPos || keyOnly != elementsKeyOnly ||
         elementsReleases != in_between_releases;
}

void Scene::setupLayers(int pos, int keyOnly) {
  CommandRoom room;  // the list and the in-betweens leave the program's room
  for (ZVBaseObject* level : levels) {
    if (!level) {
      std::printf("Error in Scene::getLayerElement(). NULL object in scene.\n");
      return;
    }
  }
  elements.clear();
  for (ZVBaseObject* level : levels) {
    if (level->kind != level_kind_cleanup) continue;
    auto* key = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(pos));
    if (!key) continue;
    key->layers.cleanUpNodes();
    key->layers.unMarkAll();
  }
  for (ZVBaseObject* level : levels) {
    ZVBaseFrame* key = level->getKeyFrameFromTimeline(pos);
    if (!key) continue;
    switch (level->kind) {
      case level_kind_cleanup: {
        static_cast<ZVCharacterObject*>(level)->forgetBlend();
        ZVCharacterFrame* shown = getCharacterFrame(level->id, pos, keyOnly);
        appendTreeEntries(static_cast<ZVCharacterFrame*>(key)->layers.getRoot(), shown);
        break;
      }
      case level_kind_image:
        elements.push_back(
            {level->id, image_entry_kind, getImageIDFromTimeline(level->id, pos, keyOnly), nullptr});
        break;
      case level_kind_pencil:
        elements.push_back({level->id, pencil_entry_kind, -1, nullptr});
        break;
      default: break;
    }
  }
  // Read after the walk: a level whose in-between ran out of memory during
  // it gave its entries no element, and the entries taken before stay sound.
  elementsPos = pos;
  elementsKeyOnly = keyOnly;
  elementsReleases = in_between_releases;
  elementsDirty = false;
}

void Scene::setupLayersRec(int pos, LayerNode* node, int keyOnly) {
  if (!node) return;
  appendTreeEntries(node, getCharacterFrame(node->levelId, pos, keyOnly));
}

void Scene::appendTreeEntries(LayerNode* node, ZVCharacterFrame* frame) {
  // Pre-order over node, its descendants and its later siblings, on an explicit
  // stack: trees read from files may nest deeper than the call stack allows.
  std::vector<LayerNode*> stack;
  if (node) stack.push_back(node);
  while (!stack.empty()) {
    LayerNode* n = stack.back();
    stack.pop_back();
    if (n->next) stack.push_back(n->next);
    if (n->firstChild) stack.push_back(n->firstChild);
    if (!(n->flags & kind_layer_elements)) continue;
    void* element = nullptr;
    if (frame) {
      if (n->flags & kind_curves)
        element = frame->getCurve(n->index);
      else if (n->index >= 0 && n->index < frame->getNumRegionSlots())
        element = frame->getRegion(n->index);
    }
    elements.push_back({n->levelId, n->flags, n->index, element});
  }
}

// ---- Lookups -------------------------------------------------------------------

ZVCharacterFrame* Scene::getCharacterFrame(int levelId, int pos, int keyOnly) {
  return frameOfKind<ZVCharacterFrame>(getBaseObject(levelId), level_kind_cleanup, pos, keyOnly);
}

ZVPencilFrame* Scene::getPencilFrame(int levelId, int pos, int keyOnly) {
  return frameOfKind<ZVPencilFrame>(getBaseObject(levelId), level_kind_pencil, pos, keyOnly);
}

ZVRasterFrame* Scene::getRasterFrame(int levelId, int pos, int keyOnly) {
  return frameOfKind<ZVRasterFrame>(getBaseObject(levelId), level_kind_image, pos, keyOnly);
}

ZVCharacterFrame* Scene::getCharacterFrame(int levelId, int keyId) {
  ZVBaseObject* level = getBaseObject(levelId);
  if (!level || level->kind != level_kind_cleanup) return nullptr;
  return dynamic_cast<ZVCharacterFrame*>(level->getKeyFrame(keyId));
}

int Scene::getImageIDFromTimeline(int levelId, int pos, int keyOnly) {
  ZVRasterFrame* frame = getRasterFrame(levelId, pos, keyOnly);
  return frame ? frame->imageId : -1;
}

BSpline* Scene::getCurve(int levelId, int keyId, int i) {
  ZVCharacterFrame* frame = getCharacterFrame(levelId, keyId);
  return frame ? frame->getCurve(i) : nullptr;
}

BSpline* Scene::getCurve(int levelId, int pos, int i, int keyOnly) {
  ZVCharacterFrame* frame = getCharacterFrame(levelId, pos, keyOnly);
  return frame ? frame->getCurve(i) : nullptr;
}

BSRegion* Scene::getRegion(int levelId, int pos, int i, int keyOnly) {
  ZVCharacterFrame* frame = getCharacterFrame(levelId, pos, keyOnly);
  if (!frame || i < 0 || i >= frame->getNumRegionSlots()) return nullptr;
  return frame->getRegion(i);
}

// ---- Requests to all levels ------------------------------------------------------

void Scene::deleteElements(unsigned word) {
  if (word & kind_any) {
    promptId = -1;
    elementsDirty = true;
    for (ZVBaseObject* level : levels)
      if (level->kind == level_kind_cleanup)
        static_cast<ZVCharacterObject*>(level)->deleteElements(word);
  }
  modelHost().setSelectionBoxActive(setupSelectionBox());
}

int Scene::transform(double x, double y, double a, double b, unsigned word) {
  // A drag sends many requests: the status line, not a box, says why one stops.
  if (!transformStaysInReach(x, y, a, b, word)) {
    modelHost().setStatusText(out_of_reach_message);
    return 0;
  }
  for (ZVBaseObject* level : levels) {
    if (level->flags & (flag_hidden | flag_locked)) continue;
    if (level->kind == level_kind_cleanup)
      static_cast<ZVCharacterObject*>(level)->transform(x, y, a, b, word);
    else if (level->kind == level_kind_image)
      static_cast<ZVRasterObject*>(level)->transform(x, y, a, b, word);
  }
  elementsDirty = true;
  return 1;
}

void Scene::matchCurvesToBones(unsigned word) {
  for (ZVBaseObject* level : levels)
    if (level->kind == level_kind_cleanup)
      static_cast<ZVCharacterObject*>(level)->matchCurvesToBones(word);
}

void Scene::cleanUpLayers() {
  for (ZVBaseObject* level : levels)
    if (level->kind == level_kind_cleanup)
      static_cast<ZVCharacterObject*>(level)->cleanUpLayers(dstPos);
  elementsDirty = true;
}

void Scene::fixAllPaths() {
  for (ZVBaseObject* level : levels)
    if (level->kind == level_kind_cleanup) static_cast<ZVCharacterObject*>(level)->fixAllPaths();
  elementsDirty = true;
}

int Scene::getCurrSelBBox(double* minX, double* minY, double* maxX, double* maxY) {
  *minX = *minY = DBL_MAX;
  *maxX = *maxY = -DBL_MAX;
  if (ZVCharacterFrame* frame = getCurrCharacterKeyFrame()) {
    for (BSpline* c : frame->curves) {
      if (!c || !isSelectedForBox(c->flags)) continue;
      c->calcBBox();
      double x0, y0, x1, y1;
      c->getBoundingBox(&x0, &y0, &x1, &y1);
      unite(x0, y0, x1, y1, minX, minY, maxX, maxY);
    }
    for (BSRegion* r : frame->regions) {
      if (!r || !isSelectedForBox(r->flags)) continue;
      double x0, y0, x1, y1;
      r->getBoundingBox(&x0, &y0, &x1, &y1, frame);
      unite(x0, y0, x1, y1, minX, minY, maxX, maxY);
    }
    if (frame->skeleton) {
      for (SkRatPoint* j : frame->skeleton->joints)
        if (j && isSelectedForBox(j->flags)) unite(j->x, j->y, j->x, j->y, minX, minY, maxX, maxY);
    }
  }
  ZVRasterFrame* picture = getCurrRasterKeyFrame();
  if (picture && picture->imageId >= 0 && isSelectedForBox(picture->flags)) {
    double x0, y0, x1, y1;
    picture->getBBox(&x0, &y0, &x1, &y1);
    unite(x0, y0, x1, y1, minX, minY, maxX, maxY);
  }
  return *minX != DBL_MAX ? 1 : 0;
}

void Scene::getCameraInfo(int pos, double* x, double* y, double* rotation, double* zoom) {
  *x = width / 2.0;
  *y = height / 2.0;
  *rotation = 0.0;
  *zoom = 1.0;
  auto first = std::find_if(levels.begin(), levels.end(),
                            [](ZVBaseObject* l) { return l->kind == level_kind_camera; });
  if (first == levels.end()) return;
  auto* frame = dynamic_cast<ZVCameraFrame*>((*first)->getFrameFromTimeline(pos));
  if (!frame) return;
  *x = frame->x;
  *y = frame->y;
  *rotation = frame->rotation;
  *zoom = frame->zoom;
}
