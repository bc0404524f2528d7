// Camera level: key frames of where the camera looks (centre, scene units), how it
// is turned (degrees) and zoomed; in-betweens move linearly between two keys.
// - One cached in-between frame per level, reused for every in-between and set up
//   afresh whenever the key pair changes.
// - v(t) = (1 - t) v_A + t v_B for x, y, rotation and zoom; rotation is a plain
//   number of degrees (350 to 10 turns back through 180, not forward through 0).
#pragma once

#include <cstdio>

#include "model/base_object.h"
#include "model/level_kind.h"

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

// Interpolation mode of a new camera level (both blending modes blend linearly).
constexpr int camera_interp_linear = interp_plain;

class ZVCameraObject : public ZVTweenedObject<ZVCameraObject, ZVCameraFrame> {
public:
  static constexpr ZVKindNames kind_names = {level_kind_camera, "CAMERA", "camera%03d.zvl",
                                             "camera_%d.zvl"};

  // Name "CAMERA", file name "camera<id, 3 digits>.zvl", one key frame at 0.
  explicit ZVCameraObject(int id);
  // The defaults without a key frame, then the level block read from the file
  // ("Error in loading file" when that fails; what was read is kept).
  ZVCameraObject(int id, FILE* file);
  // A copy of the source under the given id (copy: name "CAMERA", file name
  // "camera_<id>.zvl", the source's interpolation mode).
  ZVCameraObject(int id, ZVCameraObject* source);

  int loadFptr(FILE* file) override;
  int saveFptr(FILE* file) override;

  // interpFrame = (1 - t) a + t b; 1, or 0 when interpMode refuses to blend.
  // pre: a, b not null.
  int interpFrames(ZVCameraFrame* a, ZVCameraFrame* b, double t);

  // The level block's body (camera_level_file.cpp).
  int saveTypeCamera(FILE* file);
  int loadTypeCamera(FILE* file);
};
