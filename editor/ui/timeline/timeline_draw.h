// Small helpers the timeline's three windows share.
#pragma once

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/window.h>

#include "editor/dialogs/editor_dialogs.h"
#include "model/levels.h"

// A level's colour as the timeline shows it: each component c of its id
// colour as c / 2 + 120.
wxColour levelColour(int levelId);
// Hands a character event to the hub's keys; a key the hub does not use is
// passed on to the toolkit.
void passKeyToHub(wxKeyEvent& event);
// Any mouse press on the timeline first stops a running playback.
void stopPlaybackOnPress(const wxMouseEvent& event);
// Makes the window's scroll bars take their own room and show whenever the
// contents run past the window, instead of the toolkit's overlay indicators
// that appear only under a moving pointer. False where the window has no
// such bars (the toolkit then draws its own kind).
bool useClassicScrollBars(wxWindow* window);
// Shows the menu through the installed services and sends the chosen command
// to the window, from where commands it does not handle travel to its parents.
void runMenu(wxWindow* window, const MenuLayout& menu);
