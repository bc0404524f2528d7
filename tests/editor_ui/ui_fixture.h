// The toolkit for the editor window tests, started once and lazily: an
// application object, log output to stderr, every image handler, the shared
// resources, and an assertion handler that fails the running test instead of
// opening a box. Each test runs under a watchdog alarm.
#pragma once

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/window.h>

#include <string>

namespace uitest {

// Starts the toolkit once; false without a display.
bool startToolkit();
// Runs pending events for about ms milliseconds.
void pump(int ms = 50);
// Writes the picture as <name>.png into the screenshot folder of the build.
void savePng(const wxImage& picture, const std::string& name);
void savePng(const wxBitmap& picture, const std::string& name);
// What the screen shows of the window's client area, its child windows included.
wxBitmap screenPicture(wxWindow* window);
// Colour of the picture's pixel (x, y).
wxColour pixel(const wxBitmap& picture, int x, int y);

// A mouse event of the type at the window's client point (x, y), sent through
// the window's own event handler. left / right: buttons held.
void mouse(wxWindow* window, wxEventType type, int x, int y, bool left = false,
           bool right = false);
// Press, motion in steps and release of the left button.
void leftDrag(wxWindow* window, int x0, int y0, int x1, int y1);
void leftClick(wxWindow* window, int x, int y);
void rightClick(wxWindow* window, int x, int y);

class UiTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace uitest
