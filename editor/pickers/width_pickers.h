// The logic of the pencil and ink width pickers, apart from their windows:
// width edits that keep small <= large within the hub's limits, the preview's
// scale and outline, and the taper marks of the ink picker.
#pragma once

#include <string>
#include <vector>

enum class WidthPickerKind { pencil, ink };

// The widths a picker's spins edit: the pencil picker the pencil widths; the
// ink picker the pencil widths while a pencil level is current, else the ink
// widths.
void pickerWidths(WidthPickerKind kind, double** small, double** large);
// A width typed or stepped: below widthMin widthMin, else at most widthMax.
double clampWidth(double value);
// Sets the small (large) width; the other follows so that small <= large.
// Nothing without a scene. The options panel is told.
void setSmallWidth(WidthPickerKind kind, double value);
void setLargeWidth(WidthPickerKind kind, double value);

// The preview of a client of height ch: avail = ch - previewTop - th - 15
// pixels for a stroke of widths large L and small S (truncated); taller
// strokes are scaled to fit.
struct WidthPreview {
  int avail = 0;        // height of the preview area, never negative
  int large = 0, small = 0;  // widths drawn, pixels
  std::string caption;  // "scale: %.2f"
};
WidthPreview widthPreview(int clientHeight, int previewTop, int textHeight, double large,
                          double small);

struct PreviewPoint {
  int x, y;
};
// Outline of the stroke, relative to the middle of the preview's left end,
// W = cw - 10 wide: a band from the large to the small width (pencil), or the
// small width at both ends and the large width between the taper marks (ink).
std::vector<PreviewPoint> previewOutline(WidthPickerKind kind, int width, int large, int small);

constexpr int taper_mark_size = 10;
// The taper mark under the window x of a client cw wide: 1 start, 2 end, -1
// none (the start wins where they overlap).
int getTaperMark(int clientWidth, int x);
// Moves mark 1 or 2 to the window x: t = (x - 5) / (cw - 10) in 0..1; the
// start never passes the end. Nothing for a client 10 pixels wide or less.
void setTaperMark(int mark, int clientWidth, int x);
