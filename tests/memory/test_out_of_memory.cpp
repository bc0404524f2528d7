// Commands that run out of memory are given up with a message, the scene the
// user had stays current and usable (it takes a line, draws, saves), and a
// small scene opens after it: the program goes on. Each road runs in a child
// process that starts the toolkit and the main window, then limits its own
// address space (RLIMIT_AS) to what it maps plus the program's room plus a
// margin, so that the command's allocations fail for real:
// - opening a scene file of two million empty pencil keys, and importing
//   them as a level;
// - stepping to the in-between of two clean-up keys of 900,000 empty curve
//   slots each (a key takes at most a million lines: one more is drawn later);
// - drawing a pencil stroke of four million points.
// The parent process never starts the toolkit: a child must not share its
// display connection.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/commands.h"
#include "editor/ui/canvas/edit_window.h"
#include "model/io/text_reader.h"
#include "model/memory_room.h"
#include "support/crafted_files.h"
#include "support/run_cost.h"
#include "support/temp_folder.h"

namespace {

// Room left above what the child maps when the command starts. Each fixture
// needs several times this much, even at a few dozen bytes per key, slot or
// point; the toolkit's own work around the command needs far less.
constexpr long margin_bytes = 96L << 20;

// What a child saw, sent back to the parent.
struct Outcome {
  char errorBox[512] = "";  // the first error box of the command
  int errorBoxes = 0;       // its error boxes, all told
  bool commandRefused = false;
  bool sceneKept = false;    // the scene current before the command still is
  int linesBefore = -1;      // lines of the clean-up key at frame 1 before and
  int linesAfter = -1;       //   after one more is drawn with the ink tool
  bool drawnAfter = false;   // then the canvas draws it
  bool saved = false;        // and it is saved through Save Scene As's road
  bool smallOpened = false;  // and a small scene opens by File > Open's road
  bool inBetweenForgotten = false;  // the refused in-between is not kept as valid
  bool ringKept = false;     // the undo ring is as it was before the refused edit
  int linesAfterRedo = -1;   // lines of the level after a redo once memory is back
  long limitMB = 0;          // the address-space limit set
};

struct ChildRun {
  Outcome outcome;
  bool reported = false;
  int status = -1;  // waitpid's status
};

std::string describe(const ChildRun& run) {
  char text[128];
  if (WIFEXITED(run.status))
    std::snprintf(text, sizeof text, "exit %d", WEXITSTATUS(run.status));
  else if (WIFSIGNALED(run.status))
    std::snprintf(text, sizeof text, "killed by signal %d", WTERMSIG(run.status));
  else
    std::snprintf(text, sizeof text, "status %d", run.status);
  return text;
}

// Runs body() (returning an Outcome) in a child that ends with exit status 0
// once it has reported (4: an exception left the body).
template <class Body>
ChildRun runInChild(Body body) {
  ChildRun run;
  int channel[2];
  if (pipe(channel) != 0) return run;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    alarm(100);  // a modal box left up would hang the child
    Outcome outcome;
    try {
      outcome = body();
    } catch (...) {
      std::fprintf(stderr, "The child ended by an exception.\n");
      _exit(4);  // not into the test runner's own handling
    }
    std::fflush(nullptr);
    ssize_t written = write(channel[1], &outcome, sizeof outcome);
    _exit(written == static_cast<ssize_t>(sizeof outcome) ? 0 : 3);
  }
  close(channel[1]);
  if (pid > 0) {
    run.reported = read(channel[0], &run.outcome, sizeof run.outcome) ==
                   static_cast<ssize_t>(sizeof run.outcome);
    waitpid(pid, &run.status, 0);
  }
  close(channel[0]);
  return run;
}

// runInChild, bringing back `extra` (plain data) as the body left it too; the
// run counts as reported only when both came back.
template <class Extra, class Body>
ChildRun runInChildWith(Extra* extra, Body body) {
  int channel[2];
  if (pipe(channel) != 0) return ChildRun{};
  ChildRun run = runInChild([&] {
    Outcome o = body();
    ssize_t sent = write(channel[1], extra, sizeof *extra);
    (void)sent;  // a short write shows as a short read
    return o;
  });
  close(channel[1]);
  if (read(channel[0], extra, sizeof *extra) != static_cast<ssize_t>(sizeof *extra))
    run.reported = false;
  close(channel[0]);
  return run;
}

