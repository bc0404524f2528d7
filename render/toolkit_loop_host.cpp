#include "render/toolkit_loop_host.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

#include "render/images.h"
#include "render/renderer.h"

std::int64_t ToolkitLoopHost::nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ToolkitLoopHost::sleepMs(int ms) { wxMilliSleep(ms); }

void ToolkitLoopHost::yield() {
  if (wxTheApp) wxTheApp->Yield(true);  // true: no assertion when already yielding
}

unsigned char* ToolkitLoopHost::newExportImage(int* width, int* height) {
  return GLRender::zvglGetNewExportImage(width, height);
}

bool ToolkitLoopHost::saveImage(unsigned char* rgb, int width, int height, const char* path) {
  return wxSaveImage(rgb, width, height, path);
}
