// The line recorder's commands and the prompt state behind them, playback
// with the request queued while the prompt loop runs, frame stepping and the
// display toggles of the View menu.
#include <cstdio>
#include <cstring>

#include "editor/hub.h"
#include "geometry/names.h"

namespace {

constexpr double default_play_fps = 8.0;  // rate of a play request without a valid one
constexpr const char* recorder_on_text = "Record new lines.";
constexpr const char* recorder_off_text = "Line recording is OFF.";

// Record button states of the line recorder panel.
constexpr int record_button_off = 0;
constexpr int record_button_armed = 1;
constexpr int record_button_recording = 2;

bool isRunning(PlaybackLoop* loop) { return loop && loop->isRunning(); }
bool isRunning(PromptLoop* loop) { return loop && loop->isRunning(); }

}  // namespace

// ---- Prompt state ------------------------------------------------------------

void UITracker::setPrompt(bool on) {
  prompting = on;
  if (!promptThread) return;
  if (!on) {
    promptThread->stop();
    return;
  }
  if (isRunning(promptThread) || isRunning(animThread)) return;
  updateEditWindow(0);
  updateTimingWindow(0);
  promptThread->go();
  doAnimateIfWaiting();
}

void UITracker::updatePrompt() {
  bool found = currTool == tool_ink && scene && scene->getCurrCharacterObject() &&
               (dispFlags & disp_onion_skin) && scene->advancePromptCurve(0) != 0;
  // The panel shows the state about to start: setPrompt(true) returns only
  // when the prompt loop has ended.
  prompting = found;
  updatePromptPanel(false);
  setPrompt(found);
}

void UITracker::updatePromptPanel(bool show) {
  if (!hasMainWindow() || !windows->hasRecorderPanel()) return;
  bool cleanup = scene && scene->getCurrCharacterObject();
  bool recording = cleanup && currTool == tool_ink && recorderOn;
  char text[layer_name_size + 64];
  std::snprintf(text, sizeof text, "%s", recording ? recorder_on_text : recorder_off_text);
  if (prompting && scene) {
    char name[layer_name_size];
    scene->getPromptName(name);
    revertName(name);
    showLinesLeft();
    std::snprintf(text, sizeof text, "Draw \"%s\". (%d to do).", name, promptLinesLeft);
  } else if (scene && statusReadout == StatusReadout::linesLeft) {
    // The run has ended (every line drawn or skipped, Insert, Stop): the count
    // still on the status line is brought up to date, 0 once none is left.
    showLinesLeft();
  }
  int button = !recording ? record_button_off
               : prompting ? record_button_recording
                           : record_button_armed;
  windows->setRecorderPanel(text, button);
  if (prompting || show) showPromptWindow();
}

void UITracker::showLinesLeft() {
  scene->getPromptLinesRemaining(&promptLinesLeft);
  char status[64];
  std::snprintf(status, sizeof status, "(%d lines left).", promptLinesLeft);
  setStatusText(status);
  statusReadout = StatusReadout::linesLeft;
}

// ---- Line recorder commands ----------------------------------------------------

void UITracker::engageRecorder() {
  recorderOn = true;
  if (currTool != tool_ink) {
    // The tool is set directly: no reset, no change of the display flags.
    currTool = tool_ink;
    updateToolWindow();
  }
  if (!scene->getCurrCharacterObject()) scene->setCurrObjectFromTool(tool_ink);
  if (!(dispFlags & disp_onion_skin)) {
    dispFlags |= disp_onion_skin;
    if (hasMainWindow()) windows->updateViewMenu();
    updateTimingWindow(0);
  }
}

namespace {

// Next (dir 1) and Previous (dir -1) after the engage steps.
bool advance(UITracker& hub, int dir) {
  bool found = scene->advancePromptCurve(hub.prompting ? dir : 0) != 0;
  hub.prompting = found;
  hub.updatePromptPanel(false);
  hub.updateEditWindow(0);
  hub.setPrompt(found);
  return hub.prompting;
}

}  // namespace

bool UITracker::promptNext() {
  if (!scene) return false;
  engageRecorder();
  return advance(*this, 1);
}

void UITracker::promptRecord() { promptNext(); }

void UITracker::promptPrev() {
  if (!scene) return;
  engageRecorder();
  advance(*this, -1);
}

