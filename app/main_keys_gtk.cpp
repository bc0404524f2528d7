// Keys typed into the main window while none of its windows holds the focus.
//
// The toolkit hands a key press to the window that holds the keyboard focus
// inside the active top-level window; when none does, only the menu
// accelerators see it, and every other key is lost. The main window comes to
// that state by itself: once a scene has been opened (its progress dialog
// shown and gone, the windows filled anew), none of its windows holds the
// focus, whichever held it before. So the frame looks at every key press
// before the toolkit does: with no focus holder, the edit canvas takes the
// focus, and the key goes on its usual road to the canvas (its press,
// character and release, as after a click there). A window the user gave the
// focus keeps it: nothing changes while any window of the frame holds it.
//
// The gtk and glib functions are looked up in the running process, which has
// loaded them with the toolkit.
#include "app/main_window.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/gtk_function.h"

namespace {

using GetFocus = void* (*)(void* gtkWindow);
using EventHandler = int (*)(void* widget, void* event, void* data);
using ConnectData = unsigned long (*)(void* instance, const char* signal, void (*handler)(),
                                      void* data, void (*destroyData)(void*, void*),
                                      int flags);

// The type field that starts every GdkEvent, and its value for a key press.
struct GdkEventHead {
  int type;
};
constexpr int gdk_key_press = 8;

// The frame's "event" signal runs before its key press handlers (the toolkit's
// among them); returning 0 lets the key go on.
int beforeKeyPress(void* widget, void* event, void* data) {
  static auto get_focus = gtkFunction<GetFocus>("gtk_window_get_focus");
  if (!event || static_cast<GdkEventHead*>(event)->type != gdk_key_press) return 0;
  if (!get_focus || get_focus(widget)) return 0;
  auto* main = static_cast<MainWindow*>(data);
  if (main->editWindow && main->editWindow->glCanvas && main->editWindow->glCanvas->IsShown())
    main->editWindow->glCanvas->SetFocus();
  return 0;
}

}  // namespace

void MainWindow::routeKeysWithoutFocus() {
  auto connect = gtkFunction<ConnectData>("g_signal_connect_data");
  if (!connect || !GetHandle()) return;
  EventHandler handler = beforeKeyPress;
  connect(GetHandle(), "event", reinterpret_cast<void (*)()>(handler), this, nullptr, 0);
}
