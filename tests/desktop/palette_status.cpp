// The palette's status text, apart from the menu ids (both headers name the
// first tool command).
#include "desktop_session.h"
#include "editor/ui/palette/tool_palette.h"

std::string paletteStatus(MainWindow* main) {
  return main->toolPanel && main->toolPanel->optionPanel ? main->toolPanel->optionPanel->statusText
                                                         : std::string();
}
