// Rows, tips, layout, read-outs and commands of the tool palette.
#include <gtest/gtest.h>

#include "editor/hub.h"
#include "editor/palette/tool_palette.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

constexpr int level_id_cleanup = 1, level_id_pencil = 2;

class ToolPalette : public ::testing::Test {
protected:
  SceneGuard guard;
  FakeHubWindows windows;  HubGuard hub;

  void SetUp() override {
    guard->newScene(640, 480, 640, 480);
    uitracker.windows = &windows;
  }
};

}  // namespace

TEST_F(ToolPalette, TipsCarryTheHotKeyInUpperCase) {
  EXPECT_EQ(toolTip(tool_pencil), "Ruff out your drawing with the pencil. (P)");
  EXPECT_EQ(toolTip(tool_paint), "Click on curves and shapes to paint. (F)");
  uitracker.hotKeys[0] = 'q';
  EXPECT_EQ(toolTip(tool_pencil), "Ruff out your drawing with the pencil. (Q)");
  uitracker.hotKeys[0] = 0;  // no key: no key part
  EXPECT_EQ(toolTip(tool_pencil), "Ruff out your drawing with the pencil.");
  EXPECT_EQ(toolTip(tool_joints), "Select and move joints.\nEdit motion paths.\nAttach curves to bones.");
  EXPECT_EQ(toolRow(tool_edit), 3);
  EXPECT_EQ(toolRow(tool_paint), 4);
}

TEST_F(ToolPalette, MotionToolsShowTheirRowsAndPressMotion) {
  struct Case {
    int tool;
    bool rows;
    int y;
    std::vector<int> pressed;
  };
  const Case cases[] = {
      {tool_add_bones, true, 160, {tool_motion, tool_add_bones}},
      {tool_joints, true, 160, {tool_motion, tool_joints}},
      {tool_motion, true, 160, {tool_motion}},
      {tool_ink, false, 120, {tool_ink}},
      {tool_other, true, 160, {tool_motion}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    PaletteLayout layout = paletteLayout(c.tool);
    EXPECT_EQ(layout.motionRows, c.rows);
    EXPECT_EQ(layout.optionPanelY, c.y);
    std::vector<int> pressed;
    for (int t = 0; t < tool_button_count; ++t)
      if (layout.pressed[t]) pressed.push_back(t);
    EXPECT_EQ(pressed, c.pressed);
  }
}

TEST_F(ToolPalette, WidthReadOutFollowsTheLevelAndColourTheTool) {
  guard->setCurrObject(level_id_pencil);
  uitracker.currTool = tool_ink;
  EXPECT_EQ(sizeCaption(), "pencil size 1-3");
  EXPECT_STREQ(colorCaption(swatchForTool(uitracker.currTool)), "ink color");
  guard->setCurrObject(level_id_cleanup);
  uitracker.inkWidthSmall = 0.9;
  uitracker.inkWidthLarge = 4.7;
  EXPECT_EQ(sizeCaption(), "ink size 0-4");
  Scene* open = scene;
  scene = nullptr;
  EXPECT_EQ(sizeCaption(), "pencil size 1-3");
  scene = open;
  EXPECT_EQ(swatchForTool(tool_eraser), SwatchKind::pencil);
  EXPECT_EQ(swatchForTool(tool_edit), SwatchKind::paint);
  EXPECT_EQ(swatchForTool(tool_add_bones), SwatchKind::paint);
}

TEST_F(ToolPalette, ChoosingAToolSetsTheToolItsLevelAndFlags) {
  chooseTool(cmd_tool_first + tool_add_bones);
  EXPECT_EQ(uitracker.currTool, tool_add_bones);
  EXPECT_EQ(guard->currObject->kind, level_kind_cleanup);
  EXPECT_TRUE(uitracker.dispFlags & disp_skeleton);
  chooseTool(cmd_tool_first + tool_pencil);
  EXPECT_EQ(uitracker.currTool, tool_pencil);
  EXPECT_EQ(guard->currObject->kind, level_kind_pencil);
  EXPECT_TRUE(uitracker.dispFlags & disp_pencil);
  EXPECT_GE(windows.count("updateToolWindow"), 2);
}

TEST_F(ToolPalette, OptionCommands) {
  optionCommand(option_onion, false);
  EXPECT_FALSE(uitracker.dispFlags & disp_onion_skin);
  optionCommand(option_onion, true);
  EXPECT_TRUE(uitracker.dispFlags & disp_onion_skin);
  optionCommand(option_camera, true);
  EXPECT_TRUE(uitracker.dispFlags & disp_through_camera);
  optionCommand(option_camera, false);
  EXPECT_FALSE(uitracker.dispFlags & disp_through_camera);
  optionCommand(option_zoom, false);
  EXPECT_EQ(uitracker.toolOption, 1);
  uitracker.currTool = tool_eraser;
  optionCommand(option_width, false);
  uitracker.currTool = tool_paint;
  optionCommand(option_width, false);
  EXPECT_EQ(windows.count("showWindow pencilPicker"), 1);
  EXPECT_EQ(windows.count("showWindow inkPicker"), 1);
}

// Six pixels a character (UTF-8 continuation bytes take none), ten to a line.
TEST(StatusWrap, LinesBreakAtSpacesAndInsideWordsWiderThanALine) {
  auto measure = [](const std::string& s) {
    int n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 6 * n;
  };
  struct Case {
    const char* text;
    int width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"frame: 7", 60, "frame: 7"},
      {"Selected items have been\n deleted.", 60, "Selected\nitems have\nbeen\n deleted."},
      {"Scene: \"walk_cycle_scene.zvs\"", 60, "Scene:\n\"walk_cycl\ne_scene.zv\ns\""},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 18, "\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9"},
      {"abc", 3, "a\nb\nc"},  // narrower than a character: one to a line
      {"", 60, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrapToWidth(c.text, c.width, measure), c.wrapped) << c.text;
}
