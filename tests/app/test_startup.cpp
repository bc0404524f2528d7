// Start-up in process: the argument list, the first scene and its errors.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/scene_files.h"
#include "app/startup.h"
#include "app_fixture.h"
#include "model/base_object.h"
#include "support/temp_folder.h"

namespace {

void expectDefaultScene() {
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->width, 2048);
  EXPECT_EQ(scene->height, 1234);
  EXPECT_EQ(scene->cameraWidth, 2048);
  EXPECT_EQ(scene->cameraHeight, 1234);
  EXPECT_EQ(scene->fileName, default_scene_file_name);
  ASSERT_EQ(scene->levels.size(), 4u);
  const int kinds[] = {level_kind_camera, level_kind_cleanup, level_kind_pencil,
                       level_kind_image};
  for (int i = 0; i < 4; i++) EXPECT_EQ(scene->levels[i]->kind, kinds[i]) << "level " << i;
}

std::string writeFile(const char* name, const char* text) {
  std::FILE* f = std::fopen(name, "wb");
  if (f) {
    std::fputs(text, f);
    std::fclose(f);
  }
  return name;
}

}  // namespace

TEST(PrepareArgs, DropsOnlyTheDesktopLaunchMarker) {
  struct Case {
    std::vector<std::string> given, want;
    bool desktop;
  };
  const Case cases[] = {
      {{"zv"}, {"zv"}, false},
      {{"zv", "-psn_0_1234"}, {"zv"}, true},
      {{"zv", "-psn_0_1234", "a.zvs"}, {"zv"}, true},
      {{"zv", "a.zvs", "-psn_0_1"}, {"zv", "a.zvs", "-psn_0_1"}, false},
      {{"zv", "a.zvs", "b.zvs"}, {"zv", "a.zvs", "b.zvs"}, false},
  };
  for (const Case& c : cases) {
    PreparedArgs got = prepareArgs(c.given);
    EXPECT_EQ(got.args, c.want);
    EXPECT_EQ(got.desktopLaunch, c.desktop);
  }
}

TEST(StartUp, WithoutAFileMakesTheDefaultSceneQuietly) {
  startToolkit();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"zv"}, prepareArgs({"zv", "-psn_0_1234"}).args}) {
    UiGuard guard;
    EXPECT_FALSE(startUp(args));
    EXPECT_TRUE(guard.ui.boxes.empty());
    expectDefaultScene();
  }
}

TEST(StartUp, AFileThatCannotBeOpenedGivesOneErrorBoxThenTheDefaultScene) {
  startToolkit();
  // The box names the file and the reason, with its line where there is one.
  struct Case {
    std::string path;
    const char* detail;
  };
  const Case cases[] = {
      {"no_such_scene.zvs", "\"no_such_scene.zvs\": No such file or directory."},
      {writeFile("empty.zvs", ""), "\"empty.zvs\": Ill formated *.zvs file."},
      {writeFile("wrong_header.zvs", "ZV_SCENE_TYPE 7\n"),
       "\"wrong_header.zvs\", line 1: Unsupported scene file type."},
      {writeFile("cut_header.zvs", "ZV_SCENE_TYPE 8\nSCENE_SIZE 640 480\nCAMERA_SIZE x 480\n"),
       "\"cut_header.zvs\", line 3: Ill formated *.zvs file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    UiGuard guard;
    EXPECT_FALSE(startUp({"zv", c.path, "ignored.zvs"}));
    ASSERT_EQ(guard.ui.boxes.size(), 1u);
    EXPECT_EQ(guard.ui.boxes[0].title, "Error");
    EXPECT_EQ(guard.ui.boxes[0].text, "Error in opening scene file.\n" + std::string(c.detail));
    expectDefaultScene();
  }
}

// A folder, FIFO or device on the command line: the box gives the opener's
// reason (it used to say "No such file or directory").
TEST(StartUp, APathThatIsNoPlainFileIsRefusedWithItsReason) {
  startToolkit();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string fifo = folder.file("pipe.zvs");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder.path(), fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    UiGuard guard;
    EXPECT_FALSE(startUp({"zv", path}));
    ASSERT_EQ(guard.ui.boxes.size(), 1u);
    EXPECT_EQ(guard.ui.boxes[0].text,
              "Error in opening scene file.\n\"" + path + "\": it is not a regular file.");
    expectDefaultScene();
  }
}

TEST(StartUp, OpensTheFirstArgumentAndIgnoresTheRest) {
  startToolkit();
  {
    Scene saved;
    saved.newScene(700, 500, 600, 400);
    ASSERT_EQ(saved.save("start_scene.zvs"), 1);
  }
  UiGuard guard;
  EXPECT_TRUE(startUp({"zv", "start_scene.zvs", "no_such_scene.zvs"}));
  EXPECT_TRUE(guard.ui.boxes.empty());
  EXPECT_EQ(scene->width, 700);
  EXPECT_EQ(scene->height, 500);
  EXPECT_EQ(scene->cameraWidth, 600);
  EXPECT_EQ(scene->levels.size(), 4u);
  startUp({"zv"});
}

TEST(SceneFileName, EndsInOneLowerCaseExtension) {
  struct Case {
    const char* chosen;
    const char* want;
  };
  const Case cases[] = {
      {"a.ZVS", "a.zvs"},         {"a", "a.zvs"},           {"a.zvs", "a.zvs"},
      {"a.zvs.zvs", "a.zvs.zvs"}, {"dir/walk.Zvs", "dir/walk.zvs"}, {"a.zv", "a.zv.zvs"},
  };
  for (const Case& c : cases) EXPECT_EQ(sceneFileName(c.chosen), c.want) << c.chosen;
}
