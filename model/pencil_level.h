// Pencil level: rough pressure strokes, one brush per key frame. Never interpolated:
// every position shows the key frame at or before it.
#pragma once

#include <cstdio>

#include "model/brush.h"
#include "model/base_object.h"
#include "model/level_kind.h"

class ZVPencilFrame : public ZVBaseFrame {
public:
  ZVBrush* brush;  // owned; never null

  // Kind pencil, an empty brush.
  explicit ZVPencilFrame(int levelId);
  // The source's keyId, flags and a copy of its brush; an empty frame for null.
  ZVPencilFrame(int levelId, const ZVPencilFrame* source);
  ~ZVPencilFrame() override;

  ZVBaseFrame* getCopy() override;
};

class ZVPencilObject : public ZVLevelKind<ZVPencilObject, ZVPencilFrame> {
public:
  static constexpr ZVKindNames kind_names = {level_kind_pencil, "RUFF", "ruff%03d.zvl",
                                             "ruff%d.zvl"};

  // Name "RUFF", file name "ruff<id, 3 digits>.zvl", one empty key frame at 0.
  explicit ZVPencilObject(int id);
  // The defaults without a key frame, then the level block read from the file
  // ("Error in loading file" when that fails; what was read is kept).
  ZVPencilObject(int id, FILE* file);
  // A copy of the source under the given id (copy: name "RUFF", file name
  // "ruff<id>.zvl").
  ZVPencilObject(int id, ZVPencilObject* source);

  int loadFptr(FILE* file) override;
  int saveFptr(FILE* file) override;
  // The key frame at or before pos; null outside or before the first key.
  ZVBaseFrame* getFrameFromTimeline(int pos) override;
  // Changes nothing: a pencil level has no computed in-betweens.
  void tweenToKey(int pos) override;

  // Deletes every key frame, empties the key list and the timeline.
  void clearAll();

  // The level block's body (pencil_level_file.cpp).
  int saveTypePencil(FILE* file);
  int loadTypePencil(FILE* file);
};
