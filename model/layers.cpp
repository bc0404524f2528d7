// Layer tree of a clean-up key frame.
// - Pre-order walks (node, children, next sibling) keep an explicit stack of
//   the nodes still to visit; sibling chains are loops, so neither the length
//   of a chain nor the depth of the tree reaches the call stack.
// - A node's parent is stored on the first node of its chain only: the parent
//   of any node is found by walking back to the chain's first node.
// - addRemaining and copy look elements up in a map (kind, index, level id) ->
//   node built once per call, so offering every slot of a large frame costs
//   O(n log n) rather than a tree walk per slot. Offering many curve nodes
//   (paste) and deleting many regions or nodes (Delete) do the same: lookups
//   made once and kept up to date, with the results of the one-by-one calls.
#include "model/layers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/file_limits.h"

namespace {

bool isGroup(const LayerNode* n) { return (n->flags & layer_group) != 0; }
bool isCurveNode(const LayerNode* n) { return (n->flags & kind_curves) != 0; }
bool isRegionNode(const LayerNode* n) { return (n->flags & kind_regions) != 0; }

// Visits start, the siblings after it and all their descendants in pre-order;
// stops when visit returns false. visit must not unlink nodes.
template <class Visit>
void walkFrom(LayerNode* start, Visit visit) {
  std::vector<LayerNode*> pending;
  if (start) pending.push_back(start);
  while (!pending.empty()) {
    LayerNode* n = pending.back();
    pending.pop_back();
    if (!visit(n)) return;
    if (n->next) pending.push_back(n->next);
    if (n->firstChild) pending.push_back(n->firstChild);  // children before the next sibling
  }
}

std::vector<LayerNode*> preOrder(LayerNode* start) {
  std::vector<LayerNode*> nodes;
  walkFrom(start, [&](LayerNode* n) {
    nodes.push_back(n);
    return true;
  });
  return nodes;
}

// The parent of n's sibling chain; null for the root's chain.
LayerNode* chainParent(LayerNode* n) {
  while (n->prev) n = n->prev;
  return n->parent;
}

// Curve and region nodes of n and its descendants (not its later siblings).
int countLayersBelow(LayerNode* n) {
  int count = (n->flags & kind_layer_elements) ? 1 : 0;
  walkFrom(n->firstChild, [&](LayerNode* c) {
    if (c->flags & kind_layer_elements) ++count;
    return true;
  });
  return count;
}

// Takes n out of its chain without deleting it; its subtree stays with it.
void unlink(LayerNode* n) {
  if (n->prev) {
    n->prev->next = n->next;
  } else if (n->parent) {
    n->parent->firstChild = n->next;  // n was a first child
  }
  if (n->next) {
    n->next->prev = n->prev;
    if (!n->prev) n->next->parent = n->parent;  // the next sibling becomes the first child
  }
  n->prev = n->next = n->parent = nullptr;
}

void insertFirstChild(LayerNode* group, LayerNode* n) {
  LayerNode* old = group->firstChild;
  n->parent = group;
  n->prev = nullptr;
  n->next = old;
  if (old) {
    old->prev = n;
    old->parent = nullptr;
  }
  group->firstChild = n;
}

void insertAfter(LayerNode* target, LayerNode* n) {
  n->parent = nullptr;
  n->prev = target;
  n->next = target->next;
  if (target->next) target->next->prev = n;
  target->next = n;
}

// Links of the chain starting at first, whose parent is parent.
void relinkChain(LayerNode* first, LayerNode* parent) {
  LayerNode* prev = nullptr;
  for (LayerNode* n = first; n; prev = n, n = n->next) {
    n->prev = prev;
    n->parent = prev ? nullptr : parent;
  }
}

// The first node owns the chain (its destructor deletes the later siblings
// and all children): held so, a copy that runs out of memory frees what it made.
LayerNode* copyChainOf(LayerNode* srcFirst, int levelId,
                       std::vector<std::pair<LayerNode*, LayerNode*>>* withChildren) {
  std::unique_ptr<LayerNode> first;
  LayerNode* last = nullptr;
  for (LayerNode* s = srcFirst; s; s = s->next) {
    LayerNode* d = new LayerNode(s);
    d->levelId = levelId;
    if (last) {
      last->next = d;
      d->prev = last;
    } else {
      first.reset(d);
    }
    last = d;
    if (s->firstChild) withChildren->emplace_back(s, d);
  }
  return first.release();
}

// A deep copy of the chain from src with every level id set to levelId;
// parent and prev links set.
LayerNode* copyTree(LayerNode* src, int levelId) {
  std::vector<std::pair<LayerNode*, LayerNode*>> withChildren;
  std::unique_ptr<LayerNode> top(copyChainOf(src, levelId, &withChildren));
  while (!withChildren.empty()) {
    auto [s, d] = withChildren.back();
    withChildren.pop_back();
    d->firstChild = copyChainOf(s->firstChild, levelId, &withChildren);
    d->firstChild->parent = d;
  }
  return top.release();
}

using ElementKey = std::tuple<unsigned, int, int>;  // kind bit, index, level id

// The first curve node and region node in pre-order of every element.
class ElementIndex {
public:
  explicit ElementIndex(LayerNode* root) {
    walkFrom(root, [&](LayerNode* n) {
      add(n);
      return true;
    });
  }
  LayerNode* find(unsigned kind, int index, int levelId) const {
    auto it = nodes.find(ElementKey(kind, index, levelId));
    return it == nodes.end() ? nullptr : it->second;
  }
  void add(LayerNode* n) {
    for (unsigned kind : {kind_curves, kind_regions})
      if (n->flags & kind) nodes.emplace(ElementKey(kind, n->index, n->levelId), n);
  }
  // Forgets n and its descendants before they are deleted.
  void forget(LayerNode* n) {
    std::vector<LayerNode*> gone{n};
    walkFrom(n->firstChild, [&](LayerNode* c) {
      gone.push_back(c);
      return true;
    });
    for (LayerNode* g : gone)
      for (unsigned kind : {kind_curves, kind_regions}) {
        auto it = nodes.find(ElementKey(kind, g->index, g->levelId));
        if (it != nodes.end() && it->second == g) nodes.erase(it);
      }
  }

private:
  std::map<ElementKey, LayerNode*> nodes;
};

}  // namespace

