#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/image_buffer.h"
#include "model/levels.h"
#include "support/fake_model_host.h"
#include "support/ppm_image_loader.h"
#include "support/temp_folder.h"
#include "support/test_level.h"

namespace {

ZVRasterFrame* rasterKey(ZVBaseObject* level, int keyId) {
  return dynamic_cast<ZVRasterFrame*>(level->getKeyFrame(keyId));
}

// A scene (the fake host) whose images are read by the PPM loader, and a folder
// holding img001.ppm .. img004.ppm of sizes 9 x 4, 10 x 5, 11 x 6, 12 x 7.
class ImageLevelTest : public testing::Test {
protected:
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};
  ImageLoaderGuard loaderGuard{loadPPMImage};
  TempFolder folder;
  ZVRasterObject level{7};

  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    for (int i = 1; i <= 4; i++) ASSERT_TRUE(writeFlatPPM(img(i), 8 + i, 3 + i, 10 * i, 0, 0));
  }

  std::string img(int i) const {
    char name[32];
    std::snprintf(name, sizeof name, "img%03d.ppm", i);
    return folder.file(name);
  }
  std::string text() const { return timelineText(level); }
  ZVRasterFrame* shown(int pos) {
    return dynamic_cast<ZVRasterFrame*>(level.getFrameFromTimeline(pos));
  }
};

}  // namespace

TEST_F(ImageLevelTest, NewLevelHasNoKeysAndItsDefaults) {
  EXPECT_EQ(level.kind, level_kind_image);
  EXPECT_EQ(level.name, "BACKGROUND");
  EXPECT_EQ(level.fileName, "bg_layer007.zvl");
  EXPECT_TRUE(level.timeline.empty());
  EXPECT_TRUE(level.keyFrames.empty());
  ASSERT_NE(level.interpFrame, nullptr);
  EXPECT_EQ(level.interpFrame->flags, 0u);
  EXPECT_EQ(level.interpMode, 1);
  EXPECT_EQ(level.getFrameFromTimeline(0), nullptr);
}

// The caller loads the chosen file with hold 0, then the sequence from the
// next name: every picture after the first is held holdFrames in-betweens.
TEST_F(ImageLevelTest, SequenceWithHoldTwoGivesTwoInBetweensBeforeEachLaterKey) {
  ASSERT_EQ(level.loadImage(img(1).c_str(), 0), 1);
  host.holdFramesValue = 2;
  level.loadImageSequence(img(2).c_str());
  EXPECT_EQ(text(), "K0 3333 6666 K1 3333 6666 K2 3333 6666 K3");
  ASSERT_EQ(host.images.size(), 4u);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    ZVRasterFrame* key = rasterKey(&level, i);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->imageId, i);
    EXPECT_EQ(host.images[i]->name, img(i + 1));
    // Centred on the stored size: the width rounded up to a multiple of 4.
    EXPECT_EQ(key->x, host.images[i]->width / 2.0);
    EXPECT_EQ(key->y, (4 + i) / 2.0);
    EXPECT_EQ(key->scaleX, 1.0);
  }
  EXPECT_EQ(rasterKey(&level, 0)->x, 6.0);  // 9 pixels stored as 12
  EXPECT_EQ(host.count("update"), 4);
  // In-betweens hold the earlier picture.
  EXPECT_EQ(shown(5)->imageId, 1);
  EXPECT_EQ(shown(6)->imageId, 2);
}

TEST_F(ImageLevelTest, HoldBeforeTheFirstKeyAddsNoInBetweens) {
  ASSERT_EQ(level.loadImage(img(1).c_str(), 2), 1);
  EXPECT_EQ(text(), "K0");
  ASSERT_EQ(level.loadImage(img(2).c_str(), 3), 1);
  EXPECT_EQ(text(), "K0 2500 5000 7500 K1");
  // A sequence into an empty level starts with its key, not with held frames.
  ZVRasterObject other(8);
  host.holdFramesValue = 1;
  other.loadImageSequence(img(3).c_str());
  EXPECT_EQ(timelineText(other), "K0 5000 K1");
  EXPECT_EQ(other.getFrameFromTimeline(0), other.getKeyFrame(0));
}

