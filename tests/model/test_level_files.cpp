// Level files: each kind's block written and read back, the exact lines of the
// format, and loaders that refuse damaged or hostile input cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#include "model/levels.h"
#include "support/fake_model_host.h"
#include "support/level_files.h"
#include "support/temp_folder.h"

using namespace levelfiles;

namespace {

struct KindCase {
  const char* name;
  std::function<ZVBaseObject*(int)> make;
};

const std::vector<KindCase>& kindCases() {
  static const std::vector<KindCase> cases = {
      {"camera", [](int id) -> ZVBaseObject* { return makeCameraLevel(id); }},
      {"clean-up", [](int id) -> ZVBaseObject* { return makeCleanupLevel(id); }},
      {"pencil", [](int id) -> ZVBaseObject* { return makePencilLevel(id); }},
      {"image", [](int id) -> ZVBaseObject* { return makeImageLevel(id); }},
  };
  return cases;
}

// A scene of 2048 x 1234 with three images (placeholders: no decoder here).
class LevelFiles : public ::testing::Test {
protected:
  FakeModelHost host;
  ModelHostGuard guard{&host};
  TempFolder folder;

  void SetUp() override {
    for (const char* path : {"a.png", "b.png", "c.png"}) host.addImage(path, false);
  }
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool isBlankLine(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

// ---- Round trips ------------------------------------------------------------------

TEST_F(LevelFiles, EveryKindLoadsAsSavedAndSavesTheSameBytes) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ZVBaseObject> level(c.make(1));
    std::string path = folder.file(std::string(c.name) + ".zvl");
    ASSERT_EQ(level->save(path.c_str()), 1);
    std::string saved = readFile(path);
    ASSERT_EQ(saved, blockText(*level));

    int line = 0;
    std::unique_ptr<ZVBaseObject> loaded(readBlock(saved, 7, &line));
    ASSERT_TRUE(loaded) << "stopped at line " << line;
    EXPECT_EQ(loaded->id, 7);
    EXPECT_EQ(levelDifference(level.get(), loaded.get()), "");
    EXPECT_EQ(blockText(*loaded), saved);
  }
}

TEST_F(LevelFiles, LoadFptrReadsItsOwnKindAndRefusesAnother) {
  for (const KindCase& own : kindCases()) {
    for (const KindCase& other : kindCases()) {
      SCOPED_TRACE(std::string(own.name) + " reading " + other.name);
      std::unique_ptr<ZVBaseObject> level(own.make(1));
      std::unique_ptr<ZVBaseObject> source(other.make(2));
      std::string text = blockText(*source);
      FILE* f = fmemopen(text.data(), text.size(), "r");
      int result = level->loadFptr(f);
      std::fclose(f);
      if (own.name == other.name) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(levelDifference(level.get(), source.get()), "");
      } else {
        EXPECT_EQ(result, 0);
      }
    }
  }
}

// ---- The exact lines ----------------------------------------------------------------

TEST_F(LevelFiles, NewLevelsWriteTheFormatsLines) {
  ZVCameraObject camera(0);
  EXPECT_EQ(blockText(camera),
            "TYPE 1 0\nNAME CAMERA\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n"
            "0 0\n1024.000000 617.000000 0.000000 1.000000\n");
  ZVRasterObject image(3);
  EXPECT_EQ(blockText(image),
            "TYPE 4 0\nNAME BACKGROUND\nATTS 0\n10000 100000 0 \nNUM_KEY_FRAMES 0\n\n");
  ZVPencilObject pencil(2);
  EXPECT_EQ(blockText(pencil),
            "TYPE 3 0\nNAME RUFF\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n"
            "0 0\n0 0\n\n\n");
  ZVCharacterObject cleanup(1);
  EXPECT_EQ(blockText(cleanup),
            "TYPE 2 0\nNAME CLEAN_UP\nATTS 0\nNUM_COLORS 0\n10000 100000 1 100000 \n"
            "NUM_KEY_FRAMES 1\n0 0\nNUM_BONE_POINTS 0 0\nNUM_BONES 0 0\nNUM_PATHS 0\n"
            "NUM_CURVES 0 0\nNUM_REGIONS 0 0\n\nclean_up_1\n4194304 0\nNULL\nNULL\n\n\n");
}

