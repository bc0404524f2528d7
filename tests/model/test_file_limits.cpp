// What the program's own editing can make always saves and opens again: counts
// the loaders once capped below what drawing produces (a pencil key of ten
// million points), and the limits that remain, each met by an edit that stops
// there with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/image_buffer.h"
#include "model/scene.h"
#include "model/selection_box.h"
#include "support/character_scenes.h"
#include "support/hosted_scene.h"
#include "support/level_files.h"

using namespace levelfiles;

namespace {

// A fresh folder under the working directory (the test's build folder: large
// files stay off the system's temporary folder), removed with its content.
class BuildFolder {
public:
  BuildFolder() {
    char pattern[] = "file_limits_XXXXXX";
    if (mkdtemp(pattern)) path_ = std::filesystem::absolute(pattern).string();
  }
  ~BuildFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BuildFolder(const BuildFolder&) = delete;
  BuildFolder& operator=(const BuildFolder&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// Whether two files hold the same bytes, read in pieces.
bool sameBytes(const std::string& a, const std::string& b) {
  FILE* fa = std::fopen(a.c_str(), "rb");
  FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa && fb;
  std::vector<char> bufA(1 << 20), bufB(1 << 20);
  while (same) {
    size_t na = std::fread(bufA.data(), 1, bufA.size(), fa);
    size_t nb = std::fread(bufB.data(), 1, bufB.size(), fb);
    same = na == nb && std::equal(bufA.begin(), bufA.begin() + na, bufB.begin());
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

ZVPencilFrame* pencilKey(Scene& s) {
  for (ZVBaseObject* level : s.levels)
    if (level->kind == level_kind_pencil) return dynamic_cast<ZVPencilFrame*>(level->getKeyFrame(0));
  return nullptr;
}

// The scribble of the report: pencil widths 1 and 1 (h = 1) and pointer
// events 10,000 scene units apart (zoom 1%), so each event brings 10,000
// points once the gaps are filled; 1,002 events give 10,010,001 points, which
// a loader capped at 10,000,000 refused.
TEST(FileLimitsPencil, ScribbleOfTenMillionPointsSavesAndOpens) {
  constexpr int events = 1002;
  constexpr int points = 10010001;
  DefaultScene d;
  BuildFolder folder;
  ZVPencilFrame* key = pencilKey(d.s);
  ASSERT_NE(key, nullptr);
  for (int i = 0; i < events; i++) key->brush->addPoint(i % 2 ? 10000.0 : 0.0, 0.0, 1.0);
  key->brush->endPoint(0x000000ffu, 1.0, 1.0);
  ASSERT_EQ(key->brush->getNumPoints(), points);
  const std::string first = folder.file("scribble.zvs"), second = folder.file("again.zvs");
  ASSERT_EQ(d.s.save(first.c_str()), 1);
  *key->brush = ZVBrush();  // one copy of the points in memory at a time

  Scene opened;
  ASSERT_EQ(opened.load(first.c_str()), 1) << opened.loadError << " line " << opened.loadErrorLine;
  ZVPencilFrame* back = pencilKey(opened);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->brush->getNumPoints(), points);
  EXPECT_EQ(back->brush->strokeEnds, std::vector<int>{points - 1});
  EXPECT_EQ(back->brush->xs[9999], 9999.0);
  ASSERT_EQ(opened.save(second.c_str()), 1);
  EXPECT_TRUE(sameBytes(first, second));
}

// A count is taken exactly when the rest of the file holds two bytes per value
// it announces: here three points of "0 0 0 " after the count.
TEST(FileLimitsPencil, CountIsTakenExactlyWhenTheFileHoldsItsValues) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  auto block = [](int announced) {
    return "TYPE 3 0\nNAME p\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n0 " +
           std::to_string(announced) + "\n\n0 0 0 0 0 0 0 0 0";
  };
  ZVBaseObject* held = readBlock(block(3), 1);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(dynamic_cast<ZVPencilFrame*>(held->getKeyFrame(0))->brush->getNumPoints(), 3);
  delete held;
  EXPECT_EQ(readBlock(block(4), 1), nullptr);
}

// Counts above the caps the loaders once had, each in its smallest written
// form, load whole: the file's size is their only bound.
TEST(FileLimitsCounts, CountsBeyondTheFormerCapsLoad) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  auto repeat = [](const std::string& item, int n) {
    std::string out;
    out.reserve(item.size() * n);
    for (int i = 0; i < n; i++) out += item;
    return out;
  };
  struct Case {
    const char* name;
    std::string text;
    int (*count)(ZVBaseObject*);
    int want;
  };
  const int entries = 10000001, knots = 1000001, strokes = 1000001, colors = 1000001;
  std::string strokeEnds;
  for (int i = 0; i < strokes; i++) strokeEnds += std::to_string(i) + " ";
  const Case cases[] = {
      {"timeline entries", "TYPE 1 0\nNAME c\nATTS 0\n10000 100000 " + std::to_string(entries) +
                               " " + repeat("1 ", entries) + "\nNUM_KEY_FRAMES 0\n",
       [](ZVBaseObject* l) { return l->getLength(); }, entries},
      {"pencil strokes", "TYPE 3 0\nNAME p\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n" +
                             std::to_string(strokes) + " " + std::to_string(strokes) + "\n" +
                             strokeEnds + repeat("1 1 ", strokes) + repeat("0 ", strokes) + "\n" +
                             repeat("0 0 0 ", strokes) + "\n",
       [](ZVBaseObject* l) {
         return dynamic_cast<ZVPencilFrame*>(l->getKeyFrame(0))->brush->getNumStrokes();
       },
       strokes},
      {"palette colours", "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS " + std::to_string(colors) + "\n" +
                              repeat("0 0 0 0\n", colors) + "10000 100000 0 \nNUM_KEY_FRAMES 0\n\n",
       [](ZVBaseObject* l) {
         return static_cast<int>(static_cast<ZVCharacterObject*>(l)->palette.size());
       },
       colors},
      {"curve knots", "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n10000 100000 1 100000 \n"
                      "NUM_KEY_FRAMES 1\n0 0\nNUM_BONE_POINTS 0 0\nNUM_BONES 0 0\nNUM_PATHS 0\n"
                      "NUM_CURVES 1 1\n0 0 0 0 0 255 0 0 " + std::to_string(knots) +
                          "\n0 1 1 0 0 0 0\n" + repeat("0 ", knots) + "\n" +
                          repeat("0 0 0 1 1\n", knots - 2) + "0\n\n0 NUM_REGIONS 0 0\n\nk\n"
                          "4194304 0\nNULL\nNULL\n\n\n",
       [](ZVBaseObject* l) {
         return dynamic_cast<ZVCharacterFrame*>(l->getKeyFrame(0))->curves[0]->numKnots;
       },
       knots},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int line = 0;
    ZVBaseObject* level = readBlock(c.text, 1, &line);
    ASSERT_NE(level, nullptr) << "refused at line " << line;
    EXPECT_EQ(c.count(level), c.want);
    delete level;
  }
}

// Levels above the cap the loader once had, in a scene file: 100,001 empty
// camera levels. (Key frames above theirs would cost gigabytes here: each
// holds its timing curve's points in place.)
TEST(FileLimitsCounts, LevelsBeyondTheFormerCapOpen) {
  HostedScene h;
  BuildFolder folder;
  const int levels = 100001;
  std::string text = "ZV_SCENE_TYPE 8\nBBOX 640 480\nCAMERA 640 480\nDRAW_TOL 1\n"
                     "SELECTION_TOL 1\nNUM_OBJECTS " + std::to_string(levels) +
                     "\nNUM_IMAGES 0\n24\n";
  for (int i = 0; i < levels; i++)
    text += "TYPE 1 0\nNAME c\nATTS 0\n10000 100000 0 \nNUM_KEY_FRAMES 0\n";
  const std::string path = folder.file("many.zvs");
  writeFile(path, text);
  Scene opened;
  ASSERT_EQ(opened.load(path.c_str()), 1) << opened.loadError << " line " << opened.loadErrorLine;
  EXPECT_EQ(opened.levels.size(), static_cast<size_t>(levels));
}

// A key frame full of lines (as pasting a selection onto itself a score of
// times makes): the last slot is taken, saves and opens; one more line, drawn
// or pasted, is refused with a message.
TEST(FileLimitsSlots, KeyFrameFullOfLinesSavesOpensAndRefusesMore) {
  DefaultScene d;
  BuildFolder folder;
  d.s.setCurrObject(DefaultScene::cleanup_id);
  ZVCharacterFrame* key = d.s.getCurrCharacterKeyFrame();
  ASSERT_NE(key, nullptr);
  key->resizeBSplines(frame_max_slots - 1);
  BSpline* last = charscenes::makeCurve({{0, 0}, {10, 10}, {20, 0}, {30, 10}});
  ASSERT_EQ(d.s.addNewCurveToCurr(last, true), 1);
  EXPECT_EQ(key->getNumCurveSlots(), frame_max_slots);

  BSpline* extra = charscenes::makeCurve({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
  EXPECT_EQ(d.s.addNewCurveToCurr(extra, true), 0);  // the ink tool then deletes it
  delete extra;
  last->flags |= flag_selected;
  d.s.copySelected();
  d.s.paste();
  EXPECT_EQ(key->getNumCurveSlots(), frame_max_slots);
  EXPECT_EQ(d.host.refusals, (std::vector<std::string>{too_many_lines_message,
                                                       too_many_lines_message}));

  const std::string path = folder.file("full.zvs");
  ASSERT_EQ(d.s.save(path.c_str()), 1);
  Scene opened;
  ASSERT_EQ(opened.load(path.c_str()), 1) << opened.loadError;
  ZVCharacterFrame* back =
      dynamic_cast<ZVCharacterFrame*>(opened.getBaseObject(DefaultScene::cleanup_id)->getKeyFrame(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getNumCurveSlots(), frame_max_slots);
  ASSERT_NE(back->getCurve(frame_max_slots - 1), nullptr);
  EXPECT_EQ(back->getCurve(frame_max_slots - 1)->points[1].x, 10.0);
}

// The same for painted shapes: the slots a deleted shape leaves count too.
TEST(FileLimitsSlots, KeyFrameFullOfShapesSavesOpensAndRefusesMore) {
  DefaultScene d;
  BuildFolder folder;
  d.s.setCurrObject(DefaultScene::cleanup_id);
  ZVCharacterFrame* key = d.s.getCurrCharacterKeyFrame();
  key->addCurve(charscenes::makeCurve({{0, 0}, {10, 10}, {20, 0}, {0, 0}}), true);
  key->regions.resize(frame_max_slots - 1, nullptr);
  auto shape = [] {
    BSRegion* r = new BSRegion(-1, 0, 0, 10, 20, 30, 255);
    r->addCurve(0);
    return r;
  };
  ASSERT_EQ(d.s.addRegionToCurr(shape()), 1);
  BSRegion* extra = shape();
  EXPECT_EQ(d.s.addRegionToCurr(extra), 0);  // the paint tool then deletes it
  delete extra;
  EXPECT_EQ(d.host.refusals, std::vector<std::string>{too_many_shapes_message});

  const std::string path = folder.file("shapes.zvs");
  ASSERT_EQ(d.s.save(path.c_str()), 1);
  Scene opened;
  ASSERT_EQ(opened.load(path.c_str()), 1) << opened.loadError;
  ZVCharacterFrame* back =
      dynamic_cast<ZVCharacterFrame*>(opened.getBaseObject(DefaultScene::cleanup_id)->getKeyFrame(0));
  EXPECT_EQ(back->getNumRegionSlots(), frame_max_slots);
  ASSERT_NE(back->getRegion(frame_max_slots - 1), nullptr);
  EXPECT_EQ(back->getRegion(frame_max_slots - 1)->fillColor.green, 20);
}

// Groups nested as deep as a file holds, made by grouping inside the deepest
// group again and again: saved and opened whole; one group deeper, or a layer
// moved into the deepest group, is refused.
TEST(FileLimitsLayers, DeepestGroupsSaveOpenAndRefuseMore) {
  DefaultScene d;
  BuildFolder folder;
  d.s.setCurrObject(DefaultScene::cleanup_id);
  ZVCharacterFrame* key = d.s.getCurrCharacterKeyFrame();
  key->addCurve(charscenes::makeCurve({{0, 0}, {10, 10}, {20, 0}, {30, 10}}), true);
  LayerManager& layers = key->layers;
  LayerNode* deepest = layers.getRoot();
  for (int depth = 1; depth < file_max_layer_depth; depth++) {
    ASSERT_EQ(layers.addGroup(deepest), 1) << "at depth " << depth;
    deepest = deepest->firstChild;
  }
  ASSERT_EQ(layerDepth(deepest), file_max_layer_depth);
  EXPECT_EQ(layers.addGroup(deepest), 0);
  LayerNode* line = layers.findNode(kind_curves, 0, key->levelId);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(layers.moveNode(deepest, line), 0);
  EXPECT_EQ(layers.moveNode(deepest->parent, line), 1);  // one level up still fits

  const std::string path = folder.file("deep.zvs");
  ASSERT_EQ(d.s.save(path.c_str()), 1);
  Scene opened;
  ASSERT_EQ(opened.load(path.c_str()), 1) << opened.loadError;
  ZVCharacterFrame* back =
      dynamic_cast<ZVCharacterFrame*>(opened.getBaseObject(DefaultScene::cleanup_id)->getKeyFrame(0));
  EXPECT_EQ(layerHeight(back->layers.getRoot()), file_max_layer_depth);
}

// Scaling a selection up again and again stops where a coordinate would leave
// the file's reach, with the reason on the status line; the box stays with the
// selection, and the scene saves and opens.
TEST(FileLimitsReach, RepeatedScalingStopsWithinTheFilesReach) {
  DefaultScene d;
  BuildFolder folder;
  d.s.setCurrObject(DefaultScene::cleanup_id);
  ZVCharacterFrame* key = d.s.getCurrCharacterKeyFrame();
  BSpline* curve = charscenes::makeCurve({{100, 100}, {110, 120}, {130, 100}, {140, 120}});
  key->addCurve(curve, true);
  curve->flags |= flag_selected;
  SelectionBox& box = *d.s.selectionBox;
  ASSERT_EQ(box.setup(), 1);
  auto span = [&] { return curve->points[3].x - curve->points[0].x; };
  const double boxPerSpan = box.w / span();  // the box holds the drawn width too
  int steps = 0;
  for (; steps < 100 && d.host.statusTexts.empty(); steps++)
    box.scaleWH(box.cx + box.w, box.cy + box.h);  // each drag doubles both sides
  ASSERT_EQ(d.host.statusTexts, std::vector<std::string>{out_of_reach_message});
  double widest = 0.0;
  for (int i = 0; i < curve->numKnots - 2; i++)
    widest = std::max({widest, std::fabs(curve->points[i].x), std::fabs(curve->points[i].y)});
  EXPECT_LE(widest, file_max_magnitude);
  EXPECT_GT(widest, file_max_magnitude / 4);  // it went as far as doubling allows
  EXPECT_NEAR(box.w / span(), boxPerSpan, 1e-9);  // the box still fits the selection

  const std::string path = folder.file("far.zvs");
  ASSERT_EQ(d.s.save(path.c_str()), 1);
  Scene opened;
  EXPECT_EQ(opened.load(path.c_str()), 1) << opened.loadError;
}

// A picture scaled up again and again (its own scale, not its corners) stops
// the same way.
TEST(FileLimitsReach, PictureScaleStopsWithinTheFilesReach) {
  HostedScene h;
  h.s.addObjectType(level_kind_image);
  ZVBaseObject* level = h.s.getCurrBaseObject();
  auto* picture = new ZVRasterFrame(level->id);
  picture->imageId = 0;  // stands for a picture: only the id is checked
  level->addKeyFrame(picture);
  picture->flags |= flag_selected;
  for (int step = 0; step < 100; step++) h.s.transform(0, 0, 4.0, 4.0, selection_scale_word);
  EXPECT_LE(picture->scaleX, file_max_magnitude);
  EXPECT_GT(picture->scaleX, file_max_magnitude / 4);
  EXPECT_EQ(h.host.statusTexts.back(), out_of_reach_message);
}

// Key ids: the next id must keep its timeline entry (key base + id) an int;
// a file naming a larger id is refused.
TEST(FileLimitsKeys, KeyIdsStopWhereTheirEntryWouldOverflow) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  ZVCameraObject level(1);
  level.getKeyFrame(0)->keyId = INT_MAX - level.keyBase;
  auto* frame = level.getNewFrame();
  EXPECT_EQ(level.addKeyFrame(frame), 0);
  delete frame;
  EXPECT_EQ(host.refusals, std::vector<std::string>{too_many_keys_message});

  auto block = [](long long id) {
    return "TYPE 1 0\nNAME c\nATTS 0\n10000 100000 0 \nNUM_KEY_FRAMES 1\n" + std::to_string(id) +
           " 0\n0 0 0 1\n";
  };
  ZVBaseObject* largest = readBlock(block(INT_MAX - 100000), 2);
  EXPECT_NE(largest, nullptr);
  delete largest;
  EXPECT_EQ(readBlock(block(INT_MAX - 99999), 2), nullptr);
}

// Pictures: the scene takes no more than a file may list; the one more is
// refused with a message (the list is filled with one placeholder standing
// for a full scene's pictures).
TEST(FileLimitsImages, OneMorePictureThanAFileListsIsRefused) {
  HostedScene h;
  GLImage* placeholder = new GLImage("");
  h.s.images.assign(file_max_images, placeholder);
  EXPECT_EQ(h.s.addImage("one_more.png", false), -1);
  EXPECT_EQ(h.s.images.size(), static_cast<size_t>(file_max_images));
  h.s.images.assign(1, placeholder);  // the scene deletes it once
  EXPECT_EQ(h.host.refusals, std::vector<std::string>{too_many_images_message});
}

}  // namespace
