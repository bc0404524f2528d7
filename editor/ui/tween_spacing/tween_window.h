// The "Tween Spacing" floating window: the interval from the current level's
// key at or before the current position to its next key as an axis, one tick
// per in-between at its timeline value, and two triangular ease handles.
// Dragging a tick sets that in-between's value; dragging a handle reshapes the
// key's timing curve into an ease and respaces every in-between from it. Time
// runs down the panel when it is taller than wide, else left to right.
// Closing the frame only hides it.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/panel.h>

class TweenPanel : public wxPanel {
public:
  int tickHalfWidth;
  int easeHandleSize;
  bool draggingHandle = false;  // the drag moves a handle (true) or a tick
  wxBitmap* backBuffer = nullptr;  // owned; re-made at the client size by every paint
  int dragged = -1;              // handle 1 or 2, or tick index 0..; -1 for none
  bool vertical = false;         // client width < client height, as of the last paint

  TweenPanel(wxWindow* parent, const wxPoint& position, const wxSize& size);
  ~TweenPanel() override;

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnMouseEvent(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  void renderBmp();
  int getCP(int x, int y);
  int getTick(int x, int y);
  void setCP(int handle, int x, int y);
  void setTick(int tick, int x, int y);

private:
  // Orientation as of the present client size: the pointer's (along, across)
  // and the extent along time.
  void toAxis(int x, int y, int* along, int* across, int* extent);
  void drawTickLabels(wxDC& dc, int w, int h, int extent, int labelExtent);
  wxDECLARE_EVENT_TABLE();
};

class TweenWindow : public wxFrame {
public:
  TweenPanel* panel = nullptr;

  TweenWindow(wxWindow* parent, int x, int y, int w, int h);
  void OnClose(wxCloseEvent& event);
  void OnMouse(wxMouseEvent&) {}
  void OnSize(wxSizeEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};
