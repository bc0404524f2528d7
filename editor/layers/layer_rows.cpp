// Rows of the layers window and the tree edits it runs.
#include "editor/layers/layer_rows.h"

#include <algorithm>

#include "editor/dialogs/editor_dialogs.h"
#include "model/scene.h"

namespace {

constexpr const char* between_trees_message =
    "Currently you cannot sort layers between different objects.\nStay tooned for this "
    "exciting feature in future versions of Zelvanor!";

bool isGroup(const LayerNode* n) { return n->flags & layer_group; }

int iconOf(const LayerNode* n) {
  if (isGroup(n)) return layer_icon_group;
  if (n->flags & kind_regions) return layer_icon_region;
  if (n->flags & kind_curves) return layer_icon_curve;
  return layer_icon_image;
}

void setSelected(LayerNode* n, bool selected) {
  if (selected)
    n->flags |= layer_selected;
  else
    n->flags &= ~layer_selected;
}

}  // namespace

void LayerEditSnapshots::before(int levelId) {
  if (!scene || std::find(taken.begin(), taken.end(), levelId) != taken.end()) return;
  taken.push_back(levelId);
  ZVBaseObject* level = scene->getBaseObject(levelId);
  if (!level) return;
  level->pushAction();
  modelHost().sceneModified();
}

void LayerRows::markRebuild() {
  rows.clear();
  rebuild = true;
}

bool LayerRows::updateNodeDisplay(int panelWidth) {
  if (!rebuild) return false;
  rebuild = false;
  nextY = layer_row_top;
  contentWidth = panelWidth;
  rows.clear();
  if (scene) {
    for (ZVBaseObject* level : scene->levels) {
      if (level->kind != level_kind_cleanup) continue;
      ZVCharacterFrame* key = scene->getCharacterFrame(level->id, scene->dstPos, 1);
      if (!key || !key->layers.root) continue;
      LayerNode* root = key->layers.root;
      addRow(&key->layers, root, layer_icon_object, layer_indent);
      if (root->index == 1) addChildRows(2 * layer_indent, root->firstChild, &key->layers);
    }
  }
  // Rows of the last build may be gone: keep the remembered rows inside.
  if (!isRow(anchorRow)) anchorRow = 0;
  if (!isRow(dropRow)) dropRow = 0;
  if (!isRow(currentRow)) currentRow = -1;
  return true;
}

void LayerRows::addRow(LayerManager* manager, LayerNode* node, int icon, int x) {
  rows.push_back({manager, node, icon, x, nextY});
  nextY += layer_row_height;
  // Icon, name and a small margin must fit.
  int need = std::max(layer_row_min_width, layer_indent + nameWidth(node->name) + 4);
  contentWidth = std::max(contentWidth, x + need);
}

void LayerRows::addChildRows(int x, LayerNode* first, LayerManager* manager) {
  for (LayerNode* n = first; n; n = n->next) {
    if (isGroup(n) && !n->firstChild) n->index = 1;  // an empty group shows as open
    addRow(manager, n, iconOf(n), x);
    if (isGroup(n) && n->index == 1 && n->firstChild)
      addChildRows(x + layer_indent, n->firstChild, manager);
  }
}

int LayerRows::contentHeight() const { return rowCount() * layer_row_height + 2 * layer_row_top; }

int LayerRows::rowAt(int y) const {
  int row = (y - layer_row_top) / layer_row_height;  // truncated toward zero
  return isRow(row) ? row : -1;
}

bool LayerRows::isRootRow(int row) const {
  return isRow(row) && rows[row].node == rows[row].manager->root;
}

bool LayerRows::isGroupRow(int row) const { return isRow(row) && isGroup(rows[row].node); }

int LayerRows::rowLevelId(int row) const {
  if (!isRow(row)) return -1;
  const LayerTreeNode& r = rows[row];
  return r.manager->frame ? r.manager->frame->getFrameLevelId() : r.node->levelId;
}

// ---- Selection ------------------------------------------------------------------

void LayerRows::deselectAllRows() {
  for (LayerTreeNode& r : rows) setSelected(r.node, false);
}

