// The timeline pane built for real and shown: the grid, the level column and
// the frame ruler driven by synthesised mouse events through their own event
// handlers, menus answered by a scripted EditorDialogs, and one screenshot of
// the pane.
#include <wx/frame.h>

#include "editor/hub.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "geometry/flags.h"
#include "support/character_scenes.h"
#include "support/fake_hub_loops.h"
#include "support/fake_hub_windows.h"
#include "support/fake_editor_dialogs.h"
#include "support/level_entries.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

constexpr int row_camera = 0, row_cleanup = 1, row_pencil = 2;

// The hub's timeline requests reach the pane, as the main window forwards them.
class TimelineHubWindows : public FakeHubWindows {
public:
  TimingCanvas* canvas = nullptr;
  void updateTimeline(bool erase) override {
    FakeHubWindows::updateTimeline(erase);
    if (canvas) canvas->updateTimeline();
  }
  void updateTimingSlider() override {
    FakeHubWindows::updateTimingSlider();
    if (canvas) canvas->updateSlider();
  }
  void updateLevelPanel() override {
    FakeHubWindows::updateLevelPanel();
    if (canvas) canvas->updateButtons();
  }
};

class TimelineWindow : public UiTest {
protected:
  SceneGuard guard;
  FakeEditorDialogs ui;
  EditorDialogsGuard uiGuard{&ui};
  TimelineHubWindows windows;
  wxFrame* frame = nullptr;
  TimingCanvas* canvas = nullptr;
  std::vector<int> commandsAtFrame;  // menu commands that travelled up to the frame
  HubGuard hub;

  void SetUp() override {
    UiTest::SetUp();
    guard->newScene(640, 480, 640, 480);
    timeline_state = TimelineState();
    frame = new wxFrame(nullptr, wxID_ANY, "timeline", wxPoint(0, 0), wxSize(900, 170));
    canvas = new TimingCanvas(frame);
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commandsAtFrame.push_back(e.GetId()); });
    frame->Show();
    pump(100);
    windows.canvas = canvas;
    uitracker.windows = &windows;
  }
  void TearDown() override {
    uitracker.windows = nullptr;
    frame->Destroy();
    pump(20);
    UiTest::TearDown();
  }
  ZVBaseObject* level(int row) { return guard->levels[row]; }
  ZVBaseObject* withEntries(int row, const std::string& text, int pos) {
    ZVBaseObject* l = level(row);
    setEntries(l, text);
    guard->update(1);
    guard->setCurrObject(l->id);
    guard->setDstPos(pos);
    canvas->updateTimeline();
    uitracker.sceneSaved = true;
    return l;
  }
  // Window point of the upper half of a grid cell (no scrolling).
  static int cellX(int f) { return 144 + 8 * f + 4; }
  static int rowY(int row) { return 16 + 16 * row + 4; }
};

}  // namespace

TEST_F(TimelineWindow, ClickingAGridCellSelectsThatLevelAndFrame) {
  leftClick(canvas, 160, 36);
  EXPECT_EQ(guard->currObject, level(row_cleanup));
  EXPECT_EQ(guard->dstPos, 2);
  EXPECT_FALSE(canvas->HasCapture());
  withEntries(row_pencil, "K0 5000 K1 3000 6000 K2", 3);
  uitracker.onionAhead = 1;
  leftClick(canvas, cellX(5), 16 + 16 * row_pencil + 12);  // lower half of key 2: pinned
  EXPECT_TRUE(level(row_pencil)->keyFrames[2]->flags & flag_onion_pinned);
  EXPECT_EQ(guard->dstPos, 3);
  pump(50);
  wxBitmap picture = canvas->renderPicture();
  savePng(picture, "timeline_pane");
  // The frame cursor at 145 + 8 x 3, the current row in its level colour, a
  // key's dot, and the level column's current row.
  EXPECT_EQ(pixel(picture, 145 + 24, 40), *wxRED);
  EXPECT_NE(pixel(picture, 400, 16 + 16 * row_pencil + 8), *wxWHITE);
  EXPECT_EQ(pixel(picture, 400, 16 + 16 * row_cleanup + 8), *wxWHITE);
  EXPECT_EQ(pixel(picture, 140, 16 + 16 * row_pencil + 1), wxColour(150, 150, 250));
}