// ---- LayerNode ---------------------------------------------------------------

LayerNode::LayerNode(unsigned flags, int index, int levelId, const char* text)
    : levelId(levelId), flags(flags), index(index) {
  std::snprintf(name, sizeof name, "%s", text ? text : "");
}

LayerNode::LayerNode() : LayerNode(layer_group, -1, -1, "NO_NAME") {}

LayerNode::LayerNode(LayerNode* n) : LayerNode(0, -1, -1, "") { copy(n); }

namespace {

// Deletes the nodes reachable from n through firstChild and next without
// recursion and without allocating (a tree freed when memory has run out
// must not need memory): read as a binary tree (left firstChild, right
// next), a node with a first child is rotated right until the top node has
// none; that node is deleted, its links cleared first, and the walk goes on
// at its next.
void deleteNodes(LayerNode* n) {
  while (n) {
    if (LayerNode* child = n->firstChild) {
      n->firstChild = child->next;
      child->next = n;
      n = child;
    } else {
      LayerNode* rest = n->next;
      n->next = nullptr;
      delete n;
      n = rest;
    }
  }
}

}  // namespace

LayerNode::~LayerNode() {
  LayerNode* child = firstChild;
  LayerNode* later = next;
  firstChild = next = nullptr;
  deleteNodes(child);
  deleteNodes(later);
}

void LayerNode::copy(LayerNode* n) {
  if (!n || n == this) return;  // nothing to take
  std::memcpy(name, n->name, sizeof name);
  name[layer_name_size - 1] = '\0';
  levelId = n->levelId;
  flags = n->flags;
  index = n->index;
}

void LayerNode::setName(char* s) {
  if (!s) return;  // no name given
  fixName(s);
  std::snprintf(name, sizeof name, "%s", s);
}

