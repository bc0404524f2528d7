// Camera key frames and levels: construction, copies and the linear in-between.
#include "model/camera_level.h"

#include <cstdio>

#include "model/linear_tween.h"

namespace {

// Centre of the open scene's drawing area, (0, 0) without a scene.
void sceneCentre(double* outX, double* outY) {
  ModelHost& host = modelHost();
  bool has = host.hasScene();
  *outX = has ? host.width() / 2.0 : 0.0;
  *outY = has ? host.height() / 2.0 : 0.0;
}

std::string numbered(const char* format, int id) {
  char text[64];
  std::snprintf(text, sizeof text, format, id);
  return text;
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

void ZVCameraObject::setDefaults() {
  kind = level_kind_camera;
  name = "CAMERA";
  fileName = numbered("camera%03d.zvl", id);
  flags = 0;
  if (!interpFrame) interpFrame = new ZVCameraFrame(id);
  interpFrame->flags = 0;
  interpMode = camera_interp_linear;
  keyA = keyB = nullptr;
}

ZVCameraObject::ZVCameraObject(int id) : ZVBaseObject(id) {
  setDefaults();
  addNewKeyAt(0);  // one empty key frame at position 0
}

ZVCameraObject::ZVCameraObject(int id, FILE* file) : ZVBaseObject(id) {
  setDefaults();
  if (!loadFptr(file)) std::printf("Error in loading file\n");
}

ZVCameraObject::ZVCameraObject(int id, ZVCameraObject* source) : ZVBaseObject(id) {
  // Defaults first, so that a refused source still leaves a sound camera level.
  setDefaults();
  copy(source);
}

ZVCameraObject::~ZVCameraObject() { clearAll(); }

int ZVCameraObject::copy(ZVBaseObject* source) {
  ZVCameraObject* camera = dynamic_cast<ZVCameraObject*>(source);
  if (!camera) return 0;
  if (camera == this) return 1;  // clearing first would lose the source
  clearAll();
  copyBase(camera);
  if (!interpFrame) interpFrame = new ZVCameraFrame(id);
  interpFrame->flags = 0;
  interpMode = camera->interpMode;
  name = "CAMERA";
  fileName = numbered("camera_%d.zvl", id);
  return 1;
}

ZVBaseObject* ZVCameraObject::getCopy(int id) { return new ZVCameraObject(id, this); }

ZVBaseFrame* ZVCameraObject::getNewFrame() { return new ZVCameraFrame(id); }

int ZVCameraObject::loadFptr(FILE* file) { return loadTypeCamera(file); }

int ZVCameraObject::saveFptr(FILE* file) { return saveTypeCamera(file); }

void ZVCameraObject::resetInterp() { keyA = keyB = nullptr; }

ZVBaseFrame* ZVCameraObject::getFrameFromTimeline(int pos) {
  return linearFrameFromTimeline<ZVCameraFrame>(this, pos);
}

void ZVCameraObject::clearAll() {
  deleteKeyFrames();
  delete interpFrame;
  interpFrame = nullptr;
  resetInterp();
}

void ZVCameraObject::setupInterp(ZVBaseFrame* a, ZVBaseFrame* b) {
  linearSetupInterp<ZVCameraFrame>(this, a, b);
}

int ZVCameraObject::interpFrames(ZVCameraFrame* a, ZVCameraFrame* b, double t) {
  setupInterp(a, b);
  if (interpMode != 1 && interpMode != 2) return 0;
  double s = 1.0 - t;
  interpFrame->rotation = s * a->rotation + t * b->rotation;
  interpFrame->zoom = s * a->zoom + t * b->zoom;
  interpFrame->x = s * a->x + t * b->x;
  interpFrame->y = s * a->y + t * b->y;
  return 1;
}
