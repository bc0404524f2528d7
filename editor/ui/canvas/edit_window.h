// The edit window: the OpenGL edit canvas with a horizontal scroll bar along
// its bottom and a vertical one along its right edge. The canvas is thin over
// the toolkit-free canvas logic (editor/canvas.h): each mouse event becomes one
// ToolEvent handed to handleCanvasMouse, and painting is one DC-free
// renderNow() that draws the scene through the renderer and swaps.
#pragma once

#include <wx/glcanvas.h>
#include <wx/scrolbar.h>
#include <wx/window.h>

#include <utility>
#include <vector>

#include "editor/canvas.h"

class EditGLCanvas;
class wxMenu;
struct RenderSettings;
class UITracker;

// The settings the renderer draws with: the hub's onion, prompt, handle and
// option values and the interaction state it reads; playing: the playback
// and export loop runs.
RenderSettings hubRenderSettings(UITracker& hub, bool playing);

class EditWindow : public wxWindow {
public:
  wxScrollBar* hBar = nullptr;
  wxScrollBar* vBar = nullptr;
  EditGLCanvas* glCanvas = nullptr;

  EditWindow(wxWindow* parent, const wxString& title, const wxPoint& position,
             const wxSize& size, long style);

  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollEvent& event);
  // Re-reads the thumbs into the canvas's pan.
  void forceScroll();
  // The vertical thumb moves by +dy and the horizontal one by -dx, then the
  // pan follows. Nothing while looking through the camera.
  void panEditWindow(int dx, int dy);
  // Puts the thumbs where the scene is centred.
  void centreThumbs();

private:
  void layout(int w, int h);
  wxDECLARE_EVENT_TABLE();
};

class EditGLCanvas : public wxGLCanvas, public ToolCanvas {
public:
  EditGLCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
               long style, const wxString& name);
  ~EditGLCanvas() override;

  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnMouseEvent(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void selectRegionFromList(wxCommandEvent& event);
  // Context-menu commands 108, 109, 110, 113 and 117.
  void onDeleteSelected(wxCommandEvent&) { deleteSelected(); }
  void onDeleteCurrCurve(wxCommandEvent&) { deleteCurrCurve(); }
  void onFlipCurrCurve(wxCommandEvent&) { flipCurrCurve(); }
  void onMatchCurvesToBones(wxCommandEvent&) { matchCurvesToBones(); }
  void onToggleCurveVisibility(wxCommandEvent&) { toggleCurveVisibility(); }

  // Makes the context current, draws the scene, the tool overlays and the
  // live stroke ribbon, then swaps (unless `swap` is false: a test reads the
  // back buffer first). False when GL is not ready (the canvas not shown), and
  // when the frame could not get the memory to be drawn: then the canvas is
  // grey and the user is told ("There is not enough memory to draw this
  // frame."), once until a frame is drawn again.
  bool renderNow(bool swap = true);
  // GLRender::settings = hubRenderSettings of the hub.
  void syncRenderSettings();
  void drawScene(unsigned flags);
  void drawGuiGraphics(unsigned flags);
  // Paints before returning (playback and export).
  void forcePaint() { renderNow(); }
  // Redraws the canvas with the prompted line in its colour at phase t.
  void drawPrompt(double t);

  // Lists the regions of hits in menu (items 0..31 and 32); the region to act
  // on at once when exactly one was listed, else null (the note is shown when
  // more than 32 were found).
  BSRegion* createRegionSelectionMenu(wxMenu& menu, ZVCharacterFrame* frame, unsigned* hits,
                                      unsigned count);

  // The tool event of a toolkit mouse event.
  ToolEvent toolEvent(const wxMouseEvent& event) const;
  // handleCanvasMouse, with an edit that runs out of memory given up whole.
  void runTool(const ToolEvent& e);

  // ---- ToolCanvas ---------------------------------------------------------------
  bool hasCapture() override { return HasCapture(); }
  void captureMouse() override;
  void releaseMouse() override;
  void repaint() override { Refresh(false); }
  void drawRibbon(const RibbonSegment& segment, const double rgba[4]) override;
  void showMessage(const char* title, const std::string& text, bool warning) override;
  void applyCursor() override;
  void panEditWindow(int dx, int dy) override;
  void highlightCurvesAt(double x, double y, ZVCharacterFrame* frame) override;
  unsigned pickFrameElements(double x, double y, double boxWidth, double boxHeight,
                             ZVCharacterFrame* frame, unsigned mask,
                             std::vector<unsigned>& names, double* curveParameter,
                             BSRegion* candidate) override;
  unsigned pickCameraFrame(double x, double y, double boxWidth, double boxHeight,
                           ZVCameraFrame* frame, unsigned mask,
                           std::vector<unsigned>& names) override;
  int pickSelectionBoxHandle(double x, double y, double boxWidth, double boxHeight) override;
  void drawXORBox(double x1, double y1, double x2, double y2) override;
  void popupMenu(const std::string& title, const std::vector<CanvasMenuItem>& items) override;
  void popupShapeMenu(const std::string& title, const ShapeMenu& menu) override;
  // The rubber boxes drawn now (scene units minus the pan).
  struct XorBox {
    double x1, y1, x2, y2;
  };
  std::vector<XorBox> xorBoxes;

private:
  struct RibbonPiece {
    RibbonSegment segment;
    double rgba[4];
  };
  std::vector<RibbonPiece> ribbon_;  // the stroke in progress, drawn until the release
  bool glReady_ = false;
  double promptPhase_ = -1.0;  // >= 0 while drawPrompt redraws
  // A frame could not get the memory to be drawn and the user was told; told
  // again only after a frame that was drawn.
  bool drawNoMemoryTold_ = false;
  ToolEvent lastEvent_;

  bool setUpGL();
  void drawRibbonPieces();
  void drawXorBoxes();
  void drawPendingBone();
  void drawPromptLine(double t);
  wxDECLARE_EVENT_TABLE();
};

// The one GL context of the run, made on the first canvas that is shown.
wxGLContext* editGLContext(wxGLCanvas* canvas);

// ---- tablet_gtk.cpp --------------------------------------------------------------
// Connects the window-system event signal of the window: every motion, press
// and release records whether it carried pen pressure (tablet.h). False when
// the window system's functions cannot be found.
bool tabletInstall(wxWindow* window);
