// The edit canvas as the rest of the program sees it: its view of the scene,
// the tool events its mouse handling produces, the dispatch to the tools and
// the tools themselves. The toolkit windows (EditWindow, EditGLCanvas) are
// declared in edit_window.h of the toolkit library.
#pragma once

#include "editor/canvas/canvas_view.h"
#include "editor/canvas/shape_menu.h"
#include "editor/canvas/tablet.h"
#include "editor/canvas/tool_canvas.h"
#include "editor/canvas/tool_event.h"
#include "editor/tools/tools.h"