// ---- Scene files ----------------------------------------------------------------

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string sceneHeader(int levels) {
  return "ZV_SCENE_TYPE 8\nBBOX 2048 1234\nCAMERA 2048.000000 1234.000000\nDRAW_TOL 1.000000\n"
         "SELECTION_TOL 4.000000\nNUM_OBJECTS " + std::to_string(levels) +
         "\nNUM_IMAGES 0\n24.000000\n";
}

const char* const skeleton_and_no_regions = "NUM_BONE_POINTS 0 0\nNUM_BONES 0 0\nNUM_PATHS 0\n";
const char* const root_tree = "\nC\n4194304 0\nNULL\nNULL\n\n";

// A clean-up level: the timeline line's entries, then one key per id 0 ..
// keys - 1, each of `slots` empty curve slots.
void writeCleanUp(std::ofstream& out, const std::string& timeline, int keys, int slots) {
  out << "TYPE 2 0\nNAME C\nATTS 0\nNUM_COLORS 0\n10000 100000 " << timeline
      << "\nNUM_KEY_FRAMES " << keys << "\n";
  std::string emptySlots;
  for (int i = 0; i < slots; i++) emptySlots += "-1 ";
  for (int k = 0; k < keys; k++) {
    out << k << " 0\n" << skeleton_and_no_regions << "NUM_CURVES 0 " << slots << "\n"
        << emptySlots << "\nNUM_REGIONS 0 0\n" << root_tree;
  }
  out << "\n";
}

// Opening it runs out of memory: a pencil level of two million empty keys,
// as a scene file or (no scene header) as a level file.
void writeManyPencilKeys(const std::string& path, bool scene) {
  constexpr int keys = 2000000;
  std::ofstream out(path);
  if (scene) out << sceneHeader(1);
  out << "TYPE 3 0\nNAME RUFF\nATTS 0\n10000 100000 " << keys << " ";
  for (int k = 0; k < keys; k++) out << 100000 + k << ' ';
  out << "\nNUM_KEY_FRAMES " << keys << "\n";
  for (int k = 0; k < keys; k++) out << k << " 0\n0 0\n\n\n";
}

// Opens within the margin; neither its in-between (frame 2) nor an undo state
// of its second level fits: two keys of many short lines, each pair of which
// the in-between copies and blends (empty slots would cost it nothing). The
// first level, empty, takes the lines of the usability check.
void writeWideLevel(const std::string& path) {
  constexpr int lines = 150000;
  std::ofstream out(path);
  out << sceneHeader(2);
  writeCleanUp(out, "1 100000 ", 1, 0);
  out << "TYPE 2 0\nNAME W\nATTS 0\nNUM_COLORS 0\n10000 100000 3 100000 5000 100001 "
         "\nNUM_KEY_FRAMES 2\n";
  for (int k = 0; k < 2; k++) {
    out << k << " 0\n" << skeleton_and_no_regions << "NUM_CURVES " << lines << " " << lines
        << "\n";
    for (int c = 0; c < lines; c++) {
      out << c << " 0 0 0 0 255 0 0 6\n1 1 1 0 0 0 0\n0 0 0 1 1 1 \n";
      for (int i = 0; i < 4; i++) out << 10 * i + 5 * k << " " << c % 1000 << " 0 1 1\n";
      out << "0\n\n";
    }
    for (int c = 0; c < lines; c++) out << "-1 ";
    out << "\nNUM_REGIONS 0 0\n" << root_tree;
  }
  out << "\n";
}

