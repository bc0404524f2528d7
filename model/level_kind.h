// What the level kinds share, so that each kind writes only its own content and
// its own blend:
// - ZVLevelKind<Level, Frame>: kind number, default name and file names, new
//   frames, getCopy, and copy (the source's base state and key frames, then the
//   kind's own settings through Level::copySettings).
// - ZVTweenedObject<Level, Frame>: levels whose in-betweens blend the two keys
//   around a position (camera, image and clean-up levels). One cached
//   in-between frame, interpFrame, is set up for a key pair (setupInterp) and
//   filled by the kind's blend, Level::interpFrames(a, b, t), at
//   t = entry / tweenScale.
// Both are class templates over the kind (Level) and its key frame (Frame);
// Level::kind_names gives the kind number and names.
#pragma once

#include <atomic>
#include <cstdio>
#include <new>

#include "geometry/curves.h"
#include "model/base_object.h"
#include "model/memory_room.h"
#include "model/model_host.h"

// A level kind's number, default name and the formats (one %d, the level id)
// of the file names of a new level and of a copy.
struct ZVKindNames {
  int kind;
  const char* name;
  const char* newFileFormat;   // e.g. "camera%03d.zvl"
  const char* copyFileFormat;  // e.g. "camera_%d.zvl"
};

// Interpolation modes of a level (interpMode), the values of the curve blend's
// InterpMode. Every kind blends in plain and skeletal mode (camera and image
// levels have no bones and blend both alike); an image level also takes mode 0,
// in which the in-between keeps its picture; any other mode refuses to blend.
constexpr int interp_plain = INTERP_PLAIN;
constexpr int interp_skeletal = INTERP_SKELETAL;
inline bool isBlendMode(int mode) { return mode == interp_plain || mode == interp_skeletal; }

// Every deletion of a level's in-between frame (with the curves and regions it
// holds) is counted here. The scene's element list points into in-betweens
// and is stale once the count has moved past the value it was built at. One
// count for every level of every scene: a deletion is rare (an in-between
// that ran out of memory, a level cleared or deleted), and a stale list is
// merely rebuilt.
inline std::atomic<unsigned> in_between_releases{0};

template <class Level, class Frame>
class ZVLevelKind : public ZVBaseObject {
public:
  ZVBaseObject* getCopy(int id) override { return new Level(id, static_cast<Level*>(this)); }
  ZVBaseFrame* getNewFrame() override { return new Frame(id); }

  // A source of the same kind: this level is cleared (Level::clearAll), takes
  // the source's flags, tween scale, key base, key frames (made for this
  // level, in list order; null entries dropped) and timeline, then the kind's
  // settings (Level::copySettings); the id stays, the name becomes the kind's
  // default and the file name its copy name. 1; 0, nothing changed, for null
  // or another kind.
  // The key frames, the timeline and the names are made before the level is
  // cleared: when memory runs out there (std::bad_alloc, passed on), the
  // level is unchanged. Only the kind's settings are made after the clearing.
  int copy(ZVBaseObject* source) override {
    Level* level = dynamic_cast<Level*>(source);
    if (!level) return 0;
    Level* self = static_cast<Level*>(this);
    if (level == self) return 1;  // clearing first would lose the source
    BaseCopy base;
    this->makeBaseCopy(level, &base);
    std::string copyName = Level::kind_names.name;
    std::string copyFileName = numbered(Level::kind_names.copyFileFormat, id);
    self->clearAll();
    this->adoptBaseCopy(level, &base);
    name.swap(copyName);
    fileName.swap(copyFileName);
    self->copySettings(*level);
    return 1;
  }

  // copy's kind step: nothing beyond the base state.
  void copySettings(const Level&) {}

protected:
  // Kind number, default name, new-level file name, flags 0.
  explicit ZVLevelKind(int id) : ZVBaseObject(id) {
    kind = Level::kind_names.kind;
    name = Level::kind_names.name;
    fileName = numbered(Level::kind_names.newFileFormat, id);
    flags = 0;
  }

  // The level block read from a file in a kind's constructor; "Error in
  // loading file" when it fails (what was read is kept).
  void loadOnMaking(FILE* file) {
    if (!loadFptr(file)) std::printf("Error in loading file\n");
  }

  // A source key frame copied for this level, so that whatever the frame
  // records of its level (its layer nodes) names this one.
  ZVBaseFrame* copyKeyFrame(ZVBaseFrame* source) override {
    Frame* frame = dynamic_cast<Frame*>(source);
    return frame ? new Frame(id, frame) : nullptr;
  }
};

template <class Level, class Frame>
class ZVTweenedObject : public ZVLevelKind<Level, Frame> {
public:
  Frame* interpFrame = nullptr;      // owned; the cached in-between frame
  ZVBaseFrame* keyA = nullptr;       // not owned; the pair interpFrame is set up for;
  ZVBaseFrame* keyB = nullptr;       //   null when reset
  int interpMode;

