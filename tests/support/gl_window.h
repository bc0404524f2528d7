// A real OpenGL canvas for renderer tests and benchmarks: the toolkit started
// once, one shown frame holding a wxGLCanvas, and one explicit wxGLContext made
// current on it. Frames are read back from the back buffer before any swap.
// Needs a display (xvfb-run).
#pragma once

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>
#include <vector>

#include "render/renderer.h"

class GLWindow {
public:
  // Starts the toolkit and shows a canvas of w x h pixels; ok() tells whether
  // a context could be made current.
  GLWindow(int w, int h) : width_(w), height_(h) {
    static int argc = 1;
    static char name[] = "zv_gl_test";
    static char* argv[] = {name, nullptr};
    if (!wxTheApp) {
      wxApp::SetInstance(new wxApp);
      if (!wxEntryStart(argc, argv)) return;
      wxTheApp->CallOnInit();
      delete wxLog::SetActiveTarget(new wxLogStderr);
      wxInitAllImageHandlers();
    }
    frame_ = new wxFrame(nullptr, wxID_ANY, "renderer", wxPoint(0, 0), wxSize(w, h),
                         wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER);
    wxGLAttributes attrs;
    attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    canvas_ = new wxGLCanvas(frame_, attrs, wxID_ANY, wxPoint(0, 0), wxSize(w, h));
    frame_->SetClientSize(w, h);
    frame_->Show();
    // Without a window manager the frame may not pass its size on to the
    // canvas: size the canvas itself until the toolkit reports it.
    for (int i = 0; i < 200 && !(canvas_->IsShownOnScreen() && sizeReady()); i++) {
      canvas_->SetSize(0, 0, w, h);
      wxYield();
      wxMilliSleep(10);
    }
    context_ = new wxGLContext(canvas_);
    ok_ = context_->IsOK() && context_->SetCurrent(*canvas_);
    if (ok_) {
      glDrawBuffer(GL_BACK);
      glReadBuffer(GL_BACK);
      GLRender::zvglInit();
    }
  }
  ~GLWindow() {
    delete context_;
    if (frame_) frame_->Destroy();
    wxYield();
  }
  GLWindow(const GLWindow&) = delete;
  GLWindow& operator=(const GLWindow&) = delete;

  bool ok() const { return ok_; }
  wxSize canvasSize() const { return canvas_->GetClientSize(); }
  int width() const { return width_; }
  int height() const { return height_; }
  void makeCurrent() { context_->SetCurrent(*canvas_); }
  void swap() { canvas_->SwapBuffers(); }

  // The back buffer as RGBA, bottom row first.
  std::vector<unsigned char> read() const {
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * height_ * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
  }
  // Writes the back buffer as a PNG (top row first) for a person to look at.
  void savePng(const std::string& path) const {
    std::vector<unsigned char> rgba = read();
    wxImage image(width_, height_);
    for (int y = 0; y < height_; y++) {
      for (int x = 0; x < width_; x++) {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width_ + x) * 4];
        image.SetRGB(x, height_ - 1 - y, p[0], p[1], p[2]);
      }
    }
    image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
  }

private:
  bool sizeReady() const {
    wxSize s = canvas_->GetClientSize();
    return s.x == width_ && s.y == height_;
  }
  int width_, height_;
  bool ok_ = false;
  wxFrame* frame_ = nullptr;
  wxGLCanvas* canvas_ = nullptr;
  wxGLContext* context_ = nullptr;
};

// Pixel (x, y) of a read-back, y from the bottom.
struct Pixel {
  int r, g, b, a;
};

inline Pixel pixelAt(const std::vector<unsigned char>& rgba, int width, int x, int y) {
  const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Pixel{p[0], p[1], p[2], p[3]};
}

inline bool near(const Pixel& p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}
