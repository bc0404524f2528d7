// The line recorder and player windows: each button, pressed by a synthesised
// click, makes the same hub request as the menu item or hot key, and the hub's
// answers show in the windows. Screenshots of both go to the build folder.
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app/loops_host.h"
#include "editor/ui/controls/control_windows.h"
#include "app/player_window.h"
#include "app/recorder_window.h"
#include "app_fixture.h"
#include "render/ui_resources.h"
#include "support/temp_folder.h"

namespace {

// A playback loop that records its requests and says it runs when told to.
class FakePlayback : public PlaybackLoop {
public:
  struct Go {
    int start;
    double fps;
  };
  std::vector<Go> runs;
  int stops = 0;
  bool running = false;
  bool isRunning() override { return running; }
  void go(int start, double fps, const char*, int) override { runs.push_back({start, fps}); }
  void stop() override {
    stops++;
    running = false;
  }
};

// Installs a fake playback loop (and no prompt loop) for the guard's life.
class FakeLoops {
public:
  FakePlayback* playback = new FakePlayback;
  FakeLoops() { uitracker.setLoops(playback, nullptr); }
  ~FakeLoops() { installLoops(); }
};

// A left press and release on the button, as the mouse gives them.
void click(wxWindow* panel, int id) {
  wxWindow* button = panel->FindWindow(id);
  ASSERT_NE(button, nullptr) << "button " << id;
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(10, 10));
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  }
}

void screenshot(wxWindow* frame, const char* file) {
  frame->Show(true);
  frame->Raise();
  settle(300);
  wxRect r = frame->GetScreenRect();
  std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" +
                    std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                    std::to_string(r.y) + " " + file + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Same pixels: the toolkit may hand back a copy of a button's picture.
bool samePicture(const wxBitmap& a, const wxBitmap& b) {
  wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  if (x.GetSize() != y.GetSize()) return false;
  return std::equal(x.GetData(), x.GetData() + 3 * x.GetWidth() * x.GetHeight(), y.GetData());
}

wxBitmap resourcePicture(WXIcon::BitmapId id) { return wxicon->bitmaps[id]; }

PromptPanel* recorderPanel() { return testMainWindow()->promptFrame->panel; }
PlayerPanel* playerPanel() { return testMainWindow()->playerFrame->panel; }

}  // namespace

TEST(ToolWindows, BothAreMadeHiddenWithSixButtonsInARow) {
  MainWindow* main = testMainWindow();
  ASSERT_NE(main->promptFrame, nullptr);
  ASSERT_NE(main->playerFrame, nullptr);
  EXPECT_EQ(main->promptFrame->GetTitle(), "Line Recorder");
  EXPECT_EQ(main->playerFrame->GetTitle(), "Player Controls");
  struct Row {
    wxWindow* panel;
    std::vector<int> ids;
  } rows[] = {{main->promptFrame->panel, {146, 147, 149, 148, 150, 151}},
              {main->playerFrame->panel, {143, 144, 140, 137, 139, 141}}};
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.ids.size(); i++) {
      wxWindow* b = row.panel->FindWindow(row.ids[i]);
      ASSERT_NE(b, nullptr) << row.ids[i];
      EXPECT_EQ(b->GetPosition(), wxPoint(20 * int(i), 0)) << row.ids[i];
      EXPECT_EQ(b->GetSize(), wxSize(20, 20)) << row.ids[i];
      EXPECT_FALSE(b->GetToolTipText().empty()) << row.ids[i];
      auto* button = dynamic_cast<ZVBmpButton*>(b);
      ASSERT_NE(button, nullptr) << row.ids[i];
      EXPECT_EQ(button->state.buttonKind, ButtonKind::push) << row.ids[i];
    }
  }
  // Until the hub first writes into it, the text line holds a placeholder.
  PromptFrame* fresh = new PromptFrame(nullptr, 0, 0);
  EXPECT_EQ(fresh->panel->text->GetLabel(), "Line: \"Long line name\"");
  EXPECT_EQ(fresh->panel->GetSize(), wxSize(120, 40));
  fresh->Destroy();
}

TEST(ToolWindows, ClosingHidesAndTheHubShowsThemAgain) {
  MainWindow* main = testMainWindow();
  struct Case {
    wxFrame* frame;
    void (UITracker::*show)();
  } cases[] = {{main->promptFrame, &UITracker::showPromptWindow},
               {main->playerFrame, &UITracker::showPlayerWindow}};
  for (const Case& c : cases) {
    (uitracker.*c.show)();
    EXPECT_TRUE(c.frame->IsShown());
    c.frame->Close();
    EXPECT_FALSE(c.frame->IsShown());
    EXPECT_FALSE(c.frame->IsBeingDeleted());
    (uitracker.*c.show)();
    EXPECT_TRUE(c.frame->IsShown());
    c.frame->Hide();
  }
}

