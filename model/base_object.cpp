// Construction, flags, naming and saving of levels and key frames.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geometry/names.h"
#include "model/io/atomic_file.h"
#include "model/levels.h"

// ---- ZVBaseFrame -------------------------------------------------------------

ZVBaseFrame::ZVBaseFrame(int levelId) : levelId(levelId) { resetTimingCurve(); }

ZVBaseFrame::~ZVBaseFrame() = default;

void ZVBaseFrame::deFlag(unsigned word) { flags &= ~word; }

void ZVBaseFrame::addFlag(unsigned word) { flags |= word; }

void ZVBaseFrame::resetTimingCurve() {
  timing.degree = 3;
  timing.setPoint(0, 0.0, 0.0, 0.0, 1.0);
  timing.setPoint(1, 0.3, 0.3, 0.0, 1.0);
  timing.setPoint(2, 0.7, 0.7, 0.0, 1.0);
  timing.setPoint(3, 1.0, 1.0, 0.0, 1.0);
}

// ---- ZVBaseObject --------------------------------------------------------------

std::string numbered(const char* format, int id) {
  char text[64];
  std::snprintf(text, sizeof text, format, id);
  return text;
}

ZVBaseObject::ZVBaseObject(int id)
    : id(id), name(numbered("base_%d", id)), fileName(numbered("base_%03d.zvo", id)) {}

ZVBaseObject::~ZVBaseObject() {
  if (undo) {
    undo->clearAll();
    delete undo;
    undo = nullptr;
  }
  // The kind's destructor normally emptied the list already (its clearAll).
  deleteKeyFrames();
}

void ZVBaseObject::resetInterp() {}

ZVBaseFrame* ZVBaseObject::getFrameFromTimeline(int pos) { return getKeyFrameFromTimeline(pos); }

void ZVBaseObject::tweenToKey(int pos) {
  // Below a tween scale of 2 replaceTweenWithFrame refuses; the new key would
  // be left off the timeline.
  if (tweenScale < 2) return;
  if (!getKeyFrameFromTimeline(pos)) return;
  ZVBaseFrame* shown = getFrameFromTimeline(pos);
  // Only a computed in-between becomes a key: a key position shows a key frame.
  if (!shown || !(shown->flags & flag_computed)) return;
  ZVBaseFrame* key = shown->getCopy();
  if (!key) return;
  key->levelId = id;
  if (!addKeyFrame(key)) {
    delete key;
    return;
  }
  replaceTweenWithFrame(pos, key->keyId);
  resetInterp();
}

void ZVBaseObject::addFlag(unsigned word) {
  if (word & kind_level) flags |= word;
  if (word & (kind_any & ~kind_level)) {
    for (ZVBaseFrame* f : keyFrames)
      if (f) f->addFlag(word);
  }
}

void ZVBaseObject::deFlag(unsigned word) {
  if (word & kind_level) flags &= ~word;
  if (word & (kind_any & ~kind_level)) {
    for (ZVBaseFrame* f : keyFrames)
      if (f) f->deFlag(word);
  }
}

void ZVBaseObject::setName(const char* text) {
  if (!text) return;
  std::vector<char> buffer(text, text + std::min<size_t>(std::strlen(text), max_level_name_length));
  buffer.push_back('\0');
  fixName(buffer.data());
  name = buffer.data();
}

int ZVBaseObject::save(const char* path) {
  saveError.clear();
  if (path) fileName = path;
  const std::string target = fileName;
  // Written beside the old file and renamed over it only when complete: a
  // failed save leaves the old file as it was.
  AtomicFile file(target);
  if (!file.file()) {
    if (file.error()) saveError = std::strerror(file.error());
    std::printf("ERROR: Could not open file '%s'\n", target.c_str());
    return 0;
  }
  // A block cut short (a null key frame, already reported) is not saved.
  bool written = saveFptr(file.file()) != 0;
  if (!written && !std::ferror(file.file())) return 0;
  // A write that failed while the buffer filled left its reason in errno.
  const int writeError = errno;
  if (!written || !file.commit()) {
    const int why = file.error() ? file.error() : writeError;
    saveError = std::strerror(why ? why : EIO);
    std::printf("ERROR: Could not write file '%s'\n", target.c_str());
    return 0;
  }
  return 1;
}

void ZVBaseObject::deleteKeyFrames() {
  for (ZVBaseFrame* f : keyFrames) delete f;
  keyFrames.clear();
  timeline.clear();
}

ZVBaseObject::BaseCopy::~BaseCopy() {
  for (ZVBaseFrame* f : keyFrames) delete f;
}

void ZVBaseObject::makeBaseCopy(ZVBaseObject* source, BaseCopy* copy) {
  // The room first, so that a frame made is always held by the list.
  copy->keyFrames.reserve(source->keyFrames.size());
  for (ZVBaseFrame* f : source->keyFrames) {
    if (ZVBaseFrame* c = f ? copyKeyFrame(f) : nullptr) copy->keyFrames.push_back(c);
  }
  copy->timeline = source->timeline;
}

void ZVBaseObject::adoptBaseCopy(ZVBaseObject* source, BaseCopy* copy) {
  flags = source->flags;
  tweenScale = source->tweenScale;
  keyBase = source->keyBase;
  keyFrames.swap(copy->keyFrames);  // copy keeps the (empty) old list
  timeline.swap(copy->timeline);
}

void ZVBaseObject::copyBase(ZVBaseObject* source) {
  BaseCopy copy;
  makeBaseCopy(source, &copy);
  adoptBaseCopy(source, &copy);
}

ZVBaseFrame* ZVBaseObject::copyKeyFrame(ZVBaseFrame* source) {
  ZVBaseFrame* c = source->getCopy();
  if (c) c->levelId = id;
  return c;
}

double ZVBaseObject::tweenParameter(int entry) const {
  return tweenScale > 0 ? static_cast<double>(entry) / tweenScale : std::nan("");
}

int ZVBaseObject::largestKeyId() const {
  int largest = -1;
  for (const ZVBaseFrame* f : keyFrames)
    if (f && f->keyId > largest) largest = f->keyId;
  return largest;
}

int ZVBaseObject::clampTween(long long value) const {
  // 0 and tweenScale would be the keys themselves; outside is not a tween.
  // In long long: a tween scale read from a file may be INT_MIN.
  if (value > tweenScale - 1LL) value = tweenScale - 1LL;
  if (value < 1) value = 1;
  return static_cast<int>(value);
}
