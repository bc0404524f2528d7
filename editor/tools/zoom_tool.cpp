#include "editor/tools/tools.h"

void mouseZoom(ToolCanvas&, const ToolEvent&) {}
