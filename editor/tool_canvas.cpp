// Default services of a tool canvas and its event mapping.
#include "editor/tool_canvas.h"

#include "editor/hub.h"

bool ToolCanvas::promptNext() {
  if (!scene) return false;
  bool p = scene->advancePromptCurve(uitracker.prompting ? 1 : 0) != 0;
  uitracker.prompting = p;
  uitracker.updatePromptPanel(false);
  uitracker.updateEditWindow(0);
  return p;
}

void ToolCanvas::promptStop() {
  if (!scene) return;
  scene->stopPromptCurve();
  uitracker.reset();
  uitracker.prompting = false;
  uitracker.recorderOn = false;
  uitracker.updateEditWindow(0);
  uitracker.updatePromptPanel(false);
}

ToolEvent ToolCanvas::eventAt(ToolEventType type, ToolButton button, double px,
                              double pyFromTop) const {
  ToolEvent e;
  e.type = type;
  e.button = button;
  e.wx = px;
  e.wy = view.fromTop(pyFromTop);
  e.x = view.sceneX(e.wx);
  e.y = view.sceneY(e.wy);
  return e;
}
