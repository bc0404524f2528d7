// What a scene file costs to open and show follows its size: files whose
// counts are scaled up (tests/support/crafted_files.h) keep at most 100 bytes
// of memory per file byte once loaded, stepped to an in-between and laid out
// for drawing, and take no time that grows with the square of their counts; a
// file whose content would pass the memory budget is refused with the reason,
// before it is built.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>

#ifdef __SANITIZE_ADDRESS__
// The sanitizer runtime's count of the heap bytes in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/io/text_reader.h"
#include "model/scene.h"
#include "support/crafted_files.h"
#include "support/fake_model_host.h"
#include "support/ppm_image_loader.h"
#include "support/run_cost.h"
#include "support/scene_guard.h"
#include "support/temp_folder.h"

namespace {

// Heap bytes the program holds now (as asked for, without the allocator's own).
long long heapInUse() {
#ifdef __SANITIZE_ADDRESS__
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

long long fileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Replaces the memory budget for one test.
struct BudgetGuard {
  explicit BudgetGuard(long long bytes) { setFileMemoryBudget(bytes); }
  ~BudgetGuard() { setFileMemoryBudget(0); }
};

constexpr long long most_bytes_per_file_byte = 100;

// Decodes counted by sizeOnlyPngLoader.
int& pngDecodes() {
  static int count = 0;
  return count;
}

// A decoder for the cost of a picture without its work: reads a PNG's
// declared size and allocates its zero buffer; counts its calls.
int sizeOnlyPngLoader(GLImage* image, const char* path) {
  pngDecodes()++;
  unsigned char head[24];
  FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
  std::fclose(file);
  auto be32 = [&](int at) {
    return static_cast<int>(std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
                            std::uint32_t(head[at + 2]) << 8 | head[at + 3]);
  };
  if (!read || !image->setSize(be32(16), be32(20))) return 0;
  image->name = path;
  return 1;
}

// Opens and shows the crafted file in a child: its result is 0 when the file
// was refused with a reason (-1 without one), else 1 + the heap bytes kept
// per file byte, rounded up.
RunCost openInChild(const crafted::KindInfo& info, const std::string& path, long long bytes,
                    int seconds) {
  return measureInChild(
      [&] {
        if (!std::freopen("/dev/null", "w", stdout)) return -1;  // the loaders' diagnostics
        FakeModelHost host;
        ModelHostGuard hostGuard(&host);
        SceneGuard guard;
        const long long before = heapInUse();
        if (!crafted::openAndShow(*guard.get(), path, info.stepped ? 1 : 0))
          return guard->loadError.empty() ? -1 : 0;
        return 1 + static_cast<int>((heapInUse() - before + bytes - 1) / bytes);
      },
      seconds);
}

// Every kind of scaled-up file at a size where the old costs showed plainly:
// an empty pencil key kept 2.8 kB for its 8 to 15 bytes, a step over empty
// curve slots 1.6 kB per file byte; the searches by key id, by region curve
// id and through a rig's joints and bones took seconds where they now take a
// fraction of one. The CPU bound
// (sanitizers included) is only there to catch a growth with the square.
// (Long outlines are measured at 1 MB and 10 MB below: an outline may take a
// fixed number of points, a few MB, whatever its size.)
TEST(FileCost, ScaledUpFilesCostInProportionToTheirSize) {
  struct Case {
    crafted::Kind kind;
    long long bytes;
  };
  const Case cases[] = {
      {crafted::Kind::pencil_keys, 256 << 10},        {crafted::Kind::camera_keys, 256 << 10},
      {crafted::Kind::image_keys, 256 << 10},         {crafted::Kind::cleanup_keys, 256 << 10},
      {crafted::Kind::key_lookups, 8 << 20},          {crafted::Kind::region_curve_ids, 2 << 20},
      {crafted::Kind::empty_curve_slots, 256 << 10},  {crafted::Kind::empty_region_slots, 256 << 10},
      {crafted::Kind::large_rigs, 2 << 20},
  };
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  for (const Case& c : cases) {
    const crafted::KindInfo& info = crafted::all_kinds[static_cast<int>(c.kind)];
    SCOPED_TRACE(info.name);
    const std::string path = folder.file(std::string(info.name) + ".zvs");
    ASSERT_TRUE(crafted::writeScene(c.kind, c.bytes, path));
    const long long bytes = fileSize(path);
    RunCost cost = openInChild(info, path, bytes, 60);
    ASSERT_TRUE(cost.finished) << costText(cost);
    ASSERT_GE(cost.result, 1) << "the file did not open";
    EXPECT_LE(cost.result - 1, most_bytes_per_file_byte) << bytes << " bytes of file";
    EXPECT_LT(cost.cpuSeconds, 2.0) << costText(cost);
  }
}

// Opens the kind at 1 MB and 10 MB in a child each: refused with a reason, or
// shown within 100 bytes per file byte and 2 s of CPU per MB (sanitizers
// included).
void expectRefusedOrInProportionAtOneAndTenMB(std::initializer_list<crafted::Kind> kinds) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  for (crafted::Kind kind : kinds) {
    const crafted::KindInfo& info = crafted::all_kinds[static_cast<int>(kind)];
    for (long long megabytes : {1LL, 10LL}) {
      SCOPED_TRACE(std::string(info.name) + " " + std::to_string(megabytes) + " MB");
      const std::string path = folder.file(std::string(info.name) + ".zvs");
      ASSERT_TRUE(crafted::writeScene(kind, megabytes << 20, path));
      const long long bytes = fileSize(path);
      RunCost cost = openInChild(info, path, bytes, 120);
      ASSERT_TRUE(cost.finished) << costText(cost);
      ASSERT_GE(cost.result, 0) << "refused without a reason";
      if (cost.result == 0) continue;
      EXPECT_LE(cost.result - 1, most_bytes_per_file_byte) << bytes << " bytes of file";
      EXPECT_LT(cost.cpuSeconds, 2.0 * static_cast<double>(bytes) / (1 << 20)) << costText(cost);
    }
  }
}

// Region outlines of zigzags whose long turns give every span about 90
// polyline points, and curves whose spans reach a million units beyond the
// view: the outline once kept every polyline point of every span several
// times over (about 480 bytes per file byte); it now takes at most 4 points
// per span beyond a fixed allowance.
TEST(FileCost, LongOutlinesAndSpannedCurvesCostInProportionAtOneAndTenMB) {
  expectRefusedOrInProportionAtOneAndTenMB(
      {crafted::Kind::collinear_outline, crafted::Kind::spanned_curves});
}

// Stepping to the in-between of two keys costs what their curves hold:
// curves drawn forth and back across 9e8 units, a few dozen points each, once
// filled a knot-matching grid of a million cells per pair (18 s for 1 MB);
// curves naming their one bone 100,000 times were searched that often for
// every control point (15 s for 1 MB).
TEST(FileCost, InBetweensOfWideZigzagsAndRepeatedBoneListsCostInProportion) {
  expectRefusedOrInProportionAtOneAndTenMB(
      {crafted::Kind::wide_zigzag_pairs, crafted::Kind::repeated_bone_list});
}

// A region listing curve ids out of order and more than once keeps the
// first place of each id, in order.
TEST(FileCost, RegionCurveIdsKeepTheirOrderWithoutRepeats) {
  TempFolder folder;
  FakeModelHost host;
  ModelHostGuard hostGuard(&host);
  const std::string path = folder.file("ids.zvs");
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("ZV_SCENE_TYPE 8\nBBOX 640 480\nCAMERA 640 480\nDRAW_TOL 1\nSELECTION_TOL 1\n"
             "NUM_OBJECTS 1\nNUM_IMAGES 0\n24\nTYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n"
             "10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n"
             "NUM_BONE_POINTS 0 0\nNUM_BONES 0 0\nNUM_PATHS 0\nNUM_CURVES 0 5\n0 0 0 0 0 "
             "NUM_REGIONS 1 1\n0 0 10 20 30 255 0 5\n3 1 3 0 1 \n\nk\n4194304 0\nNULL\nNULL\n\n",
             f);
  std::fclose(f);
  SceneGuard guard;
  ASSERT_EQ(guard->load(path.c_str()), 1) << guard->loadError << " line " << guard->loadErrorLine;
  ZVCharacterFrame* key = guard->getCharacterFrame(guard->levels.front()->id, 0, 1);
  ASSERT_NE(key, nullptr);
  ASSERT_NE(key->getRegion(0), nullptr);
  EXPECT_EQ(key->getRegion(0)->curveIds, (std::vector<int>{3, 1, 0}));
}

// A curve naming bones more than once keeps the first place of each id (an
// id of no bone too: a later rig may have it), and is saved that way; a file
// without repeats saves as it was read.
TEST(FileCost, CurveBoneListsKeepTheirOrderWithoutRepeats) {
  TempFolder folder;
  FakeModelHost host;
  ModelHostGuard hostGuard(&host);
  auto sceneText = [](const char* bones) {
    return std::string(
               "ZV_SCENE_TYPE 8\nBBOX 640 480\nCAMERA 640 480\nDRAW_TOL 1\nSELECTION_TOL 1\n"
               "NUM_OBJECTS 1\nNUM_IMAGES 0\n24\nTYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n"
               "10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n"
               "NUM_BONE_POINTS 3 3\nNUM_BONES 2 2\n0 0 0 0\n1 0 90 0\n2 90 90 0\n"
               "0 0 0 0 0 0 0 0 1\n1 1 0 0 0 0 0 0 2\nNUM_PATHS 0\nNUM_CURVES 1 1\n"
               "0 0 0 0 0 255 0 0 6\n1 1 1 0 0 0 0\n0 0 0 1 1 1\n"
               "0 0 0 1 1\n10 5 0 1 1\n20 5 0 1 1\n30 0 0 1 1\n") +
           bones + "\n0 NUM_REGIONS 0 0\n\nk\n4194304 0\nline\n8 0\nNULL\nNULL\nNULL\n\n";
  };
  auto write = [](const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fputs(text.c_str(), f);
    return std::fclose(f) == 0;
  };
  auto read = [](const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  };
  const std::string path = folder.file("bones.zvs"), saved = folder.file("saved.zvs"),
                    again = folder.file("again.zvs");
  ASSERT_TRUE(write(path, sceneText("7\n1 0 1 1 7 0 7 ")));
  {
    SceneGuard guard;
    ASSERT_EQ(guard->load(path.c_str()), 1) << guard->loadError << " line " << guard->loadErrorLine;
    ZVCharacterFrame* key = guard->getCharacterFrame(guard->levels.front()->id, 0, 1);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->getCurve(0), nullptr);
    EXPECT_EQ(key->getCurve(0)->boneIds, (std::vector<int>{1, 0, 7}));
    ASSERT_EQ(guard->save(saved.c_str()), 1);
  }
  {
    SceneGuard guard;
    ASSERT_EQ(guard->load(saved.c_str()), 1) << guard->loadError;
    ASSERT_EQ(guard->save(again.c_str()), 1);
  }
  const std::string once = read(saved);
  EXPECT_NE(once.find("\n3\n1 0 7 \n"), std::string::npos) << once;
  EXPECT_EQ(read(again), once);
}

