// The rows of the layers window and the tree edits its mouse, keys and menus
// run, without the toolkit. One row per shown layer node: for each clean-up
// level (stacking order) with a key frame at or before the current position,
// the root of that key frame's tree, then, when open, its nodes in pre-order
// with the children of open groups indented by one step.
//
// Rows are 16 pixels high from y 16; a level's root sits at x 16 and each
// level of nesting 16 further right. Rows hold pointers into the scene's
// trees: any change of the scene's trees from elsewhere must mark them for
// rebuilding (markRebuild), which drops them at once.
//
// Every edit of a tree takes exactly one undo snapshot of each level it
// changes, before the change; selection, opening and closing groups and the
// drag's drop mark are view state and take none.
#pragma once

#include <string>
#include <vector>

#include "geometry/values.h"
#include "model/layers.h"

// Icons of the rows, in the order of the resources' layer pictures.
enum LayerIcon { layer_icon_object, layer_icon_group, layer_icon_region, layer_icon_curve,
                 layer_icon_image };

constexpr int layer_row_height = 16;
constexpr int layer_row_top = 16;        // y of the first row
constexpr int layer_indent = 16;         // x step per level of nesting; x of a root row
constexpr int layer_row_min_width = 100;  // width a row needs right of its x
constexpr unsigned layer_selected = flag_selected;

// One displayed row.
struct LayerTreeNode {
  LayerManager* manager = nullptr;  // the tree the row belongs to
  LayerNode* node = nullptr;        // the node shown
  int icon = layer_icon_object;
  int x = 0, y = 0;                 // panel pixels
};

// One undo snapshot per level, taken before the level's first change of an
// edit; a level without an undo ring is skipped.
class LayerEditSnapshots {
public:
  void before(int levelId);

private:
  std::vector<int> taken;
};

class LayerRows {
public:
  std::vector<LayerTreeNode> rows;  // display order
  bool rebuild = true;  // the rows are rebuilt before their next use
  int dropRow = 0;      // row a drag would drop on
  int anchorRow = 0;    // row of the last plain or control click
  int currentRow = -1;  // row under the mouse at the last mouse event, or moved by the keys
  int nextY = 0;        // y of the next row while rows are built
  int contentWidth = 0;  // width the rows need while rows are built
  bool dragging = false;  // a drag of rows is in progress

  virtual ~LayerRows() = default;

  // Drops the rows (they may point into trees about to change) and asks for
  // a rebuild.
  void markRebuild();
  // Rebuilds the rows from the scene when marked, for a panel panelWidth
  // wide; the rows then need contentWidth x contentHeight(). Anchor, drop and
  // current rows are kept inside the new rows. True when rebuilt.
  bool updateNodeDisplay(int panelWidth);
  int contentHeight() const;
  int rowCount() const { return static_cast<int>(rows.size()); }
  // The row at panel y: int((y - 16) / 16) truncated toward zero, -1 when
  // that is not a row.
  int rowAt(int y) const;
  bool isRow(int row) const { return row >= 0 && row < rowCount(); }
  bool isRootRow(int row) const;
  bool isGroupRow(int row) const;
  // The level id of the row's tree; -1 for no row.
  int rowLevelId(int row) const;

  // ---- Selection (view state) -------------------------------------------------
  void deselectAllRows();
  // A left press on row (or -1): with shift the rows from the anchor to it,
  // with control a toggle of the row (which becomes anchor and drop row),
  // plainly the row alone.
  void selectRows(int row, bool shift, bool control);
  // Opens or closes a group row; false for another row.
  bool toggleGroup(int row);
  // Left closes (open false) or Right opens the current row's group; false
  // when nothing changed.
  bool setGroupOpen(bool open);
  // Up (-1) or Down (+1): the current row moves when that row exists and
  // becomes the only selected one. False when nothing moved.
  bool stepCurrentRow(int step);
  // The drop mark (0x8000) goes to row; false when it was there already or
  // row is no row.
  bool setDropRow(int row);
  void clearDropMarks();

  // ---- Edits (each false, untouched, when it has nothing to do) ----------------
  // Moves the selected rows' nodes to the target row, visiting the selected
  // rows from last to first: into an open group or any root (as first child),
  // after any other node. A selected row of another tree than the target's
  // stops the move with a message (rows moved before stay moved).
  bool moveSelectedLayerTreeNodes(int target);
  // Deletes the selected rows' nodes with their elements (a row below another
  // selected group is covered by that group's deletion; roots are never
  // deleted), then the scene drops nodes of missing elements.
  bool deleteSelected();
  // name (non-empty) becomes the name of every selected node, in stored form.
  bool renameSelected(const std::string& name);
  bool addGroupAtCurrent();   // a group of the selected nodes at the current row
  bool swapOrderAtCurrent();  // the current row's group reversed
  // The current clean-up key frame's tree: completed and cleaned; rebuilt on
  // every key frame of its level; flattened; copied to every other key frame.
  bool resetLayers();
  bool resetLayersForAllFrames();
  bool flatenLayerHierarchy();
  bool copyLayersToAll();
  // The colour becomes the line colour of every selected curve node's curve
  // and the fill of every selected region node's region (alpha 255); the
  // levels changed are snapshot through snapshots, which the caller may use
  // for its own changes of the same edit.
  bool colorSelected(unsigned char red, unsigned char green, unsigned char blue,
                     LayerEditSnapshots& snapshots);

protected:
  // Called after the rows' trees or the elements changed: element list and
  // level caches. The window adds its repaint.
  void afterTreeEdit();
  // Width in pixels of a name as the window draws it; 0 without a toolkit.
  virtual int nameWidth(const char* name) const {
    (void)name;
    return 0;
  }

private:
  void addRow(LayerManager* manager, LayerNode* node, int icon, int x);
  void addChildRows(int x, LayerNode* first, LayerManager* manager);
  std::vector<int> selectedRows() const;
};

