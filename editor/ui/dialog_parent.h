// The window that dialogs, message boxes and the splash screen belong to: the
// main window once it exists. A window manager keeps a dialog in front of the
// window it belongs to; one without an owner can open behind the main window
// and block it unseen.
#pragma once

class wxWindow;

void setDialogParent(wxWindow* window);
// The main window, or null before it exists (and after it is gone).
wxWindow* dialogParent();
