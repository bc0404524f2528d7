// The common head of every level block, and reading a block into a new level.
#include "model/io/level_io.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <unordered_set>

#include "geometry/names.h"

namespace {

// Tween parameters need room between the keys: a scale of 1 leaves no value
// strictly between 0 and 1.
constexpr int min_tween_scale = 2;

// Key frames as a new level of each kind starts them: none.
template <class Level>
ZVBaseObject* emptyLevel(int id) {
  Level* level = new Level(id);
  clearKeys(*level);
  return level;
}

// Deletes the level being read when its reader leaves by an exception (an
// allocation that failed, std::bad_alloc, caught where the command started):
// a partial level of many key frames must not keep the memory it took.
class DeleteOnThrow {
public:
  explicit DeleteOnThrow(ZVBaseObject*& level)
      : level_(level), exceptions_(std::uncaught_exceptions()) {}
  ~DeleteOnThrow() {
    if (std::uncaught_exceptions() > exceptions_) delete level_;
  }
  DeleteOnThrow(const DeleteOnThrow&) = delete;
  DeleteOnThrow& operator=(const DeleteOnThrow&) = delete;

private:
  ZVBaseObject*& level_;
  int exceptions_;
};

}  // namespace

// ---- Writing --------------------------------------------------------------------

void writeLevelHead(TextWriter& out, const ZVBaseObject& level) {
  std::vector<char> name(level.name.begin(), level.name.end());
  name.push_back('\0');
  fixName(name.data());
  out.text("TYPE ").integer(level.kind).text(" 0\nNAME ");
  out.text(name[0] ? name.data() : "_");
  out.text("\nATTS ").unsignedInt(level.flags).put('\n');
}

void writeTimeline(TextWriter& out, const ZVBaseObject& level) {
  out.integer(level.tweenScale).put(' ').integer(level.keyBase).put(' ');
  out.integer(static_cast<int>(level.timeline.size())).put(' ');
  for (int entry : level.timeline) out.integer(entry).put(' ');
  out.text("\nNUM_KEY_FRAMES ").integer(static_cast<int>(level.keyFrames.size())).put('\n');
}

void writeKeyHead(TextWriter& out, const ZVBaseFrame& frame) {
  out.integer(frame.keyId).put(' ').unsignedInt(frame.flags).put('\n');
}

bool reportNullKeyFrame() {
  std::printf("ERROR in ZVObject::save().Null frame found in frame list\n)");
  return false;
}

// ---- Memory charged --------------------------------------------------------------

namespace {

// A heap block's header and rounding.
constexpr long long heap_overhead = 16;
// One entry of a hash index (node, bucket, overhead).
constexpr long long index_entry = 48;

long long block(size_t bytes) { return static_cast<long long>(bytes) + heap_overhead; }

}  // namespace

long long levelCost(int kind) {
  const long long undoSlots = static_cast<long long>(sizeof(void*)) * std::max(2, modelHost().maxUndos());
  switch (kind) {
    case level_kind_camera: return block(sizeof(ZVCameraObject)) + undoSlots;
    case level_kind_cleanup: return block(sizeof(ZVCharacterObject)) + undoSlots;
    case level_kind_pencil: return block(sizeof(ZVPencilObject)) + undoSlots;
    case level_kind_image: return block(sizeof(ZVRasterObject)) + undoSlots;
    default: return 0;
  }
}

long long keyFrameCost(int kind) {
  const long long listed = static_cast<long long>(sizeof(void*)) + index_entry;
  switch (kind) {
    case level_kind_camera: return block(sizeof(ZVCameraFrame)) + listed;
    case level_kind_cleanup: return block(sizeof(ZVCharacterFrame)) + block(sizeof(LayerNode)) + listed;
    case level_kind_pencil: return block(sizeof(ZVPencilFrame)) + block(sizeof(ZVBrush)) + listed;
    case level_kind_image: return block(sizeof(ZVRasterFrame)) + listed;
    default: return listed;
  }
}

long long curveCost(long long numKnots) {
  const long long one = block(sizeof(BSpline)) + block(bspline_min_capacity * sizeof(SimplePoint3D)) +
                        block(numKnots * sizeof(double)) +
                        block(std::max(0LL, numKnots - 2) * sizeof(BSRatPoint));
  return one + one * 3 / 2;
}

// ---- Reading --------------------------------------------------------------------

