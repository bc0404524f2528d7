// The colour picker popup: the palette bitmap with a marker on the cell under
// the pointer. It holds the mouse capture while it is shown, so that a press
// outside reaches it, and gives it back on every way out.
#include <wx/dcclient.h>
#include <wx/image.h>

#include "editor/ui/controls/control_windows.h"

wxBEGIN_EVENT_TABLE(PopupColorWindow, wxDialog)
  EVT_MOUSE_EVENTS(PopupColorWindow::OnMouseEvent)
  EVT_PAINT(PopupColorWindow::OnPaintEvent)
  EVT_SHOW(PopupColorWindow::OnShow)
  EVT_MOUSE_CAPTURE_LOST(PopupColorWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

PopupColorWindow::PopupColorWindow(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Color Picker", wxDefaultPosition, wxSize(160, 160),
               wxBORDER_SIMPLE) {
  SetClientSize(picker.paletteWidth, picker.paletteHeight);
  wxImage image(picker.paletteWidth, picker.paletteHeight, picker.palette, true);
  paletteBitmap = new wxBitmap(image);
}

PopupColorWindow::~PopupColorWindow() { delete paletteBitmap; }

void PopupColorWindow::run(int x, int y, unsigned target) {
  picker.target = target;
  Move(x, y);
  ShowModal();
  if (HasCapture()) ReleaseMouse();
}

void PopupColorWindow::OnShow(wxShowEvent& event) {
  // The capture is taken at the first paint, when the popup is on screen:
  // under a window manager the toolkit maps a dialog only once the manager
  // has told its frame, and a grab asked before that is refused while the
  // toolkit believes it holds it, so that a press outside went nowhere.
  grabbed_ = false;
  if (!event.IsShown() && HasCapture()) ReleaseMouse();
  event.Skip();
}

void PopupColorWindow::finish() {
  if (HasCapture()) ReleaseMouse();
  if (IsModal()) EndModal(0);
}

void PopupColorWindow::OnPaintEvent(wxPaintEvent&) {
  wxPaintDC dc(this);
  render(dc);
  if (grabbed_ || !IsShown()) return;
  grabbed_ = true;
  if (HasCapture()) ReleaseMouse();
  CaptureMouse();
}

void PopupColorWindow::render(wxDC& dc) {
  dc.DrawBitmap(*paletteBitmap, 0, 0);
  dc.SetPen(*wxWHITE_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRoundedRectangle(picker.markerX, picker.markerY, picker.cellSize, picker.cellSize, 2);
}

void PopupColorWindow::OnMouseEvent(wxMouseEvent& event) {
  wxSize client = GetClientSize();
  int x = event.GetX(), y = event.GetY();
  bool inside = x >= 0 && x < client.GetWidth() && y >= 0 && y < client.GetHeight();
  if (event.LeftDown() && !inside) {
    finish();
  } else if (event.LeftUp()) {
    if (!inside) return;
    picker.pick();
    finish();
  }
  if (picker.follow(x, y)) Refresh(false);
}

void PopupColorWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Without the capture a press outside would never reach the popup.
  if (IsModal()) EndModal(0);
}