// Opens within the margin; drawing its pencil stroke of four million points
// does not fit. The pencil level is hidden, so that nothing draws it before
// the limit is set.
void writeLongStroke(const std::string& path) {
  constexpr int points = 4000000;
  std::ofstream out(path);
  out << sceneHeader(2);
  writeCleanUp(out, "1 100000 ", 1, 0);
  out << "TYPE 3 0\nNAME RUFF\nATTS " << flag_hidden
      << "\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n1 " << points << "\n"
      << points - 1 << " 4 2 0 \n";
  for (int i = 0; i < points / 2; i++) out << "100 100 1 900 600 1 ";
  out << "\n";
}

// ---- In the child -----------------------------------------------------------------

// The address space is limited to what is mapped now plus the margin, with
// the file budget lifted past it: the budget follows the limit and would
// refuse these files before they are built (a refusal tested with the
// loaders); here the allocations themselves must run out.
void limitAddressSpace(Outcome* o) {
  setFileMemoryBudget(LLONG_MAX / 4);
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(runcost::statusKb("VmSize:") * 1024 + program_room_bytes +
                                       margin_bytes);
  setrlimit(RLIMIT_AS, &limit);
  o->limitMB = static_cast<long>(limit.rlim_cur >> 20);
}

// The scene's clean-up level of that rank (0 the first).
ZVBaseObject* cleanUpLevel(int rank = 0) {
  for (ZVBaseObject* level : scene->levels)
    if (level->kind == level_kind_cleanup && rank-- == 0) return level;
  return nullptr;
}

int linesAtFirstFrame(int rank = 0) {
  ZVBaseObject* level = cleanUpLevel(rank);
  auto* key = level ? dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(0)) : nullptr;
  if (!key) return -1;
  int n = 0;
  for (BSpline* c : key->curves) n += c != nullptr;
  return n;
}

// An ink line drawn across the canvas at frame 1 with toolkit mouse events,
// on the clean-up level of that rank.
void drawInkLine(MainWindow* main, double y, int rank = 0) {
  EditGLCanvas* c = main->editWindow->glCanvas;
  if (ZVBaseObject* level = cleanUpLevel(rank)) scene->setCurrObject(level->id);
  uitracker.setTool(tool_ink);
  auto mouse = [c](wxEventType type, double sx, double sy, bool left) {
    wxMouseEvent e(type);
    e.SetEventObject(c);
    e.m_x = static_cast<int>(std::lround(c->view.windowX(sx)));
    e.m_y = static_cast<int>(std::lround(c->view.clientHeight - c->view.windowY(sy)));
    e.m_leftDown = left;
    c->GetEventHandler()->ProcessEvent(e);
  };
  mouse(wxEVT_LEFT_DOWN, 300, y, true);
  for (int i = 1; i <= 24; i++) mouse(wxEVT_MOTION, 300 + 50 * i, y + 10 * i, true);
  mouse(wxEVT_LEFT_UP, 1500, y + 240, false);
  settle(30);
}

// The boxes titled `title` ("Error" unless the command has its own).
void recordBoxes(const FakeEditorDialogs& ui, Outcome* o, const char* title = "Error") {
  for (const FakeEditorDialogs::Box& box : ui.boxes) {
    if (box.title != title) continue;
    if (o->errorBoxes++ == 0)
      std::snprintf(o->errorBox, sizeof o->errorBox, "%s", box.text.c_str());
  }
}

// A scene of one empty clean-up level, beside the saved one.
std::string writeSmallScene(const std::string& savePath) {
  const std::string path = savePath.substr(0, savePath.rfind('/') + 1) + "small.zvs";
  std::ofstream out(path);
  out << sceneHeader(1);
  writeCleanUp(out, "1 100000 ", 1, 0);
  return path;
}

// After the command: the kept scene takes one more line, draws, is saved, and
// then a small scene opens in its place.
void checkStillUsable(MainWindow* main, Scene* kept, const std::string& savePath, Outcome* o) {
  o->sceneKept = scene == kept;
  o->linesBefore = linesAtFirstFrame();
  drawInkLine(main, 500);
  o->linesAfter = linesAtFirstFrame();
  o->drawnAfter = main->editWindow->glCanvas->renderNow();
  o->saved = main->saveScenePath(savePath);
  o->smallOpened = main->openScenePath(writeSmallScene(savePath)) && scene->levels.size() == 1;
}

