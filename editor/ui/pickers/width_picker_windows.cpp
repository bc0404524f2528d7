// The width picker windows: layout from the controls' own sizes, the spins'
// events to the width edits, a buffered preview, taper-mark drags.
#include "editor/ui/pickers/width_picker_windows.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "editor/hub.h"
#include "model/scene.h"
#include "render/ui_resources.h"

wxBEGIN_EVENT_TABLE(WidthPicker, wxFrame)
  EVT_CLOSE(WidthPicker::OnClose)
  EVT_PAINT(WidthPicker::OnPaint)
  EVT_ERASE_BACKGROUND(WidthPicker::OnEraseBackground)
  EVT_SIZE(WidthPicker::OnSize)
  EVT_SPINCTRL(id_pencil_small_spin, WidthPicker::OnSmallSpin)
  EVT_SPINCTRL(id_pencil_large_spin, WidthPicker::OnLargeSpin)
  EVT_SPINCTRL(id_ink_small_spin, WidthPicker::OnSmallSpin)
  EVT_SPINCTRL(id_ink_large_spin, WidthPicker::OnLargeSpin)
  EVT_TEXT(id_pencil_small_spin, WidthPicker::OnSmallSpinText)
  EVT_TEXT(id_pencil_large_spin, WidthPicker::OnLargeSpinText)
  EVT_TEXT(id_ink_small_spin, WidthPicker::OnSmallSpinText)
  EVT_TEXT(id_ink_large_spin, WidthPicker::OnLargeSpinText)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(BrushPicker, WidthPicker)
  EVT_CHECKBOX(id_taper_check, BrushPicker::OnTaperCheck)
  EVT_MOUSE_EVENTS(BrushPicker::OnMouse)
  EVT_MOUSE_CAPTURE_LOST(BrushPicker::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {

constexpr long picker_style =
    wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT;

int spinValue(double width) { return static_cast<int>(width); }

}  // namespace

WidthPicker::WidthPicker(wxWindow* parent, const char* title, WidthPickerKind kind, int smallId,
                         int largeId, int x, int y, int w, int h)
    : wxFrame(parent, wxID_ANY, title, wxPoint(x, y), wxSize(w, h), picker_style), kind(kind) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  if (wxicon) SetIcon(wxicon->icons[0]);
  double *small = nullptr, *large = nullptr;
  pickerWidths(kind, &small, &large);
  int lo = static_cast<int>(uitracker.widthMin), hi = static_cast<int>(uitracker.widthMax);
  smallLabel = new wxStaticText(this, wxID_ANY, "Smallest:");
  smallSpin = new wxSpinCtrl(this, smallId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, lo, hi, spinValue(*small));
  largeLabel = new wxStaticText(this, wxID_ANY, "Largest:");
  largeSpin = new wxSpinCtrl(this, largeId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, lo, hi, spinValue(*large));
  previewTop = controlsY + smallSpin->GetBestSize().GetHeight() + 8;
}

void WidthPicker::layout() {
  // The toolkit's spin controls are much larger than the window was first
  // drawn for, and refuse to be narrower than their best size: each label
  // stands above its spin, the large width's pair on the left (over the wide
  // end of the preview), the small width's on the right.
  int cw = GetClientSize().GetWidth();
  wxSize spin = smallSpin->GetBestSize();
  int textHeight = largeLabel->GetBestSize().GetHeight();
  auto place = [&](wxStaticText* label, wxSpinCtrl* box, int left) {
    label->SetSize(left, controlsY, label->GetBestSize().GetWidth(), textHeight);
    box->SetSize(left, controlsY + textHeight + 2, spin.GetWidth(), spin.GetHeight());
  };
  place(largeLabel, largeSpin, 5);
  place(smallLabel, smallSpin, std::max(cw / 2 + 5, spin.GetWidth() + 15));
  previewTop = controlsY + textHeight + 2 + spin.GetHeight() + 3;
  if (scene) {
    reloadSpins();
    Refresh(false);
  }
}

void WidthPicker::reloadSpins() {
  double *small = nullptr, *large = nullptr;
  pickerWidths(kind, &small, &large);
  if (smallSpin->GetValue() != spinValue(*small)) smallSpin->SetValue(spinValue(*small));
  if (largeSpin->GetValue() != spinValue(*large)) largeSpin->SetValue(spinValue(*large));
}