TEST_F(LevelFiles, CleanupBlockWritesSlotsNumbersRigAndTree) {
  std::unique_ptr<ZVCharacterObject> level(makeCleanupLevel(1));
  std::string text = blockText(*level);
  // Curves in 4 of 6 slots, each line carrying its slot; the six numbers run
  // on into the regions' line.
  EXPECT_NE(text.find("NUM_CURVES 4 6\n0 0 10 20 31 255 -1 1 8\n"), std::string::npos);
  EXPECT_NE(text.find("\n3 65536 40 20 34 255 8 4 11\n"), std::string::npos) << "hidden, slot 3";
  EXPECT_NE(text.find("\n0 -1 -2 1 -1 2 NUM_REGIONS 2 3\n"), std::string::npos);
  EXPECT_NE(text.find("NUM_BONE_POINTS 3 4\nNUM_BONES 2 3\n0 100.000000 100.000000 0.000000\n"
                      "1 150.250000 120.500000 0.000000\n3 210.000000 90.750000 1.500000\n"
                      "0 0 1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 1\n"),
            std::string::npos);
  EXPECT_NE(text.find("NUM_PATHS 2\n0 6\n"), std::string::npos);
  EXPECT_NE(text.find("2 131072 0 128 255 64 5 1\n3 \n"), std::string::npos);
  EXPECT_NE(text.find("\nwalk_cycle\n4194304 0\narm\n4194304 1\nhand\n4194304 0\nfinger\n"
                      "8 5\nNULL\nNULL\nNULL\nshape_1\n32 0\nNULL\nshape_3\n32 2\nNULL\n"
                      "NULL\nNULL\n"),
            std::string::npos);
}

// The ten lines of a root with a curve node and a region node.
TEST_F(LevelFiles, LayerTreeLinesAndSafeNames) {
  ZVCharacterObject level(2);
  LayerNode* root = node(layer_group, 0, 2, "clean_up_2");
  root->firstChild = node(kind_curves | flag_selected | flag_highlighted, 1, 2, "l2");
  root->firstChild->next = node(kind_regions, 0, 2, "shape_1");
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  level.writeLayerNodesRec(f, root);
  std::fclose(f);
  delete root;
  EXPECT_EQ(std::string(data, size),
            "clean_up_2\n4194304 0\nl2\n49160 1\nNULL\nshape_1\n32 0\nNULL\nNULL\nNULL\n");

  f = fmemopen(data, size, "r");
  LayerNode* read = level.readLayerNodesRec(f);
  std::fclose(f);
  std::free(data);
  ASSERT_TRUE(read);
  EXPECT_STREQ(read->name, "clean_up_2");
  ASSERT_TRUE(read->firstChild && read->firstChild->next);
  EXPECT_EQ(read->firstChild->flags, kind_curves) << "selection and highlight are not kept";
  EXPECT_EQ(read->firstChild->index, 1);
  EXPECT_EQ(read->firstChild->levelId, 2);
  EXPECT_STREQ(read->firstChild->next->name, "shape_1");
  EXPECT_FALSE(read->next);
  delete read;

  // A blank becomes '_' in the file and in memory; the word that ends a chain
  // and an empty name are written so that they read back as names.
  struct NameCase {
    const char* name;
    const char* stored;
  } cases[] = {{"left arm", "left_arm"}, {"NULL", "NULL_"}, {"", "_"}, {"a-b.c", "a_b_c"}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayerNode* n = node(layer_group, 0, 2, c.name);
    n->firstChild = node(kind_curves, 3, 2, "inner");
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    level.writeLayerNodesRec(out, n);
    std::fclose(out);
    EXPECT_STREQ(n->name, c.stored);
    FILE* in = fmemopen(text, length, "r");
    LayerNode* back = level.readLayerNodesRec(in);
    std::fclose(in);
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->name, c.stored);
    ASSERT_TRUE(back->firstChild);
    EXPECT_EQ(back->firstChild->index, 3);
    delete back;
    delete n;
    std::free(text);
  }
}