TEST_F(TimelineWindow, DraggingAKeyMovesItWithOneSnapshot) {
  ZVBaseObject* l = withEntries(row_pencil, "K0 K1 3333 6666 K2", 1);
  std::string original = entries(l);
  leftDrag(canvas, cellX(1), rowY(row_pencil), cellX(3), rowY(row_pencil));
  EXPECT_EQ(shape(l), "K0 t t K1 K2");
  EXPECT_EQ(guard->dstPos, 3);
  EXPECT_FALSE(canvas->HasCapture());
  guard->undoActionCurr();
  EXPECT_EQ(entries(l), original);
  guard->undoActionCurr();  // nothing older than the one snapshot
  EXPECT_EQ(entries(l), original);
}

TEST_F(TimelineWindow, DropLineFollowsADraggedKey) {
  withEntries(row_pencil, "K0 K1 3333 6666 K2", 1);
  mouse(canvas, wxEVT_LEFT_DOWN, cellX(1), rowY(row_pencil), true);
  mouse(canvas, wxEVT_MOTION, cellX(3), rowY(row_pencil), true);
  wxBitmap picture = canvas->renderPicture();
  int lineX = 8 * ((cellX(3)) / 8);
  EXPECT_EQ(pixel(picture, lineX, 16 + 16 * row_pencil + 8), *wxRED);
  uitracker.optionFlags &= ~option_drop_line;
  picture = canvas->renderPicture();
  EXPECT_NE(pixel(picture, lineX, 16 + 16 * row_pencil + 8), *wxRED);
  // Losing the capture (the toolkit takes it away) ends the gesture as a
  // release would.
  ASSERT_TRUE(canvas->HasCapture());
  canvas->ReleaseMouse();
  wxMouseCaptureLostEvent lost(canvas->GetId());
  canvas->GetEventHandler()->ProcessEvent(lost);
  EXPECT_EQ(timeline_state.dragType, timeline_drag_none);
}

TEST_F(TimelineWindow, FrameRulerMovesTheCurrentFrameAndTheOnionRange) {
  withEntries(row_pencil, "K0 K1 2000 4000 6000 K2 K3", 1);
  uitracker.onionAhead = 1;
  uitracker.onionBehind = 1;
  TimeSlider* ruler = canvas->timeSlider;
  ASSERT_NE(ruler, nullptr);
  leftDrag(ruler, 8 * 1 + 4, 8, 8 * 4 + 4, 8);  // the cursor from frame 1 to 4
  EXPECT_EQ(guard->dstPos, 4);
  EXPECT_EQ(windows.calls.end() != std::find(windows.calls.begin(), windows.calls.end(),
                                             "setStatusText frame: 5"),
            true);
  guard->setDstPos(1);
  int behind = 0, ahead = 0;
  ASSERT_TRUE(ruler->ruler.handles(&behind, &ahead));
  leftDrag(ruler, ahead + 1, 8, 8 * 6 + 1, 8);  // the ahead handle two keys on
  EXPECT_EQ(uitracker.onionAhead, 2);
  EXPECT_EQ(guard->dstPos, 1);
  ruler->renderBmp();
  savePng(*ruler->bitmap, "timeline_ruler");
  // The onion range reaches the end of frame 6, its handle in red.
  EXPECT_EQ(pixel(*ruler->bitmap, 8 * 7 - 2, 8), wxColour(192, 64, 64));
}

// A level with a key on every frame (as a loaded picture sequence has) puts
// the onion handles on the cells next to the current frame. A click at any
// pixel of the ruler, on a handle or not, scrolled or not, selects the frame
// whose cell is under the pointer, and the status line reads it out.
TEST_F(TimelineWindow, RulerClickAtEveryPixelSelectsTheCellUnderThePointer) {
  std::string keys;
  for (int k = 0; k < 24; ++k) keys += "K" + std::to_string(k) + " ";
  withEntries(row_pencil, keys, 12);
  ASSERT_TRUE(uitracker.dispFlags & disp_onion_skin);
  TimeSlider* ruler = canvas->timeSlider;
  auto status = [this] {
    std::string text;
    for (const std::string& call : windows.calls)
      if (call.rfind("setStatusText ", 0) == 0) text = call.substr(14);
    return text;
  };
  struct Case {
    int scale, scrollUnits;
  };
  for (Case c : {Case{8, 0}, Case{8, 10}, Case{5, 0}, Case{5, 7}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + ", scrolled " +
                 std::to_string(4 * c.scrollUnits));
    uitracker.timelineScale = c.scale;
    canvas->updateTimeline();
    canvas->Scroll(c.scrollUnits, 0);
    pump(30);
    int baseX = canvas->CalcUnscrolledPosition(wxPoint(0, 0)).x;
    ASSERT_EQ(baseX, 4 * c.scrollUnits);
    guard->setDstPos(12);
    int behind = 0, ahead = 0;
    ASSERT_TRUE(ruler->ruler.handles(&behind, &ahead));
    int first = 9 * c.scale, last = 17 * c.scale;  // cells 9 to 16, both handles among them
    ASSERT_TRUE(behind >= first && ahead + uitracker.onionMarkerWidth <= last);
    std::string misses;
    for (int x = first; x < last; ++x) {
      guard->setDstPos(12);  // back to 12, shown as every move is shown
      uitracker.updateTimingWindow(0);
      leftClick(ruler, x - baseX, 8);
      int want = x / c.scale;
      if (guard->dstPos != want || status() != "frame: " + std::to_string(want + 1))
        misses += " x " + std::to_string(x) + ": frame " + std::to_string(guard->dstPos) +
                  " \"" + status() + "\";";
    }
    EXPECT_EQ(misses, "");
    // The onion range itself is unchanged by the clicks.
    EXPECT_EQ(uitracker.onionAhead, 1);
    EXPECT_EQ(uitracker.onionBehind, 1);
  }
  canvas->Scroll(0, 0);
  uitracker.timelineScale = 8;
}

