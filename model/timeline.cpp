// Timeline queries and edits of a level.
//
// - Entries e >= keyBase are keys (keyId = e - keyBase); smaller entries are
//   in-betweens at t = e / tweenScale between the keys around them.
// - Every in-between value written here is kept inside 1 .. tweenScale - 1,
//   so no edit turns an in-between into a copy of one of its keys. A tween
//   scale below 2 leaves that range empty: edits that write or rescale
//   in-betweens are then refused.
// - Inserting a key past the end fills the gap with c, 2c, ..., c =
//   tweenScale / (gap + 1); deleting a key respaces the run after the key
//   before it evenly; replacing an in-between by a key re-expresses its
//   neighbours relative to the new key pairs.
#include <climits>
#include <cstdio>

#include "model/file_limits.h"
#include "model/levels.h"
#include "model/model_host.h"

namespace {

// Straight timing curve: makeLine(0, 0, 1, 1), inner points at the thirds.
void makeStraightTiming(ZVBaseFrame* key) { key->timing.makeLine(0.0, 0.0, 1.0, 1.0); }

// An in-between lies strictly between 0 and tweenScale, so a tween scale
// below 2 (possible in a file) leaves no value for one: edits that would
// write or rescale in-betweens are refused, and nothing divides by
// tweenScale - x = 0.
bool roomForTweens(int tweenScale) { return tweenScale >= 2; }

// v truncated toward zero and kept inside 1 .. tweenScale - 1 (NaN gives 1),
// clamped while still a double so that no out-of-range value is converted.
// pre: roomForTweens(tweenScale).
int tweenFromDouble(double v, int tweenScale) {
  if (!(v >= 1.0)) return 1;
  const double top = tweenScale - 1.0;
  return static_cast<int>(v > top ? top : v);
}

}  // namespace

// ---- Queries --------------------------------------------------------------------

int ZVBaseObject::getLength() const { return static_cast<int>(timeline.size()); }

int ZVBaseObject::isKey(int pos) const {
  if (pos < 0 || pos >= getLength()) return 0;
  return timeline[pos] >= keyBase ? 1 : 0;
}

int ZVBaseObject::getKeyPos(int pos) const {
  int length = getLength();
  if (pos >= length) return length - 1;
  for (int i = pos; i >= 0; i--)
    if (timeline[i] >= keyBase) return i;
  return pos;
}

int ZVBaseObject::getNextKeyPos(int pos) const {
  int length = getLength();
  if (pos >= length) return length - 1;
  for (int i = pos < 0 ? 0 : pos + 1; i < length; i++)
    if (timeline[i] >= keyBase) return i;
  return pos;
}

ZVBaseFrame* ZVBaseObject::indexedKey(int keyId) const {
  auto it = keyIndex_.find(keyId);
  if (it == keyIndex_.end() || it->second >= keyFrames.size()) return nullptr;
  ZVBaseFrame* f = keyFrames[it->second];
  return f && f->keyId == keyId ? f : nullptr;
}

void ZVBaseObject::indexKeys() {
  keyIndex_.clear();
  keyIndex_.reserve(keyFrames.size());
  for (size_t i = 0; i < keyFrames.size(); i++) {
    if (!keyFrames[i]) {
      std::printf("Error in ZVObject::getKeyFrame(). Null Frame found in the list key_frames.\n"
                  " This won't hurt the program, but it shouldn't be there. Have Orvel K. Brask "
                  "check it out.\n");
      continue;
    }
    keyIndex_.emplace(keyFrames[i]->keyId, i);  // the first frame of an id wins, as a walk finds
  }
}

ZVBaseFrame* ZVBaseObject::findKeyFrame(int keyId) {
  ZVBaseFrame* found = indexedKey(keyId);
  if (!found) {
    // A frame added, moved or deleted since the index was built: build it anew.
    indexKeys();
    found = indexedKey(keyId);
  }
  return found;
}

ZVBaseFrame* ZVBaseObject::getKeyFrame(int keyId) {
  ZVBaseFrame* found = findKeyFrame(keyId);
  if (!found)
    std::printf("Error in ZVObject::getKeyFrame(). Frame %d NOT FOUND in the list key_frames.\n"
                " This may hurt the program. Have Orvel K. Brask check it out.\n",
                keyId);
  return found;
}

ZVBaseFrame* ZVBaseObject::getKeyFrameFromTimeline(int pos) {
  if (pos < 0 || pos >= getLength()) return nullptr;
  for (int i = pos; i >= 0; i--)
    if (timeline[i] >= keyBase) return getKeyFrame(timeline[i] - keyBase);
  return nullptr;
}

