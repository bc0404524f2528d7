// Scene files: the exact lines of a new scene, a rich scene that saves, loads
// and saves to the same bytes, and loads of damaged files that fail without
// touching the open scene or the user's tolerances.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <random>

#include "model/image_buffer.h"
#include "model/scene.h"
#include "support/comma_locale.h"
#include "support/hosted_scene.h"
#include "support/level_files.h"
#include "support/temp_folder.h"

using namespace levelfiles;

namespace {

class SceneFile : public ::testing::Test, protected HostedScene {
protected:
  TempFolder folder;

  // The scene's file text (saved to a file of that name in the folder).
  std::string saved(Scene& scene, const std::string& name = "scene.zvs") {
    std::string path = folder.file(name);
    if (!scene.save(path.c_str())) return "<failed>";
    return readFile(path);
  }
  // Loads text through a file into scene; its result.
  int load(Scene& scene, const std::string& text, const std::string& name = "in.zvs") {
    std::string path = folder.file(name);
    writeFile(path, text);
    return scene.load(path.c_str());
  }
};

const char* const new_scene_text =
    "ZV_SCENE_TYPE 8\nBBOX 2048 1234\nCAMERA 2048.000000 1234.000000\nDRAW_TOL 1.000000\n"
    "SELECTION_TOL 4.000000\nNUM_OBJECTS 4\nNUM_IMAGES 0\n24.000000\n"
    "TYPE 1 0\nNAME CAMERA\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n"
    "1024.000000 617.000000 0.000000 1.000000\n"
    "TYPE 2 0\nNAME CLEAN_UP\nATTS 0\nNUM_COLORS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n"
    "0 0\nNUM_BONE_POINTS 0 0\nNUM_BONES 0 0\nNUM_PATHS 0\nNUM_CURVES 0 0\nNUM_REGIONS 0 0\n"
    "\nclean_up_1\n4194304 0\nNULL\nNULL\n\n\n"
    "TYPE 3 0\nNAME RUFF\nATTS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n0 0\n\n\n"
    "TYPE 4 0\nNAME BACKGROUND\nATTS 0\n10000 100000 0 \nNUM_KEY_FRAMES 0\n\n";

// Every level kind, a second pencil level, and pictures with a UTF-8 path and
// a path listed twice (all missing here: each keeps its line's id).
void makeRichScene(Scene& s) {
  s.clearAll();
  s.width = 800;
  s.height = 600;
  s.cameraWidth = 640.0;
  s.cameraHeight = 480.5;
  s.fps = 12.5;
  for (const char* path : {"pictures/bg.png", "pictures/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.png",
                           "pictures/bg.png"})
    s.appendImage(path);
  ZVBaseObject* levels[] = {makeCameraLevel(0), makeCleanupLevel(1), makePencilLevel(2),
                            makeImageLevel(3), makePencilLevel(4)};
  for (ZVBaseObject* level : levels) s.levels.push_back(level);
  s.update(1);
}

// Content of two scenes as the file stores it; empty when equal.
std::string sceneDifference(Scene& a, Scene& b) {
  if (a.width != b.width || a.height != b.height) return "size";
  if (a.cameraWidth != b.cameraWidth || a.cameraHeight != b.cameraHeight) return "camera";
  if (a.fps != b.fps) return "fps";
  if (a.images.size() != b.images.size()) return "image count";
  for (size_t i = 0; i < a.images.size(); i++)
    if (a.images[i]->name != b.images[i]->name) return "image " + std::to_string(i);
  if (a.levels.size() != b.levels.size()) return "level count";
  for (size_t i = 0; i < a.levels.size(); i++) {
    std::string d = levelDifference(a.levels[i], b.levels[i]);
    if (!d.empty()) return "level " + std::to_string(i) + ": " + d;
  }
  return "";
}

}  // namespace

TEST_F(SceneFile, NewSceneWritesTheFormatsLines) {
  s.newScene(2048, 1234, 2048, 1234);
  EXPECT_EQ(saved(s), new_scene_text);
  EXPECT_EQ(s.fileName, folder.file("scene.zvs"));
}