void LayerNode::unMarkAll() {
  walkFrom(this, [](LayerNode* n) {
    n->mark = 0;
    return true;
  });
}

// ---- LayerManager: whole tree ------------------------------------------------

LayerManager::~LayerManager() { clearAll(); }

void LayerManager::clearAll() {
  delete root;
  root = nullptr;
  numLayers = 0;
  initialized = 0;
}

void LayerManager::setTree(LayerNode* newRoot) {
  if (newRoot != root) {  // a tree set again is kept, not deleted
    clearAll();
    root = newRoot;
  }
  setPointersRec();
  calcNumLayers();
  initialized = 1;
}

void LayerManager::initializeTree() {
  clearAll();
  const int levelId = frame ? frame->getFrameLevelId() : -1;
  const char* levelName = frame ? frame->getLevelName() : nullptr;
  char text[layer_name_size];
  if (levelName)
    std::snprintf(text, sizeof text, "%s", levelName);
  else
    std::snprintf(text, sizeof text, "clean_up_%d", levelId);
  root = new LayerNode(layer_group, 0, levelId, text);
  addRemaining();
  setPointersRec();
  calcNumLayers();
  initialized = 1;
}

// The copy is made before the own tree is cleared, so a manager may copy itself.
void LayerManager::copy(LayerManager* m, int levelId) {
  if (!m) return;  // nothing to copy
  LayerNode* tree = copyTree(m->root, levelId);
  clearAll();
  root = tree;
  setPointersRec();
  cleanUpNodes();
  addRemaining();
  calcNumLayers();
  initialized = 1;
}

void LayerManager::setPointersRec() {
  if (!root) return;
  std::vector<LayerNode*> chains{root};  // first node of each chain; the root's has no parent
  root->parent = nullptr;
  while (!chains.empty()) {
    LayerNode* first = chains.back();
    chains.pop_back();
    relinkChain(first, first->parent);
    for (LayerNode* n = first; n; n = n->next)
      if (n->firstChild) {
        n->firstChild->parent = n;
        chains.push_back(n->firstChild);
      }
  }
}

int LayerManager::calcNumLayers() {
  int count = 0;
  walkFrom(root, [&](LayerNode* n) {
    if (n->flags & kind_layer_elements) ++count;
    return true;
  });
  numLayers = count;
  return count;
}

void LayerManager::unMarkAll() {
  if (root) root->unMarkAll();
}

void LayerManager::deselectAll(LayerNode* n) {
  walkFrom(n, [](LayerNode* c) {
    c->flags &= ~flag_selected;
    return true;
  });
}

// ---- LayerManager: queries ---------------------------------------------------

LayerNode* LayerManager::findNode(unsigned kind, int index, int levelId) {
  LayerNode* found = nullptr;
  walkFrom(root, [&](LayerNode* n) {
    if (n->levelId == levelId && n->index == index && (n->flags & kind & layer_find_mask))
      found = n;
    return found == nullptr;
  });
  return found;
}

const char* LayerManager::getName(unsigned kind, int index, int levelId) {
  LayerNode* n = findNode(kind, index, levelId);
  return n ? n->name : "NODE NOT FOUND";
}

// The walk up goes back along every chain to its first node, as only first
// children hold their parent: a node without children is answered at once,
// so moving many single nodes costs no walk of their long chains.
int LayerManager::hasAncestor(LayerNode* n, LayerNode* a) {
  if (!n || !a || !a->firstChild) return 0;  // a node without children is nobody's ancestor
  for (LayerNode* p = chainParent(n); p; p = chainParent(p))
    if (p == a) return 1;
  return 0;
}

// A region node whose region is missing covers no curve and is passed over;
// the walk goes on, so a later region's curve is still found.
int LayerManager::curveExistsInOtherRegionRec(LayerNode* except, int curve, LayerNode* start) {
  if (!frame) return 0;  // no regions to look in
  int found = 0;
  walkFrom(start, [&](LayerNode* n) {
    if (n == except || !isRegionNode(n)) return true;
    BSRegion* region = frame->getRegion(n->index);
    if (region && region->findCurve(curve)) found = 1;
    return found == 0;
  });
  return found;
}

