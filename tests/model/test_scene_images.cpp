#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/image_buffer.h"
#include "model/scene.h"
#include "support/fake_audio.h"
#include "support/fake_model_host.h"
#include "support/ppm_image_loader.h"
#include "support/scene_guard.h"
#include "support/temp_folder.h"

namespace {

// 8 x 8 pictures (256 bytes each) read by the PPM loader, in a scene whose
// memory limit is below one picture.
class SceneImagesTest : public testing::Test {
protected:
  static constexpr int side = 8;
  static constexpr std::int64_t picture_bytes = side * side * 4;
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};
  ImageLoaderGuard loaderGuard{loadPPMImage};
  TempFolder folder;
  SceneGuard guard;
  Scene& s = *guard.get();

  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    host.maxImageMemoryValue = 100;
  }
  // A picture file of one colour; its path.
  std::string picture(const std::string& name, unsigned char red) {
    std::string path = folder.file(name);
    EXPECT_TRUE(writeFlatPPM(path, side, side, red, 0, 0));
    return path;
  }
  bool loaded(int id) const { return !(s.images[id]->flags & image_unloaded); }
  std::vector<int> ages() const {
    std::vector<int> out;
    for (GLImage* image : s.images) out.push_back(image->age);
    return out;
  }
};

TEST_F(SceneImagesTest, AlternatingRequestsUnderALimitBelowOnePicture) {
  int a = s.addImage(picture("a.ppm", 10).c_str(), false);
  int b = s.addImage(picture("b.ppm", 20).c_str(), false);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);

  // A request for A unloads B, keeping its path.
  ASSERT_EQ(s.getImage(a), s.images[a]);
  EXPECT_TRUE(loaded(a));
  EXPECT_FALSE(loaded(b));
  EXPECT_EQ(s.images[b]->pixels, nullptr);
  EXPECT_EQ(s.images[b]->name, folder.file("b.ppm"));

  // B finds only A loaded: nothing is unloaded and B is read again.
  int reads = ppmLoadCount();
  GLImage* again = s.getImage(b);
  ASSERT_EQ(again, s.images[b]);
  EXPECT_EQ(ppmLoadCount(), reads + 1);
  EXPECT_TRUE(loaded(a));
  EXPECT_TRUE(loaded(b));
  ASSERT_NE(again->pixels, nullptr);
  EXPECT_EQ(again->pixels[0], 20);  // B's own pixels
  EXPECT_EQ(again->width, side);

  // The next request for A unloads B again.
  s.getImage(a);
  EXPECT_FALSE(loaded(b));
  EXPECT_EQ(s.imageBytes, 2 * picture_bytes);  // counted before the unload
}

TEST_F(SceneImagesTest, AgesCountRequestsAndTheOldestIsUnloadedFirst) {
  host.maxImageMemoryValue = 1000000;
  for (const char* name : {"0.ppm", "1.ppm", "2.ppm"}) s.addImage(picture(name, 1).c_str(), false);
  s.getImage(0);
  s.getImage(1);
  s.getImage(2);
  EXPECT_EQ(ages(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(s.imageBytes, 3 * picture_bytes);

  host.maxImageMemoryValue = 100;
  s.getImage(2);
  EXPECT_FALSE(loaded(0));
  EXPECT_TRUE(loaded(1));
  EXPECT_TRUE(loaded(2));
  // One picture per request: the next takes the then oldest.
  s.getImage(2);
  EXPECT_FALSE(loaded(1));
  EXPECT_TRUE(loaded(2));
}

TEST_F(SceneImagesTest, EqualAgesUnloadTheLaterPicture) {
  for (const char* name : {"0.ppm", "1.ppm", "2.ppm"}) s.addImage(picture(name, 1).c_str(), false);
  s.getImage(0);  // ages 0, 1, 1
  EXPECT_TRUE(loaded(1));
  EXPECT_FALSE(loaded(2));
}

TEST_F(SceneImagesTest, ASinglePictureOverTheLimitStaysLoaded) {
  int id = s.addImage(picture("big.ppm", 5).c_str(), false);
  int reads = ppmLoadCount();
  for (int i = 0; i < 3; i++) {
    GLImage* image = s.getImage(id);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->pixels, nullptr);
    EXPECT_EQ(s.freeUpImageMemory(), 0);
  }
  EXPECT_EQ(ppmLoadCount(), reads);
  EXPECT_GT(s.imageBytes, host.maxImageMemoryValue);
}

TEST_F(SceneImagesTest, AFileGoneWhileUnloadedGivesNullUntilItReturns) {
  std::string b = picture("b.ppm", 20);
  s.addImage(picture("a.ppm", 10).c_str(), false);
  s.addImage(b.c_str(), false);
  s.getImage(0);
  ASSERT_FALSE(loaded(1));
  ASSERT_EQ(std::remove(b.c_str()), 0);

  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(s.getImage(1), nullptr);
    EXPECT_FALSE(loaded(1));
    EXPECT_EQ(s.images[1]->pixels, nullptr);
    EXPECT_EQ(s.images[1]->name, b);  // still saved under its own path
  }
  picture("b.ppm", 30);
  GLImage* back = s.getImage(1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pixels[0], 30);
  EXPECT_FALSE(back->hasLoadFailed());
}

