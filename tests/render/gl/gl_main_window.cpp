#include "gl_fixture.h"

namespace gltest {

namespace {
GLWindow* the_window = nullptr;

class WindowEnvironment : public testing::Environment {
public:
  void TearDown() override {
    delete the_window;
    the_window = nullptr;
  }
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WindowEnvironment);
}  // namespace

GLWindow& window() {
  if (!the_window) the_window = new GLWindow(canvas_width, canvas_height);
  return *the_window;
}

}  // namespace gltest
