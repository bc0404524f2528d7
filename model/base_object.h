// The abstract level ZVBaseObject and key frame ZVBaseFrame that every level
// kind derives from, the timeline they share and the per-level undo ring.
// Other subsystems include the chief header model/levels.h.
//
// Timeline encoding: one int per frame position, position 0 first.
//   e >= keyBase (100000): a key, the key frame with keyId = e - keyBase;
//   e <  keyBase:          an in-between, at t = e / tweenScale (10000) between
//                          the key before it and the key after it;
//                          always 0 < e < tweenScale.
// In-betweens before the first key or after the last key are "hanging": they
// have no pair and are removed whenever a key is inserted inside the timeline
// or deleted.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/curves.h"
#include "model/model_host.h"

class UndoZVObject;

// Level kind numbers, stored in every level, key frame and level file.
constexpr int level_kind_base = 0;  // never in a scene
constexpr int level_kind_camera = 1;
constexpr int level_kind_cleanup = 2;
constexpr int level_kind_pencil = 3;
constexpr int level_kind_image = 4;

constexpr int default_tween_scale = 10000;
constexpr int default_key_base = 100000;
// Longest level name kept by setName.
constexpr int max_level_name_length = 254;

// format with the id in place of its one %d: numbered("camera%03d.zvl", 7) is
// "camera007.zvl".
std::string numbered(const char* format, int id);

// A key drawing of a level (level_kind_* in `kind`).
class ZVBaseFrame {
public:
  unsigned flags = 0;
  int keyId = -1;  // id within the level; -1 until a level takes the frame
  int levelId;     // id of the owning level
  // Timing curve on the unit square that spaces the in-betweens after this key;
  // (0, 0), (0.3, 0.3), (0.7, 0.7), (1, 1) when made. Never copied or saved.
  BezCurve timing;
  int kind = level_kind_base;

  explicit ZVBaseFrame(int levelId);
  virtual ~ZVBaseFrame();
  ZVBaseFrame(const ZVBaseFrame&) = delete;
  ZVBaseFrame& operator=(const ZVBaseFrame&) = delete;

  virtual void deFlag(unsigned word);  // flags &= ~word
  virtual void addFlag(unsigned word);  // flags |= word
  // A new frame of the same kind and level, with the same keyId, flags and
  // content; its timing curve is the default one. The caller owns it.
  virtual ZVBaseFrame* getCopy() = 0;

  // The default timing curve, (0, 0), (0.3, 0.3), (0.7, 0.7), (1, 1).
  void resetTimingCurve();
};

// A level: its key frames, its timeline and its undo ring.
class ZVBaseObject {
public:
  int id;
  std::vector<ZVBaseFrame*> keyFrames;  // owned; in the order taken, not timeline order
  std::vector<int> timeline;
  unsigned flags = 0;  // "ATTS" in the level file
  int tweenScale = default_tween_scale;
  int keyBase = default_key_base;
  std::string name;      // letters, digits and '_' only, at most 254 characters
  std::string fileName;  // level-file path that save writes to
  std::string saveError; // the system's reason of the last failed save
  bool layerKeyExact = false;  // last setLayerKey: the position was a key
  int layerKeyId = -1;         // last setLayerKey: id of the key at or before it
  int kind = level_kind_base;
  UndoZVObject* undo = nullptr;  // owned; null in snapshots and copies

  // Name "base_<id>", file name "base_<id, 3 digits>.zvo"; each kind sets its own.
  explicit ZVBaseObject(int id);
  // Deletes the undo ring and any key frames the kind's destructor left.
  virtual ~ZVBaseObject();
  ZVBaseObject(const ZVBaseObject&) = delete;
  ZVBaseObject& operator=(const ZVBaseObject&) = delete;

