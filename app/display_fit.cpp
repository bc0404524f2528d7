#include "app/display_fit.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

wxRect fitInside(const wxRect& window, const wxRect& area) {
  wxRect fitted = window;
  fitted.width = std::min(window.width, area.width);
  fitted.height = std::min(window.height, area.height);
  fitted.x = std::clamp(window.x, area.x, area.x + area.width - fitted.width);
  fitted.y = std::clamp(window.y, area.y, area.y + area.height - fitted.height);
  return fitted;
}

void keepOnDisplay(wxWindow* window) {
  if (!window) return;
  int index = wxDisplay::GetFromWindow(window);
  wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
  wxRect now = window->GetRect();
  wxRect fitted = fitInside(now, display.GetClientArea());
  if (fitted != now) window->SetSize(fitted);
}
