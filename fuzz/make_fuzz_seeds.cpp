// Writes the seed inputs of the fuzz targets: the level fixtures of the tests
// and small scaled-up shapes of the cost tests,
// each into the seed folder of its target (first argument: the seeds root).
#include <filesystem>
#include <fstream>
#include <memory>

#include "editor/settings/settings_file.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_text.h"
#include "model/scene.h"
#include "support/crafted_files.h"
#include "support/level_files.h"
#include "support/wav_files.h"

namespace {

void writeSeed(const std::filesystem::path& folder, const char* name, const std::string& text) {
  std::filesystem::create_directories(folder);
  levelfiles::writeFile((folder / name).string(), text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  installFuzzHost();
  std::filesystem::path root = argv[1];
  std::unique_ptr<ZVBaseObject> levels[] = {
      std::unique_ptr<ZVBaseObject>(levelfiles::makeCameraLevel(1)),
      std::unique_ptr<ZVBaseObject>(levelfiles::makeCleanupLevel(2)),
      std::unique_ptr<ZVBaseObject>(levelfiles::makePencilLevel(3)),
      std::unique_ptr<ZVBaseObject>(levelfiles::makeImageLevel(4)),
      std::unique_ptr<ZVBaseObject>(new ZVCameraObject(5)),
      std::unique_ptr<ZVBaseObject>(new ZVCharacterObject(6)),
      std::unique_ptr<ZVBaseObject>(new ZVPencilObject(7)),
      std::unique_ptr<ZVBaseObject>(new ZVRasterObject(8)),
  };
  const char* folders[] = {"", "level_camera", "level_cleanup", "level_pencil", "level_image"};
  for (auto& level : levels) {
    std::string name = "level_" + std::to_string(level->id) + ".zvl";
    writeSeed(root / folders[level->kind], name.c_str(), levelfiles::blockText(*level));
  }
  // The layer tree of the rich clean-up fixture's first key.
  auto* cleanup = static_cast<ZVCharacterObject*>(levels[1].get());
  LayerNode* tree = static_cast<ZVCharacterFrame*>(cleanup->keyFrames[0])->layers.getRoot();
  writeSeed(root / "layer_tree", "tree.txt",
            written([&](FILE* out) { cleanup->writeLayerNodesRec(out, tree); }));
  // Scene files: a new scene, and one of every level kind with pictures.
  Scene scene;
  scene.newScene(2048, 1234, 2048, 1234);
  std::filesystem::create_directories(root / "scene");
  scene.save((root / "scene" / "new.zvs").string().c_str());
  for (const char* path : {"a.png", "b\xc3\xa9.png", "a.png"}) scene.appendImage(path);
  for (auto& level : levels) scene.levels.push_back(level.release());
  scene.update(1);
  scene.save((root / "scene" / "rich.zvs").string().c_str());
  // Small scenes of the shapes whose in-between once cost far more than the
  // file holds: wide zigzag pairs, a bone named over and over.
  for (crafted::Kind kind : {crafted::Kind::wide_zigzag_pairs, crafted::Kind::repeated_bone_list}) {
    const std::string name = crafted::all_kinds[static_cast<int>(kind)].name;
    crafted::writeScene(kind, 6 << 10, (root / "scene" / (name + ".zvs")).string());
  }
  // Scaled-up shapes, a few kB each, as scenes and as clean-up levels (the
  // scene's level block): zigzag outlines with long turns, curves whose
  // spans reach far beyond the view, keys listed against their timeline order.
  for (crafted::Kind kind : {crafted::Kind::collinear_outline, crafted::Kind::spanned_curves,
                             crafted::Kind::key_lookups}) {
    const std::string name = crafted::all_kinds[static_cast<int>(kind)].name;
    const std::filesystem::path scenePath = root / "scene" / (name + ".zvs");
    if (!crafted::writeScene(kind, 4096, scenePath.string())) return 1;
    std::ifstream in(scenePath);
    std::string line, level;
    for (int i = 0; std::getline(in, line); i++)
      if (i >= 8) level += line + "\n";  // the level block after the scene's head
    writeSeed(root / "level_cleanup", (name + ".zvl").c_str(), level);
  }
  // Settings files: the defaults, and one with every window placed and odd keys.
  SettingsFileValues settings;
  settings.settings = hubDefaultSettings(1280, 1024);
  writeSeed(root / "settings", "default.txt", settingsText(settings));
  settings.settings = hubDefaultSettings(3840, 2160);
  settings.settings.hotKeys[3] = 300;
  settings.settings.hotKeys[4] = 'p';
  settings.settings.toolPanelWidth = 20;
  settings.taperOn = true;
  writeSeed(root / "settings", "edited.txt", settingsText(settings));
  // WAV files of every kind the sound check lets through.
  for (const auto& [name, bytes] : wavfiles::fuzzSeeds())
    writeSeed(root / "wav", name, std::string(bytes.begin(), bytes.end()));
  return 0;
}