void UITracker::promptSkip() {
  if (!scene) return;
  engageRecorder();
  if (prompting) {
    scene->pushActionCurr();
    setPrompt(scene->skipPromptCurve() != 0);
  }
  updateEditWindow(0);
  updatePromptPanel(false);
}

void UITracker::promptInsert() {
  if (!scene) return;
  engageRecorder();
  scene->stopPromptCurve();
  reset();
  // Prompting ends before the panel is updated, so that it shows the armed
  // recorder and the count left rather than the line no longer prompted.
  setPrompt(false);
  updatePromptPanel(false);
  updateEditWindow(0);
}

void UITracker::promptStop() {
  if (!scene) return;
  scene->stopPromptCurve();
  reset();
  setPrompt(false);
  recorderOn = false;
  updateEditWindow(0);
  updatePromptPanel(false);
}

// ---- Playback and stepping ---------------------------------------------------------

void UITracker::play(int start, double fps, const char* path, int format) {
  if (!scene || !animThread || animThread->isRunning()) return;
  if (!(optionFlags & option_sound_muted) && scene->sound) scene->startSound();
  if (fps < 0) fps = default_play_fps;
  if (!hasMainWindow()) return;
  windows->setPlayButton(true);
  if (promptThread) promptThread->stop();
  if (isRunning(promptThread)) {
    // Carried out when the prompt loop has ended; only the last request stays.
    deferredStart = start;
    deferredFps = fps;
    if (path) deferredPath = path;
    deferredFormat = format;
  } else {
    animThread->go(start, fps, path, format);
  }
  updateEditWindow(0);
  // The timeline's cursor and the frame read-out show where the loop left
  // the position.
  updateTimingWindow(0);
}

void UITracker::play() {
  if (hasMainWindow()) play(0, windows->playerFps(), nullptr, 0);
}

void UITracker::doAnimateIfWaiting() {
  if (deferredStart == -1) return;
  int start = deferredStart;
  std::string path = deferredPath;
  deferredStart = -1;
  play(start, deferredFps, path.c_str(), deferredFormat);
}

void UITracker::stopPlaying() {
  if (animThread) animThread->stop();
  if (scene && scene->sound && !(optionFlags & option_sound_muted)) scene->stopSound();
  if (hasMainWindow()) windows->setPlayButton(false);
}

void UITracker::stepBy(int frames) {
  if (!scene) return;
  scene->setDstPos(scene->dstPos + frames);
  updateEditWindow(0);
  updateTimingWindow(0);
}

void UITracker::stepNext() { stepBy(1); }
void UITracker::stepPrev() { stepBy(-1); }

// ---- Display toggles ---------------------------------------------------------------

void UITracker::toggleDisplay(unsigned bit) {
  dispFlags ^= bit;
  if (hasMainWindow()) windows->updateViewMenu();
}

void UITracker::showPencil() {
  toggleDisplay(disp_pencil);
  updateEditWindow(0);
}

void UITracker::showCurves() {
  toggleDisplay(disp_curves);
  updateEditWindow(0);
}

void UITracker::showRegions() {
  toggleDisplay(disp_regions);
  updateEditWindow(0);
}

void UITracker::showSkeleton() {
  toggleDisplay(disp_skeleton);
  updateEditWindow(0);
}

void UITracker::showPaths() {
  toggleDisplay(disp_paths);
  updateEditWindow(0);
}

void UITracker::showTransparent() {
  toggleDisplay(disp_transparent);
  updateEditWindow(0);
}

void UITracker::showHighlight() { toggleDisplay(disp_highlight); }

void UITracker::showOnionSkin() {
  dispFlags ^= disp_onion_skin;
  if (scene) {
    if (dispFlags & disp_onion_skin)
      scene->setOnionSrcPos(scene->dstPos);
    else
      scene->setSrcPos(scene->dstPos);
  }
  updateTimingWindow(0);
  if (hasMainWindow()) windows->updateViewMenu();
  updateEditWindow(0);
  updateOptionWindow();
}

void UITracker::lookThroughCamera() {
  dispFlags ^= disp_through_camera;
  if (hasMainWindow()) {
    windows->enableScrollBars(!(dispFlags & disp_through_camera));
    windows->updateViewMenu();
  }
  updateEditWindow(0);
  updateOptionWindow();
}