// Unloading a failed load's placeholder frees nothing, and each request then
// read the failing file again (and told the user again, at every paint).
// Placeholders stay; the limit works on the pictures that were read.
TEST_F(SceneImagesTest, PlaceholdersOfFailedLoadsAreNeverUnloadedNorReadAgain) {
  host.maxImageMemoryValue = 0;
  const std::string missing = folder.file("missing.ppm");
  s.appendImage(missing.c_str());
  s.appendImage(picture("a.ppm", 10).c_str());
  s.appendImage(missing.c_str());
  s.appendImage(picture("b.ppm", 20).c_str());
  EXPECT_TRUE(loaded(0));
  EXPECT_FALSE(loaded(1));  // the oldest picture read goes
  EXPECT_TRUE(loaded(2));
  EXPECT_TRUE(loaded(3));

  int reads = ppmLoadCount();
  for (int round = 0; round < 3; round++)
    for (int id : {0, 2}) {
      GLImage* image = s.getImage(id);
      ASSERT_NE(image, nullptr);
      EXPECT_TRUE(image->hasLoadFailed());
      EXPECT_NE(image->pixels, nullptr);
    }
  EXPECT_EQ(ppmLoadCount(), reads);
  // Between two pictures read from files the limit still unloads one.
  ASSERT_NE(s.getImage(1), nullptr);
  EXPECT_EQ(ppmLoadCount(), reads + 1);
  s.getImage(3);
  EXPECT_FALSE(loaded(1));
  EXPECT_TRUE(loaded(0));
  EXPECT_TRUE(loaded(2));
}

TEST_F(SceneImagesTest, AddImageGivesOneIdPerPath) {
  host.maxImageMemoryValue = 1000000;
  std::string a = picture("a.ppm", 10);
  int id = s.addImage(a.c_str(), false);
  int reads = ppmLoadCount();
  EXPECT_EQ(s.addImage(a.c_str(), false), id);
  EXPECT_EQ(ppmLoadCount(), reads);
  // With reload the file is read again: a changed picture shows.
  picture("a.ppm", 99);
  EXPECT_EQ(s.addImage(a.c_str(), true), id);
  EXPECT_EQ(s.images[id]->pixels[0], 99);
  EXPECT_EQ(s.images.size(), 1u);
  EXPECT_EQ(s.getImageIDFromFilename(a.c_str()), id);
  EXPECT_EQ(s.getImageIDFromFilename("elsewhere.ppm"), -1);

  // An unreadable file still takes an id and keeps its path.
  std::string missing = folder.file("missing.ppm");
  int failed = s.addImage(missing.c_str(), false);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(s.images[failed]->name, missing);
  EXPECT_TRUE(s.images[failed]->hasLoadFailed());
  EXPECT_NE(s.getImage(failed), nullptr);  // the placeholder
}

