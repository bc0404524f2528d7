// Key frame of a clean-up level: ink curves, painted regions, an optional
// skeleton, the layer tree that orders them, and the draw-order numbers through
// which the line recorder prompts the lines still to be drawn.
// - Curve and region slots never compact: deleting empties a slot, and an
//   element's id always equals its slot, because regions, layer nodes, the
//   clipboard, the recorder and the level's in-between caches address elements
//   by index.
// - drawOrder runs parallel to the curve slots. A number n >= 0 is the line's
//   place in prompting order (lowest first); -1 no recorded line (never
//   numbered, emptied, or still to be drawn); -2 added without a number or
//   skipped. drawOrderMax is the largest number given, -1 when none.
// - Every setter takes ownership of what it is given: an element it refuses is
//   deleted, exactly once. An element already held in any slot of this frame
//   (looked up by pointer, whatever its id says) is never stored a second time
//   nor deleted by a setter.
// - The cached in-between frame of a level is also a ZVCharacterFrame, flagged
//   0x80000, whose empty places are elements flagged 0x40000.
//
// Files: character_frame.cpp (slots, copying, batches of curves, draw order,
// line navigation), character_frame_select.cpp (flags, selection, transforms,
// deletion, bones).
#pragma once

#include <unordered_map>
#include <vector>

#include "geometry/curves.h"
#include "geometry/skeleton.h"
#include "model/layers.h"
#include "model/base_object.h"

// One clipboard record: a reference to an element of a key frame, resolved
// when pasted (plain data, copied by value).
struct ZVCopyElement {
  int levelId = -1;  // level the element was copied from
  int keyId = -1;    // key frame it was copied from
  int index = -1;    // the element's slot in that key frame
  int kind = 0;      // element kind; kind_curves is the only one written
};

// Draw-order numbers with a meaning of their own (numbers >= 0 are places in line).
constexpr int draw_order_none = -1;       // no recorded line
constexpr int draw_order_unordered = -2;  // added without a number, or skipped
constexpr int draw_order_bad_index = -3;  // getDrawOrder of a negative index
// Largest curve or region slot count a frame grows to on request (slot index
// from a file or a caller, fill count): bounds the slot lists to a few MB.
constexpr int frame_max_slots = 1000000;

class ZVCharacterFrame : public ZVBaseFrame, public LayerTreeFrame {
public:
  LayerManager layers;  // its frame pointer is this frame
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;  // of the curves (updateBBox)
  std::vector<int> drawOrder;  // one number per curve slot
  int drawOrderMax = draw_order_none;
  std::vector<BSpline*> curves;    // owned; null = empty slot; id == slot
  std::vector<BSRegion*> regions;  // owned; null = empty slot; id == slot
  Skeleton* skeleton = nullptr;    // owned; null without a rig

  // ---- Making, copying, clearing (character_frame.cpp) ---------------------
  // Kind clean-up, empty lists, no skeleton, box 0, and a layer tree whose root
  // is named after the level ("clean_up_<levelId>" when the scene has none).
  explicit ZVCharacterFrame(int levelId);
  // A copy of src (see copy); a null src gives an empty frame as above.
  ZVCharacterFrame(int levelId, ZVCharacterFrame* src);
  // clearAll, then the tree.
  ~ZVCharacterFrame() override;

  ZVBaseFrame* getCopy() override;  // new ZVCharacterFrame(levelId, this)
  // Key id, flags, skeleton, curves, numbers, regions, layer tree and curve-bone
  // relation of src. Empty slots and elements flagged 0x40000 are not copied
  // (their slots stay empty, their numbers -1); copied elements keep their ids.
  // A src without a layer tree gives the copy a new one. Nothing for null or
  // src == this.
  void copy(ZVCharacterFrame* src);
  // Deletes every curve, region and the skeleton; empty lists, drawOrderMax -1,
  // key id -1, flags 0, box 0. The layer tree is not touched.
  void clearAll();
  void clearRegions();  // deletes every region and empties the list
  // Regions of src that are neither empty nor flagged 0x40000, slot for slot;
  // the list takes src's length. Nothing for null or src == this.
  void copyRegions(ZVCharacterFrame* src);
  // The own skeleton becomes a copy of s (a new one when there is none);
  // nothing for null.
  void copySkeleton(Skeleton* s);
  // Deletes the own skeleton and takes s (may be null); nothing when s is the
  // own skeleton already.
  void setSkeleton(Skeleton* s);