TEST_F(SceneFile, RichSceneLoadsAsSavedAndSavesTheSameBytes) {
  makeRichScene(s);
  const std::string first = saved(s, "first.zvs");
  ASSERT_NE(first, "<failed>");
  EXPECT_NE(first.find("\npictures/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.png\n"), std::string::npos);

  Scene one, two;
  host.clearCalls();
  ASSERT_EQ(one.load(folder.file("first.zvs").c_str()), 1);
  const std::string second = saved(one, "second.zvs");
  ASSERT_EQ(two.load(folder.file("second.zvs").c_str()), 1);
  EXPECT_EQ(saved(two, "third.zvs"), second);
  EXPECT_EQ(sceneDifference(one, two), "");
  // Loading stretches the motion paths to the next keys; everything else is
  // as the first scene held it.
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(levelDifference(s.levels[i], one.levels[i]), "") << i;
  EXPECT_EQ(one.images[2]->name, "pictures/bg.png") << "one picture per line, no merging";
  EXPECT_EQ(static_cast<ZVRasterFrame*>(one.levels[3]->keyFrames[1])->imageId, 2);
  // The last pencil level is current, the position 0, every level has an undo ring.
  ASSERT_TRUE(one.currObject);
  EXPECT_EQ(one.currObject->id, 4);
  EXPECT_EQ(one.dstPos, 0);
  for (ZVBaseObject* level : one.levels) EXPECT_TRUE(level->undo);
}

TEST_F(SceneFile, LoadReportsProgressAndTakesTheFilesTolerances) {
  makeRichScene(s);
  host.lineToleranceValue = 2.5;
  host.selectionToleranceValue = 7.25;
  const std::string text = saved(s);
  host.lineToleranceValue = 1.0;
  host.selectionToleranceValue = 4.0;
  host.clearCalls();
  Scene other;
  ASSERT_EQ(load(other, text), 1);
  EXPECT_EQ(host.lineToleranceValue, 2.5);
  EXPECT_EQ(host.selectionToleranceValue, 7.25);
  EXPECT_EQ(host.progress,
            (std::vector<std::string>{"Loading Progress | Loading scene file... | 8",
                                      "0 | Loading image \"pictures/bg.png\"",
                                      "1 | Loading image \"pictures/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.png\"",
                                      "2 | Loading image \"pictures/bg.png\"", "3 | Adding level 1",
                                      "4 | Adding level 2", "5 | Adding level 3",
                                      "6 | Adding level 4", "7 | Adding level 5"}));
  EXPECT_EQ(host.count("progDlgStop"), 1);
}

