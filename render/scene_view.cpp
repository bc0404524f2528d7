#include "render/scene_view.h"

namespace sceneview {

namespace {

ZVBaseObject* levelOfKind(Scene* s, int levelId, int kind) {
  if (!s) return nullptr;
  ZVBaseObject* level = s->getBaseObject(levelId);
  return level && level->kind == kind ? level : nullptr;
}

ZVBaseFrame* frameAt(ZVBaseObject* level, int pos, int keyOnly) {
  if (!level) return nullptr;
  return keyOnly ? level->getKeyFrameFromTimeline(pos) : level->getFrameFromTimeline(pos);
}

}  // namespace

int elementCount(Scene* s) { return s ? static_cast<int>(s->elements.size()) : 0; }

bool elementFromFront(Scene* s, int /*pos*/, int i, int /*keyOnly*/, SceneElement* out) {
  if (i < 0 || i >= elementCount(s)) return false;
  *out = s->elements[i];
  return true;
}

bool elementFromBack(Scene* s, int pos, int i, int keyOnly, SceneElement* out) {
  return elementFromFront(s, pos, elementCount(s) - 1 - i, keyOnly, out);
}

ZVCharacterFrame* characterFrame(Scene* s, int levelId, int pos, int keyOnly) {
  return dynamic_cast<ZVCharacterFrame*>(
      frameAt(levelOfKind(s, levelId, level_kind_cleanup), pos, keyOnly));
}

ZVPencilFrame* pencilFrame(Scene* s, int levelId, int pos, int keyOnly) {
  return dynamic_cast<ZVPencilFrame*>(
      frameAt(levelOfKind(s, levelId, level_kind_pencil), pos, keyOnly));
}

ZVRasterFrame* rasterFrame(Scene* s, int levelId, int pos, int keyOnly) {
  return dynamic_cast<ZVRasterFrame*>(
      frameAt(levelOfKind(s, levelId, level_kind_image), pos, keyOnly));
}

void cameraInfo(Scene* s, int pos, double* x, double* y, double* rotationDeg, double* zoom) {
  *x = s ? s->width / 2.0 : 0.0;
  *y = s ? s->height / 2.0 : 0.0;
  *rotationDeg = 0.0;
  *zoom = 1.0;
  if (!s) return;
  for (ZVBaseObject* level : s->levels) {
    if (!level || level->kind != level_kind_camera) continue;
    // Only the first camera level counts.
    if (auto* frame = dynamic_cast<ZVCameraFrame*>(level->getFrameFromTimeline(pos))) {
      *x = frame->x;
      *y = frame->y;
      *rotationDeg = frame->rotation;
      *zoom = frame->zoom;
    }
    return;
  }
}

BSpline* sourceCurve(Scene* s) {
  if (!s) return nullptr;
  ZVBaseObject* level = s->getCurrBaseObject();
  if (!level || level->kind != level_kind_cleanup) return nullptr;
  auto* key = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(s->srcPos));
  if (!key || s->promptId < 0 || s->promptId >= key->getNumCurveSlots()) return nullptr;
  return key->getCurve(s->promptId);
}

}  // namespace sceneview
