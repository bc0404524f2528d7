#include "editor/tools/tools.h"

void mouseCamera(ToolCanvas&, const ToolEvent&) {}
