#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "model/levels.h"
#include "support/failing_allocation.h"
#include "support/fake_model_host.h"
#include "support/test_level.h"

namespace {

// A level whose state S<n> is the value n of its single key frame.
double stateOf(ZVBaseObject* level) {
  if (!level) return -1.0;
  return static_cast<TestFrame*>(level->getKeyFrame(0))->value;
}

void edit(TestLevel& level, double state) { level.frame(0)->value = state; }

// Slots as text: the state of each snapshot, "-" for an empty slot.
std::string slotsText(const UndoZVObject& ring) {
  std::string text;
  for (int i = 0; i < ring.size; i++) {
    if (i) text += ' ';
    text += ring.slots[i] ? "S" + std::to_string(static_cast<int>(stateOf(ring.slots[i]))) : "-";
  }
  return text;
}

struct Ring {
  FakeModelHost host;
  ModelHostGuard guard{&host};
  TestLevel level{0};
  explicit Ring(int size) {
    host.maxUndosValue = size;
    level.addUndoStack();
  }
};

}  // namespace

// Replays push / edit / undo / redo on a ring of four slots and checks the
// slots, top and the level's state after each step.
TEST(UndoZVObject, ScriptOnARingOfFour) {
  Ring r(4);
  r.level.setName("walk_cycle");
  r.level.fileName = "walk.zvl";
  ASSERT_EQ(r.host.count("maxUndos"), 1);
  ASSERT_EQ(r.level.undo->size, 4);

  enum Op { PUSH_EDIT, UNDO, REDO };
  struct Step {
    Op op;
    int state;  // PUSH_EDIT: the state edited to; UNDO / REDO: the result wanted
    const char* slots;
    int top;
    int levelState;
  };
  const Step steps[] = {
      {PUSH_EDIT, 1, "S0 - - -", 0, 1},
      {PUSH_EDIT, 2, "S0 S1 - -", 1, 2},
      {PUSH_EDIT, 3, "S0 S1 S2 -", 2, 3},
      {PUSH_EDIT, 4, "S1 S2 S3 -", 2, 4},   // full: the oldest goes
      {UNDO, 1, "S1 S2 S3 S4", 1, 3},       // S4 kept for redo
      {REDO, 1, "S1 S2 S3 S4", 2, 4},
      {REDO, 0, "S1 S2 S3 S4", 2, 4},       // nothing to redo
      {UNDO, 1, "S1 S2 S3 S4", 1, 3},
      {UNDO, 1, "S1 S2 S3 S4", 0, 2},
      {PUSH_EDIT, 5, "S1 S2 - -", 1, 5},    // a new edit clears redo
      {REDO, 0, "S1 S2 - -", 1, 5},
      {UNDO, 1, "S1 S2 S5 -", 0, 2},
      {UNDO, 1, "S1 S2 S5 -", -1, 1},
      {UNDO, 0, "S1 S2 S5 -", -1, 1},       // history exhausted
      {REDO, 1, "S1 S2 S5 -", 0, 2},
      {REDO, 1, "S1 S2 S5 -", 1, 5},
  };
  int index = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(index++);
    switch (s.op) {
      case PUSH_EDIT:
        r.level.pushAction();
        edit(r.level, s.state);
        break;
      case UNDO: EXPECT_EQ(r.level.undoAction(), s.state); break;
      case REDO: EXPECT_EQ(r.level.redoAction(), s.state); break;
    }
    EXPECT_EQ(slotsText(*r.level.undo), s.slots);
    EXPECT_EQ(r.level.undo->top, s.top);
    EXPECT_EQ(stateOf(&r.level), s.levelState);
    // A restore brings content back, not another identity.
    EXPECT_EQ(r.level.name, "walk_cycle");
    EXPECT_EQ(r.level.fileName, "walk.zvl");
  }
  // A duplicate still takes the kind's default names.
  ZVBaseObject* dup = r.level.getCopy(5);
  EXPECT_EQ(dup->name, "TEST");
  EXPECT_EQ(dup->undo, nullptr);
  delete dup;
}

// The whole level comes back: timeline, key frames and flags, with the level's
// own id, and every slot snapshot has no ring of its own.
TEST(UndoZVObject, RestoresTimelineFramesAndFlags) {
  Ring r(15);
  setTimeline(r.level, "K0 2500 5000 7500 K1");
  r.level.flags = flag_hidden;
  r.level.pushAction();
  r.level.deleteFrame(4);
  r.level.addNewKeyAt(2);
  r.level.flags = 0;
  ASSERT_EQ(r.level.undoAction(), 1);
  EXPECT_EQ(timelineText(r.level), "K0 2500 5000 7500 K1");
  EXPECT_EQ(r.level.keyFrames.size(), 2u);
  EXPECT_EQ(r.level.flags, flag_hidden);
  for (ZVBaseFrame* f : r.level.keyFrames) EXPECT_EQ(f->levelId, r.level.id);
  for (int i = 0; i < r.level.undo->size; i++) {
    ZVBaseObject* snapshot = r.level.undo->slots[i];
    EXPECT_TRUE(!snapshot || !snapshot->undo);
  }
  ASSERT_EQ(r.level.redoAction(), 1);
  EXPECT_EQ(timelineText(r.level), "K0 5000 K1");
}

TEST(UndoZVObject, SizeTwoKeepsOneStep) {
  Ring r(1);  // raised to 2
  ASSERT_EQ(r.level.undo->size, 2);
  r.level.pushAction();
  edit(r.level, 1);
  r.level.pushAction();
  edit(r.level, 2);
  EXPECT_EQ(slotsText(*r.level.undo), "S1 -");
  EXPECT_EQ(r.level.undoAction(), 1);
  EXPECT_EQ(stateOf(&r.level), 1);
  EXPECT_EQ(r.level.undoAction(), 0);
  EXPECT_EQ(r.level.redoAction(), 1);
  EXPECT_EQ(stateOf(&r.level), 2);
}

