// Making and emptying the scene, and its list of levels.
#include "model/scene.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "model/image_buffer.h"
#include "model/io/level_io.h"
#include "model/io/regular_file.h"
#include "model/selection_box.h"

Scene* scene = nullptr;
SceneWriter swf_scene_writer = nullptr;

namespace {

// A new empty level of a kind with its first key frames (camera, clean-up and
// pencil one at 0, image none); null for any other kind.
ZVBaseObject* newLevelOfKind(int kind, int id) {
  switch (kind) {
    case level_kind_camera: return new ZVCameraObject(id);
    case level_kind_cleanup: return new ZVCharacterObject(id);
    case level_kind_pencil: return new ZVPencilObject(id);
    case level_kind_image: return new ZVRasterObject(id);
    default: return nullptr;
  }
}

}  // namespace

Scene::Scene() : selectionBox(new SelectionBox(this)) { audioOut().open(); }

Scene::~Scene() {
  clearAll();
  delete selectionBox;
}

void Scene::newScene(int w, int h, int camW, int camH) {
  clearAll();
  width = w;
  height = h;
  cameraWidth = camW;
  cameraHeight = camH;
  for (int kind : {level_kind_camera, level_kind_cleanup, level_kind_pencil, level_kind_image})
    addObjectType(kind);
  update(1);
  for (ZVBaseObject* level : levels) {
    if (level->kind != level_kind_pencil) continue;
    setCurrObject(level->id);
    break;
  }
  modelHost().resizeMainWindow();
}

void Scene::clearAll() {
  for (GLImage* image : images) delete image;
  images.clear();
  imageBytes = 0;
  // Nothing may point into a level once it is gone.
  currObject = nullptr;
  for (ZVBaseObject* level : levels) delete level;
  levels.clear();
  clipboard.clear();
  timeLength = 0;
  lengthDirty = false;
  promptId = 0;
  srcPos = 0;
  dstPos = 0;
  dstIsTween = false;
  elements.clear();
  elementsDirty = true;
  audioOut().free(sound);
  sound = nullptr;
}

ZVBaseObject* Scene::getBaseObject(int id) {
  for (ZVBaseObject* level : levels)
    if (level->id == id) return level;
  return nullptr;
}

ZVCharacterObject* Scene::getCharacterObject(int id) {
  return dynamic_cast<ZVCharacterObject*>(getBaseObject(id));
}

int Scene::getTimelinePosFromFrame(ZVBaseFrame* frame) {
  if (!frame) return -1;
  ZVBaseObject* level = getBaseObject(frame->levelId);
  return level ? level->getTimelinePosFromFrame(frame->keyId) : -1;
}

int Scene::getLargestObjectLength() {
  int longest = 0;
  for (ZVBaseObject* level : levels) longest = std::max(longest, level->getLength());
  return longest;
}

int Scene::getTimeLength() {
  update(0);
  return timeLength;
}

void Scene::update(int force) {
  if (!force && !lengthDirty) return;
  timeLength = getLargestObjectLength() + timeline_margin;
  if (dstPos >= timeLength) dstPos = timeLength - 1;
  if (srcPos >= timeLength) srcPos = timeLength - 1;
  lengthDirty = false;
  elementsDirty = true;
}

int Scene::largestLevelId() const {
  int largest = -1;
  for (ZVBaseObject* level : levels) largest = std::max(largest, level->id);
  return largest;
}

void Scene::takeNewLevel(ZVBaseObject* level) {
  // Made whole before the list takes it, and freed when either step runs out
  // of memory: the scene gains the level or stays as it was.
  std::unique_ptr<ZVBaseObject> held(level);
  level->addUndoStack();
  levels.push_back(level);
  held.release();
  currObject = level;
  update(1);
  elementsDirty = true;
}

ZVBaseObject* Scene::addObjectType(int kind) {
  ZVBaseObject* level = newLevelOfKind(kind, largestLevelId() + 1);
  if (level) takeNewLevel(level);
  return level;
}

ZVBaseObject* Scene::addObject(FILE* file) { return addLevelFile(file, nullptr); }