int readLevelKind(TextReader& in) {
  int kind, zero;
  if (!in.skipWord() || !in.integer(kind) || !in.integer(zero)) return -1;
  if (zero != 0) {
    in.fail();
    return -1;
  }
  return kind;
}

bool readNameAndFlags(TextReader& in, ZVBaseObject& level) {
  std::string name;
  unsigned flags;
  if (!in.skipWord() || !in.word(name) || !in.skipWord() || !in.unsignedInt(flags)) return false;
  level.setName(name.c_str());
  level.flags = flags;
  return true;
}

bool readTimeline(TextReader& in, ZVBaseObject& level, int* outKeyCount) {
  int scale, base, n;
  if (!in.integer(scale) || !in.integer(base)) return false;
  // A scale below 2 leaves no in-between value; a key base at or below the
  // scale would make in-betweens and keys indistinguishable.
  if (scale < min_tween_scale || base <= scale) return in.fail();
  if (!in.count(n, 0, INT_MAX) || !in.holds(n) || !in.charge(n * static_cast<long long>(sizeof(int))))
    return false;
  level.tweenScale = scale;
  level.keyBase = base;
  level.timeline.clear();
  for (int i = 0; i < n; i++) {
    int entry;
    if (!in.integer(entry)) return false;
    // A stray in-between (0, negative, or at the scale) is kept inside the pair.
    if (entry < base) entry = std::clamp(entry, 1, scale - 1);
    level.timeline.push_back(entry);
  }
  // Every key record starts with its key id and flags.
  return in.skipWord() && in.count(*outKeyCount, 0, INT_MAX) &&
         in.holds(2LL * *outKeyCount) && in.charge(*outKeyCount * keyFrameCost(level.kind));
}

bool readKeyHead(TextReader& in, ZVBaseFrame& frame) {
  int keyId;
  unsigned flags;
  if (!in.integer(keyId) || !in.unsignedInt(flags)) return false;
  if (keyId < 0) return in.fail();
  frame.keyId = keyId;
  // Computed and invalid belong to in-between frames and their empty places;
  // on a key they would make it pass for an in-between.
  frame.flags = flags & ~(flag_computed | flag_invalid);
  return true;
}

bool checkKeys(TextReader& in, const ZVBaseObject& level) {
  std::unordered_set<int> ids;
  for (const ZVBaseFrame* f : level.keyFrames) {
    // Each key id must have its timeline entry (key base + id) inside an int,
    // as every id the level hands out has.
    if (f->keyId > INT_MAX - level.keyBase) return in.fail();
    ids.insert(f->keyId);
  }
  for (int entry : level.timeline)
    if (entry >= level.keyBase && !ids.count(entry - level.keyBase)) return in.fail();
  return true;
}

void clearKeys(ZVBaseObject& level) {
  while (!level.keyFrames.empty()) {
    ZVBaseFrame* f = level.keyFrames.back();
    if (f) {
      level.deleteKeyFrame(f);
    } else {
      level.keyFrames.pop_back();
    }
  }
  level.timeline.clear();
  level.resetInterp();
}

ZVBaseObject* readLevelBlock(TextReader& in, int id, int imageCount) {
  int kind = readLevelKind(in);
  if (!in.charge(levelCost(kind))) return nullptr;
  ZVBaseObject* level = nullptr;
  DeleteOnThrow partial(level);
  bool ok = false;
  switch (kind) {
    case level_kind_camera: {
      level = emptyLevel<ZVCameraObject>(id);
      ok = readCameraBlock(in, *static_cast<ZVCameraObject*>(level));
      break;
    }
    case level_kind_cleanup: {
      level = emptyLevel<ZVCharacterObject>(id);
      ok = readCharacterBlock(in, *static_cast<ZVCharacterObject*>(level));
      break;
    }
    case level_kind_pencil: {
      level = emptyLevel<ZVPencilObject>(id);
      ok = readPencilBlock(in, *static_cast<ZVPencilObject*>(level));
      break;
    }
    case level_kind_image: {
      level = emptyLevel<ZVRasterObject>(id);
      ok = readRasterBlock(in, *static_cast<ZVRasterObject*>(level), imageCount);
      break;
    }
    default:
      in.fail();  // not a level this program makes: the rest cannot be read
      return nullptr;
  }
  if (ok) return level;
  delete level;
  return nullptr;
}
