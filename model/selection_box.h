// The transform box around the scene's current selection. The scene owns one
// and refits it (setup) whenever the selection or the position changes; the
// edit tool drags its handles, and each drag becomes one transform request
// that the scene applies to the selected elements of every clean-up and image
// level (Scene::transform).
// - Arguments are the mouse position in scene units.
// - Scaling works on the scene axes whatever the box's angle.
// - w and h never drop below 1, so a drag onto the centre scales by 1 / w
//   (never by 0) and the next drag never scales by a huge factor.
#pragma once

#include "geometry/flags.h"

class Scene;

// Transform words sent to the scene: the operation, selected elements only,
// every element kind and the view bits of word_clear_selection.
constexpr unsigned selection_move_word = word_move | word_clear_selection;
constexpr unsigned selection_scale_word = word_scale | word_clear_selection;
constexpr unsigned selection_rotate_word = word_rotate | word_clear_selection;
static_assert(selection_move_word == 0x320071ff && selection_scale_word == 0x340071ff &&
                  selection_rotate_word == 0x380071ff,
              "selection transform words");
// Factor of a uniform scale whose mouse point lies on the centre.
constexpr double selection_min_scale_radius = 1e-7;

class SelectionBox {
public:
  Scene* scene;  // not owned
  double cx = 0.0, cy = 0.0;  // centre, scene units
  double w = 1.0, h = 1.0;    // present size, at least 1
  double w0 = 1.0, h0 = 1.0;  // size at the last setup
  // Angle of the last rotate drag, radians from straight up, anticlockwise.
  double angle = 0.0;
  double prevAngle = 0.0;  // angle at the previous rotate event

  explicit SelectionBox(Scene* scene) : scene(scene) {}
  ~SelectionBox() { reset(); }

  // Refits the box to the scene's selection; 0 (the made state) when nothing
  // is selected.
  int setup();
  // Each request below that Scene::transform refuses (an element would leave
  // the reach a file holds) leaves the selection and the box as they were.
  // Moves the selection so that the centre goes to (x, y).
  void panXY(double x, double y);
  // Rotates the selection about the centre by the change of the mouse angle
  // since the previous rotate event.
  void rotate(double x, double y);
  void scaleW(double x);  // horizontal scale about the centre: width = 2 |x - cx|
  void scaleH(double y);  // vertical scale: height = 2 |y - cy|
  // Uniform scale: the larger side becomes twice the distance to the centre.
  void scale(double x, double y);
  // Both axes: width = 2 |x - cx|, height = 2 |y - cy|.
  void scaleWH(double x, double y);

private:
  void reset();
};