// Chains and nesting far beyond what a stack of recursive calls would take.
TEST_F(LevelFiles, LongChainsAndDeepGroupsWithoutRecursion) {
  ZVCharacterObject level(0);
  const int count = 200000;
  LayerNode* first = node(kind_curves, 0, 0, "l1");
  LayerNode* last = first;
  for (int i = 1; i < count; i++) last = last->next = node(kind_curves, i, 0, "l");
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  level.writeLayerNodesRec(f, first);
  std::fclose(f);
  delete first;
  f = fmemopen(data, size, "r");
  LayerNode* read = level.readLayerNodesRec(f);
  std::fclose(f);
  std::free(data);
  int n = 0;
  for (LayerNode* p = read; p; p = p->next) n++;
  EXPECT_EQ(n, count);
  delete read;

  // Groups nested deeper than any user makes: refused, not overflowing.
  std::string deep;
  for (int i = 0; i <= file_max_layer_depth + 1; i++) deep += "g\n4194304 0\n";
  f = fmemopen(deep.data(), deep.size(), "r");
  EXPECT_EQ(level.readLayerNodesRec(f), nullptr);
  std::fclose(f);
}

// ---- Bad input --------------------------------------------------------------------

// Every line of every kind's block cut off: the load fails (a tree or a curve
// cut short included), never crashes, and names a line up to where it
// stopped: there, or earlier at a count that the rest cannot fill.
TEST_F(LevelFiles, TruncationAtEveryLineFails) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ZVBaseObject> level(c.make(1));
    std::vector<std::string> lines = linesOf(blockText(*level));
    size_t lastContent = lines.size();
    while (lastContent > 0 && isBlankLine(lines[lastContent - 1])) lastContent--;
    std::string prefix;
    for (size_t n = 0; n < lastContent; n++) {
      SCOPED_TRACE("after line " + std::to_string(n));
      int line = 0;
      ZVBaseObject* loaded = readBlock(prefix, 1, &line);
      EXPECT_EQ(loaded, nullptr);
      delete loaded;
      EXPECT_GE(line, 1);
      EXPECT_LE(line, static_cast<int>(n) + 1);
      prefix += lines[n] + "\n";
    }
    std::unique_ptr<ZVBaseObject> whole(readBlock(prefix, 1));
    EXPECT_TRUE(whole) << "the block without its trailing blank lines";
  }
}

// Every integer of every block replaced by -1, the largest int and a word: a
// word always fails; whatever still loads saves and loads back the same.
TEST_F(LevelFiles, EveryIntegerReplacedByHostileValues) {
  const char* replacements[] = {"-1", "2147483647", "many"};
  for (const KindCase& c : kindCases()) {
    std::unique_ptr<ZVBaseObject> level(c.make(1));
    std::string text = blockText(*level);
    // Start and length of every token that is an integer.
    std::vector<std::pair<size_t, size_t>> integers;
    for (size_t i = 0; i < text.size();) {
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        i++;
        continue;
      }
      size_t j = i;
      while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) j++;
      std::string token = text.substr(i, j - i);
      if (token.find_first_not_of("-0123456789") == std::string::npos)
        integers.push_back({i, j - i});
      i = j;
    }
    ASSERT_GT(integers.size(), 10u);
    int loadedCount = 0;
    for (const auto& [start, length] : integers) {
      for (const char* bad : replacements) {
        std::string damaged = text;
        damaged.replace(start, length, bad);
        SCOPED_TRACE(std::string(c.name) + ": '" + bad + "' at byte " + std::to_string(start));
        std::unique_ptr<ZVBaseObject> loaded(readBlock(damaged, 1));
        if (std::strcmp(bad, "many") == 0) {
          EXPECT_FALSE(loaded);
          continue;
        }
        if (!loaded) continue;
        loadedCount++;
        std::string again = blockText(*loaded);
        std::unique_ptr<ZVBaseObject> reread(readBlock(again, 1));
        ASSERT_TRUE(reread);
        EXPECT_EQ(blockText(*reread), again);
      }
    }
    // Flags, draw-order numbers and in-between values may take such values.
    EXPECT_GT(loadedCount, 0) << c.name;
  }
}

