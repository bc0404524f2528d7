// From pen release to the redrawn edit canvas: the release event of a
// 1,000-point ink stroke (fit within the drawing tolerance, undo snapshot,
// the line added to the key frame) followed by one redraw of the canvas, on a
// key frame of 300 curves, on the software renderer (Mesa llvmpipe). Needs a
// display: `make bench` runs the benchmarks under xvfb-run.
// The stroke's press and drag steps are outside the timing; each iteration
// ends by undoing its line, so every release meets the same 300 curves.
#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/utils.h>

#include <cmath>
#include <random>

#include "bench_toolkit.h"
#include "editor/hub.h"
#include "editor/ui/canvas/edit_window.h"
#include "render/renderer.h"

namespace {

constexpr int window_w = 1040, window_h = 784;  // a 1024 x 768 canvas
constexpr int stroke_points = 1000;
constexpr int key_curves = 300;

struct CanvasRig {
  Scene* s = nullptr;
  wxFrame* frame = nullptr;
  EditWindow* editWindow = nullptr;
  EditGLCanvas* canvas = nullptr;
  bool ok = false;

  CanvasRig() {
    if (!startBenchToolkit()) return;
    s = new Scene();
    scene = s;
    s->newScene(2048, 1234, 2048, 1234);
    s->setCurrObject(1);  // the clean-up level
    uitracker.currTool = tool_ink;
    fillKey(s->getCurrCharacterKeyFrame());
    frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
    frame->SetClientSize(window_w, window_h);
    editWindow = new EditWindow(frame, "edit", wxPoint(0, 0), wxSize(window_w, window_h), 0);
    canvas = editWindow->glCanvas;
    frame->Show();
    for (int i = 0; i < 200 && !canvas->IsShownOnScreen(); i++) {
      wxYield();
      wxMilliSleep(10);
    }
    canvas->view.zoom = 0.5;  // the whole scene in view
    editWindow->centreThumbs();
    ok = canvas->renderNow();
  }

  // Wavy variable-width lines spread over the scene.
  static void fillKey(ZVCharacterFrame* key) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(100, 1800), uy(100, 1000), u(-1, 1);
    for (int n = 0; n < key_curves; n++) {
      auto* c = new BSpline(3, 10);
      for (int i = 0; i < 10; i++) c->knots[i] = std::clamp(i - 2, 0, 5);
      double x = ux(rng), y = uy(rng), a = u(rng) * M_PI;
      for (int i = 0; i < 8; i++)
        c->setPoint(i, x + std::cos(a) * 25 * i + u(rng) * 10, y + std::sin(a) * 25 * i + u(rng) * 10,
                    0, 1, 1 + 3 * std::sin(M_PI * i / 7));
      c->fullWidth = 4;
      key->addCurve(c, true);
    }
  }

  void send(wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent e(type);
    e.SetEventObject(canvas);
    e.m_x = x;
    e.m_y = y;
    e.m_leftDown = leftDown;
    canvas->GetEventHandler()->ProcessEvent(e);
  }
};

CanvasRig& rig() {
  static CanvasRig* r = new CanvasRig;
  return *r;
}

// redraw: the release is followed by one redraw (else the release alone).
void releaseStrokes(benchmark::State& state, bool redraw) {
  CanvasRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // A 1,000-point wave across the canvas, one pixel per step.
    r.send(wxEVT_LEFT_DOWN, 10, 380, true);
    int x = 10, y = 380;
    for (int i = 1; i <= stroke_points; i++) {
      x = 10 + i;
      y = 380 + static_cast<int>(std::lround(120 * std::sin(i * 0.012)));
      r.send(wxEVT_MOTION, x, y, true);
    }
    state.ResumeTiming();
    r.send(wxEVT_LEFT_UP, x, y, false);
    if (redraw) {
      r.canvas->renderNow();
      glFinish();
    }
    state.PauseTiming();
    scene->undoActionCurr();
    state.ResumeTiming();
  }
}

void BM_EditGLCanvas_releaseAndRedraw(benchmark::State& state) { releaseStrokes(state, true); }
BENCHMARK(BM_EditGLCanvas_releaseAndRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The release alone: fit, undo snapshot, the line added.
void BM_EditGLCanvas_release(benchmark::State& state) { releaseStrokes(state, false); }
BENCHMARK(BM_EditGLCanvas_release)->Unit(benchmark::kMillisecond)->UseRealTime();

// The redraw alone, for comparison.
void BM_EditGLCanvas_renderNow(benchmark::State& state) {
  CanvasRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    r.canvas->renderNow();
    glFinish();
  }
}
BENCHMARK(BM_EditGLCanvas_renderNow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
