// A picture-sequence export in a process of its own, for the test that kills
// it at random moments: the real loop, writer threads and picture writer,
// with frames made in memory instead of read back from a canvas.
//   zv_export_child <base path> <kind> <writer threads> <frames>
// Frame f is the same picture in every run (noise seeded by f), so the files
// of two runs can be compared byte for byte. Exit status 0 when every frame
// was written.
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/levels.h"
#include "model/scene.h"
#include "render/export.h"
#include "render/images.h"
#include "support/character_scenes.h"
#include "support/fake_audio.h"
#include "support/fake_model_host.h"
#include "support/scene_guard.h"

namespace {

constexpr int picture_w = 320, picture_h = 240;

class MemoryFramesHost : public ToolkitLoopHost {
public:
  int frame = 0;
  int playFrame() override { return frame; }
  void setPlayFrame(int f) override { frame = f; }
  unsigned optionFlags() override { return 0; }
  double promptCycleSpeed() override { return 24.0; }
  void getCanvasSize(int* w, int* h) override {
    *w = picture_w;
    *h = picture_h;
  }
  void repaintNow() override {}
  void updateTimingSlider() override {}
  void updateTimingWindow(int) override {}
  void progDlgStart(const char*, const char*, int) override {}
  void progDlgUpdate(int, const char*) override {}
  void progDlgStop() override {}
  void drawPrompt(double) override {}
  void doAnimateIfWaiting() override {}
  void updatePlayButton(bool) override {}
  void showMessage(const char* title, const char* text) override {
    std::fprintf(stderr, "%s: %s\n", title, text);
  }
  // Noise that compresses badly, so that each file takes many writes.
  bool readExportImage(std::vector<unsigned char>* rgb, int* w, int* h) override {
    *w = picture_w;
    *h = picture_h;
    rgb->resize(static_cast<size_t>(picture_w) * picture_h * 3);
    std::uint32_t x = 2463534242u + 7919u * static_cast<std::uint32_t>(frame);
    for (unsigned char& byte : *rgb) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      byte = static_cast<unsigned char>(x);
    }
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <base path> <kind> <writer threads> <frames>\n", argv[0]);
    return 2;
  }
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 2;
  delete wxLog::SetActiveTarget(new wxLogStderr);
  installImageLoader();
  FakeModelHost modelHost;
  ModelHostGuard hostGuard(&modelHost);
  FakeAudio audio;
  AudioOutGuard audioGuard(&audio);
  SceneGuard guard;
  const int frames = std::atoi(argv[4]);
  guard->newScene(640, 480, 640, 480);
  auto* level = dynamic_cast<ZVCharacterObject*>(guard->getBaseObject(1));
  if (!level || frames < 2) return 2;
  charscenes::addSecondKey(*level, frames - 2);
  guard->update(1);
  if (guard->getValidPlayLength() != frames) return 2;

  MemoryFramesHost host;
  AnimThread anim(&host);
  anim.writerThreads = std::atoi(argv[3]);
  anim.go(0, 1000.0, argv[1], std::atoi(argv[2]));
  return anim.framesWritten == frames && anim.framesFailed == 0 ? 0 : 1;
}