TEST_F(ImageLevelTest, RefusalsAddNothing) {
  // Single pictures chosen: no sequence.
  host.holdFramesValue = -1;
  level.loadImageSequence(img(1).c_str());
  EXPECT_EQ(level.loadImage(img(1).c_str(), -1), 0);
  EXPECT_TRUE(level.timeline.empty());
  EXPECT_EQ(host.count("addImage"), 0);
  EXPECT_EQ(host.count("update"), 0);

  // A name without digits adds only that picture.
  host.holdFramesValue = 0;
  std::string plain = folder.file("plain.ppm");
  ASSERT_TRUE(writeFlatPPM(plain, 4, 4, 1, 2, 3));
  level.loadImageSequence(plain.c_str());
  EXPECT_EQ(text(), "K0");
}

// Without a scene the host gives image id -1: a key showing nothing is refused,
// and a sequence stops at its first name.
TEST_F(ImageLevelTest, WithoutASceneNoKeyIsAddedForAnImageIdBelowZero) {
  ASSERT_EQ(level.loadImage(img(1).c_str(), 0), 1);
  host.sceneOpen = false;
  EXPECT_EQ(level.loadImage(img(2).c_str(), 2), 0);
  host.holdFramesValue = 1;
  level.loadImageSequence(img(3).c_str());
  EXPECT_EQ(text(), "K0");
  EXPECT_EQ(level.keyFrames.size(), 1u);
  EXPECT_EQ(host.count("addImage"), 3);
  EXPECT_EQ(host.count("update"), 1);
}

TEST_F(ImageLevelTest, SequenceStopsOnceTheLevelRefusesAKey) {
  host.maxTimeLength = 5;
  host.holdFramesValue = 2;
  level.loadImageSequence(img(1).c_str());
  // img003's key fits at position 4, its holds do not; img004 is refused and
  // the walk ends there.
  EXPECT_EQ(text(), "K0 3333 6666 K1 K2");
  EXPECT_EQ(host.count("addImage"), 3);
  EXPECT_EQ(level.keyFrames.size(), 3u);
  EXPECT_EQ(level.loadImage(img(4).c_str(), 0), 0);
  EXPECT_EQ(host.count("addImage"), 3);
}

TEST_F(ImageLevelTest, UnreadableFileStillBecomesAKeyWithItsRealPath) {
  std::string missing = folder.file("missing001.ppm");
  host.holdFramesValue = 1;
  ASSERT_EQ(level.loadImage(missing.c_str(), 0), 1);
  ASSERT_EQ(host.images.size(), 1u);
  GLImage* image = host.images[0];
  EXPECT_EQ(image->name, missing);
  EXPECT_TRUE(image->hasLoadFailed());
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(rasterKey(&level, 0)->imageId, 0);
  EXPECT_EQ(rasterKey(&level, 0)->x, 2.0);

  // Loading the same path again reads the file again: now it is there.
  ASSERT_TRUE(writeFlatPPM(missing, 8, 2, 5, 5, 5));
  int reads = ppmLoadCount();
  ASSERT_EQ(level.loadImage(missing.c_str(), 1), 1);
  EXPECT_EQ(ppmLoadCount(), reads + 1);
  EXPECT_EQ(host.images.size(), 1u);
  EXPECT_FALSE(image->hasLoadFailed());
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(text(), "K0 5000 K1");
}

// Two keys with one in-between between images 0 (12 x 4 stored) and 1:
// A centred at (6, 2), scale 1; B at (106, 42), scales 3 and 5, rotation 1.
class ImageLevelTwoKeys : public ImageLevelTest {
protected:
  ZVRasterFrame* a = nullptr;
  ZVRasterFrame* b = nullptr;

