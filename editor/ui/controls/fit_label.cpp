#include "editor/ui/controls/control_windows.h"

namespace {
constexpr int smallest_label_points = 6;
}  // namespace

void fitLabelFont(wxWindow* label, const wxFont& font, int width) {
  if (!label || !font.IsOk()) return;
  // What the control needs beside its text (a check box's box), measured once
  // in its present font; each size is then tried by measuring the text alone.
  int textWidth = 0, height = 0;
  label->GetTextExtent(label->GetLabel(), &textWidth, &height);
  label->InvalidateBestSize();
  int extra = label->GetBestSize().x - textWidth;
  wxFont fitted = font;
  int points = font.GetPointSize();
  for (; points > smallest_label_points; --points) {
    fitted.SetPointSize(points);
    label->GetTextExtent(label->GetLabel(), &textWidth, &height, nullptr, nullptr, &fitted);
    if (textWidth + extra <= width) break;
  }
  fitted.SetPointSize(points);
  // Setting a font lays the window out again: only when it changes. The
  // control keeps its size through a new font, so it takes its new best one.
  if (label->GetFont() != fitted) label->SetFont(fitted);
  label->InvalidateBestSize();
  wxSize best = label->GetBestSize();
  if (label->GetSize() != best) label->SetSize(best);
}
