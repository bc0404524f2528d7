// The tool palette built for real and shown: tool buttons pressed through
// their own event handlers set the hub's tool and flags, the motion rows and
// the options panel follow, and the options panel's check boxes and status
// line work.
#include <wx/frame.h>

#include "editor/hub.h"
#include "editor/ui/controls/control_windows.h"
#include "editor/ui/palette/tool_palette_window.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// The hub's palette requests reach the palette, as the main window passes them.
class PaletteHubWindows : public FakeHubWindows {
public:
  ModeToolPanel* palette = nullptr;
  void updateToolWindow() override {
    FakeHubWindows::updateToolWindow();
    if (palette) palette->updateButtons();
  }
  void repaintOptionPanel() override {
    FakeHubWindows::repaintOptionPanel();
    if (palette) palette->optionPanel->refreshFromHub();
  }
  void setStatusText(const char* text) override {
    FakeHubWindows::setStatusText(text);
    if (palette) palette->optionPanel->setStatusText(text);
  }
};

class PaletteWindow : public UiTest {
protected:
  SceneGuard guard;
  PaletteHubWindows windows;
  wxFrame* frame = nullptr;
  ModeToolPanel* palette = nullptr;
  HubGuard hub;

  void SetUp() override {
    UiTest::SetUp();
    guard->newScene(640, 480, 640, 480);
    frame = new wxFrame(nullptr, wxID_ANY, "palette", wxPoint(0, 0), wxSize(160, 420));
    palette = new ModeToolPanel(frame);
    // A second child keeps the frame from sizing the palette to fill it on
    // every layout; in the main window a splitter holds the palette's size.
    new wxWindow(frame, wxID_ANY, wxPoint(159, 0), wxSize(1, 1));
    palette->SetSize(160, 420);
    frame->Show();
    pump(100);
    windows.palette = palette;
    uitracker.windows = &windows;
  }
  void TearDown() override {
    uitracker.windows = nullptr;
    frame->Destroy();
    pump(20);
    UiTest::TearDown();
  }
  void press(int tool) { leftClick(palette->toolButtons[tool], 10, 10); }
  wxBitmap screenshot() { return screenPicture(palette); }
};

}  // namespace

TEST_F(PaletteWindow, ChoosingAToolSetsTheHubsToolAndFlags) {
  press(tool_ink);
  EXPECT_EQ(uitracker.currTool, tool_ink);
  EXPECT_EQ(guard->currObject->kind, level_kind_cleanup);
  EXPECT_TRUE(uitracker.dispFlags & disp_curves);
  EXPECT_TRUE(palette->toolButtons[tool_ink]->state.pressed);
  EXPECT_FALSE(palette->toolButtons[tool_pencil]->state.pressed);
  EXPECT_EQ(palette->optionPanel->colorCaption->GetLabel(), "ink color");
  EXPECT_TRUE(palette->optionPanel->inkSwatch->IsShown());
  EXPECT_FALSE(palette->optionPanel->pencilSwatch->IsShown());
  EXPECT_EQ(palette->optionPanel->sizeCaption->GetLabel(), "ink size 0-4");
  // The motion tools show their rows and push the options panel down.
  EXPECT_FALSE(palette->toolButtons[tool_add_bones]->IsShown());
  EXPECT_EQ(palette->optionPanel->GetPosition().y, 120);
  press(tool_motion);
  press(tool_add_bones);
  EXPECT_EQ(uitracker.currTool, tool_add_bones);
  EXPECT_TRUE(uitracker.dispFlags & disp_skeleton);
  EXPECT_TRUE(palette->toolButtons[tool_add_bones]->IsShown());
  EXPECT_TRUE(palette->toolButtons[tool_motion]->state.pressed);
  EXPECT_TRUE(palette->toolButtons[tool_add_bones]->state.pressed);
  EXPECT_EQ(palette->optionPanel->GetPosition().y, 160);
  uitracker.setStatusText("frame: 7");
  EXPECT_EQ(palette->optionPanel->statusLine->GetLabel(), "frame: 7");
  wxBitmap motion = screenshot();
  savePng(motion, "tool_palette_motion");
  press(tool_ink);
  EXPECT_FALSE(palette->toolButtons[tool_add_bones]->IsShown());
  EXPECT_EQ(palette->optionPanel->GetPosition().y, 120);
  EXPECT_EQ(palette->toolButtons[tool_edit]->GetToolTipText(),
            "Select and edit curves and shapes. (E)");
}

