// The clean-up level block in scene and level files: the common head with the
// level's palette, then per key frame its skeleton (joints, bones, motion
// paths), its curves with their draw-order numbers, its regions and its layer
// tree. Element lines carry their slot index; the slot counts on each list's
// head line restore the empty slots.
#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/names.h"
#include "model/character_frame.h"
#include "model/character_level.h"
#include "model/io/level_io.h"

namespace {

// Weights at or below this would be divided by when the curve is evaluated.
constexpr double min_file_weight = 1e-7;
// The word that ends a chain of layer nodes.
constexpr const char* chain_end = "NULL";

template <class T>
int countFilled(const std::vector<T*>& slots) {
  return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](T* e) { return e; }));
}

TextWriter& writeColor(TextWriter& out, const Color& c) {
  out.unsignedInt(c.red).put(' ').unsignedInt(c.green).put(' ');
  return out.unsignedInt(c.blue).put(' ').unsignedInt(c.alpha);
}

// ---- Writing ------------------------------------------------------------------

void writePalette(TextWriter& out, const std::vector<Color>& palette) {
  out.text("NUM_COLORS ").integer(static_cast<int>(palette.size())).put('\n');
  for (const Color& c : palette) {
    out.integer(c.red).put(' ').integer(c.green).put(' ');
    out.integer(c.blue).put(' ').integer(c.alpha).put('\n');
  }
}

// A motion path is written when its curve has the knots of at least a line's
// end points; a shorter one holds no shape.
bool isWritablePath(const SkRatPoint* j) { return j && j->path && j->path->curve->numKnots >= 2; }
bool isWritableCurve(const BSpline* c) { return c && c->numKnots >= 2; }

void writeSkeleton(TextWriter& out, Skeleton* s) {
  const std::vector<SkRatPoint*> noJoints;
  const std::vector<Bone*> noBones;
  const std::vector<SkRatPoint*>& joints = s ? s->joints : noJoints;
  const std::vector<Bone*>& bones = s ? s->bones : noBones;
  out.text("NUM_BONE_POINTS ").integer(countFilled(joints)).put(' ');
  out.integer(static_cast<int>(joints.size())).put('\n');
  out.text("NUM_BONES ").integer(countFilled(bones)).put(' ');
  out.integer(static_cast<int>(bones.size())).put('\n');
  for (size_t i = 0; i < joints.size(); i++) {
    const SkRatPoint* j = joints[i];
    if (!j) continue;
    out.integer(static_cast<int>(i)).put(' ').fixed(j->x).put(' ').fixed(j->y).put(' ');
    out.fixed(j->z).put('\n');
  }
  for (size_t i = 0; i < bones.size(); i++) {
    const Bone* b = bones[i];
    if (!b) continue;
    out.integer(static_cast<int>(i)).put(' ').integer(b->joint1 ? b->joint1->id : -1).put(' ');
    for (double p : b->params) out.fixed(p).put(' ');
    out.integer(b->joint2 ? b->joint2->id : -1).put('\n');
  }
  int paths = static_cast<int>(std::count_if(joints.begin(), joints.end(), isWritablePath));
  out.text("NUM_PATHS ").integer(paths).put('\n');
  for (size_t i = 0; i < joints.size(); i++) {
    if (!isWritablePath(joints[i])) continue;
    const BSpline* c = joints[i]->path->curve;
    out.integer(static_cast<int>(i)).put(' ').integer(c->numKnots).put('\n');
    for (int k = 0; k < c->numKnots; k++) out.fixed(c->knots[k]).put('\n');
    for (int k = 0; k < c->numKnots - 2; k++)
      out.fixed(c->points[k].x).put(' ').fixed(c->points[k].y).put('\n');
  }
}

void writeCurve(TextWriter& out, BSpline* c) {
  out.integer(c->id).put(' ').unsignedInt(c->flags).put(' ');
  writeColor(out, c->lineColor).put(' ').integer(c->value).put(' ');
  out.unsignedInt(static_cast<unsigned>(c->depth)).put(' ').integer(c->numKnots).put('\n');
  out.fixed(c->fadeFactor).put(' ').fixed(c->fullWidth).put(' ').fixed(c->endWidth).put(' ');
  writeColor(out, c->fadeColor).put('\n');
  for (int k = 0; k < c->numKnots; k++) out.fixed(c->knots[k]).put(' ');
  out.put('\n');
  for (int k = 0; k < c->numKnots - 2; k++) {
    const BSRatPoint& p = c->points[k];
    out.fixed(p.x).put(' ').fixed(p.y).put(' ').fixed(p.z).put(' ');
    out.fixed(p.weight).put(' ').fixed(p.width).put('\n');
  }
  out.integer(static_cast<int>(c->boneIds.size())).put('\n');
  for (int id : c->boneIds) out.integer(id).put(' ');
  out.put('\n');
}