TEST(LineRecorderWindow, ButtonsDriveTheRecorderAsTheMenuDoes) {
  PromptPanel* panel = recorderPanel();
  FakeLoops loops;
  // From the recorder off, each button but stop engages it (ink tool, armed);
  // stop turns it off again. The panel shows what the hub tells it.
  struct Case {
    int id;
    bool startOn;
    bool on;
    int recordState;
    const char* text;
  } cases[] = {
      {146, false, true, 1, "Record new lines."},  {147, false, true, 1, "Record new lines."},
      {149, false, true, 1, "Record new lines."},  {150, false, true, 1, "Record new lines."},
      {151, false, true, 1, "Record new lines."},  {148, true, false, 0, "Line recording is OFF."},
  };
  for (const Case& c : cases) {
    if (c.startOn)
      uitracker.promptRecord();
    else
      uitracker.promptStop();
    ASSERT_EQ(uitracker.recorderOn, c.startOn);
    uitracker.currTool = tool_pencil;
    click(panel, c.id);
    EXPECT_EQ(uitracker.recorderOn, c.on) << c.id;
    if (c.on) {
      EXPECT_EQ(uitracker.currTool, tool_ink) << c.id;
    }
    EXPECT_EQ(panel->recordState, c.recordState) << c.id;
    EXPECT_EQ(panel->text->GetLabel(), c.text) << c.id;
    // The whole text fits the panel.
    EXPECT_LE(panel->text->GetPosition().x + panel->text->GetBestSize().x, panel->GetClientSize().x)
        << c.id;
  }
  uitracker.promptStop();
  testMainWindow()->promptFrame->Hide();
}

TEST(LineRecorderWindow, RecordBitmapIgnoresRepeatsAndUnknownStates) {
  PromptPanel* panel = recorderPanel();
  panel->setRecordBmp(0);
  panel->setRecordBmp(1);
  ZVBmpButton* b = panel->recordButton;
  EXPECT_EQ(panel->recordState, 1);
  EXPECT_TRUE(samePicture(b->bitmap, resourcePicture(WXIcon::bmp_record)));
  // A repeat or an unknown state leaves the picture: paint it over and see it stay.
  wxBitmap marker(20, 20);
  {
    wxMemoryDC dc(marker);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
  }
  b->bitmap = marker;
  for (int state : {1, 3, -1}) {
    panel->setRecordBmp(state);
    EXPECT_TRUE(samePicture(b->bitmap, marker)) << state;
    EXPECT_EQ(panel->recordState, 1) << state;
  }
  panel->setRecordBmp(2);
  EXPECT_TRUE(samePicture(b->bitmap, resourcePicture(WXIcon::bmp_record_prompt)));
  EXPECT_EQ(panel->recordState, 2);
  panel->setRecordBmp(0);
  EXPECT_EQ(panel->recordState, 0);
}

TEST(PlayerWindow, PlayTakesTheTypedRateOrTheHubsFallback) {
  PlayerPanel* panel = playerPanel();
  UiGuard guard;
  FakeLoops loops;
  double sceneFps = scene->fps;
  // Rejected text: the message, then the hub plays at its fallback of 8.
  struct Case {
    const char* text;
    double played;
    bool message;
  } cases[] = {{"12", 12.0, false}, {"7.5", 7.5, false}, {"abc", 8.0, true}, {"0", 8.0, true},
               {"-3", 8.0, true},   {"12x", 8.0, true},  {"", 8.0, true},   {"1e-300", 8.0, true},
               {"inf", 8.0, true},  {"1000", 1000.0, false}};
  for (const Case& c : cases) {
    scene->fps = 24.0;
    guard.ui.boxes.clear();
    loops.playback->runs.clear();
    panel->fpsField->SetValue(c.text);
    panel->updatePlayButton(false);
    click(panel, id_player_play);
    ASSERT_EQ(loops.playback->runs.size(), 1u) << c.text;
    EXPECT_EQ(loops.playback->runs[0].start, 0) << c.text;
    EXPECT_DOUBLE_EQ(loops.playback->runs[0].fps, c.played) << c.text;
    EXPECT_DOUBLE_EQ(scene->fps, c.message ? 24.0 : c.played) << c.text;
    EXPECT_TRUE(panel->showsPause) << c.text;
    ASSERT_EQ(guard.ui.boxes.size(), c.message ? 1u : 0u) << c.text;
    if (c.message) {
      EXPECT_EQ(guard.ui.boxes[0].title, "Message");
      EXPECT_EQ(guard.ui.boxes[0].text,
                "You must supply a rational number from 0.1 to 1000 for the \"Frames per "
                "second\" field.");
    }
  }
  scene->fps = sceneFps;
  panel->fpsField->SetValue("24.0");
  panel->updatePlayButton(false);
}