// A child's toolkit, main window and a new scene at frame 1 with one line.
MainWindow* startChild() {
  prepareProgramMemory();  // as the program's main() does
  MainWindow* main = testMainWindow();
  main->closeScene();
  settle(50);
  drawInkLine(main, 300);
  return main;
}

// ---- The roads ------------------------------------------------------------------

class OutOfMemory : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(folder.ok()); }
  TempFolder folder;

  void expectRefusedAndKept(const ChildRun& run, const char* text, int linesBefore) {
    ASSERT_TRUE(run.reported) << "the child ended before reporting: " << describe(run);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << describe(run);
    const Outcome& o = run.outcome;
    SCOPED_TRACE("address space limited to " + std::to_string(o.limitMB) + " MB");
    EXPECT_TRUE(o.commandRefused);
    EXPECT_EQ(o.errorBoxes, 1) << o.errorBox;  // told once, however often it is painted
    EXPECT_NE(std::strstr(o.errorBox, text), nullptr) << o.errorBox;
    EXPECT_TRUE(o.sceneKept);
    EXPECT_EQ(o.linesBefore, linesBefore);
    EXPECT_EQ(o.linesAfter, linesBefore + 1);
    EXPECT_TRUE(o.drawnAfter);
    EXPECT_TRUE(o.saved);
    EXPECT_TRUE(o.smallOpened);
  }

  // In a child: the scene at `path` opened, the address space limited, then
  // command(main, outcome), which sets commandRefused; then the check that
  // the scene is still usable, and the boxes titled "Error".
  template <class Command, class Before = void (*)(MainWindow*)>
  ChildRun runOnOpenedScene(const std::string& path, Command command,
                            Before before = [](MainWindow*) {}) {
    const std::string saved = folder.file("kept.zvs");
    return runInChild([&] {
      Outcome o;
      prepareProgramMemory();
      MainWindow* main = testMainWindow();
      UiGuard dialogs;
      if (!main->openScenePath(path)) return o;
      before(main);
      settle(100);
      Scene* kept = scene;
      limitAddressSpace(&o);
      command(main, o);
      checkStillUsable(main, kept, saved, &o);
      settle(100);
      recordBoxes(dialogs.ui, &o);
      return o;
    });
  }
};

TEST_F(OutOfMemory, OpeningASceneTooLargeForMemoryKeepsTheOpenScene) {
  const std::string big = folder.file("many_pencil_keys.zvs");
  const std::string saved = folder.file("kept.zvs");
  writeManyPencilKeys(big, true);
  ChildRun run = runInChild([&] {
    Outcome o;
    MainWindow* main = startChild();
    UiGuard dialogs;
    Scene* kept = scene;
    limitAddressSpace(&o);
    o.commandRefused = !main->openScenePath(big);
    settle(100);
    checkStillUsable(main, kept, saved, &o);
    settle(100);
    recordBoxes(dialogs.ui, &o);
    return o;
  });
  expectRefusedAndKept(run, "There is not enough memory to open this scene.", 1);
  EXPECT_EQ(std::string(run.outcome.errorBox).rfind("Error in opening scene file.\n\"" + big, 0), 0u)
      << run.outcome.errorBox;
  // The kept scene was written whole: it opens again.
  Scene reread;
  EXPECT_EQ(reread.load(saved.c_str()), 1);
}

TEST_F(OutOfMemory, ImportingALevelTooLargeForMemoryKeepsTheSceneAsItWas) {
  const std::string big = folder.file("many_pencil_keys.zvl");
  const std::string saved = folder.file("kept.zvs");
  writeManyPencilKeys(big, false);
  ChildRun run = runInChild([&] {
    Outcome o;
    MainWindow* main = startChild();
    UiGuard dialogs;
    Scene* kept = scene;
    size_t levels = scene->levels.size();
    limitAddressSpace(&o);
    dialogs.ui.paths.push_back(big);
    o.commandRefused = !main->runCommand(cmd_import_level) && scene->levels.size() == levels;
    settle(100);
    checkStillUsable(main, kept, saved, &o);
    settle(100);
    recordBoxes(dialogs.ui, &o, "Load Error");
    return o;
  });
  expectRefusedAndKept(run, ": there is not enough memory to read it.", 1);
}

