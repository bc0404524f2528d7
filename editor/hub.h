// The interaction hub: one global object, `uitracker`, that every window, the
// scene, the renderer and the playback and prompt loops reach directly. It
// holds the user settings (HubSettings), the interaction state shared by the
// edit canvas's tool handlers, and the road by which one window makes another
// refresh: every request goes through the window seam (HubWindows), which is
// null until the main window exists, so each request is then a no-op.
#pragma once

#include "editor/hub_settings.h"
#include "editor/hub_windows.h"
#include "geometry/values.h"
#include "model/scene.h"

class AnimThread;
class BSRegion;
class BSpline;
class MainWindow;
class PromptThread;

// Tools (currTool); Pencil, Eraser, Ink and Edit are named with the scene.
constexpr int tool_paint = 3;
constexpr int tool_motion = 5;
constexpr int tool_add_bones = 6;
constexpr int tool_joints = 7;  // joint and motion-path editing
constexpr int tool_other = 8;   // no palette button
constexpr int tool_count = 9;

constexpr const char* main_window_title = "Zelvanor";

class UITracker : public HubSettings {
public:
  // Interaction state of the canvas tools; `reset` ends it.
  PointList strokePoints;          // the stroke being drawn by ink and pencil
  int pickedBoneId = -1;           // bone picked by the joint tool; -1 none
  PointList* activeStroke = nullptr;  // &strokePoints once a drag gave its first point
  BSRegion* candidateRegion = nullptr;  // owned; the paint tool's candidate region
  unsigned dragState = 0;          // kind of drag, numbered by the canvas handlers
  double dragLastX = 0.0, dragLastY = 0.0;  // last drag position; spring-pan anchor
  int warpPointA = -1, warpPointB = -1;     // control points of a warp drag
  double warpWeight = 1.0;
  BSpline* warpCurve = nullptr;    // not owned; warp drag or curve context menu
  bool dragUndoTaken = false;      // the current drag already took its snapshot
  bool panning = false;            // spring-loaded pan
  bool prompting = false;          // a line of the source key frame is prompted

  MainWindow* mainWindow = nullptr;  // set by createMainWindow; never cleared
  HubWindows* windows = nullptr;     // the main window's hub interface, not owned
  int playFrame = 0;               // frame shown by the running playback loop
  bool selectionBoxActive = false; // the scene's selection box holds a selection
  bool sceneSaved = true;          // no unsaved edits
  bool springEditing = false;      // Edit entered by the spring-loaded editing key
  bool paintMenuOpen = false;      // the paint tool's shape menu is up
  bool taperOn = false;            // automatic width of new ink lines
  double zoomMax = 32.0, zoomMin = 0.01;  // canvas zoom limits
  Color pickedColor;               // last pick of the colour picker popup
  bool recorderOn = false;         // the line recorder is engaged
  int promptLinesLeft = 0;         // lines of the prompt source left, as last counted
  int toolOption = 0;              // 1: the mouse zooms whatever the tool
  int screenWidth = 640, screenHeight = 480;  // display size, stored by start-up
  AnimThread* animThread = nullptr;      // owned; playback and export loop
  PromptThread* promptThread = nullptr;  // owned; line prompt colour loop
  bool mainMaximized = true;
  int currTool = tool_pencil;

  UITracker();
  ~UITracker();
  UITracker(const UITracker&) = delete;
  UITracker& operator=(const UITracker&) = delete;

  // Restores every default setting (window slots from the display size), ends
  // the interaction and restores the default hot keys. Keeps the zoom limits,
  // mainMaximized, the display size, currTool, recorderOn, sceneSaved, the
  // windows and the loops.
  void fullReset();
  // Ends any interaction in progress (strokes, drags, warp, candidate region).
  void reset();
  void initHotKeys();

  void setWarpCurve(BSpline* curve, int pointA, int pointB, double weight);
  void setToolOption(int option);

  // Resets, clears toolOption, sets the tool's display flags and the tool,
  // clears the scene's selection and refreshes the windows. A number outside
  // 0..8 changes no flag and keeps currTool.
  void setTool(int tool);
  void addDispFlags(unsigned bits);
  void removeDispFlags(unsigned bits);

  // Edit canvas client size; 10 x 10 without a canvas.
  void getCanvasSize(int* width, int* height);
  bool layerWindowIsShown();

  // Requests forwarded to the windows; each does nothing without them.
  void updateEditWindow(int now);
  void drawPrompt(double t);
  void setStatusText(const char* text);
  void updateLayerWindow();
  void updateLevelPanel();
  void updateTimingWindow(int erase);
  void updateTimingWindowMinimal(int erase);
  void updateTimingSlider();
  void updateTweenWindow();
  void updateToolWindow();
  void updateOptionWindow();
  void showPlayerWindow();
  void showPromptWindow();
  void showLayerWindow();
  void showBrushPicker();
  void showPencilPicker();
  void showTweenWindow();
  void progDlgStart(const char* title, const char* message, int maximum);
  void progDlgUpdate(int value, const char* message);
  void progDlgStop();
  void resizeMainWindow();
  void updateSceneWindows();

  // Placement slots. getWindowStats moves a stored position outside the display
  // to its middle (and keeps the moved value); a slot outside 0..6 writes nothing.
  void getWindowStats(int slot, int* x, int* y, int* width, int* height);
  // frame null: stores the given values (x, y clamped); a frame neither
  // maximized nor iconized: stores its placement; otherwise nothing. Slot 0
  // also records mainMaximized and the timeline height from the main window.
  void setWindowStats(int slot, const FrameState* frame, int x, int y, int width, int height);
  void recordAllWindowStats();

  // Runs the colour picker popup beside the screen point (x, y) for `target`.
  void popupColor(int x, int y, unsigned target);

  void createMainWindow();
  void showWelcome();

  // Line recorder and view commands used by the requests above.
  void updatePrompt();
  void updatePromptPanel(bool show);
  void resetView();

private:
  bool hasMainWindow() const { return windows != nullptr; }
  void showFloating(FloatingWindow window);
};

extern UITracker uitracker;

// Makes the hub the model's host (settings and notifications), in place of the
// built-in default host. Start-up calls it once.
void installHubModelHost();
