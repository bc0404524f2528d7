// Rows, tips, layout, read-outs and commands of the tool palette.
#include "editor/palette/tool_palette.h"

#include <cctype>
#include <cstdio>

#include "editor/hub.h"
#include "model/scene.h"

const ToolRow tool_rows[tool_button_count] = {
    {0, "PENCIL", "Ruff out your drawing with the pencil. (%c)"},
    {1, "ERASER", "Erase pencil lines. (%c)"},
    {2, "INK", "Add new lines and match lines from other frames. (%c)"},
    {4, "EDIT", "Select and edit curves and shapes. (%c)"},
    {3, "PAINT", "Click on curves and shapes to paint. (%c)"},
    {5, "MOTION", "Add a skeleton to help with motion control. (%c)"},
    {6, "ADD BONES", "Click and drag to add a simple skeleton to help with motion control."},
    {7, "EDIT", "Select and move joints.\nEdit motion paths.\nAttach curves to bones."},
};

int toolRow(int tool) {
  for (int r = 0; r < tool_button_count; ++r)
    if (tool_rows[r].tool == tool) return r;
  return -1;
}

std::string toolTip(int tool) {
  int row = toolRow(tool);
  if (row < 0) return "";
  std::string format = tool_rows[row].tip;
  size_t key = format.find(" (%c)");
  if (key == std::string::npos) return format;
  int code = tool < hot_key_count ? uitracker.hotKeys[tool] : 0;
  // A tool without a hot key gets no empty "()" (nor a cut-off text).
  if (code <= 0 || code > 255) return format.substr(0, key);
  char text[160];
  std::snprintf(text, sizeof text, format.c_str(), std::toupper(code));
  return text;
}

PaletteLayout paletteLayout(int currTool) {
  PaletteLayout layout{};
  layout.motionRows = currTool >= tool_motion;
  layout.optionPanelY = palette_row_height * (layout.motionRows ? 8 : 6);
  if (layout.motionRows) layout.pressed[tool_motion] = true;
  if (currTool >= 0 && currTool < tool_button_count) layout.pressed[currTool] = true;
  return layout;
}

std::string sizeCaption() {
  bool pencil = !scene || scene->getCurrPencilObject();
  char text[64];
  if (pencil)
    std::snprintf(text, sizeof text, "pencil size %d-%d", static_cast<int>(uitracker.pencilWidthSmall),
                  static_cast<int>(uitracker.pencilWidthLarge));
  else
    std::snprintf(text, sizeof text, "ink size %d-%d", static_cast<int>(uitracker.inkWidthSmall),
                  static_cast<int>(uitracker.inkWidthLarge));
  return text;
}

SwatchKind swatchForTool(int tool) {
  if (tool == tool_pencil || tool == tool_eraser) return SwatchKind::pencil;
  if (tool == tool_ink) return SwatchKind::ink;
  return SwatchKind::paint;
}

const char* colorCaption(SwatchKind kind) {
  switch (kind) {
    case SwatchKind::pencil: return "pencil color";
    case SwatchKind::ink: return "ink color";
    default: return "paint color";
  }
}

void chooseTool(int id) {
  int tool = id - cmd_tool_first;
  if (tool < 0 || tool >= tool_button_count) return;
  if (scene) scene->setCurrObjectFromTool(tool);
  uitracker.setTool(tool);
}

void optionCommand(int id, bool checked) {
  switch (id) {
    case option_width:
      if (uitracker.currTool == tool_pencil || uitracker.currTool == tool_eraser)
        uitracker.showPencilPicker();
      else
        uitracker.showBrushPicker();
      break;
    case option_layers:
      uitracker.showLayerWindow();
      break;
    case option_zoom:
      uitracker.setToolOption(1);
      uitracker.updateEditWindow(0);
      break;
    case option_zoom_in:
    case option_zoom_out:
      uitracker.zoomEditWindow(id == option_zoom_in ? 0 : 1, 0, 0, 0, 0);
      uitracker.updateEditWindow(0);
      break;
    case option_onion:
      if (checked)
        uitracker.addDispFlags(disp_onion_skin);
      else
        uitracker.removeDispFlags(disp_onion_skin);
      uitracker.updateEditWindow(0);
      break;
    case option_camera:
      uitracker.lookThroughCamera();
      break;
    default:
      break;
  }
}

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Appends word to the lines: on the current line when it fits, else on new
// ones, cut where it is wider than a line.
void placeWord(const std::string& word, int width,
               const std::function<int(const std::string&)>& measure, std::string* line,
               std::string* out) {
  if (line->empty() ? measure(word) <= width : measure(*line + " " + word) <= width) {
    *line += line->empty() ? word : " " + word;
    return;
  }
  if (!line->empty()) {
    *out += *line + "\n";
    line->clear();
  }
  std::string rest = word;
  while (measure(rest) > width) {
    // The longest head that fits, at least one character.
    size_t cut = 1;
    while (cut < rest.size() && continuationByte(rest[cut])) cut++;
    for (size_t next = cut; next < rest.size();) {
      size_t end = next + 1;
      while (end < rest.size() && continuationByte(rest[end])) end++;
      if (measure(rest.substr(0, end)) > width) break;
      cut = next = end;
    }
    if (cut >= rest.size()) break;
    *out += rest.substr(0, cut) + "\n";
    rest.erase(0, cut);
  }
  *line = rest;
}

}  // namespace

std::string wrapToWidth(const std::string& text, int width,
                        const std::function<int(const std::string&)>& measure) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
    std::string line, word;
    if (measure(paragraph) <= width) paragraph.swap(line);  // kept as it is
    for (char c : paragraph) {
      if (c == ' ') {
        if (!word.empty()) placeWord(word, width, measure, &line, &out);
        word.clear();
      } else {
        word += c;
      }
    }
    if (!word.empty()) placeWord(word, width, measure, &line, &out);
    out += line;
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}
