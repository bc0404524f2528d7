// The tool palette and the tool options panel windows.
#include "editor/ui/palette/tool_palette_window.h"

#include <wx/dcbuffer.h>

#include "editor/hub.h"
#include "editor/ui/controls/control_windows.h"
#include "render/ui_resources.h"

wxBEGIN_EVENT_TABLE(ModeToolPanel, wxPanel)
  EVT_PAINT(ModeToolPanel::OnPaint)
  EVT_ERASE_BACKGROUND(ModeToolPanel::OnEraseBackground)
  EVT_SIZE(ModeToolPanel::OnSize)
  EVT_BUTTON(73, ModeToolPanel::OnTool)
  EVT_BUTTON(74, ModeToolPanel::OnTool)
  EVT_BUTTON(75, ModeToolPanel::OnTool)
  EVT_BUTTON(76, ModeToolPanel::OnTool)
  EVT_BUTTON(77, ModeToolPanel::OnTool)
  EVT_BUTTON(78, ModeToolPanel::OnTool)
  EVT_BUTTON(79, ModeToolPanel::OnTool)
  EVT_BUTTON(80, ModeToolPanel::OnTool)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(ToolOptionPanel, wxPanel)
  EVT_PAINT(ToolOptionPanel::OnPaint)
  EVT_ERASE_BACKGROUND(ToolOptionPanel::OnEraseBackground)
  EVT_MOUSE_EVENTS(ToolOptionPanel::OnMouse)
  EVT_BUTTON(option_width, ToolOptionPanel::OnBrush)
  EVT_BUTTON(option_layers, ToolOptionPanel::OnLayer)
  EVT_BUTTON(option_zoom, ToolOptionPanel::OnZoomCntrl)
  EVT_BUTTON(option_zoom_in, ToolOptionPanel::OnZoomIn)
  EVT_BUTTON(option_zoom_out, ToolOptionPanel::OnZoomOut)
  EVT_CHECKBOX(option_onion, ToolOptionPanel::OnOnionCheck)
  EVT_CHECKBOX(option_camera, ToolOptionPanel::OnCameraCheck)
wxEND_EVENT_TABLE()

namespace {

constexpr long panel_style = wxTAB_TRAVERSAL | wxNO_BORDER;

// Bitmaps of the tool buttons, by row.
constexpr WXIcon::BitmapId row_bitmaps[tool_button_count] = {
    WXIcon::bmp_pencil, WXIcon::bmp_eraser, WXIcon::bmp_ink,      WXIcon::bmp_edit,
    WXIcon::bmp_paint,  WXIcon::bmp_motion, WXIcon::bmp_add_bone, WXIcon::bmp_edit_bone};

wxBitmap resourceBitmap(WXIcon::BitmapId id) { return wxicon ? wxicon->bitmaps[id] : wxBitmap(); }

void setLabelIfChanged(wxStaticText* text, const wxString& label) {
  if (text->GetLabel() != label) text->SetLabel(label);
}

ColorBox* swatch(wxWindow* parent, int unit, const Color& c, unsigned target) {
  return new ColorBox(parent, wxID_ANY, wxPoint(0, 45), wxSize(unit, unit), c.red, c.green, c.blue,
                      target);
}

}  // namespace

ModeToolPanel::ModeToolPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, panel_style, "panel") {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The palette's small font, taken by every caption made below, so the
  // captions fit the default palette width of 100 pixels.
  if (wxicon) SetFont(wxicon->font);
  for (int r = 0; r < tool_button_count; ++r) {
    const ToolRow& row = tool_rows[r];
    ZVBmpButton* button = new ZVBmpButton(this, cmd_tool_first + row.tool, resourceBitmap(row_bitmaps[r]),
                                          ButtonKind::toggle, wxPoint(0, rowHeight * r),
                                          wxSize(buttonWidth, rowHeight));
    toolButtons[row.tool] = button;
    toolCaptions[row.tool] = new wxStaticText(this, wxID_ANY, row.caption,
                                              wxPoint(buttonWidth + captionGapX, rowHeight * r + captionGapY));
  }
  optionPanel = new ToolOptionPanel(this, wxPoint(0, 140));
  updateButtons();
}

