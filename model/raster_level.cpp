// Image key frames and levels: placement, transforms, the linear in-between and
// the loading of pictures and numbered picture sequences as keys.
#include "model/raster_level.h"

#include <cstdio>
#include <string>

#include "geometry/names.h"
#include "model/image_buffer.h"
#include "model/io/regular_file.h"

namespace {

// A file exists for the sequence when it is a plain file that can be read.
bool canRead(const std::string& path) { return isReadableRegularFile(path); }

bool hasKeyEntry(const ZVBaseObject& level) {
  for (int entry : level.timeline)
    if (entry >= level.keyBase) return true;
  return false;
}

}  // namespace

// ---- ZVRasterFrame -------------------------------------------------------------

ZVRasterFrame::ZVRasterFrame(int levelId) : ZVBaseFrame(levelId) { kind = level_kind_image; }

ZVRasterFrame::ZVRasterFrame(int levelId, int imageId) : ZVRasterFrame(levelId) {
  setImage(imageId);
}

ZVRasterFrame::ZVRasterFrame(int levelId, const ZVRasterFrame* source) : ZVRasterFrame(levelId) {
  copy(source);
}

void ZVRasterFrame::copy(const ZVRasterFrame* source) {
  if (!source) return;
  keyId = source->keyId;
  imageId = source->imageId;
  flags = source->flags;
  x = source->x;
  y = source->y;
  scaleX = source->scaleX;
  scaleY = source->scaleY;
  rotation = source->rotation;
}

ZVBaseFrame* ZVRasterFrame::getCopy() { return new ZVRasterFrame(levelId, this); }

void ZVRasterFrame::setImage(int id) {
  imageId = id;
  GLImage* image = getImage();
  if (!image) return;
  x = image->width / 2.0;
  y = image->height / 2.0;
  scaleX = scaleY = 1.0;
  rotation = 0.0;
}

GLImage* ZVRasterFrame::getImage() {
  if (imageId < 0) return nullptr;
  return modelHost().getImage(imageId);
}

void ZVRasterFrame::getBBox(double* x0, double* y0, double* x1, double* y1) {
  GLImage* image = getImage();
  if (!image) {
    *x0 = *y0 = 0.0;
    *x1 = *y1 = 1.0;
    return;
  }
  double halfW = 0.5 * scaleX * image->targetWidth;
  double halfH = 0.5 * scaleY * image->targetHeight;
  *x0 = x - halfW;
  *x1 = x + halfW;
  *y0 = y - halfH;
  *y1 = y + halfH;
}

void ZVRasterFrame::transform(double x0, double y0, double a, double b, unsigned word) {
  // Only a selected picture moves, and only by a request for selected elements.
  if (imageId < 0 || !(word & flag_selected) || !(flags & flag_selected)) return;
  if (word & word_move) {
    x += a - x0;
    y += b - y0;
  } else if (word & word_rotate) {
    rotation += a;
  } else if (word & word_scale) {
    scaleX *= a;
    scaleY *= b;
  }
}

// ---- ZVRasterObject --------------------------------------------------------------

ZVRasterObject::ZVRasterObject(int id) : ZVTweenedObject(id, raster_interp_image_a) {}

ZVRasterObject::ZVRasterObject(int id, FILE* file) : ZVTweenedObject(id, raster_interp_image_a) {
  loadOnMaking(file);
}

ZVRasterObject::ZVRasterObject(int id, ZVRasterObject* source)
    : ZVTweenedObject(id, raster_interp_image_a) {
  // Defaults first, so that a refused source still leaves a sound image level.
  copy(source);
}

int ZVRasterObject::loadFptr(FILE* file) { return loadTypeRaster(file); }

int ZVRasterObject::saveFptr(FILE* file) { return saveTypeRaster(file); }

int ZVRasterObject::interpFrames(ZVRasterFrame* a, ZVRasterFrame* b, double t) {
  setupInterp(a, b);
  if (isBlendMode(interpMode)) {
    interpFrame->setImage(a->imageId);
  } else if (interpMode != raster_interp_keep_image) {
    return 0;
  }
  ZVRasterFrame* f = interpFrame;
  f->x = a->x + (b->x - a->x) * t;
  f->y = a->y + (b->y - a->y) * t;
  f->scaleX = a->scaleX + (b->scaleX - a->scaleX) * t;
  f->scaleY = a->scaleY + (b->scaleY - a->scaleY) * t;
  f->rotation = a->rotation + (b->rotation - a->rotation) * t;
  return 1;
}

void ZVRasterObject::transform(double x0, double y0, double a, double b, unsigned word) {
  for (ZVBaseFrame* f : keyFrames) {
    ZVRasterFrame* frame = dynamic_cast<ZVRasterFrame*>(f);
    if (!frame || (frame->flags & (flag_hidden | flag_locked))) continue;
    frame->transform(x0, y0, a, b, word);
  }
  resetInterp();
}

int ZVRasterObject::loadImage(const char* path, int hold) {
  ModelHost& host = modelHost();
  if (!path || hold < 0 || getLength() >= host.getMaxTimeLength()) return 0;
  int imageId = host.addImage(path, true);
  // No scene to hold the picture (id -1): a key there would show nothing.
  if (imageId < 0) return 0;
  // Holds stand between the previous key and the new one: none before a first key.
  bool follows = hasKeyEntry(*this);
  ZVRasterFrame* frame = new ZVRasterFrame(id, imageId);
  if (!addKeyFrame(frame)) {
    delete frame;
    return 0;
  }
  int placed = insertKeyFrame(frame->keyId, getLength());
  if (!placed) {
    deleteKeyFrame(frame);
  } else if (follows) {
    for (int k = 1; k <= hold; k++) {
      long long value = static_cast<long long>(k) * tweenScale / (hold + 1LL);
      if (!addTween(getLength() - 1, static_cast<int>(value))) break;  // at the maximum length
    }
  }
  host.update(1);
  return placed;
}

void ZVRasterObject::loadImageSequence(const char* path) {
  int hold = modelHost().holdFrames();
  if (!path || hold < 0) return;
  std::string name = path;
  // The walk ends at the first missing file, and once the level refuses a key
  // (maximum length): every later name would be refused too.
  if (!loadImage(name.c_str(), hold)) return;
  for (;;) {
    int digit = getRightMostDigitIndex(name);
    if (digit < 0) return;
    std::string next = incrementFileName(digit, name);
    if (!canRead(next) || !loadImage(next.c_str(), hold)) return;
    name = next;
  }
}
