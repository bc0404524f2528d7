#include "editor/tools/tools.h"

void mousePaint(ToolCanvas&, const ToolEvent&) {}