TEST_F(PaletteWindow, OnionAndCameraBoxesSetTheDisplayFlags) {
  ToolOptionPanel* options = palette->optionPanel;
  EXPECT_TRUE(options->onionCheck->GetValue());
  auto tick = [](wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(on ? 1 : 0);
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
  };
  tick(options->onionCheck, false);
  EXPECT_FALSE(uitracker.dispFlags & disp_onion_skin);
  tick(options->cameraCheck, true);
  EXPECT_TRUE(uitracker.dispFlags & disp_through_camera);
  // A press on the bare panel does nothing.
  unsigned flags = uitracker.dispFlags;
  leftClick(options, 100, 190);
  EXPECT_EQ(uitracker.dispFlags, flags);
  wxBitmap picture = screenshot();
  savePng(picture, "tool_palette");
  // Something was drawn: the pencil button's face differs from the panel's.
  EXPECT_NE(pixel(picture, 10, 10), pixel(picture, 150, 60));
}

// A status text wider than the palette shows in lines that fit it, and
// wraps again when the palette is resized; the text itself is kept whole.
TEST_F(PaletteWindow, LongStatusTextsWrapToThePalettesWidth) {
  const char* text = "Welcome to Zelvanor!\nScene: \"a_rather_long_scene_name.zvs\"\nsize: 2048 X 1234 pixels.";
  for (int width : {100, 140}) {
    SCOPED_TRACE(width);
    palette->SetSize(width, 420);
    pump(30);
    uitracker.setStatusText(text);
    EXPECT_EQ(palette->optionPanel->statusText, text);
    wxStaticText* line = palette->optionPanel->statusLine;
    int right = palette->GetClientSize().x - line->GetPosition().x;
    wxArrayString lines = wxSplit(line->GetLabel(), '\n', 0);
    EXPECT_GT(lines.size(), 3u);
    wxString joined;
    for (const wxString& l : lines) {
      EXPECT_LE(line->GetTextExtent(l).x, right) << l;
      joined += l;
    }
    wxString whole(text);
    whole.Replace("\n", "");
    whole.Replace(" ", "");
    joined.Replace(" ", "");
    EXPECT_EQ(joined, whole);  // nothing lost but the spaces at the breaks
  }
  // Resizing alone wraps the shown text anew.
  size_t wide = wxSplit(palette->optionPanel->statusLine->GetLabel(), '\n', 0).size();
  palette->SetSize(100, 420);
  pump(30);
  EXPECT_GT(wxSplit(palette->optionPanel->statusLine->GetLabel(), '\n', 0).size(), wide);
  savePng(screenshot(), "tool_palette_status");
}

TEST_F(PaletteWindow, CaptionsShrinkToFitANarrowPaletteAndGrowBack) {
  uitracker.currTool = tool_pencil;  // "pencil size 1-3": the longest caption
  palette->optionPanel->refreshFromHub();
  ToolOptionPanel* options = palette->optionPanel;
  const int normal = options->GetFont().GetPointSize();
  for (int width : {140, 100}) {
    SCOPED_TRACE(width);
    palette->SetSize(width, 420);
    pump(30);
    for (wxWindow* caption : {static_cast<wxWindow*>(options->sizeCaption),
                              static_cast<wxWindow*>(options->cameraCheck)}) {
      EXPECT_LE(options->GetPosition().x + caption->GetPosition().x + caption->GetBestSize().x,
                palette->GetClientSize().x)
          << caption->GetLabel();
    }
  }
  palette->SetSize(400, 420);
  pump(30);
  EXPECT_EQ(options->sizeCaption->GetFont().GetPointSize(), normal);
  palette->SetSize(100, 420);
  pump(30);
  savePng(screenshot(), "tool_palette_narrow");
}
