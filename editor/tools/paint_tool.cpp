// The paint tool: clicks on ink lines collect them, in click order, as the
// outline of a candidate region (the hub's candidateRegion, drawn by the
// canvas); a click inside the candidate commits it as a painted region of
// the current key frame, and so of every key frame of the level; a click
// elsewhere abandons it. Without a candidate, a click on painted regions
// recolours them with the paint colour (through the shape menu when several
// lie under the point). Every event is picked again for the cursor and the
// mouse-over highlight.
//
// The tool never turns an in-between into a key frame, skips a level shown in
// simplified form, and does not refuse a hidden or locked level.
#include <vector>

#include "editor/hub.h"
#include "editor/canvas/shape_menu.h"
#include "editor/tools/tools.h"

namespace {

constexpr unsigned pick_show_hidden = disp_hidden;  // hidden elements are picked too
// Clears the selection (and the selection's companion bits) on every kind.
constexpr unsigned abandon_clear_word = word_clear_selection;
constexpr const char* paint_menu_title = "Pick the shape you want to color:";


// Flags 0x8000 on every listed curve, region and the candidate.
void highlightPicked(ZVCharacterFrame* frame, const std::vector<unsigned>& names,
                     BSRegion* candidate) {
  for (unsigned name : names) {
    switch (pickKind(name)) {
      case pick_curve:
        if (BSpline* c = frame->getCurve(pickId(name))) c->flags |= flag_highlighted;
        break;
      case pick_region:
        if (BSRegion* r = frame->getRegion(pickId(name))) r->flags |= flag_highlighted;
        break;
      case pick_candidate:
        if (candidate) candidate->flags |= flag_highlighted;
        break;
      default: break;
    }
  }
}

// The first listed curve joins the candidate's outline (once); the candidate
// is made first when there is none.
void addPickedCurve(const std::vector<unsigned>& names) {
  for (unsigned name : names) {
    if (pickKind(name) != pick_curve) continue;
    if (!uitracker.candidateRegion) {
      const Color& c = uitracker.paintColor;
      uitracker.candidateRegion = new BSRegion(-1, 0, 0, c.red, c.green, c.blue, c.alpha);
    }
    uitracker.candidateRegion->addCurve(pickId(name));
    return;
  }
}

// A click inside the candidate commits it to the key frame (and so to every
// key frame of the level); one outside abandons it and clears the selection.
void endCandidate(bool inside) {
  BSRegion* candidate = uitracker.candidateRegion;
  uitracker.candidateRegion = nullptr;
  if (inside) {
    scene->pushActionCurr();
    candidate->fillColor = uitracker.paintColor;
    if (scene->addRegionToCurr(candidate)) {
      uitracker.updateLayerWindow();
      return;
    }
  } else {
    scene->deFlag(abandon_clear_word);
  }
  delete candidate;
}

// The painted regions under the point take the paint colour: a single one at
// once, several through the shape menu. The level's key frames then share
// the current key frame's regions again.
void recolourPicked(ToolCanvas& canvas, ZVCharacterObject* level, ZVCharacterFrame* frame,
                    const std::vector<unsigned>& names) {
  uitracker.paintMenuOpen = true;
  scene->pushActionCurr();
  ShapeMenu menu = buildShapeMenu(frame, names.data(), static_cast<unsigned>(names.size()), true);
  canvas.shapeChoices = menu.regionIds;
  showShapeMenuNote(canvas, menu);
  if (menu.single) {
    menu.single->fillColor = uitracker.paintColor;
    level->resetInterp();
    canvas.repaint();
  } else {
    canvas.popupShapeMenu(paint_menu_title, menu);
  }
  scene->copyCurrRegionsToAllFrames();
  uitracker.paintMenuOpen = false;
}

}  // namespace

void mousePaint(ToolCanvas& canvas, const ToolEvent& event) {
  if (!scene || scene->dstIsTween) return;
  uitracker.addDispFlags(disp_curves | disp_regions);
  const unsigned f = uitracker.dispFlags;
  scene->deFlag(flag_highlighted | kind_curves | kind_regions);
  if (uitracker.candidateRegion) uitracker.candidateRegion->flags &= ~flag_highlighted;

  ZVCharacterObject* level = scene->getCurrCharacterObject();
  if (!level || (level->flags & flag_simplified)) return;
  ZVCharacterFrame* frame = scene->getCurrCharacterKeyFrame();
  if (!frame) return;

  // With a candidate only lines are picked: its outline grows or it ends.
  BSRegion* candidate = uitracker.candidateRegion;
  unsigned kinds = candidate ? (f & disp_curves) : (f & (disp_curves | disp_regions));
  std::vector<unsigned> names;
  double tol = uitracker.selectionTolerance;
  unsigned hit = canvas.pickFrameElements(event.x, event.y, tol, tol, frame,
                                          kinds | pick_show_hidden, names, nullptr, candidate);

  if (hit & kind_curves) canvas.cursor = CanvasCursor::curve;
  else if (hit & (pick_in_candidate | kind_regions)) canvas.cursor = CanvasCursor::bucket;

  const bool highlighting = (f & disp_highlight) != 0;
  if (highlighting && (hit & (pick_in_candidate | kind_curves | kind_regions)))
    highlightPicked(frame, names, candidate);

  if (event.isLeftPress()) {
    scene->deFlag(flag_selected | kind_curves);
    if (hit & kind_curves) {
      addPickedCurve(names);
      canvas.repaint();
    } else if (candidate) {
      endCandidate((hit & pick_in_candidate) != 0);
      canvas.repaint();
    } else if (hit & kind_regions) {
      recolourPicked(canvas, level, frame, names);
    }
  }
  if (highlighting) canvas.repaint();
}
