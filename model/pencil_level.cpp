// Pencil key frames and levels: construction and copies.
#include "model/pencil_level.h"

#include <cstdio>
#include <memory>

// ---- ZVPencilFrame ---------------------------------------------------------------

ZVPencilFrame::ZVPencilFrame(int levelId) : ZVBaseFrame(levelId), brush(new ZVBrush) {
  kind = level_kind_pencil;
}

ZVPencilFrame::ZVPencilFrame(int levelId, const ZVPencilFrame* source)
    : ZVBaseFrame(levelId), brush(nullptr) {
  kind = level_kind_pencil;
  // Held by a local until the strokes are copied: a constructor that throws
  // runs no destructor, so a brush stored first would be lost.
  auto copied = std::make_unique<ZVBrush>();
  if (source) {
    keyId = source->keyId;
    flags = source->flags;
    copied->copy(source->brush);
  }
  brush = copied.release();
}

ZVPencilFrame::~ZVPencilFrame() { delete brush; }

ZVBaseFrame* ZVPencilFrame::getCopy() { return new ZVPencilFrame(levelId, this); }

// ---- ZVPencilObject --------------------------------------------------------------

ZVPencilObject::ZVPencilObject(int id) : ZVLevelKind(id) {
  addNewKeyAt(0);  // one empty key frame at position 0
}

ZVPencilObject::ZVPencilObject(int id, FILE* file) : ZVLevelKind(id) { loadOnMaking(file); }

ZVPencilObject::ZVPencilObject(int id, ZVPencilObject* source) : ZVLevelKind(id) {
  // Defaults first, so that a refused source still leaves a sound pencil level.
  copy(source);
}

int ZVPencilObject::loadFptr(FILE* file) { return loadTypePencil(file); }

int ZVPencilObject::saveFptr(FILE* file) { return saveTypePencil(file); }

ZVBaseFrame* ZVPencilObject::getFrameFromTimeline(int pos) { return getKeyFrameFromTimeline(pos); }

void ZVPencilObject::tweenToKey(int) {}

void ZVPencilObject::clearAll() { deleteKeyFrames(); }
