// The cached in-between of the level kinds whose in-betweens blend the two keys
// around a position (camera and image levels). Such a level holds interpFrame
// (owned, the cached in-between), keyA and keyB (the pair it is set up for),
// and interpFrames(a, b, t), which blends the pair into interpFrame.
#pragma once

#include <cstdio>

#include "geometry/flags.h"

// Null outside the timeline; a key: its frame; an in-between: interpFrame
// blended between the keys around it at t = entry / tweenScale.
template <class Frame, class Level>
ZVBaseFrame* linearFrameFromTimeline(Level* level, int pos) {
  if (pos < 0 || pos >= level->getLength()) return nullptr;
  int entry = level->timeline[pos];
  if (entry >= level->keyBase) return level->getKeyFrame(entry - level->keyBase);
  Frame* a = dynamic_cast<Frame*>(level->getKeyFrameFromTimeline(pos));
  Frame* b = dynamic_cast<Frame*>(level->getNextKeyFrameFromTimeline(pos));
  if (!a || !b) {
    std::printf("BAD ERROR DBG0003\n");
    return nullptr;
  }
  // A damaged tween scale (0 or less, or an entry beyond it) gives no t in 0..1:
  // the frame is refused like a mode that cannot blend, never extrapolated.
  double t = level->tweenScale > 0 ? static_cast<double>(entry) / level->tweenScale : -1.0;
  if (!(t >= 0.0 && t <= 1.0) || !level->interpFrames(a, b, t)) {
    std::printf("Error in ZVObject::interpFrames() \n");
    return nullptr;
  }
  return level->interpFrame;
}

// interpFrame (made when missing, after copy or clearAll) is set up for the
// pair a, b: a new pair forgets the old one and marks the frame computed.
template <class Frame, class Level>
void linearSetupInterp(Level* level, ZVBaseFrame* a, ZVBaseFrame* b) {
  if (!level->interpFrame) {
    level->interpFrame = new Frame(level->id);
    level->resetInterp();
  }
  if (a == level->keyA && b == level->keyB) return;
  level->resetInterp();
  level->interpFrame->flags |= flag_computed;
  level->keyA = a;
  level->keyB = b;
}
