// Floating windows on the visible display: a placement from the settings
// file or the defaults can reach past its edges.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// `window` moved (and, when larger, shrunk) so that it lies inside `area`.
wxRect fitInside(const wxRect& window, const wxRect& area);

// Moves a top-level window onto the visible area of its display (the work
// area, less the desktop's panels).
void keepOnDisplay(wxWindow* window);
