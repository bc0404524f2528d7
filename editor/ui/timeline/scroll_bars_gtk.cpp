// Scroll bars that take their own room on GTK 3. GTK 3.16 and later draw the
// bars of a scrolled window as overlay indicators that show only while the
// pointer moves over them, so a pane whose rows run past its bottom edge
// looks as if it could not scroll. The gtk functions are looked up in the
// running process (the toolkit has loaded them), as for the tablet.
#include "editor/ui/gtk_function.h"
#include "editor/ui/timeline/timeline_draw.h"

namespace {

using GetType = unsigned long (*)();
using InstanceIsA = int (*)(void* instance, unsigned long type);
using SetOverlayScrolling = void (*)(void* scrolledWindow, int overlay);

}  // namespace

bool useClassicScrollBars(wxWindow* window) {
  static const auto scrolled_type = gtkFunction<GetType>("gtk_scrolled_window_get_type");
  static const auto is_a = gtkFunction<InstanceIsA>("g_type_check_instance_is_a");
  static const auto set_overlay =
      gtkFunction<SetOverlayScrolling>("gtk_scrolled_window_set_overlay_scrolling");
  if (!window || !scrolled_type || !is_a || !set_overlay) return false;
  void* widget = window->GetHandle();
  // Only a window made with scroll bars is a GtkScrolledWindow.
  if (!widget || !is_a(widget, scrolled_type())) return false;
  set_overlay(widget, 0);
  return true;
}
