// One mouse event of the edit canvas as the tools see it: no toolkit type, the
// point already in scene units and in window pixels measured from the bottom.
#pragma once

enum class ToolEventType { press, release, doubleClick, motion, enter, leave, wheel };
enum class ToolButton { none, left, middle, right };

struct ToolEvent {
  ToolEventType type = ToolEventType::motion;
  ToolButton button = ToolButton::none;  // the button that changed; none for motion
  double x = 0.0, y = 0.0;    // scene units
  double wx = 0.0, wy = 0.0;  // window pixels, wy from the bottom edge
  bool leftDown = false, middleDown = false, rightDown = false;  // held during the event
  bool shift = false, ctrl = false;

  bool isButtonEvent() const {
    return type == ToolEventType::press || type == ToolEventType::release ||
           type == ToolEventType::doubleClick;
  }
  // A double click is taken as a press: GTK sends DOWN, UP, DCLICK, UP.
  bool isPress() const { return type == ToolEventType::press || type == ToolEventType::doubleClick; }
  bool isRelease() const { return type == ToolEventType::release; }
  bool isLeftPress() const { return isPress() && button == ToolButton::left; }
  bool isLeftRelease() const { return isRelease() && button == ToolButton::left; }
  bool isLeftDrag() const { return type == ToolEventType::motion && leftDown; }
  bool anyButtonDown() const { return leftDown || middleDown || rightDown; }
};
