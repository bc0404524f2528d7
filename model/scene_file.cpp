// The scene file: a header with the scene's drawing and camera sizes, the
// hub's two tolerances, the counts of levels and pictures and the frame rate,
// then one picture path per line and every level's block, front level first.
// - Saving writes a temporary file beside the target and renames it over the
//   target only when every byte was written and synced.
// - Loading reads everything into new levels and pictures first; only a file
//   read whole replaces the scene's content (and the hub's tolerances). A
//   failed load leaves the scene exactly as it was.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "model/image_buffer.h"
#include "model/io/atomic_file.h"
#include "model/io/level_io.h"
#include "model/io/regular_file.h"
#include "model/scene.h"

namespace {

constexpr int scene_file_format = 8;
constexpr const char* scene_file_keyword = "ZV_SCENE_TYPE";
// Smallest camera side and frame rate a file holds: numbers are written with
// six decimals, and a smaller one would be written as 0, which no load accepts.
constexpr double min_file_positive = 1e-6;
// Largest drawing area side read, pixels: beyond any picture or screen, and
// far from where width x height or a scaled coordinate would overflow.
constexpr int max_scene_side = 100000;
// Reading buffer of a scene file: few system calls for files of many MB.
constexpr size_t scene_read_buffer = 1 << 20;

// The part of a picture's path that a path line can hold: up to its first
// byte below 0x20 (a line break would end the line there).
std::string pathLineOf(const std::string& name) {
  size_t end = 0;
  while (end < name.size() && static_cast<unsigned char>(name[end]) >= 0x20) end++;
  return name.substr(0, end);
}

// What the header holds after its format line.
struct SceneHeader {
  int width = 0, height = 0;
  double cameraWidth = 0.0, cameraHeight = 0.0;
  double lineTolerance = 0.0, selectionTolerance = 0.0;
  int levelCount = 0, imageCount = 0;
  double fps = 0.0;
};

// Sizes and rates must be positive (the views and the player divide by them),
// tolerances not negative. Each value is checked as it is read, so that a
// refusal names its line. Every level block takes more than 16 bytes and
// every picture line at least its line break.
bool readHeader(TextReader& in, SceneHeader& h) {
  const double most = file_max_magnitude;
  return in.skipWord() && in.count(h.width, 1, max_scene_side) &&
         in.count(h.height, 1, max_scene_side) && in.skipWord() &&
         in.real(h.cameraWidth, min_file_positive, most) &&
         in.real(h.cameraHeight, min_file_positive, most) && in.skipWord() &&
         in.real(h.lineTolerance, 0.0, most) && in.skipWord() &&
         in.real(h.selectionTolerance, 0.0, most) && in.skipWord() &&
         in.count(h.levelCount, 0, INT_MAX) && in.holds(h.levelCount, 16) &&
         in.skipWord() && in.count(h.imageCount, 0, file_max_images) &&
         in.holds(h.imageCount, 1) && in.real(h.fps, min_file_positive, most) && in.endLine();
}

// Prints the report, and keeps it in the scene for the user's message.
void reportLoadError(Scene* s, const char* first, int line, const char* path) {
  s->loadError = first;
  s->loadErrorLine = line;
  s->loadFailure = LoadFailure::malformed;
  std::printf("%s\n", first);
  std::printf("Error found on line %d, of %s\n", line, path);
}

}  // namespace

int Scene::save(const char* path) {
  saveError.clear();
  if (path) fileName = path;
  const std::string target = fileName;
  AtomicFile file(target);
  if (!file.file()) {
    if (file.error()) saveError = std::strerror(file.error());
    std::printf("ERROR: Could not open file %s\n", target.c_str());
    return 0;
  }
  ModelHost& host = modelHost();
  TextWriter out(file.file());
  out.text(scene_file_keyword).put(' ').integer(scene_file_format);
  out.text("\nBBOX ").integer(width).put(' ').integer(height);
  out.text("\nCAMERA ").fixed(std::max(cameraWidth, min_file_positive)).put(' ');
  out.fixed(std::max(cameraHeight, min_file_positive));
  out.text("\nDRAW_TOL ").fixed(host.lineTolerance());
  out.text("\nSELECTION_TOL ").fixed(host.selectionTolerance());
  out.text("\nNUM_OBJECTS ").integer(static_cast<int>(levels.size()));
  out.text("\nNUM_IMAGES ").integer(static_cast<int>(images.size()));
  out.put('\n').fixed(std::max(fps, min_file_positive)).put('\n');
  for (GLImage* image : images) {
    if (!image) {
      std::printf("ERROR in ZVObject::save().Null image found in image vector\n)");
      return 0;  // the temporary file goes, the old file stays
    }
    out.text(pathLineOf(image->name)).put('\n');
  }
  // A level block cut short (a null key frame, reported by the level) is a
  // failed save too: the file would not read back.
  for (ZVBaseObject* level : levels) {
    if (level && level->saveFptr(file.file())) continue;
    if (std::ferror(file.file())) {
      saveError = std::strerror(errno ? errno : EIO);
      std::printf("ERROR: Could not write file %s\n", target.c_str());
    }
    return 0;
  }
  // A write that failed while the buffer filled left its reason in errno.
  const int writeError = errno;
  if (!out.ok() || !file.commit()) {
    const int why = file.error() ? file.error() : writeError;
    saveError = std::strerror(why ? why : EIO);
    std::printf("ERROR: Could not write file %s\n", target.c_str());
    return 0;
  }
  return 1;
}

