// A frame rate as the time base and the FPS field read, show and refuse it:
// both take the same texts, and both name the same range when they refuse one.
#include "app/dialogs.h"

#include "model/scene.h"

bool parseFrameRate(const wxString& text, double* out) {
  double rate = 0.0;
  // The whole text, read the same in every locale; NaN fails the range test.
  if (!text.ToCDouble(&rate) || !isPlayableRate(rate)) return false;
  *out = rate;
  return true;
}

std::string frameRateAdvice(const std::string& field) {
  return "You must supply a rational number from " +
         wxString::FromCDouble(min_scene_fps).ToStdString() + " to " +
         wxString::FromCDouble(max_scene_fps).ToStdString() + " for the \"" + field +
         "\" field.";
}
