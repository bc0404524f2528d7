// The main window's first show under a window manager.
//
// Under a window manager that reports frame extents, the toolkit shows a new
// top-level window in two steps: it realizes the window with a stand-in
// allocation of 2 x 1 pixels, waits for the extents and only then gives it its
// size. The children are laid out at that stand-in size in between, smaller
// than the menu bar and the scroll bars can be (GTK complains on the terminal
// about each of them), and the frame reports a size event of a few pixels.
// An allocation of the frame's intended size, set before the first show,
// keeps the toolkit from using the stand-in; the window manager's size
// replaces it as usual.
//
// A window manager takes a newly shown window on a little later. A modal
// window shown in between (the splash screen) is stacked below the main
// window once that appears, and blocks it unseen, and a view fitted in
// between fits a canvas of the wrong size; so the constructor returns once
// the main window is on the screen.
//
// The gtk and gdk functions are looked up in the running process, which has
// loaded them with the toolkit.
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <algorithm>

#include "app/main_window.h"
#include "editor/ui/gtk_function.h"

namespace {

struct GtkAllocationRect {
  int x, y, width, height;
};

using SetAllocation = void (*)(void* widget, const GtkAllocationRect* allocation);
using GetRealized = int (*)(void* widget);
using GetWindow = void* (*)(void* widget);
using IsViewable = int (*)(void* gdkWindow);

constexpr long longest_map_wait_ms = 2000;

}  // namespace

void MainWindow::prepareFirstShow() {
  auto set_allocation =
      gtkFunction<SetAllocation>("gtk_widget_set_allocation");
  auto get_realized = gtkFunction<GetRealized>("gtk_widget_get_realized");
  void* widget = GetHandle();
  if (!set_allocation || !get_realized || !widget || get_realized(widget)) return;
  wxSize size = GetSize();
  GtkAllocationRect allocation{0, 0, std::max(size.x, 2), std::max(size.y, 2)};
  set_allocation(widget, &allocation);
}

void MainWindow::waitUntilOnScreen() {
  auto get_window = gtkFunction<GetWindow>("gtk_widget_get_window");
  auto is_viewable = gtkFunction<IsViewable>("gdk_window_is_viewable");
  void* widget = GetHandle();
  if (!get_window || !is_viewable || !widget || !wxTheApp) return;
  wxStopWatch waited;
  while (waited.Time() < longest_map_wait_ms) {
    void* window = get_window(widget);
    if (window && is_viewable(window)) {
      // The sizes the window manager gave come with the window's mapping.
      wxTheApp->Yield(true);
      return;
    }
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}