int Scene::load(const char* path) {
  loadError.clear();
  loadErrorLine = 0;
  loadFailure = LoadFailure::cannot_open;
  if (!path) return 0;
  // A FIFO, device or folder is no scene; the opener says which it was.
  std::string whyNot;
  FILE* file = openRegularFile(path, nullptr, &whyNot);
  if (!file) {
    loadError = whyNot;
    std::printf("ERROR: Could not open file %s\n", path);
    return 0;
  }
  std::setvbuf(file, nullptr, _IOFBF, scene_read_buffer);
  TextReader in(file);
  if (in.atEnd()) {
    reportLoadError(this, "Ill formated *.zvs file.", 0, path);
    std::fclose(file);
    return 0;
  }
  std::string keyword;
  int format = 0;
  if (!in.word(keyword) || keyword != scene_file_keyword || !in.integer(format) ||
      format != scene_file_format) {
    reportLoadError(this, "Unsupported scene file type.", 1, path);
    std::fclose(file);
    return 0;
  }
  SceneHeader header;
  // Each picture line becomes a picture object (its pixels are bounded by the
  // picture memory limit).
  bool ok = readHeader(in, header) &&
            in.charge(header.imageCount * (static_cast<long long>(sizeof(GLImage)) + 16));

  // The scene's own pictures and levels wait aside while the file's are read
  // into the scene (so that the picture memory limit works on them).
  std::vector<GLImage*> keptImages;
  std::vector<ZVBaseObject*> keptLevels;
  keptImages.swap(images);
  keptLevels.swap(levels);
  ModelHost& host = modelHost();
  const bool started = ok;
  // A dialog of no steps would never show progress; at least one step.
  if (started)
    host.progDlgStart("Loading Progress", "Loading scene file...",
                      std::max(1, header.levelCount + header.imageCount));
  std::string imagePath;
  size_t oldestImage = 0;
  imageBytes = 0;
  // A picture or level that cannot get its memory fails the load as a damaged
  // file does: what was read goes, the scene's own content comes back.
  bool noMemory = false;
  try {
    for (int i = 0; ok && i < header.imageCount; i++) {
      ok = in.pathLine(imagePath);
      if (!ok) break;
      host.progDlgUpdate(i, ("Loading image \"" + imagePath + "\"").c_str());
      // One picture per line: ids stay line numbers.
      appendListedImage(imagePath.c_str(), &oldestImage);
    }
    ageListedImages();
    for (int i = 0; ok && i < header.levelCount; i++) {
      host.progDlgUpdate(header.imageCount + i, ("Adding level " + std::to_string(i + 1)).c_str());
      // Held until the list has taken it: a list that cannot grow must not
      // leave a level read whole without an owner.
      std::unique_ptr<ZVBaseObject> level(readLevelBlock(in, i, static_cast<int>(images.size())));
      ok = level != nullptr;
      if (ok) levels.push_back(level.get());
      level.release();
    }
    // All that the loaded levels need is made before the scene's own content
    // goes: once it has gone, nothing may fail.
    if (ok) {
      for (ZVBaseObject* level : levels) level->addUndoStack();
      fixAllPaths();
    }
  } catch (const std::bad_alloc&) {
    ok = false;
    noMemory = true;
  }
  if (started) host.progDlgStop();
  std::fclose(file);

  if (!ok) {
    for (ZVBaseObject* level : levels) delete level;
    for (GLImage* image : images) delete image;
    levels.clear();
    images.clear();
    levels.swap(keptLevels);
    images.swap(keptImages);
    recountImageBytes();
    // The kept content was set aside, not changed: it is current again.
    elementsDirty = true;
    if (noMemory) {
      loadFailure = LoadFailure::no_memory;
      loadError = no_memory_to_open_message;
      std::printf("ERROR: Not enough memory to load %s\n", path);
    } else {
      // A file refused for its cost says why; any other is malformed.
      reportLoadError(this, in.reason().empty() ? "Ill formated *.zvs file." : in.reason().c_str(),
                      in.line(), path);
      if (!in.reason().empty()) loadFailure = LoadFailure::too_large;
    }
    return 0;
  }
  takeLoadedContent(keptLevels, keptImages);
  loadFailure = LoadFailure::none;
  width = header.width;
  height = header.height;
  cameraWidth = header.cameraWidth;
  cameraHeight = header.cameraHeight;
  fps = header.fps;
  fileName = path;
  host.setLineTolerance(header.lineTolerance);
  host.setSelectionTolerance(header.selectionTolerance);
  lengthDirty = true;
  update(0);
  setDstPos(0);
  if (!levels.empty()) setCurrObject(levels.front()->id);
  // The last pencil level ends current, with the pencil tool (made current
  // once: each change of level reaches every level of the scene).
  auto lastPencil = std::find_if(levels.rbegin(), levels.rend(), [](ZVBaseObject* level) {
    return level->kind == level_kind_pencil;
  });
  if (lastPencil != levels.rend()) setCurrObject((*lastPencil)->id);
  return 1;
}

void Scene::takeLoadedContent(std::vector<ZVBaseObject*>& oldLevels,
                              std::vector<GLImage*>& oldImages) {
  std::vector<ZVBaseObject*> loadedLevels;
  std::vector<GLImage*> loadedImages;
  loadedLevels.swap(levels);
  loadedImages.swap(images);
  levels.swap(oldLevels);
  images.swap(oldImages);
  clearAll();  // the old content goes, with the clipboard, sound and positions
  levels.swap(loadedLevels);
  images.swap(loadedImages);
  recountImageBytes();
  elementsDirty = true;
}