TEST_F(OutOfMemory, AnInBetweenTooLargeForMemoryIsGivenUpAndToldOnce) {
  const std::string wide = folder.file("wide_level.zvs");
  writeWideLevel(wide);
  ChildRun run = runOnOpenedScene(wide, [](MainWindow* main, Outcome& o) {
    main->runCommand(cmd_step_forward);  // to the in-between
    settle(100);
    // Painted again and again (the box's closing, other windows): no new
    // attempt, no new box.
    for (int i = 0; i < 3; i++) main->editWindow->glCanvas->renderNow();
    settle(100);
    auto* level = static_cast<ZVCharacterObject*>(cleanUpLevel(1));
    o.commandRefused = scene->dstPos == 1 && !level->getFrameFromTimeline(1);
    o.inBetweenForgotten = level->keyA == nullptr && level->cacheA.empty();
    main->runCommand(cmd_step_backward);
    settle(50);
  });
  expectRefusedAndKept(run, "There is not enough memory to compute the in-between at frame 2.", 0);
  EXPECT_TRUE(run.outcome.inBetweenForgotten);
}

// Every edit first keeps the level's state for undo; a line drawn on a level
// whose state does not fit is given up whole: no line, no undo step.
TEST_F(OutOfMemory, AnEditWhoseUndoStateDoesNotFitIsGivenUp) {
  const std::string wide = folder.file("wide_level.zvs");
  writeWideLevel(wide);
  ChildRun run = runOnOpenedScene(
      wide,
      [](MainWindow* main, Outcome& o) {
        const int wideLines = linesAtFirstFrame(1);
        drawInkLine(main, 400, 1);
        settle(100);
        const UndoZVObject* ring = cleanUpLevel(1)->undo;
        o.commandRefused = linesAtFirstFrame(1) == wideLines && ring && ring->top == -1;
      },
      // The wide level is current, and drawn as such, before the limit: the
      // test is of its undo state, not of a frame that does not fit.
      [](MainWindow*) {
        scene->setCurrObject(cleanUpLevel(1)->id);
        uitracker.setTool(tool_ink);
      });
  expectRefusedAndKept(run, "There is not enough memory to finish this command.", 0);
}

// Takes the heap's free memory (the states the ring dropped) for good, so
// that the address-space limit binds the next allocations: blocks below the
// size the allocator maps on its own, never freed (the child ends).
void takeFreeHeap() {
  constexpr size_t left = 8 << 20;
  for (size_t block = 64 << 10; block >= 64; block /= 4) {
    for (int round = 0; round < 4; round++) {
      const size_t free = mallinfo2().fordblks;
      if (free <= left) return;
      // As many blocks as the free memory holds; what the pieces smaller
      // than the block keep goes to the smaller blocks after.
      for (size_t n = (free - left) / block; n > 0; n--)
        if (void* p = std::malloc(block)) std::memset(p, 1, 64);
      if (mallinfo2().fordblks + block > free) break;  // none came from the free pieces
    }
  }
}

// The undo ring of a level: each slot's snapshot and the lines of its first
// key, and the top.
struct RingState {
  int top = -2;
  std::vector<const ZVBaseObject*> slots;
  std::vector<int> lines;
  bool operator==(const RingState& o) const {
    return top == o.top && slots == o.slots && lines == o.lines;
  }
};

RingState ringOf(ZVBaseObject* level) {
  RingState r;
  const UndoZVObject* ring = level->undo;
  r.top = ring->top;
  for (int i = 0; i < ring->size; i++) {
    ZVBaseObject* slot = ring->slots[i];
    r.slots.push_back(slot);
    auto* key = slot ? dynamic_cast<ZVCharacterFrame*>(slot->getKeyFrameFromTimeline(0)) : nullptr;
    int n = -1;
    if (key) {
      n = 0;
      for (BSpline* c : key->curves) n += c != nullptr;
    }
    r.lines.push_back(n);
  }
  return r;
}

