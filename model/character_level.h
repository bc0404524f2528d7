// Clean-up level: a timeline of key frames of ink curves, painted regions and
// skeletons, and the in-betweens computed from them.
// - Per key pair (A, B), once: every curve slot both keys fill is copied into
//   two caches and given equal knot counts (sameNumberKnots); the cached
//   in-between frame gets a skeleton of the joints and bones both keys share;
//   every control point is tied to its nearest bone and expressed in that
//   bone's coordinates (along: 0 at joint 1, 1 at joint 2; across: signed
//   distance in scene units, positive on the left) in A and in B.
// - Per parameter t: joints move along their motion paths (skeletal mode),
//   matched curves blend (BSpline::interpolate: linearly, or placed relative
//   to the moved bones), region colours blend as (1 - t) A + t B.
// - The last blend is memoised per (pair, t, mode), so asking for the same
//   in-between again (once per element while a frame is drawn) costs nothing.
//   Every level edit drops it with the caches (resetInterp). Key A's joint
//   paths and both keys' region colours are read at blend time, not cached, so
//   an edit of those alone needs only the memo dropped (forgetBlend).
// - Empty places of the in-between frame are elements flagged 0x40000.
//
// Files: character_level.cpp (making, copying, whole-level edits, queries),
// character_tween.cpp (pair set-up and blending), character_paths.cpp (motion
// paths, rigs across key frames, tweenToKey), sk_solver.cpp (fitSkeleton),
// character_level_file.cpp (the level block).
#pragma once

#include <cstdio>
#include <vector>

#include "model/base_object.h"
#include "model/character_frame.h"
#include "model/level_kind.h"

// Interpolation modes of a clean-up level.
constexpr int character_interp_plain = interp_plain;        // control points blended linearly
constexpr int character_interp_skeletal = interp_skeletal;  // relative to the moved bones (default)

class ZVCharacterObject : public ZVTweenedObject<ZVCharacterObject, ZVCharacterFrame> {
public:
  static constexpr ZVKindNames kind_names = {level_kind_cleanup, "CLEAN_UP", "clean_up_%03d.zvl",
                                             "clean_up_%d.zvl"};

  std::vector<BSpline*> cacheA;  // owned; per curve slot, A's curve at B's knot count; never shrinks
  std::vector<BSpline*> cacheB;  // owned; the same for B
  std::vector<Color> palette;    // the level's custom colours
  // interpFrame: the one cached in-between (0x80000); keyA, keyB: the pair the
  // caches hold, null when stale.
  int numCurves = 0;   // curve slots taken part: the smaller count of A and B
  int numRegions = 0;  // region slots taken part: A's count
  int numBones = 0;    // the smaller bone slot count of the two skeletons
  int numJoints = 0;   // the smaller joint slot count of the two skeletons

  // Memo of the last blend into interpFrame: valid for keyA/keyB at blendT in
  // blendMode until resetInterp or forgetBlend.
  bool blendValid = false;
  double blendT = 0.0;
  int blendMode = 0;

  // Name "CLEAN_UP", file name "clean_up_<id, 3 digits>.zvl", one key frame at
  // the end of the (empty) timeline.
  explicit ZVCharacterObject(int id);
  // The defaults without a key frame, then the level block read from the file
  // ("Error in loading file" when that fails; what was read is kept).
  ZVCharacterObject(int id, FILE* file);
  // A copy of src under the given id.
  ZVCharacterObject(int id, ZVCharacterObject* src);
  ~ZVCharacterObject() override;

  // ---- Making, copying, clearing (character_level.cpp) ---------------------
  // copy (ZVLevelKind): flags, tween scale, key base, key frames (made with
  // this level's id), timeline, then copySettings: interpolation mode and
  // palette; name "CLEAN_UP", file name "clean_up_<id>.zvl". 0, nothing
  // changed, for null or another kind. Key frames are copied in list order;
  // an empty (null) entry of src's key list is dropped, not kept, so later key
  // frames move up one list place (key ids, and with them the timeline, are
  // unchanged: frames are found by id).
  void copySettings(const ZVCharacterObject& src);
  int loadFptr(FILE* file) override;
  int saveFptr(FILE* file) override;
  // Deletes every key frame, cached curve and interpFrame; empties the
  // timeline, key list, palette and caches; forgets the pair.
  void clearAll();

  // ---- In-betweens (character_tween.cpp) -----------------------------------
  // Forgets the pair, the counts and the memoised blend.
  void resetInterp() override;
  // Deletes the curve caches and interpFrame, then resetInterp: what a set-up
  // that ran out of memory had made (character_level.cpp).
  void releaseInterp();
  // Forgets only the memoised blend; the pair's matched curves and bone
  // coordinates stay. The scene's element list calls it once before each
  // rebuild: one rebuild still blends each curve once, and an edit of what the
  // blend reads live (key A's joint paths, joints without a path, region
  // colours) shows at the next rebuild even when the editing tool does not
  // call resetInterp. Edits of curves or rigs still need resetInterp.
  void forgetBlend() { blendValid = false; }
  // (getFrameFromTimeline, shared with the other blending kinds, gives a
  // ZVCharacterFrame or null.)
  // setupInterp(a, b), then joints (mode 2, both keys rigged), curves and
  // region colours at t. 1; 0 for a mode other than 1 or 2, a null key, or a t
  // that is not a number inside [0, 1] (a tween scale of 0 or a negative
  // in-between read from a damaged file).
  int interpFrames(ZVCharacterFrame* a, ZVCharacterFrame* b, double t);
  // Builds the caches and interpFrame for the pair; nothing when it is the
  // cached pair already (in place of the linear kinds' set-up).
  void setupInterp(ZVCharacterFrame* a, ZVCharacterFrame* b);
  // Ties every control point of interpFrame's curves to its nearest bone and
  // stores its bone coordinates in A and in B.
  void updateSkeletalCoords();
  void interpSkeletons(double t);  // joints to A's paths at t
  void interpCurves(double t);
  void interpRegions(double t);