TEST_F(SceneImagesTest, RequestsOutsideTheListGiveNull) {
  s.addImage(picture("a.ppm", 10).c_str(), false);
  EXPECT_EQ(s.getImage(-1), nullptr);
  EXPECT_EQ(s.getImage(1), nullptr);
  EXPECT_EQ(ages(), std::vector<int>{0});  // no ranking for them
  s.images.push_back(nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.getImage(1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Serious Error in Scene::getImage()\n");
}

TEST_F(SceneImagesTest, AppendImageKeepsEveryLineAndTheLimit) {
  host.maxImageMemoryValue = 600;  // two pictures fit, three do not
  std::string a = picture("a.ppm", 10);
  std::vector<int> ids;
  for (int i = 0; i < 5; i++) {
    ids.push_back(s.appendImage(i == 2 ? a.c_str() : picture(std::to_string(i) + ".ppm", 1).c_str()));
    EXPECT_TRUE(loaded(ids.back()));
    EXPECT_LE(s.imageBytes, host.maxImageMemoryValue);
  }
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
  // The same path twice, and a missing file, each keep their own id.
  EXPECT_EQ(s.appendImage(a.c_str()), 5);
  EXPECT_EQ(s.appendImage(folder.file("missing.ppm").c_str()), 6);
  EXPECT_EQ(s.images[2]->name, s.images[5]->name);
}

TEST_F(SceneImagesTest, SizesBeyondTwoGigabytesStillUnload) {
  host.maxImageMemoryValue = default_max_image_memory;
  // Two pictures whose stated sizes (not allocated) are 3.2 GB each.
  for (int i = 0; i < 2; i++) {
    GLImage* image = new GLImage();
    image->width = 40000;
    image->height = 20000;
    s.images.push_back(image);
  }
  s.getImage(0);
  EXPECT_EQ(s.imageBytes, 2 * std::int64_t(40000) * 20000 * 4);
  EXPECT_FALSE(loaded(1));
  EXPECT_EQ(s.images[1]->width, 0);
}

TEST_F(SceneImagesTest, ClearAllDropsEveryPicture) {
  s.addImage(picture("a.ppm", 10).c_str(), false);
  s.getImage(0);
  s.clearAll();
  EXPECT_TRUE(s.images.empty());
  EXPECT_EQ(s.imageBytes, 0);
  EXPECT_EQ(s.getImage(0), nullptr);
}

// A scene file listing one file on many lines read it once per line. Now each
// file is read once while the list is read: its other lines copy the pixels
// while they fit beside those loaded, and start unloaded past that; a file
// under another name is still the same file; a missing file is tried once.
// Ids stay line numbers and the paths are saved as they were listed.
TEST_F(SceneImagesTest, AFileListedManyTimesIsReadOnceWhenTheSceneOpens) {
  host.maxImageMemoryValue = 3 * picture_bytes;  // three pictures fit, four do not
  const std::string a = picture("a.ppm", 10), b = picture("b.ppm", 20);
  const std::string aAgain = folder.file("./a.ppm"), missing = folder.file("gone.ppm");
  const std::vector<std::string> listed = {a, a, b, a, aAgain, missing, a, missing, b};
  std::string text =
      "ZV_SCENE_TYPE 8\nBBOX 320 240\nCAMERA 320 240\nDRAW_TOL 1\nSELECTION_TOL 1\n"
      "NUM_OBJECTS 0\nNUM_IMAGES " + std::to_string(listed.size()) + "\n24\n";
  for (const std::string& path : listed) text += path + "\n";
  const std::string scenePath = folder.file("repeats.zvs");
  FILE* file = std::fopen(scenePath.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(text.c_str(), file);
  std::fclose(file);

  const int reads = ppmLoadCount();
  testing::internal::CaptureStdout();  // the missing file's message
  ASSERT_EQ(s.load(scenePath.c_str()), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ppmLoadCount(), reads + 3);  // a, b and the missing file, once each
  ASSERT_EQ(s.images.size(), listed.size());
  // a's copy and b are loaded; the later copies had no room, and the missing
  // file's placeholder then took a's (the oldest) room.
  const bool loadedNow[] = {false, true, true, false, false, true, false, true, false};
  for (size_t i = 0; i < listed.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.images[i]->name, listed[i]);
    EXPECT_EQ(loaded(static_cast<int>(i)), loadedNow[i]);
    EXPECT_EQ(s.images[i]->hasLoadFailed(), listed[i] == missing);
  }
  EXPECT_LE(s.imageBytes, host.maxImageMemoryValue);
  // Every line shows its file's pixels, read again where it had no room.
  for (size_t i = 0; i < listed.size(); i++) {
    SCOPED_TRACE(i);
    if (listed[i] == missing) continue;
    GLImage* image = s.getImage(static_cast<int>(i));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, side);
    EXPECT_EQ(image->pixels[0], listed[i] == b ? 20 : 10);
  }
  const std::string saved = folder.file("saved.zvs");
  ASSERT_EQ(s.save(saved.c_str()), 1);
  std::string back(static_cast<size_t>(4096), '\0');
  file = std::fopen(saved.c_str(), "r");
  ASSERT_NE(file, nullptr);
  back.resize(std::fread(&back[0], 1, back.size(), file));
  std::fclose(file);
  std::string lines;
  for (const std::string& path : listed) lines += path + "\n";
  EXPECT_NE(back.find(lines), std::string::npos);
}

// The sound track through a recording device.
class SceneSoundTest : public testing::Test {
protected:
  FakeAudio audio;
  AudioOutGuard audioGuard{&audio};
  TempFolder folder;

  std::string wav(const std::string& name) {
    std::string path = folder.file(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) std::fclose(file);
    return path;
  }
};

TEST_F(SceneSoundTest, EveryScenePlaysThroughTheOneDevice) {
  ASSERT_TRUE(folder.ok());
  {
    Scene first;
    Scene second;
    EXPECT_EQ(audio.opens, 2);  // the device decides whether it is opened already
    first.loadSound(wav("a.wav").c_str());
    ASSERT_NE(first.sound, nullptr);
    first.startSound();
    first.stopSound();
    EXPECT_EQ(audio.played, std::vector<AudioClip*>{first.sound});
    EXPECT_EQ(audio.halts, 1);

    // A missing file keeps the old sound, and says why.
    AudioClip* kept = first.sound;
    std::string why;
    EXPECT_FALSE(first.loadSound(folder.file("missing.wav").c_str(), &why));
    EXPECT_EQ(why, "it cannot be opened");
    EXPECT_EQ(first.sound, kept);
    EXPECT_EQ(audio.live.size(), 1u);
    // A null path frees it; then nothing plays.
    EXPECT_TRUE(first.loadSound(nullptr));
    EXPECT_EQ(first.sound, nullptr);
    EXPECT_TRUE(audio.live.empty());
    first.startSound();
    EXPECT_EQ(audio.played.size(), 1u);

    second.loadSound(wav("b.wav").c_str());
    second.clearAll();
    EXPECT_EQ(second.sound, nullptr);
    first.loadSound(wav("c.wav").c_str());
  }
  // Deleting a scene frees its sound once.
  EXPECT_TRUE(audio.live.empty());
  EXPECT_EQ(audio.badFrees, 0);
}

TEST_F(SceneSoundTest, WithoutADeviceTheSceneWorksSilently) {
  audio.deviceAvailable = false;
  FakeModelHost host;
  ModelHostGuard hostGuard(&host);
  SceneGuard guard;
  std::string why;
  EXPECT_FALSE(guard->loadSound(wav("a.wav").c_str(), &why));
  EXPECT_EQ(why, "no device in this test");
  EXPECT_EQ(guard->sound, nullptr);
  guard->startSound();
  guard->stopSound();
  guard->newScene(2048, 1234, 2048, 1234);
  EXPECT_EQ(guard->levels.size(), 4u);
  EXPECT_TRUE(audio.played.empty());
}

}  // namespace
