// The hub's life cycle, its defaults, the end of an interaction and the tool
// and display-flag changes.
#include "editor/hub.h"

#include "geometry/region.h"

UITracker uitracker;

MainWindowFactory main_window_factory = nullptr;

namespace {

// Display bits a tool change removes, then adds.
struct ToolDisplay {
  unsigned removes, adds;
};

constexpr unsigned drawing_tool_removes = disp_skeleton | disp_paths;
constexpr ToolDisplay tool_display[tool_count] = {
    {drawing_tool_removes, disp_pencil},                              // pencil
    {drawing_tool_removes, disp_pencil},                              // eraser
    {drawing_tool_removes, disp_curves},                              // ink
    {drawing_tool_removes, disp_curves | disp_regions},               // paint
    {drawing_tool_removes, disp_curves},                              // edit
    {0, disp_curves | disp_skeleton},                                 // motion
    {0, disp_curves | disp_skeleton},                                 // add bones
    {0, disp_curves | disp_skeleton | disp_paths},                    // joints and paths
    {0, disp_curves | disp_skeleton},                                 // no palette button
};

}  // namespace

UITracker::UITracker() : HubSettings() {
  setTool(tool_pencil);
  initHotKeys();
}

UITracker::~UITracker() {
  delete candidateRegion;
  candidateRegion = nullptr;
  setLoops(nullptr, nullptr);
}

void UITracker::setLoops(PlaybackLoop* playback, PromptLoop* prompt) {
  if (animThread != playback) delete animThread;
  if (promptThread != prompt) delete promptThread;
  animThread = playback;
  promptThread = prompt;
}

void UITracker::fullReset() {
  static_cast<HubSettings&>(*this) = hubDefaultSettings(screenWidth, screenHeight);
  toolOption = 0;
  deferredPath = default_deferred_path;
  playFrame = 0;
  selectionBoxActive = false;
  springEditing = false;
  paintMenuOpen = false;
  taperOn = false;
  delete candidateRegion;
  candidateRegion = nullptr;
  activeStroke = nullptr;
  warpCurve = nullptr;
  initHotKeys();
  reset();
}

void UITracker::applySettings() {
  if (scene) scene->setNumUndos(maxUndos);
  if (hasMainWindow()) windows->updateViewMenu();
  updateToolWindow();
  updateOptionWindow();
  updateTimingWindow(0);
  updateEditWindow(0);
}

void UITracker::reset() {
  if (scene) scene->elementsDirty = true;
  strokePoints.clear();
  dragLastX = 0.0;
  dragLastY = 0.0;
  dragState = 0;
  pickedBoneId = -1;
  prompting = false;  // the prompt loop stops by its own request
  dragUndoTaken = false;
  panning = false;
  activeStroke = nullptr;
  delete candidateRegion;
  candidateRegion = nullptr;
  warpCurve = nullptr;
  warpPointA = -1;
  warpPointB = -1;
  warpWeight = 1.0;
  if (hasMainWindow()) {
    windows->dropPendingBone();
    windows->setArrowCursor();
  }
}

void UITracker::setWarpCurve(BSpline* curve, int pointA, int pointB, double weight) {
  warpCurve = curve;
  warpPointA = pointA;
  warpPointB = pointB;
  warpWeight = weight;
}

void UITracker::setToolOption(int option) { toolOption = option; }

void UITracker::setTool(int tool) {
  reset();
  toolOption = 0;
  if (tool >= 0 && tool < tool_count) {
    removeDispFlags(tool_display[tool].removes);
    addDispFlags(tool_display[tool].adds);
    currTool = tool;
  }
  if (scene) {
    // A new tool starts with nothing selected or highlighted, as a new position does.
    scene->deFlag(position_change_clear_word);
    scene->setDstPos(scene->dstPos);
    selectionBoxActive = scene->setupSelectionBox();
  }
  updatePrompt();
  updateToolWindow();
  updateOptionWindow();
  if (hasMainWindow()) windows->updateViewMenu();
  updateTimingWindow(0);
  updateEditWindow(0);
}

void UITracker::addDispFlags(unsigned bits) {
  dispFlags |= bits;
  if (bits & disp_onion_skin) {
    updatePrompt();
    updateTimingWindow(0);
  }
  if ((bits & disp_view_menu_bits) && hasMainWindow()) windows->updateViewMenu();
}

void UITracker::removeDispFlags(unsigned bits) {
  dispFlags &= ~bits;
  if (bits & disp_onion_skin) {
    updatePrompt();
    updateTimingWindow(0);
  }
  if ((bits & disp_view_menu_bits) && hasMainWindow()) windows->updateViewMenu();
}
