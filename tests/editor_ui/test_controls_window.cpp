// The colour swatch, the colour picker popup and the bitmap button built for
// real and shown, driven by synthesised mouse events; the popup runs its own
// modal loop while the events reach it.
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "editor/hub.h"
#include "editor/ui/controls/control_windows.h"
#include "render/ui_resources.h"
#include "support/fake_hub_windows.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// The hub's popup requests reach the real popup, as the main window passes them.
class PopupHubWindows : public FakeHubWindows {
public:
  PopupColorWindow* popup = nullptr;
  bool colorPopupSize(int* width, int* height) override {
    if (!popup) return false;
    popup->GetSize(width, height);
    return true;
  }
  void runColorPopup(int x, int y, unsigned target) override {
    FakeHubWindows::runColorPopup(x, y, target);
    if (popup) popup->run(x, y, target);
  }
};

bool same(const Color& a, const wxColour& b) {
  return a.red == b.Red() && a.green == b.Green() && a.blue == b.Blue();
}

class Controls : public UiTest {
protected:
  PopupHubWindows windows;
  wxFrame* frame = nullptr;
  PopupColorWindow* popup = nullptr;
  ColorBox* inkBox = nullptr;
  std::vector<int> clicks;  // ids of button commands that reached the frame

  void SetUp() override {
    UiTest::SetUp();
    uitracker.fullReset();
    frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(400, 300));
    popup = new PopupColorWindow(frame);
    inkBox = new ColorBox(frame, wxID_ANY, wxPoint(10, 10), wxSize(40, 20), 0, 0, 0,
                          color_target_ink);
    frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
    frame->Show();
    pump(100);
    windows.popup = popup;
    windows.frames[window_slot_main] = FrameState{0, 0, 1920, 1200, false, false};
    uitracker.windows = &windows;
  }
  void TearDown() override {
    uitracker.windows = nullptr;
    frame->Destroy();
    pump(20);
    uitracker.fullReset();
    UiTest::TearDown();
  }
  // Queues events for the popup's modal loop: each runs once the loop is up.
  void whenOpen(std::function<void()> act) { popup->CallAfter([act] { act(); }); }
};

}  // namespace

TEST_F(Controls, SwatchPickReachesTheHub) {
  whenOpen([this] {
    mouse(popup, wxEVT_MOTION, 37, 20);
    mouse(popup, wxEVT_LEFT_DOWN, 37, 20, true);
    mouse(popup, wxEVT_LEFT_UP, 37, 20);
  });
  mouse(inkBox, wxEVT_LEFT_DOWN, 5, 5, true);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(popup->HasCapture());
  Color want = popup->picker.markedColor();
  EXPECT_EQ(popup->picker.markerX, 32);
  EXPECT_TRUE(same(uitracker.inkColor, wxColour(want.red, want.green, want.blue)));
  EXPECT_TRUE(same(uitracker.pickedColor, inkBox->GetBackgroundColour()));
  EXPECT_EQ(windows.count("runColorPopup " + std::to_string(inkBox->ClientToScreen(wxPoint(5, 5)).x + 8) +
                          " " + std::to_string(inkBox->ClientToScreen(wxPoint(5, 5)).y + 8) + " 8"),
            1);
}

TEST_F(Controls, PressOutsideClosesWithoutAPick) {
  Color ink = uitracker.inkColor;
  uitracker.pickedColor = Color(255, 0, 0, 255);  // a pick made elsewhere
  whenOpen([this] {
    mouse(popup, wxEVT_LEFT_DOWN, 20, 20, true);
    mouse(popup, wxEVT_LEFT_UP, 500, 20);  // released outside: still open
    EXPECT_TRUE(popup->IsModal());
    mouse(popup, wxEVT_LEFT_DOWN, -10, 20, true);  // pressed outside: closed
  });
  mouse(inkBox, wxEVT_LEFT_DOWN, 5, 5, true);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_TRUE(same(uitracker.inkColor, wxColour(ink.red, ink.green, ink.blue)));
  // The swatch shows the ink colour, not the other pick.
  EXPECT_TRUE(same(ink, inkBox->GetBackgroundColour()));
  wxBitmap picture(popup->picker.paletteWidth, popup->picker.paletteHeight);
  {
    wxMemoryDC dc(picture);
    popup->render(dc);
  }
  savePng(picture, "color_picker");
  EXPECT_EQ(pixel(picture, 100, 100), wxColour(popup->picker.palette[3 * (100 * 304 + 100)],
                                               popup->picker.palette[3 * (100 * 304 + 100) + 1],
                                               popup->picker.palette[3 * (100 * 304 + 100) + 2]));
}

TEST_F(Controls, BitmapButtonSendsItsCommandAtThePress) {
  const wxBitmap& picture = wxicon->bitmaps[WXIcon::bmp_ink];
  auto* push = new ZVBmpButton(frame, 146, picture, ButtonKind::push, wxPoint(100, 10),
                               wxSize(20, 20));
  auto* toggle = new ZVBmpButton(frame, 75, picture, ButtonKind::toggle, wxPoint(130, 10),
                                 wxSize(20, 20));
  pump(50);
  mouse(push, wxEVT_LEFT_DOWN, 5, 5, true);
  EXPECT_EQ(clicks, std::vector<int>{146});  // at the press
  EXPECT_TRUE(push->state.pressed);
  mouse(push, wxEVT_LEFT_UP, 5, 5);
  EXPECT_FALSE(push->state.pressed);
  EXPECT_FALSE(push->HasCapture());
  mouse(toggle, wxEVT_RIGHT_DOWN, 5, 5, false, true);
  mouse(toggle, wxEVT_RIGHT_UP, 5, 5);
  EXPECT_FALSE(toggle->state.pressed);
  leftClick(toggle, 5, 5);
  EXPECT_TRUE(toggle->state.pressed);
  EXPECT_EQ(clicks, (std::vector<int>{146, 75, 75}));
  push->Enable(false);
  leftClick(push, 5, 5);
  mouse(push, wxEVT_ENTER_WINDOW, 5, 5);
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_FALSE(push->state.hover);
  // The pressed face differs from the plain one.
  wxBitmap pressed(20, 20), plain(20, 20);
  {
    wxMemoryDC dc(pressed);
    toggle->render(dc);
  }
  toggle->setPressed(false);
  {
    wxMemoryDC dc(plain);
    toggle->render(dc);
  }
  EXPECT_NE(pixel(pressed, 10, 1), pixel(plain, 10, 1));
  wxBitmap both(50, 24);
  {
    wxMemoryDC dc(both);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.DrawBitmap(pressed, 2, 2);
    dc.DrawBitmap(plain, 28, 2);
  }
  savePng(both, "bitmap_buttons");
}