// ---- LayerManager: edits -----------------------------------------------------

int LayerManager::moveNode(LayerNode* target, LayerNode* n) {
  if (!target || !n || target == n || n == root) return 0;
  // Never into itself or below itself (checked for every node, as a node
  // read from a file may have children without being a group).
  if (hasAncestor(target, n)) return 0;
  // No deeper than a file holds.
  if (!fitsLayerDepth(target, n, isGroup(target))) return 0;
  unlink(n);
  if (isGroup(target))
    insertFirstChild(target, n);
  else
    insertAfter(target, n);
  return 1;
}

void LayerManager::removeNode(LayerNode* n) {
  if (!n || n == root) return;
  unlink(n);
  numLayers -= countLayersBelow(n);  // exact, so the element list is never sized short
  delete n;
}

int LayerManager::addNewNode(LayerNode* target, LayerNode* n, int force) {
  if (!target || !n || target == n) return 0;  // nowhere to place it
  if (findNode(n->flags, n->index, n->levelId)) return 0;
  if (isRegionNode(n) && frame) {
    if (BSRegion* region = frame->getRegion(n->index))
      for (int curve : region->curveIds) {
        LayerNode* old = findNode(kind_curves, curve, n->levelId);
        // A curve node that holds target (a tree read from a file may give a
        // curve node children) stays: removing it would delete target too.
        if (old && old != target && !hasAncestor(target, old)) removeNode(old);
      }
  }
  if (isCurveNode(n) && !force && curveExistsInOtherRegionRec(nullptr, n->index, root)) return 0;
  moveNode(target, n);
  numLayers += countLayersBelow(n);
  return 1;
}

void LayerManager::addRemaining() {
  if (!root || !frame) return;
  const int levelId = frame->getFrameLevelId();
  ElementIndex index(root);
  char text[layer_name_size];
  // Empty slots (places of deleted elements) get no node: a file may hold a
  // great many of them, and a node of nothing draws nothing.
  for (int slot = 0; slot < frame->getNumRegionSlots(); ++slot) {
    BSRegion* region = frame->getRegion(slot);
    if (!region || index.find(kind_regions, slot, levelId)) continue;  // empty, or named already
    for (int curve : region->curveIds)
      if (LayerNode* old = index.find(kind_curves, curve, levelId)) {
        index.forget(old);
        removeNode(old);
      }
    std::snprintf(text, sizeof text, "shape_%d", slot + 1);
    LayerNode* n = new LayerNode(kind_regions, slot, levelId, text);
    insertFirstChild(root, n);
    index.add(n);
    ++numLayers;
  }
  std::set<int> coveredCurves;  // curves of existing regions that have a node
  walkFrom(root, [&](LayerNode* n) {
    BSRegion* region = isRegionNode(n) ? frame->getRegion(n->index) : nullptr;
    if (region) coveredCurves.insert(region->curveIds.begin(), region->curveIds.end());
    return true;
  });
  for (int slot = 0; slot < frame->getNumCurveSlots(); ++slot) {
    if (!frame->getCurve(slot) || index.find(kind_curves, slot, levelId) ||
        coveredCurves.count(slot))
      continue;
    std::snprintf(text, sizeof text, "l%d", slot + 1);
    LayerNode* n = new LayerNode(kind_curves, slot, levelId, text);
    insertFirstChild(root, n);
    index.add(n);
    ++numLayers;
  }
  removeRegionCurvesRec();
}

