// The status text of the main window's palette, for the tests (apart from
// the command ids, whose names the palette's header shares).
#include "app/main_window.h"
#include "editor/ui/palette/tool_palette_window.h"

#include <string>

std::string statusText(MainWindow* main) {
  return main->toolPanel && main->toolPanel->optionPanel ? main->toolPanel->optionPanel->statusText
                                                         : std::string();
}
