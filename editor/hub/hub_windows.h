// What the interaction hub asks of the windows. The main window implements it
// and reaches every other window through its own pointers; each request does
// nothing for a window that does not exist (yet). The hub holds null until the
// main window is made, so without a display every request is a no-op.
#pragma once

#include <string>

class MainWindow;

// The floating windows the hub can show.
enum class FloatingWindow {
  player,       // player controls
  recorder,     // line recorder
  layers,
  inkPicker,    // laid out by its size handler, then shown
  pencilPicker, // laid out by its size handler, then shown
  tween,        // laid out by its size handler, then shown
};

// A top-level frame's state as placement records need it, in screen pixels.
struct FrameState {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false;
  bool iconized = false;
};

// The edit window's view: canvas zoom and pan, client size and scroll thumbs.
struct EditView {
  double zoom = 1.0;
  int panX = 0, panY = 0;                  // scene units at the canvas's bottom-left
  int clientWidth = 0, clientHeight = 0;   // canvas client size, pixels
  bool hasScrollBars = false;
  int scrollX = 0, scrollY = 0;            // horizontal and vertical thumb positions
};

class HubWindows {
public:
  virtual ~HubWindows() = default;

  // The main window itself.
  virtual MainWindow* mainFrame() = 0;
  // Maximizes or restores the main window by `maximized`, then shows it.
  virtual void showMainWindow(bool maximized) = 0;
  virtual void setArrowCursor() = 0;
  // Runs the main window's size handler, then the edit window's.
  virtual void resizeMainWindow() = 0;
  virtual void updateViewMenu() = 0;

  // Edit canvas. canvasSize: false without a canvas.
  virtual bool canvasSize(int* width, int* height) = 0;
  virtual void paintEditCanvas(bool now) = 0;  // now: at once, else a repaint request
  virtual void drawPrompt(double t) = 0;

  // Tool palette, tool options panel and width pickers.
  virtual void setStatusText(const char* text) = 0;
  virtual void updateToolWindow() = 0;  // palette buttons, repaint of palette and pickers
  virtual void repaintOptionPanel() = 0;

  // Timeline: slider, level buttons and repaint; repaint only; slider and ruler.
  virtual void updateTimeline(bool erase) = 0;
  virtual void repaintTimeline(bool erase) = 0;
  virtual void updateTimingSlider() = 0;
  virtual void updateLevelPanel() = 0;

  virtual bool isLayerWindowShown() = 0;
  virtual void updateLayerWindow() = 0;  // rebuilds and repaints the layers panel
  virtual void updateTweenWindow() = 0;  // repaints the spacing panel when shown
  virtual void showWindow(FloatingWindow window) = 0;

  virtual void progressStart(const char* title, const char* message, int maximum) = 0;
  virtual void progressUpdate(int value, const char* message) = 0;
  virtual void progressStop() = 0;

  // The frame of a placement slot (0 main window, 1 layers, 2 line recorder,
  // 3 player, 4 properties dialog, 5 ink width picker, 6 tween spacing);
  // false when that window does not exist.
  virtual bool frameState(int slot, FrameState* out) = 0;
  // Height of the timeline canvas; false without one.
  virtual bool timelineCanvasHeight(int* height) = 0;

  // Menu labels that carry the hot keys (Tools and Line Recorder menus).
  virtual void updateHotKeyMenus() = 0;

  // Edit window and canvas, as the view requests need them. editView: false
  // without the edit window or its canvas; hasScrollBars false when a scroll
  // bar is missing (the scroll positions are then meaningless).
  virtual bool editView(EditView* out) = 0;
  virtual void setCanvasZoom(double zoom) = 0;
  virtual void setCanvasPan(int x, int y) = 0;
  // Moves the scroll thumbs to (x, y) and scrolls the view with them.
  virtual void scrollEditWindow(int x, int y) = 0;
  virtual void enableScrollBars(bool enable) = 0;
  // Mouse capture of the edit window for the spring-loaded pan: take it
  // unless held, resp. release it when held.
  virtual void captureEditMouse(bool capture) = 0;

  // Line recorder panel: false without the recorder window or its panel.
  virtual bool hasRecorderPanel() = 0;
  // The panel's text and its record button state (0 off, 1 armed, 2 recording).
  virtual void setRecorderPanel(const char* text, int recordButton) = 0;
  // Player controls: the play button shows pause (true) or play; the frame
  // rate typed in the player, -1 when it is rejected or there is no player.
  virtual void setPlayButton(bool pause) = 0;
  virtual double playerFps() = 0;
  // The player's FPS field shows the scene's frame rate, "%.1f" (24.0 without
  // a scene), so that the next play runs at it.
  virtual void showSceneFps() = 0;

  // Colour picker popup. colorPopupSize: false without the popup.
  virtual bool colorPopupSize(int* width, int* height) = 0;
  // Stores the target word in the popup, moves it to (x, y), captures the mouse
  // for it and shows it modally; returns when it closes.
  virtual void runColorPopup(int x, int y, unsigned target) = 0;

  // Drops the bone and joint that the edit canvas holds while a bone is being
  // drawn (the interaction ended before the release).
  virtual void dropPendingBone() {}

  // Shows an error box (title "Error") once the event being handled has
  // ended: a modal box must not run inside a paint. The default shows it at
  // once.
  virtual void showErrorLater(const std::string& text);
};

// Builds the main window with the title and placement given and returns its
// hub interface; installed by the application. Null: no main window can be made.
using MainWindowFactory = HubWindows* (*)(const char* title, int x, int y, int width, int height);
extern MainWindowFactory main_window_factory;