  // The pair whose in-between could not get its memory (not owned; null when
  // none): asked again only after resetInterp, so that every paint does not
  // run out of memory anew. noMemoryTold: the user was told, and is told
  // again only after an in-between of this level that worked.
  ZVBaseFrame* noMemoryA = nullptr;
  ZVBaseFrame* noMemoryB = nullptr;
  bool noMemoryTold = false;

  ~ZVTweenedObject() override { deleteInterpFrame(); }

  // Forgets the cached pair.
  void resetInterp() override {
    keyA = keyB = nullptr;
    forgetNoMemoryPair();
  }
  void forgetNoMemoryPair() { noMemoryA = noMemoryB = nullptr; }

  // Frees what a pair's set-up took, after an allocation failed inside it;
  // the kinds whose set-up holds more than interpFrame free that too.
  void releaseInterp() { this->resetInterp(); }

  // Null outside; a key: its frame; an in-between: interpFrame blended
  // between the keys around it by Level::interpFrames at t = entry /
  // tweenScale. "BAD ERROR DBG0003" when a key is missing, "Error in
  // ZVObject::interpFrames() " when the blend refuses (its mode, or a t
  // outside [0, 1] from a damaged tween scale or entry, which is never
  // extrapolated); null for both. Null too when the in-between cannot get its
  // memory (giveUpInBetween), and then quietly for that pair until resetInterp.
  ZVBaseFrame* getFrameFromTimeline(int pos) override {
    if (pos < 0 || pos >= this->getLength()) return nullptr;
    int entry = this->timeline[pos];
    if (entry >= this->keyBase) return this->getKeyFrame(entry - this->keyBase);
    Frame* a = dynamic_cast<Frame*>(this->getKeyFrameFromTimeline(pos));
    Frame* b = dynamic_cast<Frame*>(this->getNextKeyFrameFromTimeline(pos));
    if (!a || !b) {
      std::printf("BAD ERROR DBG0003\n");
      return nullptr;
    }
    if (a == noMemoryA && b == noMemoryB) return nullptr;
    double t = this->tweenParameter(entry);
    bool blended = false;
    try {
      CommandRoom room;  // the in-between leaves the program's room
      blended = isTweenParameter(t) && static_cast<Level*>(this)->interpFrames(a, b, t);
    } catch (const std::bad_alloc&) {
      giveUpInBetween(a, b, pos);
      return nullptr;
    }
    if (!blended) {
      std::printf("Error in ZVObject::interpFrames() \n");
      return nullptr;
    }
    noMemoryTold = false;
    return interpFrame;
  }

  // An in-between of the pair a, b at pos ran out of memory: its half-built
  // set-up is freed (never kept as if valid), the pair is marked, and the
  // user is told once.
  void giveUpInBetween(ZVBaseFrame* a, ZVBaseFrame* b, int pos) {
    static_cast<Level*>(this)->releaseInterp();
    noMemoryA = a;
    noMemoryB = b;
    std::printf("Error in ZVObject::interpFrames(). Out of memory at frame %d.\n", pos + 1);
    if (noMemoryTold) return;
    noMemoryTold = true;
    char text[128];
    std::snprintf(text, sizeof text, no_memory_for_in_between_format, pos + 1);
    modelHost().notEnoughMemory(text);
  }

  // interpFrame (made when missing) is set up for the pair a, b: a new pair
  // forgets the old one (resetInterp), marks the frame computed and becomes
  // the cached pair. (The clean-up level sets up its own.)
  void setupInterp(ZVBaseFrame* a, ZVBaseFrame* b) {
    if (!interpFrame) {
      interpFrame = new Frame(this->id);
      this->resetInterp();
    }
    if (a == keyA && b == keyB) return;
    this->resetInterp();
    interpFrame->flags |= flag_computed;
    keyA = a;
    keyB = b;
  }

  // Deletes every key frame and interpFrame, empties the timeline, forgets the pair.
  void clearAll() {
    this->deleteKeyFrames();
    deleteInterpFrame();
    this->resetInterp();
  }

  // interpFrame deleted and counted in in_between_releases, so that no
  // element list keeps pointing into it.
  void deleteInterpFrame() {
    if (!interpFrame) return;
    delete interpFrame;
    interpFrame = nullptr;
    ++in_between_releases;
  }

  // copy's kind step: interpFrame made when missing (flags 0) and the
  // source's interpolation mode.
  void copySettings(const Level& source) {
    makeInterpFrame();
    interpMode = source.interpMode;
  }

protected:
  // A new level with interpFrame made (flags 0), the given mode and no pair.
  ZVTweenedObject(int id, int mode) : ZVLevelKind<Level, Frame>(id), interpMode(mode) {
    makeInterpFrame();
  }

  // t of a sound in-between: a number in [0, 1] (NaN fails).
  static bool isTweenParameter(double t) { return t >= 0.0 && t <= 1.0; }

  void makeInterpFrame() {
    if (!interpFrame) interpFrame = new Frame(this->id);
    interpFrame->flags = 0;
  }
};
