// Pen pressure on GTK 3: the widget's generic "event" signal arrives before
// the specific signals the toolkit handles, so each motion, press and release
// is seen here first and its pressure axis recorded (tablet.h). The gdk, gtk
// and gobject functions are looked up in the running process (the toolkit has
// loaded them), so no GTK development headers are needed.
#include "editor/canvas/tablet.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/gtk_function.h"

namespace {

// GdkEventType and GdkAxisUse values of GTK 3.
constexpr int gdk_motion_notify = 3;
constexpr int gdk_button_press = 4;
constexpr int gdk_2button_press = 5;
constexpr int gdk_3button_press = 6;
constexpr int gdk_button_release = 7;
constexpr int gdk_axis_pressure = 3;

using GetEventType = int (*)(const void* event);
using GetAxis = int (*)(const void* event, int axis, double* value);
using WidgetGetWindow = void* (*)(void* widget);
using SetEventCompression = void (*)(void* gdkWindow, int compress);
using SignalConnectData = unsigned long (*)(void* instance, const char* signal, void (*handler)(),
                                            void* data, void* destroy, int flags);
using WidgetRealizeCallback = void (*)(void* widget, void* data);

GetEventType get_event_type = nullptr;
GetAxis get_axis = nullptr;
WidgetGetWindow widget_get_window = nullptr;
SetEventCompression set_event_compression = nullptr;
SignalConnectData signal_connect_data = nullptr;

template <typename F>
bool lookUp(F* out, const char* name) {
  *out = gtkFunction<F>(name);
  return *out != nullptr;
}

bool lookUpAll() {
  static const bool found =
      lookUp(&get_event_type, "gdk_event_get_event_type") &&
      lookUp(&get_axis, "gdk_event_get_axis") &&
      lookUp(&widget_get_window, "gtk_widget_get_window") &&
      lookUp(&set_event_compression, "gdk_window_set_event_compression") &&
      lookUp(&signal_connect_data, "g_signal_connect_data");
  return found;
}

// "event" handler: records the pressure of motions, presses and releases and
// lets the event go on (returns FALSE).
int onEvent(void* /*widget*/, void* event, void* /*data*/) {
  int type = get_event_type(event);
  if (type == gdk_motion_notify || type == gdk_button_press || type == gdk_2button_press ||
      type == gdk_3button_press || type == gdk_button_release) {
    double p = 1.0;
    bool has = get_axis(event, gdk_axis_pressure, &p) != 0;
    tabletRecord(has, p);
  }
  return 0;
}

// Motion samples are merged by default; a pen needs every one.
void onRealize(void* widget, void* /*data*/) {
  if (void* w = widget_get_window(widget)) set_event_compression(w, 0);
}

}  // namespace

bool tabletInstall(wxWindow* window) {
  if (!window || !lookUpAll()) return false;
  void* widget = window->GetHandle();
  if (!widget) return false;
  signal_connect_data(widget, "event", reinterpret_cast<void (*)()>(&onEvent), nullptr, nullptr,
                      0);
  if (void* w = widget_get_window(widget)) {
    set_event_compression(w, 0);
  } else {
    signal_connect_data(widget, "realize", reinterpret_cast<void (*)()>(&onRealize), nullptr,
                        nullptr, 0);
  }
  return true;
}
