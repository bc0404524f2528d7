// Showing a floating tool window without taking the keyboard focus.
//
// The toolkit's Show maps a top-level window asking the window manager to
// focus it, and its Raise "presents" the window, which activates it too. The
// floating windows come up when the program needs them (at start-up, when the
// line recorder prompts a line after an undo or a click in the timeline), not
// because the user turned to them: the keys typed next belong to the window
// the user works in. So they are mapped with the request to focus them turned
// off, and brought to the front by a plain restack, which leaves the focus
// where it is. A click still gives them the focus as usual.
//
// The gdk function is looked up in the running process, which has loaded it
// with the toolkit.
#include "app/main_window.h"

#include "editor/ui/gtk_function.h"

namespace {

using GetWindow = void* (*)(void* widget);
using RaiseWindow = void (*)(void* gdkWindow);

}  // namespace

void showWithoutFocus(wxTopLevelWindow* window) {
  if (!window) return;
  if (!window->IsShown()) window->ShowWithoutActivating();
  auto get_window = gtkFunction<GetWindow>("gtk_widget_get_window");
  auto raise = gtkFunction<RaiseWindow>("gdk_window_raise");
  void* gdk = get_window && window->GetHandle() ? get_window(window->GetHandle()) : nullptr;
  if (gdk && raise) raise(gdk);
}
