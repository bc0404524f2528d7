// The pencil and ink width pickers built for real and shown, their spins and
// taper marks driven through their event handlers.
#include <wx/dcmemory.h>

#include "editor/hub.h"
#include "editor/ui/pickers/width_picker_windows.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

constexpr int level_id_cleanup = 1, level_id_pencil = 2;

class WidthPickerWindows : public UiTest {
protected:
  SceneGuard guard;
  FakeHubWindows windows;
  BrushPicker* ink = nullptr;
  PencilPicker* pencil = nullptr;
  HubGuard hub;

  void SetUp() override {
    UiTest::SetUp();
    guard->newScene(640, 480, 640, 480);
    guard->setCurrObject(level_id_cleanup);
    uitracker.windows = &windows;
    ink = new BrushPicker(nullptr, 600, 0, 400, 200);
    pencil = new PencilPicker(nullptr, 600, 300, 400, 180);
    ink->Show();
    pencil->Show();
    pump(100);
  }
  void TearDown() override {
    uitracker.windows = nullptr;
    ink->Destroy();
    pencil->Destroy();
    pump(20);
    UiTest::TearDown();
  }
  // A spin step to value, as the toolkit reports it.
  static void spin(wxSpinCtrl* box, int value) {
    box->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, box->GetId());
    event.SetPosition(value);
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
  }
  static wxBitmap picture(WidthPicker* picker) {
    wxSize size = picker->GetClientSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight());
    wxMemoryDC dc(bitmap);
    picker->render(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
  }
};

}  // namespace

TEST_F(WidthPickerWindows, SpinsSetTheHubsWidths) {
  spin(ink->smallSpin, 6);  // small past large: both 6
  EXPECT_EQ(uitracker.inkWidthSmall, 6);
  EXPECT_EQ(uitracker.inkWidthLarge, 6);
  EXPECT_EQ(ink->largeSpin->GetValue(), 6);
  EXPECT_GE(windows.count("repaintOptionPanel"), 1);
  spin(ink->largeSpin, 12);
  EXPECT_EQ(uitracker.inkWidthLarge, 12);
  spin(pencil->largeSpin, 9);
  EXPECT_EQ(uitracker.pencilWidthLarge, 9);
  // On a pencil level the ink picker's spins edit the pencil widths.
  guard->setCurrObject(level_id_pencil);
  ink->layout();
  EXPECT_EQ(ink->largeSpin->GetValue(), 9);
  spin(ink->smallSpin, 2);
  EXPECT_EQ(uitracker.pencilWidthSmall, 2);
  EXPECT_EQ(uitracker.inkWidthSmall, 6);
  // Closing only hides.
  ink->Close();
  pump(20);
  EXPECT_FALSE(ink->IsShown());
}

TEST_F(WidthPickerWindows, TaperBoxAndMarks) {
  wxCommandEvent tick(wxEVT_CHECKBOX, id_taper_check);
  tick.SetInt(1);
  tick.SetEventObject(ink->taperBox);
  ink->taperBox->GetEventHandler()->ProcessEvent(tick);
  EXPECT_TRUE(uitracker.taperOn);
  // Drag the start mark past the end mark: the end follows.
  int cw = ink->GetClientSize().GetWidth();
  int startX = static_cast<int>((cw - 10) * uitracker.taperStart) + 5;
  int y = ink->previewTop + 8;
  mouse(ink, wxEVT_LEFT_DOWN, startX, y, true);
  EXPECT_EQ(ink->draggedMark, 1);
  mouse(ink, wxEVT_MOTION, cw - 20, y, true);
  mouse(ink, wxEVT_MOTION, cw - 15, y, true);
  mouse(ink, wxEVT_LEFT_UP, cw - 15, y);
  EXPECT_EQ(ink->draggedMark, -1);
  EXPECT_FALSE(ink->HasCapture());
  double t = static_cast<double>(cw - 20) / (cw - 10);
  EXPECT_DOUBLE_EQ(uitracker.taperStart, t);
  EXPECT_DOUBLE_EQ(uitracker.taperEnd, t);
  uitracker.taperStart = 0.15;
  uitracker.taperEnd = 0.85;
  uitracker.inkWidthLarge = 30;
  uitracker.inkWidthSmall = 4;
  wxBitmap inkPicture = picture(ink);
  ink->Refresh();
  pencil->Refresh();
  savePng(screenPicture(ink), "ink_picker");
  savePng(screenPicture(pencil), "pencil_picker");
  // The middle of the stroke is ink-coloured, the preview's edge white.
  int mid = ink->previewTop + 5 + (ink->GetClientSize().GetHeight() - ink->previewTop - 30) / 2;
  EXPECT_EQ(pixel(inkPicture, cw / 2, mid), wxColour(uitracker.inkColor.red, uitracker.inkColor.green,
                                                      uitracker.inkColor.blue));
  EXPECT_EQ(pixel(inkPicture, 7, ink->previewTop + 7), *wxWHITE);
}
