// What the window manager made of a window, read from the X server: its
// titles and the rectangle of its frame (the window with the title bar and
// borders the window manager drew around it).
#pragma once

#include <string>

#include "desktop_session.h"

struct XFrame {
  int x = 0, y = 0, width = 0, height = 0;  // the whole frame, root coordinates
  int top = 0;  // height of the title bar and top border above the client area
  bool ok = false;
};

// The client window's place on the root window grown by the frame extents
// the window manager published (_NET_FRAME_EXTENTS).
XFrame xFrameOf(XWindowId window);
// A text property of the window as UTF-8 (WM_NAME or _NET_WM_NAME); "" when
// it is not set.
std::string xTextProperty(XWindowId window, const char* property);
