// The bitmap button: a face in the system's button colours with a rounded
// frame when pressed (sunk) or hovered (raised), the bitmap centred on it.
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "editor/ui/controls/control_windows.h"

wxBEGIN_EVENT_TABLE(ZVBmpButton, wxControl)
  EVT_PAINT(ZVBmpButton::OnPaint)
  EVT_ERASE_BACKGROUND(ZVBmpButton::OnEraseBackground)
  EVT_MOUSE_EVENTS(ZVBmpButton::OnMouseEvent)
  EVT_MOUSE_CAPTURE_LOST(ZVBmpButton::OnCaptureLost)
wxEND_EVENT_TABLE()

ZVBmpButton::ZVBmpButton(wxWindow* parent, wxWindowID id, const wxBitmap& picture, ButtonKind kind,
                         const wxPoint& pos, const wxSize& size, long style)
    : wxControl(parent, id, pos, size, style), bitmap(picture) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  state.buttonKind = kind;
  int bw = bitmap.IsOk() ? bitmap.GetWidth() : 0, bh = bitmap.IsOk() ? bitmap.GetHeight() : 0;
  bitmapX = centredOffset(size.GetWidth(), bw);
  bitmapY = centredOffset(size.GetHeight(), bh);
}

wxSize ZVBmpButton::DoGetBestClientSize() const { return GetSize(); }

bool ZVBmpButton::Enable(bool enable) {
  state.enabled = enable;
  Refresh(true);
  return state.enabled;
}

void ZVBmpButton::setPressed(bool pressed) {
  if (state.pressed == pressed) return;
  state.pressed = pressed;
  Refresh(false);
}

void ZVBmpButton::render(wxDC& dc) {
  wxSize size = GetClientSize();
  int w = size.GetWidth(), h = size.GetHeight();
  wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
  wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(face));
  dc.DrawRectangle(0, 0, w, h);
  if (state.pressed || state.hover) {
    wxColour frame = state.pressed ? highlight : shadow;
    wxColour edge = state.pressed ? shadow : highlight;
    dc.SetPen(wxPen(frame));
    dc.SetBrush(wxBrush(state.pressed ? highlight : face));
    dc.DrawRoundedRectangle(0, 0, w, h, 3);
    dc.SetPen(wxPen(edge));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawArc(3, 0, 0, 3, 3, 3);
    dc.DrawLine(3, 0, w - 3, 0);
    dc.DrawLine(0, 2, 0, h - 2);
  }
  if (bitmap.IsOk()) dc.DrawBitmap(bitmap, bitmapX, bitmapY, true);
}

void ZVBmpButton::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  render(dc);
}

void ZVBmpButton::OnEraseBackground(wxEraseEvent&) {}

void ZVBmpButton::OnMouseEvent(wxMouseEvent& event) {
  if (!state.enabled) return;
  if (event.Leaving() || event.Entering()) {
    if (state.setHover(event.Entering())) Refresh(false);
    return;
  }
  if (event.ButtonDown()) {
    if (!HasCapture()) CaptureMouse();
    state.press(event.LeftDown());
    Refresh(false);
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    Command(click);
  } else if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    if (state.release()) Refresh(false);
  }
}

void ZVBmpButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
  if (state.release()) Refresh(false);
}
