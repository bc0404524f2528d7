#include "editor/tools/tools.h"

void mouseEdit(ToolCanvas&, const ToolEvent&) {}
