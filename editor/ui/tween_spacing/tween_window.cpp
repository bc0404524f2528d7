#include "editor/ui/tween_spacing/tween_window.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <vector>

#include "editor/hub.h"
#include "editor/tween_spacing/tween_spacing.h"
#include "model/scene.h"
#include "render/ui_resources.h"

namespace {

// This file's copy of the custom-drawn windows' palette.
const UIPalette palette;

constexpr long tween_frame_style =
    wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT;
constexpr int frame_margin = 5;  // pixels between the frame's edge and the panel
constexpr size_t max_ticks = 512;

const wxColour background_grey(200, 200, 200);
const wxColour band_grey(220, 220, 220);
const wxColour dragged_grey(240, 240, 240);
const wxColour tick_grey(100, 100, 100);
const wxColour handle_grey(128, 128, 128);

struct Tweens {
  ZVBaseObject* level = nullptr;
  std::vector<int> values, positions;
  int scale = 0;
};

// The in-betweens after the current level's key at or before the current position.
Tweens currentTweens() {
  Tweens t;
  if (!scene || !scene->getCurrBaseObject()) return t;
  t.level = scene->getCurrBaseObject();
  t.scale = t.level->tweenScale;
  t.level->getTweens(scene->dstPos, &t.values, &t.positions);
  if (t.values.size() > max_ticks) {
    t.values.resize(max_ticks);
    t.positions.resize(max_ticks);
  }
  return t;
}

}  // namespace

wxBEGIN_EVENT_TABLE(TweenPanel, wxPanel)
  EVT_PAINT(TweenPanel::OnPaint)
  EVT_MOUSE_EVENTS(TweenPanel::OnMouseEvent)
  EVT_MOUSE_CAPTURE_LOST(TweenPanel::OnCaptureLost)
  EVT_ERASE_BACKGROUND(TweenPanel::OnEraseBackground)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(TweenWindow, wxFrame)
  EVT_CLOSE(TweenWindow::OnClose)
  EVT_MOUSE_EVENTS(TweenWindow::OnMouse)
  EVT_SIZE(TweenWindow::OnSize)
wxEND_EVENT_TABLE()

// ---- TweenWindow --------------------------------------------------------------------

TweenWindow::TweenWindow(wxWindow* parent, int x, int y, int w, int h)
    : wxFrame(parent, wxID_ANY, "Tween Spacing", wxPoint(x, y), wxSize(w, h),
              tween_frame_style) {
  if (wxicon) SetIcon(wxicon->icons[0]);
  panel = new TweenPanel(this, wxPoint(frame_margin, frame_margin), GetClientSize());
  SetBackgroundColour(panel->GetBackgroundColour());
}

void TweenWindow::OnClose(wxCloseEvent&) { Hide(); }

void TweenWindow::OnSize(wxSizeEvent&) {
  if (panel) {
    wxSize client = GetClientSize();
    panel->SetSize(frame_margin, frame_margin, std::max(1, client.x - 2 * frame_margin),
                   std::max(1, client.y - 2 * frame_margin));
  }
  Refresh(true);
}

// ---- TweenPanel ---------------------------------------------------------------------

TweenPanel::TweenPanel(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxNO_BORDER),
      tickHalfWidth(tween_tick_half_width),
      easeHandleSize(tween_ease_handle_size) {
  SetBackgroundColour(*wxWHITE);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  backBuffer = new wxBitmap(std::max(1, size.x), std::max(1, size.y));
}

TweenPanel::~TweenPanel() { delete backBuffer; }

void TweenPanel::OnPaint(wxPaintEvent&) {
  renderBmp();
  wxPaintDC dc(this);
  dc.DrawBitmap(*backBuffer, 0, 0);
}

void TweenPanel::toAxis(int x, int y, int* along, int* across, int* extent) {
  int w = 0, h = 0;
  GetClientSize(&w, &h);
  bool down = w < h;
  *along = down ? y : x;
  *across = down ? x : y;
  *extent = down ? h : w;
}

