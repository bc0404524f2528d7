// A scene whose pictures are partly missing, damaged or named in UTF-8, opened
// through the real roads: the File menu's Open in process (boxes counted by
// the scripted dialogs) and the program's command line (boxes written by its
// console services). Each picture that fails is told once, with its reason,
// in one message for the whole load; a picture with a non-ASCII name loads.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "app_fixture.h"
#include "model/image_buffer.h"
#include "model/scene.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* damaged_name = "damaged.png";
constexpr const char* present_name = "b\xc3\xa9.png";  // "bé.png" in UTF-8
constexpr const char* missing_name = "a.png";
constexpr const char* missing_utf8_name = "c\xc3\xb6.png";  // "cö.png", not there either

// A folder of the test's build folder holding the scene file "pictures.zvs":
// one image level showing, in turn, the missing a.png (listed twice), the
// present bé.png (a 6 x 4 red PNG), damaged.png (a PNG header, then garbage)
// and the missing cö.png. The pictures are named relative to the folder, which is the
// working directory while the scene is open.
class PictureScene {
public:
  explicit PictureScene(const std::string& name) : folder_(fs::absolute(name)) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    wxImage red(6, 4);
    red.SetRGB(wxRect(0, 0, 6, 4), 255, 0, 0);
    EXPECT_TRUE(red.SaveFile(wxString::FromUTF8((folder_ / present_name).string()),
                             wxBITMAP_TYPE_PNG));
    std::ofstream(folder_ / damaged_name, std::ios::binary) << "\x89PNG\r\n\x1a\n no picture";
    const char* listed[] = {missing_name, missing_name, present_name, damaged_name,
                            missing_utf8_name};
    std::ofstream out(folder_ / "pictures.zvs");
    out << "ZV_SCENE_TYPE 8\nBBOX 320 240\nCAMERA 320.000000 240.000000\n"
           "DRAW_TOL 1.000000\nSELECTION_TOL 4.000000\nNUM_OBJECTS 1\nNUM_IMAGES 5\n"
           "24.000000\n";
    for (const char* path : listed) out << path << "\n";
    out << "TYPE 4 0\nNAME BACKGROUND\nATTS 0\n10000 100000 5 100000 100001 100002 100003 "
           "100004 \nNUM_KEY_FRAMES 5\n";
    for (int key = 0; key < 5; key++)
      out << key << " 0\n" << key << "\n160.000000 120.000000 1.000000 1.000000 0.000000\n";
    out << "\n";
  }
  ~PictureScene() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const fs::path& folder() const { return folder_; }

private:
  fs::path folder_;
};

// The one message the load must give: each failing picture once and by its
// own name, a missing one with the system's reason, the damaged one with the
// loader's.
const std::string expected_message =
    std::string("Failure to load ") + missing_name + ".\nNo such file or directory.\n\n" +
    "Failure to load " + damaged_name + ".\nThe picture is damaged (the file is cut short).\n\n" +
    "Failure to load " + missing_utf8_name + ".\nNo such file or directory.";

// The working directory for a block: picture paths in the scene are relative.
class WorkingDirectory {
public:
  explicit WorkingDirectory(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~WorkingDirectory() { fs::current_path(previous_); }

private:
  fs::path previous_;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(ScenePictures, OpenTellsEachFailingPictureOnceAndLoadsTheUtf8Name) {
  MainWindow* main = testMainWindow();
  PictureScene files("open_pictures");
  WorkingDirectory inside(files.folder());
  UiGuard guard;
  uitracker.sceneSaved = true;
  guard.ui.paths.push_back("pictures.zvs");
  ASSERT_TRUE(main->runCommand(cmd_open_scene));
  ASSERT_EQ(scene->fileName, "pictures.zvs");
  ASSERT_EQ(scene->images.size(), 5u);

  // Painting every frame asks for each picture again and again; none is told
  // again.
  for (int pos = 0; pos < 5; pos++) {
    scene->setDstPos(pos);
    main->paintEditCanvas(true);
    settle(30);
  }
  settle();
  ASSERT_EQ(guard.ui.boxes.size(), 1u) << testing::PrintToString(guard.ui.messages());
  EXPECT_EQ(guard.ui.boxes[0].title, "Error");
  EXPECT_EQ(guard.ui.boxes[0].text, expected_message);

  // Only the files that are no pictures failed; bé.png is read by its own name.
  const bool failed[] = {true, true, false, true, true};
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scene->images[i]->hasLoadFailed(), failed[i]);
  }
  GLImage* present = scene->getImage(2);
  ASSERT_NE(present, nullptr);
  EXPECT_EQ(present->name, present_name);
  // Drawn at its own size (6 rounded up to a multiple of 4), red where the
  // picture is (the renderer may have resampled the pixels for its texture).
  EXPECT_EQ(present->targetWidth, 8);
  EXPECT_EQ(present->targetHeight, 4);
  const unsigned char* middle =
      present->pixels + (static_cast<size_t>(present->height / 2) * present->width +
                         present->width / 4) * 4;
  EXPECT_GT(middle[0], 200);
  EXPECT_LT(middle[1], 50);

  // A save keeps every path as it was listed, the failed ones too.
  ASSERT_EQ(scene->save("again.zvs"), 1);
  std::string saved = readAll("again.zvs");
  EXPECT_NE(saved.find(std::string("\n") + missing_name + "\n" + missing_name + "\n" +
                       present_name + "\n" + damaged_name + "\n" + missing_utf8_name + "\n"),
            std::string::npos)
      << saved;
}

// The command line names the scene file in UTF-8 too, and the program's
// locale is C: the name still reaches the loader byte for byte.
TEST(ScenePictures, CommandLineOpenTellsOneMessageInAnyLocale) {
  startToolkit();
  PictureScene files("command_line_pictures");
  const fs::path scene_file = files.folder() / "sc\xc3\xa8ne.zvs";
  fs::rename(files.folder() / "pictures.zvs", scene_file);
  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    std::string command = "cd '" + files.folder().string() +
                          "' && rm -rf bundle && mkdir -p bundle/Contents && "
                          "LC_ALL=" + std::string(locale) +
                          " SDL_AUDIODRIVER=dummy ZV_CONSOLE_UI=1 ZV_BUNDLE=bundle "
                          "ZV_EXIT_AFTER_MS=1500 " ZV_PROGRAM " 'sc\xc3\xa8ne.zvs' "
                          ">run.out 2>run.err";
    int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::string out = readAll(files.folder() / "run.out");
    std::string err = readAll(files.folder() / "run.err");
    EXPECT_NE(out.find("Scene: \"sc\xc3\xa8ne.zvs\", size: 320 X 240 pixels, 1 levels."),
              std::string::npos)
        << out << err;
    // One box ("Error: " and its text) for the whole start.
    EXPECT_NE(err.find("Error: " + expected_message + "\n"), std::string::npos) << err;
    size_t boxes = 0;
    for (size_t at = err.find("Error: "); at != std::string::npos; at = err.find("Error: ", at + 1))
      boxes++;
    EXPECT_EQ(boxes, 1u) << err;
    EXPECT_EQ(err.find(present_name), std::string::npos) << err;
  }
}