// Region nodes and regions stay as they are while curve nodes are offered, so
// the curves that a region node covers are gathered once; the index follows
// the nodes taken, which go in front of every other node.
void LayerManager::offerCurveNodes(const std::vector<CurveNodeOffer>& offers, int levelId) {
  if (!root || offers.empty()) return;  // no tree to hold them: every offer refused
  ElementIndex index(root);
  std::set<int> coveredCurves;
  if (frame) {
    walkFrom(root, [&](LayerNode* n) {
      BSRegion* region = isRegionNode(n) ? frame->getRegion(n->index) : nullptr;
      if (region) coveredCurves.insert(region->curveIds.begin(), region->curveIds.end());
      return true;
    });
  }
  for (const CurveNodeOffer& offer : offers) {
    if (index.find(kind_curves, offer.slot, levelId) || coveredCurves.count(offer.slot)) continue;
    LayerNode* n = new LayerNode(kind_curves, offer.slot, levelId, offer.name.c_str());
    if (isGroup(root))
      insertFirstChild(root, n);
    else
      insertAfter(root, n);  // as moveNode places it at a root read without the group bit
    index.add(n);
    ++numLayers;
  }
}

namespace {

// On a plain tree (a group root without siblings, every node of one level,
// at most one node per element, no element node with children) every lookup
// of the one-by-one deletion has one answer that changes only by what the
// deletion itself does, so it is kept in tables: the node of each curve and
// region slot, and for each curve the number of region nodes whose region
// exists and lists it.
class PlainTreeDeletion {
public:
  PlainTreeDeletion(LayerManager& m, int levelId) : m_(m), levelId_(levelId) {
    LayerNode* root = m.root;
    if (!m.frame || !root || !isGroup(root) || (root->flags & kind_layer_elements) ||
        root->next || root->prev)
      return;
    plain_ = true;
    walkFrom(root->firstChild, [&](LayerNode* n) {
      const bool curve = isCurveNode(n), region = isRegionNode(n);
      if (n->levelId != levelId || (curve && region) || ((curve || region) && n->firstChild) ||
          (curve && !curveNodes_.emplace(n->index, n).second) ||
          (region && !regionNodes_.emplace(n->index, n).second)) {
        plain_ = false;
        return false;
      }
      if (BSRegion* r = region ? m.frame->getRegion(n->index) : nullptr)
        for (int c : distinctCurves(r)) ++coverCount_[c];
      return true;
    });
  }
  bool plain() const { return plain_; }
  // n is a curve or region node of the tree.
  bool holds(LayerNode* n) const {
    const auto& nodes = isCurveNode(n) ? curveNodes_ : regionNodes_;
    auto it = nodes.find(n->index);
    return it != nodes.end() && it->second == n;
  }

  // As findNode(kind_regions, slot) ? removeNodeAndData(kind_regions, slot)
  // : the frame's deletion of a region without a node.
  void deleteRegion(int slot) {
    BSRegion* region = m_.frame->getRegion(slot);
    if (!region) return;  // gone already
    auto found = regionNodes_.find(slot);
    if (found != regionNodes_.end()) {
      deleteNode(found->second);
      return;
    }
    // No node: its existing curves are offered nodes at the root, then it goes.
    char text[layer_name_size];
    for (int c : region->curveIds) {
      if (!m_.frame->getCurve(c) || curveNodes_.count(c) || coverCount_[c] > 0) continue;
      std::snprintf(text, sizeof text, "l%d", c + 1);
      LayerNode* n = new LayerNode(kind_curves, c, levelId_, text);
      insertFirstChild(m_.root, n);
      curveNodes_.emplace(c, n);
      ++m_.numLayers;
    }
    m_.frame->setRegion(static_cast<unsigned>(slot), nullptr);
  }

  // As deleteFrameElements(n) then removeNode(n), for a curve or region node.
  void deleteNode(LayerNode* n) {
    if (isCurveNode(n)) {
      if (n->index >= 0) m_.frame->setCurve(static_cast<unsigned>(n->index), nullptr);
      curveNodes_.erase(n->index);
    } else if (BSRegion* region = n->index >= 0 ? m_.frame->getRegion(n->index) : nullptr) {
      freeCurves(n, region);
      for (int c : distinctCurves(region)) --coverCount_[c];
      m_.frame->setRegion(static_cast<unsigned>(n->index), nullptr);
    }
    if (isRegionNode(n)) regionNodes_.erase(n->index);
    m_.removeNode(n);
  }

private:
  LayerManager& m_;
  int levelId_;
  bool plain_ = false;
  std::unordered_map<int, LayerNode*> curveNodes_, regionNodes_;
  std::unordered_map<int, int> coverCount_;

