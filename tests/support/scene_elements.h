// A stand-in for the scene's element list in renderer tests: the list for one
// position built in a plain order (levels front first; in a clean-up key
// frame its regions, then its curves that bound no region), so that a test
// states exactly what the renderer walks.
#pragma once

#include <algorithm>

#include "model/scene.h"

namespace sceneelements {

// Fills s.elements for position pos from the frames shown there.
inline void fill(Scene& s, int pos, int keyOnly = 0) {
  s.elements.clear();
  for (ZVBaseObject* level : s.levels) {
    if (!level->getKeyFrameFromTimeline(pos)) continue;
    if (level->kind == level_kind_cleanup) {
      ZVBaseFrame* shown =
          keyOnly ? level->getKeyFrameFromTimeline(pos) : level->getFrameFromTimeline(pos);
      auto* frame = dynamic_cast<ZVCharacterFrame*>(shown);
      if (!frame) continue;
      std::vector<bool> bounding(frame->curves.size(), false);
      for (BSRegion* r : frame->regions) {
        if (!r) continue;
        for (int c : r->curveIds)
          if (c >= 0 && c < static_cast<int>(bounding.size())) bounding[c] = true;
        s.elements.push_back(SceneElement{level->id, kind_regions, r->id, r});
      }
      for (BSpline* c : frame->curves)
        if (c && !bounding[c->id]) s.elements.push_back(SceneElement{level->id, kind_curves, c->id, c});
    } else if (level->kind == level_kind_image) {
      auto* frame = dynamic_cast<ZVRasterFrame*>(level->getFrameFromTimeline(pos));
      s.elements.push_back(SceneElement{level->id, kind_image_frame, frame ? frame->imageId : -1, nullptr});
    } else if (level->kind == level_kind_pencil) {
      s.elements.push_back(SceneElement{level->id, 0x10000000u, -1, nullptr});
    }
  }
  s.elementsDirty = false;
}

}  // namespace sceneelements
