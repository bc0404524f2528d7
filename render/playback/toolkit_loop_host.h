// The toolkit's half of the loops' host: the clock, sleep and event pump of
// wxWidgets, the renderer's export read-back and the toolkit's image writer.
// The hub supplies the rest (its state and windows) in a subclass.
#pragma once

#include "render/playback/loops.h"

class ToolkitLoopHost : public LoopHost {
public:
  std::int64_t nowMs() override;  // a steady clock
  void sleepMs(int ms) override;
  // Runs the pending events once; nothing without an application object. The
  // toolkit refuses a yield nested in another, so a handler that runs inside
  // one loop's yield never yields again.
  void yield() override;
  // The camera-aspect part of the current GL canvas's back buffer, scaled to
  // the open scene's camera size (GLRender::zvglReadExportImage).
  bool readExportImage(std::vector<unsigned char>* rgb, int* width, int* height) override;
  // wxSaveImage with the toolkit's messages silenced on the calling thread:
  // the loop reports failed frames itself, once. Safe on several threads
  // once the image handlers are registered (installImageLoader).
  bool saveImage(unsigned char* rgb, int width, int height, const char* path,
                 int* outError) override;

private:
  std::vector<unsigned char> scaleScratch_;  // the read-back before scaling, kept between frames
};
