// The colour swatch: a press opens the colour picker popup through the hub,
// then the swatch shows the colour its target now holds.
#include "editor/hub.h"
#include "editor/ui/controls/control_windows.h"

wxBEGIN_EVENT_TABLE(ColorBox, wxWindow)
  EVT_MOUSE_EVENTS(ColorBox::OnMouseEvent)
wxEND_EVENT_TABLE()

namespace {

// The setting colour a target word names; pickedColor for none.
const Color& targetColor(unsigned target) {
  if (target & color_target_pencil) return uitracker.pencilColor;
  if (target & color_target_ink) return uitracker.inkColor;
  if (target & color_target_paint) return uitracker.paintColor;
  return uitracker.pickedColor;
}

}  // namespace

ColorBox::ColorBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   int red, int green, int blue, unsigned target)
    : wxWindow(parent, id, pos, size, wxSUNKEN_BORDER), colorTarget(target) {
  SetBackgroundColour(wxColour(red, green, blue));
  Show();
}

void ColorBox::OnMouseEvent(wxMouseEvent& event) {
  if (!event.ButtonDown()) return;
  wxPoint screen = ClientToScreen(event.GetPosition());
  uitracker.popupColor(screen.x, screen.y, colorTarget);
  // The colour the target holds now: a popup closed without a pick leaves it
  // as it was, whatever was picked elsewhere before.
  const Color& shown = targetColor(colorTarget);
  SetBackgroundColour(wxColour(shown.red, shown.green, shown.blue));
  Refresh();
}
