// The pencil and ink width pickers: floating tool windows with two spin
// controls for the widths at light and full pressure and a preview of the
// stroke; the ink picker also switches the automatic line width and lets the
// taper marks be dragged. The edits live in editor/pickers/width_pickers.h.
#pragma once

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "editor/pickers/width_pickers.h"

class WidthPicker : public wxFrame {
public:
  wxStaticText* smallLabel = nullptr;
  wxSpinCtrl* smallSpin = nullptr;
  wxStaticText* largeLabel = nullptr;
  wxSpinCtrl* largeSpin = nullptr;
  int markSize = taper_mark_size;
  int draggedMark = -1;  // taper mark being dragged: 1 start, 2 end, -1 none
  int previewTop;        // top of the preview, below the controls

  // Lays the controls out and reloads the spins.
  void layout();
  // Sets both spins from the widths the picker edits.
  void reloadSpins();
  // Draws the preview into dc at the client size.
  void render(wxDC& dc);

  void OnClose(wxCloseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnSmallSpin(wxSpinEvent& event);
  void OnLargeSpin(wxSpinEvent& event);
  void OnSmallSpinText(wxCommandEvent& event);
  void OnLargeSpinText(wxCommandEvent& event);

protected:
  WidthPicker(wxWindow* parent, const char* title, WidthPickerKind kind, int smallId, int largeId,
              int x, int y, int w, int h);
  WidthPickerKind kind;
  int controlsY = 5;  // top of the labels and spins

private:
  void afterEdit();
  wxDECLARE_EVENT_TABLE();
};

class PencilPicker : public WidthPicker {
public:
  PencilPicker(wxWindow* parent, int x, int y, int w, int h);
};

class BrushPicker : public WidthPicker {
public:
  wxCheckBox* taperBox = nullptr;

  BrushPicker(wxWindow* parent, int x, int y, int w, int h);

  int getTaperMark(int x, int y);
  void setTaperMark(int mark, int x, int y);

  void OnTaperCheck(wxCommandEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};

// Command ids of the pickers' controls.
constexpr int id_ink_small_spin = 0;
constexpr int id_taper_check = 1;
constexpr int id_ink_large_spin = 2;
constexpr int id_pencil_small_spin = 3;
constexpr int id_pencil_large_spin = 4;
