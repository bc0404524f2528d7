// One paint of the timeline pane (TimingCanvas::renderPicture: the grid's
// rows, the level column and the ruler at the pane's size) in a 1920 x 300
// pane, for scenes of 4 and 5,000 levels whose timeline is 30,000 frames
// long, viewed at the start and scrolled to the far end of both bars. One
// pencil level holds a key every 8 frames along the whole timeline (3,750
// keys), the others a key at frame 0. Needs a display: `make bench` runs
// it under xvfb-run.
#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/utils.h>

#include "bench_toolkit.h"
#include "editor/hub.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/scene.h"
#include "render/ui_resources.h"

namespace {

constexpr int pane_w = 1920, pane_h = 300;
constexpr int frames = 30000;
constexpr int key_step = 8;

struct TimelineRig {
  wxFrame* frame = nullptr;
  TimingCanvas* canvas = nullptr;
  bool ok = false;

  TimelineRig() {
    if (!startBenchToolkit()) return;
    if (!wxicon) wxicon = new WXIcon();
    uitracker.timelineScale = 8;  // the program's default
    frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
    frame->SetClientSize(pane_w, pane_h);
    canvas = new TimingCanvas(frame);
    frame->Show();
    for (int i = 0; i < 200 && !canvas->IsShownOnScreen(); i++) {
      wxYield();
      wxMilliSleep(10);
    }
    ok = canvas->IsShownOnScreen();
  }

  // A new scene of `levels` levels as described above.
  void makeScene(int levels) {
    delete scene;
    scene = new Scene();
    scene->newScene(640, 480, 640, 480);
    while (static_cast<int>(scene->levels.size()) < levels) {
      ZVBaseObject* added = scene->addObjectType(level_kind_pencil);
      if (added && added->getLength() == 0) added->addNewKeyToEnd();
    }
    ZVBaseObject* keyed = scene->levels[2];  // the pencil level of a new scene
    ZVBaseFrame* key = keyed->getKeyFrameFromTimeline(0);
    scene->timeLength = frames;  // lets each copy go where it is placed
    for (int at = key_step; at < frames && key; at += key_step) keyed->addCopyKeyFrameAt(key, at);
    scene->update(1);
    scene->setCurrObject(keyed->id);
    canvas->updateTimeline();
  }
};

TimelineRig& rig() {
  static TimelineRig r;
  return r;
}

// Arguments: level count, 0 = view at the start, 1 = view at the far end.
void BM_TimingCanvas_renderPicture(benchmark::State& state) {
  TimelineRig& r = rig();
  if (!r.ok) {
    state.SkipWithError("no display");
    return;
  }
  r.makeScene(static_cast<int>(state.range(0)));
  r.canvas->Scroll(0, 0);
  for (int i = 0; i < 20; i++) wxYield();
  if (state.range(1)) {
    wxSize all = r.canvas->GetVirtualSize(), shown = r.canvas->GetClientSize();
    r.canvas->Scroll((all.x - shown.x + 3) / 4, (all.y - shown.y + 3) / 4);  // 4 pixels a step
    scene->dstPos = scene->timeLength - 1;
  }
  for (int i = 0; i < 20; i++) wxYield();
  for (auto _ : state) {
    wxBitmap picture = r.canvas->renderPicture();
    benchmark::DoNotOptimize(picture);
  }
  state.counters["origin_x"] = r.canvas->CalcUnscrolledPosition(wxPoint(0, 0)).x;
  state.counters["origin_y"] = r.canvas->CalcUnscrolledPosition(wxPoint(0, 0)).y;
}
BENCHMARK(BM_TimingCanvas_renderPicture)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
