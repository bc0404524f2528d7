// Default services of a tool canvas and its event mapping.
#include "editor/tool_canvas.h"

#include "editor/hub.h"
#include "editor/hub_loops.h"

bool ToolCanvas::promptNext() { return uitracker.promptNext(); }

void ToolCanvas::promptStop() { uitracker.promptStop(); }

bool ToolCanvas::playbackRunning() {
  return uitracker.animThread && uitracker.animThread->isRunning();
}

void ToolCanvas::stopPlaying() { uitracker.stopPlaying(); }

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
