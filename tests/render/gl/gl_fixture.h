// One shown GL canvas for the whole test program, and a fixture that clears
// it and sets the editor projection before each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/gl_window.h"

namespace gltest {

constexpr int canvas_width = 640;
constexpr int canvas_height = 480;

GLWindow& window();

// Background of a cleared canvas: a grey the drawings never use.
constexpr int bg = 77;

class GLTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(window().ok()) << "no OpenGL context (is a display running?)";
    window().makeCurrent();
    GLRender::settings = RenderSettings();
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, 1.0);
  }
  void TearDown() override {
    // Every drawing function must leave its switches off.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  static void clear(int grey = bg) {
    glClearColor(grey / 255.0f, grey / 255.0f, grey / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  std::vector<unsigned char> read() { return window().read(); }
  Pixel at(const std::vector<unsigned char>& px, int x, int y) {
    return pixelAt(px, canvas_width, x, y);
  }
  // Writes the canvas to the screenshot folder of the build.
  void screenshot(const std::string& name) {
    std::filesystem::create_directories(ZV_SCREENSHOT_DIR);
    window().savePng(std::string(ZV_SCREENSHOT_DIR) + "/" + name + ".png");
  }
  // Whether a pixel within one of (x, y) has the colour: lines on pixel
  // borders may land on either side.
  bool anyNear(const std::vector<unsigned char>& px, int x, int y, int r, int g, int b,
               int tolerance) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (near(at(px, x + dx, y + dy), r, g, b, tolerance)) return true;
    return false;
  }
  // Number of pixels in the rectangle [x0, x1) x [y0, y1) that differ from the
  // background by more than tolerance in any channel.
  int countDrawn(const std::vector<unsigned char>& px, int x0, int y0, int x1, int y1,
                 int tolerance = 8) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++)
        if (!near(at(px, x, y), bg, bg, bg, tolerance)) n++;
    return n;
  }
};

}  // namespace gltest
