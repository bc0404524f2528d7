// Exports that cannot be written, through the program's export command and
// real files: the Error box and its console line name the file (or the
// folder, when every frame failed alike there) and the system's reason, the
// folder holds no cut-off or temporary file afterwards, and the program goes
// on. Every case fails for root too: a folder of mode 0555 under
// PermissionChecks, a frame name linked to /dev/full, a name that is a folder,
// and a file-size limit.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app_fixture.h"
#include "model/character_frame.h"
#include "model/levels.h"
#include "support/permission_checks.h"
#include "support/temp_folder.h"

namespace {

constexpr int format_swf = 1, format_png = 2, format_eps = 6;  // the export dialog's numbers

// A new 320 x 240 scene of three frames: a square region in its clean-up
// level, on frame 0 and again on frame 2.
void buildScene(MainWindow* main) {
  main->closeScene();
  scene->newScene(320, 240, 320, 240);
  for (ZVBaseObject* level : scene->levels) {
    if (level->kind != level_kind_cleanup) continue;
    auto* key = static_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(0));
    const double p[5][2] = {{140, 100}, {180, 100}, {180, 140}, {140, 140}, {140, 100}};
    auto* region = new BSRegion(-1, 0, 0, 30, 30, 200, 255);
    for (int i = 0; i < 4; i++) {
      auto* c = new BSpline();
      c->makeLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
      key->addCurve(c, true);
      region->addCurve(c->id);
    }
    key->addRegion(region);
    ZVBaseFrame* copy = key->getCopy();
    level->addKeyFrame(copy);
    level->insertKeyFrame(copy->keyId, 2);
    break;
  }
  scene->update(1);
  ASSERT_EQ(scene->getValidPlayLength(), 3);
  main->resizeMainWindow();
  settle();
}

// Every name in a folder, hidden ones included.
std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// The process's file-size limit lowered for a scope, with SIGXFSZ ignored so
// that a write past it fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(ExportFailures, TheBoxNamesTheFileOrFolderAndTheReasonAndNothingIsLeft) {
  alarm(110);  // a modal box nobody answers must not hang the run
  MainWindow* main = testMainWindow();
  UiGuard ui;
  buildScene(main);
  if (HasFatalFailure()) return;
  TempFolder folder;
  constexpr rlim_t size_limit = 400;  // bytes: more than the console line, less than the movie

  struct Case {
    const char* name;
    int format;
    // Makes the case's folder ready; the export goes to dir + "/walk".
    std::function<void(const std::string& dir)> prepare;
    bool readOnly;      // the folder has mode 0555, binding root too
    bool overSizeLimit;
    std::string first;  // the box's first line
    std::string reason; // its second line, dir standing for the folder
    std::set<std::string> left;  // the folder's names afterwards
  };
  auto none = [](const std::string&) {};
  auto fullFrame1 = [](const std::string& dir) {
    ASSERT_EQ(symlink("/dev/full", (dir + "/walk0001.png").c_str()), 0);
  };
  const Case cases[] = {
      {"PNG into a read-only folder", format_png, none, true, false,
       "3 of 3 frames could not be written.", "Folder \"dir\": Permission denied.", {}},
      {"PNG, a frame name on a full device", format_png, fullFrame1, false, false,
       "1 of 3 frames could not be written.",
       "File \"dir/walk0001.png\": No space left on device.",
       {"walk0000.png", "walk0001.png", "walk0002.png"}},
      {"PNG, frames failing for two reasons", format_png,
       [&](const std::string& dir) {
         fullFrame1(dir);
         std::filesystem::create_directory(dir + "/walk0002.png");
       },
       false, false, "2 of 3 frames could not be written.",
       "File \"dir/walk0001.png\": No space left on device.",
       {"walk0000.png", "walk0001.png", "walk0002.png"}},
      {"EPS into a read-only folder", format_eps, none, true, false,
       "3 of 3 frames could not be written.", "Folder \"dir\": Permission denied.", {}},
      {"EPS, a frame name on a full device", format_eps,
       [](const std::string& dir) {
         ASSERT_EQ(symlink("/dev/full", (dir + "/walk0002.eps").c_str()), 0);
       },
       false, false, "1 of 3 frames could not be written.",
       "File \"dir/walk0002.eps\": No space left on device.",
       {"walk0000.eps", "walk0001.eps", "walk0002.eps"}},
      {"SWF into a read-only folder", format_swf, none, true, false,
       "The movie dir/walk.swf could not be written.", "Permission denied.", {}},
      {"SWF over the file-size limit", format_swf, none, false, true,
       "The movie dir/walk.swf could not be written.", "File too large.", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = folder.file("case" + std::to_string(n++));
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    c.prepare(dir);
    if (HasFatalFailure()) return;
    auto inDir = [&dir](std::string text) {
      for (size_t at = text.find("dir"); at != std::string::npos; at = text.find("dir", at))
        text.replace(at, 3, dir), at += dir.size();
      return text;
    };
    ui.ui.boxes.clear();
    if (c.readOnly) chmod(dir.c_str(), 0555);
    testing::internal::CaptureStdout();
    {
      PermissionChecks permissions;
      std::unique_ptr<FileSizeLimit> limit(c.overSizeLimit ? new FileSizeLimit(size_limit)
                                                           : nullptr);
      runExport(dir + "/walk", c.format);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    chmod(dir.c_str(), 0755);
    const std::string first = inDir(c.first), reason = inDir(c.reason);
    EXPECT_EQ(ui.ui.messages(), std::vector<std::string>{"Error: " + first + "\n" + reason});
    EXPECT_NE(out.find("Error in AnimThread::go(). " + first + " " + reason + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(namesIn(dir), c.left);  // no temporary or cut-off file
    if (c.format == format_png && !c.left.empty()) {  // the frames that could be written
      wxImage picture;
      EXPECT_TRUE(picture.LoadFile(dir + "/walk0000.png", wxBITMAP_TYPE_PNG));
      EXPECT_EQ(picture.GetWidth(), 320);
    }
  }
  // The movie of the size-limit case is larger than the limit when written.
  runExport(folder.file("whole"), format_swf);
  EXPECT_GT(std::filesystem::file_size(folder.file("whole.swf")), size_limit);

  // The program goes on: the next export of the same names is written whole.
  ui.ui.boxes.clear();
  const std::string again = folder.file("case0");
  runExport(again + "/walk", format_png);
  EXPECT_EQ(ui.ui.messages(), std::vector<std::string>{});
  EXPECT_EQ(namesIn(again),
            (std::set<std::string>{"walk0000.png", "walk0001.png", "walk0002.png"}));
  discardScene(main);
  alarm(0);
}

}  // namespace
