// The timeline's frame ruler window: paints the frame numbers, the onion
// range with its two handles and the frame cursor, and hands presses and drags
// to FrameRuler.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>

#include "editor/hub.h"
#include "editor/ui/timeline/timeline_draw.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/scene.h"
#include "render/ui_resources.h"

wxBEGIN_EVENT_TABLE(TimeSlider, wxPanel)
  EVT_CHAR(TimeSlider::OnChar)
  EVT_PAINT(TimeSlider::OnPaint)
  EVT_ERASE_BACKGROUND(TimeSlider::OnEraseBackground)
  EVT_MOUSE_EVENTS(TimeSlider::OnMouseEvent)
  EVT_MOUSE_CAPTURE_LOST(TimeSlider::OnCaptureLost)
wxEND_EVENT_TABLE()

TimeSlider::TimeSlider(TimingCanvas* canvas, const wxPoint& pos, const wxSize& size)
    : wxPanel(canvas, wxID_ANY, pos, size), canvas(canvas) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  bitmap = new wxBitmap(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()));
}

TimeSlider::~TimeSlider() { delete bitmap; }

void TimeSlider::renderBmp() {
  wxSize size = GetClientSize();
  int w = std::max(1, size.GetWidth()), h = std::max(1, size.GetHeight());
  // The new bitmap first: one that cannot be had leaves the old one owned.
  wxBitmap* fresh = new wxBitmap(w, h);
  delete bitmap;
  bitmap = fresh;
  wxMemoryDC dc(*bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  if (!scene) return;
  const TimelineState& st = timeline_state;
  int s = std::max(1, uitracker.timelineScale);
  int originX = canvas->scrollOrigin().x;
  TimelineSpan span = canvas->spanInView();
  int c = s * scene->dstPos;
  int dragCell = s * static_cast<int>(std::floor(uitracker.dragLastX / s));
  int marker = uitracker.onionMarkerWidth;
  dc.SetDeviceOrigin(-originX, 0);
  int i = 0, j = 0;
  bool onion = onionRange(&i, &j);
  if (onion) {
    int from = s * (i + 1), to = s * j;
    if (st.downType == timeline_down_onion_behind) from = std::min(c, dragCell);
    if (st.downType == timeline_down_onion_ahead) to = std::max(c, dragCell) + s;
    // Only the part in view: a range over many frames would reach far past
    // the picture, where the toolkit's coordinates lose precision.
    from = std::max(from, s * span.firstFrame);
    to = std::min(to, s * span.endFrame);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(uiPalette().onion_brush);
    if (to > from) dc.DrawRectangle(from, 0, to - from, timeline_ruler_height);
  }
  if (wxicon) dc.SetFont(wxicon->font);
  dc.SetTextForeground(*wxBLACK);
  int textY = scene->currObject ? 2 : 5;
  for (int g = span.firstFrame; g < span.endFrame; ++g)
    if ((g + 1) % 5 == 0) dc.DrawText(wxString::Format("%d", g + 1), g * s + 2, textY);
  if (onion) {
    dc.SetPen(*wxWHITE_PEN);
    int behind = std::max(0, s * (i + 1));
    wxColour behindColour(64, 192, 64);
    if (st.downType == timeline_down_onion_behind) {
      behind = std::min(c, dragCell);
      behindColour = wxColour(128, 255, 128);
    }
    dc.SetBrush(wxBrush(behindColour));
    dc.DrawRectangle(behind, 0, marker, timeline_ruler_height);
    int ahead = std::max(0, s * j - marker);
    wxColour aheadColour(192, 64, 64);
    if (st.downType == timeline_down_onion_ahead) {
      ahead = std::max(c, dragCell) + s - marker;
      aheadColour = wxColour(255, 128, 128);
    }
    dc.SetBrush(wxBrush(aheadColour));
    dc.DrawRectangle(ahead, 0, marker, timeline_ruler_height);
  }
  if (wxicon) {
    const wxBitmap& pointer =
        wxicon->bitmaps[st.downType == timeline_down_cursor ? WXIcon::bmp_slider_pointer_sel
                                                            : WXIcon::bmp_slider_pointer];
    if (pointer.IsOk())
      dc.DrawBitmap(pointer, c + (s - pointer.GetWidth()) / 2,
                    timeline_ruler_height - pointer.GetHeight(), true);
  }
  dc.SelectObject(wxNullBitmap);
}

void TimeSlider::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  renderBmp();
  dc.DrawBitmap(*bitmap, 0, 0);
}

void TimeSlider::OnEraseBackground(wxEraseEvent&) {}

void TimeSlider::OnChar(wxKeyEvent& event) { passKeyToHub(event); }

void TimeSlider::OnMouseEvent(wxMouseEvent& event) {
  if (!scene) return;
  stopPlaybackOnPress(event);
  int x = event.GetX() + canvas->scrollOrigin().x;
  if (event.ButtonDown()) {
    SetFocus();  // the ruler takes the keys, as a click on any window does
    if (!HasCapture()) CaptureMouse();
    ruler.press(x);
  } else if (event.Dragging()) {
    ruler.drag(x);
  } else if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    ruler.release();
  } else {
    return;
  }
  Refresh(false);
  canvas->Refresh(false);
}

void TimeSlider::OnCaptureLost(wxMouseCaptureLostEvent&) {
  ruler.captureLost();
  Refresh(false);
}
