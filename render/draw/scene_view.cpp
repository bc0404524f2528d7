#include "render/draw/scene_view.h"

namespace sceneview {

namespace {

bool element(Scene* s, int pos, int i, int keyOnly, bool fromBack, SceneElement* out) {
  if (!s) return false;
  return s->getLayerElement(&out->levelId, &out->kind, &out->index, &out->element, pos, i,
                            keyOnly, i == 0, fromBack) != 0;
}

}  // namespace

bool elementFromBack(Scene* s, int pos, int i, int keyOnly, SceneElement* out) {
  return element(s, pos, i, keyOnly, true, out);
}

bool elementFromFront(Scene* s, int pos, int i, int keyOnly, SceneElement* out) {
  return element(s, pos, i, keyOnly, false, out);
}

int elementCount(Scene* s) { return s ? static_cast<int>(s->elements.size()) : 0; }

}  // namespace sceneview
