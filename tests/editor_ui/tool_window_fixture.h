// The real edit window with its GL canvas over a fresh 2048 x 1234 scene, for
// the tests of the canvas tools under Xvfb: toolkit mouse events sent at scene
// points, the canvas read back after a fresh render, and the hub set back
// after each test.
#pragma once

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "editor/hub.h"
#include "editor/ui/canvas/edit_window.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"
#include "ui_fixture.h"

namespace uitest {

class ToolWindowTest : public UiTest {
protected:
  static constexpr int window_w = 824, window_h = 624;
  SceneGuard guard;
  wxFrame* frame = nullptr;
  EditWindow* editWindow = nullptr;
  EditGLCanvas* canvas = nullptr;
  HubGuard hub;

  // The toolkit, a reset hub with its model host, the new scene and no tablet.
  void SetUp() override;
  // The window goes first; the hub guard then sets the hub back as the other
  // tests expect it (the pencil tool).
  void TearDown() override;

  // Opens the edit window in a frame of that title and waits until the canvas
  // has its size, the scroll thumbs in the middle. Scene content made before
  // shows at once.
  void openEditWindow(const char* title);
  // The canvas is the window less the scroll bars.
  bool canvasSized() const;

  // Window pixel of a scene point (rows from the top, as the toolkit's y).
  int col(double sx) const;
  int row(double sy) const;

  // A toolkit mouse event at the window pixel, through the canvas's handler.
  void sendPixel(wxEventType type, int x, int y, bool leftDown, bool shift = false);
  // The same at the window pixel nearest the scene point.
  void send(wxEventType type, double sx, double sy, bool leftDown, bool shift = false);
  // A left press at (x0, y0), `steps` even motions to (x1, y1) and, unless
  // told not to, the release there.
  void dragAlong(double x0, double y0, double x1, double y1, int steps, bool release = true);
  // A left press and release at the scene point, then the pending events.
  void click(double sx, double sy);

  // The back buffer after a fresh render (RGB, top row first).
  wxImage readBack();
};

// A dark pixel (red and green under 100) within 2 pixels of (x, y).
bool darkNear(const wxImage& image, int x, int y);

}  // namespace uitest
