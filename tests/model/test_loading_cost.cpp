// Small scene files that announce far more than they hold: empty slots by the
// million, counts the rest of the file cannot fill, numbers near the largest
// double, long picture lists, paths that are no plain files. Each is loaded
// or refused in a child process within 0.5 s of CPU time and 64 MB of memory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "model/levels.h"
#include "model/scene.h"
#include "support/fake_model_host.h"
#include "support/level_files.h"
#include "support/run_cost.h"
#include "support/temp_folder.h"

using namespace levelfiles;

namespace {

constexpr double max_cpu_seconds = 0.5;
constexpr double max_growth_mb = 64.0;

std::string sceneHeader(int levels, int images) {
  return "ZV_SCENE_TYPE 8\nBBOX 2048 1234\nCAMERA 2048.000000 1234.000000\nDRAW_TOL 1.000000\n"
         "SELECTION_TOL 4.000000\nNUM_OBJECTS " + std::to_string(levels) + "\nNUM_IMAGES " +
         std::to_string(images) + "\n24.000000\n";
}

// One clean-up key frame; its body lines after the key head are given whole.
std::string cleanupKey(int key, const std::string& body) {
  return std::to_string(key) + " 0\n" + body;
}

const std::string plain_skeleton = "NUM_BONE_POINTS 0 0\nNUM_BONES 0 0\nNUM_PATHS 0\n";
const std::string root_tree = "\nc\n4194304 0\nNULL\nNULL\n\n";

// A scene of one clean-up level with `keys` key frames of the same body.
std::string cleanupScene(int keys, const std::string& body) {
  std::string text = sceneHeader(1, 0) + "TYPE 2 0\nNAME C\nATTS 0\nNUM_COLORS 0\n10000 100000 " +
                     std::to_string(keys) + " ";
  for (int k = 0; k < keys; k++) text += std::to_string(100000 + k) + " ";
  text += "\nNUM_KEY_FRAMES " + std::to_string(keys) + "\n";
  for (int k = 0; k < keys; k++) text += cleanupKey(k, body);
  return text + "\n";
}

std::string pictureScene(int count) {
  std::string text = sceneHeader(0, count);
  for (int i = 0; i < count; i++) text += "pictures/p" + std::to_string(i) + ".png\n";
  return text;
}

struct Case {
  const char* name;
  std::string text;
  int loads;  // 1: loads, 0: refused
  int line;   // the line a refusal names (0: not checked)
};

std::vector<Case> costlyFiles() {
  const std::string oneCurveHead = "NUM_CURVES 1 1\n0 0 0 0 0 255 0 0 ";
  return {
      // 455 MB and 2.3 s before: a layer node was made for every empty slot.
      {"a million empty region slots, no layer tree",
       cleanupScene(1, plain_skeleton + "NUM_CURVES 0 0\nNUM_REGIONS 0 1000000\n\nNULL\n\n"), 1,
       0},
      {"eight frames of a million empty region slots",
       cleanupScene(8, plain_skeleton + "NUM_CURVES 0 0\nNUM_REGIONS 0 1000000\n" + root_tree), 0,
       32},
      // 1.55 GB for 100 KB before.
      {"100,000 empty joint slots in each of 800 keys",
       cleanupScene(800, "NUM_BONE_POINTS 0 100000\nNUM_BONES 0 0\nNUM_PATHS 0\nNUM_CURVES 0 0\n"
                         "NUM_REGIONS 0 0\n" + root_tree),
       0, 0},
      {"a million curve slots without their draw-order numbers",
       cleanupScene(1, plain_skeleton + "NUM_CURVES 0 1000000\nNUM_REGIONS 0 0\n" + root_tree), 0,
       19},
      {"a curve of a million knots in a few bytes",
       cleanupScene(1, plain_skeleton + oneCurveHead + "1000000\n1 2 2 0 0 0 255\n0 0 0 0\n"), 0,
       20},
      {"a motion path of a million knots",
       cleanupScene(1, "NUM_BONE_POINTS 1 1\nNUM_BONES 0 0\n0 1 2 0\nNUM_PATHS 1\n0 1000000\n"), 0,
       20},
      {"ten million timeline entries announced",
       sceneHeader(1, 0) + "TYPE 1 0\nNAME CAM\nATTS 0\n10000 100000 10000000 100000\n", 0, 12},
      {"a million pencil points announced",
       sceneHeader(1, 0) + "TYPE 3 0\nNAME RUFF\nATTS 0\n10000 100000 1 100000 \n"
                           "NUM_KEY_FRAMES 1\n0 0\n0 1000000\n\n1.00 2.00 0.50\n",
       0, 15},
      {"a million pictures announced", sceneHeader(0, 1000000) + "a.png\n", 0, 7},
      // Loaded, then drawing it crashed the tessellator.
      {"a control point at 1e308",
       cleanupScene(1, plain_skeleton + oneCurveHead + "7\n1 2 2 0 0 0 255\n0 0 0 1 2 3 3\n"
                                                      "1e308 0 0 1 2\n1 1 0 1 2\n2 0 0 1 2\n"
                                                      "3 3 0 1 2\n3 0 0 1 2\n0\n\n0 "
                                                      "NUM_REGIONS 0 0\n" + root_tree),
       0, 23},
      {"a width of 1e200",
       cleanupScene(1, plain_skeleton + oneCurveHead + "6\n1 1e200 2 0 0 0 255\n0 0 0 1 1 1\n" +
                           "0 0 0 1 2\n1 0 0 1 2\n2 0 0 1 2\n3 0 0 1 2\n0\n\n0 "
                           "NUM_REGIONS 0 0\n" + root_tree),
       0, 21},
      // 3.5 s before: every picture appended rescanned all loaded ones.
      {"30,000 picture lines", pictureScene(30000), 1, 0},
  };
}

class LoadingCost : public ::testing::Test {
protected:
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};
  TempFolder folder;

