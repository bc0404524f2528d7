#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/image_buffer.h"
#include "support/ppm_image_loader.h"
#include "support/temp_folder.h"

namespace {

// Bytes of pixel (x, y) of the buffer, y = 0 the bottom row.
std::vector<int> pixelAt(const GLImage& image, int x, int y) {
  const unsigned char* p = image.pixels + (static_cast<size_t>(y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool allZero(const GLImage& image) {
  for (std::uint64_t i = 0; i < image.byteCount(); i++)
    if (image.pixels[i] != 0) return false;
  return true;
}

void expectPlaceholder(const GLImage& image, const std::string& name) {
  EXPECT_EQ(image.name, name);
  EXPECT_TRUE(image.hasLoadFailed());
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.width, image_placeholder_size);
  EXPECT_EQ(image.height, image_placeholder_size);
  EXPECT_TRUE(allZero(image));
}

// A 3 x 2 picture, top row red, green, blue; bottom row white, grey, black.
const std::vector<unsigned char> three_by_two = {255, 0,   0,   0,   255, 0,   0, 0, 255,
                                                 255, 255, 255, 128, 128, 128, 0, 0, 0};

// A loader that claims a picture of the sizes below, as a corrupt header would.
int huge_w = 0, huge_h = 0;
int hugeLoader(GLImage* image, const char*) { return image->setSize(huge_w, huge_h); }

}  // namespace

TEST(GLImageSetSize, RoundsWidthUpAndZeroFills) {
  GLImage image;
  ASSERT_EQ(image.setSize(3, 2), 1);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.targetWidth, 4);
  EXPECT_EQ(image.targetHeight, 2);
  EXPECT_EQ(image.byteCount(), 32u);
  EXPECT_TRUE(allZero(image));
  EXPECT_EQ(image.name, "none");
}

TEST(GLImageSetSize, RefusesSizesThatOverflowOrExceedTheLimit) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case cases[] = {
      {"zero width", 0, 5},
      {"negative height", 4, -1},
      {"width rounds past INT_MAX", INT_MAX, 1},
      {"w x h overflows 32 bits", 65536, 65536},
      {"product overflows int, bytes over the limit", 100000, 100000},
      {"just over the limit", 16384, 16385},
      {"largest sides", INT_MAX - 3, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLImage image;
    ASSERT_EQ(image.setSize(8, 8), 1);
    EXPECT_EQ(image.setSize(c.w, c.h), 0);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.targetWidth, 0);
    EXPECT_EQ(image.targetHeight, 0);
  }
}

TEST(GLImageSetPixel, WritesInsideAndIgnoresOutside) {
  GLImage image;
  image.setPixel(0, 0, 1, 2, 3, 4);  // no pixels: ignored
  ASSERT_EQ(image.setSize(3, 2), 1);
  const int outside[][2] = {{-1, 0}, {4, 0}, {0, 2}, {0, -1}, {INT_MAX, INT_MAX}};
  for (const auto& p : outside) image.setPixel(p[0], p[1], 9, 9, 9, 9);
  EXPECT_TRUE(allZero(image));
  // Column 3 is padding of a 3-pixel-wide picture but inside the buffer.
  image.setPixel(3, 1, 10, 20, 30, 40);
  EXPECT_EQ(image.pixels[(1 * 4 + 3) * 4 + 2], 30);
  EXPECT_EQ(pixelAt(image, 3, 1), (std::vector<int>{10, 20, 30, 40}));
}

TEST(GLImageSetTransparency, NearWhiteFromSum512) {
  struct Case {
    unsigned char r, g, b;
    int alpha;
  };
  const Case cases[] = {{200, 200, 112, 0},
                        {200, 200, 111, 255},
                        {255, 255, 255, 0},
                        {255, 255, 1, 255},
                        {0, 0, 0, 255}};
  GLImage image;
  ASSERT_EQ(image.setSize(8, 1), 1);
  for (int i = 0; i < 5; i++) image.setPixel(i, 0, cases[i].r, cases[i].g, cases[i].b, 255);
  image.setTransparency();
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pixelAt(image, i, 0)[3], cases[i].alpha);
  }
  EXPECT_EQ(pixelAt(image, 7, 0), (std::vector<int>{0, 0, 0, 0}));  // untouched zero pixel
}

