// Playback and export of every frame of the scene.
// - Playback: frame k (from 1) is due at period x k ms after one stopwatch
//   start, so delays never accumulate; loop mode wraps to frame 0 with the
//   pacing running on and the sound started again.
// - Export: per frame a synchronous repaint, then the read-back handed to the
//   writer threads as a picture (or the frame written as EPS on this thread);
//   failures are counted and reported once, after the last file is written,
//   with the system's reason and the file (or, when all failed alike, the
//   folder) it concerns; the writer threads hand theirs back with the counts.
// - The scene is left on the last frame shown or written, or back where it
//   was when the run showed nothing.
// - Every file is written whole or not at all (AtomicFile: a temporary file
//   beside it, renamed over the name when complete), so a killed export
//   leaves no cut-off file under a frame's name; the temporary files such a
//   run leaves are removed when the next export of the same names starts. A
//   frame that cannot be written leaves no file under its name.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "geometry/names.h"
#include "model/io/atomic_file.h"
#include "model/scene.h"
#include "render/playback/loop_writers.h"
#include "render/playback/loops.h"

namespace {

constexpr double fallback_fps = 8.0;  // for a rate that is not positive
constexpr unsigned eps_curves_and_regions = kind_layer_elements;

const char* extensionOf(int kind) {
  switch (kind) {
    case anim_swf: return ".swf";
    case anim_png: return ".png";
    case anim_bmp: return ".bmp";
    case anim_jpeg: return ".jpg";
    case anim_pcx: return ".pcx";
    case anim_eps: return ".eps";
    case anim_ppm: return ".ppm";
    case anim_pnm: return ".pnm";
    default: return nullptr;
  }
}

std::string cutExtension(std::string name, const char* ext) {
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  removeExtension(buffer.data(), ext);
  return buffer.data();
}

bool hasAudibleSound(unsigned options) { return scene && scene->sound && !(options & option_sound_muted); }

bool isPictureKind(int kind) { return kind >= anim_png && kind <= anim_pnm && kind != anim_eps; }

// Pixels along one side of an exported picture: the camera's size, 0 for a
// size that is not a number, capped where no picture can be read back.
std::size_t cameraPixels(double size) {
  constexpr double largest = 1 << 20;
  return size > 0 ? static_cast<std::size_t>(std::min(size, largest)) : 0;
}

// The file under a frame's name after its write failed: an older export's
// frame there would pass for this one's, so it goes, as a cut-off file would.
void removeUnwrittenFrame(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
}

// Whether name is one of the files an export of kind to base (without its
// folder) writes: base + ".swf", or base, a frame number of four or more
// digits and the kind's extension.
bool isExportName(const std::string& name, const std::string& base, int kind) {
  const std::string ext = extensionOf(kind);
  if (name.size() < base.size() + ext.size() || name.compare(0, base.size(), base) != 0 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  const std::string number = name.substr(base.size(), name.size() - base.size() - ext.size());
  if (kind == anim_swf) return number.empty();
  return number.size() >= 4 &&
         std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(c & 0xff); });
}

// The temporary files a killed export of the same names left beside them.
void removeLeftovers(const std::string& base, int kind) {
  const size_t slash = base.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : base.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
  AtomicFile::removeLeftovers(
      folder, [&](const std::string& target) { return isExportName(target, name, kind); });
}

bool writeFramePPM(PictureFrame& f) {
  return AtomicFile::writeWhole(
      f.path, false,
      [&f](FILE* file) { return writePPM(file, f.rgb.data(), f.width, f.height, 6); }, &f.error);
}

// A failed export's report: the box gives the reason on the line under the
// first, the console line after it on the same line.
void reportExportError(LoopHost* host, const std::string& first, const std::string& reason) {
  if (reason.empty()) {
    std::printf("Error in AnimThread::go(). %s\n", first.c_str());
    host->showMessage("Error", first.c_str());
    return;
  }
  std::printf("Error in AnimThread::go(). %s %s\n", first.c_str(), reason.c_str());
  host->showMessage("Error", (first + "\n" + reason).c_str());
}

}  // namespace

std::string animBaseName(const char* path, int kind) {
  std::string base = path ? path : anim_default_base;
  if (kind == anim_jpeg) return cutExtension(cutExtension(base, ".jpeg"), ".jpg");
  if (kind == anim_eps) return cutExtension(cutExtension(base, ".eps"), ".ps");
  const char* ext = extensionOf(kind);
  return ext ? cutExtension(base, ext) : base;
}

std::string animFrameName(const std::string& base, int kind, int frame) {
  if (kind < anim_png || kind > anim_pnm) return "";
  char number[16];
  std::snprintf(number, sizeof number, "%04d", frame);
  return base + number + extensionOf(kind);
}

