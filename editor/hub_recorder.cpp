// Line recorder and view requests the hub's own operations run. They need the
// scene's line prompt and the edit window's scroll bars; without a main window
// there is nothing to prompt, show or scroll.
#include "editor/hub.h"

void UITracker::updatePrompt() {}

void UITracker::updatePromptPanel(bool /*show*/) {}

void UITracker::resetView() {}
