#include "tool_window_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "editor/canvas/tablet.h"
#include "render/renderer.h"

namespace uitest {

void ToolWindowTest::SetUp() {
  UiTest::SetUp();
  if (HasFatalFailure()) return;
  guard->newScene(2048, 1234, 2048, 1234);
  tabletSetForTest(false, 0);
}

void ToolWindowTest::TearDown() {
  if (frame) frame->Destroy();
  pump(30);
  tabletSetForTest(false, 0);
  UiTest::TearDown();
}

void ToolWindowTest::openEditWindow(const char* title) {
  frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxDefaultSize,
                      wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER);
  frame->SetClientSize(window_w, window_h);
  editWindow = new EditWindow(frame, "edit", wxPoint(0, 0), wxSize(window_w, window_h), 0);
  canvas = editWindow->glCanvas;
  frame->Show();
  for (int i = 0; i < 200 && !(canvas->IsShownOnScreen() && canvasSized()); i++) {
    editWindow->SetSize(0, 0, window_w, window_h);
    pump(10);
  }
  editWindow->centreThumbs();
  pump(50);
}

bool ToolWindowTest::canvasSized() const {
  wxSize s = canvas->GetClientSize();
  return s.x == window_w - 16 && s.y == window_h - 16;
}

int ToolWindowTest::col(double sx) const {
  return static_cast<int>(std::lround(canvas->view.windowX(sx)));
}

int ToolWindowTest::row(double sy) const {
  return static_cast<int>(std::lround(canvas->view.clientHeight - canvas->view.windowY(sy)));
}

void ToolWindowTest::sendPixel(wxEventType type, int x, int y, bool leftDown, bool shift) {
  wxMouseEvent e(type);
  e.SetEventObject(canvas);
  e.m_x = x;
  e.m_y = y;
  e.m_leftDown = leftDown;
  e.m_shiftDown = shift;
  canvas->GetEventHandler()->ProcessEvent(e);
}

void ToolWindowTest::send(wxEventType type, double sx, double sy, bool leftDown, bool shift) {
  sendPixel(type, col(sx), row(sy), leftDown, shift);
}

void ToolWindowTest::dragAlong(double x0, double y0, double x1, double y1, int steps,
                               bool release) {
  send(wxEVT_LEFT_DOWN, x0, y0, true);
  for (int i = 1; i <= steps; i++)
    send(wxEVT_MOTION, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, true);
  if (release) send(wxEVT_LEFT_UP, x1, y1, false);
}

void ToolWindowTest::click(double sx, double sy) {
  send(wxEVT_LEFT_DOWN, sx, sy, true);
  send(wxEVT_LEFT_UP, sx, sy, false);
  pump(20);
}

wxImage ToolWindowTest::readBack() {
  EXPECT_TRUE(canvas->renderNow(false));
  int w = canvas->view.clientWidth, h = canvas->view.clientHeight;
  unsigned char* rgb = GLRender::zvglGetNewImage(0, 0, &w, &h);
  wxImage image(w, h);
  if (rgb) std::copy(rgb, rgb + static_cast<std::size_t>(w) * h * 3, image.GetData());
  delete[] rgb;
  canvas->SwapBuffers();
  return image;
}

bool darkNear(const wxImage& image, int x, int y) {
  for (int dy = -2; dy <= 2; dy++)
    for (int dx = -2; dx <= 2; dx++)
      if (image.GetRed(x + dx, y + dy) < 100 && image.GetGreen(x + dx, y + dy) < 100) return true;
  return false;
}

}  // namespace uitest