  // ---- Slots (character_frame.cpp) -----------------------------------------
  BSpline* getCurve(int i) override;  // null outside the list or for an empty slot
  BSRegion* getRegion(int i) override;
  int getNumCurveSlots() override { return static_cast<int>(curves.size()); }
  int getNumRegionSlots() override { return static_cast<int>(regions.size()); }
  int getFrameLevelId() override { return levelId; }
  // The name of the level with this frame's level id in the open scene; null
  // when the scene holds none.
  const char* getLevelName() override;
  BSpline** getBSplineBegin() { return curves.data(); }
  BSpline** getBSplineEnd() { return curves.data() + curves.size(); }
  BSRegion** getRegionBegin() { return regions.data(); }
  BSRegion** getRegionEnd() { return regions.data() + regions.size(); }

  // Stores c in slot i (id i), deleting the previous occupant. i outside the
  // list: c is deleted. c already in slot i: only its id is set. c held in
  // another slot of this frame: refused, left there. A curve replaced by
  // another keeps the slot's number; a slot emptied by a null c gets -1 (it no
  // longer holds a recorded line).
  void setCurve(unsigned i, BSpline* c) override;
  void setRegion(unsigned i, BSRegion* r) override;  // as setCurve (regions have no number)
  // Puts the line drawn for the recorder's slot i in place:
  //   i < 0 (or i >= frame_max_slots): c is deleted;
  //   c held in a slot of this frame: refused, left there;
  //   slot i occupied: with c, the curve takes c's shape (BSpline::copy) and c
  //     is deleted, so the slot keeps its object, number and node; without c,
  //     the slot is emptied and its number set to -1;
  //   slot i empty: c is stored with number drawOrderMax + 1 and offered a
  //     node "line_<i + 1>".
  // The lists grow to i + 1 first; the tree's cleanUpNodes always runs last.
  void replaceCurve(BSpline* c, int i);
  // Appends c (id = slot) numbered drawOrderMax + 1 (numbered) or -2, offers it
  // a node "l<id + 1>", then cleanUpNodes. Nothing for null.
  // Returns 1 when c was taken; 0, c staying the caller's, for null, a curve
  // held already, or a frame whose curve slots number frame_max_slots.
  int addCurve(BSpline* c, bool numbered);
  // Appends c (id = slot) numbered -1, with no layer node. Nothing for null or
  // a curve held already.
  void addBSplineNoLayers(BSpline* c);
  // Grows the curve and number lists to n (empty, -1); never shrinks; capped
  // at frame_max_slots.
  void resizeBSplines(unsigned n);
  // Appends r (id = slot) and offers it a node "shape_<id + 1>"; returns 1 when
  // the node was taken. 0, nothing stored, for null or a frame whose region
  // slots number frame_max_slots.
  int addRegion(BSRegion* r);
  // Appends invalid regions (id -1, flagged 0x40000, depth 0, colour 0) until
  // the list holds n (at most frame_max_slots).
  void fillRegionsWithInvalid(int n);

  // ---- Draw order and line navigation (character_frame.cpp) ----------------
  int getDrawOrder(int i);  // -3 for i < 0, -1 beyond the list
  // Ignored outside the list; raises drawOrderMax to v when larger.
  void setDrawOrder(int i, int v);
  // Numbers of src slot for slot; a number >= 0 of an empty or 0x40000 curve of
  // src becomes -1. Nothing for null or src == this.
  void copyDrawOrder(ZVCharacterFrame* src);
  // The slot of the next line in prompting order after slot i (from the lowest
  // number when i < 0): the number t = number(i) + 1 (0 past drawOrderMax) if a
  // slot holds it, else the smallest number above t; when no number t or above
  // is left, the lowest line (wrap-around). -1 when no line is numbered or i is
  // at or beyond the list.
  int getNextInLine(int i);
  // The slot of the line before slot i: number t = number(i) - 1 (drawOrderMax
  // below 0; 0 when i < 0) if held, else the largest number below t; when no
  // line is numbered 0 .. t, the highest line (wrap-around). -1 when none or i
  // is at or beyond the list.
  int getPrevInLine(int i);

  // ---- Counts for the file writer (character_frame.cpp) --------------------
  int getNumValidCurves();   // non-empty curve slots
  int getNumValidRegions();  // non-empty region slots
  int getNumValidBones();    // non-empty bone slots; 0 without a skeleton
  int getNumValidJoints();
  int getNumValidPaths();    // joints that have a motion path

