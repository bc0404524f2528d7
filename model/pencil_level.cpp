// Pencil key frames and levels: construction and copies.
#include "model/pencil_level.h"

#include <cstdio>

// ---- ZVPencilFrame ---------------------------------------------------------------

ZVPencilFrame::ZVPencilFrame(int levelId) : ZVBaseFrame(levelId), brush(new ZVBrush) {
  kind = level_kind_pencil;
}

ZVPencilFrame::ZVPencilFrame(int levelId, const ZVPencilFrame* source)
    : ZVBaseFrame(levelId), brush(new ZVBrush) {
  kind = level_kind_pencil;
  if (!source) return;
  keyId = source->keyId;
  flags = source->flags;
  brush->copy(source->brush);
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
