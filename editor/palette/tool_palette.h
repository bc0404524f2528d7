// The logic of the tool palette and its options panel, apart from their
// windows: the rows of tool buttons and their tips, which rows show and what
// is pressed for the current tool, the options panel's read-outs, and the
// palette's and the panel's commands.
#pragma once

#include <functional>
#include <string>

constexpr int tool_button_count = 8;
constexpr int cmd_tool_first = 73;  // a tool button's id: 73 + its tool number
constexpr int palette_row_height = 20;

// One row of the palette, from the top.
struct ToolRow {
  int tool;
  const char* caption;
  const char* tip;   // with " (%c)" for tools 0 to 5: their hot key
};
extern const ToolRow tool_rows[tool_button_count];

// Row of a tool's button; -1 outside 0..7.
int toolRow(int tool);
// A tool's tip with its hot key in upper case; without the key part while
// the tool has no hot key.
std::string toolTip(int tool);

// What the palette shows for the current tool.
struct PaletteLayout {
  bool motionRows;     // rows 6 and 7 shown
  int optionPanelY;    // top of the options panel
  bool pressed[tool_button_count];  // by tool number
};
PaletteLayout paletteLayout(int currTool);

// The width read-out: the pencil widths without a scene or on a pencil level,
// else the ink widths, truncated.
std::string sizeCaption();

enum class SwatchKind { pencil, ink, paint };
// The swatch of the current tool and its caption.
SwatchKind swatchForTool(int tool);
const char* colorCaption(SwatchKind kind);

// The tool buttons (ids 73..80): the first level the tool works on becomes
// current, then the tool is chosen.
void chooseTool(int id);

// Command ids of the options panel.
constexpr int option_width = 0;
constexpr int option_layers = 1;
constexpr int option_zoom = 2;
constexpr int option_zoom_in = 3;
constexpr int option_zoom_out = 4;
constexpr int option_onion = 5;
constexpr int option_camera = 6;
// Runs an options panel command; checked: the state of the check boxes.
void optionCommand(int id, bool checked);

// The status text broken into lines no wider than width, as measure gives the
// width of a piece of text: at spaces where it can, inside a word wider than a
// whole line. Its own line breaks stay; a UTF-8 character is never split.
std::string wrapToWidth(const std::string& text, int width,
                        const std::function<int(const std::string&)>& measure);