void ModeToolPanel::updateButtons() {
  for (int tool = 0; tool < tool_button_count; ++tool)
    toolButtons[tool]->SetToolTip(wxString::FromUTF8(toolTip(tool).c_str()));
  PaletteLayout layout = paletteLayout(uitracker.currTool);
  for (int tool = 0; tool < tool_button_count; ++tool) toolButtons[tool]->setPressed(layout.pressed[tool]);
  for (int tool = tool_add_bones; tool <= tool_joints; ++tool) {
    toolButtons[tool]->Show(layout.motionRows);
    toolCaptions[tool]->Show(layout.motionRows);
  }
  if (layout.optionPanelY != optionPanelY) {
    optionPanel->Move(0, layout.optionPanelY);
    optionPanelY = layout.optionPanelY;
  }
  optionPanel->refreshFromHub();
  Refresh(false);
}

void ModeToolPanel::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.DrawRectangle(GetClientRect());
}

void ModeToolPanel::OnEraseBackground(wxEraseEvent&) {}

void ModeToolPanel::OnSize(wxSizeEvent& event) {
  // The status text is wrapped to the palette's width.
  if (optionPanel) {
    optionPanel->fitCaptions();
    optionPanel->wrapStatus();
  }
  event.Skip();
}

void ModeToolPanel::OnTool(wxCommandEvent& event) {
  chooseTool(event.GetId());
  // The hub asks the main window to refresh the palette; without one the
  // palette brings itself up to date.
  if (!uitracker.windows) updateButtons();
}

ToolOptionPanel::ToolOptionPanel(wxWindow* parent, const wxPoint& pos)
    : wxPanel(parent, wxID_ANY, pos, wxSize(150, 200), panel_style, "panel") {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (wxicon) SetFont(wxicon->font);
  SetSize(150, 230);
  new wxStaticText(this, wxID_ANY, "Options:", wxPoint(5, 10));
  new ZVBmpButton(this, option_width, resourceBitmap(WXIcon::bmp_brush_size), ButtonKind::push,
                  wxPoint(0, 25), wxSize(unit, unit));
  sizeCaption = new wxStaticText(this, wxID_ANY, "ink size", wxPoint(unit + 2, 30));
  inkSwatch = swatch(this, unit, uitracker.inkColor, color_target_ink);
  paintSwatch = swatch(this, unit, uitracker.paintColor, color_target_paint);
  pencilSwatch = swatch(this, unit, uitracker.pencilColor, color_target_pencil);
  colorCaption = new wxStaticText(this, wxID_ANY, "paint color", wxPoint(unit + 2, 50));
  new ZVBmpButton(this, option_zoom, resourceBitmap(WXIcon::bmp_mag), ButtonKind::push,
                  wxPoint(0, 65), wxSize(unit, unit));
  new wxStaticText(this, wxID_ANY, "zoom", wxPoint(32, 70));
  new ZVBmpButton(this, option_zoom_in, resourceBitmap(WXIcon::bmp_small_plus), ButtonKind::push,
                  wxPoint(unit, 65), wxSize(unit / 2, unit / 2), wxNO_BORDER);
  new ZVBmpButton(this, option_zoom_out, resourceBitmap(WXIcon::bmp_small_minus), ButtonKind::push,
                  wxPoint(unit, 75), wxSize(unit / 2, unit / 2), wxNO_BORDER);
  new ZVBmpButton(this, option_layers, resourceBitmap(WXIcon::bmp_layers), ButtonKind::push,
                  wxPoint(0, 85), wxSize(unit, unit));
  new wxStaticText(this, wxID_ANY, "layers", wxPoint(unit + 2, 90));
  onionCheck = new wxCheckBox(this, option_onion, "onion skin", wxPoint(5, 110));
  onionCheck->SetToolTip("Enable or disable onion skinning");
  cameraCheck = new wxCheckBox(this, option_camera, "camera view", wxPoint(5, 130));
  cameraCheck->SetToolTip("Look through the camera");
  statusLine = new wxStaticText(this, wxID_ANY, " ", wxPoint(5, 150));
  refreshFromHub();
}

void ToolOptionPanel::setStatusText(const char* text) {
  statusText = text ? text : "";
  wrapStatus();
}

