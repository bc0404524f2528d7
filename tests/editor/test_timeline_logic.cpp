// The timeline's logic on a real scene: the grid's hit tests, presses, key
// drags and key-frame commands, the level column's toggles, reordering and
// level commands, and the frame ruler's cursor and onion handles.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "editor/hub.h"
#include "editor/timeline/timeline.h"
#include "geometry/flags.h"
#include "support/fake_hub_windows.h"
#include "support/fake_editor_dialogs.h"
#include "support/level_entries.h"
#include "support/ppm_image_loader.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"
#include "support/temp_folder.h"

namespace {

// newScene: rows camera 0, clean-up 1, pencil 2, image 3 (ids equal rows).
constexpr int row_camera = 0, row_cleanup = 1, row_pencil = 2;

// Unscrolled pixel at the middle of the upper half of a cell, s = 8.
int cellX(int frame) { return 144 + 8 * frame + 4; }
int rowY(int row) { return 16 + 16 * row + 4; }
int lowerY(int row) { return 16 + 16 * row + 12; }

class Timeline : public ::testing::Test {
protected:
  SceneGuard guard;
  FakeEditorDialogs ui;
  EditorDialogsGuard uiGuard{&ui};
  FakeHubWindows windows;
  TimelineGrid grid;
  LevelColumn column;
  FrameRuler ruler;
  HubGuard hub;

  void SetUp() override {
    guard->newScene(640, 480, 640, 480);
    uitracker.windows = &windows;
    timeline_state = TimelineState();
  }
  ZVBaseObject* level(int row) { return guard->levels[row]; }
  ZVBaseObject* pencil(const std::string& text, int pos) { return withEntries(row_pencil, text, pos); }
  // Level of that row with the text's entries, current, at position pos.
  ZVBaseObject* withEntries(int row, const std::string& text, int pos) {
    ZVBaseObject* l = level(row);
    setEntries(l, text);
    guard->update(1);
    guard->setCurrObject(l->id);
    guard->setDstPos(pos);
    uitracker.sceneSaved = true;
    return l;
  }
  void click(int x, int y) {
    grid.press(x, y);
    grid.release(x);
  }
  void dragKey(int fromFrame, int toX, int row = row_pencil) {
    grid.press(cellX(fromFrame), rowY(row));
    grid.drag(cellX(fromFrame) + 5, rowY(row));
    grid.drag(toX, rowY(row));
    grid.release(toX);
  }
  bool saw(const std::string& call) {
    for (const std::string& c : windows.calls)
      if (c == call) return true;
    return false;
  }
};

}  // namespace

TEST(TimelineGeometry, MapsPixelsToRowsAndFrames) {
  struct Case {
    int x, y, scale, row, frame;
  };
  const Case cases[] = {
      {150, 20, 8, 0, 0}, {160, 36, 8, 1, 2}, {144, 16, 8, 0, 0}, {151, 31, 8, 0, 0},
      {152, 32, 8, 1, 1}, {143, 15, 8, -1, -1}, {149, 20, 2, 0, 2}, {144 + 400, 100, 8, 5, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " s " + std::to_string(c.scale));
    EXPECT_EQ(timelineRowAt(c.y), c.row);
    EXPECT_EQ(timelineFrameAt(c.x, c.scale), c.frame);
  }
}

