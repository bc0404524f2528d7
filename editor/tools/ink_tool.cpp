// The ink tool: a left drag collects the stroke's points with the width of the
// pen pressure and draws a ribbon; the release fits the points to one B-spline
// within lineTolerance / zoom (scene units) and adds it to the current key
// frame, or, while a line is prompted, puts it in the prompted line's place
// and moves the prompt on.
#include "editor/hub.h"
#include "editor/tools/tools.h"

InkToolState ink_tool_state;

namespace {

// The key frame to draw in: an in-between is made a key first (with an undo
// snapshot) on a left press; with no key at or before the position a left
// press inside the timeline makes one (without a snapshot). Null: the event
// ends.
ZVCharacterFrame* inkKeyFrame(ZVCharacterObject* level, const ToolEvent& event) {
  if (scene->dstIsTween) {
    if (!event.isLeftPress()) return nullptr;
    makeInBetweenAKey(level);
  }
  ZVCharacterFrame* frame = scene->getCurrCharacterKeyFrame();
  if (frame) return frame;
  int pos = scene->dstPos;
  if (!event.isLeftPress() || pos < 0 || pos >= scene->getTimeLength()) return nullptr;
  level->addNewKeyAt(pos);
  frame = scene->getCurrCharacterFrame();
  if (!frame) return nullptr;
  scene->update(1);
  uitracker.updateTimingWindow(0);
  return frame;
}

BSpline* newInkLine() {
  BSpline* source = uitracker.prompting ? scene->getSourceCurve() : nullptr;
  BSpline* curve = source ? new BSpline(source) : new BSpline();
  if (!source) curve->lineColor = uitracker.inkColor;
  curve->fullWidth = uitracker.inkWidthLarge;
  curve->endWidth = uitracker.inkWidthSmall;
  curve->fadeColor = uitracker.fadeColor;
  curve->fadeFactor = uitracker.maxLineFade;
  return curve;
}

void commitStroke(ToolCanvas& canvas, ZVCharacterObject* level) {
  BSpline* curve = newInkLine();
  PointList& pts = uitracker.strokePoints;
  if (!curve->fitToPointList(pts.points, pts.count, uitracker.lineTolerance / canvas.view.zoom)) {
    delete curve;
    return;
  }
  scene->pushActionCurr();
  if (uitracker.taperOn)
    curve->taperWidth(uitracker.taperStart, uitracker.taperEnd, uitracker.inkWidthLarge,
                      uitracker.inkWidthSmall);
  if (uitracker.prompting) {
    if (!scene->replaceCurrCurve(curve)) {
      delete curve;
    } else if (!canvas.promptNext()) {
      canvas.promptStop();
    }
  } else if (!scene->addNewCurveToCurr(curve, uitracker.recorderOn)) {
    delete curve;
  } else {
    uitracker.activeStroke = nullptr;
  }
  level->resetInterp();
  uitracker.updateLayerWindow();
}

void feedback(ToolCanvas& canvas, const ToolEvent& event) {
  BSpline* source = uitracker.prompting ? scene->getSourceCurve() : nullptr;
  double rgba[4];
  inkFeedbackColour(source ? source->lineColor : uitracker.inkColor, uitracker.fadeColor,
                    uitracker.inkWidthSmall, uitracker.inkWidthLarge, uitracker.maxLineFade,
                    canvas.strokeWidth, rgba);
  RibbonSegment segment;
  if (ribbonStep(ink_tool_state.ribbon, event.x - canvas.view.panX, event.y - canvas.view.panY,
                 canvas.strokeWidth / 2.0, canvas.view.zoom, &segment))
    canvas.drawRibbon(segment, rgba);
}

}  // namespace

void mouseInk(ToolCanvas& canvas, const ToolEvent& event) {
  InkToolState& s = ink_tool_state;
  if (!scene) return;
  ZVCharacterObject* level = scene->getCurrCharacterObject();
  if (!level) return;
  if (refuseHiddenOrLocked(canvas, level, event)) return;
  ZVCharacterFrame* frame = inkKeyFrame(level, event);
  if (!frame) return;

  scene->deFlag(word_clear_curve_highlight);  // highlight of every curve
  uitracker.addDispFlags(disp_curves);
  bool highlighting = (uitracker.dispFlags & disp_highlight) != 0;
  if (highlighting && !s.onDrag) canvas.highlightCurvesAt(event.x, event.y, frame);

  if (event.isLeftPress()) {
    if (!canvas.hasCapture()) canvas.captureMouse();
    s.onDrag = false;
    s.ribbon.reset();
    uitracker.activeStroke = nullptr;
  } else if (event.isLeftRelease()) {
    s.ribbon.reset();
    if (canvas.hasCapture()) canvas.releaseMouse();
    if (s.onDrag && uitracker.activeStroke) commitStroke(canvas, level);
    s.onDrag = false;
    uitracker.updateEditWindow(0);
    return;
  } else if (event.isLeftDrag()) {
    s.onDrag = true;
    if (!uitracker.activeStroke) {
      uitracker.activeStroke = &uitracker.strokePoints;
      uitracker.strokePoints.clear();
    }
    uitracker.strokePoints.addPoint(event.x, event.y, canvas.strokeWidth);
    feedback(canvas, event);
    return;
  }
  if (highlighting) uitracker.updateEditWindow(0);
}
