#include "render/playback/toolkit_loop_host.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <chrono>

#include "model/scene.h"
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

bool ToolkitLoopHost::readExportImage(std::vector<unsigned char>* rgb, int* width, int* height) {
  if (!scene) return false;
  return GLRender::zvglReadExportImage(width, height, scene->cameraWidth, scene->cameraHeight, rgb,
                                       &scaleScratch_);
}

bool ToolkitLoopHost::saveImage(unsigned char* rgb, int width, int height, const char* path,
                                int* outError) {
  wxLogNull quiet;  // this thread only
  return wxSaveImage(rgb, width, height, path, outError);
}
