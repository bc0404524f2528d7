// The commands that act on a whole selection of a clean-up key frame of n
// lines (n = 1,000, 4,000 and 16,000), each as the user waits for it: the
// command, then the element list the redraw walks and the rows of the layers
// window (its root open) built again.
// - Select all: a rubber box over the whole drawing with the edit tool, its
//   pick listing every line (as the renderer's pick does).
// - Copy + Paste of every line into the same key frame (it doubles).
// - Delete from the Edit menu; Group (the layers window's Group Selected over
//   every row); Transform (one move of the selection box's centre handle,
//   with its undo snapshot); the layers window's Delete and drag of every row;
//   Delete of lines with the painted shapes they bound (a shape every four
//   lines), from the Edit menu and from the layers window.
// - Undo of Paste, Delete, Group, Transform and the layers window's Delete.
// The drawing is made with the paste's batch, which places curves as
// addCurve(c, true) one after another would.
// items_per_second counts lines: flat per-line time shows as a flat rate, and
// each family's fitted complexity is printed after it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "editor/canvas.h"
#include "editor/hub.h"
#include "editor/layers/layer_rows.h"
#include "model/scene.h"
#include "model/selection_box.h"
#include "support/character_scenes.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

constexpr int cleanup_id = 1;

// A canvas whose every pick lists every line of the frame.
class AllLinesCanvas : public ToolCanvas {
public:
  unsigned pickFrameElements(double, double, double, double, ZVCharacterFrame* frame, unsigned,
                             std::vector<unsigned>& names, double*, BSRegion*) override {
    names.clear();
    for (int i = 0; i < frame->getNumCurveSlots(); i++)
      if (frame->getCurve(i)) names.push_back(static_cast<unsigned>(i) * 16 + pick_curve);
    return names.empty() ? 0 : kind_curves;
  }
};

struct SelectionScene {
  SceneGuard guard;
  HubGuard hub;
  Scene& s = *guard.get();
  LayerRows rows;
  AllLinesCanvas canvas;
  int lines;

  // n lines; with shapes, every four of them bound a painted shape.
  explicit SelectionScene(int n, bool shapes = false) : lines(n) {
    s.newScene(2048, 1234, 2048, 1234);
    s.setCurrObject(cleanup_id);
    uitracker.currTool = tool_edit;
    canvas.view.clientWidth = 1024;
    canvas.view.clientHeight = 768;
    canvas.view.zoom = 0.5;
    ZVCharacterFrame* key = s.getCurrCharacterKeyFrame();
    const int columns = static_cast<int>(std::ceil(std::sqrt(n * 2048.0 / 1234.0)));
    CurvePlacer batch(key);  // as addCurve(c, true) one after another
    for (int i = 0; i < n; i++) {
      double x = 10 + (i % columns) * 2000.0 / columns, y = 10 + (i / columns) * 1200.0 * columns / n;
      batch.add(charscenes::makeCurve(charscenes::wave(6, x, y, 1.5, 1.0, 0.1 * i)));
    }
    batch.finish();
    for (int i = 0; shapes && i + 3 < n; i += 4) {
      auto* region = new BSRegion(-1, 0, 0, 200, 100, 50, 255);
      for (int k = 0; k < 4; k++) region->addCurve(i + k);
      key->addRegion(region);
    }
    key->layers.root->index = 1;  // the layers window shows every line
    s.elementsDirty = true;
    refresh();
  }
  ZVCharacterFrame* key() { return s.getCurrCharacterKeyFrame(); }

  // What the redraw and the layers window rebuild after an edit.
  void refresh() {
    benchmark::DoNotOptimize(s.getNumLayerElements(s.dstPos, 0));
    rows.markRebuild();
    rows.updateNodeDisplay(200);
  }
  void selectAllCurves() {
    for (BSpline* c : key()->curves)
      if (c) c->flags |= flag_selected;
    for (BSRegion* r : key()->regions)
      if (r) r->flags |= flag_selected;
    uitracker.selectionBoxActive = s.setupSelectionBox();
  }
  // The edit tool's rubber box from corner to corner of the drawing.
  void rubberBoxAll() {
    ToolEvent e;
    e.button = ToolButton::left;
    e.type = ToolEventType::press;
    e.leftDown = true;
    e.x = -5, e.y = -5;
    handleCanvasMouse(canvas, e);
    e.type = ToolEventType::motion;
    e.button = ToolButton::none;
    e.x = 2100, e.y = 1300;
    handleCanvasMouse(canvas, e);
    e.type = ToolEventType::release;
    e.button = ToolButton::left;
    e.leftDown = false;
    handleCanvasMouse(canvas, e);
  }
  void paste() {
    s.copySelected();
    s.paste();
    refresh();
  }
  void deleteSelection() {
    s.pushActionCurr();
    s.deleteElements(word_delete_selection);
    s.setDstPos(s.dstPos);
    refresh();
  }
  // Every line's row selected: a click on the first, a shift click on the last.
  void selectAllRows() {
    rows.selectRows(1, false, false);
    rows.selectRows(rows.rowCount() - 1, true, false);
    rows.currentRow = rows.rowCount() - 1;
  }
  // Group Selected from the menu of the last row.
  void groupAll() {
    selectAllRows();
    rows.addGroupAtCurrent();
    refresh();
  }
  // The Delete key in the layers window.
  void deleteRows() {
    selectAllRows();
    rows.deleteSelected();
    refresh();
  }
  // Every row but the first dragged onto the first.
  void dragRows() {
    selectAllRows();
    rows.selectRows(1, false, true);  // control click: the first row out of the selection
    rows.moveSelectedLayerTreeNodes(1);
    refresh();
  }
  void moveSelection() {
    s.pushActionCurr();
    s.selectionBox->panXY(s.selectionBox->cx + 7.0, s.selectionBox->cy + 3.0);
    uitracker.selectionBoxActive = s.setupSelectionBox();
    refresh();
  }
  void undo() {
    s.undoActionCurr();
    s.setDstPos(s.dstPos);
    refresh();
  }
};