void LayerRows::selectRows(int row, bool shift, bool control) {
  if (shift) {
    if (!isRow(row)) {
      deselectAllRows();
      if (isRow(anchorRow)) setSelected(rows[anchorRow].node, true);
      return;
    }
    if (!isRow(anchorRow)) anchorRow = row;
    int low = std::min(anchorRow, row), high = std::max(anchorRow, row);
    for (int i = 0; i < rowCount(); i++) setSelected(rows[i].node, i >= low && i <= high);
    return;
  }
  if (control) {
    if (!isRow(row)) return;
    anchorRow = dropRow = row;
    setSelected(rows[row].node, !(rows[row].node->flags & layer_selected));
    return;
  }
  deselectAllRows();
  if (!isRow(row)) return;
  anchorRow = dropRow = row;
  setSelected(rows[row].node, true);
}

bool LayerRows::toggleGroup(int row) {
  if (!isGroupRow(row)) return false;
  LayerNode* n = rows[row].node;
  n->index = n->index == 1 ? 0 : 1;
  markRebuild();
  return true;
}

bool LayerRows::setGroupOpen(bool open) {
  if (!isGroupRow(currentRow)) return false;
  if ((rows[currentRow].node->index == 1) == open) return false;
  return toggleGroup(currentRow);
}

bool LayerRows::stepCurrentRow(int step) {
  if (!isRow(currentRow) || !isRow(currentRow + step)) return false;
  currentRow += step;
  deselectAllRows();
  setSelected(rows[currentRow].node, true);
  return true;
}

bool LayerRows::setDropRow(int row) {
  if (!isRow(row) || row == dropRow) return false;
  if (isRow(dropRow)) rows[dropRow].node->flags &= ~layer_drop_target;
  dropRow = row;
  rows[row].node->flags |= layer_drop_target;
  return true;
}

void LayerRows::clearDropMarks() {
  for (LayerTreeNode& r : rows) r.node->flags &= ~layer_drop_target;
}

std::vector<int> LayerRows::selectedRows() const {
  std::vector<int> out;
  for (int i = 0; i < rowCount(); i++)
    if (rows[i].node->flags & layer_selected) out.push_back(i);
  return out;
}

// ---- Edits ----------------------------------------------------------------------

void LayerRows::afterTreeEdit() {
  markRebuild();
  if (scene) scene->elementsDirty = true;
}

bool LayerRows::moveSelectedLayerTreeNodes(int target) {
  if (!scene || !isRow(target)) return false;
  LayerTreeNode to = rows[target];
  LayerEditSnapshots snapshots;
  bool moved = false;
  for (int i = rowCount() - 1; i >= 0; i--) {
    LayerTreeNode& r = rows[i];
    if (!(r.node->flags & layer_selected)) continue;
    if (r.manager != to.manager) {
      editor_dialogs->message(between_trees_message, "Cannot Perform Operation");
      break;
    }
    // The root stays; a node never goes onto itself or into its own subtree.
    if (r.node == r.manager->root || r.node == to.node || r.manager->hasAncestor(to.node, r.node))
      continue;
    snapshots.before(rowLevelId(i));
    bool root = to.node == to.manager->root;
    int done;
    if (isGroup(to.node) && to.node->index != 1 && !root) {
      // After a closed group, not into it.
      unsigned flags = to.node->flags;
      to.node->flags = (flags & ~layer_group) | kind_curves;
      done = to.manager->moveNode(to.node, r.node);
      to.node->flags = flags;
    } else {
      done = to.manager->moveNode(to.node, r.node);  // first child of a group or root, else after
    }
    if (!done) {
      // Every other refusal was passed over above: the place is too deep.
      editor_dialogs->message(too_deep_layers_message, "Cannot Perform Operation");
      break;
    }
    moved = true;
  }
  if (moved) afterTreeEdit();
  return moved;
}