// A ring of three states on the wide level, full, or with a redo state after
// an undo; a line whose undo state does not fit is refused and the ring keeps
// every state: undo and redo work as before once memory is back.
TEST_F(OutOfMemory, AnUndoStateThatDoesNotFitKeepsTheWholeRing) {
  const std::string wide = folder.file("wide_level.zvs");
  writeWideLevel(wide);
  for (bool afterUndo : {false, true}) {
    SCOPED_TRACE(afterUndo ? "after an undo" : "full ring");
    ChildRun run = runOnOpenedScene(
        wide,
        [afterUndo](MainWindow* main, Outcome& o) {
          ZVBaseObject* level = cleanUpLevel(1);
          const RingState before = ringOf(level);
          const int wideLines = linesAtFirstFrame(1);
          drawInkLine(main, 600, 1);
          settle(100);
          o.commandRefused = linesAtFirstFrame(1) == wideLines;
          o.ringKept = ringOf(level) == before && before.top >= 0;
          // Memory back (the limit lifted): a redo after the undo, or an
          // undo and a redo on the full ring, step through the kept states.
          struct rlimit limit;
          getrlimit(RLIMIT_AS, &limit);
          const rlim_t kept = limit.rlim_cur;
          limit.rlim_cur = RLIM_INFINITY;
          setrlimit(RLIMIT_AS, &limit);
          if (!afterUndo) main->runCommand(cmd_undo);
          main->runCommand(cmd_redo);
          o.linesAfterRedo = linesAtFirstFrame(1);
          main->runCommand(cmd_undo);
          limit.rlim_cur = kept;
          setrlimit(RLIMIT_AS, &limit);
          settle(50);
        },
        [afterUndo](MainWindow* main) {
          scene->setNumUndos(3);
          scene->setCurrObject(cleanUpLevel(1)->id);
          uitracker.setTool(tool_ink);
          for (int i = 0; i < 4; i++) drawInkLine(main, 100 + 20 * i, 1);
          if (afterUndo) main->runCommand(cmd_undo);
          settle(50);
          takeFreeHeap();
        });
    expectRefusedAndKept(run, "There is not enough memory to finish this command.", 0);
    EXPECT_TRUE(run.outcome.ringKept);
    // The wide level's lines and the four drawn, all back after the redo.
    EXPECT_EQ(run.outcome.linesAfterRedo, 150000 + 4);
  }
}

TEST_F(OutOfMemory, AFrameTooLargeForMemoryToDrawIsGivenUpAndToldOnce) {
  const std::string longStroke = folder.file("long_stroke.zvs");
  writeLongStroke(longStroke);
  ChildRun run = runOnOpenedScene(longStroke, [](MainWindow* main, Outcome& o) {
    for (ZVBaseObject* level : scene->levels) level->flags &= ~flag_hidden;
    scene->elementsDirty = true;
    EditGLCanvas* canvas = main->editWindow->glCanvas;
    o.commandRefused = !canvas->renderNow();
    for (int i = 0; i < 3; i++) canvas->renderNow();
    settle(100);
    // The user hides the level again: the rest of the scene draws.
    for (ZVBaseObject* level : scene->levels)
      if (level->kind == level_kind_pencil) level->flags |= flag_hidden;
    scene->elementsDirty = true;
  });
  expectRefusedAndKept(run, "There is not enough memory to draw this frame.", 0);
}

