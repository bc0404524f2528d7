// Layer tree of a clean-up key frame: named curve, region and group nodes whose
// pre-order (a node, its children, its next sibling) is the drawing order, the
// earliest in front. A region node stands for the region and its boundary
// curves, which then have no node of their own.
//
// Every walk over a sibling chain is a loop and every walk over a whole tree
// uses an explicit stack, so chains and trees of any length are copied, walked
// and deleted without deep recursion.
#pragma once

#include <string>
#include <vector>

#include "geometry/curves.h"

// Kind bits of a layer node: kind_curves, kind_regions and layer_group (all in
// flags.h).
constexpr unsigned layer_drop_target = flag_highlighted;  // drop target of a drag in the layers window
// Bits of a node's flags that findNode compares with the requested kind.
constexpr unsigned layer_find_mask = disp_view_menu_bits;
constexpr int layer_name_size = 256;

// What the layer tree needs of the clean-up key frame that owns it: its curve
// and region slots by index (null = empty) and the level it belongs to.
class LayerTreeFrame : public CurveSource {
public:
  virtual BSRegion* getRegion(int slot) = 0;  // null for an empty slot or one outside the list
  virtual int getNumCurveSlots() = 0;
  virtual int getNumRegionSlots() = 0;
  // Empties (c, r null) or fills a slot, deleting its previous occupant.
  virtual void setCurve(unsigned slot, BSpline* c) = 0;
  virtual void setRegion(unsigned slot, BSRegion* r) = 0;
  virtual int getFrameLevelId() = 0;
  // The name of the frame's level in the open scene; null when the scene holds
  // no level with that id.
  virtual const char* getLevelName() = 0;
};

class LayerNode {
public:
  int mark = 0;
  LayerNode* firstChild = nullptr;  // owned
  LayerNode* parent = nullptr;      // set on a first child only
  LayerNode* prev = nullptr;
  LayerNode* next = nullptr;        // owned
  char name[layer_name_size];
  int levelId = -1;
  unsigned flags = 0;  // 0x8 curve, 0x20 region, 0x400000 group; 0x4000, 0x8000
  // Curve or region node: the element's slot. Group: open state in the layers
  // window (1 open, 0 closed). -1 for a default node.
  int index = -1;

  // No links, mark 0, the name copied unchanged (cut to 255 characters).
  LayerNode(unsigned flags, int index, int levelId, const char* name);
  // A group named "NO_NAME" with index and level id -1.
  LayerNode();
  explicit LayerNode(LayerNode* n);  // no links, then copy(n)
  // Deletes the first child and the sibling chain after this node, with all
  // their descendants.
  ~LayerNode();
  LayerNode(const LayerNode&) = delete;
  LayerNode& operator=(const LayerNode&) = delete;

  void copy(LayerNode* n);  // name, level id, flags and index; not links, not mark
  // Rewrites s in place as a stored name (fixName) and takes it.
  void setName(char* s);
  // Clears the mark of this node, the siblings after it and all their descendants.
  void unMarkAll();
};

class LayerManager {
public:
  LayerTreeFrame* frame = nullptr;  // the key frame that owns this tree
  int numLayers = 0;            // curve and region nodes
  LayerNode* root = nullptr;    // owned: a group named after the level
  int initialized = 0;

  LayerManager() {}
  ~LayerManager();
  LayerManager(const LayerManager&) = delete;
  LayerManager& operator=(const LayerManager&) = delete;

  LayerNode* getRoot() { return root; }
  void clearAll();  // deletes the tree; root null, count 0, not initialised
  // Takes a tree read from a file: links rebuilt, recounted, initialised.
  void setTree(LayerNode* newRoot);
  // A new root group (index 0) named after the level ("clean_up_%d" when the
  // scene has no such level), a node for every element, initialised.
  void initializeTree();
  // A deep copy of m's tree whose nodes all get levelId, then nodes for
  // elements this frame lacks dropped and nodes for its unnamed elements added.
  void copy(LayerManager* m, int levelId);

