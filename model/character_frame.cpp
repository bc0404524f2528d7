// Clean-up key frame: slots, copying, draw-order numbers and line navigation.
// - Slots never compact; lists grow with empty slots (curves also with number -1).
// - Line navigation looks for the smallest distance in number from the target,
//   starting from INT_MAX, so that every numbered line, the highest included,
//   can be reached.
#include "model/character_frame.h"

#include <climits>
#include <cstdio>
#include <new>

namespace {

constexpr unsigned copy_excluded = flag_invalid;  // copies drop such elements

// Deletes every element of a slot list and empties it.
template <class T>
void deleteAll(std::vector<T*>& list) {
  for (T* e : list) delete e;
  list.clear();
}

bool isCopyable(const BSpline* c) { return c && !(c->flags & copy_excluded); }
bool isCopyable(const BSRegion* r) { return r && !(r->flags & copy_excluded); }

// n kept inside 0 .. frame_max_slots.
size_t slotCap(long long n) {
  if (n < 0) return 0;
  return static_cast<size_t>(n < frame_max_slots ? n : frame_max_slots);
}

}  // namespace

// ---- Making, copying, clearing ---------------------------------------------------

ZVCharacterFrame::ZVCharacterFrame(int levelId) : ZVBaseFrame(levelId) {
  kind = level_kind_cleanup;
  layers.frame = this;
  layers.initializeTree();
}

ZVCharacterFrame::ZVCharacterFrame(int levelId, ZVCharacterFrame* src) : ZVBaseFrame(levelId) {
  kind = level_kind_cleanup;
  layers.frame = this;
  if (!src) {
    layers.initializeTree();  // no source: an empty frame still needs its root
    return;
  }
  try {
    copy(src);
  } catch (const std::bad_alloc&) {
    // A constructor that throws runs no destructor: the curves, regions and
    // skeleton copied so far are freed here (the tree by its own destructor).
    clearAll();
    throw;
  }
}

ZVCharacterFrame::~ZVCharacterFrame() {
  clearAll();
  layers.clearAll();
}

ZVBaseFrame* ZVCharacterFrame::getCopy() { return new ZVCharacterFrame(levelId, this); }

void ZVCharacterFrame::copy(ZVCharacterFrame* src) {
  if (!src || src == this) return;  // clearAll would destroy the source first
  clearAll();
  keyId = src->keyId;
  flags = src->flags;
  copySkeleton(src->skeleton);
  const size_t count = src->curves.size();
  curves.assign(count, nullptr);
  drawOrder.assign(count, draw_order_none);
  for (size_t i = 0; i < count; ++i) {
    BSpline* c = src->curves[i];
    if (!isCopyable(c)) continue;
    curves[i] = new BSpline(c);
    curves[i]->id = c->id;
  }
  copyDrawOrder(src);
  copyRegions(src);
  if (src->layers.getRoot())
    layers.copy(&src->layers, levelId);
  else
    layers.initializeTree();  // a source without a tree (cleared): the copy still needs its root
  layers.cleanUpNodes();  // the copy names no slot it left empty
  copyCurveBoneRelation(src);
}

void ZVCharacterFrame::clearAll() {
  deleteAll(curves);
  drawOrder.clear();
  drawOrderMax = draw_order_none;
  clearRegions();
  delete skeleton;
  skeleton = nullptr;
  keyId = -1;
  flags = 0;
  minX = minY = maxX = maxY = 0.0;
}

void ZVCharacterFrame::clearRegions() { deleteAll(regions); }

void ZVCharacterFrame::copyRegions(ZVCharacterFrame* src) {
  if (!src || src == this) return;  // clearRegions would empty the source
  clearRegions();
  regions.assign(src->regions.size(), nullptr);
  for (size_t i = 0; i < regions.size(); ++i)
    if (isCopyable(src->regions[i])) regions[i] = new BSRegion(src->regions[i]);
}

void ZVCharacterFrame::copySkeleton(Skeleton* s) {
  if (!s) return;  // nothing to copy
  if (skeleton)
    skeleton->copy(s);  // a no-op for the own skeleton
  else
    skeleton = new Skeleton(s);
}

void ZVCharacterFrame::setSkeleton(Skeleton* s) {
  if (s == skeleton) return;  // deleting it would leave the frame holding freed memory
  delete skeleton;
  skeleton = s;
}

// ---- Slots -----------------------------------------------------------------------

BSpline* ZVCharacterFrame::getCurve(int i) {
  return i >= 0 && i < static_cast<int>(curves.size()) ? curves[i] : nullptr;
}

