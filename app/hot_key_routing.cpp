// Hot keys of the Tools and Line Recorder menus from every window of the
// program.
//
// The toolkit hands each key typed in one of its own (non-native) windows to
// an input method first; a plain printable key comes back from it as text,
// is delivered as a character event, and the key press counts as consumed
// whether or not a handler used the character. The menu accelerators are
// looked up only for key presses nobody consumed, so "P" and the other
// single-character accelerators never fire from the canvas, the timeline or
// the palette, while Ctrl+O or Home do. Every window passes a character it
// does not use on; the toolkit then offers it to the application object,
// where this routing runs the menu item whose hot key it is.
//
// A character that no window of the main frame used goes on to the hub's key
// dispatcher the same way, as the frame's own characters do: whichever of its
// windows holds the focus (a plain container, the palette's buttons), zoom,
// Delete, stepping and the other keys act while the main window is active.
// The windows that give their characters to the dispatcher themselves (the
// canvas, the timeline) pass on only those it did not use, so asking it again
// changes nothing. The release of the spring-loaded editing key follows its
// press, so that the tool it lent comes back.
//
// The menu accelerators themselves belong to the main frame: the toolkit
// looks them up only for keys typed in it. A key press with Ctrl or Alt that a
// floating tool window (layers, line recorder, player, tween spacing, the
// pickers) does not use reaches the application object the same way, and
// runs the main menu's item of that shortcut, so that Ctrl+Z undoes from
// there as it does from the canvas.
#include <wx/accel.h>
#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>

#include "app/commands.h"
#include "app/main_window.h"
#include "editor/hub.h"
#include "editor/hub/hub_keys.h"
#include "editor/ui/canvas/edit_window.h"

namespace {

// Menu items of hot-key slots 0 to 11.
constexpr int hot_key_commands[] = {
    cmd_tool_first + 0, cmd_tool_first + 1, cmd_tool_first + 2, cmd_tool_first + 3,
    cmd_tool_first + 4, cmd_tool_first + 5, cmd_prompt_prev,    cmd_prompt_next,
    cmd_prompt_record,  cmd_prompt_stop,    cmd_prompt_insert,  cmd_prompt_skip};

// The menu item of a character typed without Ctrl, Alt or Meta, or 0. Codes
// compare exactly (Shift is part of the character), as the hot keys are
// stored in lower case.
int hotKeyCommand(const wxKeyEvent& event) {
  if (event.HasModifiers() || event.MetaDown()) return 0;
  int code = event.GetKeyCode();
  for (int slot = 0; slot < static_cast<int>(std::size(hot_key_commands)); slot++)
    if (code != 0 && uitracker.hotKeys[slot] == code) return hot_key_commands[slot];
  return 0;
}

// Characters typed into a text field are text, and a number field takes the
// characters of numbers (it drops any other); keys in a dialog belong to it.
bool routedFrom(const wxObject* source, int code, const wxWindow* main) {
  auto* window = wxDynamicCast(source, wxWindow);
  if (!window || dynamic_cast<const wxTextEntry*>(window)) return false;
  if (dynamic_cast<const wxSpinCtrlBase*>(window) &&
      (std::isdigit(code) || std::strchr("+-.,", code)))
    return false;
  wxWindow* top = wxGetTopLevelParent(window);
  if (top == main) return true;
  return top && top->GetParent() == main && !wxDynamicCast(top, wxDialog);
}

// A key typed in a window of the main frame itself (not one of its floating
// windows), which the hub's dispatcher may take: not a text field's, nor a
// number field's own character, nor the space or Return that presses a
// focused check box or button.
bool routedToDispatcher(const wxObject* source, int code, const wxWindow* main) {
  auto* window = wxDynamicCast(source, wxWindow);
  if (!window || !routedFrom(source, code, main) || wxGetTopLevelParent(window) != main)
    return false;
  bool pressable = wxDynamicCast(window, wxCheckBox) || wxDynamicCast(window, wxAnyButton) ||
                   wxDynamicCast(window, wxRadioButton);
  return !(pressable && (code == ' ' || code == WXK_RETURN));
}

// A key of the hub's dispatcher with the pointer's place over the edit
// canvas, y from the canvas's bottom; 0 when the key is not used or there is
// no canvas.
int dispatchKey(MainWindow* main, const wxKeyEvent& event, int code, int flags) {
  int width = 0, height = 0;
  if (!main->canvasSize(&width, &height)) return 0;
  wxPoint at = main->editWindow->glCanvas->ScreenToClient(wxGetMousePosition());
  KeyStroke key;
  key.code = code;
  if (event.ShiftDown()) key.modifiers |= key_mod_shift;
  if (event.ControlDown()) key.modifiers |= key_mod_ctrl;
  if (event.AltDown()) key.modifiers |= key_mod_alt;
  return uitracker.handleKey(key, at.x, height - at.y, flags);
}

// A key press with Ctrl or Alt in a window of a floating tool frame of
// `main`, which that window leaves to the menu. A text field keeps them all;
// a number field keeps select-all, the clipboard's keys and the keys that
// move or delete (it has no undo of its own).
bool routedShortcutFrom(const wxObject* source, const wxKeyEvent& event, const wxWindow* main) {
  auto* window = wxDynamicCast(source, wxWindow);
  if (!window || dynamic_cast<const wxTextEntry*>(window)) return false;
  if (dynamic_cast<const wxSpinCtrlBase*>(window)) {
    int code = event.GetKeyCode();
    if (code >= 'a' && code <= 'z') code = std::toupper(code);
    if (code < 'A' || code > 'Z' || std::strchr("ACVX", code)) return false;
  }
  wxWindow* top = wxGetTopLevelParent(window);
  return top && top != main && top->GetParent() == main && !wxDynamicCast(top, wxDialog);
}

// The accelerator flags of a key press, -1 with a modifier no accelerator has.
int acceleratorFlags(const wxKeyEvent& event) {
  int modifiers = event.GetModifiers();
  if (modifiers & ~(wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT)) return -1;
  int flags = wxACCEL_NORMAL;
  if (modifiers & wxMOD_ALT) flags |= wxACCEL_ALT;
  if (modifiers & wxMOD_CONTROL) flags |= wxACCEL_CTRL;
  if (modifiers & wxMOD_SHIFT) flags |= wxACCEL_SHIFT;
  return flags;
}

// The item of `menu` (or of its submenus) whose accelerator is the key code
// with these flags, or 0.
int shortcutCommand(const wxMenu* menu, int flags, int code) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      if (int id = shortcutCommand(item->GetSubMenu(), flags, code)) return id;
      continue;
    }
    std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    if (accel && accel->GetFlags() == flags && accel->GetKeyCode() == code) return item->GetId();
  }
  return 0;
}

