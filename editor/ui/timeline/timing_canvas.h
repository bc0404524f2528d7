// The timeline pane: the key-frame grid (TimingCanvas, a scrolled window) with
// its two children, the level column (ButtonPanel) at the left and the frame
// ruler (TimeSlider) at the top. The windows paint and translate mouse and
// key events; the logic lives in editor/timeline/timeline.h.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "editor/timeline/timeline.h"

class ButtonPanel;
class TimeSlider;

class TimingCanvas : public wxScrolledWindow {
public:
  ButtonPanel* buttonPanel = nullptr;  // the level column; null until first built
  TimeSlider* timeSlider = nullptr;    // the frame ruler; null until first built
  TimelineGrid grid;

  explicit TimingCanvas(wxWindow* parent);

  // Sizes (or builds) the level column for the scene's levels. When the scene
  // gained levels since the last call, the current level's row is scrolled
  // into view (a level added below the visible rows is shown).
  void updateButtons();
  // Scrolls the rows the least that shows the current level's row whole;
  // nothing when it shows already or there is no current level.
  void showCurrentLevel();
  // Sizes (or builds) the ruler for the scene's timeline length.
  void updateSlider();
  // Virtual size from the whole column and the whole ruler.
  void resizeToFit();
  // What the hub's timeline requests come to: children resized and a repaint.
  void updateTimeline();
  void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
  // Scrolls the rows by a vertical wheel event of a child window: a row for
  // each line the wheel turned.
  void scrollRowsByWheel(const wxMouseEvent& event);

  // The scroll origin: the unscrolled position of the window's top-left
  // corner, pixels (the level column and the ruler ask it too).
  wxPoint scrollOrigin() const;
  // The scene's rows and frames in view, as the three painters draw them.
  TimelineSpan spanInView() const;

  // The whole picture of the pane at its client size, as OnPaint shows it.
  wxBitmap renderPicture();

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnMouseEvent(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void addKeyToEnd(wxCommandEvent& event);
  void showEditTweensWindow(wxCommandEvent& event);
  void copyFrame(wxCommandEvent& event);
  void deleteFrame(wxCommandEvent& event);
  void pasteFrame(wxCommandEvent& event);
  void tweenToKey(wxCommandEvent& event);
  void insertTween(wxCommandEvent& event);
  void insertMultiTween(wxCommandEvent& event);

private:
  int lastX = 0;  // unscrolled x of the last mouse event
  // The scene and its level count at the last updateButtons (not owned).
  const void* columnScene_ = nullptr;
  size_t columnLevels_ = 0;
  // Height of the whole level column (16 per level, plus 8 when it was just
  // built) and width of the whole ruler (s per frame), pixels. Their windows
  // show only the part in view, so that no window or picture grows with the
  // scene (the toolkit draws nothing on one past 32767 pixels).
  int columnHeight_ = 1;
  int rulerWidth_ = 1;
  // The column's window below the ruler and the ruler's window right of the
  // column, each sized to the part of it in view.
  void placeChildren();
  void OnSize(wxSizeEvent& event);
  void drawRows(wxDC& dc, int* rowsDrawn);
  void afterCommand();
  wxDECLARE_EVENT_TABLE();
};

class ButtonPanel : public wxPanel {
public:
  LevelColumn column;
  wxBitmap* bitmap = nullptr;  // owned; the off-screen picture
  wxWindow* parentWindow;
  TimingCanvas* canvas;

  ButtonPanel(wxWindow* parent, const wxPoint& pos, const wxSize& size, TimingCanvas* canvas);
  ~ButtonPanel() override;

  ZVBaseObject* getObject(int y) { return column.getObject(y); }
  // Re-makes the picture at the client size.
  void renderBmp();

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnMouseEvent(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void saveObjectAs(wxCommandEvent& event);
  void centerCamera(wxCommandEvent& event);
  void changeObjectName(wxCommandEvent& event);
  void copyObject(wxCommandEvent& event);
  void deleteObject(wxCommandEvent& event);
  void loadImage(wxCommandEvent& event);

private:
  std::string tip;  // the tool tip now set
  void afterCommand();
  // No tool tip until the pointer moves again.
  void hideTip();
  wxDECLARE_EVENT_TABLE();
};

class TimeSlider : public wxPanel {
public:
  FrameRuler ruler;
  TimingCanvas* canvas;
  wxBitmap* bitmap = nullptr;  // owned; the off-screen picture

  TimeSlider(TimingCanvas* canvas, const wxPoint& pos, const wxSize& size);
  ~TimeSlider() override;

  void setFrameCursor(int f) { ruler.setFrameCursor(f); }
  // Re-makes the picture at the client size.
  void renderBmp();

  void OnChar(wxKeyEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnMouseEvent(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};
