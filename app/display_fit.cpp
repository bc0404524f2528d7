#include "app/display_fit.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// Less than this a resizable window is not made.
constexpr int smallest_side = 100;

int fitSide(int start, int length, int areaStart, int areaLength, int smallest) {
  int room = areaStart + areaLength - std::max(start, areaStart);
  if (length > room) length = std::max(room, std::min(smallest, length));
  return std::min(length, areaLength);
}

}  // namespace

wxRect fitInside(const wxRect& window, const wxRect& area, const wxSize& smallest) {
  wxRect fitted = window;
  fitted.width = fitSide(window.x, window.width, area.x, area.width, smallest.x);
  fitted.height = fitSide(window.y, window.height, area.y, area.height, smallest.y);
  fitted.x = std::clamp(window.x, area.x, area.x + area.width - fitted.width);
  fitted.y = std::clamp(window.y, area.y, area.y + area.height - fitted.height);
  return fitted;
}

void keepOnDisplay(wxWindow* window) {
  if (!window) return;
  int index = wxDisplay::GetFromWindow(window);
  wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
  wxRect now = window->GetRect();
  wxSize smallest = now.GetSize();
  if (window->HasFlag(wxRESIZE_BORDER))
    smallest = wxSize(std::min(now.width, smallest_side), std::min(now.height, smallest_side));
  wxRect fitted = fitInside(now, display.GetClientArea(), smallest);
  if (fitted != now) window->SetSize(fitted);
}