void writeCurves(TextWriter& out, ZVCharacterFrame& frame) {
  const int slots = frame.getNumCurveSlots();
  int valid = static_cast<int>(
      std::count_if(frame.curves.begin(), frame.curves.end(), isWritableCurve));
  out.text("NUM_CURVES ").integer(valid).put(' ').integer(slots).put('\n');
  for (int i = 0; i < slots; i++) {
    BSpline* c = frame.curves[i];
    if (!isWritableCurve(c)) continue;
    c->id = i;
    writeCurve(out, c);
  }
  for (int i = 0; i < slots; i++) out.integer(frame.getDrawOrder(i)).put(' ');
}

void writeRegions(TextWriter& out, ZVCharacterFrame& frame) {
  const int curveSlots = frame.getNumCurveSlots();
  const int slots = frame.getNumRegionSlots();
  out.text("NUM_REGIONS ").integer(countFilled(frame.regions)).put(' ').integer(slots).put('\n');
  std::vector<int> ids;
  for (int i = 0; i < slots; i++) {
    const BSRegion* r = frame.regions[i];
    if (!r) continue;
    // Only ids of the frame's curve slots name a curve; others are left out.
    ids.clear();
    for (int id : r->curveIds)
      if (id >= 0 && id < curveSlots) ids.push_back(id);
    out.integer(i).put(' ').unsignedInt(r->flags).put(' ');
    writeColor(out, r->fillColor).put(' ').unsignedInt(r->depth).put(' ');
    out.integer(static_cast<int>(ids.size())).put('\n');
    for (int id : ids) out.integer(id).put(' ');
    out.put('\n');
  }
}

// The stored form of a node name, made in place: letters, digits and '_';
// "_" for an empty name and "NULL_" for the word that ends a chain.
void makeWritableName(LayerNode* n) {
  n->name[layer_name_size - 1] = '\0';
  fixName(n->name);
  if (n->name[0] == '\0') std::strcpy(n->name, "_");
  if (std::strcmp(n->name, chain_end) == 0) std::strcpy(n->name, "NULL_");
}

// Pre-order: a node, the chain of its children (ending "NULL"), then its next
// sibling. Each stack entry is the next node of one open chain (null: the
// chain's end is due).
void writeLayerTree(TextWriter& out, LayerNode* first) {
  std::vector<LayerNode*> open{first};
  while (!open.empty()) {
    LayerNode* n = open.back();
    if (!n) {
      out.text(chain_end).put('\n');
      open.pop_back();
      continue;
    }
    makeWritableName(n);
    out.text(n->name).put('\n').unsignedInt(n->flags).put(' ').integer(n->index).put('\n');
    open.back() = n->next;
    open.push_back(n->firstChild);
  }
}

// ---- Reading ------------------------------------------------------------------

bool readByte(TextReader& in, unsigned char& out) {
  int v;
  if (!in.count(v, 0, 255)) return false;
  out = static_cast<unsigned char>(v);
  return true;
}

bool readColorBytes(TextReader& in, Color& c) {
  unsigned char r, g, b, a;
  if (!readByte(in, r) || !readByte(in, g) || !readByte(in, b) || !readByte(in, a)) return false;
  c.setValues(r, g, b, a);
  return true;
}

bool readPalette(TextReader& in, std::vector<Color>& palette) {
  int n;
  if (!in.skipWord() || !in.count(n, 0, INT_MAX) || !in.holds(4LL * n) ||
      !in.charge(n * static_cast<long long>(sizeof(Color))))
    return false;
  palette.clear();
  for (int i = 0; i < n; i++) {
    Color c;
    if (!readColorBytes(in, c)) return false;
    palette.push_back(c);
  }
  return true;
}

