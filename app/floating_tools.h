// What the two button windows share: their frame style, the panel size and
// the 20 x 20 picture buttons in one row.
#pragma once

#include <wx/frame.h>
#include <wx/sizer.h>

#include "editor/ui/controls/control_windows.h"
#include "render/ui_resources.h"

constexpr long floating_tool_style = (wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)) |
                                     wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                                     wxFRAME_NO_TASKBAR;
constexpr int tool_panel_width = 120, tool_panel_height = 40;
constexpr int tool_button_size = 20;

// The resources' picture, or an empty one before the resources exist.
inline wxBitmap toolBitmap(WXIcon::BitmapId id) {
  if (!wxicon) return wxBitmap(tool_button_size, tool_button_size);
  return wxicon->bitmaps[id];
}

// The push button at slot `index` (x = 20 * index, y = 0) with its tool tip.
inline ZVBmpButton* makeToolButton(wxWindow* parent, int index, int id, WXIcon::BitmapId bitmap,
                                   const char* tip) {
  auto* button = new ZVBmpButton(parent, id, toolBitmap(bitmap), ButtonKind::push,
                                 wxPoint(index * tool_button_size, 0),
                                 wxSize(tool_button_size, tool_button_size));
  button->SetToolTip(tip);
  return button;
}

// Shows another of the resources' pictures on the button.
inline void setToolBitmap(ZVBmpButton* button, WXIcon::BitmapId bitmap) {
  button->bitmap = toolBitmap(bitmap);
  button->Refresh(false);
}

// Holds `panel` in a vertical sizer, sets the small icon and fits the frame.
inline void fitToolFrame(wxFrame* frame, wxWindow* panel) {
  if (wxicon) frame->SetIcon(wxicon->icons[0]);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(panel);
  frame->SetSizer(sizer);
  sizer->SetSizeHints(frame);
  frame->Fit();
}
