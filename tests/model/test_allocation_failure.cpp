// Level copies that run out of memory half way (as an undo's restore does):
// the copy throws std::bad_alloc, the level is left as it was (the kinds
// whose settings are copied after the clearing: either as it was or holding
// the whole copy of the source's frames), nothing made is leaked, and the
// next copy, with memory back, gives what a copy that never failed gives.
// Every allocation of the copy is refused in turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "model/levels.h"
#include "support/character_scenes.h"
#include "support/failing_allocation.h"
#include "support/fake_model_host.h"

namespace {

std::string baseText(ZVBaseObject& level) {
  std::string text = level.name + " " + level.fileName + " |";
  for (int e : level.timeline) text += " " + std::to_string(e);
  text += " |";
  return text;
}

// Names, timeline, and each key: id, points, strokes and the sum of x.
std::string pencilText(ZVBaseObject& level) {
  std::string text = baseText(level);
  for (ZVBaseFrame* f : level.keyFrames) {
    ZVBrush* b = static_cast<ZVPencilFrame*>(f)->brush;
    double sum = 0.0;
    for (double x : b->xs) sum += x;
    text += " K" + std::to_string(f->keyId) + " " + std::to_string(b->xs.size()) + "/" +
            std::to_string(b->ys.size()) + "/" + std::to_string(b->getNumStrokes()) + " " +
            std::to_string(sum);
  }
  return text;
}

// Names, timeline, and each key: id, curves with their summed control x,
// joints and bones with their ends, paths.
std::string characterText(ZVBaseObject& level) {
  std::string text = baseText(level);
  for (ZVBaseFrame* f : level.keyFrames) {
    auto* k = static_cast<ZVCharacterFrame*>(f);
    text += " K" + std::to_string(k->keyId) + " curves";
    for (BSpline* c : k->curves) {
      double sum = 0.0;
      for (int i = 0; c && i < c->numKnots - 2; i++) sum += c->points[i].x;
      text += c ? " " + std::to_string(sum) : " -";
    }
    if (!k->skeleton) continue;
    text += " joints";
    for (SkRatPoint* j : k->skeleton->joints)
      text += j ? " " + std::to_string(j->x) + (j->path ? "p" : "") : " -";
    text += " bones";
    for (Bone* b : k->skeleton->bones)
      text += b ? " " + std::to_string(b->joint1->id) + "-" + std::to_string(b->joint2->id) : " -";
  }
  return text;
}

void drawStrokes(ZVBrush* brush, int strokes, double y) {
  for (int s = 0; s < strokes; ++s) {
    for (int i = 0; i < 20; ++i) brush->addPoint(i + 100.0 * s, y + i, 0.5);
    brush->endPoint(0x01020304u, 3, 1);
  }
}

// A pencil level of `keys` keys, each with strokes of its own.
std::unique_ptr<ZVBaseObject> pencilLevel(int id, int keys) {
  auto level = std::make_unique<ZVPencilObject>(id);
  drawStrokes(static_cast<ZVPencilFrame*>(level->getKeyFrame(0))->brush, 2, 0);
  for (int k = 1; k < keys; ++k) {
    auto* f = static_cast<ZVPencilFrame*>(level->getNewFrame());
    drawStrokes(f->brush, 1 + k, 10.0 * k);
    level->addKeyFrame(f);
    level->insertKeyFrame(f->keyId, 3 * k);
  }
  return level;
}

// A clean-up level of two rigged keys with lines tied to the bones and
// motion paths.
std::unique_ptr<ZVBaseObject> riggedLevel(int id) {
  auto level = std::make_unique<ZVCharacterObject>(id);
  charscenes::rigTwoKeys(*level, 4);
  return level;
}

// A clean-up level of one key with one line.
std::unique_ptr<ZVBaseObject> plainLevel(int id) {
  auto level = std::make_unique<ZVCharacterObject>(id);
  charscenes::key(*level, 0)->addCurve(charscenes::makeCurve(charscenes::wave(5, 0, 0, 10, 3, 0)),
                                       true);
  return level;
}

struct Case {
  const char* name;
  std::function<std::unique_ptr<ZVBaseObject>()> target, source;
  std::function<std::string(ZVBaseObject&)> text;
  // The whole copy is made before the level changes: a failure leaves it as
  // it was. Otherwise the kind's settings come after the clearing, and a
  // failure there leaves the level holding the source's frames.
  bool keepsLevel;
};

}  // namespace

TEST(ZVLevelKindCopy, OutOfMemoryLeavesTheLevelWholeAndTheNextCopyWorks) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  const Case cases[] = {
      {"pencil level takes a larger one", [] { return pencilLevel(1, 2); },
       [] { return pencilLevel(2, 4); }, pencilText, true},
      {"clean-up level takes a rigged one", [] { return plainLevel(1); },
       [] { return riggedLevel(2); }, characterText, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string want;
    long allocations = 0;
    {
      auto target = c.target();
      auto source = c.source();
      allocations = countAllocations([&] { target->copy(source.get()); });
      want = c.text(*target);
    }
    ASSERT_GT(allocations, 3);
    for (long n = 1; n <= allocations; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
      auto target = c.target();
      auto source = c.source();
      const std::string before = c.text(*target);
      bool threw = false, fired = false;
      {
        FailingAllocation failing(n);
        try {
          target->copy(source.get());
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        fired = failing.hasFired();
      }
      ASSERT_TRUE(fired);
      EXPECT_TRUE(threw);
      const std::string after = c.text(*target);
      if (c.keepsLevel) {
        EXPECT_EQ(after, before);
      } else {
        EXPECT_TRUE(after == before || after == want) << after;
      }
      target->copy(source.get());
      EXPECT_EQ(c.text(*target), want);
    }
  }
}