  // ---- Virtual operations (each kind) --------------------------------------
  // Makes this level a copy of a level of the same kind: own key frames and
  // caches are deleted, then the source's flags, tween scale, key base, kind
  // settings, key frames (copied, in list order) and timeline are taken; the id
  // stays and the kind's default name and copy file name are set.
  // 1 on success; 0, nothing changed, for null or a source of another kind.
  virtual int copy(ZVBaseObject* source) = 0;
  // A new level of the same kind with the given id, made by copy; no undo ring.
  virtual ZVBaseObject* getCopy(int id) = 0;
  // A new empty key frame of the kind owned by this level (not yet taken).
  virtual ZVBaseFrame* getNewFrame() = 0;
  // Reads the level's block from an open file; 1, or 0 on a header mismatch.
  virtual int loadFptr(FILE* file) = 0;
  // Forgets the cached key pair of the in-between computation.
  virtual void resetInterp();
  // Writes the level's block; 1, or 0 when a null key frame is met.
  virtual int saveFptr(FILE* file) = 0;
  // The frame shown at pos; the base: the key frame at or before pos.
  virtual ZVBaseFrame* getFrameFromTimeline(int pos);
  // Turns the computed in-between at pos into a new key frame (a copy of the
  // frame getFrameFromTimeline gives, which must carry flag_computed).
  virtual void tweenToKey(int pos);

  // ---- Queries (timeline.cpp) ----------------------------------------------
  // A position is outside when pos < 0 or pos >= getLength().
  int getLength() const;
  int isKey(int pos) const;  // 1 when pos is inside and holds a key
  // pos >= length: length - 1; else the key at or before pos; pos when none.
  int getKeyPos(int pos) const;
  // pos >= length: length - 1; else the first key after pos; pos when none.
  int getNextKeyPos(int pos) const;
  // The key frame with that id; null with a diagnostic when missing.
  ZVBaseFrame* getKeyFrame(int keyId);
  // The same without the diagnostic: for a caller that looks up every key in
  // a range, such as the timeline's paint.
  ZVBaseFrame* findKeyFrame(int keyId);
  // Null when pos is outside or no key is at or before it.
  ZVBaseFrame* getKeyFrameFromTimeline(int pos);
  // Null when pos is outside or no key follows it.
  ZVBaseFrame* getNextKeyFrameFromTimeline(int pos);
  // The key after the frame's own entry; null when not placed or none follows.
  ZVBaseFrame* getNextKeyFrame(ZVBaseFrame* frame);
  // Position of the entry of that key, -1 when not placed.
  int getTimelinePosFromFrame(int keyId) const;
  // The in-betweens after the key at or before pos (after pos itself when no
  // key precedes it) up to the next key or the end, in timeline order.
  // Returns their count (0 when pos is outside); either list may be null.
  int getTweens(int pos, std::vector<int>* outValues, std::vector<int>* outPositions) const;

  // ---- Timeline edits (timeline.cpp) ---------------------------------------
  // Every in-between value written is kept inside 1 .. tweenScale - 1.
  // Stores value at pos when pos is inside (callers pass in-between positions).
  void setTweenValue(int pos, int value);
  // Respaces the in-betweens after the key: the k-th of n gets
  // int(tweenScale x X(k / (n + 1))), X the x of the key's timing curve.
  void setTimingFromCurve(ZVBaseFrame* key);
  // The key at or before pos gets the straight timing curve and its
  // in-betweens are respaced evenly; nothing when no key precedes.
  void resetTiming(int pos);
  // Takes a frame of the level's kind into the key list: keyId = largest + 1,
  // flag_computed cleared. 1; 0 for null or another kind, or when the next id
  // would put the key's entry (key base + id) beyond INT_MAX (the caller keeps it).
  int addKeyFrame(ZVBaseFrame* frame);
  // Deletes a frame of the key list, removes it from the list and drops the
  // cached in-between set-up, which may point at it.
  void deleteKeyFrame(ZVBaseFrame* frame);
  // Places key keyId at pos: past the end the gap fills with even in-betweens.
  // 0 when pos < 0 or when the level would grow past the scene's maximum
  // length, else 1.
  int insertKeyFrame(int keyId, int pos);
  // A new key frame at the end resp. at pos; 0 when refused at the scene's
  // maximum length or when it cannot be placed ("DBGv00 fail to insert at %d").
  int addNewKeyToEnd();
  int addNewKeyAt(int pos);
  // A copy of the frame under a new keyId at pos; 1 when placed.
  int addCopyKeyFrameAt(ZVBaseFrame* frame, int pos);
  // Inserts an in-between entry at pos in 0..length; 0 when refused at the
  // scene's maximum length or for pos outside 0..length.
  int addTween(int pos, int value);
  // Removes the entry at pos; a key also loses its frame, and the run after
  // the key before is respaced evenly.
  void deleteFrame(int pos);
  void removeHangingTweens();
  // The in-between at pos becomes key keyId; the in-betweens around it are
  // re-expressed relative to their new pair of keys.
  void replaceTweenWithFrame(int pos, int keyId);
  // Records the key pos shows (id, exact); 1 when that changed.
  int setLayerKey(int pos);

