#include "editor/tools/tools.h"

void mouseEditImage(ToolCanvas&, const ToolEvent&) {}