bool LayerRows::deleteSelected() {
  if (!scene) return false;
  // A row below another selected group goes with that group (roots are kept,
  // so they cover nothing).
  // The rows below a node are the rows right after it that sit further
  // right, until one at its x or left of it (a closed group shows no rows
  // below it, and a row of another tree starts at a root's x): one pass finds
  // every row inside a selected group's rows.
  std::vector<int> chosen;
  int groupX = -1;  // x of the selected group whose rows are being passed, -1 none
  for (int i = 0; i < rowCount(); i++) {
    if (groupX >= 0 && rows[i].x > groupX) continue;  // covered by that group's deletion
    groupX = -1;
    if (!(rows[i].node->flags & layer_selected) || isRootRow(i)) continue;  // roots stay
    chosen.push_back(i);
    if (isGroup(rows[i].node)) groupX = rows[i].x;
  }
  if (chosen.empty()) return false;
  LayerEditSnapshots snapshots;
  for (int i : chosen) snapshots.before(rowLevelId(i));
  // Each tree's rows (they are next to each other) in one go where its tree
  // is plain, else row by row.
  for (size_t first = 0; first < chosen.size();) {
    LayerManager* m = rows[chosen[first]].manager;
    size_t end = first;
    std::vector<LayerNode*> nodes;
    for (; end < chosen.size() && rows[chosen[end]].manager == m; end++)
      nodes.push_back(rows[chosen[end]].node);
    if (!m->deleteNodesAndData(nodes)) {
      for (LayerNode* n : nodes) {
        m->deleteFrameElements(n);
        m->removeNode(n);
      }
    }
    m->calcNumLayers();
    first = end;
  }
  scene->cleanUpLayers();
  scene->resetObjectsInterp();
  afterTreeEdit();
  return true;
}

bool LayerRows::renameSelected(const std::string& name) {
  std::vector<int> selected = selectedRows();
  if (name.empty() || selected.empty()) return false;
  LayerEditSnapshots snapshots;
  for (int i : selected) snapshots.before(rowLevelId(i));
  for (int i : selected) {
    std::string copy = name;
    rows[i].node->setName(&copy[0]);
  }
  afterTreeEdit();
  return true;
}

bool LayerRows::addGroupAtCurrent() {
  if (!isRow(currentRow)) return false;
  LayerEditSnapshots().before(rowLevelId(currentRow));
  if (!rows[currentRow].manager->addGroup(rows[currentRow].node)) {
    editor_dialogs->message(too_deep_layers_message, "Cannot Perform Operation");
    return false;
  }
  afterTreeEdit();
  return true;
}

bool LayerRows::swapOrderAtCurrent() {
  if (!isGroupRow(currentRow) || !rows[currentRow].node->firstChild) return false;
  LayerEditSnapshots().before(rowLevelId(currentRow));
  rows[currentRow].manager->swapOrder(rows[currentRow].node);
  afterTreeEdit();
  return true;
}

bool LayerRows::resetLayers() {
  ZVCharacterFrame* key = scene ? scene->getCurrCharacterKeyFrame() : nullptr;
  if (!key) return false;
  LayerEditSnapshots().before(scene->currObject->id);
  key->layers.addRemaining();
  key->layers.cleanUpNodes();
  key->layers.calcNumLayers();
  afterTreeEdit();
  return true;
}

bool LayerRows::resetLayersForAllFrames() {
  ZVCharacterObject* level = scene ? scene->getCurrCharacterObject() : nullptr;
  if (!level) return false;
  LayerEditSnapshots().before(level->id);
  level->resetAllLayers();
  afterTreeEdit();
  return true;
}

bool LayerRows::flatenLayerHierarchy() {
  ZVCharacterFrame* key = scene ? scene->getCurrCharacterKeyFrame() : nullptr;
  if (!key) return false;
  LayerEditSnapshots().before(scene->currObject->id);
  key->layers.flatenHierarchy();
  afterTreeEdit();
  return true;
}

bool LayerRows::copyLayersToAll() {
  if (!scene || !scene->getCurrCharacterKeyFrame()) return false;
  LayerEditSnapshots().before(scene->currObject->id);
  scene->copyCurrLayersToAll();
  afterTreeEdit();
  return true;
}

bool LayerRows::colorSelected(unsigned char red, unsigned char green, unsigned char blue,
                              LayerEditSnapshots& snapshots) {
  Color colour(red, green, blue, 255);
  bool changed = false;
  for (int i : selectedRows()) {
    LayerTreeNode& r = rows[i];
    LayerTreeFrame* frame = r.manager->frame;
    if (!frame || isGroup(r.node)) continue;
    if (r.node->flags & kind_curves) {
      if (BSpline* c = frame->getCurve(r.node->index)) {
        snapshots.before(rowLevelId(i));
        c->lineColor = colour;
        changed = true;
      }
    } else if (r.node->flags & kind_regions) {
      if (BSRegion* g = frame->getRegion(r.node->index)) {
        snapshots.before(rowLevelId(i));
        g->fillColor = colour;
        changed = true;
      }
    }
  }
  if (changed) {
    scene->resetObjectsInterp();
    afterTreeEdit();
  }
  return changed;
}