void ToolOptionPanel::wrapStatus() {
  // The part of the line the palette shows: from the line's left edge to the
  // palette's right edge, less a small margin.
  constexpr int margin = 3;
  int width = GetParent()->GetClientSize().x - GetPosition().x - statusLine->GetPosition().x;
  auto measure = [this](const std::string& piece) {
    return statusLine->GetTextExtent(wxString::FromUTF8(piece)).x;
  };
  std::string shown = statusText;
  if (width > margin) shown = wrapToWidth(statusText, width - margin, measure);
  setLabelIfChanged(statusLine, wxString::FromUTF8(shown));
  // The panel grows down to hold every line.
  int needed = statusLine->GetPosition().y + statusLine->GetBestSize().y + margin;
  if (GetSize().y < needed) SetSize(GetSize().x, needed);
}

void ToolOptionPanel::fitCaptions() {
  constexpr int margin = 2;
  int right = GetParent()->GetClientSize().x - GetPosition().x - margin;
  const std::initializer_list<wxWindow*> captions = {sizeCaption, colorCaption, onionCheck,
                                                     cameraCheck};
  // Fitting measures each caption in several sizes, and the hub refreshes the
  // panel at every tool change (an opened scene makes each of its pencil
  // levels current in turn): captions fitted to the same width stay.
  wxString labels;
  for (wxWindow* caption : captions) labels << caption->GetLabel() << '\n';
  if (right == fittedRight && labels == fittedLabels) return;
  for (wxWindow* caption : captions)
    fitLabelFont(caption, GetFont(), right - caption->GetPosition().x);
  fittedRight = right;
  fittedLabels = labels;
}

void ToolOptionPanel::refreshFromHub() {
  setLabelIfChanged(sizeCaption, wxString::FromUTF8(::sizeCaption().c_str()));
  SwatchKind kind = swatchForTool(uitracker.currTool);
  setLabelIfChanged(colorCaption, ::colorCaption(kind));
  fitCaptions();
  ColorBox* shown = kind == SwatchKind::pencil ? pencilSwatch : kind == SwatchKind::ink ? inkSwatch : paintSwatch;
  const Color& c = kind == SwatchKind::pencil ? uitracker.pencilColor
                   : kind == SwatchKind::ink  ? uitracker.inkColor
                                              : uitracker.paintColor;
  for (ColorBox* box : {inkSwatch, paintSwatch, pencilSwatch})
    if (box->IsShown() != (box == shown)) box->Show(box == shown);
  wxColour colour(c.red, c.green, c.blue);
  if (shown->GetBackgroundColour() != colour) {
    shown->SetBackgroundColour(colour);
    shown->Refresh();
  }
  bool onion = (uitracker.dispFlags & disp_onion_skin) != 0;
  bool camera = (uitracker.dispFlags & disp_through_camera) != 0;
  if (onionCheck->GetValue() != onion) onionCheck->SetValue(onion);
  if (cameraCheck->GetValue() != camera) cameraCheck->SetValue(camera);
  Refresh(false);
}

void ToolOptionPanel::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  wxSize size = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
  if (wxicon) dc.SetFont(wxicon->font);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(5, 5, size.GetWidth() - 5, 5);
}

void ToolOptionPanel::OnEraseBackground(wxEraseEvent&) {}

void ToolOptionPanel::OnMouse(wxMouseEvent&) {}

void ToolOptionPanel::OnBrush(wxCommandEvent&) { optionCommand(option_width, false); }
void ToolOptionPanel::OnLayer(wxCommandEvent&) { optionCommand(option_layers, false); }
void ToolOptionPanel::OnZoomCntrl(wxCommandEvent&) { optionCommand(option_zoom, false); }
void ToolOptionPanel::OnZoomIn(wxCommandEvent&) { optionCommand(option_zoom_in, false); }
void ToolOptionPanel::OnZoomOut(wxCommandEvent&) { optionCommand(option_zoom_out, false); }
void ToolOptionPanel::OnOnionCheck(wxCommandEvent& event) {
  optionCommand(option_onion, event.IsChecked());
}
void ToolOptionPanel::OnCameraCheck(wxCommandEvent& event) {
  optionCommand(option_camera, event.IsChecked());
}