  // ---- Motion paths and rigs (character_paths.cpp) -------------------------
  // The in-between at pos becomes a key frame; joint paths are split at t.
  // Nothing below a tween scale of 2 (the timeline could not take the key).
  void tweenToKey(int pos) override;
  // A's joint paths become straight lines to B's joints (joints in both); with
  // no B (or no rig in B) unit diagonals (x, y) -> (x + 1, y + 1). Then
  // resetInterp when A has a rig.
  void initPaths(ZVCharacterFrame* a, ZVCharacterFrame* b);
  void initPaths(int pos);
  // The paths of the key at or before pos are stretched to end at the next
  // key's joints (made straight when missing); then resetInterp (always).
  void fixPaths(int pos);
  void fixAllPaths();  // fixPaths at every key position; then resetInterp
  // Splits a's joint paths at path parameter t; n's joints take the second
  // parts. Then resetInterp.
  void subdividePaths(Skeleton* a, Skeleton* n, double t);
  // 1 when both frames are rigged alike (or both unrigged) and every curve
  // slot present in both has the same bone list.
  int hasSameSkinning(ZVCharacterFrame* a, ZVCharacterFrame* b);
  // Fits every other key frame to ref (or to the frame with the most valid
  // joints when ref is null or unrigged) unless already skinned alike.
  void ensureSkeleton(ZVCharacterFrame* ref);
  // B's skeleton becomes A's re-posed to B's curves (sk_solver); then
  // fixAllPaths, which ends with resetInterp. Nothing when a == b.
  // (sk_solver.cpp)
  void fitSkeleton(ZVCharacterFrame* a, ZVCharacterFrame* b);

  // ---- Whole-level edits and queries (character_level.cpp) -----------------
  // Every key frame neither hidden nor locked; with joints in word the paths
  // are then stretched to them (fixAllPaths).
  void transform(double x, double y, double a, double b, unsigned word);
  void deleteElements(unsigned word);  // only when word has any of 0x1fa
  void matchCurvesToBones(unsigned word);
  void resetAllLayers();  // every layer tree rebuilt from scratch
  void cleanUpLayers(int pos);
  // The regions and layer tree of the key at or before pos (pos < 0: the key
  // frame with the most region slots) copied into every other key frame.
  void makeAllRegionsSame(int pos);
  // 0 outside; 1 for an in-between; a key: 1 when it holds a valid curve.
  int hasValidCurves(int pos);
  // Numbered lines of the key at or before posA still to be drawn (-1) in the
  // key at or before posB; without that key, all its numbered lines.
  int getNumUnorderedCurves(int posA, int posB);

  // ---- The level block (character_level_file.cpp) --------------------------
  int saveTypeCharacter(FILE* file);
  int loadTypeCharacter(FILE* file);
  // The layer tree from first on: each node's name (made safe in place), its
  // flags and index, the chain of its children, then its next sibling; "NULL"
  // ends every chain.
  void writeLayerNodesRec(FILE* file, LayerNode* first);
  // A chain written so, its nodes given this level's id, selection and
  // highlight cleared; null for an empty chain and when the chain is cut
  // short or malformed.
  LayerNode* readLayerNodesRec(FILE* file);

private:
  ZVCharacterFrame* keyAt(int pos);      // the key frame at or before pos
  ZVCharacterFrame* keyAfter(int pos);   // the key frame of the first key after pos
  // setupInterp steps.
  void setupSkeleton(ZVCharacterFrame* a, ZVCharacterFrame* b);
  // A joint slot below numJoints is shared (valid, a copy of A's joint with
  // its path) when both keys hold a joint there with the same id.
  void shareJoints(Skeleton* sa, Skeleton* sb, Skeleton* si);
  // A bone slot below numBones is shared when both keys' bones there join the
  // same joint ids AND both those in-between joints are shared (valid): a bone
  // is never linked to a joint that does not move with the pair. Runs after
  // shareJoints.
  void shareBones(Skeleton* sa, Skeleton* sb, Skeleton* si);
  bool holdsKey(ZVBaseFrame* f) const;  // f is in the key list
  void setupCurves(ZVCharacterFrame* a, ZVCharacterFrame* b);
  void setupRegions(ZVCharacterFrame* a);
  void tieCurveToBones(int slot, Skeleton* skelB);
};

#include "model/sk_solver.h"