TEST(GLImageCopyData, KeepsRowsOfAWidthNotAMultipleOfFour) {
  // Source rows of 3 pixels: pixel (x, y) = (x, y, 7, 255).
  std::vector<unsigned char> src;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++)
      src.insert(src.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7, 255});
  GLImage image;
  ASSERT_EQ(image.copyData(3, 2, src.data()), 1);
  ASSERT_EQ(image.width, 4);
  for (int y = 0; y < 2; y++) {
    for (int x = 0; x < 3; x++) EXPECT_EQ(pixelAt(image, x, y), (std::vector<int>{x, y, 7, 255}));
    EXPECT_EQ(pixelAt(image, 3, y), (std::vector<int>{0, 0, 0, 0})) << "padding of row " << y;
  }
  EXPECT_EQ(image.copyData(2, 2, nullptr), 1);
  EXPECT_TRUE(allZero(image));
  EXPECT_EQ(image.copyData(-2, 2, src.data()), 0);
  EXPECT_EQ(image.pixels, nullptr);
}

TEST(GLImageLoad, ReadsThroughTheLoaderBottomRowFirst) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  ImageLoaderGuard loader(loadPPMImage);
  std::string path = folder.file("three_by_two.ppm");
  ASSERT_TRUE(writePPM(path, 3, 2, three_by_two));

  GLImage image(path.c_str());
  EXPECT_EQ(image.name, path);
  EXPECT_FALSE(image.hasLoadFailed());
  EXPECT_EQ(image.flags, 0u);
  EXPECT_EQ(image.age, 0);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{255, 0, 0, 255}));  // top left
  EXPECT_EQ(pixelAt(image, 2, 1), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(image, 1, 0), (std::vector<int>{128, 128, 128, 255}));
  EXPECT_EQ(pixelAt(image, 3, 0), (std::vector<int>{0, 0, 0, 0}));  // padding stays zero
}

TEST(GLImageLoad, CleanAllThenReloadRestoresThePixels) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  ImageLoaderGuard loader(loadPPMImage);
  std::string path = folder.file("picture.ppm");
  ASSERT_TRUE(writePPM(path, 3, 2, three_by_two));
  GLImage image(path.c_str());
  std::vector<unsigned char> before(image.pixels, image.pixels + image.byteCount());
  image.flags |= image_unloaded;

  image.cleanAll();
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.width + image.height + image.targetWidth + image.targetHeight, 0);
  EXPECT_EQ(image.name, path);

  ASSERT_EQ(image.reload(), 1);
  EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + image.byteCount()), before);
  EXPECT_EQ(image.targetWidth, 4);
  EXPECT_EQ(image.name, path);
}

// A picture that cannot be read keeps its real path, so the scene saves it and
// a later reload finds the file once it is back.
TEST(GLImageLoad, FailureKeepsThePathAndReloadRetriesIt) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  ImageLoaderGuard loader(loadPPMImage);
  std::string path = folder.file("later.ppm");

  GLImage image(path.c_str());
  expectPlaceholder(image, path);

  ASSERT_TRUE(writePPM(path, 3, 2, three_by_two));
  ASSERT_EQ(image.reload(), 1);
  EXPECT_FALSE(image.hasLoadFailed());
  EXPECT_EQ(image.name, path);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(pixelAt(image, 0, 1), (std::vector<int>{255, 0, 0, 255}));

  // A corrupt file afterwards: the placeholder again, same path.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("P6 not a picture", file);
  std::fclose(file);
  EXPECT_EQ(image.reload(), 0);
  expectPlaceholder(image, path);
}

