#include "editor/tools/tools.h"

void mouseMotionBones(ToolCanvas&, const ToolEvent&) {}
void mouseMotionEdit(ToolCanvas&, const ToolEvent&) {}
