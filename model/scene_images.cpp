// The scene's pictures, bounded in memory, and its sound track.
// - Ages count image requests, not time: every getImage ages each picture by
//   one and makes the requested one 0, so drawing reads no clock.
// - imageBytes = sum over loaded pictures of width x height x 4, in 64 bits
//   (hundreds of full-HD pictures pass 2^31 bytes); recounted per request.
// - The limit is enforced lazily: at most one picture is unloaded per request,
//   the oldest loaded one (the later in the list on equal ages), never the
//   only loaded one, so the requested picture (age 0) stays.
// - A picture whose file could not be read keeps its placeholder: unloading
//   it frees nothing, and every request would read the failing file again.
// - A scene file may list one file many times (one id per line): while the
//   list is read each file is decoded once; its other lines copy the pixels
//   while they fit under the limit, else start unloaded, so that a large
//   picture listed N times costs one decode, not N.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "model/image_buffer.h"
#include "model/scene.h"

// A picture line ends at its first byte below 0x20 (compared unsigned: UTF-8
// bytes are 0x80 and above). Such a name is refused rather than escaped: any
// escape made of bytes that a line can hold (a backslash is a legal file-name
// character) would change how paths already in scene files read.
bool Scene::isStorableImagePath(const char* path) {
  if (!path) return false;
  for (const char* c = path; *c; c++)
    if (static_cast<unsigned char>(*c) < 0x20) return false;
  return true;
}

int Scene::addImage(const char* path, bool reload) {
  if (!path) return -1;
  if (!isStorableImagePath(path)) {
    modelHost().cannotPerform(unstorable_picture_name_message);
    return -1;
  }
  int id = getImageIDFromFilename(path);
  if (id < 0) {
    // A scene file holds at most file_max_images pictures.
    if (images.size() >= static_cast<size_t>(file_max_images)) {
      modelHost().cannotPerform(too_many_images_message);
      return -1;
    }
    images.push_back(new GLImage(path));
    return static_cast<int>(images.size()) - 1;
  }
  if (reload && getImage(id)) {
    // Asked for again by the user: a failure is told again.
    images[id]->flags &= ~image_failure_told;
    images[id]->reload();
  }
  return id;
}

int Scene::appendImage(const char* path) {
  // Held until the list has taken it: a list that cannot grow
  // (std::bad_alloc) must not leave the picture read without an owner.
  std::unique_ptr<GLImage> image(new GLImage(path ? path : ""));
  images.push_back(image.get());
  image.release();
  int id = static_cast<int>(images.size()) - 1;
  // Reading a scene's whole picture list must not hold every picture at once.
  updateImageRanks(id);
  while (freeUpImageMemory()) recountImageBytes();
  return id;
}

