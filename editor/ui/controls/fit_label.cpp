#include "editor/ui/controls/control_windows.h"

#include <algorithm>

#include "editor/ui/gtk_function.h"

namespace {

constexpr int smallest_label_points = 6;

// The toolkit hands a new font to GTK as a style sheet, which GTK applies at
// its next layout; a size measured before that is the old font's. The style
// of the widget and of its label is computed anew at once here, so that the
// sizes measured below are those of the font set. The gtk functions are
// looked up in the running process, which has loaded them with the toolkit.
void applyStyleNow(wxWindow* window) {
  using GetContext = void* (*)(void* widget);
  using Invalidate = void (*)(void* context);
  using GetChild = void* (*)(void* bin);
  using IsA = int (*)(void* instance, unsigned long type);
  using GetType = unsigned long (*)();
  static auto get_context =
      gtkFunction<GetContext>("gtk_widget_get_style_context");
  static auto invalidate =
      gtkFunction<Invalidate>("gtk_style_context_invalidate");
  static auto bin_child = gtkFunction<GetChild>("gtk_bin_get_child");
  static auto is_a = gtkFunction<IsA>("g_type_check_instance_is_a");
  static auto bin_type = gtkFunction<GetType>("gtk_bin_get_type");
  void* widget = window->GetHandle();
  if (!widget || !get_context || !invalidate) return;
  invalidate(get_context(widget));
  if (bin_child && is_a && bin_type && is_a(widget, bin_type()))
    if (void* child = bin_child(widget)) invalidate(get_context(child));
}

}  // namespace

void fitLabelFont(wxWindow* label, const wxFont& font, int width) {
  if (!label || !font.IsOk()) return;
  // What the control needs beside its text (a check box's box), measured once
  // in its present font; each size is then tried by measuring the text alone.
  int textWidth = 0, height = 0;
  applyStyleNow(label);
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
  // control keeps its size through a new font, so it takes its new best one
  // (a native check box given less than its widget needs makes GTK complain
  // on the terminal).
  if (label->GetFont() != fitted) {
    label->SetFont(fitted);
    applyStyleNow(label);
  }
  label->InvalidateBestSize();
  wxSize best = label->GetBestSize();
  if (label->GetSize() != best) label->SetSize(best);
}