  // ---- Flags, selection, transforms, deletion (character_frame_select.cpp) -
  // Union of the curves' bounding boxes; an empty frame leaves min = DBL_MAX,
  // max = -DBL_MAX.
  void updateBBox();
  // The word is ORed into (cleared from) the flags of: the frame (0x2), every
  // curve (0x8), every control point (0x10), every region (0x20), the
  // skeleton's bones, joints and paths (any of 0x1c0).
  void addFlag(unsigned word) override;
  void deFlag(unsigned word) override;
  // Curves not locked (0x8 or 0x10 in word), regions neither locked nor
  // invalid (0x20), the skeleton (0x1c0); the kind bits hit are ORed and
  // returned, *id the index of the last hit. With 0x200000 it returns at the
  // first hit. id may be null.
  unsigned boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id);
  // Curves and regions neither locked nor invalid, and the skeleton, by the
  // kinds in word (transform words: flags.h).
  void transform(double x, double y, double a, double b, unsigned word);
  // Deletes the selected elements of the kinds in word; nothing without
  // 0x4000. A deleted curve's number becomes -1; a deleted region's curves get
  // layer nodes of their own. Then cleanUpNodes.
  void deleteElements(unsigned word);
  // Appends (levelId, keyId, slot, kind_curves) for every selected curve, in
  // slot order.
  void copySelected(std::vector<ZVCopyElement>& out);

  // ---- Bones (character_frame_select.cpp) ----------------------------------
  Bone* getBone(int i);        // null without a skeleton, outside the slots or empty
  SkRatPoint* getJoint(int i);
  SkRatPoint** getSkeletonJointBegin();  // null without a skeleton
  SkRatPoint** getSkeletonJointEnd();
  // With a skeleton: each selected curve's bone list becomes the ids of the
  // selected bones in slot order. The word is not used.
  void matchCurvesToBones(unsigned word);
  // With a skeleton holding that bone: selected curves gain it (once), others
  // lose it. A bone id the skeleton lacks is only removed from the curves.
  void removeBoneAddToSelectedCurves(int bone);
  // Selects every valid curve whose bone list holds the bone.
  void selectCurvesFromBone(int bone);
  // With skeletons on both sides: each curve's bone list becomes the bone ids
  // of src's curve in the same slot that this skeleton holds, in src's order.
  // Nothing for null or src == this.
  void copyCurveBoneRelation(ZVCharacterFrame* src);

private:
  friend class CurvePlacer;
  // The slot holding exactly this element (pointer search over all slots), or
  // -1; -1 for null.
  int curveSlotOf(const BSpline* c) const;
  int regionSlotOf(const BSRegion* r) const;
  // Number of slot i set to -1, when the number list reaches i.
  void clearNumber(size_t i);
  // drawOrderMax + 1, which becomes the new maximum (kept at INT_MAX).
  int takeNextNumber();
  // Offers a node for an element at the root; a refused node is deleted.
  int offerNode(unsigned kind, int index, const char* name);
  // Deletes region i, which has no layer node: its existing curves are first
  // offered nodes of their own.
  void deleteRegionWithoutNode(int i);
};

// Many curves put into one key frame in a row (paste): each add and replace
// leaves the slots, ids, numbers and layer tree exactly as the frame's
// addCurve(c, true) and replaceCurve(c, slot) called one after another would,
// in time linear in the frame and the curves placed rather than a walk of the
// frame per curve. The curves held are looked up in a table, and the layer
// nodes of the placed curves are offered in one pass when the batch finishes:
// until then the frame's tree lacks them (its slots are up to date).
class CurvePlacer {
public:
  explicit CurvePlacer(ZVCharacterFrame* frame);
  ~CurvePlacer() { finish(); }
  CurvePlacer(const CurvePlacer&) = delete;
  CurvePlacer& operator=(const CurvePlacer&) = delete;

  int add(BSpline* c);                 // as addCurve(c, true): 1 when added, 0 for null or a full frame
  void replace(BSpline* c, int slot);  // as replaceCurve(c, slot); nothing for null
  // Offers the pending nodes and cleans the tree; the batch then does nothing more.
  void finish();

private:
  ZVCharacterFrame* frame;
  std::unordered_map<const BSpline*, int> heldSlots;  // every curve of the frame by pointer
  std::vector<LayerManager::CurveNodeOffer> pending;
  // The first call that ends in the tree's cleanUpNodes runs it at once (it
  // may drop nodes of missing elements that later offers would meet); after
  // it the tree only gains nodes of curves that exist, so one clean-up at the
  // end stands for the rest.
  bool cleaned = false;
  bool finished = false;

  int slotHeld(const BSpline* c) const;
  void offer(int slot, const char* name);
  void endCall();
};
