// The edit canvas's mouse entry: pressure of the event, a press during
// playback stops it, the pan gestures (middle button, control + right button,
// the spring-loaded pan key) move the view, and every other event goes to the
// handler of the current level kind and tool.
#include "editor/hub.h"
#include "editor/canvas/tablet.h"
#include "editor/canvas/tool_canvas.h"
#include "editor/tools/tools.h"

void takeEventPressure(ToolCanvas& canvas) {
  double small = uitracker.inkWidthSmall, large = uitracker.inkWidthLarge;
  if (tabInfoAvailable) {
    double p = tabletPressure(tabPressure);
    canvas.rawPressure = p;
    canvas.pressure = p;
    canvas.strokeWidth = small + (large - small) * p;
  } else {
    canvas.strokeWidth = (large + small) / 2.0;
    canvas.pressure = 1.0;
  }
}

MouseRoute routeMouse(const ToolEvent& e, bool panning) {
  if (panning && e.ctrl) return MouseRoute::zoom;
  if (e.type == ToolEventType::motion && e.anyButtonDown() &&
      (e.middleDown || (e.rightDown && e.ctrl) || panning))
    return MouseRoute::panStep;
  if (e.button == ToolButton::middle || (e.button == ToolButton::right && e.ctrl) || panning)
    return MouseRoute::panAnchor;
  return MouseRoute::tool;
}

CanvasHandler toolHandlerFor(int levelKind, int tool, int toolOption, bool throughCamera) {
  if (levelKind == level_kind_base) return CanvasHandler::none;
  if (toolOption == 1) return CanvasHandler::zoom;
  if (levelKind == level_kind_camera) return CanvasHandler::camera;
  if (throughCamera) return CanvasHandler::cameraView;
  switch (levelKind) {
    case level_kind_pencil:
      if (tool == tool_pencil) return CanvasHandler::pencil;
      if (tool == tool_eraser) return CanvasHandler::eraser;
      return CanvasHandler::none;
    case level_kind_cleanup:
      switch (tool) {
        case tool_ink: return CanvasHandler::ink;
        case tool_paint: return CanvasHandler::paint;
        case tool_edit: return CanvasHandler::edit;
        case tool_add_bones: return CanvasHandler::motionBones;
        case tool_joints: return CanvasHandler::motionEdit;
        default: return CanvasHandler::none;
      }
    case level_kind_image: return CanvasHandler::editImage;
    default: return CanvasHandler::none;
  }
}

namespace {

void panStep(ToolCanvas& canvas, const ToolEvent& e) {
  canvas.cursor = CanvasCursor::move;
  double z = canvas.view.zoom;
  int dx = panStepDelta((e.wx - uitracker.dragLastX) / z);
  int dy = panStepDelta((e.wy - uitracker.dragLastY) / z);
  canvas.panEditWindow(dx, dy);
  uitracker.dragLastX = e.wx;
  uitracker.dragLastY = e.wy;
  canvas.repaint();
}

void dispatchTool(ToolCanvas& canvas, const ToolEvent& e) {
  if (e.isPress()) uitracker.sceneSaved = false;
  ZVBaseObject* level = scene->getCurrBaseObject();
  if (!level) return;
  bool throughCamera = (uitracker.dispFlags & disp_through_camera) != 0;
  CanvasHandler h = toolHandlerFor(level->kind, uitracker.currTool, uitracker.toolOption,
                                   throughCamera);
  switch (h) {
    case CanvasHandler::none: break;
    case CanvasHandler::cameraView:
      if (e.isPress()) canvas.showMessage(cannot_perform_title, camera_view_message, true);
      break;
    case CanvasHandler::ink: mouseInk(canvas, e); break;
    case CanvasHandler::pencil: mousePencil(canvas, e); break;
    case CanvasHandler::eraser: mouseEraser(canvas, e); break;
    case CanvasHandler::paint: mousePaint(canvas, e); break;
    case CanvasHandler::edit: mouseEdit(canvas, e); break;
    case CanvasHandler::motionBones: mouseMotionBones(canvas, e); break;
    case CanvasHandler::motionEdit: mouseMotionEdit(canvas, e); break;
    case CanvasHandler::zoom: mouseZoom(canvas, e); break;
    case CanvasHandler::camera: mouseCamera(canvas, e); break;
    case CanvasHandler::editImage: mouseEditImage(canvas, e); break;
  }
}

}  // namespace

void handleCanvasMouse(ToolCanvas& canvas, const ToolEvent& e) {
  if (!scene) return;
  takeEventPressure(canvas);
  if (e.isPress() && canvas.playbackRunning()) {
    canvas.stopPlaying();
    return;
  }
  canvas.cursor = CanvasCursor::arrow;
  if (e.isRelease() && canvas.hasCapture()) canvas.releaseMouse();
  switch (routeMouse(e, uitracker.panning)) {
    case MouseRoute::zoom: mouseZoom(canvas, e); break;
    case MouseRoute::panStep: panStep(canvas, e); break;
    case MouseRoute::panAnchor:
      canvas.cursor = CanvasCursor::move;
      uitracker.dragLastX = e.wx;
      uitracker.dragLastY = e.wy;
      break;
    case MouseRoute::tool: dispatchTool(canvas, e); break;
  }
  canvas.applyCursor();
}
