// Rough pencil strokes: one strip per stroke, each point's pair of side points
// at half width max(0.6 / zoom, (p (large - small) + small) / 2) and alpha
// p x alphaFactor (p the point's pressure), closed at the last point with half
// width p / 2. Erased points leave gaps.
// - A stroke's first pressure is taken from its second point, because a
//   stroke starts before the pen has settled. That is done on a local value:
//   drawing never changes the document.
#include <algorithm>

#include "model/memory_room.h"
#include "render/draw/curve_mesh.h"
#include "render/draw/draw_common.h"

namespace {

VertexBatch stroke_batch;

// Packed colour: red << 24 | green << 16 | blue << 8 | alpha (alpha unused here).
RGBA strokeRGB(unsigned packed) {
  return RGBA{((packed >> 24) & 0xFF) / 255.0f, ((packed >> 16) & 0xFF) / 255.0f,
              ((packed >> 8) & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

void GLRender::zvglDrawPencil(ZVPencilFrame* frame, int panX, int panY, double alphaFactor,
                              double zoom) {
  if (!frame || !frame->brush) return;
  sendBatchedCurves();
  const ZVBrush& brush = *frame->brush;
  int numPoints = brush.getNumPoints();
  glEnable(GL_BLEND);
  int first = 0;
  for (int s = 0; s < brush.getNumStrokes(); s++) {
    int last = std::min(brush.strokeEnds[s], numPoints - 1);
    int begin = first;
    first = brush.strokeEnds[s] + 1;
    if (begin < 0 || last - begin < 1) continue;  // a stroke of one point draws nothing
    RGBA colour = strokeRGB(s < static_cast<int>(brush.strokeColors.size()) ? brush.strokeColors[s] : 0);
    double large = s < static_cast<int>(brush.strokeMaxWidths.size()) ? brush.strokeMaxWidths[s] : 1;
    double small = s < static_cast<int>(brush.strokeMinWidths.size()) ? brush.strokeMinWidths[s] : 1;
    auto pressure = [&](int i) { return i == begin ? brush.pressures[begin + 1] : brush.pressures[i]; };

    stroke_batch.clear();
    {
      CommandRoom room;  // the stroke's vertices, the frame's own
      stroke_batch.reserve(2 * (last - begin + 1));
    }
    double dx = 1, dy = 0;
    for (int i = begin; i < last; i++) {
      if (brush.isErased(i) || brush.isErased(i + 1)) {
        // A gap: the strip ends here and starts again after it.
        stroke_batch.draw(GL_TRIANGLE_STRIP);
        stroke_batch.clear();
        continue;
      }
      double p = pressure(i);
      unitDirection(brush.xs[i], brush.ys[i], brush.xs[i + 1], brush.ys[i + 1], &dx, &dy);
      double h = std::max(0.6 / zoom, (p * (large - small) + small) / 2);
      colour.a = static_cast<float>(p * alphaFactor);
      SidePair side = sidePoints(brush.xs[i], brush.ys[i], dx, dy, h, panX, panY);
      stroke_batch.add(side.rx, side.ry, colour);
      stroke_batch.add(side.lx, side.ly, colour);
    }
    if (!brush.isErased(last)) {
      double p = brush.pressures[last];
      SidePair side = sidePoints(brush.xs[last], brush.ys[last], dx, dy, p / 2, panX, panY);
      stroke_batch.add(side.rx, side.ry, colour);
      stroke_batch.add(side.lx, side.ly, colour);
    }
    stroke_batch.draw(GL_TRIANGLE_STRIP);
  }
  glDisable(GL_BLEND);
  flushUnlessBatched();
}