// A knot count K of a curve whose control points have `fields` numbers: the
// curve's arrays are made at once, so the file must hold its K knots and
// K - 2 points.
bool readKnotCount(TextReader& in, int fields, int& numKnots) {
  return in.count(numKnots, 2, INT_MAX) &&
         in.holds(numKnots + static_cast<long long>(numKnots - 2) * fields) &&
         in.charge(curveCost(numKnots));
}

// Knots, then count - 2 control points of which `fields` (2 or 5) are read.
bool readKnotsAndPoints(TextReader& in, BSpline& c, int numKnots, int fields) {
  c.setNumKnots(numKnots);
  for (int k = 0; k < numKnots; k++)
    if (!in.real(c.knots[k])) return false;
  for (int k = 0; k < numKnots - 2; k++) {
    BSRatPoint& p = c.points[k];
    if (fields == 2) {
      double x, y;
      if (!in.real(x) || !in.real(y)) return false;
      c.setPoint(k, x, y);
      continue;
    }
    if (!in.real(p.x) || !in.real(p.y) || !in.real(p.z) || !in.real(p.weight) ||
        !in.real(p.width))
      return false;
    if (!(p.weight > min_file_weight)) p.weight = 1.0;
  }
  c.dirty = 1;
  return true;
}

SkRatPoint* jointAt(Skeleton* s, int id) {
  return id >= 0 && id < static_cast<int>(s->joints.size()) ? s->joints[id] : nullptr;
}

bool readSkeleton(TextReader& in, ZVCharacterFrame& frame) {
  int joints, jointSlots, bones, boneSlots;
  if (!in.skipWord() || !in.count(joints, 0, skeleton_max_slots) ||
      !in.count(jointSlots, joints, skeleton_max_slots) || !in.skipWord() ||
      !in.count(bones, 0, skeleton_max_slots) || !in.count(boneSlots, bones, skeleton_max_slots))
    return false;
  // Joint lines have 4 numbers, bone lines 9; the rest of the slots are empty.
  // The in-between's rig takes as many slots again, each element made.
  const long long slotBytes = 2LL * sizeof(void*) * (static_cast<long long>(jointSlots) + boneSlots);
  const long long elementBytes =
      2LL * (joints * (sizeof(SkRatPoint) + 16LL) + bones * (sizeof(Bone) + 16LL));
  if (!in.holds(4LL * joints + 9LL * bones) ||
      !in.emptySlots(static_cast<long long>(jointSlots - joints) + (boneSlots - bones)) ||
      !in.charge(slotBytes + elementBytes))
    return false;
  Skeleton* s = jointSlots > 0 || boneSlots > 0 ? new Skeleton(jointSlots, boneSlots) : nullptr;
  frame.setSkeleton(s);
  SkeletonFiller fill(s);  // the rig's checks without searching its lists
  for (int i = 0; i < joints; i++) {
    int id;
    double x, y, z;
    if (!in.count(id, 0, jointSlots - 1) || !in.real(x) || !in.real(y) || !in.real(z))
      return false;
    fill.addPoint(id, new SkRatPoint(x, y, z, 1.0, 1.0));
  }
  for (int i = 0; i < bones; i++) {
    int id, first, second;
    double p[6];
    if (!in.count(id, 0, boneSlots - 1) || !in.integer(first)) return false;
    for (double& v : p)
      if (!in.real(v)) return false;
    if (!in.integer(second)) return false;
    // A bone whose joints the skeleton lacks is dropped (addBone refuses it).
    fill.addBone(id, new Bone(jointAt(s, first), p[0], p[1], p[2], p[3], p[4], p[5],
                              jointAt(s, second)));
  }
  int paths;
  if (!in.skipWord() || !in.count(paths, 0, skeleton_max_slots) || !in.holds(2LL * paths))
    return false;
  for (int i = 0; i < paths; i++) {
    int id, numKnots;
    if (!in.integer(id) || !readKnotCount(in, 2, numKnots)) return false;
    if (s && (id < 0 || id >= jointSlots)) return in.fail();
    Path* path = new Path(new BSpline());
    if (!readKnotsAndPoints(in, *path->curve, numKnots, 2)) {
      delete path;
      return false;
    }
    if (!s) {
      std::printf("ERROR: *.zvl file format error. No skeleton specified to add paths to.\n");
      delete path;
      continue;
    }
    fill.addPath(id, path);  // a path of an empty joint slot is dropped
  }
  return true;
}