  // ---- Level state (base_object.cpp) ---------------------------------------
  // kind_level in word: the level's flags get the whole word; any of 0x1FE in
  // word: every key frame's addFlag / deFlag(word).
  void addFlag(unsigned word);
  void deFlag(unsigned word);
  // name = text with non-alphanumerics as '_', cut to 254 characters.
  void setName(const char* text);
  // Writes the level alone as a level file; a non-null path first becomes the
  // file name. The file is replaced only by a complete block: 0 with "ERROR:
  // Could not open file '%s'" when it cannot be made, 0 when saveFptr fails,
  // "ERROR: Could not write file '%s'" when a write, the sync or the rename
  // fails; the old file then stays as it was, and saveError holds the
  // system's reason (empty when the block itself was cut short). Else 1.
  int save(const char* path);

  // ---- Undo forwarding (undo.cpp); nothing without a ring -------------------
  void pushAction();
  int undoAction();
  int redoAction();
  void setNumUndos(int size);
  // A new empty ring of the hub's maxUndos slots, replacing any old one.
  void addUndoStack();

protected:
  // Deletes every key frame and empties the key list and the timeline.
  void deleteKeyFrames();
  // A source's key frames copied for this level (copyKeyFrame, same keyIds;
  // null entries dropped) and its timeline, made aside: this level is not
  // changed, and a copy that runs out of memory half way frees what it made.
  class BaseCopy {
  public:
    std::vector<ZVBaseFrame*> keyFrames;  // owned until adopted
    std::vector<int> timeline;
    BaseCopy() = default;
    ~BaseCopy();
    BaseCopy(const BaseCopy&) = delete;
    BaseCopy& operator=(const BaseCopy&) = delete;
  };
  // pre: copy empty.
  void makeBaseCopy(ZVBaseObject* source, BaseCopy* copy);
  // The copy's key frames and timeline and the source's flags, tween scale
  // and key base become this level's; allocates nothing. Own key frames must
  // already be deleted.
  void adoptBaseCopy(ZVBaseObject* source, BaseCopy* copy);
  // The base part of copy: makeBaseCopy, then adoptBaseCopy.
  void copyBase(ZVBaseObject* source);
  // A copy of a source key frame owned by this level (copyBase); the base:
  // the frame's getCopy, given this level's id. Null for none.
  virtual ZVBaseFrame* copyKeyFrame(ZVBaseFrame* source);
  // Largest keyId in the key list, -1 when empty.
  int largestKeyId() const;
  // t = entry / tweenScale of an in-between entry; NaN when the tween scale is
  // 0 or less (a damaged file), which every blend refuses.
  double tweenParameter(int entry) const;
  // value kept inside 1 .. tweenScale - 1.
  int clampTween(long long value) const;

private:
  // keyId -> index in keyFrames of the first frame with that id, so that a
  // lookup by id (one per key position when a level is set up) does not walk
  // the list. keyFrames is edited in place by many callers: an entry is
  // trusted only while the frame at its index still has its id, and the whole
  // index is rebuilt when one is not (indexKeys).
  std::unordered_map<int, size_t> keyIndex_;
  // Rebuilds keyIndex_ from keyFrames, reporting each null entry met.
  void indexKeys();
  // The frame keyIndex_ gives for the id when it still holds it; null otherwise.
  ZVBaseFrame* indexedKey(int keyId) const;
};
