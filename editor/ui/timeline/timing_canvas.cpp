// The key-frame grid window: paints the rows, cells, frame cursor and drop
// line into an off-screen bitmap with the level column's and the ruler's
// pictures, and hands mouse events and menu commands to TimelineGrid.
#include "editor/ui/timeline/timing_canvas.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>

#include "editor/hub.h"
#include "editor/ui/timeline/timeline_draw.h"
#include "editor/dialogs/editor_dialogs.h"
#include "geometry/flags.h"
#include "model/scene.h"
#include "render/ui_resources.h"

namespace {

constexpr int scroll_rate = 4;
constexpr int column_extra_height = 8;  // a newly made column is this much taller
// Widest ruler laid out, pixels: the scroll positions are ints (scale 128 x
// the longest timeline stays far below it).
constexpr long long max_timeline_extent = 1LL << 30;

}  // namespace

wxBEGIN_EVENT_TABLE(TimingCanvas, wxScrolledWindow)
  EVT_PAINT(TimingCanvas::OnPaint)
  EVT_SIZE(TimingCanvas::OnSize)
  EVT_ERASE_BACKGROUND(TimingCanvas::OnEraseBackground)
  EVT_CHAR(TimingCanvas::OnChar)
  EVT_MOUSE_EVENTS(TimingCanvas::OnMouseEvent)
  EVT_MOUSE_CAPTURE_LOST(TimingCanvas::OnCaptureLost)
  EVT_MENU(cmd_add_key_to_end, TimingCanvas::addKeyToEnd)
  EVT_MENU(cmd_edit_tweens, TimingCanvas::showEditTweensWindow)
  EVT_MENU(cmd_copy_frame, TimingCanvas::copyFrame)
  EVT_MENU(cmd_delete_frame, TimingCanvas::deleteFrame)
  EVT_MENU(cmd_paste_frame, TimingCanvas::pasteFrame)
  EVT_MENU(cmd_tween_to_key, TimingCanvas::tweenToKey)
  EVT_MENU(cmd_insert_tween, TimingCanvas::insertTween)
  EVT_MENU(cmd_insert_multi_tween, TimingCanvas::insertMultiTween)
wxEND_EVENT_TABLE()

TimingCanvas::TimingCanvas(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  useClassicScrollBars(this);
  SetScrollRate(scroll_rate, scroll_rate);
  updateButtons();
  updateSlider();
}

void TimingCanvas::updateButtons() {
  int n = scene ? static_cast<int>(scene->levels.size()) : 0;
  // A panel is never made or sized to nothing: the toolkit refuses 0-sized pictures.
  int height = std::max(1, timeline_row_height * n);
  if (buttonPanel) {
    columnHeight_ = height;
  } else {
    columnHeight_ = height + column_extra_height;
    buttonPanel = new ButtonPanel(this, wxPoint(0, timeline_ruler_height),
                                  wxSize(timeline_column_width, 1), this);
  }
  placeChildren();
  buttonPanel->Show();
  buttonPanel->Refresh(false);
  resizeToFit();
  size_t levels = scene ? scene->levels.size() : 0;
  bool grew = scene == columnScene_ && levels > columnLevels_;
  columnScene_ = scene;
  columnLevels_ = levels;
  if (grew) showCurrentLevel();
}

void TimingCanvas::showCurrentLevel() {
  if (!scene || !scene->currObject) return;
  auto at = std::find(scene->levels.begin(), scene->levels.end(), scene->currObject);
  if (at == scene->levels.end()) return;
  // Rows show between the ruler and the bottom of the client area; in
  // unscrolled pixels row k spans timelineRowTop(k) .. + timeline_row_height.
  int top = timelineRowTop(static_cast<int>(at - scene->levels.begin()));
  int bottom = top + timeline_row_height;
  int x = 0, y = 0;
  GetViewStart(&x, &y);
  int origin = y * scroll_rate;
  int clientHeight = GetClientSize().GetHeight();
  int wanted = origin;
  if (top - origin < timeline_ruler_height)
    wanted = top - timeline_ruler_height;
  else if (bottom - origin > clientHeight)  // its top stays in view on a low pane
    wanted = std::min(bottom - clientHeight, top - timeline_ruler_height);
  if (wanted == origin) return;
  // Whole scroll steps, rounded so that the row shows whole.
  int line = wanted > origin ? (wanted + scroll_rate - 1) / scroll_rate : wanted / scroll_rate;
  Scroll(x, std::max(0, line));
}

void TimingCanvas::updateSlider() {
  if (!scene) return;
  long long width = 1LL * scene->timeLength * std::max(1, uitracker.timelineScale);
  rulerWidth_ = static_cast<int>(std::clamp(width, 1LL, max_timeline_extent));
  if (!timeSlider)
    timeSlider = new TimeSlider(this, wxPoint(timeline_column_width, 0),
                                wxSize(1, timeline_ruler_height));
  placeChildren();
  timeSlider->Refresh(false);
  resizeToFit();
}