BSRegion* ZVCharacterFrame::getRegion(int i) {
  return i >= 0 && i < static_cast<int>(regions.size()) ? regions[i] : nullptr;
}

const char* ZVCharacterFrame::getLevelName() {
  ZVBaseObject* level = modelHost().getBaseObject(levelId);
  return level ? level->name.c_str() : nullptr;
}

namespace {

// Slot holding exactly e, or -1. Searched by pointer over every slot: an
// element's id need not match its slot (filler regions carry id -1, copies keep
// their source's ids, callers may change ids), and a check through the id alone
// would let one object into two slots, to be freed twice.
template <class T>
int slotOf(const std::vector<T*>& slots, const T* e) {
  if (!e) return -1;  // null is the empty slot, never an element
  for (size_t k = 0; k < slots.size(); ++k)
    if (slots[k] == e) return static_cast<int>(k);
  return -1;
}

}  // namespace

int ZVCharacterFrame::curveSlotOf(const BSpline* c) const { return slotOf(curves, c); }

int ZVCharacterFrame::regionSlotOf(const BSRegion* r) const { return slotOf(regions, r); }

void ZVCharacterFrame::setCurve(unsigned i, BSpline* c) {
  const int held = curveSlotOf(c);
  if (i >= curves.size()) {
    if (held < 0) delete c;  // refused: the caller handed it over
    return;
  }
  if (held >= 0) {
    if (held == static_cast<int>(i)) c->id = held;  // already stored here
    return;  // owned by another slot: storing it twice frees it twice
  }
  if (!c && curves[i]) clearNumber(i);  // emptied: the slot holds no recorded line any more
  delete curves[i];
  if (c) c->id = static_cast<int>(i);
  curves[i] = c;
}

void ZVCharacterFrame::setRegion(unsigned i, BSRegion* r) {
  const int held = regionSlotOf(r);
  if (i >= regions.size()) {
    if (held < 0) delete r;  // refused: the caller handed it over
    return;
  }
  if (held >= 0) {
    if (held == static_cast<int>(i)) r->id = held;  // already stored here
    return;  // owned by another slot: storing it twice frees it twice
  }
  delete regions[i];
  if (r) r->id = static_cast<int>(i);
  regions[i] = r;
}

void ZVCharacterFrame::clearNumber(size_t i) {
  // drawOrder is a public list a caller may have cut shorter than the curves
  if (i < drawOrder.size()) drawOrder[i] = draw_order_none;
}

int ZVCharacterFrame::takeNextNumber() {
  if (drawOrderMax < INT_MAX) ++drawOrderMax;  // a number read from a file may be INT_MAX
  return drawOrderMax;
}

int ZVCharacterFrame::offerNode(unsigned kind, int index, const char* name) {
  LayerNode* node = new LayerNode(kind, index, levelId, name);
  if (layers.addNewNode(layers.getRoot(), node, 0)) return 1;
  delete node;  // refused: a node for the element exists, or no tree
  return 0;
}

void ZVCharacterFrame::replaceCurve(BSpline* c, int i) {
  const int held = curveSlotOf(c);
  if (i < 0 || i >= frame_max_slots) {  // no such slot, and none to be made
    if (held < 0) delete c;
    return;
  }
  if (held >= 0) {
    // Already in slot i: only its id may be stray. Held in another slot:
    // copying it over slot i and deleting it would leave that slot dangling.
    if (held == i) c->id = i;
    layers.cleanUpNodes();
    return;
  }
  resizeBSplines(static_cast<unsigned>(i) + 1);
  BSpline* existing = curves[i];
  if (existing && c) {
    existing->copy(c);  // the slot keeps its object, number and node
    existing->id = i;
    delete c;
  } else if (existing) {
    delete existing;
    curves[i] = nullptr;
    clearNumber(static_cast<size_t>(i));
  } else if (c) {
    c->id = i;
    curves[i] = c;
    drawOrder[i] = takeNextNumber();
    char name[layer_name_size];
    std::snprintf(name, sizeof name, "line_%d", i + 1);
    offerNode(kind_curves, i, name);
  }
  layers.cleanUpNodes();
}

