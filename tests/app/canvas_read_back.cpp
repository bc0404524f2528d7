// The edit canvas read back from OpenGL, for the tests that check what the
// user sees.
#include <wx/image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "app/main_window.h"
#include "editor/ui/canvas/edit_window.h"
#include "render/renderer.h"

wxImage readCanvas(MainWindow* main) {
  EditGLCanvas* c = main->editWindow->glCanvas;
  EXPECT_TRUE(c->renderNow(false));
  int w = c->view.clientWidth, h = c->view.clientHeight;
  unsigned char* rgb = GLRender::zvglGetNewImage(0, 0, &w, &h);
  wxImage image(w, h);
  if (rgb) std::copy(rgb, rgb + static_cast<size_t>(w) * h * 3, image.GetData());
  delete[] rgb;
  c->SwapBuffers();
  return image;
}