// Every way a file can be damaged: the load fails with a message naming the
// line, and neither the open scene nor the user's tolerances change.
TEST_F(SceneFile, DamagedFilesFailAndLeaveTheSceneUntouched) {
  makeRichScene(s);
  const std::string good = saved(s, "good.zvs");
  s.newScene(1024, 512, 1024, 512);
  static_cast<ZVCameraFrame*>(s.levels[0]->keyFrames[0])->zoom = 3.0;
  host.lineToleranceValue = 1.5;
  host.selectionToleranceValue = 6.0;
  const std::string before = saved(s, "before.zvs");
  const std::string name = s.fileName;

  std::vector<std::pair<std::string, std::string>> cases;
  // Cut after every line but the last ones (blank lines end the file).
  std::vector<std::string> lines;
  for (size_t at = 0, next; at < good.size(); at = next + 1) {
    next = good.find('\n', at);
    lines.push_back(good.substr(at, next - at));
  }
  size_t last = lines.size();
  while (last > 0 && lines[last - 1].find_first_not_of(' ') == std::string::npos) last--;
  std::string prefix;
  for (size_t n = 0; n < last; n++) {
    cases.push_back({"cut after line " + std::to_string(n), prefix});
    prefix += lines[n] + "\n";
  }
  // Every count of the header and the levels: -1, the largest int, a word.
  for (const char* keyword : {"BBOX ", "NUM_OBJECTS ", "NUM_IMAGES ", "NUM_KEY_FRAMES ",
                              "NUM_CURVES ", "NUM_REGIONS ", "NUM_COLORS ", "NUM_BONES ",
                              "NUM_BONE_POINTS ", "NUM_PATHS "}) {
    size_t at = good.find(keyword) + std::strlen(keyword);
    size_t end = good.find_first_of(" \n", at);
    for (const char* bad : {"-1", "2147483647", "lots"})
      cases.push_back({std::string(keyword) + bad,
                       good.substr(0, at) + bad + good.substr(end)});
  }
  std::mt19937 random(7);
  std::string binary(4096, '\0');
  for (char& b : binary) b = static_cast<char>(random());
  cases.push_back({"binary", binary});
  cases.push_back({"binary after the header", good.substr(0, good.find("NUM_OBJECTS")) + binary});
  cases.push_back({"format 7", "ZV_SCENE_TYPE 7\n" + good.substr(good.find('\n') + 1)});
  cases.push_back({"not a scene", "TYPE 1 0\n"});
  cases.push_back({"unknown level kind", [&] {
                     std::string t = good;
                     size_t at = t.find("TYPE 3 0");
                     return t.replace(at, 8, "TYPE 9 0");
                   }()});
  cases.push_back({"fps 0", [&] {
                     std::string t = good;
                     size_t at = t.find("\n12.500000\n");
                     return t.replace(at, 11, "\n0.000000\n");
                   }()});

  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    testing::internal::CaptureStdout();
    EXPECT_EQ(load(s, text), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error found on line "), std::string::npos);
    EXPECT_EQ(saved(s, "after.zvs"), before);
    EXPECT_EQ(s.fileName, folder.file("after.zvs"));
    s.fileName = name;
    EXPECT_EQ(host.lineToleranceValue, 1.5);
    EXPECT_EQ(host.selectionToleranceValue, 6.0);
  }
}