// The main menu's item of a key press with Ctrl or Alt, or 0.
int shortcutCommand(const wxMenuBar* bar, const wxKeyEvent& event) {
  int flags = acceleratorFlags(event);
  if (!bar || flags < 0 || !(flags & (wxACCEL_CTRL | wxACCEL_ALT))) return 0;
  int code = event.GetKeyCode();
  if (code >= 'a' && code <= 'z') code = std::toupper(code);
  for (size_t i = 0; i < bar->GetMenuCount(); i++)
    if (int id = shortcutCommand(bar->GetMenu(i), flags, code)) return id;
  return 0;
}

}  // namespace

void MainWindow::installHotKeyRouting() {
  if (!wxTheApp) return;
  wxTheApp->Bind(wxEVT_CHAR, &MainWindow::OnUnusedChar, this);
  wxTheApp->Bind(wxEVT_KEY_DOWN, &MainWindow::OnUnusedKeyDown, this);
  wxTheApp->Bind(wxEVT_KEY_UP, &MainWindow::OnUnusedKeyUp, this);
  routeKeysWithoutFocus();
}

void MainWindow::removeHotKeyRouting() {
  if (!wxTheApp) return;
  wxTheApp->Unbind(wxEVT_CHAR, &MainWindow::OnUnusedChar, this);
  wxTheApp->Unbind(wxEVT_KEY_DOWN, &MainWindow::OnUnusedKeyDown, this);
  wxTheApp->Unbind(wxEVT_KEY_UP, &MainWindow::OnUnusedKeyUp, this);
}

void MainWindow::OnUnusedKeyDown(wxKeyEvent& event) {
  int command = 0;
  if (routedShortcutFrom(event.GetEventObject(), event, this))
    command = shortcutCommand(GetMenuBar(), event);
  wxMenuItem* item = command ? GetMenuBar()->FindItem(command) : nullptr;
  // A disabled item does nothing, as in the menu.
  if (!item || !item->IsEnabled()) {
    event.Skip();
    return;
  }
  // Run once the key press is through: a command may open a modal dialog,
  // whose own keys would not get through while the toolkit is still handling
  // this one.
  CallAfter([this, command] { ProcessCommand(command); });
}

void MainWindow::OnUnusedChar(wxKeyEvent& event) {
  const wxObject* source = event.GetEventObject();
  int code = event.GetKeyCode();
  int command = hotKeyCommand(event);
  if (command && routedFrom(source, code, this)) {
    ProcessCommand(command);
    return;
  }
  if (routedToDispatcher(source, code, this) && dispatchKey(this, event, code, key_press)) return;
  event.Skip();
}

void MainWindow::OnUnusedKeyUp(wxKeyEvent& event) {
  // Key releases carry the key, not the character: letters in upper case.
  int code = event.GetKeyCode();
  if (code >= 'A' && code <= 'Z') code = std::tolower(code);
  if (code == 0 || code != uitracker.hotKeys[hot_key_spring_edit] ||
      !routedToDispatcher(event.GetEventObject(), code, this) ||
      !dispatchKey(this, event, code, key_release))
    event.Skip();
}
