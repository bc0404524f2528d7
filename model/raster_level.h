// Image level: each key frame shows one scene image, placed by its centre, two
// scales and a rotation; in-betweens hold key A's picture while the placement
// moves linearly toward key B's.
// - v(t) = v_A + (v_B - v_A) t for x, y, scaleX, scaleY and rotation.
// - A numbered image sequence becomes one key per file, each after the first
//   preceded by the scene's holdFrames in-betweens (values k tweenScale /
//   (hold + 1), k = 1 .. hold), so the earlier picture is held that long.
// Images live in the open scene (ModelHost::getImage, addImage); frames name
// them by id.
#pragma once

#include <cstdio>

#include "model/base_object.h"
#include "model/level_kind.h"

class GLImage;

class ZVRasterFrame : public ZVBaseFrame {
public:
  double x = 0.0, y = 0.0;            // centre of the picture, scene units
  double scaleX = 1.0, scaleY = 1.0;  // 1: one scene unit per image pixel
  double rotation = 0.0;              // radians; stored and transformed only
  int imageId = -1;                   // scene image shown; -1 for none

  // Kind image, centre (0, 0), scales 1, rotation 0, no image.
  explicit ZVRasterFrame(int levelId);
  // As above, then setImage(imageId).
  ZVRasterFrame(int levelId, int imageId);
  // As above, then copy(source); a new frame for a null source.
  ZVRasterFrame(int levelId, const ZVRasterFrame* source);

  // The source's keyId, imageId, flags and the five placement values.
  void copy(const ZVRasterFrame* source);
  ZVBaseFrame* getCopy() override;
  // imageId = id; when the scene has that image (it may be read again): centred
  // on its stored size (width / 2, height / 2), scales 1, rotation 0; otherwise
  // the placement stays.
  void setImage(int id);
  // The scene image shown; null for none.
  GLImage* getImage();
  // With the image: (x, y) -/+ half the target size times the scales (rotation
  // ignored); without: (0, 0) to (1, 1).
  void getBBox(double* x0, double* y0, double* x1, double* y1);
  // Only a selected frame showing an image, and only for a word holding
  // flag_selected; the first of: word_move (x, y) += (a - x0, b - y0) with
  // (x0, y0) the first two arguments; word_rotate rotation += a;
  // word_scale scaleX *= a, scaleY *= b.
  void transform(double x0, double y0, double a, double b, unsigned word);
};

// Interpolation modes of an image level: both blending modes show key A's
// picture; 0 keeps the picture the in-between frame had.
constexpr int raster_interp_keep_image = 0;
constexpr int raster_interp_image_a = interp_plain;

class ZVRasterObject : public ZVTweenedObject<ZVRasterObject, ZVRasterFrame> {
public:
  static constexpr ZVKindNames kind_names = {level_kind_image, "BACKGROUND", "bg_layer%03d.zvl",
                                             "bg_layer_%d.zvl"};

  // Name "BACKGROUND", file name "bg_layer<id, 3 digits>.zvl", no key frames.
  explicit ZVRasterObject(int id);
  // The defaults, then the level block read from the file ("Error in loading
  // file" when that fails; what was read is kept).
  ZVRasterObject(int id, FILE* file);
  // A copy of the source under the given id (copy: name "BACKGROUND", file
  // name "bg_layer_<id>.zvl", the source's interpolation mode).
  ZVRasterObject(int id, ZVRasterObject* source);

  int loadFptr(FILE* file) override;
  int saveFptr(FILE* file) override;

  // interpFrame = a + (b - a) t in placement, picture by interpMode; 1, or 0
  // when interpMode refuses to blend. pre: a, b not null.
  int interpFrames(ZVRasterFrame* a, ZVRasterFrame* b, double t);
  // Every key frame neither hidden nor locked gets the frame transform.
  void transform(double x0, double y0, double a, double b, unsigned word);

  // Adds the picture at path (scene image, read again when present) as a new
  // key at the end, with `hold` in-betweens before it when a key precedes it.
  // 1 when the key was placed; 0 for hold < 0, at the scene's maximum length or
  // when the scene takes no image (no scene open): then no key and no holds.
  int loadImage(const char* path, int hold);
  // loadImage(path, holdFrames), then each next name (right-most number + 1)
  // while such a file exists and the level takes its key. Nothing when the
  // scene's holdFrames is negative.
  void loadImageSequence(const char* path);

  // The level block's body (raster_level_file.cpp).
  int saveTypeRaster(FILE* file);
  int loadTypeRaster(FILE* file);
};