// With the Ink tool and the onion skin on, the line prompt belongs to the
// frame a ruler click chose: the frame moves first, and the prompt loop (which
// returns only when it ends) runs for the new frame, never holding the click
// back until it ends.
TEST_F(TimelineWindow, RulerClickMovesTheFrameBeforeThePromptRuns) {
  auto* cleanup = dynamic_cast<ZVCharacterObject*>(level(row_cleanup));
  ASSERT_NE(cleanup, nullptr);
  ZVCharacterFrame* source = charscenes::key(*cleanup, 0);
  for (int i = 0; i < 3; i++)
    source->addCurve(charscenes::makeCurve({{0, 10.0 * i}, {10, 0}, {20, 0}, {30, 10.0 * i}}),
                     true);
  charscenes::addSecondKey(*cleanup, 5);  // keys at 0 and 6
  guard->update(1);
  guard->setCurrObject(cleanup->id);
  auto* prompt = new FakePromptLoop;
  std::vector<int> framesWhilePrompting;
  prompt->during = [&] { framesWhilePrompting.push_back(guard->dstPos); };
  uitracker.setLoops(nullptr, prompt);
  uitracker.setTool(tool_ink);
  ASSERT_TRUE(uitracker.dispFlags & disp_onion_skin);
  TimeSlider* ruler = canvas->timeSlider;
  auto status = [this] {
    std::string text;
    for (const std::string& call : windows.calls)
      if (call.rfind("setStatusText ", 0) == 0) text = call.substr(14);
    return text;
  };

  leftClick(ruler, 8 * 6 + 4, 8);  // the second key: its first line is prompted
  EXPECT_EQ(guard->dstPos, 6);
  ASSERT_FALSE(framesWhilePrompting.empty());
  EXPECT_EQ(framesWhilePrompting.front(), 6);
  EXPECT_EQ(status(), "(3 lines left).");  // the prompt's read-out follows the frame's
  // Insert ends the prompt; a click on an in-between then moves there at once
  // and starts no prompt for the key it leaves.
  uitracker.promptInsert();
  framesWhilePrompting.clear();
  leftClick(ruler, 8 * 3 + 4, 8);
  EXPECT_EQ(guard->dstPos, 3);
  EXPECT_EQ(framesWhilePrompting, std::vector<int>{});
  EXPECT_EQ(status(), "frame: 4");
  uitracker.setLoops(nullptr, nullptr);
  uitracker.recorderOn = false;
}