ZVBaseFrame* ZVBaseObject::getNextKeyFrameFromTimeline(int pos) {
  int length = getLength();
  if (pos < 0 || pos >= length) return nullptr;
  for (int i = pos + 1; i < length; i++)
    if (timeline[i] >= keyBase) return getKeyFrame(timeline[i] - keyBase);
  return nullptr;
}

ZVBaseFrame* ZVBaseObject::getNextKeyFrame(ZVBaseFrame* frame) {
  if (!frame) return nullptr;
  int pos = getTimelinePosFromFrame(frame->keyId);
  if (pos < 0) return nullptr;
  return getNextKeyFrameFromTimeline(pos);
}

int ZVBaseObject::getTimelinePosFromFrame(int keyId) const {
  for (int i = 0; i < getLength(); i++)
    if (timeline[i] >= keyBase && timeline[i] - keyBase == keyId) return i;
  return -1;
}

int ZVBaseObject::getTweens(int pos, std::vector<int>* outValues,
                            std::vector<int>* outPositions) const {
  if (outValues) outValues->clear();
  if (outPositions) outPositions->clear();
  int length = getLength();
  if (pos < 0 || pos >= length) return 0;
  // After the key at or before pos; after pos itself when no key precedes it.
  int count = 0;
  for (int i = getKeyPos(pos) + 1; i < length && timeline[i] < keyBase; i++) {
    if (outValues) outValues->push_back(timeline[i]);
    if (outPositions) outPositions->push_back(i);
    count++;
  }
  return count;
}

// ---- Edits ------------------------------------------------------------------------

void ZVBaseObject::setTweenValue(int pos, int value) {
  if (pos < 0 || pos >= getLength() || !roomForTweens(tweenScale)) return;
  timeline[pos] = clampTween(value);
}

void ZVBaseObject::setTimingFromCurve(ZVBaseFrame* key) {
  if (!key || !roomForTweens(tweenScale)) return;
  int keyPos = getTimelinePosFromFrame(key->keyId);
  if (keyPos < 0) return;
  int length = getLength();
  int end = keyPos + 1;  // one past the run of in-betweens after the key
  while (end < length && timeline[end] < keyBase) end++;
  int n = end - keyPos - 1;
  for (int k = 1; k <= n; k++) {
    double x = 0.0, y = 0.0;
    key->timing.getXYFromT(&x, &y, static_cast<double>(k) / (n + 1));
    // Extreme curves give X at or beyond 0 or 1: no in-between may equal a key.
    timeline[keyPos + k] = tweenFromDouble(tweenScale * x, tweenScale);
  }
}

void ZVBaseObject::resetTiming(int pos) {
  ZVBaseFrame* key = getKeyFrameFromTimeline(pos);
  if (!key) return;
  makeStraightTiming(key);
  setTimingFromCurve(key);
}

int ZVBaseObject::addKeyFrame(ZVBaseFrame* frame) {
  if (!frame || frame->kind != kind) return 0;
  // The key's timeline entry, key base + id, must stay an int (as a file
  // holds it).
  const int largest = largestKeyId();
  if (largest >= INT_MAX - keyBase) {
    modelHost().cannotPerform(too_many_keys_message);
    return 0;
  }
  frame->keyId = largest + 1;
  frame->levelId = id;
  frame->flags &= ~flag_computed;
  keyFrames.push_back(frame);
  return 1;
}

void ZVBaseObject::deleteKeyFrame(ZVBaseFrame* frame) {
  if (!frame) return;
  for (size_t i = 0; i < keyFrames.size(); i++) {
    if (keyFrames[i] == frame) {
      keyFrames.erase(keyFrames.begin() + i);
      delete frame;
      // A cached in-between set-up may point at the freed frame.
      resetInterp();
      return;
    }
  }
}

int ZVBaseObject::insertKeyFrame(int keyId, int pos) {
  if (pos < 0) return 0;
  int length = getLength();
  // The level may not grow past the scene's maximum length (a far position
  // would also append a gap of that size).
  long long newLength = static_cast<long long>(pos > length ? pos : length) + 1;
  if (newLength > modelHost().getMaxTimeLength()) return 0;
  if (pos > length) {
    if (!roomForTweens(tweenScale)) return 0;  // the gap would need in-betweens
    int gap = pos - length;
    int step = tweenScale / (gap + 1);
    if (step < 1) step = 1;
    // Gaps of tweenScale or more run out of distinct values: the last ones
    // stay just below the next key.
    for (int k = 1; k <= gap; k++) timeline.push_back(clampTween(static_cast<long long>(k) * step));
    timeline.push_back(keyBase + keyId);
  } else {
    timeline.insert(timeline.begin() + pos, keyBase + keyId);
    removeHangingTweens();
  }
  resetInterp();
  return 1;
}