  static std::vector<int> distinctCurves(const BSRegion* region) {
    std::vector<int> ids(region->curveIds.begin(), region->curveIds.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
  }
  // The region's curves that no other region node covers get nodes just
  // before n, each right after n's previous sibling (or first in its group).
  void freeCurves(LayerNode* n, BSRegion* region) {
    LayerNode* before = n->prev;
    LayerNode* parent = before ? nullptr : n->parent;
    if (!before && !parent) return;
    for (int c : region->curveIds) {
      if (coverCount_[c] > 1 || curveNodes_.count(c)) continue;
      const std::string name =
          std::string(n->name) + "_l" + std::to_string(static_cast<long long>(c) + 1);
      LayerNode* freed = new LayerNode(kind_curves, c, levelId_, name.c_str());
      if (before)
        insertAfter(before, freed);
      else
        insertFirstChild(parent, freed);
      curveNodes_.emplace(c, freed);
      ++m_.numLayers;
    }
  }
};

}  // namespace

bool LayerManager::deleteRegions(const std::vector<int>& slots, int levelId) {
  PlainTreeDeletion deletion(*this, levelId);
  if (!deletion.plain()) return false;
  for (int slot : slots) deletion.deleteRegion(slot);
  return true;
}

bool LayerManager::deleteNodesAndData(const std::vector<LayerNode*>& nodes) {
  if (!frame) return false;
  PlainTreeDeletion deletion(*this, frame->getFrameLevelId());
  if (!deletion.plain()) return false;
  std::unordered_set<LayerNode*> seen;
  for (LayerNode* n : nodes)
    if (!n || !deletion.holds(n) || !seen.insert(n).second)
      return false;  // a group, a node of another tree, or one listed twice
  for (LayerNode* n : nodes) deletion.deleteNode(n);
  return true;
}

void LayerManager::removeRegionCurvesRec() {
  if (!root || !frame) return;
  ElementIndex index(root);
  std::set<LayerNode*> doomed;
  walkFrom(root, [&](LayerNode* n) {
    BSRegion* region = isRegionNode(n) ? frame->getRegion(n->index) : nullptr;
    if (region)
      for (int curve : region->curveIds)
        if (LayerNode* c = index.find(kind_curves, curve, n->levelId)) doomed.insert(c);
    return true;
  });
  if (doomed.empty()) return;
  // Removed after the walk in reverse pre-order, so a node inside another
  // doomed subtree goes before that subtree is deleted.
  std::vector<LayerNode*> nodes = preOrder(root);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (doomed.count(*it)) removeNode(*it);
}

int LayerManager::addGroup(LayerNode* n) {
  if (!n) return 0;
  LayerNode* first = n;
  while (first->prev) first = first->prev;
  std::vector<LayerNode*> chain;
  for (LayerNode* c = first; c; c = c->next) chain.push_back(c);
  // The group and what it takes stay within the depth a file holds.
  const int groupDepth = layerDepth(n) + (isGroup(n) ? 1 : 0);
  int deepest = groupDepth;
  for (LayerNode* c : chain)
    if (c->flags & flag_selected) deepest = std::max(deepest, groupDepth + layerHeight(c));
  if (deepest > file_max_layer_depth) return 0;
  LayerNode* group = new LayerNode(layer_group, 1, n->levelId, "Group");
  moveNode(n, group);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->flags & flag_selected) moveNode(group, *it);
  deselectAll(root);
  return 1;
}