TEST_F(LevelFiles, RefusesValuesThatWouldMisleadTheModel) {
  const std::string camera =
      "TYPE 1 0\nNAME CAMERA\nATTS 0\n10000 100000 3 100000 5000 100001 \nNUM_KEY_FRAMES 2\n"
      "0 0\n1.000000 2.000000 0.000000 1.000000\n1 524288\n3.0 4.0 5.0 2.0\n";
  std::unique_ptr<ZVBaseObject> good(readBlock(camera, 1));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->keyFrames[1]->flags, 0u) << "the computed flag is cleared on a key";

  auto edit = [&](const std::string& from, const std::string& to) {
    std::string text = camera;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string text;
    int line;  // where the reader stops
  } cases[] = {
      {"kind 7", edit("TYPE 1 0", "TYPE 7 0"), 1},
      {"second number not 0", edit("TYPE 1 0", "TYPE 1 2"), 1},
      {"tween scale 1", edit("10000 100000 3", "1 100000 3"), 4},
      {"tween scale 0", edit("10000 100000 3", "0 100000 3"), 4},
      {"key base at the scale", edit("10000 100000 3", "10000 10000 3"), 4},
      {"timeline count -1", edit("100000 3 100000", "100000 -1 100000"), 4},
      {"timeline count beyond the cap", edit("100000 3 100000", "100000 2147483647 100000"), 4},
      // Refused at the count, before anything is read or allocated for it.
      {"timeline count beyond the file", edit("100000 3 100000", "100000 5000000 100000"), 4},
      {"key count beyond the file", edit("NUM_KEY_FRAMES 2", "NUM_KEY_FRAMES 1000"), 5},
      {"key entry naming no frame", edit("5000 100001", "5000 100002"), 9},
      {"key count huge", edit("NUM_KEY_FRAMES 2", "NUM_KEY_FRAMES 2147483647"), 5},
      {"key count text", edit("NUM_KEY_FRAMES 2", "NUM_KEY_FRAMES two"), 5},
      {"negative key id", edit("1 524288", "-1 524288"), 8},
      {"not a number", edit("3.0 4.0", "nan 4.0"), 9},
      {"infinite", edit("3.0 4.0", "1e999 4.0"), 9},
      // Near the largest double: drawing it overflowed the tessellator.
      {"centre beyond the bound", edit("3.0 4.0", "1e308 4.0"), 9},
      {"centre just beyond the bound", edit("3.0 4.0", "1000000000.5 4.0"), 9},
      {"zoom 0", edit("5.0 2.0", "5.0 0"), 9},
      // Fuzz finding: a zoom the six decimals of a save cannot hold.
      {"zoom below a millionth", edit("5.0 2.0", "5.0 0.0000001"), 9},
      {"comma decimals", edit("3.0 4.0", "3,0 4,0"), 9},
      {"name longer than any token", edit("CAMERA", std::string(5000, 'n')), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int line = 0;
    std::unique_ptr<ZVBaseObject> level(readBlock(c.text, 1, &line));
    EXPECT_FALSE(level);
    EXPECT_EQ(line, c.line);
  }
}

// Fuzz finding: a camera zoomed out further than six decimals hold was saved
// as zoom 0, and the saved file could not be opened again.
TEST_F(LevelFiles, TinyCameraZoomIsSavedAsTheSmallestTheFileHolds) {
  std::unique_ptr<ZVBaseObject> level(readBlock(
      "TYPE 1 0\nNAME CAMERA\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n"
      "1.0 2.0 0.0 1.0\n",
      1));
  ASSERT_TRUE(level);
  static_cast<ZVCameraFrame*>(level->keyFrames[0])->zoom = 1e-10;
  std::string path = folder.file("tiny_zoom.zvl");
  ASSERT_EQ(level->save(path.c_str()), 1);
  std::unique_ptr<ZVBaseObject> again(readBlock(readFile(path), 1));
  ASSERT_TRUE(again);
  EXPECT_EQ(static_cast<ZVCameraFrame*>(again->keyFrames[0])->zoom, 1e-6);
}