void TimingCanvas::resizeToFit() {
  if (!buttonPanel || !timeSlider) return;
  wxSize wanted(timeline_column_width + rulerWidth_, columnHeight_ + timeline_ruler_height);
  if (GetVirtualSize() != wanted) SetVirtualSize(wanted);
}

void TimingCanvas::updateTimeline() {
  updateSlider();
  updateButtons();
  Refresh(false);
}

void TimingCanvas::ScrollWindow(int, int, const wxRect*) {
  placeChildren();
  Refresh(false);
}

void TimingCanvas::scrollRowsByWheel(const wxMouseEvent& event) {
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0) return;
  int lines = event.GetWheelRotation() / event.GetWheelDelta() * event.GetLinesPerAction();
  int x = 0, y = 0;
  GetViewStart(&x, &y);
  // Scroll clamps the far end to the scrolled size.
  Scroll(x, std::max(0, y - lines * timeline_row_height / scroll_rate));
}

wxPoint TimingCanvas::scrollOrigin() const { return CalcUnscrolledPosition(wxPoint(0, 0)); }

TimelineSpan TimingCanvas::spanInView() const {
  if (!scene) return TimelineSpan();
  wxPoint origin = scrollOrigin();
  wxSize client = GetClientSize();
  return timelineInView(origin.x, origin.y, client.GetWidth(), client.GetHeight(),
                        uitracker.timelineScale, static_cast<int>(scene->levels.size()),
                        scene->timeLength);
}

void TimingCanvas::placeChildren() {
  wxPoint origin = scrollOrigin();
  wxSize client = GetClientSize();
  // The part of the column below the ruler and in view, and the part of the
  // ruler right of the column and in view; never 0-sized.
  if (buttonPanel) {
    int h = std::min(columnHeight_ - origin.y, client.GetHeight() - timeline_ruler_height);
    wxRect want(0, timeline_ruler_height, timeline_column_width, std::max(1, h));
    if (buttonPanel->GetRect() != want) buttonPanel->SetSize(want);
  }
  if (timeSlider) {
    int w = std::min(rulerWidth_ - origin.x, client.GetWidth() - timeline_column_width);
    wxRect want(timeline_column_width, 0, std::max(1, w), timeline_ruler_height);
    if (timeSlider->GetRect() != want) timeSlider->SetSize(want);
  }
}

void TimingCanvas::OnSize(wxSizeEvent& event) {
  resizeToFit();
  placeChildren();
  Refresh(false);
  event.Skip();
}

// ---- Painting ---------------------------------------------------------------

void TimingCanvas::drawRows(wxDC& dc, int* rowsDrawn) {
  const UIPalette& pal = uiPalette();
  const TimelineState& st = timeline_state;
  int s = std::max(1, uitracker.timelineScale);
  wxPoint origin = scrollOrigin();
  TimelineSpan span = spanInView();
  int right = origin.x + GetClientSize().GetWidth();  // unscrolled right edge of the view
  bool onion = (uitracker.dispFlags & disp_onion_skin) != 0;
  int lastBottom = -1;
  bool currentDrawn = false;
  int currentTop = 0;
  int left = std::max(timeline_column_width, origin.x);
  for (int k = span.firstRow; k < span.endRow; ++k) {
    ZVBaseObject* level = scene->levels[k];
    int top = timelineRowTop(k);
    bool current = level == scene->currObject;
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (current) {
      dc.SetBrush(wxBrush(levelColour(level->id)));
      dc.DrawRectangle(left, top, right - left, 17);
      currentDrawn = true;
      currentTop = top;
    } else {
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.DrawRectangle(left, top + 1, right - left, 15);
    }
    int length = level->getLength();
    int f = span.firstFrame;
    for (; f < std::min(length, span.endFrame); ++f) {
      int x = timelineCellX(f, s);
      bool here = current && f == scene->dstPos;
      int value = level->timeline[f];
      ZVBaseFrame* key = value >= level->keyBase ? level->findKeyFrame(value - level->keyBase) : nullptr;
      if (key) {
        dc.SetPen(here ? pal.select_pen : pal.frame_pen);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(x + 1, top + 1, s - 1, 15);
        if (onion) {
          dc.SetPen(*wxTRANSPARENT_PEN);
          dc.SetBrush((key->flags & flag_onion_pinned) ? pal.onion_brush : *wxWHITE_BRUSH);
          dc.DrawRectangle(x + 1, top + 9, s - 1, 7);
        }
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(here ? pal.select_brush : pal.frame_brush);
        dc.DrawRectangle(x + s / 2 - 2, top + 1, 6, 6);
      } else {
        dc.SetPen(here ? pal.select_pen : pal.tween_pen);
        dc.SetBrush(pal.tween_brush);
        dc.DrawRectangle(x + 1, top + 1, s - 1, 15);
      }
    }
    dc.SetPen(pal.frame_pen);
    dc.SetBrush(*wxWHITE_BRUSH);
    for (f = std::max(f, length); f < span.endFrame; ++f)
      dc.DrawRectangle(timelineCellX(f, s) + 1, top + 1, s - 1, 15);
    lastBottom = top + 15;
    ++*rowsDrawn;
  }
  // Frame cursor, when in view.
  int cursorX = timeline_column_width + 1 + s * scene->dstPos;
  dc.SetPen(*wxRED_PEN);
  if (cursorX >= origin.x && cursorX < right)
    dc.DrawLine(cursorX, timeline_ruler_height + 2, cursorX, std::max(lastBottom, 18));
  // Where a dragged key will land.
  if (st.dragType == timeline_drag_key && (uitracker.optionFlags & option_drop_line) &&
      currentDrawn) {
    int x = s * static_cast<int>(std::floor(uitracker.dragLastX / s));
    dc.DrawLine(x, currentTop, x, currentTop + 16);
  }
}