  RunCost loadInChild(const std::string& path) {
    return measureInChild([&] {
      Scene scene;
      return scene.load(path.c_str());
    });
  }
};

}  // namespace

TEST_F(LoadingCost, CostlyFilesLoadOrAreRefusedCheaply) {
  for (const Case& c : costlyFiles()) {
    SCOPED_TRACE(c.name);
    std::string path = folder.file("costly.zvs");
    writeFile(path, c.text);
    RunCost cost = loadInChild(path);
    std::printf("%-48s %7zu bytes: %s\n", c.name, c.text.size(), costText(cost).c_str());
    ASSERT_TRUE(cost.finished) << costText(cost);
    EXPECT_EQ(cost.result, c.loads);
    EXPECT_LE(cost.cpuSeconds, max_cpu_seconds);
    EXPECT_LE(cost.peakGrowthMB, max_growth_mb);
    if (c.line == 0) continue;
    Scene scene;
    testing::internal::CaptureStdout();
    scene.load(path.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error found on line " + std::to_string(c.line) + ","), std::string::npos)
        << out;
  }
}

// Empty slots are kept (their ids stay) but get no layer node: the frame's
// tree holds its root only.
TEST_F(LoadingCost, EmptySlotsGetNoLayerNodes) {
  std::string path = folder.file("slots.zvs");
  writeFile(path, cleanupScene(1, plain_skeleton +
                                      "NUM_CURVES 0 3\n-1 -1 -1 NUM_REGIONS 0 1000\n\nNULL\n\n"));
  Scene scene;
  ASSERT_EQ(scene.load(path.c_str()), 1);
  auto* frame = dynamic_cast<ZVCharacterFrame*>(scene.levels[0]->getKeyFrame(0));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->getNumRegionSlots(), 1000);
  EXPECT_EQ(frame->getNumCurveSlots(), 3);
  ASSERT_TRUE(frame->layers.getRoot());
  EXPECT_EQ(frame->layers.getRoot()->firstChild, nullptr);
  EXPECT_EQ(frame->layers.numLayers, 0);
}

// A scene path naming a FIFO (an open used to wait for a writer for ever), a
// device that never ends, or a folder is refused at once.
TEST_F(LoadingCost, ScenePathsThatAreNoPlainFilesAreRefusedAtOnce) {
  std::string fifo = folder.file("pipe.zvs");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), folder.path()}) {
    SCOPED_TRACE(path);
    RunCost cost = loadInChild(path);
    ASSERT_TRUE(cost.finished) << costText(cost);
    EXPECT_EQ(cost.result, 0);
    EXPECT_LE(cost.cpuSeconds, max_cpu_seconds);
    EXPECT_LE(cost.peakGrowthMB, max_growth_mb);
  }
}