TEST_F(LevelFiles, RefusesCleanupIdsOutsideTheirSlots) {
  std::unique_ptr<ZVCharacterObject> level(makeCleanupLevel(1));
  const std::string text = blockText(*level);
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"curve id at the slot count", edit("\n5 0 60 20", "\n6 0 60 20")},
      {"more valid curves than slots", edit("NUM_CURVES 4 6", "NUM_CURVES 7 6")},
      {"slot count beyond the cap", edit("NUM_CURVES 4 6", "NUM_CURVES 4 2147483647")},
      {"joint id beyond its slots", edit("\n3 210.000000", "\n4 210.000000")},
      {"bone id beyond its slots", edit("\n0 0 1.000000 2.000000", "\n3 0 1.000000 2.000000")},
      {"region curve beyond the curve slots", edit("5 1\n3 \n", "5 1\n6 \n")},
      {"region id beyond its slots", edit("\n2 131072 0 128", "\n3 131072 0 128")},
      {"a curve of one knot", edit("255 -1 1 8\n", "255 -1 1 1\n")},
      {"colour byte 256", edit("0 0 10 20 31 255", "0 0 10 20 31 256")},
      {"palette count -1", edit("NUM_COLORS 2", "NUM_COLORS -1")},
      {"tree cut before its end", text.substr(0, text.rfind("NULL"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ZVBaseObject> loaded(readBlock(c.text, 1));
    EXPECT_FALSE(loaded);
  }
}

TEST_F(LevelFiles, BinaryAndScrambledInputFailsCleanly) {
  std::mt19937 random(20261212);
  std::string noise(8192, '\0');
  for (char& b : noise) b = static_cast<char>(random());
  EXPECT_FALSE(std::unique_ptr<ZVBaseObject>(readBlock(noise, 1)));
  std::unique_ptr<ZVCharacterObject> level(makeCleanupLevel(1));
  const std::string text = blockText(*level);
  for (int round = 0; round < 300; round++) {
    std::string damaged = text;
    for (int k = 0; k < 3; k++) damaged[random() % damaged.size()] = static_cast<char>(random());
    std::unique_ptr<ZVBaseObject> loaded(readBlock(damaged, 1));
    if (loaded) {
      EXPECT_NE(blockText(*loaded), "<failed>");
    }
  }
}

// ---- Saving -------------------------------------------------------------------------

TEST_F(LevelFiles, FailedSaveLeavesTheOldFile) {
  std::string path = folder.file("level.zvl");
  std::unique_ptr<ZVCameraObject> level(makeCameraLevel(1));
  ASSERT_EQ(level->save(path.c_str()), 1);
  const std::string old = readFile(path);
  chmod(path.c_str(), 0640);

  // A null entry in the key list cuts the block short: not saved.
  level->keyFrames.push_back(nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(level->save(path.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR in ZVObject::save().Null frame found in frame list\n)");
  level->keyFrames.pop_back();
  EXPECT_EQ(readFile(path), old);

  // A folder that does not exist.
  std::string nowhere = folder.file("missing/level.zvl");
  testing::internal::CaptureStdout();
  EXPECT_EQ(level->save(nowhere.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: Could not open file '" + nowhere + "'\n");

  // A good save replaces the file and keeps its permissions; no temporary
  // file is left beside it.
  static_cast<ZVCameraFrame*>(level->keyFrames[0])->zoom = 3.0;
  ASSERT_EQ(level->save(path.c_str()), 1);
  EXPECT_NE(readFile(path), old);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder.file(""))) {
    (void)entry;
    files++;
  }
  EXPECT_EQ(files, 1);
}

// What the file cannot hold is written so that the block still loads: a
// coordinate that is not a number as 0, a curve or motion path of fewer than
// two knots as an empty slot or no path, region ids outside the curve slots
// left out.
TEST_F(LevelFiles, WriterKeepsEveryBlockLoadable) {
  std::unique_ptr<ZVCharacterObject> level(makeCleanupLevel(1));
  ZVCharacterFrame* a = static_cast<ZVCharacterFrame*>(level->keyFrames[0]);
  a->curves[2]->points[1].x = std::nan("");
  a->curves[5]->setNumKnots(1);
  a->skeleton->joints[3]->path->curve->setNumKnots(-1);
  a->regions[0]->curveIds.push_back(40);
  std::string text = blockText(*level);
  EXPECT_NE(text.find("NUM_CURVES 3 6\n"), std::string::npos);
  EXPECT_NE(text.find("NUM_PATHS 1\n"), std::string::npos);
  EXPECT_NE(text.find("\n0.000000 201.406250 0.750000"), std::string::npos);
  std::unique_ptr<ZVBaseObject> loaded(readBlock(text, 1));
  ASSERT_TRUE(loaded);
  ZVCharacterFrame* b = static_cast<ZVCharacterFrame*>(loaded->keyFrames[0]);
  EXPECT_FALSE(b->curves[5]);
  EXPECT_FALSE(b->skeleton->joints[3]->path);
  EXPECT_EQ(b->regions[0]->curveIds, (std::vector<int>{0, 2}));
  EXPECT_EQ(blockText(*loaded), text);
}