TEST_F(TimelineWindow, LevelColumnCommandsChangeTheScene) {
  ButtonPanel* column = canvas->buttonPanel;
  ASSERT_NE(column, nullptr);
  // Duplicate through the row's menu: the copy is listed and the column grows.
  ui.menuChoices = {cmd_duplicate_level};
  rightClick(column, 60, 16 * row_pencil + 5);
  ASSERT_EQ(ui.menus.size(), 1u);
  EXPECT_EQ(ui.menus[0].title, level(row_pencil)->name);
  ASSERT_EQ(guard->levels.size(), 5u);
  EXPECT_EQ(column->GetSize().GetHeight(), 16 * 5);
  // Rename, then delete the copy.
  guard->setCurrObject(guard->levels[4]->id);
  ui.menuChoices = {cmd_rename_level};
  ui.texts = {"ink two"};
  rightClick(column, 60, 16 * 4 + 5);
  EXPECT_EQ(guard->levels[4]->name, "ink_two");
  ui.menuChoices = {cmd_delete_level};
  rightClick(column, 60, 16 * 4 + 5);
  EXPECT_EQ(guard->levels.size(), 4u);
  EXPECT_EQ(column->GetSize().GetHeight(), 16 * 4);
  // Add Empty Key Frame to End is handled by the grid; New levels travel on.
  int length = level(row_pencil)->getLength();
  ui.menuChoices = {cmd_add_key_to_end, cmd_new_cleanup_level};
  rightClick(column, 60, 16 * row_pencil + 5);
  EXPECT_EQ(level(row_pencil)->getLength(), length + 1);
  rightClick(column, 60, 16 * row_pencil + 5);
  EXPECT_EQ(commandsAtFrame, std::vector<int>{cmd_new_cleanup_level});
  // The eye hides the level; a drag puts the camera level last.
  leftClick(column, 3, 16 * row_pencil + 5);
  EXPECT_TRUE(level(row_pencil)->flags & flag_hidden);
  ZVBaseObject* camera = level(row_camera);
  leftDrag(column, 60, 5, 60, 16 * 6);
  EXPECT_EQ(guard->levels.back(), camera);
  EXPECT_FALSE(column->HasCapture());
  column->renderBmp();
  savePng(*column->bitmap, "timeline_levels");
}

TEST_F(TimelineWindow, GridMenuInsertsTweens) {
  ZVBaseObject* l = withEntries(row_camera, "K0 K1", 1);
  ui.menuChoices = {cmd_insert_multi_tween};
  ui.numbers = {3};
  rightClick(canvas, cellX(1), rowY(row_camera));
  ASSERT_EQ(ui.menus.size(), 1u);
  EXPECT_EQ(ui.menus[0].title, "KEY FRAME MENU");
  EXPECT_EQ(entries(l), "K0 2500 5000 7500 K1");
  ui.menuChoices = {cmd_tween_to_key};
  rightClick(canvas, cellX(2), rowY(row_camera));
  EXPECT_EQ(ui.menus[1].title, "TWEEN MENU");
  EXPECT_EQ(shape(l), "K0 t K2 t K1");
}

TEST_F(TimelineWindow, KeysOfTheGridAndTheRulerGoToTheHub) {
  withEntries(row_pencil, "K0 5000 K1", 2);
  auto type = [](wxWindow* window, int code) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = code;
    key.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(key);
  };
  type(canvas, ',');
  EXPECT_EQ(guard->dstPos, 1);
  type(canvas->timeSlider, '.');
  EXPECT_EQ(guard->dstPos, 2);
}

TEST_F(TimelineWindow, ScrolledGridMapsClicksToTheFramesShown) {
  canvas->Scroll(40, 0);  // 160 pixels to the right
  pump(50);
  leftClick(canvas, 150, rowY(row_cleanup));
  EXPECT_EQ(guard->currObject, level(row_cleanup));
  EXPECT_EQ(guard->dstPos, (150 + 160 - 144) / 8);
  // The level column stays at the left edge; the ruler's cursor follows the frame.
  EXPECT_EQ(canvas->buttonPanel->GetPosition().x, 0);
  wxBitmap picture = canvas->renderPicture();
  savePng(picture, "timeline_scrolled");
  savePng(screenPicture(canvas), "timeline_scrolled_screen");
  EXPECT_EQ(pixel(picture, 145 + 8 * guard->dstPos - 160, 40), *wxRED);
}

TEST_F(TimelineWindow, DeletingEveryLevelLeavesAPaneThatStillDraws) {
  ButtonPanel* column = canvas->buttonPanel;
  while (!guard->levels.empty()) {
    ui.menuChoices = {cmd_delete_level};
    rightClick(column, 60, 5);
  }
  EXPECT_EQ(guard->currObject, nullptr);
  EXPECT_GE(column->GetSize().GetHeight(), 1);
  leftClick(canvas, 160, 36);  // no rows: nothing happens
  leftClick(canvas->timeSlider, 30, 8);
  wxBitmap picture = canvas->renderPicture();
  EXPECT_EQ(pixel(picture, 400, 40), canvas->GetBackgroundColour());
}

// The timeline scale read from the settings file is the one the pane is built
// with: building the pane does not put it back to 8 (the main window is built
// after the settings are read, and exit would write the 8 back).
TEST_F(TimelineWindow, IsBuiltWithTheStoredScale) {
  uitracker.timelineScale = 12;
  auto* rebuilt = new TimingCanvas(frame);
  EXPECT_EQ(uitracker.timelineScale, 12);
  rebuilt->Destroy();
  pump(20);
}
