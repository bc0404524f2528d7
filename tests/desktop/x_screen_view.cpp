#include "desktop_session.h"

// After every other header: the X headers define None, Bool and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace {

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

}  // namespace

XWindowId xWindowOf(wxWindow* window) {
  using GetWindow = void* (*)(void*);
  using GetXid = unsigned long (*)(void*);
  static auto get_window =
      reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static auto get_xid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  if (!window || !get_window || !get_xid) return 0;
  void* gdk = get_window(window->GetHandle());
  return gdk ? get_xid(gdk) : 0;
}

XScreenView::XScreenView() : display_(XOpenDisplay(nullptr)) {}

XScreenView::~XScreenView() {
  if (display_) XCloseDisplay(asDisplay(display_));
}

std::vector<XWindowId> XScreenView::stacking() {
  return list(DefaultRootWindow(asDisplay(display_)), "_NET_CLIENT_LIST_STACKING", false);
}

int XScreenView::stackIndex(XWindowId window) {
  std::vector<XWindowId> all = stacking();
  for (size_t i = 0; i < all.size(); i++)
    if (all[i] == window) return static_cast<int>(i);
  return -1;
}

XWindowId XScreenView::transientFor(XWindowId window) {
  Window parent = 0;
  if (!XGetTransientForHint(asDisplay(display_), window, &parent)) return 0;
  return parent;
}

std::string XScreenView::name(XWindowId window) {
  char* text = nullptr;
  std::string out;
  if (XFetchName(asDisplay(display_), window, &text) && text) out = text;
  if (text) XFree(text);
  return out;
}

bool XScreenView::hasState(XWindowId window, const char* state) {
  Atom wanted = XInternAtom(asDisplay(display_), state, False);
  for (XWindowId atom : list(window, "_NET_WM_STATE", true))
    if (atom == wanted) return true;
  return false;
}

std::vector<XWindowId> XScreenView::shownOfType(const char* type) {
  Display* display = asDisplay(display_);
  std::vector<XWindowId> out;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XSync(display, False);
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return out;
  Atom wanted = XInternAtom(display, type, False);
  for (unsigned i = 0; i < count; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    for (XWindowId atom : list(children[i], "_NET_WM_WINDOW_TYPE", true))
      if (atom == wanted) out.push_back(children[i]);
  }
  if (children) XFree(children);
  return out;
}

std::vector<XWindowId> XScreenView::list(XWindowId window, const char* property, bool atoms) {
  Display* display = asDisplay(display_);
  std::vector<XWindowId> out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XSync(display, False);
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False,
                         atoms ? XA_ATOM : XA_WINDOW, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}
