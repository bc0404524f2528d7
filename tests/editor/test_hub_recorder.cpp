// The line recorder, playback and stepping of the hub on a real scene, with
// the windows and both loops faked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/hub.h"
#include "support/character_scenes.h"
#include "support/fake_audio.h"
#include "support/fake_hub_loops.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"
#include "support/temp_folder.h"

namespace {

constexpr int level_id_cleanup = 1;  // newScene: camera 0, clean-up 1, pencil 2, image 3
constexpr int source_pos = 0, drawing_pos = 4;

BSpline* line(double y) { return charscenes::makeCurve({{0, y}, {10, y}, {20, y}, {30, y}}); }

// Key A at 0 holds three recorded lines (nodes l1, l2, l3) whose drawing
// order is slot 2, slot 0, slot 1; key B at 4 is empty. The Pencil tool is
// current with the onion skin off, so nothing is prompted yet.
class Recorder : public testing::Test {
protected:
  SceneGuard guard;
  FakeHubWindows windows;
  FakePlaybackLoop* playback = new FakePlaybackLoop;
  FakePromptLoop* prompt = new FakePromptLoop;
  HubGuard hub;

  void SetUp() override {
    guard->newScene(2048, 1234, 2048, 1234);
    ZVCharacterObject* level = guard->getCharacterObject(level_id_cleanup);
    ZVCharacterFrame* a = charscenes::key(*level, 0);
    for (int i = 0; i < 3; i++) a->addCurve(line(10.0 * i), true);
    a->setDrawOrder(2, 0);
    a->setDrawOrder(0, 1);
    a->setDrawOrder(1, 2);
    charscenes::addSecondKey(*level, drawing_pos - 1);
    guard->update(1);
    guard->setCurrObject(level_id_cleanup);
    uitracker.setTool(tool_pencil);
    uitracker.removeDispFlags(disp_onion_skin);
    guard->setDstPos(drawing_pos);
    uitracker.windows = &windows;
    uitracker.setLoops(playback, prompt);
    uitracker.recorderOn = false;  // engaged by the Ink tool the level chose at first
    windows.calls.clear();
  }

