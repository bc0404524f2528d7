// Camera level: key frames of where the camera looks (centre, scene units), how it
// is turned (degrees) and zoomed; in-betweens move linearly between two keys.
// - One cached in-between frame per level, reused for every in-between and set up
//   afresh whenever the key pair changes.
// - v(t) = (1 - t) v_A + t v_B for x, y, rotation and zoom; rotation is a plain
//   number of degrees (350 to 10 turns back through 180, not forward through 0).
#pragma once

#include <cstdio>

#include "model/base_object.h"

class ZVCameraFrame : public ZVBaseFrame {
public:
  double x = 0.0, y = 0.0;  // centre of the camera frame, scene units
  double rotation = 0.0;    // degrees
  double zoom = 1.0;        // 1 shows a frame of the scene's camera size

  // Kind camera, centred on the open scene (0, 0 without one), rotation 0, zoom 1.
  explicit ZVCameraFrame(int levelId);
  // The source's keyId, flags, centre, rotation and zoom; the default timing curve.
  // A new frame for a null source.
  ZVCameraFrame(int levelId, const ZVCameraFrame* source);

  ZVBaseFrame* getCopy() override;
  // Centre on the open scene (0, 0 without one), rotation 0, zoom 1.
  void resetCamera();
};

// Interpolation mode of a new camera level. Modes 1 and 2 blend linearly; any
// other value refuses to blend.
constexpr int camera_interp_linear = 1;

class ZVCameraObject : public ZVBaseObject {
public:
  ZVCameraFrame* interpFrame = nullptr;  // owned; the cached in-between frame
  ZVBaseFrame* keyA = nullptr;           // not owned; pair interpFrame is set up for
  ZVBaseFrame* keyB = nullptr;           // not owned
  int interpMode = camera_interp_linear;

  // Name "CAMERA", file name "camera<id, 3 digits>.zvl", one key frame at 0.
  explicit ZVCameraObject(int id);
  // The defaults without a key frame, then the level block read from the file
  // ("Error in loading file" when that fails; what was read is kept).
  ZVCameraObject(int id, FILE* file);
  // A copy of the source under the given id.
  ZVCameraObject(int id, ZVCameraObject* source);
  ~ZVCameraObject() override;

  // The source's flags, tween scale, key base, interpolation mode, key frames and
  // timeline; name "CAMERA", file name "camera_<id>.zvl". 0 for null or another kind.
  int copy(ZVBaseObject* source) override;
  ZVBaseObject* getCopy(int id) override;
  ZVBaseFrame* getNewFrame() override;
  int loadFptr(FILE* file) override;
  int saveFptr(FILE* file) override;
  void resetInterp() override;
  // Null outside; a key: its frame; an in-between: interpFrame blended between
  // the keys around it ("Error in ZVObject::interpFrames() " when the mode
  // refuses, "BAD ERROR DBG0003" when a key is missing; null for both).
  ZVBaseFrame* getFrameFromTimeline(int pos) override;

  // Deletes every key frame and interpFrame, empties the timeline, forgets the pair.
  void clearAll();
  // interpFrame (made when missing) is set up for the pair a, b: when the pair
  // changes it gets flag_computed and a, b become the cached pair.
  void setupInterp(ZVBaseFrame* a, ZVBaseFrame* b);
  // interpFrame = (1 - t) a + t b; 1, or 0 when interpMode refuses to blend.
  // pre: a, b not null.
  int interpFrames(ZVCameraFrame* a, ZVCameraFrame* b, double t);

  // The level block's body (camera_level_file.cpp).
  int saveTypeCamera(FILE* file);
  int loadTypeCamera(FILE* file);

private:
  void setDefaults();
};
