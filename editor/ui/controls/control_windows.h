// The small custom controls: the colour swatch (ColorBox), the bitmap button
// (ZVBmpButton) and the colour picker popup (PopupColorWindow). Their states
// and the pick live in editor/controls/controls.h.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/window.h>

#include "editor/controls/controls.h"

class ColorBox : public wxWindow {
public:
  unsigned colorTarget;  // the colour a pick also sets (color_target_*); 0: only pickedColor

  ColorBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
           int red, int green, int blue, unsigned target);

  void OnMouseEvent(wxMouseEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};

// A button that draws its bitmap on a face of the system's button colours and
// sends the button-clicked command at every press.
class ZVBmpButton : public wxControl {
public:
  BmpButtonState state;
  wxBitmap bitmap;
  int bitmapX, bitmapY;

  ZVBmpButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, ButtonKind kind,
              const wxPoint& pos, const wxSize& size, long style = wxBORDER_NONE);

  bool Enable(bool enable = true) override;
  void setPressed(bool pressed);
  // Draws the button's face into dc at its client size.
  void render(wxDC& dc);

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnMouseEvent(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
  wxSize DoGetBestClientSize() const override;
  wxDECLARE_EVENT_TABLE();
};

class PopupColorWindow : public wxDialog {
public:
  ColorPicker picker;
  wxBitmap* paletteBitmap = nullptr;  // owned

  explicit PopupColorWindow(wxWindow* parent);
  ~PopupColorWindow() override;

  // Places the popup at the screen point (x, y) and runs it modally for the
  // target word until a pick or a press outside it.
  void run(int x, int y, unsigned target);
  // Draws the palette and the marker into dc.
  void render(wxDC& dc);

  void OnPaintEvent(wxPaintEvent& event);
  void OnMouseEvent(wxMouseEvent& event);
  void OnShow(wxShowEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
  bool grabbed_ = false;  // the capture was taken while the popup was on screen
  void finish();
  wxDECLARE_EVENT_TABLE();
};

// Gives `label` the largest size of `font`, from its own size down to 6
// points, at which its text fits `width` pixels; the smallest when none does.
// Narrow panels keep their captions whole where the desktop's font is wide.
void fitLabelFont(wxWindow* label, const wxFont& font, int width);