  // Offers n at target (see moveNode). 0 when refused (the caller deletes n):
  // a node for the same element exists, target is null or n itself, or n is a
  // curve node (force 0) whose curve belongs to a region that has a node. A
  // region node takes over the nodes of its region's curves.
  int addNewNode(LayerNode* target, LayerNode* n, int force);
  // Offers a curve node (kind_curves, slot, levelId, name) at the root for
  // each entry in order, exactly as addNewNode(root, node, 0) one after
  // another would, looking elements up once for the whole list.
  struct CurveNodeOffer {
    int slot;
    std::string name;
  };
  void offerCurveNodes(const std::vector<CurveNodeOffer>& offers, int levelId);
  // Deletes the regions of slots (each existing, in this order) as the frame
  // does one by one: a region with a node as removeNodeAndData(kind_regions,
  // slot, levelId); one without, after offering each of its existing curves a
  // node "l<curve + 1>" as addNewNode(root, node, 0). Works from lookups made
  // once, on a plain tree only: a group root without siblings, every node of
  // levelId, at most one node per element, no curve or region node with
  // children.
  // False, with nothing changed, for any other tree.
  bool deleteRegions(const std::vector<int>& slots, int levelId);
  // For each node in order, deleteFrameElements(n) then removeNode(n), on a
  // plain tree (as above, the frame's level id) when every node is a curve or
  // region node of it. False, with nothing changed, otherwise.
  bool deleteNodesAndData(const std::vector<LayerNode*>& nodes);
  // Nodes for every region, then every curve, that has none, each as the
  // root's first child (empty slots get none); then the nodes of curves of
  // regions with nodes are removed.
  void addRemaining();
  void removeRegionCurvesRec();
  // A group "Group" at n (inside n when a group, else after it) holding the
  // selected nodes of n's sibling chain in their order; then all deselected.
  // 1; 0, nothing changed, for null or when the group would nest its nodes
  // deeper than file_max_layer_depth.
  int addGroup(LayerNode* n);
  // Nodes "<region node name>_l<curve + 1>" just before place (null:
  // regionNode itself) for its region's curves that no other region node
  // covers. place is regionNode or a node that holds it.
  void addInRegionCurves(LayerNode* regionNode, LayerNode* place = nullptr);
  // Moves n to be target's first child (target a group) or target's next
  // sibling. 1; 0, nothing moved, for null, the same node, the root, a target
  // inside n, or a place that nests n's subtree deeper than
  // file_max_layer_depth (layerDepth + layerHeight).
  int moveNode(LayerNode* target, LayerNode* n);
  void flatenHierarchy();  // every node with children replaced by its children
  // Reverses the child list of group, and of every group below it.
  void swapOrder(LayerNode* group);
  // Unlinks n and deletes it with its subtree; nothing for null or the root.
  void removeNode(LayerNode* n);
  // Removes the curve and region nodes whose element the frame no longer holds.
  void cleanUpNodes();
  // The first node in pre-order with this level id and index whose flags share
  // a bit of kind within layer_find_mask; groups are never found.
  LayerNode* findNode(unsigned kind, int index, int levelId);
  const char* getName(unsigned kind, int index, int levelId);  // "NODE NOT FOUND" when none
  // Deletes the frame elements of the node found and of its descendants, then
  // removes the node.
  void removeNodeAndData(unsigned kind, int index, int levelId);
  // Deletes the frame elements of n's descendants, then n's own; never those
  // of n's later siblings. The curves freed by a region deleted here get
  // their nodes just before n, so removing n afterwards keeps them (when n is
  // the root, which is never removed, in the region node's own place).
  // 0 for null, else 1.
  int deleteFrameElements(LayerNode* n);
  // A curve node empties its slot; a region node first frees its curves
  // (addInRegionCurves at place), then empties its slot; a group deletes
  // nothing.
  void deleteElementOfNode(LayerNode* n, LayerNode* place = nullptr);
  // 1 when a is the parent of n's sibling chain or of any chain above it.
  int hasAncestor(LayerNode* n, LayerNode* a);
  // 1 when a region node other than except, among start, its later siblings
  // and their descendants, has a region that lists curve. Region nodes whose
  // region is missing are skipped.
  int curveExistsInOtherRegionRec(LayerNode* except, int curve, LayerNode* start);
  int calcNumLayers();
  void unMarkAll();
  // Clears 0x4000 on n, its later siblings and all their descendants.
  void deselectAll(LayerNode* n);
  // Rebuilds the parent and prev links of the whole tree from firstChild and next.
  void setPointersRec();
};

// Nesting of layer nodes (layer_depth.cpp), as a file counts it: the root is
// at depth 1; layerHeight(n) is 1 for a node without children.
int layerDepth(const LayerNode* n);
int layerHeight(const LayerNode* n);
// Whether n's subtree placed at target (as target's first child when
// intoTarget, else beside it) stays within file_max_layer_depth.
bool fitsLayerDepth(const LayerNode* target, const LayerNode* n, bool intoTarget);