void WidthPicker::render(wxDC& dc) {
  wxSize client = GetClientSize();
  int cw = client.GetWidth(), ch = client.GetHeight();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.DrawRectangle(0, 0, cw, ch);
  if (!scene) return;
  if (wxicon) dc.SetFont(wxicon->font);
  int th = dc.GetTextExtent("scale: 100%").GetHeight();
  bool ink = kind == WidthPickerKind::ink;
  double large = ink ? uitracker.inkWidthLarge : uitracker.pencilWidthLarge;
  double small = ink ? uitracker.inkWidthSmall : uitracker.pencilWidthSmall;
  WidthPreview preview = widthPreview(ch, previewTop, th, large, small);
  int width = std::max(0, cw - 10);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(5, previewTop + 5, width, preview.avail);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(preview.caption, 5, ch - th - 5);
  std::vector<PreviewPoint> outline = previewOutline(kind, width, preview.large, preview.small);
  std::vector<wxPoint> points;
  for (const PreviewPoint& p : outline) points.emplace_back(p.x, p.y);
  const Color& c = ink ? uitracker.inkColor : uitracker.pencilColor;
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(wxColour(c.red, c.green, c.blue)));
  dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 5,
                 preview.avail / 2 + previewTop + 5);
  if (!ink) return;
  for (int mark = 1; mark <= 2; ++mark) {
    double t = mark == 1 ? uitracker.taperStart : uitracker.taperEnd;
    wxPoint triangle[3] = {{-markSize / 2, 0}, {markSize / 2, 0}, {0, markSize}};
    int grey = mark == draggedMark ? 220 : 128;
    dc.SetBrush(wxBrush(wxColour(grey, grey, grey)));
    dc.DrawPolygon(3, triangle, static_cast<int>(width * t) + 5, previewTop + 5);
  }
}

void WidthPicker::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  render(dc);
}

void WidthPicker::OnEraseBackground(wxEraseEvent&) {}

void WidthPicker::OnSize(wxSizeEvent& event) {
  layout();
  event.Skip();
}

void WidthPicker::OnClose(wxCloseEvent&) { Hide(); }

void WidthPicker::afterEdit() {
  reloadSpins();
  Refresh(false);
}

void WidthPicker::OnSmallSpin(wxSpinEvent& event) {
  setSmallWidth(kind, event.GetPosition());
  afterEdit();
}

void WidthPicker::OnLargeSpin(wxSpinEvent& event) {
  setLargeWidth(kind, event.GetPosition());
  afterEdit();
}

// Text events also come from the toolkit setting a spin's value; a value the
// spin already shows must not truncate a fractional width.
void WidthPicker::OnSmallSpinText(wxCommandEvent&) {
  double *small = nullptr, *large = nullptr;
  pickerWidths(kind, &small, &large);
  if (smallSpin->GetValue() == spinValue(*small)) return;
  setSmallWidth(kind, smallSpin->GetValue());
  afterEdit();
}

void WidthPicker::OnLargeSpinText(wxCommandEvent&) {
  double *small = nullptr, *large = nullptr;
  pickerWidths(kind, &small, &large);
  if (largeSpin->GetValue() == spinValue(*large)) return;
  setLargeWidth(kind, largeSpin->GetValue());
  afterEdit();
}

PencilPicker::PencilPicker(wxWindow* parent, int x, int y, int w, int h)
    : WidthPicker(parent, "Pencil Style", WidthPickerKind::pencil, id_pencil_small_spin,
                  id_pencil_large_spin, x, y, w, h) {
  layout();
}

BrushPicker::BrushPicker(wxWindow* parent, int x, int y, int w, int h)
    : WidthPicker(parent, "Ink Style", WidthPickerKind::ink, id_ink_small_spin, id_ink_large_spin,
                  x, y, w, h) {
  taperBox = new wxCheckBox(this, id_taper_check, "Use automatic line width.", wxPoint(5, 5));
  taperBox->SetValue(uitracker.taperOn);
  controlsY = 5 + taperBox->GetBestSize().GetHeight() + 3;
  layout();
}

int BrushPicker::getTaperMark(int x, int) { return ::getTaperMark(GetClientSize().GetWidth(), x); }

void BrushPicker::setTaperMark(int mark, int x, int) {
  ::setTaperMark(mark, GetClientSize().GetWidth(), x);
}

void BrushPicker::OnTaperCheck(wxCommandEvent& event) { uitracker.taperOn = event.IsChecked(); }

void BrushPicker::OnMouse(wxMouseEvent& event) {
  if (event.Dragging()) {
    if (draggedMark != 1 && draggedMark != 2) return;
    setTaperMark(draggedMark, event.GetX(), event.GetY());
  } else if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    draggedMark = -1;
  } else if (event.ButtonDown()) {
    if (!HasCapture()) CaptureMouse();
    draggedMark = getTaperMark(event.GetX(), event.GetY());
  } else {
    return;
  }
  Refresh(false);
}

void BrushPicker::OnCaptureLost(wxMouseCaptureLostEvent&) {
  draggedMark = -1;
  Refresh(false);
}