int ZVCharacterFrame::addCurve(BSpline* c, bool numbered) {
  if (!c || curveSlotOf(c) >= 0) return 0;  // nothing to add, or held already
  // A file holds at most frame_max_slots curve slots per key frame.
  if (curves.size() >= static_cast<size_t>(frame_max_slots)) return 0;
  c->id = static_cast<int>(curves.size());
  curves.push_back(c);
  drawOrder.push_back(numbered ? takeNextNumber() : draw_order_unordered);
  char name[layer_name_size];
  std::snprintf(name, sizeof name, "l%d", c->id + 1);
  offerNode(kind_curves, c->id, name);
  layers.cleanUpNodes();
  return 1;
}

void ZVCharacterFrame::addBSplineNoLayers(BSpline* c) {
  if (!c || curveSlotOf(c) >= 0) return;  // nothing to add, or held already
  c->id = static_cast<int>(curves.size());
  curves.push_back(c);
  drawOrder.push_back(draw_order_none);
}

void ZVCharacterFrame::resizeBSplines(unsigned n) {
  const size_t size = slotCap(n);
  // Each list grown on its own (never shrunk), so that both reach size even
  // when a caller left drawOrder shorter than the curves.
  if (curves.size() < size) curves.resize(size, nullptr);
  if (drawOrder.size() < size) drawOrder.resize(size, draw_order_none);
}

int ZVCharacterFrame::addRegion(BSRegion* r) {
  if (!r || regionSlotOf(r) >= 0) return 0;  // nothing to add, or held already
  if (regions.size() >= static_cast<size_t>(frame_max_slots)) return 0;  // as a file holds
  r->id = static_cast<int>(regions.size());
  regions.push_back(r);
  char name[layer_name_size];
  std::snprintf(name, sizeof name, "shape_%d", r->id + 1);
  return offerNode(kind_regions, r->id, name);
}

void ZVCharacterFrame::fillRegionsWithInvalid(int n) {
  const size_t size = slotCap(n);
  while (regions.size() < size) regions.push_back(new BSRegion(-1, flag_invalid, 0, 0, 0, 0, 0));
}

// ---- Batches of curves ----------------------------------------------------------

CurvePlacer::CurvePlacer(ZVCharacterFrame* f) : frame(f) {
  heldSlots.reserve(frame->curves.size());
  for (size_t k = 0; k < frame->curves.size(); ++k)
    if (frame->curves[k]) heldSlots.emplace(frame->curves[k], static_cast<int>(k));  // first slot wins, as curveSlotOf
}

int CurvePlacer::slotHeld(const BSpline* c) const {
  auto it = heldSlots.find(c);
  return it == heldSlots.end() ? -1 : it->second;
}

void CurvePlacer::offer(int slot, const char* name) {
  if (cleaned) {
    pending.push_back({slot, name});
  } else {
    frame->offerNode(kind_curves, slot, name);
  }
}

void CurvePlacer::endCall() {
  if (cleaned) return;  // the tree stays clean until the batch finishes
  frame->layers.cleanUpNodes();
  cleaned = true;
}

int CurvePlacer::add(BSpline* c) {
  if (finished || !c || slotHeld(c) >= 0) return 0;  // nothing to add, or held already
  // A file holds at most frame_max_slots curve slots per key frame.
  if (frame->curves.size() >= static_cast<size_t>(frame_max_slots)) return 0;
  c->id = static_cast<int>(frame->curves.size());
  frame->curves.push_back(c);
  frame->drawOrder.push_back(frame->takeNextNumber());
  heldSlots.emplace(c, c->id);
  char name[layer_name_size];
  std::snprintf(name, sizeof name, "l%d", c->id + 1);
  offer(c->id, name);
  endCall();
  return 1;
}

void CurvePlacer::replace(BSpline* c, int i) {
  if (finished || !c) return;
  const int held = slotHeld(c);
  if (i < 0 || i >= frame_max_slots) {
    if (held < 0) delete c;
    return;
  }
  if (held >= 0) {
    if (held == i) c->id = i;
    endCall();
    return;
  }
  frame->resizeBSplines(static_cast<unsigned>(i) + 1);
  if (BSpline* existing = frame->curves[i]) {
    existing->copy(c);  // the slot keeps its object, number and node
    existing->id = i;
    delete c;
  } else {
    c->id = i;
    frame->curves[i] = c;
    frame->drawOrder[i] = frame->takeNextNumber();
    heldSlots.emplace(c, i);
    char name[layer_name_size];
    std::snprintf(name, sizeof name, "line_%d", i + 1);
    offer(i, name);
  }
  endCall();
}

void CurvePlacer::finish() {
  if (finished) return;
  finished = true;
  if (!cleaned) return;  // no call reached the tree
  frame->layers.offerCurveNodes(pending, frame->levelId);
  pending.clear();
  frame->layers.cleanUpNodes();
}

