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
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>

#include <cctype>
#include <cstring>
#include <iterator>

#include "app/commands.h"
#include "app/main_window.h"
#include "editor/hub.h"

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

}  // namespace

void MainWindow::installHotKeyRouting() {
  if (wxTheApp) wxTheApp->Bind(wxEVT_CHAR, &MainWindow::OnUnusedChar, this);
}

void MainWindow::removeHotKeyRouting() {
  if (wxTheApp) wxTheApp->Unbind(wxEVT_CHAR, &MainWindow::OnUnusedChar, this);
}

void MainWindow::OnUnusedChar(wxKeyEvent& event) {
  int command = hotKeyCommand(event);
  if (!command || !routedFrom(event.GetEventObject(), event.GetKeyCode(), this)) {
    event.Skip();
    return;
  }
  ProcessCommand(command);
}
