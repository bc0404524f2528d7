#include "editor/ui/timeline/timeline_draw.h"

#include <wx/event.h>

#include "editor/hub.h"
#include "geometry/names.h"

wxColour levelColour(int levelId) {
  unsigned char r = 0, g = 0, b = 0;
  getColorFromID(levelId, &r, &g, &b);
  return wxColour(r / 2 + 120, g / 2 + 120, b / 2 + 120);
}

void runMenu(wxWindow* window, const MenuLayout& menu) {
  if (menu.items.empty()) return;
  int id = editor_dialogs->popupMenu(menu);
  if (id < 0) return;
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(command);
}

void passKeyToHub(wxKeyEvent& event) {
  KeyStroke key;
  key.code = event.GetKeyCode();
  if (event.ShiftDown()) key.modifiers |= key_mod_shift;
  if (event.ControlDown()) key.modifiers |= key_mod_ctrl;
  if (event.AltDown()) key.modifiers |= key_mod_alt;
  if (!uitracker.handleKey(key, event.GetX(), event.GetY(), key_press)) event.Skip();
}

void stopPlaybackOnPress(const wxMouseEvent& event) {
  if (event.ButtonDown()) uitracker.stopPlaying();
}
