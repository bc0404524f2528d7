// Onion skin of the current level: the key frames ahead of and behind the
// current position, faded by the fall-off per key frame drawn, and the key
// frames pinned for permanent onion display on every level.
// - Every key counts toward the ahead and behind limits; the alpha is
//   multiplied by onionFallOff only after a frame was found and drawn.
// - On a clean-up level the prompted line of a key frame at the source
//   position (or of every onion key frame with option_prompt_in_onion) is drawn in the
//   prompt colours instead of the onion colour.
#include "render/draw/curve_mesh.h"
#include "render/draw/draw_common.h"
#include "render/draw/scene_view.h"

namespace {

bool isKeyAt(const ZVBaseObject* level, int pos) {
  return pos >= 0 && pos < level->getLength() && level->timeline[pos] >= level->keyBase;
}

// Calls draw(position) at each key ahead of (step +1) or behind (step -1) pos,
// at most `limit` keys; draw returns whether it found and drew a frame, which
// is what fades the next one.
template <typename Draw>
void walkKeys(const ZVBaseObject* level, int pos, int step, int limit, double a0, Draw draw) {
  double a = a0;
  int counted = 0;
  for (int p = pos + step; counted < limit && p >= 0 && p < level->getLength(); p += step) {
    if (!isKeyAt(level, p)) continue;
    counted++;
    if (draw(p, a)) a *= GLRender::settings.onionFallOff;
  }
}

// The prompted index applies to a key at the source position, or to every
// onion key with the option set; -1 otherwise.
int promptIndexFor(Scene* s, int keyPos, int prompted) {
  if (prompted < 0) return -1;
  bool everyKey = (GLRender::settings.optionFlags & option_prompt_in_onion) != 0;
  return (keyPos == s->srcPos || everyKey) ? prompted : -1;
}

// The curves of one onion key frame: all valid ones in the onion colour at
// alpha a, the prompted one in the prompt colours (startAlpha, endAlpha).
void drawOnionCurves(ZVCharacterFrame* frame, int promptIndex, double widthFactor,
                     unsigned flags, int panX, int panY, double zoom, double a,
                     double startAlpha, double endAlpha) {
  const RenderSettings& set = GLRender::settings;
  Color onion = withAlpha(set.onionColor, a);
  for (int i = 0; i < frame->getNumCurveSlots(); i++) {
    BSpline* curve = frame->getCurve(i);
    if (!curve || (curve->flags & flag_invalid) || i == promptIndex) continue;
    GLRender::zvglDrawBSpline(curve, widthFactor, flags, panX, panY, zoom, onion);
  }
  if (BSpline* prompt = promptIndex >= 0 ? frame->getCurve(promptIndex) : nullptr) {
    GLRender::zvglDrawGradBSpline(prompt, widthFactor, panX, panY,
                                  withAlpha(set.promptStartColor, startAlpha),
                                  withAlpha(set.promptEndColor, endAlpha), zoom, 0.0);
  }
}

}  // namespace

void GLRender::zvglDrawOnionSkin(unsigned flags, int panX, int panY, double zoom) {
  Scene* s = scene;
  if (!s) return;
  ZVBaseObject* current = s->getCurrBaseObject();
  if (!current || (current->flags & flag_hidden)) return;
  CurveBatch curves;  // the onion curves go in as few draw calls as possible
  const RenderSettings& set = settings;
  int pos = s->dstPos;
  unsigned f = flags & ~(flag_selected | flag_highlighted);
  double a0 = set.onionColor.alphaD;
  bool cleanUp = current->kind == level_kind_cleanup && (f & disp_curves);
  int prompted = cleanUp && set.prompting ? s->promptId : -1;

  if ((f & disp_pencil) && current->kind == level_kind_pencil) {
    auto drawPencilKey = [&](int p, double a) {
      ZVPencilFrame* frame = s->getPencilFrame(current->id, p, 1);
      if (frame) zvglDrawPencil(frame, panX, panY, a, zoom);
      return frame != nullptr;
    };
    walkKeys(current, pos, +1, set.onionAhead, a0, drawPencilKey);
    walkKeys(current, pos, -1, set.onionBehind, a0, drawPencilKey);
  }

  double widthFactor = 1.0;
  if (cleanUp) {
    widthFactor = set.onionLineWidth;
    unsigned g = f | (current->flags & flag_simplified);
    auto drawCleanUpKey = [&](int p, double a) {
      ZVCharacterFrame* frame = s->getCharacterFrame(current->id, p, 1);
      if (frame)
        drawOnionCurves(frame, promptIndexFor(s, p, prompted), widthFactor, g, panX, panY, zoom,
                        a, 2 * a, a);
      return frame != nullptr;
    };
    walkKeys(current, pos, +1, set.onionAhead, a0, drawCleanUpKey);
    walkKeys(current, pos, -1, set.onionBehind, a0, drawCleanUpKey);
  }

  // Key frames pinned for permanent onion display, on every level (hidden
  // ones too).
  for (ZVBaseObject* level : s->levels) {
    if (!level) continue;
    for (int p = 0; p < level->getLength(); p++) {
      if (!isKeyAt(level, p)) continue;
      ZVBaseFrame* key = level->getKeyFrameFromTimeline(p);
      if (!key || !(key->flags & flag_onion_pinned)) continue;
      if (auto* frame = dynamic_cast<ZVCharacterFrame*>(key)) {
        int promptIndex = level == current ? promptIndexFor(s, p, prompted) : -1;
        drawOnionCurves(frame, promptIndex, widthFactor, f | (level->flags & flag_simplified),
                        panX, panY, zoom, a0, a0, a0);
      } else if (auto* pencil = dynamic_cast<ZVPencilFrame*>(key)) {
        zvglDrawPencil(pencil, panX, panY, a0, zoom);
      }
    }
  }
  flushUnlessBatched();
}
