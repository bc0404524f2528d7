// The tool palette (ModeToolPanel): eight tool buttons with captions and,
// below them, the tool options panel (ToolOptionPanel) with the width button
// and read-out, the colour swatch of the current tool, the zoom and layers
// buttons, the onion-skin and camera check boxes and the status line. The
// logic lives in editor/palette/tool_palette.h.
#pragma once

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <string>

#include "editor/palette/tool_palette.h"

class ColorBox;
class ZVBmpButton;
class ToolOptionPanel;

class ModeToolPanel : public wxPanel {
public:
  int rowHeight = palette_row_height;
  int buttonWidth = 20;
  int captionGapX = 2;
  int captionGapY = 2;
  ToolOptionPanel* optionPanel = nullptr;
  ZVBmpButton* toolButtons[tool_button_count] = {};  // by tool number
  wxStaticText* toolCaptions[tool_button_count] = {};

  explicit ModeToolPanel(wxWindow* parent);

  // Tips, pressed buttons, the motion rows and the options panel's place
  // from the hub; then the options panel's read-outs.
  void updateButtons();

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnTool(wxCommandEvent& event);

private:
  int optionPanelY = -1;  // where the options panel was last put; -1 not yet
  wxDECLARE_EVENT_TABLE();
};

class ToolOptionPanel : public wxPanel {
public:
  wxCheckBox* onionCheck = nullptr;
  wxCheckBox* cameraCheck = nullptr;
  ColorBox* inkSwatch = nullptr;
  ColorBox* paintSwatch = nullptr;
  ColorBox* pencilSwatch = nullptr;
  wxStaticText* colorCaption = nullptr;
  wxStaticText* sizeCaption = nullptr;
  wxStaticText* statusLine = nullptr;
  std::string statusText;  // the last status text; the line shows it wrapped
  int unit = 20;
  // The width and labels the captions were last fitted to (-1: not yet).
  int fittedRight = -1;
  wxString fittedLabels;

  ToolOptionPanel(wxWindow* parent, const wxPoint& pos);

  void setStatusText(const char* text);
  // Shows the status text broken into lines that fit the palette's width.
  void wrapStatus();
  // Each caption and check box in the largest size of the palette's font that
  // fits the palette's width.
  void fitCaptions();
  // Read-outs, the swatch of the current tool and the check boxes from the
  // hub; labels are set only when they change.
  void refreshFromHub();

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnBrush(wxCommandEvent& event);
  void OnLayer(wxCommandEvent& event);
  void OnZoomCntrl(wxCommandEvent& event);
  void OnZoomIn(wxCommandEvent& event);
  void OnZoomOut(wxCommandEvent& event);
  void OnOnionCheck(wxCommandEvent& event);
  void OnCameraCheck(wxCommandEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};