// A scene or level file whose content would take more than the budget is
// refused before it is built, with the reason for the user's message and one
// report on stdout; the scene keeps what it had. Within the budget it opens.
TEST(FileCost, FilesPastTheMemoryBudgetAreRefusedWithTheReason) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  FakeModelHost host;
  ModelHostGuard hostGuard(&host);
  SceneGuard guard;
  Scene& s = *guard.get();
  s.newScene(640, 480, 640, 480);
  const std::string reason =
      "it would take more memory than this computer allows for one file (1 MB)";
  struct Case {
    crafted::Kind kind;
    int line;  // where the budget is passed: the count that passes it
  };
  // 64 kB of empty keys (about 5,000) or of pencil points would take several MB.
  const Case cases[] = {{crafted::Kind::pencil_keys, 13},
                        {crafted::Kind::camera_keys, 13},
                        {crafted::Kind::empty_curve_slots, 0}};
  for (const Case& c : cases) {
    const crafted::KindInfo& info = crafted::all_kinds[static_cast<int>(c.kind)];
    SCOPED_TRACE(info.name);
    const std::string path = folder.file(std::string(info.name) + ".zvs");
    ASSERT_TRUE(crafted::writeScene(c.kind, 64 << 10, path));
    {
      BudgetGuard budget(1 << 20);
      const std::vector<ZVBaseObject*> levelsBefore = s.levels;
      testing::internal::CaptureStdout();
      EXPECT_EQ(s.load(path.c_str()), 0);
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(s.loadError, reason);
      if (c.line) {
        EXPECT_EQ(s.loadErrorLine, c.line);
      }
      EXPECT_EQ(out, reason + "\nError found on line " + std::to_string(s.loadErrorLine) +
                         ", of " + path + "\n");
      EXPECT_EQ(s.levels, levelsBefore);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.load(path.c_str()), 1) << s.loadError;
    testing::internal::GetCapturedStdout();
  }
  // A level file says the same through the level opener.
  const std::string levelPath = folder.file("keys.zvl");
  {
    const std::string scenePath = folder.file("pencil_keys.zvs");
    FILE* in = std::fopen(scenePath.c_str(), "r");
    FILE* out = std::fopen(levelPath.c_str(), "w");
    ASSERT_TRUE(in && out);
    char line[4096];
    for (int i = 0; std::fgets(line, sizeof line, in); i++)
      if (i >= 8) std::fputs(line, out);  // the level block after the scene's head
    std::fclose(in);
    std::fclose(out);
  }
  BudgetGuard budget(1 << 20);
  std::string why;
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.addObject(levelPath.c_str(), &why), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in loading file\n");
  EXPECT_EQ(why, reason);
}

// A scene naming one 4000 x 4000 picture (100 KB of PNG) on 200 lines decoded
// it 200 times: 40 s to open 10 KB. The picture is decoded once per load;
// each other line is read when first asked for.
TEST(FileCost, APictureListedManyTimesIsDecodedOnce) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  FakeModelHost host;
  ModelHostGuard hostGuard(&host);
  ImageLoaderGuard loaderGuard(sizeOnlyPngLoader);
  const std::string path = folder.file("one_picture_many_times.zvs");
  ASSERT_TRUE(crafted::writeScene(crafted::Kind::one_picture_many_times, 10 << 10, path));
  SceneGuard guard;
  pngDecodes() = 0;
  ASSERT_EQ(crafted::openAndShow(*guard.get(), path, 0), 1);
  const int listed = static_cast<int>(guard->images.size());
  ASSERT_GE(listed, 200);
  EXPECT_EQ(pngDecodes(), 1);
  for (GLImage* image : guard->images) EXPECT_EQ(image->name, crafted::picturePathFor(path));
  GLImage* last = guard->getImage(listed - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->height, static_cast<int>(crafted::picture_side));
  EXPECT_EQ(pngDecodes(), 2);
}

}  // namespace