// A load into the open scene (the library's road; the program's own Open
// loads into a new scene) that runs out of memory at any point, reading the
// levels or making what they need once read (their undo rings), leaves the
// scene exactly as it was: its levels, its file name, what it saves.
TEST_F(OutOfMemory, ALoadIntoTheOpenSceneThatRunsOutLeavesItAsItWas) {
  const std::string big = folder.file("many_levels.zvs");
  {
    // Many small levels: each costs its reading and then its undo ring.
    constexpr int levels = 200000;
    std::ofstream out(big);
    out << sceneHeader(levels);
    for (int i = 0; i < levels; i++)
      out << "TYPE 3 0\nNAME p\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n0 0\n\n\n";
  }
  const std::string before = folder.file("before.zvs"), after = folder.file("after.zvs");
  struct Tries {
    int refused = 0, kept = 0, levelsKept = 0, namesKept = 0;
    long firstMarginMB = 0;
  };
  Tries tries;
  ChildRun run = runInChildWith(&tries, [&] {
    Outcome o;
    startChild();
    if (!scene->save(before.c_str())) return o;
    const size_t levels = scene->levels.size();
    // From a margin where the reading runs out to ones where only the last
    // steps do: each a separate failure point.
    for (long marginMB = 16; marginMB <= 512; marginMB *= 2) {
      struct rlimit limit;
      getrlimit(RLIMIT_AS, &limit);
      limit.rlim_cur = static_cast<rlim_t>(runcost::statusKb("VmSize:") * 1024 +
                                           program_room_bytes + (marginMB << 20));
      setrlimit(RLIMIT_AS, &limit);
      setFileMemoryBudget(LLONG_MAX / 4);
      bool loaded = false;
      {
        CommandRoom room;  // as every command of the program runs
        loaded = scene->load(big.c_str()) == 1;
      }
      limit.rlim_cur = RLIM_INFINITY;
      setrlimit(RLIMIT_AS, &limit);
      if (loaded) break;  // the rest would load too
      tries.refused++;
      if (tries.firstMarginMB == 0) tries.firstMarginMB = marginMB;
      tries.levelsKept += scene->levels.size() == levels;
      tries.namesKept += scene->fileName == before;
      tries.kept += scene->loadFailure == LoadFailure::no_memory && scene->save(after.c_str()) &&
                    fileText(before) == fileText(after);
      scene->fileName = before;
    }
    o.commandRefused = tries.refused > 0;
    return o;
  });
  ASSERT_TRUE(run.reported) << describe(run);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << describe(run);
  ASSERT_GE(tries.refused, 2) << "the file fit in every margin";
  EXPECT_EQ(tries.levelsKept, tries.refused);
  EXPECT_EQ(tries.namesKept, tries.refused);
  EXPECT_EQ(tries.kept, tries.refused) << "from a margin of " << tries.firstMarginMB << " MB";
}

// As a user meets it under `ulimit -v 2200000`: a small scene opens by File >
// Open's road, then a large one (a key lookup scene of 50 MB, which fits),
// which is closed; the small one opens again.
TEST_F(OutOfMemory, ASmallSceneOpensBeforeAndAfterALargeOneWasClosed) {
  const std::string small = writeSmallScene(folder.file("kept.zvs"));
  const std::string large = folder.file("large.zvs");
  ASSERT_TRUE(crafted::writeScene(crafted::Kind::key_lookups, 50 << 20, large));
  struct Opens {
    bool smallBefore = false, large = false, smallAfter = false, drawn = false;
  };
  Opens opens;
  ChildRun run = runInChildWith(&opens, [&] {
    Outcome o;
    MainWindow* main = startChild();
    UiGuard dialogs;
    uitracker.sceneSaved = true;
    struct rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(2200000) * 1024;
    setrlimit(RLIMIT_AS, &limit);
    o.limitMB = static_cast<long>(limit.rlim_cur >> 20);
    opens.smallBefore = main->openScenePath(small);
    settle(50);
    opens.large = main->openScenePath(large);
    settle(50);
    main->closeScene();
    settle(50);
    opens.smallAfter = main->openScenePath(small) && scene->levels.size() == 1;
    opens.drawn = main->editWindow->glCanvas->renderNow();
    settle(50);
    recordBoxes(dialogs.ui, &o);
    return o;
  });
  ASSERT_TRUE(run.reported) << describe(run);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << describe(run);
  EXPECT_TRUE(opens.smallBefore);
  EXPECT_TRUE(opens.large);
  EXPECT_TRUE(opens.smallAfter);
  EXPECT_TRUE(opens.drawn);
  EXPECT_EQ(run.outcome.errorBoxes, 0) << run.outcome.errorBox;
}

}  // namespace
