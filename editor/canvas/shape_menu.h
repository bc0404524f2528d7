// The shape menu of the paint and edit tools: the regions under the mouse,
// listed by their layer names, and the command its items send.
#pragma once

#include <string>
#include <vector>

class BSRegion;
class ToolCanvas;
class ZVCharacterFrame;

constexpr int shape_menu_max_items = 32;  // item ids 0..31; id 32 is "all shapes"
constexpr int shape_menu_all_id = 32;
constexpr const char* shape_menu_note_title = "Note";
constexpr const char* shape_menu_note_format =
    "More than %d shapes to choose from.\nOnly showing the first %d";

struct ShapeMenu {
  std::vector<std::string> labels;  // item n's label, n = 0..
  std::vector<int> regionIds;       // item n's region id (the canvas's shapeChoices)
  std::string allLabel;             // item 32: "Color All Shapes" or "Select All Shapes"
  bool tooMany = false;             // 32 items were listed: the note is shown, no result
  BSRegion* single = nullptr;       // the region when exactly one was listed
};

// Lists the regions (pick entries id x 16 + 2) of frame among the first
// `count` hits, at most 32, labelled with their layer-node names in display
// form; the label of item 32 follows paintMenuOpen.
ShapeMenu buildShapeMenu(ZVCharacterFrame* frame, const unsigned* hits, unsigned count,
                         bool paintMenuOpen);

// When the menu was cut at 32 items, tells so in the shape menu's note.
void showShapeMenuNote(ToolCanvas& canvas, const ShapeMenu& menu);

// The command of item id: id 32 acts on every listed region in order (up to
// the first missing one), id k < 32 on region shapeChoices[k]. With the paint
// menu open a region takes the paint colour (and the level its in-betweens
// again), else id 32 selects and id k toggles the selection. Then a repaint.
void selectRegionFromList(ToolCanvas& canvas, int id);