wxBitmap TimingCanvas::renderPicture() {
  placeChildren();
  resizeToFit();
  wxSize size = GetClientSize();
  int w = std::max(1, size.GetWidth()), h = std::max(1, size.GetHeight());
  wxBitmap picture(w, h);
  wxMemoryDC dc(picture);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (!scene) return picture;
  wxPoint origin = scrollOrigin();
  dc.SetDeviceOrigin(-origin.x, -origin.y);
  int rows = 0;
  drawRows(dc, &rows);
  dc.SetDeviceOrigin(0, 0);
  if (buttonPanel) {
    buttonPanel->renderBmp();
    dc.DrawBitmap(*buttonPanel->bitmap, 0, timeline_ruler_height);
  }
  if (timeSlider) {
    timeSlider->renderBmp();
    dc.DrawBitmap(*timeSlider->bitmap, timeline_column_width, 0);
  }
  dc.SelectObject(wxNullBitmap);
  return picture;
}

void TimingCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.DrawBitmap(renderPicture(), 0, 0);
}

void TimingCanvas::OnEraseBackground(wxEraseEvent&) {}

// ---- Input ------------------------------------------------------------------

void TimingCanvas::OnChar(wxKeyEvent& event) { passKeyToHub(event); }

void TimingCanvas::OnMouseEvent(wxMouseEvent& event) {
  if (!scene) return;
  stopPlaybackOnPress(event);
  placeChildren();
  wxPoint p = CalcUnscrolledPosition(event.GetPosition());
  lastX = p.x;
  if (event.ButtonDClick(wxMOUSE_BTN_LEFT)) {
    uitracker.showTweenWindow();
  } else if (event.ButtonDown()) {
    // The timeline takes the keys from here on, as a click on any window
    // does. The ruler holds them for the grid: a panel with children (the
    // level column and the ruler) does not take the focus itself under GTK,
    // and both hand every key to the hub alike.
    if (timeSlider) timeSlider->SetFocus();
    if (!HasCapture()) CaptureMouse();
    grid.press(p.x, p.y);
    if (event.RightDown()) {
      // The menu takes the pointer; the press ends here.
      if (HasCapture()) ReleaseMouse();
      grid.release(p.x);
      Refresh(false);
      if (buttonPanel) buttonPanel->Refresh(false);
      runMenu(this, grid.contextMenu());
    }
  } else if (event.Dragging()) {
    grid.drag(p.x, p.y);
  } else if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    grid.release(p.x);
    updateSlider();
  } else {
    event.Skip();
    return;
  }
  Refresh(false);
  if (buttonPanel) buttonPanel->Refresh(false);
  if (timeSlider) timeSlider->Refresh(false);
}

void TimingCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) { grid.release(lastX); }

void TimingCanvas::afterCommand() {
  updateTimeline();
}

void TimingCanvas::addKeyToEnd(wxCommandEvent&) {
  grid.addKeyToEnd();
  afterCommand();
}
void TimingCanvas::showEditTweensWindow(wxCommandEvent&) { uitracker.showTweenWindow(); }
void TimingCanvas::copyFrame(wxCommandEvent&) { grid.copyFrame(); }
void TimingCanvas::deleteFrame(wxCommandEvent&) {
  grid.deleteFrame();
  afterCommand();
}
void TimingCanvas::pasteFrame(wxCommandEvent&) {
  grid.pasteFrame();
  afterCommand();
}
void TimingCanvas::tweenToKey(wxCommandEvent&) {
  grid.tweenToKey();
  afterCommand();
}
void TimingCanvas::insertTween(wxCommandEvent&) {
  grid.insertTween();
  afterCommand();
}
void TimingCanvas::insertMultiTween(wxCommandEvent&) {
  grid.insertMultiTween();
  afterCommand();
}
