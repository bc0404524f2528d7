// The movie of the open scene: its clean-up levels, frame by frame.
// - A frame's elements are the scene's element list at the position read from
//   its end (back to front), with the frames shown there (in-betweens
//   computed); entries of other level kinds and of hidden levels are skipped.
// - Progress goes to the host's progress dialog; errors to standard output
//   and the installed message box.
#include <cstdio>

#include "model/levels.h"
#include "model/scene.h"
#include "render/swf/swf_writer.h"

SWFMessageBox swf_message_box = nullptr;

namespace {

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
    int levelId = -1, index = -1;
    unsigned kind = 0;
    void* element = nullptr;
    for (int i = 0; scene_->getLayerElement(&levelId, &kind, &index, &element, f, i, 0, i == 0, true);
         i++) {
      ZVCharacterObject* level = scene_->getCharacterObject(levelId);
      if (level == nullptr || (level->flags & flag_hidden)) continue;
      if (kind & kind_curves)
        sink->curve(static_cast<BSpline*>(element));
      else if (kind & kind_regions)
        sink->region(static_cast<BSRegion*>(element), scene_->getCharacterFrame(levelId, f, 0));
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

int writeSceneSWF(Scene* scene, const char* path, int* outError) {
  if (outError) *outError = 0;
  SWFConvert writer;
  if (!writer.convertScene(scene)) return 0;
  return writer.writeFile(path, outError) ? 1 : 0;
}

void installSWFWriter() { swf_scene_writer = writeSceneSWF; }
