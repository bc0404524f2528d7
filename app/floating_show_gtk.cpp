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
using GetFocus = void* (*)(void* gtkWindow);
using ShowWidget = void (*)(void* widget);

// The first child of `frame` that can take the keyboard focus (a panel passes
// it on to its own children), or null.
wxWindow* firstFocusable(wxWindow* frame) {
  for (wxWindow* child : frame->GetChildren())
    if (!child->IsTopLevel() && child->CanAcceptFocus()) return child;
  return nullptr;
}

void focusAChildWhenActivated(wxActivateEvent& event) {
  event.Skip();
  auto* frame = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
  auto get_focus = gtkFunction<GetFocus>("gtk_window_get_focus");
  if (!event.GetActive() || !frame || !get_focus || !frame->GetHandle()) return;
  if (get_focus(frame->GetHandle())) return;
  if (wxWindow* child = firstFocusable(frame)) child->SetFocus();
}

}  // namespace

void showWithoutFocus(wxTopLevelWindow* window) {
  if (!window) return;
  if (!window->IsShown()) {
    // A window mapped now comes up in front by itself. The toolkit may put
    // off the mapping until the window manager has told the frame's size,
    // and a window mapped that late is placed at the display's corner: it is
    // mapped at once, at the place it was given.
    window->ShowWithoutActivating();
    auto show = gtkFunction<ShowWidget>("gtk_widget_show");
    if (show && window->GetHandle()) show(window->GetHandle());
    return;
  }
  auto get_window = gtkFunction<GetWindow>("gtk_widget_get_window");
  auto raise = gtkFunction<RaiseWindow>("gdk_window_raise");
  void* gdk = get_window && window->GetHandle() ? get_window(window->GetHandle()) : nullptr;
  if (gdk && raise) raise(gdk);
}

void keepKeyboardFocusInside(wxTopLevelWindow* window) {
  if (window) window->Bind(wxEVT_ACTIVATE, focusAChildWhenActivated);
}
