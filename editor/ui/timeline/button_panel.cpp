// The timeline's level column window: paints one row per level (toggles,
// colour swatch, name), keeps the tool tip, and hands presses, drags and the
// level commands to LevelColumn.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <vector>

#include "editor/hub.h"
#include "editor/ui/timeline/timeline_draw.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "geometry/flags.h"
#include "geometry/names.h"
#include "model/scene.h"
#include "render/ui_resources.h"

wxBEGIN_EVENT_TABLE(ButtonPanel, wxPanel)
  EVT_MENU(cmd_center_camera, ButtonPanel::centerCamera)
  EVT_MENU(cmd_rename_level, ButtonPanel::changeObjectName)
  EVT_MENU(cmd_duplicate_level, ButtonPanel::copyObject)
  EVT_MENU(cmd_delete_level, ButtonPanel::deleteObject)
  EVT_MENU(cmd_load_image, ButtonPanel::loadImage)
  EVT_MENU(cmd_save_level, ButtonPanel::saveObjectAs)
  EVT_PAINT(ButtonPanel::OnPaint)
  EVT_ERASE_BACKGROUND(ButtonPanel::OnEraseBackground)
  EVT_MOUSE_EVENTS(ButtonPanel::OnMouseEvent)
  EVT_MOUSE_CAPTURE_LOST(ButtonPanel::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {

void drawIcon(wxDC& dc, WXIcon::BitmapId id, int x, int y) {
  if (wxicon && wxicon->bitmaps[id].IsOk()) dc.DrawBitmap(wxicon->bitmaps[id], x, y, true);
}

}  // namespace

ButtonPanel::ButtonPanel(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                         TimingCanvas* canvas)
    : wxPanel(parent, wxID_ANY, pos, size), parentWindow(parent), canvas(canvas) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  bitmap = new wxBitmap(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()));
}

ButtonPanel::~ButtonPanel() { delete bitmap; }

void ButtonPanel::renderBmp() {
  wxSize size = GetClientSize();
  // The new bitmap first: one that cannot be had leaves the old one owned.
  wxBitmap* fresh = new wxBitmap(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()));
  delete bitmap;
  bitmap = fresh;
  wxMemoryDC dc(*bitmap);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (!scene) return;
  if (wxicon) dc.SetFont(wxicon->font);
  // The window shows the column from the scroll origin's y down (column y
  // 16 k is window y 16 k - origin y): only the rows in view are drawn.
  int top = canvas->scrollOrigin().y;
  int n = static_cast<int>(scene->levels.size());
  TimelineSpan span = canvas->spanInView();
  for (int k = span.firstRow; k < span.endRow; ++k) {
    ZVBaseObject* level = scene->levels[k];
    int y = timeline_row_height * k - top;
    if (level == scene->currObject) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(wxColour(150, 150, 250)));
      dc.DrawRectangle(0, y, timeline_column_width, timeline_row_height);
    }
    if (level->kind == level_kind_camera) {
      drawIcon(dc, WXIcon::bmp_camera, 0, y);
    } else {
      drawIcon(dc, (level->flags & flag_hidden) ? WXIcon::bmp_eyeclosed : WXIcon::bmp_eyeopen, 0, y);
      drawIcon(dc, (level->flags & flag_locked) ? WXIcon::bmp_locked : WXIcon::bmp_unlocked, 16, y);
    }
    wxColour colour = levelColour(level->id);
    dc.SetPen(wxPen(colour));
    dc.SetBrush((level->flags & flag_simplified) ? *wxTRANSPARENT_BRUSH : wxBrush(colour));
    dc.DrawRectangle(34, y + 2, 12, 12);
    std::vector<char> shown(level->name.begin(), level->name.end());
    shown.push_back('\0');
    revertName(shown.data());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(wxString::FromUTF8(shown.data()), 52, y + 2);
  }
  if (timeline_state.dragType == timeline_drag_level) {
    int y = timeline_row_height * n - 1 - top;
    for (int k = 0; k < n; ++k)
      if (scene->levels[k] == column.dropTarget) y = timeline_row_height * k - top;
    dc.SetPen(*wxRED_PEN);
    dc.DrawLine(0, y, timeline_column_width, y);
  }
  dc.SelectObject(wxNullBitmap);
}

void ButtonPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  renderBmp();
  dc.DrawBitmap(*bitmap, 0, 0);
}

void ButtonPanel::OnEraseBackground(wxEraseEvent&) {}

void ButtonPanel::OnMouseEvent(wxMouseEvent& event) {
  if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
    canvas->scrollRowsByWheel(event);  // the column scrolls with the grid's rows
    return;
  }
  if (!scene) return;
  // Column coordinates: the window shows the column from the scroll origin's y.
  int x = event.GetX();
  int y = event.GetY() + canvas->scrollOrigin().y;
  stopPlaybackOnPress(event);
  std::string newTip = column.tipAt(x, y);
  if (newTip != tip) {
    tip = newTip;
    if (tip.empty())
      UnsetToolTip();
    else
      SetToolTip(wxString::FromUTF8(tip.c_str()));
  }
  if (event.LeftDClick()) {
    if (column.doubleClick(x, y)) afterCommand();
    return;
  }
  if (event.ButtonDown()) {
    if (!HasCapture()) CaptureMouse();
    if (column.press(x, y, event.RightDown()) == LevelColumn::PressResult::menu) {
      if (HasCapture()) ReleaseMouse();
      column.release();
      Refresh(false);
      canvas->Refresh(false);
      // The tip would stay drawn over the menu's first item: it is taken
      // away while the menu is up and set again by the next motion.
      hideTip();
      runMenu(this, column.contextMenu());
      return;
    }
  } else if (event.Dragging()) {
    if (!column.drag(x, y)) return;
  } else if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    column.release();
  } else {
    return;
  }
  Refresh(false);
  canvas->Refresh(false);
}

void ButtonPanel::hideTip() {
  tip.clear();
  UnsetToolTip();
}

void ButtonPanel::OnCaptureLost(wxMouseCaptureLostEvent&) {
  column.release();
  Refresh(false);
}

void ButtonPanel::afterCommand() {
  canvas->updateTimeline();
  Refresh(false);
}

void ButtonPanel::saveObjectAs(wxCommandEvent&) { column.saveObjectAs(); }
void ButtonPanel::centerCamera(wxCommandEvent&) { column.centerCamera(); }
void ButtonPanel::changeObjectName(wxCommandEvent&) {
  column.changeObjectName();
  afterCommand();
}
void ButtonPanel::copyObject(wxCommandEvent&) {
  column.copyObject();
  afterCommand();
}
void ButtonPanel::deleteObject(wxCommandEvent&) {
  column.deleteObject();
  afterCommand();
}
void ButtonPanel::loadImage(wxCommandEvent&) {
  column.loadImage();
  afterCommand();
}