// Issue: the time base took 0.0005, the FPS field then showed 0.0 and play
// refused it untyped, while the player refused 1e-7 and 999999999 with a
// message that said any positive number would do. Both fields now take the
// same rates, and both messages name the range.
TEST(FrameRateRange, PropertiesAndThePlayerTakeTheSameRates) {
  testMainWindow();
  PlayerPanel* panel = playerPanel();
  UiGuard guard;
  FakeLoops loops;
  const double sceneFps = scene->fps;
  const std::string propertiesWarning =
      "One or more of the values you entered was invalid and will not be used.\nYou must "
      "supply a rational number from 0.1 to 1000 for the \"Time base\" field.";
  const std::string playerMessage =
      "You must supply a rational number from 0.1 to 1000 for the \"Frames per second\" "
      "field.";
  struct Case {
    const char* text;
    bool accepted;
    const char* shown;  // the FPS field after Properties stored the rate
  } cases[] = {
      {"0.0005", false, ""}, {"1e-7", false, ""},        {"999999999", false, ""},
      {"0", false, ""},      {"-1", false, ""},          {"abc", false, ""},
      {"nan", false, ""},    {"0.0999", false, ""},      {"1000.01", false, ""},
      {"0.1", true, "0.1"},  {"1000", true, "1000.0"},   {"24", true, "24.0"},
      {"29.97", true, "30.0"}, {"0.55", true, "0.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double want = c.accepted ? std::strtod(c.text, nullptr) : 24.0;

    // Properties: OK stores the rate, or warns and keeps the old one.
    scene->fps = 24.0;
    uitracker.updatePlayerPanel();
    guard.ui.boxes.clear();
    {
      PropertiesWindow properties(0, 100, 100);
      properties.timeBase->SetValue(c.text);
      ASSERT_TRUE(properties.apply());
    }
    EXPECT_DOUBLE_EQ(scene->fps, want);
    ASSERT_EQ(guard.ui.boxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_EQ(guard.ui.boxes[0].title, "Warning");
      EXPECT_EQ(guard.ui.boxes[0].text, propertiesWarning);
    } else {
      // The player shows the stored rate and plays it as it is, untyped.
      EXPECT_EQ(panel->fpsField->GetValue(), c.shown);
      loops.playback->runs.clear();
      click(panel, id_player_play);
      panel->updatePlayButton(false);
      EXPECT_TRUE(guard.ui.boxes.empty());
      ASSERT_EQ(loops.playback->runs.size(), 1u);
      EXPECT_DOUBLE_EQ(loops.playback->runs[0].fps, want);
    }

    // The player: the same text typed in the FPS field.
    scene->fps = 24.0;
    uitracker.updatePlayerPanel();
    guard.ui.boxes.clear();
    loops.playback->runs.clear();
    panel->fpsField->SetValue(c.text);
    click(panel, id_player_play);
    panel->updatePlayButton(false);
    ASSERT_EQ(loops.playback->runs.size(), 1u);
    EXPECT_DOUBLE_EQ(loops.playback->runs[0].fps, c.accepted ? want : 8.0);
    EXPECT_DOUBLE_EQ(scene->fps, want);
    ASSERT_EQ(guard.ui.boxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_EQ(guard.ui.boxes[0].title, "Message");
      EXPECT_EQ(guard.ui.boxes[0].text, playerMessage);
    }
  }
  scene->fps = sceneFps;
  uitracker.updatePlayerPanel();
}

// A scene file may hold a rate outside the range (an old or hand-made file).
// It opens; the player shows and plays the range's end without a word, the
// time base shows the same, and the file's own rate stays in the scene and is
// saved back as it was until the user sets another.
TEST(FrameRateRange, AFileRateOutsideTheRangeOpensAndPlaysAtTheRangesEnd) {
  MainWindow* main = testMainWindow();
  PlayerPanel* panel = playerPanel();
  UiGuard guard;
  FakeLoops loops;
  TempFolder folder;
  struct Case {
    double fileFps;
    const char* rateLine;  // as the file holds it
    const char* fpsField;
    const char* timeBase;
    double played;
    const char* picture;
  } cases[] = {{0.0005, "0.000500", "0.1", "0.1", 0.1, "player_rate_below_range.png"},
               {5000.0, "5000.000000", "1000.0", "1000", 1000.0, "player_rate_above_range.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rateLine);
    const std::string path = folder.file("rate.zvs");
    {
      Scene other;
      other.newScene(320, 240, 320, 240);
      other.fps = c.fileFps;
      ASSERT_EQ(other.save(path.c_str()), 1);
    }
    guard.ui.paths = {path};
    ASSERT_TRUE(main->runCommand(cmd_open_scene));
    EXPECT_DOUBLE_EQ(scene->fps, c.fileFps);
    EXPECT_EQ(panel->fpsField->GetValue(), c.fpsField);
    screenshot(main->playerFrame, c.picture);
    main->playerFrame->Hide();
    {
      PropertiesWindow properties(0, 100, 100);
      EXPECT_EQ(properties.timeBase->GetValue(), c.timeBase);
    }

    guard.ui.boxes.clear();
    loops.playback->runs.clear();
    click(panel, id_player_play);
    panel->updatePlayButton(false);
    EXPECT_TRUE(guard.ui.boxes.empty());
    ASSERT_EQ(loops.playback->runs.size(), 1u);
    EXPECT_DOUBLE_EQ(loops.playback->runs[0].fps, c.played);
    EXPECT_DOUBLE_EQ(scene->fps, c.fileFps);

    const std::string again = folder.file("again.zvs");
    ASSERT_EQ(scene->save(again.c_str()), 1);
    std::FILE* f = std::fopen(again.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
    std::fclose(f);
    EXPECT_NE(text.find(std::string("\nNUM_IMAGES 0\n") + c.rateLine + "\n"), std::string::npos)
        << text.substr(0, 200);
    discardScene(main);
  }
  uitracker.updatePlayerPanel();
}

// The FPS field shows the scene's rate whenever something other than the
// field changes it, so that a play neither runs at a stale rate nor writes
// one back into the scene.
TEST(PlayerWindow, TheFieldFollowsTheScenesRateAndPlayKeepsIt) {
  MainWindow* main = testMainWindow();
  PlayerPanel* panel = playerPanel();
  UiGuard guard;
  FakeLoops loops;
  main->closeScene();
  EXPECT_EQ(panel->fpsField->GetValue(), wxString::Format("%.1f", scene->fps));
  // Wide enough for the rate within the toolkit's padding (32 pixels showed "24").
  wxTextCtrl* field = panel->fpsField;
  EXPECT_GE(field->GetSize().x, field->GetSizeFromTextSize(field->GetTextExtent("24.0").x).x);

  PropertiesWindow properties(0, 100, 100);
  properties.timeBase->SetValue("12");
  ASSERT_TRUE(properties.apply());
  ASSERT_DOUBLE_EQ(scene->fps, 12.0);
  EXPECT_EQ(panel->fpsField->GetValue(), "12.0");
  click(panel, id_player_play);
  ASSERT_EQ(loops.playback->runs.size(), 1u);
  EXPECT_DOUBLE_EQ(loops.playback->runs[0].fps, 12.0);
  EXPECT_DOUBLE_EQ(scene->fps, 12.0);
  panel->updatePlayButton(false);

  // A rate one decimal cannot show is played and kept as it is.
  scene->fps = 29.97;
  uitracker.updatePlayerPanel();
  EXPECT_EQ(panel->fpsField->GetValue(), "30.0");
  click(panel, id_player_play);
  ASSERT_EQ(loops.playback->runs.size(), 2u);
  EXPECT_DOUBLE_EQ(loops.playback->runs[1].fps, 29.97);
  EXPECT_DOUBLE_EQ(scene->fps, 29.97);
  panel->updatePlayButton(false);

  // An opened scene brings its own rate; a failed open keeps the shown one.
  TempFolder folder;
  const std::string path = folder.file("rate15.zvs");
  {
    Scene other;
    other.newScene(320, 240, 320, 240);
    other.fps = 15.0;
    ASSERT_EQ(other.save(path.c_str()), 1);
  }
  guard.ui.paths = {path, folder.file("missing.zvs")};
  ASSERT_TRUE(main->runCommand(cmd_open_scene));
  EXPECT_EQ(panel->fpsField->GetValue(), "15.0");
  EXPECT_FALSE(main->runCommand(cmd_open_scene));
  EXPECT_EQ(panel->fpsField->GetValue(), "15.0");

  // A rate typed in the field is the scene's at the next play, and stays shown.
  panel->fpsField->SetValue("30");
  click(panel, id_player_play);
  EXPECT_DOUBLE_EQ(scene->fps, 30.0);
  EXPECT_EQ(panel->fpsField->GetValue(), "30");
  panel->updatePlayButton(false);
  main->closeScene();
  EXPECT_EQ(panel->fpsField->GetValue(), "30.0");
  scene->fps = default_scene_fps;
  uitracker.updatePlayerPanel();
  EXPECT_EQ(panel->fpsField->GetValue(), "24.0");
}

TEST(PlayerWindow, PlayWhilePlayingStopsAndStopRewinds) {
  PlayerPanel* panel = playerPanel();
  FakeLoops loops;
  panel->updatePlayButton(true);
  loops.playback->running = true;
  click(panel, id_player_play);
  EXPECT_EQ(loops.playback->stops, 1);
  EXPECT_TRUE(loops.playback->runs.empty());
  EXPECT_FALSE(panel->showsPause);

  uitracker.playFrame = 17;
  click(panel, id_player_stop);
  EXPECT_EQ(uitracker.playFrame, 0);
  EXPECT_FALSE(panel->showsPause);
}

TEST(PlayerWindow, StepsStopPlaybackFirstThenMoveOneFrame) {
  PlayerPanel* panel = playerPanel();
  FakeLoops loops;
  scene->setDstPos(5);
  int start = scene->dstPos;
  struct Case {
    int id;
    bool running;
    int delta;
    int stops;
  } cases[] = {{id_player_step_next, true, 1, 1},
               {id_player_step_prev, true, -1, 1},
               {id_player_step_next, false, 1, 0},
               {id_player_step_prev, false, -1, 0}};
  for (const Case& c : cases) {
    loops.playback->stops = 0;
    loops.playback->running = c.running;
    int before = scene->dstPos;
    click(panel, c.id);
    EXPECT_EQ(loops.playback->stops, c.stops) << c.id;
    EXPECT_FALSE(loops.playback->running) << c.id;
    EXPECT_EQ(scene->dstPos, before + c.delta) << c.id;
  }
  EXPECT_EQ(scene->dstPos, start);
}

TEST(PlayerWindow, MuteTwiceRestoresTheBitAndThePicture) {
  PlayerPanel* panel = playerPanel();
  unsigned flags = uitracker.optionFlags;
  ASSERT_FALSE(flags & option_sound_muted);
  EXPECT_TRUE(samePicture(panel->muteButton->bitmap, resourcePicture(WXIcon::bmp_unmute)));
  click(panel, id_player_mute);
  EXPECT_EQ(uitracker.optionFlags, flags | option_sound_muted);
  EXPECT_TRUE(samePicture(panel->muteButton->bitmap, resourcePicture(WXIcon::bmp_mute)));
  click(panel, id_player_mute);
  EXPECT_EQ(uitracker.optionFlags, flags);
  EXPECT_TRUE(samePicture(panel->muteButton->bitmap, resourcePicture(WXIcon::bmp_unmute)));
}

TEST(PlayerWindow, LoadSoundAsksForAWavFileOnlyWithAScene) {
  PlayerPanel* panel = playerPanel();
  UiGuard guard;
  Scene* saved = scene;
  scene = nullptr;
  click(panel, id_player_load_sound);
  scene = saved;
  ASSERT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(guard.ui.boxes[0].title, "Message");
  EXPECT_EQ(guard.ui.boxes[0].text, "A scene must first be opened.");
  EXPECT_TRUE(guard.ui.selectorTitles.empty());

  // Cancelled: the sound stays as it was.
  AudioClip* before = scene->sound;
  click(panel, id_player_load_sound);
  ASSERT_EQ(guard.ui.selectorTitles.size(), 1u);
  EXPECT_EQ(guard.ui.selectorTitles[0], "Load Sound File");
  EXPECT_EQ(scene->sound, before);
}

TEST(ToolWindows, Screenshots) {
  MainWindow* main = testMainWindow();
  main->promptFrame->panel->setText("Record new lines.");
  screenshot(main->promptFrame, "line_recorder_window.png");
  screenshot(main->playerFrame, "player_window.png");
  main->promptFrame->Hide();
  main->playerFrame->Hide();
}
