// Requests the hub forwards to the windows, the main window's creation and the
// welcome text. Without the main window (or the window named) each does nothing.
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "model/memory_room.h"

namespace {

constexpr int no_canvas_size = 10;  // canvas size reported without a canvas, pixels
constexpr const char* welcome_text = "Welcome to Zelvanor!";

}  // namespace

void UITracker::getCanvasSize(int* width, int* height) {
  if (hasMainWindow() && windows->canvasSize(width, height)) return;
  *width = no_canvas_size;
  *height = no_canvas_size;
}

bool UITracker::layerWindowIsShown() { return hasMainWindow() && windows->isLayerWindowShown(); }

void UITracker::updateEditWindow(int now) {
  if (hasMainWindow()) windows->paintEditCanvas(now != 0);
}

void UITracker::drawPrompt(double t) {
  if (hasMainWindow()) windows->drawPrompt(t);
}

void HubWindows::showErrorLater(const std::string& text) {
  editor_dialogs->messageBox(text, "Error", box_ok | box_error);
}

void UITracker::tellNotEnoughMemory(const char* text) {
#ifdef __GLIBC__
  malloc_trim(0);  // what the given-up command freed at the heap's top goes back
#endif
  if (!text) return;
  if (hasMainWindow()) {
    windows->showErrorLater(text);  // once the command has ended and its room is back
  } else {
    ToolkitRoom room;
    editor_dialogs->messageBox(text, "Error", box_ok | box_error);
  }
}

// The requests below reach the windows, often from inside a command (a tool's
// edit, a load): the toolkit's work in them may use the program's room
// (model/memory_room.h), which the command's own allocations leave.
void UITracker::setStatusText(const char* text) {
  ToolkitRoom room;
  statusReadout = StatusReadout::none;
  if (hasMainWindow() && text) windows->setStatusText(text);
}

void UITracker::showFrameStatus(int frame) {
  char text[32];
  std::snprintf(text, sizeof text, "frame: %d", frame + 1);
  setStatusText(text);
  statusReadout = StatusReadout::frame;
  statusFrame = frame;
}

void UITracker::followFrameReadout() {
  if (statusReadout == StatusReadout::frame && scene && scene->dstPos != statusFrame)
    showFrameStatus(scene->dstPos);
}

void UITracker::updateLayerWindow() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->updateLayerWindow();
}

void UITracker::updateLevelPanel() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->updateLevelPanel();
}

// Every request that shows the frame cursor anew also brings the status
// line's frame read-out in step with it.
void UITracker::updateTimingWindow(int erase) {
  ToolkitRoom room;
  if (!hasMainWindow()) return;
  windows->updateTimeline(erase != 0);
  updateTweenWindow();
  followFrameReadout();
}

void UITracker::updateTimingWindowMinimal(int erase) {
  ToolkitRoom room;
  if (!hasMainWindow()) return;
  windows->repaintTimeline(erase != 0);
  followFrameReadout();
}

void UITracker::updateTimingSlider() {
  ToolkitRoom room;
  if (!hasMainWindow()) return;
  windows->updateTimingSlider();
  followFrameReadout();
}

void UITracker::updateTweenWindow() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->updateTweenWindow();
}

void UITracker::updateToolWindow() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->updateToolWindow();
}

void UITracker::updateOptionWindow() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->repaintOptionPanel();
}

void UITracker::updatePlayerPanel() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->showSceneFps();
}

void UITracker::showFloating(FloatingWindow window) {
  ToolkitRoom room;
  if (hasMainWindow()) windows->showWindow(window);
}

void UITracker::showPlayerWindow() { showFloating(FloatingWindow::player); }
void UITracker::showPromptWindow() { showFloating(FloatingWindow::recorder); }
void UITracker::showLayerWindow() { showFloating(FloatingWindow::layers); }
void UITracker::showBrushPicker() { showFloating(FloatingWindow::inkPicker); }
void UITracker::showPencilPicker() { showFloating(FloatingWindow::pencilPicker); }
void UITracker::showTweenWindow() { showFloating(FloatingWindow::tween); }

void UITracker::progDlgStart(const char* title, const char* message, int maximum) {
  ToolkitRoom room;
  if (hasMainWindow()) windows->progressStart(title ? title : "", message ? message : "", maximum);
}

void UITracker::progDlgUpdate(int value, const char* message) {
  ToolkitRoom room;
  if (hasMainWindow()) windows->progressUpdate(value, message ? message : "");
}

void UITracker::progDlgStop() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->progressStop();
}

void UITracker::resizeMainWindow() {
  ToolkitRoom room;
  if (hasMainWindow()) windows->resizeMainWindow();
}

void UITracker::updateSceneWindows() {
  updateEditWindow(0);
  updateTimingWindow(0);
  updateLayerWindow();
  updateToolWindow();
  updateTweenWindow();
  updateOptionWindow();
  updatePrompt();
  updatePlayerPanel();  // a new or opened scene brings its own rate
  updateTimingWindow(1);
}

void UITracker::popupColor(int x, int y, unsigned target) {
  if (!hasMainWindow()) return;
  int w = 0, h = 0;
  if (!windows->colorPopupSize(&w, &h)) return;
  FrameState main;
  if (!windows->frameState(window_slot_main, &main)) return;
  int px = 0, py = 0;
  popupPlacement(x, y, w, h, main.x + main.width, main.y + main.height, &px, &py);
  windows->runColorPopup(px, py, target);
}

void UITracker::createMainWindow() {
  if (hasMainWindow() || !main_window_factory) return;
  // Clamped like every other placement, so a stale slot cannot put the
  // window off the display.
  int x = 0, y = 0, width = 0, height = 0;
  getWindowStats(window_slot_main, &x, &y, &width, &height);
  HubWindows* made = main_window_factory(main_window_title, x, y, width, height);
  if (!made) return;
  windows = made;
  mainWindow = made->mainFrame();
  windows->showMainWindow(mainMaximized);
  updateSceneWindows();
  resetView();
  showTweenWindow();
  showPlayerWindow();
  updatePromptPanel(true);
  showWelcome();
}

void UITracker::showWelcome() {
  if (scene) {
    char text[hub_text_size + 64];
    std::snprintf(text, sizeof text, "%s\nScene: \"%s\"\nsize: %d X %d pixels.", welcome_text,
                  scene->fileName.c_str(), scene->width, scene->height);
    setStatusText(text);
  } else {
    setStatusText(welcome_text);
  }
  updateOptionWindow();
}