TEST(GLImageLoad, FailsWithoutALoader) {
  ImageLoaderGuard loader(nullptr);
  GLImage image("anything.png");
  expectPlaceholder(image, "anything.png");
  EXPECT_EQ(image.reload(), 0);
  expectPlaceholder(image, "anything.png");
}

TEST(GLImageLoad, ASizeTheBufferRefusesTakesTheFailurePath) {
  ImageLoaderGuard loader(hugeLoader);
  const int sizes[][2] = {{INT_MAX, INT_MAX}, {100000, 100000}, {-5, 3}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s[0]);
    huge_w = s[0];
    huge_h = s[1];
    GLImage image("huge.ppm");
    expectPlaceholder(image, "huge.ppm");
  }
}

TEST(GLImageLoad, PathsLongerThan255CharactersAreKeptWhole) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  ImageLoaderGuard loader(loadPPMImage);
  std::string missing = folder.file(std::string(300, 'm') + ".ppm");
  GLImage failed(missing.c_str());
  expectPlaceholder(failed, missing);

  // A readable file behind a long path: nested folders of 100 characters.
  std::string dir = folder.file(std::string(100, 'a'));
  std::string sub = dir + "/" + std::string(100, 'b');
  ASSERT_TRUE(std::filesystem::create_directories(sub));
  std::string path = sub + "/" + std::string(100, 'c') + ".ppm";
  ASSERT_GT(path.size(), 300u);
  ASSERT_TRUE(writePPM(path, 3, 2, three_by_two));
  GLImage image(path.c_str());
  EXPECT_FALSE(image.hasLoadFailed());
  EXPECT_EQ(image.name, path);
}

namespace {

// The texts that reach the user while it is installed as the failure road.
struct ToldTexts {
  static std::vector<std::string> texts;
  PictureFailureMessage previous = picture_failure_message;
  ToldTexts() {
    texts.clear();
    picture_failure_message = [](const char* text) { texts.push_back(text); };
  }
  ~ToldTexts() { picture_failure_message = previous; }
};
std::vector<std::string> ToldTexts::texts;

}  // namespace

// A scene listing one missing picture twice among others told its failures one
// box each. A batch tells them in one message, each text once, in the order
// they came; a nested batch that is discarded drops only its own texts.
TEST(PictureFailureBatch, GathersTheFailuresOfOneLoadIntoOneMessage) {
  ToldTexts told;
  EXPECT_TRUE(tellPictureFailure("outside"));  // no batch: at once
  ASSERT_EQ(told.texts, std::vector<std::string>{"outside"});
  told.texts.clear();
  {
    PictureFailureBatch load;
    EXPECT_TRUE(tellPictureFailure("a.png gone"));
    EXPECT_TRUE(tellPictureFailure("b\xc3\xa9.png damaged"));
    EXPECT_TRUE(tellPictureFailure("a.png gone"));
    {
      PictureFailureBatch abandoned;
      tellPictureFailure("inner");
      tellPictureFailure("a.png gone");
      abandoned.discard();
    }
    {
      PictureFailureBatch kept;
      tellPictureFailure("c.png gone");
    }
    EXPECT_TRUE(told.texts.empty()) << "told before the load ended";
  }
  EXPECT_EQ(told.texts,
            std::vector<std::string>{"a.png gone\n\nb\xc3\xa9.png damaged\n\nc.png gone"});

  // Nothing failed, or everything was discarded: nothing is told.
  told.texts.clear();
  { PictureFailureBatch quiet; }
  {
    PictureFailureBatch dropped;
    tellPictureFailure("x");
    dropped.discard();
  }
  EXPECT_TRUE(told.texts.empty());

  // Without a road the caller logs the text its own way; a batch prints it.
  picture_failure_message = nullptr;
  EXPECT_FALSE(tellPictureFailure("nobody"));
  testing::internal::CaptureStdout();
  {
    PictureFailureBatch printed;
    tellPictureFailure("printed");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "printed\n");
}