// Each new node goes straight after place's previous sibling (or first under
// its parent), never into that sibling when it is a group, so the curves end
// up before place in the reverse of the region's order.
void LayerManager::addInRegionCurves(LayerNode* regionNode, LayerNode* place) {
  if (!regionNode || !isRegionNode(regionNode) || !frame) return;
  BSRegion* region = frame->getRegion(regionNode->index);
  if (!region) return;
  if (!place) place = regionNode;
  LayerNode* before = place->prev;
  LayerNode* parent = before ? nullptr : chainParent(place);
  if (!before && !parent) return;  // the root's chain: nowhere to put a node
  for (int curve : region->curveIds) {
    if (curveExistsInOtherRegionRec(regionNode, curve, root)) continue;
    if (findNode(kind_curves, curve, regionNode->levelId)) continue;  // named already
    const std::string text = std::string(regionNode->name) + "_l" + std::to_string(static_cast<long long>(curve) + 1);  // a file may give INT_MAX
    LayerNode* n = new LayerNode(kind_curves, curve, regionNode->levelId, text.c_str());
    if (before)
      insertAfter(before, n);
    else
      insertFirstChild(parent, n);
    ++numLayers;
  }
}

void LayerManager::flatenHierarchy() {
  if (!root) return;
  LayerNode* prev = nullptr;
  LayerNode* c = root->firstChild;
  while (c) {
    if (!c->firstChild) {
      prev = c;
      c = c->next;
      continue;
    }
    LayerNode* first = c->firstChild;
    LayerNode* last = first;
    while (last->next) last = last->next;
    last->next = c->next;
    if (c->next) c->next->prev = last;
    if (prev)
      prev->next = first;
    else
      root->firstChild = first;
    first->prev = prev;
    c->firstChild = c->next = nullptr;
    delete c;
    c = first;  // the spliced children are flattened in turn
  }
  setPointersRec();
  calcNumLayers();
}

void LayerManager::swapOrder(LayerNode* group) {
  if (!group || !isGroup(group) || !group->firstChild) return;
  std::vector<LayerNode*> groups{group};
  while (!groups.empty()) {
    LayerNode* g = groups.back();
    groups.pop_back();
    LayerNode* reversed = nullptr;
    for (LayerNode* c = g->firstChild; c;) {
      LayerNode* after = c->next;
      c->next = reversed;
      c->prev = after;
      c->parent = nullptr;
      if (isGroup(c) && c->firstChild) groups.push_back(c);
      reversed = c;
      c = after;
    }
    g->firstChild = reversed;
    reversed->prev = nullptr;
    reversed->parent = g;
  }
}

void LayerManager::cleanUpNodes() {
  if (!root || !frame) return;
  // Reverse pre-order: every node after its descendants and later siblings,
  // so a removed subtree holds only nodes already visited.
  std::vector<LayerNode*> nodes = preOrder(root);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    LayerNode* n = *it;
    const bool missing = (isCurveNode(n) && !frame->getCurve(n->index)) ||
                         (isRegionNode(n) && !frame->getRegion(n->index));
    if (missing) removeNode(n);
  }
}

void LayerManager::removeNodeAndData(unsigned kind, int index, int levelId) {
  LayerNode* n = findNode(kind, index, levelId);
  if (!n) return;
  deleteFrameElements(n);
  removeNode(n);
}

// n's descendants in reverse pre-order (each after its children and later
// siblings), then n; nodes added on the way (freed curves) are not visited.
// The subtree of n is about to be removed, so the curves freed by a region
// inside it get their nodes just before n, where they outlive the subtree.
// The root is never removed: below it each region frees its curves in its
// own place.
int LayerManager::deleteFrameElements(LayerNode* n) {
  if (!n) return 0;
  LayerNode* place = (n->prev || n->parent) ? n : nullptr;  // null for the root
  std::vector<LayerNode*> below = preOrder(n->firstChild);
  for (auto it = below.rbegin(); it != below.rend(); ++it) deleteElementOfNode(*it, place);
  deleteElementOfNode(n, place);
  return 1;
}

void LayerManager::deleteElementOfNode(LayerNode* n, LayerNode* place) {
  if (!n || !frame || n->index < 0) return;  // no element behind it
  if (isCurveNode(n)) {
    frame->setCurve(static_cast<unsigned>(n->index), nullptr);
  } else if (isRegionNode(n) && frame->getRegion(n->index)) {
    addInRegionCurves(n, place);
    frame->setRegion(static_cast<unsigned>(n->index), nullptr);
  }
}