bool readCurve(TextReader& in, ZVCharacterFrame& frame, int slots) {
  int id, value, numKnots, boneCount;
  unsigned flags, depth;
  Color line, fade;
  double fadeFactor, fullWidth, endWidth;
  if (!in.count(id, 0, slots - 1) || !in.unsignedInt(flags) || !readColorBytes(in, line) ||
      !in.integer(value) || !in.unsignedInt(depth) || !readKnotCount(in, 5, numKnots) ||
      !in.real(fadeFactor) || !in.real(fullWidth) || !in.real(endWidth) ||
      !readColorBytes(in, fade))
    return false;
  BSpline* c = new BSpline();
  c->id = id;
  c->flags = flags;
  c->lineColor = line;
  c->value = value;
  c->depth = static_cast<int>(depth);
  c->fadeFactor = fadeFactor;
  c->fullWidth = fullWidth;
  c->endWidth = endWidth;
  c->fadeColor = fade;
  // Stored at once: the slot owns it from here, whether the rest reads or not.
  delete frame.curves[id];
  frame.curves[id] = c;
  if (!readKnotsAndPoints(in, *c, numKnots, 5)) return false;
  if (!in.count(boneCount, 0, skeleton_max_slots) || !in.holds(boneCount) ||
      !in.charge(3LL * boneCount * sizeof(int)))
    return false;
  // An id named again adds nothing: the list keeps each id once, at its
  // first place.
  std::unordered_set<int> listed;
  for (int i = 0; i < boneCount; i++) {
    int bone;
    if (!in.integer(bone)) return false;
    if (!frame.skeleton)
      std::printf("ERROR: *.zvl file format error. No skeleton specified to attatch curves to.\n");
    // Kept even without its bone: a later rig may have that bone.
    if (listed.insert(bone).second) c->boneIds.push_back(bone);
  }
  return true;
}

bool readCurves(TextReader& in, ZVCharacterFrame& frame) {
  int valid, slots;
  if (!in.skipWord() || !in.count(valid, 0, frame_max_slots) ||
      !in.count(slots, valid, frame_max_slots))
    return false;
  // Each slot has its draw-order number after the curves, and each curve its
  // two lines of at least 16 numbers. A slot is a pointer and a number here
  // and in the in-between, and a pointer in each of its two curve caches.
  if (!in.holds(slots + 16LL * valid) ||
      !in.charge(slots * (4LL * sizeof(void*) + 2LL * sizeof(int))))
    return false;
  frame.resizeBSplines(static_cast<unsigned>(slots));
  for (int i = 0; i < valid; i++)
    if (!readCurve(in, frame, slots)) return false;
  for (int i = 0; i < slots; i++) {
    int number;
    if (!in.integer(number)) return false;
    frame.setDrawOrder(i, number);
  }
  return true;
}

bool readRegions(TextReader& in, ZVCharacterFrame& frame) {
  const int curveSlots = frame.getNumCurveSlots();
  int valid, slots;
  if (!in.skipWord() || !in.count(valid, 0, frame_max_slots) ||
      !in.count(slots, valid, frame_max_slots))
    return false;
  // A region line has 8 numbers; the rest of the slots are empty. A slot is
  // a pointer here and in the in-between, a region made in both.
  if (!in.holds(8LL * valid) || !in.emptySlots(slots - valid) ||
      !in.charge(2LL * (slots * static_cast<long long>(sizeof(void*)) +
                        valid * (sizeof(BSRegion) + 16LL))))
    return false;
  frame.clearRegions();
  frame.regions.resize(slots, nullptr);
  std::vector<int> ids;
  for (int i = 0; i < valid; i++) {
    int id, curveCount;
    unsigned flags, depth;
    Color fill;
    if (!in.count(id, 0, slots - 1) || !in.unsignedInt(flags) || !readColorBytes(in, fill) ||
        !in.unsignedInt(depth) || !in.count(curveCount, 0, curveSlots) ||
        !in.holds(curveCount) || !in.charge(2LL * curveCount * sizeof(int)))
      return false;
    BSRegion* r = new BSRegion(id, flags, depth, fill.red, fill.green, fill.blue, fill.alpha);
    delete frame.regions[id];
    frame.regions[id] = r;
    ids.clear();
    for (int k = 0; k < curveCount; k++) {
      int curve;
      if (!in.count(curve, 0, curveSlots - 1)) return false;
      ids.push_back(curve);
    }
    r->addCurves(ids);  // a listed id once, as addCurve keeps it
  }
  return true;
}

