#include "x_frames.h"

// After every other header: the X headers define None, Bool and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One connection for the test's questions, kept for the run.
Display* display() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

}  // namespace

XFrame xFrameOf(XWindowId window) {
  XFrame frame;
  Display* d = display();
  if (!d || !window) return frame;
  XSync(d, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return frame;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  long extents[4] = {0, 0, 0, 0};  // left, right, top, bottom
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                         XA_CARDINAL, &actual, &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 4) {
    auto* items = reinterpret_cast<long*>(data);
    for (int i = 0; i < 4; i++) extents[i] = items[i];
  }
  if (data) XFree(data);
  frame.x = x - static_cast<int>(extents[0]);
  frame.y = y - static_cast<int>(extents[2]);
  frame.width = attributes.width + static_cast<int>(extents[0] + extents[1]);
  frame.height = attributes.height + static_cast<int>(extents[2] + extents[3]);
  frame.top = static_cast<int>(extents[2]);
  frame.ok = true;
  return frame;
}

std::string xTextProperty(XWindowId window, const char* property) {
  Display* d = display();
  if (!d || !window) return "";
  XSync(d, False);
  XTextProperty text;
  std::string out;
  if (XGetTextProperty(d, window, &text, XInternAtom(d, property, False)) && text.value) {
    out.assign(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
  }
  return out;
}