void TweenPanel::renderBmp() {
  int w = 0, h = 0;
  GetClientSize(&w, &h);
  vertical = w < h;
  // The new buffer first: one that cannot be had leaves the old one owned.
  wxBitmap* fresh = new wxBitmap(std::max(1, w), std::max(1, h));
  delete backBuffer;
  backBuffer = fresh;
  wxMemoryDC dc(*backBuffer);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(background_grey));
  dc.DrawRectangle(0, 0, w, h);
  if (!scene || !scene->getCurrBaseObject()) return;
  if (wxicon) dc.SetFont(wxicon->font);
  int extent = vertical ? h : w;

  dc.SetPen(*wxBLACK_PEN);
  if (vertical) {
    dc.DrawLine(w / 4, 0, 3 * w / 4, 0);
    dc.DrawLine(w / 2, 0, w / 2, h);
    dc.DrawLine(w / 4, h - 1, 3 * w / 4, h - 1);
  } else {
    dc.DrawLine(0, h / 4, 0, 3 * h / 4);
    dc.DrawLine(0, h / 2, w, h / 2);
    dc.DrawLine(w - 1, h / 4, w - 1, 3 * h / 4);
  }

  Tweens t = currentTweens();
  for (size_t i = 0; i < t.values.size(); i++) {
    int a = tweenAlong(extent, t.values[i], t.scale);
    if (t.positions[i] == scene->dstPos) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(band_grey));
      int band = 4 * tickHalfWidth;
      if (vertical)
        dc.DrawRectangle(0, a - 2 * tickHalfWidth, w, band);
      else
        dc.DrawRectangle(a - 2 * tickHalfWidth, 0, band, h);
    }
    bool isDragged = !draggingHandle && dragged == static_cast<int>(i);
    dc.SetPen(wxPen(isDragged ? dragged_grey : tick_grey));
    if (vertical)
      dc.DrawLine(w / 4, a, 3 * w / 4, a);
    else
      dc.DrawLine(a, h / 4, a, 3 * h / 4);
  }

  // The two keys' frame numbers at the ends.
  int keyA = 0, keyB = 0;
  scene->getCurrKeyPairPos(scene->dstPos, &keyA, &keyB);
  wxString labelA = wxString::Format("%d", keyA + 1), labelB = wxString::Format("%d", keyB + 1);
  wxSize sizeA = dc.GetTextExtent(labelA), sizeB = dc.GetTextExtent(labelB);
  dc.SetTextForeground(*wxBLACK);
  if (vertical) {
    dc.DrawText(labelA, w - sizeA.x, 0);
    dc.DrawText(labelB, w - sizeB.x, h - sizeB.y);
  } else {
    dc.DrawText(labelA, 0, h - sizeA.y);
    dc.DrawText(labelB, w - sizeB.x, h - sizeB.y);
  }
  int labelExtent = vertical ? std::max(sizeA.y, sizeB.y) : std::max(sizeA.x, sizeB.x);
  drawTickLabels(dc, w, h, extent, std::max(0, labelExtent));

  ZVBaseFrame* key = scene->getCurrBaseKeyFrame();
  if (!key) return;
  const double c[] = {key->timing.points[1].x, key->timing.points[2].x};
  int s = easeHandleSize;
  for (int handle = 1; handle <= 2; handle++) {
    bool held = draggingHandle && dragged == handle;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(held ? band_grey : handle_grey));
    int at = static_cast<int>(extent * c[handle - 1]) - 2 * tickHalfWidth;
    if (vertical) {
      wxPoint right[] = {{0, 0}, {0, s}, {s, s / 2}};
      dc.DrawPolygon(3, right, 1, at);
    } else {
      wxPoint down[] = {{0, 0}, {s, 0}, {s / 2, s}};
      dc.DrawPolygon(3, down, at, 1);
    }
  }
}