namespace {

// The identity of the file at path for telling repeats apart: the same file
// under two names is one, a file replaced meanwhile is another. The path
// itself when the file cannot be examined (then it is read and fails alike).
std::string fileIdentity(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "path " + path;
  return "file " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
         std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

GLImage* Scene::repeatListedImage(const char* path, const GLImage& earlier) {
  std::unique_ptr<GLImage> image(new GLImage());
  image->name = path;
  if (earlier.hasLoadFailed()) {
    // The user is told about the file once, under its first name.
    image->setLoadFailed();
    image->flags |= image_failure_told;
    return image.release();
  }
  const std::int64_t bytes = static_cast<std::int64_t>(earlier.byteCount());
  const bool fits = !(earlier.flags & image_unloaded) && earlier.pixels &&
                    imageBytes + bytes <= modelHost().maxImageMemory();
  // copyData keeps the layout: the width is already a multiple of 4.
  if (fits && image->copyData(earlier.width, earlier.height, earlier.pixels)) {
    image->setTargetSizeValues(earlier.targetWidth, earlier.targetHeight);
    return image.release();
  }
  image->cleanAll();
  image->flags |= image_unloaded;
  return image.release();
}

// Appending in order makes the ages fall with the index, so the oldest loaded
// picture is always the first one still loaded: no search over the list.
void Scene::appendListedImage(const char* path, size_t* oldest) {
  if (!path) path = "";
  if (images.empty()) listedFiles.clear();  // a new list
  const std::string identity = fileIdentity(path);
  auto earlier = listedFiles.find(identity);
  const bool repeated = earlier != listedFiles.end() &&
                        (!images[earlier->second]->hasLoadFailed() ||
                         images[earlier->second]->name == path);
  // Held until the list has taken it: a list that cannot grow
  // (std::bad_alloc) must not leave the picture read without an owner.
  std::unique_ptr<GLImage> image(repeated ? repeatListedImage(path, *images[earlier->second])
                                          : new GLImage(path));
  images.push_back(image.get());
  image.release();
  if (earlier == listedFiles.end())
    listedFiles.emplace(identity, static_cast<int>(images.size()) - 1);
  // A picture that starts unloaded adds nothing and needs no room.
  if (images.back()->flags & image_unloaded) return;
  imageBytes += static_cast<std::int64_t>(images.back()->byteCount());
  const std::int64_t limit = modelHost().maxImageMemory();
  while (imageBytes > limit && images.size() - *oldest >= 2) {
    const int i = static_cast<int>((*oldest)++);
    if (images[i]->hasLoadFailed()) continue;
    imageBytes -= static_cast<std::int64_t>(images[i]->byteCount());
    unloadImage(i);
  }
}

void Scene::ageListedImages() {
  listedFiles.clear();  // the list is read
  const size_t count = images.size();
  for (size_t i = 0; i < count; i++) {
    size_t age = count - 1 - i;
    images[i]->age = age < INT_MAX ? static_cast<int>(age) : INT_MAX;
  }
}

int Scene::getImageIDFromFilename(const char* path) {
  if (!path) return -1;
  for (size_t i = 0; i < images.size(); i++)
    if (images[i] && images[i]->name == path) return static_cast<int>(i);
  return -1;
}

GLImage* Scene::getImage(int i) {
  if (i < 0 || i >= static_cast<int>(images.size())) return nullptr;
  GLImage* image = images[i];
  if (!image) {
    std::printf("Serious Error in Scene::getImage()\n");
    return nullptr;
  }
  updateImageRanks(i);
  freeUpImageMemory();
  if (image->flags & image_unloaded) {
    if (!image->reload()) {
      // Gone or unreadable: it stays unloaded (no placeholder pixels held),
      // and a later request tries the file again.
      image->cleanAll();
      return nullptr;
    }
    image->flags &= ~image_unloaded;
  }
  return image;
}

void Scene::updateImageRanks(int i) {
  if (i < 0 || i >= static_cast<int>(images.size())) return;
  for (GLImage* image : images)
    if (image && image->age < INT_MAX) image->age++;
  if (images[i]) images[i]->age = 0;
  recountImageBytes();
}

void Scene::recountImageBytes() {
  imageBytes = 0;
  for (GLImage* image : images)
    if (image && !(image->flags & image_unloaded))
      imageBytes += static_cast<std::int64_t>(image->byteCount());
}

int Scene::freeUpImageMemory() {
  if (imageBytes <= modelHost().maxImageMemory()) return 0;
  int loaded = 0;
  int oldest = -1;
  for (size_t i = 0; i < images.size(); i++) {
    GLImage* image = images[i];
    if (!image || (image->flags & image_unloaded) || image->hasLoadFailed()) continue;
    loaded++;
    if (oldest < 0 || image->age >= images[oldest]->age) oldest = static_cast<int>(i);
  }
  if (loaded < 2) return 0;
  unloadImage(oldest);
  return 1;
}

void Scene::unloadImage(int i) {
  images[i]->cleanAll();
  images[i]->flags |= image_unloaded;
}

bool Scene::loadSound(const char* path, std::string* whyNot) {
  AudioOut& audio = audioOut();
  if (!path) {
    audio.free(sound);
    sound = nullptr;
    return true;
  }
  // The sound in use stays until the new one has loaded.
  AudioClip* loaded = audio.loadWav(path, whyNot);
  if (!loaded) return false;
  audio.free(sound);
  sound = loaded;
  return true;
}

void Scene::startSound() {
  if (sound) audioOut().play(sound);
}

void Scene::stopSound() { audioOut().haltAll(); }