// Every row and frame with a pixel in view is in the span, and the span
// reaches at most one row or frame beyond those on either side; brute force
// over the pixels of random views (seed printed).
TEST(TimelineGeometry, SpanInViewHoldsWhatShowsWithOneOfSlack) {
  constexpr unsigned seed = 20261213;
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int trial = 0; trial < 300; ++trial) {
    int scale = pick(1, 40), levels = pick(0, 60), frames = pick(0, 400);
    int width = pick(100, 900), height = pick(10, 400);
    int originX = pick(0, 8000), originY = pick(0, 900);
    SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
    TimelineSpan span = timelineInView(originX, originY, width, height, scale, levels, frames);
    // Shown: rows between the ruler and the bottom, cells right of the column.
    int firstRow = INT_MAX, lastRow = -1, firstFrame = INT_MAX, lastFrame = -1;
    for (int y = originY + 16; y < originY + height; ++y) {
      int row = timelineRowAt(y);
      if (row < 0 || row >= levels) continue;
      firstRow = std::min(firstRow, row);
      lastRow = std::max(lastRow, row);
    }
    for (int x = originX + 144; x < originX + width; ++x) {
      int frame = timelineFrameAt(x, scale);
      if (frame < 0 || frame >= frames) continue;
      firstFrame = std::min(firstFrame, frame);
      lastFrame = std::max(lastFrame, frame);
    }
    EXPECT_GE(span.firstRow, 0);
    EXPECT_LE(span.firstRow, span.endRow);
    EXPECT_LE(span.endRow, levels);
    EXPECT_GE(span.firstFrame, 0);
    EXPECT_LE(span.firstFrame, span.endFrame);
    EXPECT_LE(span.endFrame, frames);
    if (lastRow >= 0) {
      EXPECT_LE(span.firstRow, firstRow);
      EXPECT_GE(span.firstRow, firstRow - 1);
      EXPECT_GT(span.endRow, lastRow);
      EXPECT_LE(span.endRow, lastRow + 2);
    } else {
      EXPECT_LE(span.endRow - span.firstRow, 1);
    }
    if (lastFrame >= 0) {
      EXPECT_LE(span.firstFrame, firstFrame);
      EXPECT_GE(span.firstFrame, firstFrame - 1);
      EXPECT_GT(span.endFrame, lastFrame);
      EXPECT_LE(span.endFrame, lastFrame + 2);
    } else {
      EXPECT_LE(span.endFrame - span.firstFrame, 1);
    }
  }
}

TEST(TimelineTweenValues, InsertAndMultipleInsertValues) {
  const int K = 100000, S = 10000;
  EXPECT_EQ(insertTweenValue(K, K + 1, K, S), 5000);  // two keys
  EXPECT_EQ(insertTweenValue(K, 3000, K, S), 1500);   // key, then in-between
  EXPECT_EQ(insertTweenValue(6000, K + 1, K, S), 8000);
  EXPECT_EQ(insertTweenValue(2000, 6000, K, S), 4000);
  int values[3];
  for (int m = 1; m <= 3; ++m) values[m - 1] = multiTweenValue(K, K + 1, K, S, m, 3);
  EXPECT_EQ(values[0], 2500);
  EXPECT_EQ(values[1], 5000);
  EXPECT_EQ(values[2], 7500);
  EXPECT_EQ(multiTweenValue(2000, 6000, K, S, 1, 1), 4000);
}

TEST_F(Timeline, ClickChoosesTheLevelAndFrameOfTheCell) {
  level(row_cleanup)->addNewKeyToEnd();
  guard->update(1);
  click(150, rowY(0) - 4 + 4);  // (150, 20): frame 0 of the first level
  EXPECT_EQ(guard->currObject, level(0));
  EXPECT_EQ(guard->dstPos, 0);
  click(160, 36);  // frame 2 of the second level
  EXPECT_EQ(guard->currObject, level(row_cleanup));
  EXPECT_EQ(guard->dstPos, 2);
  EXPECT_TRUE(saw("updateTimeline"));
  int n = static_cast<int>(windows.calls.size());
  click(150, 16 + 16 * 4 + 2);  // below the last level: nothing
  EXPECT_EQ(static_cast<int>(windows.calls.size()), n);
  EXPECT_EQ(guard->currObject, level(row_cleanup));
}

TEST_F(Timeline, LowerHalfClickOnAKeyFlipsItsOnionMarkAndKeepsTheFrame) {
  ZVBaseObject* l = pencil("K0 5000 K1", 0);
  click(cellX(2), lowerY(row_pencil));
  EXPECT_TRUE(l->keyFrames[1]->flags & flag_onion_pinned);
  EXPECT_EQ(guard->dstPos, 0);
  click(cellX(2), lowerY(row_pencil));
  EXPECT_FALSE(l->keyFrames[1]->flags & flag_onion_pinned);
  // On an in-between, or with the onion skin off, the lower half selects.
  click(cellX(1), lowerY(row_pencil));
  EXPECT_EQ(guard->dstPos, 1);
  uitracker.dispFlags &= ~disp_onion_skin;
  click(cellX(2), lowerY(row_pencil));
  EXPECT_EQ(guard->dstPos, 2);
  EXPECT_FALSE(l->keyFrames[1]->flags & flag_onion_pinned);
}