// ---- Draw order and line navigation ------------------------------------------

int ZVCharacterFrame::getDrawOrder(int i) {
  if (i < 0) return draw_order_bad_index;
  if (i >= static_cast<int>(drawOrder.size())) return draw_order_none;
  return drawOrder[i];
}

void ZVCharacterFrame::setDrawOrder(int i, int v) {
  if (i < 0 || i >= static_cast<int>(drawOrder.size())) return;  // no such slot
  drawOrder[i] = v;
  if (v > drawOrderMax) drawOrderMax = v;
}

void ZVCharacterFrame::copyDrawOrder(ZVCharacterFrame* src) {
  if (!src || src == this) return;  // the own numbers are already these
  const int count = src->getNumCurveSlots();
  for (int i = 0; i < count; ++i) {
    int v = src->getDrawOrder(i);
    if (v >= 0 && !isCopyable(src->curves[i])) v = draw_order_none;
    setDrawOrder(i, v);
  }
}

namespace {

// The first slot with number target, else the first with the smallest number
// n > target; -1 when none.
int lineAtOrAbove(const std::vector<int>& numbers, long long target) {
  int best = -1;
  long long bestDiff = LLONG_MAX;
  for (int k = 0; k < static_cast<int>(numbers.size()); ++k) {
    const long long n = numbers[k];
    if (n < target) continue;
    if (n == target) return k;
    if (n - target < bestDiff) {
      bestDiff = n - target;
      best = k;
    }
  }
  return best;
}

// The first slot with number target, else the first with the largest number
// 0 <= n < target; -1 when none.
int lineAtOrBelow(const std::vector<int>& numbers, long long target) {
  int best = -1;
  long long bestDiff = LLONG_MAX;
  for (int k = 0; k < static_cast<int>(numbers.size()); ++k) {
    const long long n = numbers[k];
    if (n < 0 || n > target) continue;
    if (n == target) return k;
    if (target - n < bestDiff) {
      bestDiff = target - n;
      best = k;
    }
  }
  return best;
}

}  // namespace

// t = number(i) + 1, or 0 (i < 0, a number below -1, or t > drawOrderMax).
// When no number t or above is left (the highest lines deleted while
// drawOrderMax keeps their number), the search wraps to the lowest line.
int ZVCharacterFrame::getNextInLine(int i) {
  if (i >= static_cast<int>(drawOrder.size())) return -1;
  long long target = 0;
  if (i >= 0) target = drawOrder[i] < 0 ? 0 : static_cast<long long>(drawOrder[i]) + 1;
  if (target > drawOrderMax) target = 0;  // past the highest line: wrap to the lowest
  const int found = lineAtOrAbove(drawOrder, target);
  if (found >= 0 || target == 0) return found;
  return lineAtOrAbove(drawOrder, 0);
}

// t = number(i) - 1, drawOrderMax when that is negative, 0 when i < 0. When no
// line is numbered 0 .. t (the lowest line's number is above 0, its
// predecessors deleted), the search wraps to the highest line as well.
int ZVCharacterFrame::getPrevInLine(int i) {
  if (i >= static_cast<int>(drawOrder.size())) return -1;
  long long target = 0;
  if (i >= 0) {
    target = static_cast<long long>(drawOrder[i]) - 1;
    if (target < 0) target = drawOrderMax;  // before the lowest line: wrap to the highest
  }
  const int found = lineAtOrBelow(drawOrder, target);
  if (found >= 0 || target >= drawOrderMax) return found;
  return lineAtOrBelow(drawOrder, drawOrderMax);
}

// ---- Counts ------------------------------------------------------------------------

namespace {

template <class T>
int countFilled(const std::vector<T*>& list) {
  int n = 0;
  for (const T* e : list) n += e != nullptr;
  return n;
}

}  // namespace

int ZVCharacterFrame::getNumValidCurves() { return countFilled(curves); }

int ZVCharacterFrame::getNumValidRegions() { return countFilled(regions); }

int ZVCharacterFrame::getNumValidBones() { return skeleton ? countFilled(skeleton->bones) : 0; }

int ZVCharacterFrame::getNumValidJoints() { return skeleton ? countFilled(skeleton->joints) : 0; }

int ZVCharacterFrame::getNumValidPaths() {
  if (!skeleton) return 0;
  int n = 0;
  for (const SkRatPoint* j : skeleton->joints) n += j && j->path;
  return n;
}