TEST_F(SceneFile, HeaderMessagesNameTheLine) {
  auto edited = [](const std::string& from, const std::string& to) {
    std::string text = new_scene_text;
    return text.replace(text.find(from), from.size(), to);
  };
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty", "", "Ill formated *.zvs file.\nError found on line 0, of "},
      {"format 7", "ZV_SCENE_TYPE 7\n", "Unsupported scene file type.\nError found on line 1, of "},
      {"another file", "TYPE 1 0\n", "Unsupported scene file type.\nError found on line 1, of "},
      {"cut in a level", std::string(new_scene_text).substr(0, 260),
       "Ill formated *.zvs file.\nError found on line 16, of "},
      // A value out of range names its own line, not where reading stopped.
      {"camera width 0", edited("CAMERA 2048.000000", "CAMERA 0"),
       "Ill formated *.zvs file.\nError found on line 3, of "},
      {"negative tolerance", edited("SELECTION_TOL 4.000000", "SELECTION_TOL -4"),
       "Ill formated *.zvs file.\nError found on line 5, of "},
      {"frame rate 0", edited("24.000000", "0"),
       "Ill formated *.zvs file.\nError found on line 8, of "},
      {"camera centre near the largest double", edited("1024.000000 617", "1e308 617"),
       "Ill formated *.zvs file.\nError found on line 15, of "},
      {"more levels than the file holds", edited("NUM_OBJECTS 4", "NUM_OBJECTS 90"),
       "Ill formated *.zvs file.\nError found on line 6, of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    EXPECT_EQ(load(s, c.text), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message + folder.file("in.zvs") + "\n");
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.load(folder.file("missing.zvs").c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: Could not open file " + folder.file("missing.zvs") + "\n");
}

// A camera or frame rate too small for six decimals is saved as the smallest
// the file holds, so that the file still loads.
TEST_F(SceneFile, TinyPositiveValuesStayLoadable) {
  s.newScene(64, 64, 64, 64);
  s.cameraWidth = 1e-9;
  s.fps = 1e-8;
  std::string text = saved(s);
  EXPECT_NE(text.find("CAMERA 0.000001 64.000000\n"), std::string::npos);
  Scene other;
  ASSERT_EQ(load(other, text), 1);
  EXPECT_EQ(other.fps, 1e-6);
}

// The player and the time base take 0.1 to 1000 fps, but a file may hold
// another rate (an old or hand-made file): it loads as it is, and is saved
// back unchanged; only where it is shown or played is it brought into range.
TEST_F(SceneFile, RatesOutsideThePlayedRangeLoadAndSaveBackUnchanged) {
  for (double fps : {0.0005, 0.05, 5000.0, 1e9}) {
    SCOPED_TRACE(fps);
    s.newScene(64, 64, 64, 64);
    s.fps = fps;
    const std::string text = saved(s);
    Scene other;
    ASSERT_EQ(load(other, text), 1);
    EXPECT_EQ(other.fps, fps);
    EXPECT_EQ(saved(other, "again.zvs"), text);
  }
}

TEST_F(SceneFile, ImageIdsFollowThePathLines) {
  // Three path lines, two of them missing files: ids 0, 1, 2 stay; an image
  // key naming 5 shows none.
  const std::string text =
      "ZV_SCENE_TYPE 8\nBBOX 100 100\nCAMERA 100.0 100.0\nDRAW_TOL 1.0\nSELECTION_TOL 4.0\n"
      "NUM_OBJECTS 1\nNUM_IMAGES 3\n24.0\nmissing_a.png\nmissing_b.png\n  spaced name.png\n"
      "TYPE 4 0\nNAME BG\nATTS 0\n10000 100000 2 100000 100001 \nNUM_KEY_FRAMES 2\n"
      "0 0\n2\n1.0 2.0 1.0 1.0 0.0\n1 0\n5\n1.0 2.0 1.0 1.0 0.0\n\n";
  ASSERT_EQ(load(s, text), 1);
  ASSERT_EQ(s.images.size(), 3u);
  EXPECT_EQ(s.images[1]->name, "missing_b.png");
  EXPECT_EQ(s.images[2]->name, "  spaced name.png");
  EXPECT_EQ(static_cast<ZVRasterFrame*>(s.levels[0]->keyFrames[0])->imageId, 2);
  EXPECT_EQ(static_cast<ZVRasterFrame*>(s.levels[0]->keyFrames[1])->imageId, -1);
}

TEST_F(SceneFile, FailedSaveLeavesTheOldFile) {
  s.newScene(2048, 1234, 2048, 1234);
  const std::string path = folder.file("scene.zvs");
  ASSERT_EQ(s.save(path.c_str()), 1);
  const std::string old = readFile(path);

  s.images.push_back(nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.save(path.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR in ZVObject::save().Null image found in image vector\n)");
  s.images.pop_back();
  s.levels[0]->keyFrames.push_back(nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.save(path.c_str()), 0);
  testing::internal::GetCapturedStdout();
  s.levels[0]->keyFrames.pop_back();
  EXPECT_EQ(readFile(path), old);

  const std::string nowhere = folder.file("no/such/folder/scene.zvs");
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.save(nowhere.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Could not open file " + nowhere + "\n");
  EXPECT_EQ(s.fileName, nowhere);
}

// Under a locale whose decimal point is a comma (German, made for the test
// when the system has none), files still use '.' and read back.
TEST_F(SceneFile, NumbersUseThePointWhateverTheLocale) {
  std::string kept = std::setlocale(LC_NUMERIC, nullptr);
  std::string whyNot;
  if (!useCommaLocale(&whyNot)) GTEST_SKIP() << whyNot;
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  EXPECT_STREQ(printed, "1,5") << "the locale in force writes a comma";

  makeRichScene(s);
  std::string text = saved(s);
  Scene other;
  int loaded = load(other, text);
  std::setlocale(LC_NUMERIC, kept.c_str());
  EXPECT_NE(text.find("CAMERA 640.000000 480.500000\n"), std::string::npos);
  EXPECT_NE(text.find("\n12.500000\n"), std::string::npos);
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(other.cameraHeight, 480.5);
  EXPECT_EQ(levelDifference(s.levels[0], other.levels[0]), "");
}