int ZVBaseObject::addNewKeyToEnd() {
  if (getLength() >= modelHost().getMaxTimeLength()) return 0;
  return addNewKeyAt(getLength());
}

int ZVBaseObject::addNewKeyAt(int pos) {
  if (getLength() >= modelHost().getMaxTimeLength()) return 0;
  ZVBaseFrame* frame = getNewFrame();
  if (!frame) return 0;
  if (!addKeyFrame(frame)) {
    delete frame;
    return 0;
  }
  if (!insertKeyFrame(frame->keyId, pos)) {
    std::printf("DBGv00 fail to insert at %d\n", pos);
    deleteKeyFrame(frame);
    return 0;
  }
  return 1;
}

int ZVBaseObject::addCopyKeyFrameAt(ZVBaseFrame* frame, int pos) {
  if (!frame || frame->kind != kind) return 0;
  ZVBaseFrame* copy = frame->getCopy();
  if (!copy) return 0;
  if (!addKeyFrame(copy)) {
    delete copy;
    return 0;
  }
  if (!insertKeyFrame(copy->keyId, pos)) {
    deleteKeyFrame(copy);
    return 0;
  }
  return 1;
}

int ZVBaseObject::addTween(int pos, int value) {
  int length = getLength();
  int maxLength = modelHost().getMaxTimeLength();
  if (pos > maxLength || length >= maxLength) return 0;
  if (pos < 0 || pos > length || !roomForTweens(tweenScale)) return 0;
  timeline.insert(timeline.begin() + pos, clampTween(value));
  return 1;
}

void ZVBaseObject::deleteFrame(int pos) {
  if (pos < 0 || pos >= getLength()) return;
  int entry = timeline[pos];
  if (entry < keyBase) {
    timeline.erase(timeline.begin() + pos);
  } else {
    deleteKeyFrame(getKeyFrame(entry - keyBase));
    timeline.erase(timeline.begin() + pos);
    removeHangingTweens();
    resetTiming(pos - 1);
  }
  resetInterp();
}

void ZVBaseObject::removeHangingTweens() {
  size_t lead = 0;
  while (lead < timeline.size() && timeline[lead] < keyBase) lead++;
  timeline.erase(timeline.begin(), timeline.begin() + lead);
  while (!timeline.empty() && timeline.back() < keyBase) timeline.pop_back();
}

void ZVBaseObject::replaceTweenWithFrame(int pos, int keyId) {
  int length = getLength();
  if (pos < 0 || pos >= length) return;
  if (timeline[pos] >= keyBase) {
    std::printf("ERROR in ZVObject::replaceTweenWithFrame(). pos: %d does not contain a tween\n",
                pos);
    return;
  }
  if (!roomForTweens(tweenScale)) return;  // x would have no room below tweenScale
  // x inside 1 .. tweenScale - 1: the earlier run divides by x, the later one
  // by tweenScale - x, both at least 1.
  double x = clampTween(timeline[pos]);
  for (int i = pos - 1; i >= 0 && timeline[i] < keyBase; i--)
    timeline[i] = tweenFromDouble(timeline[i] / x * tweenScale, tweenScale);
  for (int i = pos + 1; i < length && timeline[i] < keyBase; i++)
    timeline[i] = tweenFromDouble((timeline[i] - x) / (tweenScale - x) * tweenScale, tweenScale);
  timeline[pos] = keyBase + keyId;
  resetInterp();
}

int ZVBaseObject::setLayerKey(int pos) {
  if (pos < 0 || pos >= getLength()) return 0;
  int keyId = -1;  // an in-between with no key before it records -1
  bool exact = false;
  if (timeline[pos] >= keyBase) {
    keyId = timeline[pos] - keyBase;
    exact = true;
  } else {
    int keyPos = getKeyPos(pos);
    if (keyPos != pos) keyId = timeline[keyPos] - keyBase;
  }
  if (keyId == layerKeyId && exact == layerKeyExact) return 0;
  layerKeyId = keyId;
  layerKeyExact = exact;
  return 1;
}