TEST_F(Timeline, DraggedKeyLandsInTheCellUnderThePointerWithOneSnapshot) {
  struct Case {
    const char* name;
    const char* before;
    int from, to;
    const char* after;
    int pos;
  };
  const Case cases[] = {
      {"two cells right", "K0 K1 3333 6666 K2", 1, 3, "K0 t t K1 K2", 3},
      {"two cells left", "K0 3333 6666 K1 K2", 3, 1, "K0 K1 t t K2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVBaseObject* l = pencil(c.before, c.from);
    std::string original = entries(l);
    dragKey(c.from, cellX(c.to));
    EXPECT_EQ(shape(l), c.after);
    EXPECT_EQ(guard->dstPos, c.pos);
    EXPECT_FALSE(uitracker.sceneSaved);
    EXPECT_EQ(timeline_state.dragType, timeline_drag_none);
    guard->undoActionCurr();
    EXPECT_EQ(entries(l), original);  // the one snapshot was taken before the move
  }
}

TEST_F(Timeline, KeyDroppedOnItsOwnCellChangesNothing) {
  ZVBaseObject* l = pencil("K0 5000 K1", 2);
  dragKey(2, cellX(2) + 2);
  EXPECT_EQ(entries(l), "K0 5000 K1");
  EXPECT_TRUE(uitracker.sceneSaved);
  click(cellX(0), rowY(row_pencil));  // the next plain click moves nothing
  EXPECT_EQ(entries(l), "K0 5000 K1");
  EXPECT_EQ(guard->dstPos, 0);
}

TEST_F(Timeline, ShortMotionIsNoDrag) {
  ZVBaseObject* l = pencil("K0 5000 K1", 2);
  grid.press(cellX(2), rowY(row_pencil));
  grid.drag(cellX(2) + 2, rowY(row_pencil) + 2);  // within the tolerance of 3
  EXPECT_EQ(timeline_state.dragType, timeline_drag_none);
  grid.release(cellX(0));
  EXPECT_EQ(entries(l), "K0 5000 K1");
}

TEST_F(Timeline, KeyDraggedPastTheLevelsEnd) {
  // The only key stays and a copy is placed.
  ZVBaseObject* l = pencil("K0", 0);
  dragKey(0, cellX(4));
  EXPECT_EQ(shape(l), "K0 t t t K1");
  EXPECT_EQ(guard->dstPos, 4);
  // With more entries, the key itself moves there.
  l = pencil("K0 5000 K1", 2);
  dragKey(2, cellX(5));
  EXPECT_EQ(shape(l), "K0 t t t t K1");
  EXPECT_EQ(guard->dstPos, 5);
}

TEST_F(Timeline, InsertTweenCommands) {
  ZVBaseObject* l = pencil("K0 K1", 1);
  grid.command(cmd_insert_tween);
  EXPECT_EQ(entries(l), "K0 5000 K1");
  guard->update(1);
  l = pencil("K0 K1", 1);
  ui.numbers = {3};
  grid.command(cmd_insert_multi_tween);
  EXPECT_EQ(entries(l), "K0 2500 5000 7500 K1");
  EXPECT_EQ(grid.tweensToInsert, 3);
  // At frame 0, past the level or cancelled: nothing.
  l = pencil("K0 K1", 0);
  grid.command(cmd_insert_tween);
  ui.numbers = {4};
  grid.command(cmd_insert_multi_tween);
  EXPECT_EQ(ui.numbers.size(), 1u);  // not even asked
  ui.numbers.clear();
  guard->setDstPos(1);
  grid.command(cmd_insert_multi_tween);  // no answer: cancelled
  guard->setDstPos(5);
  grid.command(cmd_insert_tween);
  EXPECT_EQ(entries(l), "K0 K1");
}

TEST_F(Timeline, MenusOfferPasteOnlyOncePerCopy) {
  ZVBaseObject* l = withEntries(row_camera, "K0 5000 K1", 1);
  MenuLayout tween = grid.contextMenu();
  EXPECT_EQ(tween.title, "TWEEN MENU");
  EXPECT_FALSE(tween.has(cmd_paste_frame));
  guard->setDstPos(0);
  MenuLayout key = grid.contextMenu();
  EXPECT_EQ(key.title, "KEY FRAME MENU");
  EXPECT_TRUE(key.has(cmd_copy_frame));
  grid.command(cmd_copy_frame);
  EXPECT_TRUE(grid.contextMenu().has(cmd_paste_frame));
  guard->setDstPos(2);
  grid.command(cmd_paste_frame);
  EXPECT_EQ(shape(l), "K0 t K2 K1");
  EXPECT_FALSE(grid.contextMenu().has(cmd_paste_frame));
  guard->setDstPos(10);  // past the level: no frame, no menu
  EXPECT_TRUE(grid.contextMenu().items.empty());
}

TEST_F(Timeline, CopiedKeyOfADeletedLevelIsNotPasted) {
  pencil("K0 5000 K1", 0);
  grid.command(cmd_copy_frame);
  guard->deleteCurrObject();
  guard->setCurrObject(row_cleanup);
  ZVBaseObject* l = guard->currObject;
  std::string before = entries(l);
  grid.command(cmd_paste_frame);
  EXPECT_EQ(entries(l), before);
  EXPECT_FALSE(grid.contextMenu().has(cmd_paste_frame));
}

TEST_F(Timeline, DeleteAddAndTweenToKeyTakeASnapshot) {
  ZVBaseObject* l = pencil("K0 5000 K1", 1);
  grid.command(cmd_delete_frame);
  EXPECT_EQ(shape(l), "K0 K1");
  EXPECT_FALSE(uitracker.sceneSaved);
  guard->undoActionCurr();
  EXPECT_EQ(entries(l), "K0 5000 K1");
  grid.command(cmd_add_key_to_end);
  EXPECT_EQ(shape(l), "K0 t K1 K2");
  EXPECT_TRUE(saw("updateTimingSlider"));
}

TEST_F(Timeline, LevelColumnTogglesByBandAndKind) {
  struct Case {
    int row, x;
    unsigned flag;  // 0: nothing toggles
  };
  const Case cases[] = {
      {row_pencil, 3, flag_hidden},      {row_pencil, 20, flag_locked},
      {row_pencil, 40, flag_simplified}, {row_cleanup, 10, flag_hidden},
      {row_camera, 3, 0},                {row_camera, 20, 0},
      {row_camera, 40, 0},               {row_pencil, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " x " + std::to_string(c.x));
    ZVBaseObject* l = level(c.row);
    unsigned before = l->flags;
    column.press(c.x, 16 * c.row + 5, false);
    column.release();
    EXPECT_EQ(l->flags & (flag_hidden | flag_locked | flag_simplified), c.flag);
    column.press(c.x, 16 * c.row + 5, false);
    column.release();
    EXPECT_EQ(l->flags & ~kind_level, before & ~kind_level);
  }
  EXPECT_EQ(column.tipAt(5, 5), "");  // camera rows have no toggle tips
  EXPECT_EQ(column.tipAt(5, 16 * row_pencil + 5), "Show or hide this level.");
  EXPECT_EQ(column.tipAt(60, 5), "Right click for more options.");
}

TEST_F(Timeline, LevelColumnPressesChooseTheLevel) {
  column.press(60, 16 * row_cleanup + 5, false);
  column.release();
  EXPECT_EQ(guard->currObject, level(row_cleanup));
  column.press(20, 16 * 9, false);  // below the rows, left of the names: nothing
  column.release();
  EXPECT_EQ(guard->currObject, level(row_cleanup));
  column.press(60, 16 * 9, false);  // below the rows at the names: no level
  column.release();
  EXPECT_EQ(guard->currObject, nullptr);
  // A right press anywhere on a row makes its level current for the menu.
  EXPECT_EQ(column.press(5, 16 * row_pencil + 5, true), LevelColumn::PressResult::menu);
  column.release();
  EXPECT_EQ(guard->currObject, level(row_pencil));
  EXPECT_EQ(column.contextMenu().title, level(row_pencil)->name);
}

TEST_F(Timeline, DraggingALevelReordersTheList) {
  struct Case {
    const char* name;
    int from, dropY;
    int order[4];
  };
  const Case cases[] = {
      {"onto row 0", 2, 5, {2, 0, 1, 3}},
      {"onto itself", 2, 16 * 2 + 8, {0, 1, 2, 3}},
      {"below the last row", 1, 16 * 7, {0, 2, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guard->newScene(640, 480, 640, 480);
    column.press(60, 16 * c.from + 5, false);
    column.drag(60, 16 * c.from + 5 + 10);
    column.drag(60, c.dropY);
    column.release();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(guard->levels[k]->id, c.order[k]) << k;
  }
}

TEST_F(Timeline, LevelCommandsChangeTheScene) {
  guard->setCurrObject(row_pencil);
  ui.texts = {"my level"};
  column.command(cmd_rename_level);
  EXPECT_EQ(level(row_pencil)->name, "my_level");
  column.command(cmd_duplicate_level);
  ASSERT_EQ(guard->levels.size(), 5u);
  EXPECT_EQ(guard->levels[4]->kind, level_kind_pencil);
  EXPECT_TRUE(saw("updateLayerWindow"));
  guard->setCurrObject(guard->levels[4]->id);
  column.command(cmd_delete_level);
  EXPECT_EQ(guard->levels.size(), 4u);
  // Without a current level each command says so.
  guard->setCurrObject(-1);
  for (int id : {cmd_rename_level, cmd_duplicate_level, cmd_delete_level, cmd_save_level,
                 cmd_load_image})
    column.command(id);
  EXPECT_EQ(ui.messages(),
            (std::vector<std::string>{
                "Rename Error: An object must be selected to have it's name changed.",
                "Duplication Error: An object must first be selected to be duplicated.",
                "Deletion Error: An object must first be selected to be deleted.",
                "Save Error: An object must be selected to save it.",
                "Load Error: An object must be selected in order to load an image."}));
}

TEST_F(Timeline, SavedLevelGetsOneZvlEndingAndLoadsBack) {
  // Removed with its content however the test ends.
  TempFolder scratch;
  ASSERT_TRUE(scratch.ok());
  std::filesystem::path folder = scratch.path();
  ZVBaseObject* l = pencil("K0 5000 K1", 0);
  ui.paths = {(folder / "lvl.ZVL").string()};
  column.command(cmd_save_level);
  EXPECT_EQ(ui.selectorTitles, std::vector<std::string>{"Save Zelvanor Level"});
  std::string written = (folder / "lvl.zvl").string();
  ASSERT_TRUE(std::filesystem::exists(written));
  // Once the level's own block is written, the file loads back as the same level.
  if (ui.boxes.empty()) {
    ZVBaseObject* loaded = guard->addObject(written.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(entries(loaded), entries(l));
  }
  ui.boxes.clear();
  // A folder that does not exist, and a folder that is a plain file: each
  // failure is reported with the system's reason on the line below.
  std::FILE* plain = std::fopen((folder / "plain").string().c_str(), "w");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  struct Case {
    std::string path, reason;
  };
  for (const Case& c : {Case{(folder / "none" / "x").string(), std::strerror(ENOENT)},
                        Case{(folder / "plain" / "x").string(), std::strerror(ENOTDIR)}}) {
    SCOPED_TRACE(c.path);
    ui.boxes.clear();
    ui.paths = {c.path};
    column.command(cmd_save_level);
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string told = ui.messages()[0];
    EXPECT_EQ(told.rfind("Save Error: The level could not be saved to \"", 0), 0u) << told;
    EXPECT_EQ(told.substr(told.size() - c.reason.size() - 1), "\n" + c.reason) << told;
  }
}

TEST_F(Timeline, CentreCameraResetsTheCurrentCameraKey) {
  guard->setCurrObject(level(row_camera)->id);
  ZVCameraFrame* key = guard->getCurrCameraKeyFrame();
  ASSERT_NE(key, nullptr);
  key->zoom = 3.0;
  key->rotation = 40.0;
  column.command(cmd_center_camera);
  EXPECT_EQ(key->zoom, 1.0);
  EXPECT_EQ(key->rotation, 0.0);
}

TEST_F(Timeline, OnionAheadHandleEndsAtTheNextKeysCell) {
  pencil("K0 K1 2000 4000 6000 K2", 1);
  uitracker.onionAhead = 1;
  uitracker.onionBehind = 1;
  int behind = 0, ahead = 0;
  ASSERT_TRUE(ruler.handles(&behind, &ahead));
  EXPECT_EQ(ahead + uitracker.onionMarkerWidth, 8 * (1 + 4 + 1));  // right edge of frame 5
  EXPECT_EQ(behind, 0);
  uitracker.dispFlags &= ~disp_onion_skin;
  EXPECT_FALSE(ruler.handles(&behind, &ahead));
}

TEST_F(Timeline, RulerMovesTheFrameAndTheOnionRange) {
  pencil("K0 K1 2000 4000 6000 K2 K3", 3);
  uitracker.onionAhead = 1;
  uitracker.onionBehind = 1;
  // The cursor dragged left of frame 0.
  ruler.press(8 * 3 + 4);
  ruler.drag(-30);
  ruler.release();
  EXPECT_EQ(guard->dstPos, 0);
  EXPECT_TRUE(saw("setStatusText frame: 1"));
  // The ahead handle dragged two keys further.
  guard->setDstPos(1);
  int behind = 0, ahead = 0;
  ASSERT_TRUE(ruler.handles(&behind, &ahead));
  ruler.press(ahead + 1);
  EXPECT_EQ(timeline_state.downType, timeline_down_onion_ahead);
  ruler.drag(8 * 6 + 1);
  ruler.release();
  EXPECT_EQ(uitracker.onionAhead, 2);
  EXPECT_EQ(guard->dstPos, 1);
  // The behind handle dragged back to frame 0 from frame 6.
  guard->setDstPos(6);
  ASSERT_TRUE(ruler.handles(&behind, &ahead));
  ruler.press(behind + 1);
  EXPECT_EQ(timeline_state.downType, timeline_down_onion_behind);
  ruler.drag(2);
  ruler.release();
  EXPECT_EQ(uitracker.onionBehind, 3);
}

TEST_F(Timeline, RulerAtScaleTwoMapsByHalves) {
  pencil("K0 5000 5000 5000 K1", 0);
  uitracker.timelineScale = 2;
  uitracker.dispFlags &= ~disp_onion_skin;
  ruler.press(7);
  ruler.release();
  EXPECT_EQ(guard->dstPos, 3);
}

TEST(TimelineLevelFileName, EndsInOneZvl) {
  EXPECT_EQ(levelFileName("/a/lvl.ZVL"), "/a/lvl.zvl");
  EXPECT_EQ(levelFileName("lvl"), "lvl.zvl");
  EXPECT_EQ(levelFileName("lvl.zvl.zvl"), "lvl.zvl.zvl");
  EXPECT_EQ(levelFileName("a.zv"), "a.zv.zvl");
}

TEST_F(Timeline, LoadImageTakesANumberedSequenceWhenAsked) {
  ImageLoaderGuard loaderGuard{loadPPMImage};
  TempFolder scratch;
  ASSERT_TRUE(scratch.ok());
  std::filesystem::path folder = scratch.path();
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(writeFlatPPM((folder / ("img000" + std::to_string(i) + ".ppm")).string(), 4, 4,
                             10, 20, 30));
  ZVBaseObject* images = guard->levels[3];
  guard->setCurrObject(images->id);
  guard->holdFrames = 0;
  int keys = static_cast<int>(images->keyFrames.size());
  ui.paths = {(folder / "img0001.ppm").string()};
  ui.sequences = {true};
  column.command(cmd_load_image);
  EXPECT_EQ(static_cast<int>(images->keyFrames.size()), keys + 3);
  // Declined: only the chosen picture.
  ui.paths = {(folder / "img0002.ppm").string()};
  ui.sequences = {false};
  column.command(cmd_load_image);
  EXPECT_EQ(static_cast<int>(images->keyFrames.size()), keys + 4);
  EXPECT_TRUE(ui.sequences.empty());
  // A number only in a folder's name is no sequence: nobody is asked.
  auto numbered = folder / "take2";
  std::filesystem::create_directories(numbered);
  ASSERT_TRUE(writeFlatPPM((numbered / "bg.ppm").string(), 4, 4, 1, 2, 3));
  std::filesystem::create_directories(folder / "take3");
  ASSERT_TRUE(writeFlatPPM((folder / "take3" / "bg.ppm").string(), 4, 4, 1, 2, 3));
  ui.paths = {(numbered / "bg.ppm").string()};
  ui.sequences = {true};
  column.command(cmd_load_image);
  EXPECT_EQ(static_cast<int>(images->keyFrames.size()), keys + 5);
  EXPECT_EQ(ui.sequences.size(), 1u);
}
