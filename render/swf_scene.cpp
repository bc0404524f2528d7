// The movie of the open scene: its clean-up levels, frame by frame.
// - A frame's elements come back to front: levels from the back of the stack
//   to the front; within a clean-up level the layer tree of its key frame at
//   or before the position in reverse pre-order (a node, its children, then
//   its next sibling, read backwards), which is the order of the scene's
//   element list read from its end. The elements themselves come from the
//   frame shown at the position (a computed in-between keeps the key's
//   indices).
// - Progress goes to the host's progress dialog; errors to standard output
//   and the installed message box.
#include <cstdio>
#include <vector>

#include "model/levels.h"
#include "model/scene.h"
#include "render/swf_writer.h"

SWFMessageBox swf_message_box = nullptr;

namespace {

// Curve and region nodes of a layer tree in pre-order.
std::vector<LayerNode*> elementNodes(LayerNode* root) {
  std::vector<LayerNode*> out, stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    LayerNode* n = stack.back();
    stack.pop_back();
    if (n->flags & (kind_curves | kind_regions)) out.push_back(n);
    // The sibling is visited after the node's whole subtree.
    if (n->next) stack.push_back(n->next);
    if (n->firstChild) stack.push_back(n->firstChild);
  }
  return out;
}

class SceneMovie : public SWFMovieSource {
public:
  explicit SceneMovie(Scene* scene) : scene_(scene) {}

  int width() override { return scene_->width; }
  int height() override { return scene_->height; }
  double frameRate() override { return scene_->fps; }
  int frameCount() override { return scene_->getValidPlayLength(); }
  std::string fileName() override { return scene_->fileName; }

  void walkFrame(int f, SWFShapeSink* sink) override {
    scene_->setDstPos(f);
    for (auto it = scene_->levels.rbegin(); it != scene_->levels.rend(); ++it) {
      ZVBaseObject* level = *it;
      if (level == nullptr || level->kind != level_kind_cleanup || (level->flags & flag_hidden))
        continue;
      auto* key = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(f));
      auto* shown = dynamic_cast<ZVCharacterFrame*>(level->getFrameFromTimeline(f));
      if (key == nullptr || shown == nullptr) continue;
      const std::vector<LayerNode*> nodes = elementNodes(key->layers.getRoot());
      for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
        if ((*n)->flags & kind_curves)
          sink->curve(shown->getCurve((*n)->index));
        else
          sink->region(shown->getRegion((*n)->index), shown);
      }
    }
  }

  void progressStart(const std::string& title, const std::string& message, int maximum) override {
    modelHost().progDlgStart(title.c_str(), message.c_str(), maximum);
  }
  void progressUpdate(int value, const std::string& message) override {
    modelHost().progDlgUpdate(value, message.c_str());
  }
  void progressStop() override { modelHost().progDlgStop(); }
  void showMessage(const std::string& title, const std::string& text) override {
    std::printf("%s\n", text.c_str());
    if (swf_message_box) swf_message_box(title.c_str(), text.c_str());
  }

private:
  Scene* scene_;
};

}  // namespace

bool SWFConvert::convertScene(Scene* scene) {
  if (scene == nullptr) return convertMovie(nullptr);
  SceneMovie movie(scene);
  return convertMovie(&movie);
}

int writeSceneSWF(Scene* scene, const char* path) {
  SWFConvert writer;
  if (!writer.convertScene(scene)) return 0;
  return writer.writeFile(path) ? 1 : 0;
}

void installSWFWriter() { swf_scene_writer = writeSceneSWF; }