// The chain of nodes that the writer gives, read without recursion: each stack
// entry is an open chain (its parent node, null for the top chain, and its
// last node so far). Null with in failed when the tree is cut short or nests
// deeper than file_max_layer_depth; null and not failed for an empty tree.
LayerNode* readLayerTree(TextReader& in, int levelId) {
  struct Chain {
    LayerNode* parent;
    LayerNode* last;
  };
  LayerNode* first = nullptr;
  std::vector<Chain> open{{nullptr, nullptr}};
  std::string name;
  while (!open.empty()) {
    if (!in.word(name, layer_name_size - 1)) break;
    if (name == chain_end) {
      open.pop_back();
      continue;
    }
    unsigned flags;
    int index;
    if (!in.unsignedInt(flags) || !in.integer(index) || !in.charge(sizeof(LayerNode) + 16LL))
      break;
    LayerNode* n = new LayerNode(flags & ~(flag_selected | flag_highlighted), index, levelId,
                                 name.c_str());
    Chain& chain = open.back();
    if (chain.last)
      chain.last->next = n;
    else if (chain.parent)
      chain.parent->firstChild = n;
    else
      first = n;
    chain.last = n;
    if (open.size() > static_cast<size_t>(file_max_layer_depth)) {
      in.fail();
      break;
    }
    open.push_back({n, nullptr});
  }
  if (in.failed()) {
    delete first;  // every node read is linked below it
    return nullptr;
  }
  return first;
}

bool readFrame(TextReader& in, ZVCharacterFrame& frame, int levelId) {
  if (!readKeyHead(in, frame) || !readSkeleton(in, frame) || !readCurves(in, frame) ||
      !readRegions(in, frame))
    return false;
  LayerNode* tree = readLayerTree(in, levelId);
  if (in.failed()) return false;
  if (tree) {
    frame.layers.setTree(tree);
  } else {
    frame.layers.initializeTree();  // a frame always has its root
  }
  return true;
}

}  // namespace

int ZVCharacterObject::saveTypeCharacter(FILE* file) {
  TextWriter out(file);
  writeLevelHead(out, *this);
  writePalette(out, palette);
  writeTimeline(out, *this);
  for (ZVBaseFrame* f : keyFrames) {
    ZVCharacterFrame* frame = dynamic_cast<ZVCharacterFrame*>(f);
    if (!frame) return reportNullKeyFrame();
    writeKeyHead(out, *frame);
    writeSkeleton(out, frame->skeleton);
    writeCurves(out, *frame);
    writeRegions(out, *frame);
    out.put('\n');
    writeLayerTree(out, frame->layers.getRoot());
    out.put('\n');
  }
  out.put('\n');
  return out.ok() ? 1 : 0;
}

int ZVCharacterObject::loadTypeCharacter(FILE* file) {
  TextReader in(file);
  if (readLevelKind(in) != kind) return 0;
  return readCharacterBlock(in, *this) ? 1 : 0;
}

void ZVCharacterObject::writeLayerNodesRec(FILE* file, LayerNode* first) {
  TextWriter out(file);
  writeLayerTree(out, first);
}

LayerNode* ZVCharacterObject::readLayerNodesRec(FILE* file) {
  TextReader in(file);
  return readLayerTree(in, id);
}

bool readCharacterBlock(TextReader& in, ZVCharacterObject& level) {
  clearKeys(level);
  int keyCount;
  bool ok = readNameAndFlags(in, level) && readPalette(in, level.palette) &&
            readTimeline(in, level, &keyCount);
  for (int k = 0; ok && k < keyCount; k++) {
    ZVCharacterFrame* frame = static_cast<ZVCharacterFrame*>(level.getNewFrame());
    level.keyFrames.push_back(frame);
    ok = readFrame(in, *frame, level.id);
  }
  ok = ok && checkKeys(in, level);
  if (!ok) {
    clearKeys(level);
    level.palette.clear();
  }
  return ok;
}