void AnimThread::go(int /*start*/, double fps, const char* path, int kind) {
  framesWritten = 0;
  framesFailed = 0;
  failures_ = FrameFailures();
  kind_ = kind;
  const std::string base = animBaseName(path, kind);
  if (!scene || kind < anim_play || kind > anim_pnm) return;
  scene->resetObjectsInterp();  // in-betweens are computed afresh
  if (kind != anim_play) removeLeftovers(base, kind);
  if (kind == anim_swf) {
    exportMovie(base);
    host->updatePlayButton(false);
    return;
  }
  if (!(fps > 0.0)) fps = fallback_fps;  // int(1000 / 0) is undefined; NaN likewise
  // Beyond the range a frame's period is 0 ms (no pacing) or too long for a
  // whole number of milliseconds.
  fps = playableRate(fps);
  const bool exporting = kind != anim_play;
  if (exporting) {
    char title[300];
    std::snprintf(title, sizeof title, "Exporting %s", scene->fileName.c_str());
    host->progDlgStart(title, "Saving image seqence...", scene->getValidPlayLength());
  }
  const std::int64_t period = static_cast<std::int64_t>(1000.0 / fps);
  const int remembered = scene->dstPos;
  const std::int64_t started = host->nowMs();
  running = true;
  stopRequested = false;
  host->setPlayFrame(0);
  std::int64_t count = 0;
  int attempted = 0;
  std::string lastName;
  std::unique_ptr<FrameWriters> writers(isPictureKind(kind) ? newFrameWriters(kind) : nullptr);

  while (scene && !stopRequested && host->playFrame() < scene->getValidPlayLength()) {
    const int frame = host->playFrame();
    scene->setDstPos(frame);
    if (!exporting) {
      count++;
      host->yield();
      const std::int64_t due = started + period * count;
      const unsigned options = host->optionFlags();
      const bool skipMode = (options & option_force_fps) || hasAudibleSound(options);
      if (!(skipMode && host->nowMs() > due)) {
        loopWaitUntil(host, due);
        host->repaintNow();
        host->updateTimingSlider();
      }
    } else {
      attempted++;
      std::string name = exportFrame(base, kind, frame, writers.get());
      if (!name.empty()) lastName = name;
      char message[600];
      std::snprintf(message, sizeof message, "Saving %s.", lastName.c_str());
      host->progDlgUpdate(frame, message);
    }
    if (!exporting && (host->optionFlags() & option_loop_play) && scene &&
        host->playFrame() >= scene->getValidPlayLength() - 1) {
      host->setPlayFrame(-1);
      if (hasAudibleSound(host->optionFlags())) {
        scene->stopSound();
        scene->startSound();
      }
    }
    host->setPlayFrame(host->playFrame() + 1);
  }

  if (writers) {  // the frames still being written, the interface kept alive
    writers->drain([this] { host->yield(); });
    framesWritten += writers->written();
    failures_.merge(writers->failures());
    writers.reset();
  }
  framesFailed = failures_.count;
  if (exporting) host->progDlgStop();
  running = false;
  host->setPlayFrame(std::max(0, host->playFrame() - 1));
  if (scene) {
    if (host->playFrame() < scene->getValidPlayLength()) {
      scene->setDstPos(host->playFrame());
      host->updateTimingWindow(0);
    } else {
      scene->setDstPos(remembered);
    }
  }
  reportFailures(attempted);
  host->updatePlayButton(false);
}

bool AnimThread::exportsPictures() const { return running && isPictureKind(kind_); }

std::string AnimThread::exportFrame(const std::string& base, int kind, int frame,
                                    FrameWriters* writers) {
  const std::string name = animFrameName(base, kind, frame);
  host->repaintNow();
  if (kind == anim_eps) {
    int why = 0;
    if (scene->savePostscript(name.c_str(), frame, eps_curves_and_regions, &why) == 1) {
      framesWritten++;
    } else {
      failures_.add(frame, name, why);
      removeUnwrittenFrame(name);
    }
    return name;
  }
  int w = 0, h = 0;
  host->getCanvasSize(&w, &h);  // read per frame: the canvas may be resized meanwhile
  PictureFrame* picture = writers->acquire();
  if (!host->readExportImage(&picture->rgb, &w, &h)) {
    writers->giveBack(picture);
    failures_.add(frame, name, 0);  // nothing to write, no system reason
    removeUnwrittenFrame(name);
    return "";
  }
  picture->frame = frame;
  picture->path = name;
  picture->width = w;
  picture->height = h;
  writers->submit(picture);
  return name;
}

FrameWriters* AnimThread::newFrameWriters(int kind) {
  int threads = writerThreads, slots = writerThreads + 1;
  if (writerThreads < 0) {
    const std::size_t frameBytes =
        cameraPixels(scene->cameraWidth) * cameraPixels(scene->cameraHeight) * 3;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    WriterPlan plan = planFrameWriters(frameBytes, export_frames_budget_bytes, cores);
    threads = plan.threads;
    slots = plan.slots;
  }
  LoopHost* h = host;
  // On the writer threads: each frame's reason stays with its buffer until
  // FrameWriters records it under its lock.
  return new FrameWriters(threads, slots, [h, kind](PictureFrame& f) {
    const bool written =
        kind == anim_ppm ? writeFramePPM(f)
                         : h->saveImage(f.rgb.data(), f.width, f.height, f.path.c_str(), &f.error);
    if (!written) removeUnwrittenFrame(f.path);
    return written;
  });
}

void AnimThread::exportMovie(const std::string& base) {
  // Running while the movie is built: its progress dialog pumps events, and a
  // play request must not start inside it and move the scene.
  running = true;
  stopRequested = false;
  const std::string name = base + ".swf";
  int why = 0;
  if (scene->saveSWF(name.c_str(), &why))
    framesWritten = 1;
  else
    framesFailed = 1;
  running = false;
  if (framesFailed) {
    // The first line names the movie already; the reason alone goes below it.
    const std::string first = "The movie " + name + " could not be written.";
    const std::string reason = why ? std::string(std::strerror(why)) + "." : "";
    reportExportError(host, first, reason);
  }
}

void AnimThread::reportFailures(int attempted) {
  if (framesFailed == 0) return;
  char first[100];
  std::snprintf(first, sizeof first, "%d of %d frames could not be written.", framesFailed,
                attempted);
  reportExportError(host, first, failures_.reasonLine(attempted));
}
