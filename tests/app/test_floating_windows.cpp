// The layers and tween spacing windows are made once, hidden, by the main
// window; the Window menu and the palette's layers button show them, and
// closing one only hides it.
#include <wx/menu.h>

#include <functional>
#include <string>

#include "editor/ui/layers/layer_window.h"
#include "editor/ui/tween_spacing/tween_window.h"
#include "app_fixture.h"
#include "editor/ui/palette/tool_palette_window.h"

namespace {

int menuId(const char* label) {
  int id = uitracker.mainWindow->GetMenuBar()->FindMenuItem("Window", label);
  EXPECT_NE(id, wxNOT_FOUND) << label;
  return id;
}

}  // namespace

TEST(FloatingWindows, WindowMenuAndPaletteShowThemAndClosingOnlyHides) {
  MainWindow* main = testMainWindow();
  ASSERT_NE(main->layerFrame, nullptr);
  ASSERT_NE(main->tweenWindow, nullptr);
  EXPECT_EQ(main->tweenWindow->GetTitle(), "Tween Spacing");
  struct Case {
    wxFrame* frame;
    std::function<void()> show;
  } cases[] = {
      {main->layerFrame, [&] { main->runCommand(menuId("Shape and Line Layers")); }},
      {main->tweenWindow, [&] { main->runCommand(menuId("Tween Spacing")); }},
      {main->layerFrame,
       [&] {
         wxCommandEvent press(wxEVT_BUTTON, option_layers);
         main->toolPanel->optionPanel->GetEventHandler()->ProcessEvent(press);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame->GetTitle().utf8_str()));
    c.frame->Hide();
    c.show();
    EXPECT_TRUE(c.frame->IsShown());
    c.frame->Close();
    EXPECT_FALSE(c.frame->IsShown());
    EXPECT_FALSE(c.frame->IsBeingDeleted());
  }
  // Their placements are recorded in their slots.
  FrameState state;
  EXPECT_TRUE(main->frameState(window_slot_layers, &state));
  EXPECT_TRUE(main->frameState(window_slot_tween, &state));
}

