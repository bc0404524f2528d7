// Nesting depth of layer nodes, against what a file holds: the root is at
// depth 1, a node of a group's child chain one deeper than the group.
#include <algorithm>
#include <utility>
#include <vector>

#include "model/file_limits.h"
#include "model/layers.h"

namespace {

// The group whose child chain holds n; null for the root's chain.
const LayerNode* parentOf(const LayerNode* n) {
  while (n->prev) n = n->prev;
  return n->parent;
}

}  // namespace

int layerDepth(const LayerNode* n) {
  int depth = 0;
  for (; n; n = parentOf(n)) ++depth;
  return depth;
}

int layerHeight(const LayerNode* n) {
  if (!n) return 0;
  int height = 1;
  // Children only, never n's own siblings; each entry a node and its depth below n.
  std::vector<std::pair<const LayerNode*, int>> open;
  for (const LayerNode* c = n->firstChild; c; c = c->next) open.push_back({c, 2});
  while (!open.empty()) {
    auto [node, depth] = open.back();
    open.pop_back();
    height = std::max(height, depth);
    for (const LayerNode* c = node->firstChild; c; c = c->next) open.push_back({c, depth + 1});
  }
  return height;
}

bool fitsLayerDepth(const LayerNode* target, const LayerNode* n, bool intoTarget) {
  const int height = layerHeight(n);
  // A leaf beside a node already in the tree is no deeper than that node.
  if (!intoTarget && height == 1) return true;
  return layerDepth(target) + (intoTarget ? 1 : 0) + height - 1 <= file_max_layer_depth;
}