void perLine(benchmark::State& state, int lines) {
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetComplexityN(lines);
}

void BM_Selection_selectAll(benchmark::State& state) {
  SelectionScene sc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sc.rubberBoxAll();
    benchmark::DoNotOptimize(uitracker.selectionBoxActive);
  }
  perLine(state, sc.lines);
}

void BM_Selection_copyPaste(benchmark::State& state) {
  SelectionScene sc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    sc.selectAllCurves();
    state.ResumeTiming();
    sc.paste();
    state.PauseTiming();
    sc.undo();
    state.ResumeTiming();
  }
  perLine(state, sc.lines);
}

// Runs edit untimed, then times the undo that takes it back.
template <void (SelectionScene::*Edit)()>
void undoOf(benchmark::State& state) {
  SelectionScene sc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    sc.selectAllCurves();
    (sc.*Edit)();
    state.ResumeTiming();
    sc.undo();
  }
  perLine(state, sc.lines);
}

// Times edit on every line selected; an untimed undo takes it back.
template <void (SelectionScene::*Edit)()>
void editAll(benchmark::State& state) {
  SelectionScene sc(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    sc.selectAllCurves();
    state.ResumeTiming();
    (sc.*Edit)();
    state.PauseTiming();
    sc.undo();
    state.ResumeTiming();
  }
  perLine(state, sc.lines);
}

void BM_Selection_delete(benchmark::State& state) { editAll<&SelectionScene::deleteSelection>(state); }
// Lines and the painted shapes they bound (a shape every four lines), all
// deleted: from the Edit menu, or from the layers window (every row selected).
template <void (SelectionScene::*Edit)()>
void editAllShapes(benchmark::State& state) {
  SelectionScene sc(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    state.PauseTiming();
    sc.selectAllCurves();
    state.ResumeTiming();
    (sc.*Edit)();
    state.PauseTiming();
    sc.undo();
    state.ResumeTiming();
  }
  perLine(state, sc.lines);
}
void BM_Selection_deleteShapes(benchmark::State& state) {
  editAllShapes<&SelectionScene::deleteSelection>(state);
}
void BM_Selection_layersDeleteShapes(benchmark::State& state) {
  editAllShapes<&SelectionScene::deleteRows>(state);
}
void BM_Selection_group(benchmark::State& state) { editAll<&SelectionScene::groupAll>(state); }
void BM_Selection_transform(benchmark::State& state) { editAll<&SelectionScene::moveSelection>(state); }
void BM_Selection_layersDelete(benchmark::State& state) { editAll<&SelectionScene::deleteRows>(state); }
void BM_Selection_layersDrag(benchmark::State& state) { editAll<&SelectionScene::dragRows>(state); }
void BM_Selection_undoPaste(benchmark::State& state) { undoOf<&SelectionScene::paste>(state); }
void BM_Selection_undoDelete(benchmark::State& state) { undoOf<&SelectionScene::deleteSelection>(state); }
void BM_Selection_undoGroup(benchmark::State& state) { undoOf<&SelectionScene::groupAll>(state); }
void BM_Selection_undoTransform(benchmark::State& state) { undoOf<&SelectionScene::moveSelection>(state); }
void BM_Selection_undoLayersDelete(benchmark::State& state) { undoOf<&SelectionScene::deleteRows>(state); }

#define SELECTION_BENCHMARK(fn) \
  BENCHMARK(fn)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity()

SELECTION_BENCHMARK(BM_Selection_selectAll);
SELECTION_BENCHMARK(BM_Selection_copyPaste);
SELECTION_BENCHMARK(BM_Selection_delete);
SELECTION_BENCHMARK(BM_Selection_deleteShapes);
SELECTION_BENCHMARK(BM_Selection_group);
SELECTION_BENCHMARK(BM_Selection_transform);
SELECTION_BENCHMARK(BM_Selection_layersDelete);
SELECTION_BENCHMARK(BM_Selection_layersDrag);
SELECTION_BENCHMARK(BM_Selection_layersDeleteShapes);
SELECTION_BENCHMARK(BM_Selection_undoPaste);
SELECTION_BENCHMARK(BM_Selection_undoDelete);
SELECTION_BENCHMARK(BM_Selection_undoGroup);
SELECTION_BENCHMARK(BM_Selection_undoTransform);
SELECTION_BENCHMARK(BM_Selection_undoLayersDelete);

}  // namespace