  ZVCharacterFrame* keyB() {
    return charscenes::key(*guard->getCharacterObject(level_id_cleanup), 1);
  }
};

TEST_F(Recorder, RecordsSkipsAndStepsThroughTheLinesInDrawingOrder) {
  // Next engages the recorder: Ink, onion skin, the first line of the order.
  EXPECT_TRUE(uitracker.promptNext());
  EXPECT_TRUE(uitracker.recorderOn);
  EXPECT_EQ(uitracker.currTool, tool_ink);
  EXPECT_TRUE(uitracker.dispFlags & disp_onion_skin);
  EXPECT_TRUE(uitracker.prompting);
  EXPECT_EQ(guard->srcPos, source_pos);
  EXPECT_EQ(guard->promptId, 2);
  EXPECT_EQ(windows.recorderText, "Draw \"l3\". (3 to do).");
  EXPECT_EQ(windows.recordButtonState, 2);
  EXPECT_EQ(windows.count("setStatusText (3 lines left)."), 1);
  EXPECT_EQ(windows.count("showWindow recorder"), 1);
  EXPECT_EQ(prompt->goes, 1);

  // Stepping back and forth follows the order, wrapping at its ends.
  std::vector<int> walked;
  for (bool next : {true, true, false, false, false}) {
    if (next)
      uitracker.promptNext();
    else
      uitracker.promptPrev();
    walked.push_back(guard->promptId);
  }
  EXPECT_EQ(walked, (std::vector<int>{0, 1, 0, 2, 1}));

  // Skip: one snapshot, the line is left out of key B and the prompt moves on.
  guard->promptId = 2;
  int undoTop = guard->currObject->undo->top;
  uitracker.promptSkip();
  EXPECT_EQ(guard->currObject->undo->top, undoTop + 1);
  EXPECT_EQ(keyB()->getDrawOrder(2), draw_order_unordered);
  EXPECT_EQ(guard->promptId, 0);
  EXPECT_EQ(windows.recorderText, "Draw \"l1\". (2 to do).");

  // Drawing the prompted line (as the ink tool does) moves on to the next.
  ASSERT_EQ(guard->replaceCurrCurve(line(99)), 1);
  EXPECT_TRUE(uitracker.promptNext());
  EXPECT_EQ(guard->promptId, 1);
  EXPECT_EQ(windows.recorderText, "Draw \"l2\". (1 to do).");
  ASSERT_EQ(guard->replaceCurrCurve(line(98)), 1);
  // Nothing left: prompting ends, the recorder stays engaged and armed.
  EXPECT_FALSE(uitracker.promptNext());
  EXPECT_FALSE(uitracker.prompting);
  EXPECT_TRUE(uitracker.recorderOn);
  EXPECT_EQ(windows.recorderText, "Record new lines.");
  EXPECT_EQ(windows.recordButtonState, 1);
  EXPECT_GE(prompt->stops, 1);

  // Insert, then Stop, disengages.
  uitracker.promptInsert();
  EXPECT_TRUE(uitracker.recorderOn);
  uitracker.promptStop();
  EXPECT_FALSE(uitracker.recorderOn);
  EXPECT_EQ(windows.recordButtonState, 0);
  EXPECT_EQ(windows.recorderText, "Line recording is OFF.");
}

// The count of lines left at every step of a prompt run, for sources of 1 to
// 5 recorded lines: the source's numbered lines still to be drawn in the key
// being drawn (skipped ones are not), on the status line and in the
// recorder's text, and 0 once the last line is drawn or skipped. Steps: R
// Record, D the prompted line drawn (as the ink tool does: the line put in
// place, then Next), S Skip, N Next without drawing, I Insert, X Stop.
TEST(RecorderCount, LinesLeftAtEveryStepOfAPromptRun) {
  struct Case {
    int lines;
    const char* steps;
  };
  const Case cases[] = {
      {1, "RD"},        {1, "RSX"},        {2, "RDD"},          {2, "RNSDX"},
      {3, "RDIRSD"},    {3, "RSSIX"},      {4, "RDNDSIRDX"},   {4, "RSDSD"},
      {5, "RDSDIRNDD"}, {5, "RSSSSIRDX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, " + c.steps);
    SceneGuard guard;
    FakeHubWindows windows;
    HubGuard hub;
    guard->newScene(2048, 1234, 2048, 1234);
    ZVCharacterObject* level = guard->getCharacterObject(level_id_cleanup);
    ZVCharacterFrame* a = charscenes::key(*level, 0);
    for (int i = 0; i < c.lines; i++) a->addCurve(line(10.0 * i), true);
    charscenes::addSecondKey(*level, drawing_pos - 1);
    guard->update(1);
    guard->setCurrObject(level_id_cleanup);
    uitracker.setTool(tool_pencil);
    guard->setDstPos(drawing_pos);
    uitracker.windows = &windows;
    uitracker.setLoops(new FakePlaybackLoop, new FakePromptLoop);

    int left = c.lines;  // what the run should report
    bool prompting = false;
    for (const char* step = c.steps; *step; ++step) {
      SCOPED_TRACE(std::string("after ") + *step);
      switch (*step) {
        case 'R':
          uitracker.promptRecord();
          prompting = left > 0;
          break;
        case 'D':
          ASSERT_TRUE(prompting);
          ASSERT_EQ(guard->replaceCurrCurve(line(99.0 + left)), 1);
          uitracker.promptNext();
          prompting = --left > 0;
          break;
        case 'S':
          ASSERT_TRUE(prompting);
          uitracker.promptSkip();
          prompting = --left > 0;
          break;
        case 'N':
          uitracker.promptNext();
          break;
        case 'I':
          uitracker.promptInsert();
          prompting = false;
          break;
        case 'X':
          uitracker.promptStop();
          prompting = false;
          break;
      }
      EXPECT_EQ(uitracker.prompting, prompting);
      EXPECT_EQ(uitracker.promptLinesLeft, left);
      std::string status;
      for (const std::string& call : windows.calls)
        if (call.rfind("setStatusText ", 0) == 0) status = call.substr(14);
      EXPECT_EQ(status, "(" + std::to_string(left) + " lines left).");
      std::string todo = "(" + std::to_string(left) + " to do).";
      if (prompting)
        EXPECT_NE(windows.recorderText.find(todo), std::string::npos) << windows.recorderText;
      else
        EXPECT_EQ(windows.recorderText,
                  *step == 'X' ? "Line recording is OFF." : "Record new lines.");
    }
    uitracker.setLoops(nullptr, nullptr);
  }
}

TEST_F(Recorder, MovingToAKeyWithInkAndOnionSkinPromptsItsFirstLine) {
  uitracker.setTool(tool_ink);
  uitracker.addDispFlags(disp_onion_skin);  // updatePrompt finds the line at once
  EXPECT_TRUE(uitracker.prompting);
  EXPECT_EQ(guard->promptId, 2);
  // The panel shows the state the prompt loop runs in, not the one before.
  EXPECT_EQ(windows.recorderText, "Draw \"l3\". (3 to do).");
  guard->setDstPos(2);  // an in-between: nothing to prompt there
  guard->setDstPos(drawing_pos);
  EXPECT_TRUE(uitracker.prompting);
  EXPECT_TRUE(uitracker.recorderOn);
}

TEST_F(Recorder, CommandsWithoutASceneDoNothing) {
  SceneGuard none(nullptr);
  EXPECT_FALSE(uitracker.promptNext());
  uitracker.promptPrev();
  uitracker.promptSkip();
  uitracker.promptInsert();
  uitracker.promptStop();
  uitracker.play(0, 12.0, nullptr, 0);
  uitracker.stepNext();
  EXPECT_FALSE(uitracker.recorderOn);
  EXPECT_EQ(prompt->goes, 0);
  EXPECT_TRUE(playback->runs.empty());
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(Recorder, PlayDuringThePromptIsQueuedAndRunsWhenItEnds) {
  prompt->during = [] {
    uitracker.play(3, 10.0, "first", 2);
    uitracker.play(5, 24.0, "walk", 2);  // only the last request survives
  };
  EXPECT_TRUE(uitracker.promptNext());
  EXPECT_GE(prompt->stops, 2);  // each play asked the prompt loop to stop
  EXPECT_EQ(playback->runs, (std::vector<std::string>{"5 24.000000 walk 2"}));
  EXPECT_EQ(uitracker.deferredStart, -1);
}

TEST_F(Recorder, PlayRunsTheLoopOnceAtAValidRate) {
  playback->during = [] { uitracker.play(0, 12.0, nullptr, 0); };  // refused: playing
  uitracker.play(0, -1.0, nullptr, 0);
  uitracker.play(2, 0.0, "out", 1);  // a rate of 0 is the loop's to judge
  windows.fps = -1.0;                // rejected by the player window
  uitracker.play();
  EXPECT_EQ(playback->runs, (std::vector<std::string>{"0 8.000000 - 0", "2 0.000000 out 1",
                                                      "0 8.000000 - 0"}));
  EXPECT_EQ(windows.count("playButton pause"), 3);
  uitracker.stopPlaying();
  EXPECT_EQ(playback->stops, 1);
  EXPECT_EQ(windows.count("playButton play"), 1);
  // Without the main window nothing runs.
  uitracker.windows = nullptr;
  uitracker.play(0, 12.0, nullptr, 0);
  EXPECT_EQ(playback->runs.size(), 3u);
}

TEST_F(Recorder, PlayStartsTheSoundOnceAndStopHaltsItUnlessMuted) {
  FakeAudio audio;
  AudioOutGuard audioGuard(&audio);
  TempFolder folder;
  std::ofstream(folder.file("track.wav")) << "RIFF";
  guard->loadSound(folder.file("track.wav").c_str());
  ASSERT_NE(guard->sound, nullptr);

  playback->during = [] { uitracker.play(0, 12.0, nullptr, 0); };  // refused: playing
  uitracker.play(0, 12.0, nullptr, 0);
  EXPECT_EQ(audio.played.size(), 1u);
  uitracker.stopPlaying();
  EXPECT_EQ(audio.halts, 1);

  uitracker.optionFlags |= option_sound_muted;
  uitracker.play(0, 12.0, nullptr, 0);
  uitracker.stopPlaying();
  EXPECT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.halts, 1);
  EXPECT_EQ(playback->runs.size(), 2u);

  guard->loadSound(nullptr);  // the clip goes back through the fake
  EXPECT_TRUE(audio.live.empty());
}

TEST_F(Recorder, NoPromptLoopStartsWhilePlaying) {
  playback->during = [] { EXPECT_TRUE(uitracker.promptNext()); };
  uitracker.play(0, 12.0, nullptr, 0);
  EXPECT_TRUE(uitracker.prompting);  // the line is prompted, but not animated
  EXPECT_EQ(prompt->goes, 0);
}

TEST_F(Recorder, StepsMoveOneFrameWithinTheTimeline) {
  uitracker.stepPrev();
  EXPECT_EQ(guard->dstPos, drawing_pos - 1);
  uitracker.stepNext();
  uitracker.stepNext();
  EXPECT_EQ(guard->dstPos, drawing_pos + 1);
  guard->setDstPos(0);
  uitracker.stepPrev();
  EXPECT_EQ(guard->dstPos, 0);
  int last = guard->getTimeLength() - 1;
  guard->setDstPos(last);
  uitracker.stepNext();
  EXPECT_EQ(guard->dstPos, last);
}

}  // namespace
