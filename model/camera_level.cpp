// Camera key frames and levels: construction, copies and the linear in-between.
#include "model/camera_level.h"

#include <cstdio>

namespace {

// Centre of the open scene's drawing area, (0, 0) without a scene.
void sceneCentre(double* outX, double* outY) {
  ModelHost& host = modelHost();
  bool has = host.hasScene();
  *outX = has ? host.width() / 2.0 : 0.0;
  *outY = has ? host.height() / 2.0 : 0.0;
}

}  // namespace

// ---- ZVCameraFrame -------------------------------------------------------------

ZVCameraFrame::ZVCameraFrame(int levelId) : ZVBaseFrame(levelId) {
  kind = level_kind_camera;
  resetCamera();
}

ZVCameraFrame::ZVCameraFrame(int levelId, const ZVCameraFrame* source) : ZVBaseFrame(levelId) {
  kind = level_kind_camera;
  if (!source) {  // nothing to copy: a new frame
    resetCamera();
    return;
  }
  keyId = source->keyId;
  flags = source->flags;
  x = source->x;
  y = source->y;
  rotation = source->rotation;
  zoom = source->zoom;
}

ZVBaseFrame* ZVCameraFrame::getCopy() { return new ZVCameraFrame(levelId, this); }

void ZVCameraFrame::resetCamera() {
  sceneCentre(&x, &y);
  rotation = 0.0;
  zoom = 1.0;
}

// ---- ZVCameraObject --------------------------------------------------------------

ZVCameraObject::ZVCameraObject(int id) : ZVTweenedObject(id, camera_interp_linear) {
  addNewKeyAt(0);  // one empty key frame at position 0
}

ZVCameraObject::ZVCameraObject(int id, FILE* file) : ZVTweenedObject(id, camera_interp_linear) {
  loadOnMaking(file);
}

ZVCameraObject::ZVCameraObject(int id, ZVCameraObject* source)
    : ZVTweenedObject(id, camera_interp_linear) {
  // Defaults first, so that a refused source still leaves a sound camera level.
  copy(source);
}

int ZVCameraObject::loadFptr(FILE* file) { return loadTypeCamera(file); }

int ZVCameraObject::saveFptr(FILE* file) { return saveTypeCamera(file); }

int ZVCameraObject::interpFrames(ZVCameraFrame* a, ZVCameraFrame* b, double t) {
  setupInterp(a, b);
  if (!isBlendMode(interpMode)) return 0;
  double s = 1.0 - t;
  interpFrame->rotation = s * a->rotation + t * b->rotation;
  interpFrame->zoom = s * a->zoom + t * b->zoom;
  interpFrame->x = s * a->x + t * b->x;
  interpFrame->y = s * a->y + t * b->y;
  return 1;
}