// Frame numbers of the in-betweens along the axis, in increasing value, left
// out where they would overlap a label before them or the keys' labels.
void TweenPanel::drawTickLabels(wxDC& dc, int w, int h, int extent, int keyLabelExtent) {
  Tweens t = currentTweens();
  if (t.scale <= 0) return;
  std::vector<size_t> order;
  for (size_t i = 0; i < t.values.size(); i++)
    if (t.values[i] > 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return t.values[a] < t.values[b]; });
  auto place = [&](size_t i, wxSize size) {
    int p = tweenAlong(extent, t.values[i], t.scale) - tickHalfWidth;
    return vertical ? wxPoint(w - size.x, p) : wxPoint(p, h - size.y);
  };
  int free = keyLabelExtent;  // labels must start beyond this
  int last = -1;
  for (size_t i : order) {
    if (last >= 0 && t.values[i] == last) continue;
    last = t.values[i];
    wxString label = wxString::Format("%d", t.positions[i] + 1);
    wxSize size = dc.GetTextExtent(label);
    int labelExtent = vertical ? size.y : size.x;
    wxPoint at = place(i, size);
    int p = vertical ? at.y : at.x;
    if (p > free && p < extent - keyLabelExtent - labelExtent) {
      dc.DrawText(label, at);
      free = p + labelExtent + 1;
    }
  }
  if (!draggingHandle && dragged >= 0 && dragged < static_cast<int>(t.values.size())) {
    wxString label = wxString::Format("%d", t.positions[dragged] + 1);
    wxSize size = dc.GetTextExtent(label);
    wxPoint at = place(dragged, size);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(dragged_grey));
    dc.DrawRectangle(at, size);
    dc.DrawText(label, at);
  }
}

int TweenPanel::getCP(int x, int y) {
  if (!scene) return -1;
  ZVBaseFrame* key = scene->getCurrBaseKeyFrame();
  if (!key) return -1;
  int along = 0, across = 0, extent = 0;
  toAxis(x, y, &along, &across, &extent);
  return easeHandleAt(along, across, extent, key->timing.points[1].x, key->timing.points[2].x);
}

int TweenPanel::getTick(int x, int y) {
  Tweens t = currentTweens();
  if (!t.level || t.values.empty()) return -1;
  int along = 0, across = 0, extent = 0;
  toAxis(x, y, &along, &across, &extent);
  return tweenTickAt(along, extent, t.values, t.scale);
}

void TweenPanel::setCP(int handle, int x, int y) {
  if (!scene) return;
  int along = 0, across = 0, extent = 0;
  toAxis(x, y, &along, &across, &extent);
  if (!dragEaseHandle(scene->getCurrBaseObject(), scene->getCurrBaseKeyFrame(), handle, along,
                      extent))
    return;
  // The spacing lives in the timeline, which the scene file keeps.
  modelHost().sceneModified();
  scene->elementsDirty = true;
  uitracker.updateEditWindow(0);
}

void TweenPanel::setTick(int tick, int x, int y) {
  Tweens t = currentTweens();
  if (!t.level || tick < 0 || tick >= static_cast<int>(t.values.size())) return;
  int along = 0, across = 0, extent = 0;
  toAxis(x, y, &along, &across, &extent);
  int value = tweenValueAt(along, extent, t.scale);
  if (value < 0) return;
  t.level->setTweenValue(t.positions[tick], value);
  modelHost().sceneModified();
  scene->elementsDirty = true;
  uitracker.updateEditWindow(0);
}

void TweenPanel::OnMouseEvent(wxMouseEvent& event) {
  if (event.Dragging()) {
    if (dragged < 0) return;
    if (draggingHandle)
      setCP(dragged, event.GetX(), event.GetY());
    else
      setTick(dragged, event.GetX(), event.GetY());
  } else if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    dragged = -1;
  } else if (event.ButtonDown()) {
    if (!HasCapture()) CaptureMouse();
    dragged = getCP(event.GetX(), event.GetY());
    draggingHandle = dragged != -1;
    if (dragged == -1) dragged = getTick(event.GetX(), event.GetY());
  } else {
    return;
  }
  uitracker.updateTweenWindow();
}

void TweenPanel::OnCaptureLost(wxMouseCaptureLostEvent&) {
  dragged = -1;
  Refresh(false);
}
