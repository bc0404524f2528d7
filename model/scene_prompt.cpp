// The line prompt and the onion-skin positions.
// - The source key frame is the nearest key of the current clean-up level
//   before the position that has valid lines (then the nearest after it);
//   past the hub's onion counts only key frames pinned for onion skin count.
// - The prompt walks the source's lines by draw-order number and stops at the
//   first one still to draw in the current key frame (number -1 there).
#include <algorithm>
#include <cstring>

#include "model/scene.h"

namespace {

// The line before (dir < 0) or after slot i in the source's drawing order.
int stepInLine(ZVCharacterFrame* source, int i, int dir) {
  return dir < 0 ? source->getPrevInLine(i) : source->getNextInLine(i);
}

// A key at pos of a clean-up level with valid curves, accepted when the search
// still counts unpinned keys or the key is pinned for onion skin.
bool isSourceKey(ZVCharacterObject* level, int pos, bool pinnedOnly) {
  if (!level->hasValidCurves(pos)) return false;
  if (!pinnedOnly) return true;
  ZVBaseFrame* key = level->getKeyFrameFromTimeline(pos);
  return key && (key->flags & flag_onion_pinned);
}

}  // namespace

BSpline* Scene::getLinePrompt() {
  ZVCharacterObject* level = getCurrCharacterObject();
  if (!level) return nullptr;
  ZVBaseFrame* source = level->getKeyFrameFromTimeline(srcPos);
  auto* frame = dynamic_cast<ZVCharacterFrame*>(source);
  if (!frame || promptId < 0 || promptId >= frame->getNumCurveSlots()) return nullptr;
  return frame->getCurve(promptId);
}

BSpline* Scene::getSourceCurve() {
  ZVCharacterObject* level = getCurrCharacterObject();
  if (!level) return nullptr;
  ZVBaseFrame* source = level->getKeyFrameFromTimeline(srcPos);
  if (!source || source->kind != level_kind_cleanup) return nullptr;
  return getLinePrompt();
}

void Scene::getPromptName(char* dst) {
  ZVCharacterObject* level = getCurrCharacterObject();
  auto* source =
      level ? dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(srcPos)) : nullptr;
  if (!getLinePrompt() || !source) {
    std::strcpy(dst, "none");
    return;
  }
  const char* name = source->layers.getName(kind_curves, promptId, level->id);
  std::strncpy(dst, name, layer_name_size - 1);
  dst[layer_name_size - 1] = '\0';
}

void Scene::getPromptLinesRemaining(int* n) {
  ZVCharacterObject* level = getCurrCharacterObject();
  *n = level ? level->getNumUnorderedCurves(srcPos, dstPos) : 0;
}

int Scene::advancePromptCurve(int dir) {
  if (dstIsTween) return 0;
  ZVCharacterObject* level = getCurrCharacterObject();
  if (!level) return 0;
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (dir == 0 && !setOnionSrcPos(dstPos)) return 0;
  auto* source = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(srcPos));
  if (!source) return 0;
  promptId = dir == 0 ? source->getNextInLine(-1) : stepInLine(source, promptId, dir);
  if (promptId < 0) return 0;
  if (!key) return 1;
  int step = dir < 0 ? -1 : 1;
  for (int tries = source->getNumCurveSlots(); tries > 0; --tries) {
    if (key->getDrawOrder(promptId) == draw_order_none) return 1;
    promptId = stepInLine(source, promptId, step);
    if (promptId < 0) return 0;
  }
  return 0;
}

int Scene::skipPromptCurve() {
  ZVCharacterObject* level = getCurrCharacterObject();
  if (dstIsTween || !level) return 0;
  auto* source = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(srcPos));
  if (!source) return 0;
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (!key) {
    update(0);
    if (dstPos < 0 || dstPos >= timeLength || !level->addNewKeyAt(dstPos)) return 0;
    key = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(dstPos));
    if (!key) return 0;
    update(1);
    modelHost().updateTimingWindow(0);
  }
  key->resizeBSplines(source->getNumCurveSlots());
  key->setDrawOrder(promptId, draw_order_unordered);
  elementsDirty = true;
  return advancePromptCurve(1);
}

void Scene::stopPromptCurve() {
  ZVCharacterObject* level = getCurrCharacterObject();
  if (!level || dstIsTween) return;
  auto* source = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(srcPos));
  ZVCharacterFrame* key = getCurrCharacterKeyFrame();
  if (source && key) key->resizeBSplines(source->getNumCurveSlots());
}

int Scene::replaceCurrCurve(BSpline* curve) {
  ZVCharacterFrame* frame = getCurrCharacterFrame();
  if (!frame) return 0;
  frame->replaceCurve(curve, promptId);
  elementsDirty = true;
  currObject->resetInterp();
  return 1;
}

int Scene::setOnionSrcPos(int pos) {
  auto* level = getCurrCharacterObject();
  if (!level || pos >= timeLength) return 0;
  int length = level->getLength();
  // Backwards, then forwards: the first key with valid lines within the onion
  // count, or beyond it the first pinned one.
  int limits[2] = {modelHost().onionBehind(), modelHost().onionAhead()};
  for (int dir : {-1, 1}) {
    int passed = 0;
    int limit = limits[dir < 0 ? 0 : 1];
    int start = dir < 0 ? std::min(pos, length) - 1 : pos + 1;
    for (int p = start; p >= 0 && p < length; p += dir) {
      if (!level->isKey(p)) continue;
      if (isSourceKey(level, p, passed >= limit)) {
        srcPos = p;
        return 1;
      }
      ++passed;
    }
  }
  srcPos = pos;
  return 0;
}

int Scene::setOnionBehind(int pos) {
  if (!currObject || pos < 0) return 0;
  int count = 0;
  if (pos < dstPos && pos < currObject->getLength())
    for (int p = pos; p < dstPos; ++p) count += currObject->isKey(p);
  ModelHost& host = modelHost();
  int changed = host.onionBehind() != count;
  host.setOnionBehind(count);
  return changed;
}

int Scene::setOnionAhead(int pos) {
  if (!currObject || pos < 0 || pos >= currObject->getLength()) return 0;
  int count = 0;
  for (int p = dstPos + 1; p <= pos; ++p) count += currObject->isKey(p);
  ModelHost& host = modelHost();
  int changed = host.onionAhead() != count;
  host.setOnionAhead(count);
  return changed;
}
