// Default services of a tool canvas and its event mapping.
#include "editor/canvas/tool_canvas.h"

#include <algorithm>


#include "editor/hub.h"
#include "editor/hub/hub_loops.h"
#include "model/file_limits.h"

bool ToolCanvas::promptNext() { return uitracker.promptNext(); }

void ToolCanvas::promptStop() { uitracker.promptStop(); }

bool ToolCanvas::playbackRunning() {
  return uitracker.animThread && uitracker.animThread->isRunning();
}

void ToolCanvas::stopPlaying() { uitracker.stopPlaying(); }

unsigned ToolCanvas::pickFrameElements(double, double, double, double, ZVCharacterFrame*,
                                       unsigned, std::vector<unsigned>& names, double*,
                                       BSRegion*) {
  names.clear();
  return 0;
}

unsigned ToolCanvas::pickCameraFrame(double, double, double, double, ZVCameraFrame*, unsigned,
                                     std::vector<unsigned>& names) {
  names.clear();
  return 0;
}

int ToolCanvas::pickSelectionBoxHandle(double, double, double, double) { return 0; }

ToolEvent ToolCanvas::eventAt(ToolEventType type, ToolButton button, double px,
                              double pyFromTop) const {
  ToolEvent e;
  e.type = type;
  e.button = button;
  e.wx = px;
  e.wy = view.fromTop(pyFromTop);
  // Far out (a zoom limit set very low in the settings) the point stops where
  // a scene file still holds coordinates, so nothing drawn there is unsaveable.
  e.x = std::clamp(view.sceneX(e.wx), -file_max_magnitude, file_max_magnitude);
  e.y = std::clamp(view.sceneY(e.wy), -file_max_magnitude, file_max_magnitude);
  return e;
}
