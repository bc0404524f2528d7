// The application frame: timeline above, tool palette and edit window side by
// side below (the palette on the left or on the right), the floating windows,
// the progress dialog, the menu bar and its commands. It is the hub's window
// seam: the hub reaches every window through it, and each request does nothing
// for a window that does not exist.
#pragma once

#include <wx/frame.h>

#include <chrono>
#include <string>

#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub/hub_windows.h"

class wxMenu;
class wxProgressDialog;
class wxSplitterEvent;
class wxSplitterWindow;
class wxStaticText;
class wxWindow;

class BrushPicker;
class EditWindow;
class LayerFrame;
class ModeToolPanel;
class PencilPicker;
class PlayerFrame;
class PopupColorWindow;
class PromptFrame;
class TimingCanvas;
class TweenWindow;

class MainWindow : public wxFrame, public HubWindows {
public:
  wxMenu* playMenu = nullptr;
  wxMenu* viewMenu = nullptr;  // null until the menus exist
  wxMenu* toolMenu = nullptr;
  wxMenu* promptMenu = nullptr;
  EditWindow* editWindow = nullptr;
  LayerFrame* layerFrame = nullptr;
  BrushPicker* brushPicker = nullptr;
  PencilPicker* pencilPicker = nullptr;
  PromptFrame* promptFrame = nullptr;
  PlayerFrame* playerFrame = nullptr;
  TweenWindow* tweenWindow = nullptr;
  TimingCanvas* timingCanvas = nullptr;
  ModeToolPanel* toolPanel = nullptr;
  wxSplitterWindow* botSplitter = nullptr;
  PopupColorWindow* colorPopup = nullptr;
  wxWindow* layoutWindow = nullptr;  // fills the client area
  wxProgressDialog* progDlg = nullptr;
  // When the progress dialog last showed a step (its start counts as one).
  std::chrono::steady_clock::time_point progShownAt;
  bool constructing = false;   // the constructor runs: size events leave the sash alone
  bool sceneHasFile = false;   // the scene was loaded from or saved to a named file

  // The panes as laid out: the timeline above, the edit window and the tool
  // palette below (stand-in panels until those windows are built).
  wxSplitterWindow* upperSplitter = nullptr;
  wxWindow* timelinePane = nullptr;
  wxWindow* editPane = nullptr;
  wxWindow* toolPane = nullptr;
  wxStaticText* statusLine = nullptr;  // the status text shown in the palette

  MainWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
             const wxSize& size, long style);
  ~MainWindow() override;

  void setupWindows();
  // Keeps the toolkit from laying the frame out at a stand-in size of a few
  // pixels on its first show (first_show_gtk.cpp).
  void prepareFirstShow();
  // Returns once the window manager shows the frame (at most 2 seconds).
  void waitUntilOnScreen();
  void setupBotSplitter();
  // Moves the palette to the left (true) or the right and rebuilds the lower panes.
  void toolDoc(bool left);
  void OnSize(wxSizeEvent& event);
  void layoutNow();
  // The lower splitter's sash where the palette has its width |toolPanelWidth|.
  void placePaletteSash();
  void OnLowerSize(wxSizeEvent& event);
  void OnPaletteSash(wxSplitterEvent& event);
  bool placingSash = false;  // the sash moves for a size, not for the user

  void progDlgStart(const char* title, const char* message, int maximum);
  void progDlgUpdate(int value, const char* message);
  void progDlgStop();

  // ---- Menus (main_menus.cpp) and commands (main_commands.cpp) -------------------
  void setupMenus();
  // Runs the command of a menu id; false for an id the window does not know.
  bool runCommand(int id);
  void OnMenu(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  // A character to the hub's key dispatcher, with y from the canvas's bottom.
  void OnChar(wxKeyEvent& event);
  // ---- Hot keys of menu items (hot_key_routing.cpp) -----------------------------
  // The toolkit never shows a plain character typed in one of its own windows
  // to the menu accelerators, so the characters that no window used come here
  // (through the application object) and run the menu item of their hot key.
  void installHotKeyRouting();
  void removeHotKeyRouting();
  void OnUnusedChar(wxKeyEvent& event);
  // A Ctrl or Alt key press that a floating tool window did not use runs the
  // main menu's item of that shortcut.
  void OnUnusedKeyDown(wxKeyEvent& event);
  // The release of the spring-loaded editing key, unused by a window of the
  // frame, to the hub's key dispatcher.
  void OnUnusedKeyUp(wxKeyEvent& event);
  // A key typed while no window of the frame holds the keyboard focus (as
  // after a dialog or an open scene rebuilt the window that had it) goes to
  // the edit canvas, which keeps the focus from then on (main_keys_gtk.cpp).
  void routeKeysWithoutFocus();
  // The exit road: settings written, save offered, scene deleted, status 0.
  // Cancelling the save question (or its Save As) stops it: the program goes on.
  void OnExit();
  // The exit road without the end of the process; false when it was stopped
  // (scene and flags untouched).
  bool shutDown();
  // Ends the process with status 0.
  [[noreturn]] void endProcess();
  // Menu labels with the hot keys of the Tools and Line Recorder items.
  void updateToolMenu();
  void updatePromptMenu();
  // "Would you like to save the current scene?" (Yes, No, Cancel) when the
  // scene has unsaved edits; Yes runs Save As. False when the command that
  // asked must stop: Cancel, the box closed, or a Save As cancelled or failed.
  bool promptToSave();
  // The file commands (main_file_commands.cpp). Each returns true when it changed or wrote something.
  bool newScene();
  bool openScene();
  bool openScenePath(const std::string& path);
  bool saveScene();
  bool saveSceneAs();
  bool saveScenePath(const std::string& path);
  bool closeScene();
  bool importLevel();
  // A new image level, then the level column's image loading on it (its own
  // file dialog; a cancelled one leaves the empty level).
  bool loadImage();
  // The player panel's sound loading (its own file dialog).
  bool loadSound();
  bool exportAnimation();
  // The properties dialog on page 0 (scene) to 3 (hot keys).
  bool editProperties(int page);

  // ---- HubWindows ---------------------------------------------------------------
  MainWindow* mainFrame() override { return this; }
  void showMainWindow(bool maximized) override;
  void setArrowCursor() override;
  void resizeMainWindow() override;
  void updateViewMenu() override;
  bool canvasSize(int* width, int* height) override;
  void paintEditCanvas(bool now) override;
  void drawPrompt(double t) override;
  void setStatusText(const char* text) override;
  void updateToolWindow() override;
  void repaintOptionPanel() override;
  void updateTimeline(bool erase) override;
  void repaintTimeline(bool erase) override;
  void updateTimingSlider() override;
  void updateLevelPanel() override;
  bool isLayerWindowShown() override;
  void updateLayerWindow() override;
  void updateTweenWindow() override;
  void showWindow(FloatingWindow window) override;
  void progressStart(const char* title, const char* message, int maximum) override {
    progDlgStart(title, message, maximum);
  }
  void progressUpdate(int value, const char* message) override {
    progDlgUpdate(value, message);
  }
  void progressStop() override { progDlgStop(); }
  bool frameState(int slot, FrameState* out) override;
  bool timelineCanvasHeight(int* height) override;
  void updateHotKeyMenus() override {
    updateToolMenu();
    updatePromptMenu();
  }
  bool editView(EditView* out) override;
  void setCanvasZoom(double zoom) override;
  void setCanvasPan(int x, int y) override;
  void scrollEditWindow(int x, int y) override;
  void enableScrollBars(bool enable) override;
  void captureEditMouse(bool capture) override;
  bool hasRecorderPanel() override;
  void setRecorderPanel(const char* text, int recordButton) override;
  void setPlayButton(bool pause) override;
  double playerFps() override;
  void showSceneFps() override;
  // The line recorder and player frames, made hidden at their slots' positions.
  void setupToolFrames();
  bool colorPopupSize(int* width, int* height) override;
  void runColorPopup(int x, int y, unsigned target) override;
  void dropPendingBone() override;
  void showErrorLater(const std::string& text) override;

private:
  wxDECLARE_EVENT_TABLE();
};

// Shows `window` (when hidden) and brings it to the front, leaving the
// keyboard focus with the window that has it.
void showWithoutFocus(wxTopLevelWindow* window);
// Makes `window` give the keyboard focus to a child of its own whenever it
// becomes active holding none (as after a modal dialog).
void keepKeyboardFocusInside(wxTopLevelWindow* window);

// Builds the main window (the hub's main window factory).
HubWindows* makeMainWindow(const char* title, int x, int y, int width, int height);
// Makes makeMainWindow the hub's factory.
void installMainWindowFactory();