ZVBaseObject* Scene::addLevelFile(FILE* file, std::string* reason) {
  if (!file) return nullptr;
  long start = std::ftell(file);
  char keyword[64] = "";
  int kind = 0;
  int zero = 0;
  bool named = std::fscanf(file, "%63s %d %d", keyword, &kind, &zero) == 3 &&
               std::strcmp(keyword, "TYPE") == 0;
  std::fseek(file, start, SEEK_SET);
  if (!named || kind < level_kind_camera || kind > level_kind_image) return nullptr;
  TextReader in(file);
  ZVBaseObject* level = addObject(in);
  if (!level) std::printf("Error in loading file\n");
  if (!level && reason) *reason = in.reason();
  return level;
}

ZVBaseObject* Scene::addObject(TextReader& in) {
  // A block that fails anywhere adds nothing: no half-read level.
  ZVBaseObject* level =
      readLevelBlock(in, largestLevelId() + 1, static_cast<int>(images.size()));
  if (level) takeNewLevel(level);
  return level;
}

ZVBaseObject* Scene::addObject(const char* path, std::string* whyNot) {
  loadFailure = LoadFailure::cannot_open;
  FILE* file = openRegularFile(path, nullptr, whyNot);
  if (!file) return nullptr;
  ZVBaseObject* level = nullptr;
  std::string reason;
  loadFailure = LoadFailure::none;
  try {
    level = addLevelFile(file, &reason);
  } catch (const std::bad_alloc&) {
    // The level being read is freed by the reader; the scene is unchanged.
    std::printf("Error in loading file: out of memory\n");
    loadFailure = LoadFailure::no_memory;
  }
  std::fclose(file);
  if (!level && loadFailure == LoadFailure::none)
    loadFailure = reason.empty() ? LoadFailure::malformed : LoadFailure::too_large;
  if (!level && whyNot) {
    if (loadFailure == LoadFailure::no_memory) *whyNot = no_memory_to_read_level_reason;
    else *whyNot = reason.empty() ? "it holds no level that can be read" : reason;
  }
  return level;
}

void Scene::deleteObject(ZVBaseObject* level) {
  auto it = std::find(levels.begin(), levels.end(), level);
  if (!level || it == levels.end()) return;
  levels.erase(it);
  if (currObject == level) currObject = levels.empty() ? nullptr : levels.front();
  delete level;
  // The element list points into the deleted level's frames, and the longest
  // level may be gone.
  elementsDirty = true;
  lengthDirty = true;
}

void Scene::moveCurrObject(ZVBaseObject* before) {
  auto it = std::find(levels.begin(), levels.end(), currObject);
  if (!currObject || it == levels.end()) return;
  elementsDirty = true;
  levels.erase(it);
  auto at = std::find(levels.begin(), levels.end(), before);
  levels.insert(at, currObject);  // at the end when `before` is not in the list
}

ZVBaseObject* Scene::duplicateObject(ZVBaseObject* level) {
  if (!level) return nullptr;
  ZVBaseObject* copy = level->getCopy(largestLevelId() + 1);
  // Undo works on the copy as on any other level.
  copy->addUndoStack();
  levels.push_back(copy);
  elementsDirty = true;
  return copy;
}

void Scene::resetObjectsInterp() {
  for (ZVBaseObject* level : levels) level->resetInterp();
}

void Scene::setNumUndos(int n) {
  for (ZVBaseObject* level : levels) level->setNumUndos(n);
}

void Scene::deFlag(unsigned word) {
  if (!(word & kind_any)) return;
  for (ZVBaseObject* level : levels) level->deFlag(word);
}

int Scene::saveSWF(const char* path, int* outError) {
  int why = 0;
  if (outError) *outError = 0;
  if (!swf_scene_writer) {
    std::printf("Error in Scene::saveSWF(). No SWF writer is available.\n");
    return 0;
  }
  const int written = swf_scene_writer(this, path, &why) ? 1 : 0;
  if (outError && !written) *outError = why;
  return written;
}
