// The interaction hub: one global object, `uitracker`, that the windows reach
// directly. The scene reaches it only through the ModelHost seam, the
// playback and prompt loops only through the LoopHost the application gives
// them, and the renderer is handed its settings as plain values. It
// holds the user settings (HubSettings), the interaction state shared by the
// edit canvas's tool handlers, and the road by which one window makes another
// refresh: every request goes through the window seam (HubWindows), which is
// null until the main window exists, so each request is then a no-op.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "editor/hub/hub_keys.h"
#include "editor/hub/hub_loops.h"
#include "editor/settings/hub_settings.h"
#include "editor/hub/hub_windows.h"
#include "geometry/values.h"
#include "model/scene.h"

class BSRegion;
class BSpline;
class MainWindow;

// Tools (currTool); Pencil, Eraser, Ink and Edit are named with the scene.
constexpr int tool_paint = 3;
constexpr int tool_motion = 5;
constexpr int tool_add_bones = 6;
constexpr int tool_joints = 7;  // joint and motion-path editing
constexpr int tool_other = 8;   // no palette button
constexpr int tool_count = 9;

constexpr const char* main_window_title = "Zelvanor";
constexpr const char* default_deferred_path = "anim_out";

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
  // What the status line reads out, so that the read-out can be kept in step:
  // the current frame ("frame: %d") or the recorder's count ("(%d lines
  // left)."); none for any other text.
  enum class StatusReadout { none, frame, linesLeft };
  StatusReadout statusReadout = StatusReadout::none;
  int statusFrame = 0;  // the position a frame read-out shows
  int toolOption = 0;              // 1: the mouse zooms whatever the tool
  // Export path of the queued play request (beside deferredStart and the rest).
  std::string deferredPath = default_deferred_path;
  int screenWidth = 640, screenHeight = 480;  // display size, stored by start-up
  PlaybackLoop* animThread = nullptr;  // owned; playback and export loop
  PromptLoop* promptThread = nullptr;  // owned; line prompt colour loop
  bool mainMaximized = true;
  int currTool = tool_pencil;
  // The settings file; relative paths resolve against the working directory.
  std::string settingsPath = default_settings_path;

  UITracker();
  ~UITracker();
  UITracker(const UITracker&) = delete;
  UITracker& operator=(const UITracker&) = delete;

  // Restores every default setting (window slots from the display size), ends
  // the interaction and restores the default hot keys. Keeps the zoom limits,
  // mainMaximized, the display size, currTool, recorderOn, sceneSaved, the
  // windows and the loops.
  void fullReset();
  // Brings everything that keeps a copy of a setting in step with the
  // settings held here, whether they came from the defaults or from the
  // settings file: every level's undo ring takes maxUndos, and the View
  // menu, the palette, the tool options panel, the timeline and the canvas
  // are refreshed (no-ops before the main window exists). Reading the
  // settings file always ends with it, file or no file.
  void applySettings();
  // Ends any interaction in progress (strokes, drags, warp, candidate region).
  void reset();
  // Every hot key none, then the defaults through setHotKey in slot order.
  void initHotKeys();

  // Installs the two loops, owned from now on (the previous ones are deleted).
  void setLoops(PlaybackLoop* playback, PromptLoop* prompt);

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
  // A box titled "Error" with the text of a command or computation given up
  // for want of memory. Shown once the event in progress has ended (a paint
  // may have found the failure), at once without a main window.
  void tellNotEnoughMemory(const char* text);
  // The status line reads out the current frame, "frame: %d" with frame + 1;
  // it then follows the frame cursor (followFrameReadout) until another text
  // replaces it.
  void showFrameStatus(int frame);
  // Brings a frame read-out on the status line in step with the current
  // position; nothing when the line shows anything else.
  void followFrameReadout();
  void updateLayerWindow();
  void updateLevelPanel();
  void updateTimingWindow(int erase);
  void updateTimingWindowMinimal(int erase);
  void updateTimingSlider();
  void updateTweenWindow();
  void updateToolWindow();
  void updateOptionWindow();
  // The player's FPS field shows the scene's frame rate: after every change of
  // the rate other than one typed in that field.
  void updatePlayerPanel();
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

  // ---- Hot keys and the keyboard (hub_keys.cpp) -----------------------------
  // Code of hot key slot 0..16; 0 for any other slot.
  int getHotKey(int slot);
  // Stores normalizeHotKey(code) in the slot, unless another slot holds that
  // value (none counts like any key); then the menus and tool tips follow.
  // False for a slot outside 0..16 or a value held elsewhere.
  bool setHotKey(int slot, int code);
  // The fixed keys and hot keys 12 to 16, with a scene. flags: key_press or
  // key_release; (x, y) the mouse position the caller gives. 1 when the key
  // was used, 0 when the caller should pass it on.
  int handleKey(int code, int x, int y, int flags);
  // The same for a key record: a key held with Ctrl or Alt is not the hub's.
  int handleKey(const KeyStroke& key, int x, int y, int flags);
  // Spring-loaded pan from the edit canvas's own key-down and key-up (or the
  // loss of its capture or focus): the edit window captures the mouse and
  // mouse motion pans from (x, y). startSpringPan: false without an edit window.
  bool startSpringPan(double x, double y);
  void endSpringPan();

  // ---- Settings file (hub_settings_file.cpp) ----------------------------------
  // Writes every setting to settingsPath through a temporary file renamed over
  // it (mode 0644; missing folders are made, 0700): either the whole new file
  // or the old one is left. Window placements are recorded first. On failure
  // one line on stdout ("Could not open" or "Could not write"), the system's
  // reason in *whyNot, and false.
  bool saveUserSettings(std::string* whyNot = nullptr);
  // Reads settingsPath over the current settings: each line is checked whole
  // and a line that is damaged or out of range keeps its current values; the
  // hot keys only when all 17 were read. A file that is not there changes
  // nothing, quietly; one that cannot be opened prints one line on stdout.
  // Then, read or not, applySettings, and the main window (when there is
  // one) is maximized or restored by mainMaximized: a start without a file
  // is a start with a file of the current values.
  void loadUserSettings();

  // ---- Line recorder (hub_recorder.cpp) ------------------------------------
  // prompting = on; on: runs the prompt loop unless a loop runs already
  // (returns when it ends); off: asks the prompt loop to stop.
  void setPrompt(bool on);
  // Prompts a line when the Ink tool is current on a clean-up level with the
  // onion skin on and the scene finds one.
  void updatePrompt();
  // The recorder panel's text and record button; shows the recorder window
  // when prompting or when show.
  void updatePromptPanel(bool show);
  bool promptNext();
  void promptRecord();
  void promptPrev();
  void promptSkip();
  void promptInsert();
  void promptStop();

  // ---- Playback and stepping (hub_recorder.cpp) ------------------------------
  // Plays (format 0) or exports (1 to 8); queued while the prompt loop runs.
  void play(int start, double fps, const char* path, int format);
  // Plays at the player window's rate.
  void play();
  // Carries out the play request queued while the prompt loop ran.
  void doAnimateIfWaiting();
  void stopPlaying();
  void stepNext();
  void stepPrev();

  // ---- Display toggles of the View menu (hub_recorder.cpp) -------------------
  void showPencil();
  void showCurves();
  void showRegions();
  void showSkeleton();
  void showPaths();
  void showTransparent();
  void showHighlight();
  void showOnionSkin();
  void lookThroughCamera();

  // ---- View requests of the edit window (hub_view.cpp) -----------------------
  // Each needs the edit window and its canvas.
  // Zoom clamped to zoomMin..zoomMax, then the view re-scrolled and the zoom
  // shown on the status line.
  void zoomEditWindow(double zoom);
  // Zoom by kind (0 in, 1 out, 2 and 3 the same about (x1, y1), 4 to the box
  // (x1, y1)-(x2, y2) in scene units); results near 1 snap to 1.
  void zoomEditWindow(int kind, double x1, double y1, double x2, double y2);
  void panEditWindow(int dx, int dy);
  void centerEditWindowAt(double x, double y);
  // The whole scene in the canvas, centred.
  void resetView();

private:
  // The settings file's values over the current ones (loadUserSettings).
  void readUserSettings(FILE* file);
  bool hasMainWindow() const { return windows != nullptr; }
  bool hasEditView(EditView* view) { return hasMainWindow() && windows->editView(view); }
  void toggleDisplay(unsigned bit);
  void engageRecorder();
  // Counts the prompt's lines left and shows the count on the status line.
  void showLinesLeft();
  void stepBy(int frames);
  void deleteSelected();
  void showFloating(FloatingWindow window);
};

extern UITracker uitracker;

// Makes the hub the model's host (settings and notifications), in place of the
// built-in default host. Start-up calls it once.
void installHubModelHost();

