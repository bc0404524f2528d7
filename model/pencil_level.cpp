// Pencil key frames and levels: construction and copies.
#include "model/pencil_level.h"

#include <cstdio>

namespace {

std::string numbered(const char* format, int id) {
  char text[64];
  std::snprintf(text, sizeof text, format, id);
  return text;
}

}  // namespace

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

void ZVPencilObject::setDefaults() {
  kind = level_kind_pencil;
  name = "RUFF";
  fileName = numbered("ruff%03d.zvl", id);
  flags = 0;
}

ZVPencilObject::ZVPencilObject(int id) : ZVBaseObject(id) {
  setDefaults();
  addNewKeyAt(0);  // one empty key frame at position 0
}

ZVPencilObject::ZVPencilObject(int id, FILE* file) : ZVBaseObject(id) {
  setDefaults();
  if (!loadFptr(file)) std::printf("Error in loading file\n");
}

ZVPencilObject::ZVPencilObject(int id, ZVPencilObject* source) : ZVBaseObject(id) {
  // Defaults first, so that a refused source still leaves a sound pencil level.
  setDefaults();
  copy(source);
}

ZVPencilObject::~ZVPencilObject() { clearAll(); }

int ZVPencilObject::copy(ZVBaseObject* source) {
  ZVPencilObject* pencil = dynamic_cast<ZVPencilObject*>(source);
  if (!pencil) return 0;
  if (pencil == this) return 1;  // clearing first would lose the source
  clearAll();
  copyBase(pencil);
  name = "RUFF";
  fileName = numbered("ruff%d.zvl", id);
  return 1;
}

ZVBaseObject* ZVPencilObject::getCopy(int id) { return new ZVPencilObject(id, this); }

ZVBaseFrame* ZVPencilObject::getNewFrame() { return new ZVPencilFrame(id); }

int ZVPencilObject::loadFptr(FILE* file) { return loadTypePencil(file); }

int ZVPencilObject::saveFptr(FILE* file) { return saveTypePencil(file); }

ZVBaseFrame* ZVPencilObject::getFrameFromTimeline(int pos) { return getKeyFrameFromTimeline(pos); }

void ZVPencilObject::tweenToKey(int) {}

void ZVPencilObject::clearAll() { deleteKeyFrames(); }