TEST(UndoZVObjectSetNumUndos, KeepsHistoryOnlyForTheSameSize) {
  struct Case {
    int size, wantSize;
    bool historyKept;
  };
  const Case cases[] = {{4, 4, true}, {6, 6, false}, {2, 2, false}, {1, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Ring r(4);
    r.level.pushAction();
    edit(r.level, 1);
    r.level.setNumUndos(c.size);
    EXPECT_EQ(r.level.undo->size, c.wantSize);
    EXPECT_EQ(r.level.undoAction(), c.historyKept ? 1 : 0);
  }
}

TEST(ZVBaseObjectUndoForwarding, LevelWithoutRingIgnoresRequests) {
  TestLevel level(0);
  level.pushAction();
  edit(level, 1);
  level.setNumUndos(5);
  EXPECT_EQ(level.undoAction(), 0);
  EXPECT_EQ(level.redoAction(), 0);
  EXPECT_EQ(stateOf(&level), 1);
}

TEST(ZVBaseObjectUndoForwarding, AddUndoStackReplacesTheRing) {
  TestLevel level(0);
  level.addUndoStack();  // no host installed: the hub's default
  EXPECT_EQ(level.undo->size, default_max_undos);
  level.pushAction();
  FakeModelHost host;
  host.maxUndosValue = 3;
  ModelHostGuard guard(&host);
  level.addUndoStack();
  EXPECT_EQ(level.undo->size, 3);
  EXPECT_EQ(level.undo->top, -1);
  EXPECT_EQ(level.undoAction(), 0);
}

// ---- Running out of memory ------------------------------------------------------

namespace {

// A level's whole content as text: timeline, then each key's id, value and
// payload (its size and sum).
std::string contentText(ZVBaseObject* level) {
  if (!level) return "-";
  std::string text = timelineText(*level) + " |";
  for (ZVBaseFrame* f : level->keyFrames) {
    auto* t = static_cast<TestFrame*>(f);
    double sum = 0.0;
    for (double v : t->payload) sum += v;
    text += " K" + std::to_string(t->keyId) + "=" + std::to_string(static_cast<int>(t->value)) +
            " (" + std::to_string(t->payload.size()) + " sum " + std::to_string(sum) + ")";
  }
  return text;
}

// A ring of four over a level of three keys with payloads (a snapshot makes
// several allocations), driven by a script: "P<n>" pushes and edits the
// first key to n, "U" undoes, "R" redoes.
struct PayloadRing : Ring {
  PayloadRing() : Ring(4) {
    setTimeline(level, "K0 5000 K1 K2");
    for (ZVBaseFrame* f : level.keyFrames)
      static_cast<TestFrame*>(f)->payload.assign(50 + f->keyId, 0.25 * f->keyId);
  }
  void play(const std::string& script) {
    std::istringstream in(script);
    std::string op;
    while (in >> op) {
      if (op[0] == 'P') {
        level.pushAction();
        edit(level, std::stoi(op.substr(1)));
      } else if (op == "U") {
        level.undoAction();
      } else {
        level.redoAction();
      }
    }
  }
  // Each slot's content, top and the level's own content.
  std::string ringText() {
    std::string text = "top " + std::to_string(level.undo->top) + "; level " + contentText(&level);
    for (int i = 0; i < level.undo->size; i++) text += "; slot " + contentText(level.undo->slots[i]);
    return text;
  }
  // What undos and redos do from here: each result with the ring after it.
  std::vector<std::string> historyText() {
    std::vector<std::string> out;
    for (const char* op : {"U", "U", "U", "U", "R", "R", "R", "R", "U"}) {
      const int result = op[0] == 'U' ? level.undoAction() : level.redoAction();
      out.push_back(std::string(op) + std::to_string(result) + ": " + ringText());
    }
    return out;
  }
};

}  // namespace

// A snapshot that runs out of memory gives the edit up (the exception goes on)
// and leaves every state of the ring, top, and what undo and redo do next,
// exactly as they were. Every allocation of the snapshot is refused in turn.
// Regression: a full ring S0 S1 S2 became S1 S2 (the oldest state deleted
// before the snapshot), and after an undo S0 S1 S2 became S0 - S2 (the redo
// state overwritten in place).
TEST(UndoZVObjectPush, SnapshotOutOfMemoryKeepsTheRing) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"full ring", "P1 P2 P3"},
      {"after an undo, the slot taken holds the redo state", "P1 P2 U"},
      {"full ring with a redo state in its last slot", "P1 P2 P3 P4 U R"},
      {"after two undos", "P1 P2 P3 U U"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long allocations = 0;
    {
      PayloadRing r;
      r.play(c.script);
      allocations = countAllocations([&] { r.level.pushAction(); });
    }
    ASSERT_GT(allocations, 3);
    for (long n = 1; n <= allocations; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
      PayloadRing failed, kept;
      failed.play(c.script);
      kept.play(c.script);
      bool threw = false;
      {
        FailingAllocation failing(n);
        try {
          failed.level.pushAction();
        } catch (const std::bad_alloc&) {
          threw = true;
        }
      }
      ASSERT_TRUE(threw);
      EXPECT_EQ(failed.ringText(), kept.ringText());
      EXPECT_EQ(failed.historyText(), kept.historyText());
    }
  }
}