  void SetUp() override {
    ImageLevelTest::SetUp();
    ASSERT_EQ(level.loadImage(img(1).c_str(), 0), 1);
    ASSERT_EQ(level.loadImage(img(2).c_str(), 1), 1);
    a = rasterKey(&level, 0);
    b = rasterKey(&level, 1);
    b->x = 106;
    b->y = 42;
    b->scaleX = 3;
    b->scaleY = 5;
    b->rotation = 1;
    ASSERT_EQ(text(), "K0 5000 K1");
  }
};

TEST_F(ImageLevelTwoKeys, InBetweenShowsKeyAsPictureAndMovesLinearly) {
  ZVRasterFrame* f = shown(1);
  ASSERT_EQ(f, level.interpFrame);
  EXPECT_EQ(f->imageId, 0);
  EXPECT_TRUE(f->flags & flag_computed);
  EXPECT_DOUBLE_EQ(f->x, 56.0);
  EXPECT_DOUBLE_EQ(f->y, 22.0);
  EXPECT_DOUBLE_EQ(f->scaleX, 2.0);
  EXPECT_DOUBLE_EQ(f->scaleY, 3.0);
  EXPECT_DOUBLE_EQ(f->rotation, 0.5);
  EXPECT_EQ(level.keyA, a);
  EXPECT_EQ(level.keyB, b);

  level.setTweenValue(1, 2500);
  EXPECT_DOUBLE_EQ(shown(1)->x, 31.0);

  // Mode 0 keeps the picture the cached frame had; others refuse.
  level.interpMode = raster_interp_keep_image;
  level.interpFrame->imageId = 1;
  EXPECT_EQ(shown(1)->imageId, 1);
  level.interpMode = 3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(shown(1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in ZVObject::interpFrames() \n");
}

TEST_F(ImageLevelTwoKeys, TweenToKeyTakesTheInBetweenAsANewKey) {
  level.tweenToKey(1);
  EXPECT_EQ(text(), "K0 K2 K1");
  ZVRasterFrame* key = rasterKey(&level, 2);
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->flags & flag_computed);
  EXPECT_EQ(key->imageId, 0);
  EXPECT_DOUBLE_EQ(key->x, 56.0);
  EXPECT_DOUBLE_EQ(key->rotation, 0.5);
}

TEST_F(ImageLevelTwoKeys, CopyTakesKeysModeAndTheKindsNames) {
  level.interpMode = 2;
  a->flags |= flag_selected;
  ZVBaseObject* copy = level.getCopy(9);
  ASSERT_NE(copy, nullptr);
  auto* raster = dynamic_cast<ZVRasterObject*>(copy);
  ASSERT_NE(raster, nullptr);
  EXPECT_EQ(raster->name, "BACKGROUND");
  EXPECT_EQ(raster->fileName, "bg_layer_9.zvl");
  EXPECT_EQ(raster->interpMode, 2);
  EXPECT_EQ(timelineText(*raster), "K0 5000 K1");
  ZVRasterFrame* b2 = rasterKey(raster, 1);
  ASSERT_NE(b2, nullptr);
  EXPECT_NE(b2, b);
  EXPECT_EQ(b2->levelId, 9);
  EXPECT_EQ(b2->imageId, 1);
  EXPECT_EQ(b2->scaleY, 5.0);
  EXPECT_EQ(b2->rotation, 1.0);
  EXPECT_EQ(rasterKey(raster, 0)->flags, flag_selected);
  EXPECT_DOUBLE_EQ(dynamic_cast<ZVRasterFrame*>(raster->getFrameFromTimeline(1))->x, 56.0);
  delete copy;

  ZVCameraObject camera(3);
  EXPECT_EQ(level.copy(&camera), 0);
  EXPECT_EQ(text(), "K0 5000 K1");
}

TEST_F(ImageLevelTwoKeys, LevelTransformMovesSelectedKeysNotHiddenOrLocked) {
  ASSERT_EQ(level.loadImage(img(3).c_str(), 0), 1);
  ZVRasterFrame* c = rasterKey(&level, 2);
  a->flags |= flag_selected;
  b->flags |= flag_selected | flag_hidden;
  c->flags |= flag_selected | flag_locked;
  shown(1);
  level.transform(0, 0, 10, 20, word_move | flag_selected);
  EXPECT_EQ(a->x, 16.0);
  EXPECT_EQ(a->y, 22.0);
  EXPECT_EQ(b->x, 106.0);
  EXPECT_EQ(c->x, 6.0);  // img003 is 11 wide, stored 12
  EXPECT_EQ(level.keyA, nullptr);
}

TEST(ZVRasterFrameTransform, OnlySelectedPicturesByRequestsForSelected) {
  struct Case {
    const char* name;
    unsigned frameFlags;
    int imageId;
    unsigned word;
    double x, y, scaleX, scaleY, rotation;
  };
  // Start: centre (10, 20), scales (1, 2), rotation 0.5; arguments (1, 2, 4, 8).
  const Case cases[] = {
      {"move", flag_selected, 0, word_move | flag_selected, 13, 26, 1, 2, 0.5},
      {"rotate adds the third argument", flag_selected, 0, word_rotate | flag_selected, 10, 20, 1,
       2, 4.5},
      {"scale multiplies, centre stays", flag_selected, 0, word_scale | flag_selected, 10, 20, 4,
       16, 0.5},
      {"move comes first", flag_selected, 0, word_move | word_rotate | word_scale | flag_selected,
       13, 26, 1, 2, 0.5},
      {"rotate before scale", flag_selected, 0, word_rotate | word_scale | flag_selected, 10, 20, 1,
       2, 4.5},
      {"frame not selected", 0, 0, word_move | flag_selected, 10, 20, 1, 2, 0.5},
      {"word not for selected", flag_selected, 0, word_move, 10, 20, 1, 2, 0.5},
      {"no image", flag_selected, -1, word_move | flag_selected, 10, 20, 1, 2, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVRasterFrame f(0);
    f.imageId = c.imageId;
    f.flags = c.frameFlags;
    f.x = 10;
    f.y = 20;
    f.scaleX = 1;
    f.scaleY = 2;
    f.rotation = 0.5;
    f.transform(1, 2, 4, 8, c.word);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.scaleX, c.scaleX);
    EXPECT_EQ(f.scaleY, c.scaleY);
    EXPECT_EQ(f.rotation, c.rotation);
  }
}

TEST(ZVRasterFrameGetBBox, UsesTargetSizeAndScalesOrTheUnitSquare) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  GLImage* image = new GLImage;
  ASSERT_EQ(image->setSize(100, 50), 1);
  host.images.push_back(image);

  ZVRasterFrame f(0, 0);
  EXPECT_EQ(f.x, 50.0);
  EXPECT_EQ(f.y, 25.0);
  f.x = 200;
  f.y = 100;
  f.scaleX = 2;
  f.rotation = 1.2;  // ignored by the box
  double x0, y0, x1, y1;
  f.getBBox(&x0, &y0, &x1, &y1);
  EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}), std::vector<double>({100, 75, 300, 125}));

  // The target size, not the stored one (the renderer resamples to 512 x 512).
  image->setSize(512, 512);
  image->setTargetSizeValues(100, 50);
  f.getBBox(&x0, &y0, &x1, &y1);
  EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}), std::vector<double>({100, 75, 300, 125}));

  // An image id the scene does not have: the unit square, and setImage keeps
  // the placement.
  f.setImage(5);
  EXPECT_EQ(f.imageId, 5);
  EXPECT_EQ(f.x, 200.0);
  f.getBBox(&x0, &y0, &x1, &y1);
  EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}), std::vector<double>({0, 0, 1, 1}));
}
