// Floating windows on the visible display: a placement from the settings
// file or the defaults can reach past its edges.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// `window` made to lie inside `area`: the part past the right and bottom
// edges is first given up, down to `smallest` (a window that cannot be
// resized passes its own size), then the window is moved; a window larger
// than the area is cut to it.
wxRect fitInside(const wxRect& window, const wxRect& area, const wxSize& smallest);

// Fits a top-level window onto the visible area of its display (the work
// area, less the desktop's panels). A resizable window keeps its place and
// gives up height or width first, so that it does not slide over the
// windows placed beside it.
void keepOnDisplay(wxWindow* window);
