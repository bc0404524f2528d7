// Export of every frame through the real canvas read-back and writers: a red
// square moving over five frames, exported in each image format and as EPS,
// read back by independent decoders (PIL, Ghostscript): file count, size and
// probe pixels per frame.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "model/scene.h"
#include "render/export.h"
#include "support/canvas_loop_host.h"
#include "support/temp_folder.h"

namespace gltest {
namespace {

// The loop's host with the test window as its canvas.
class WindowLoopHost : public CanvasLoopHost {
public:
  WindowLoopHost() : CanvasLoopHost(window(), canvas_width, canvas_height) {}
};

// A 400 x 300 scene seen whole by its camera: a red square of side 80 whose
// left edge moves from x 40 (key at 0) to x 240 (key at 4).
class ExportTest : public GLTest {
protected:
  void SetUp() override {
    GLTest::SetUp();
    s_ = std::make_unique<Scene>();
    scene = s_.get();
    s_->width = s_->cameraWidth = 400;
    s_->height = s_->cameraHeight = 300;
    ZVBaseObject* level = s_->addObjectType(level_kind_cleanup);
    ZVBaseObject* camera = s_->addObjectType(level_kind_camera);
    auto* cam = dynamic_cast<ZVCameraFrame*>(camera->getKeyFrameFromTimeline(0));
    cam->x = 200;
    cam->y = 150;
    ZVBaseFrame* second = level->getNewFrame();
    level->addKeyFrame(second);
    level->insertKeyFrame(second->keyId, 4);
    addSquare(dynamic_cast<ZVCharacterFrame*>(level->getKeyFrame(0)), 40);
    addSquare(dynamic_cast<ZVCharacterFrame*>(second), 240);
    s_->update(1);
    ASSERT_EQ(s_->getValidPlayLength(), 5);
  }
  void TearDown() override {
    scene = nullptr;
    s_.reset();
    GLTest::TearDown();
  }
  static void addSquare(ZVCharacterFrame* frame, double x) {
    const double p[5][2] = {{x, 100}, {x + 80, 100}, {x + 80, 180}, {x, 180}, {x, 100}};
    auto* region = new BSRegion(-1, 0, 0, 255, 0, 0, 255);
    for (int i = 0; i < 4; i++) {
      auto* c = new BSpline();
      c->makeLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
      c->lineColor = Color(255, 0, 0, 255);
      frame->addCurve(c, true);
      region->addCurve(c->id);
    }
    frame->addRegion(region);
  }

  std::unique_ptr<Scene> s_;
};

// Each file's format, size and the RGB at the square's centre and at a
// point left of it (y from the top of the picture), as PIL reads them.
struct Decoded {
  std::string format;
  int w = 0, h = 0;
  int inside[3] = {0, 0, 0}, outside[3] = {0, 0, 0};
};

std::vector<Decoded> decodeFrames(const TempFolder& folder, const std::vector<std::string>& files,
                                  bool eps) {
  const std::string script = folder.file("probe.py"), out = folder.file("probe.txt");
  {
    std::ofstream py(script);
    py << "import subprocess, sys\n"
          "from PIL import Image\n"
          "out = open(sys.argv[1], 'w')\n"
          "for i, f in enumerate(sys.argv[3:]):\n"
          "    if sys.argv[2] == 'eps':\n"
          "        png = f + '.png'\n"
          "        subprocess.run(['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=png16m',\n"
          "                        '-r72', '-dEPSCrop', '-sOutputFile=' + png, f], check=True)\n"
          "        im = Image.open(png)\n"
          "        fmt = 'EPS'\n"
          "    else:\n"
          "        im = Image.open(f)\n"
          "        fmt = im.format\n"
          "    im = im.convert('RGB')\n"
          "    x = 80 + 50 * i\n"
          "    a = im.getpixel((x, im.size[1] - 140))\n"
          "    b = im.getpixel((x - 60, im.size[1] - 140))\n"
          "    out.write('%s %d %d %d %d %d %d %d %d\\n' % ((fmt,) + im.size + a + b))\n";
  }
  std::string command = "/usr/bin/python3 '" + script + "' '" + out + "' " + (eps ? "eps" : "img");
  for (const std::string& f : files) command += " '" + f + "'";
  std::vector<Decoded> decoded;
  if (std::system(command.c_str()) != 0) return decoded;
  std::ifstream in(out);
  Decoded d;
  while (in >> d.format >> d.w >> d.h >> d.inside[0] >> d.inside[1] >> d.inside[2] >>
         d.outside[0] >> d.outside[1] >> d.outside[2])
    decoded.push_back(d);
  return decoded;
}

TEST_F(ExportTest, EveryFormatHoldsEachFrameAtTheCameraSize) {
  TempFolder folder;
  struct Case {
    int kind;
    const char* ext;
    const char* format;
    int tolerance;
  } cases[] = {{anim_png, "png", "PNG", 0},  {anim_bmp, "bmp", "BMP", 0},
               {anim_jpeg, "jpg", "JPEG", 40}, {anim_pcx, "pcx", "PCX", 0},
               {anim_ppm, "ppm", "PPM", 0},  {anim_pnm, "pnm", "PPM", 0},
               {anim_eps, "eps", "EPS", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    WindowLoopHost host;
    AnimThread anim(&host);
    const std::string base = folder.file(std::string("walk_") + c.ext);
    anim.go(0, 1000.0, base.c_str(), c.kind);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(anim.framesWritten, 5);
    std::vector<std::string> files;
    for (int f = 0; f < 5; f++) files.push_back(animFrameName(base, c.kind, f));
    if (c.kind == anim_png) {  // one frame for a person to look at
      std::filesystem::create_directories(ZV_SCREENSHOT_DIR);
      std::filesystem::copy_file(files[2], std::string(ZV_SCREENSHOT_DIR) + "/export_frame2.png",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<Decoded> d = decodeFrames(folder, files, c.kind == anim_eps);
    ASSERT_EQ(d.size(), 5u);
    for (int f = 0; f < 5; f++) {
      SCOPED_TRACE(f);
      EXPECT_EQ(d[f].format, c.format);
      EXPECT_EQ(d[f].w, 400);
      EXPECT_EQ(d[f].h, 300);
      // The square's centre moves 50 units a frame; left of it is paper.
      EXPECT_NEAR(d[f].inside[0], 255, c.tolerance);
      EXPECT_NEAR(d[f].inside[1], 0, c.tolerance);
      EXPECT_NEAR(d[f].inside[2], 0, c.tolerance);
      for (int k = 0; k < 3; k++) EXPECT_NEAR(d[f].outside[k], 255, c.tolerance);
    }
  }
  EXPECT_EQ(scene->dstPos, 4);
}

// The bytes of a file; empty when it does not exist.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const struct PictureKind {
  int kind;
  const char* ext;
} picture_kinds[] = {{anim_png, "png"}, {anim_bmp, "bmp"}, {anim_jpeg, "jpg"},
                     {anim_pcx, "pcx"}, {anim_ppm, "ppm"}, {anim_pnm, "pnm"}};

TEST_F(ExportTest, WriterThreadsWriteTheSameBytesAsTheLoopAlone) {
  TempFolder folder;
  for (const PictureKind& k : picture_kinds) {
    SCOPED_TRACE(k.ext);
    // Frames written on the loop's thread; then by three threads at once, and
    // by as many as this machine gives.
    std::vector<std::string> bases;
    for (int threads : {0, 3, -1}) {
      WindowLoopHost host;
      AnimThread anim(&host);
      anim.writerThreads = threads;
      bases.push_back(folder.file(std::string(k.ext) + "_" + std::to_string(threads + 1) + "_"));
      testing::internal::CaptureStdout();  // the PPM writer names each file
      anim.go(0, 1000.0, bases.back().c_str(), k.kind);
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(anim.framesWritten, 5);
      EXPECT_TRUE(host.messages.empty());
    }
    for (int f = 0; f < 5; f++) {
      SCOPED_TRACE(f);
      const std::string alone = fileBytes(animFrameName(bases[0], k.kind, f));
      ASSERT_GT(alone.size(), 100u);
      EXPECT_TRUE(fileBytes(animFrameName(bases[1], k.kind, f)) == alone);
      EXPECT_TRUE(fileBytes(animFrameName(bases[2], k.kind, f)) == alone);
    }
  }
}

// A tmpfs of its own for a test run as root: a disk that really fills up.
class SmallDisk {
public:
  explicit SmallDisk(const std::string& dir) : dir_(dir) {
    std::filesystem::create_directories(dir_);
    mounted_ = geteuid() == 0 && mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=4m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills the disk until `room` bytes are left.
  bool leaveRoom(std::uintmax_t room) {
    struct statvfs fs;
    if (statvfs(dir_.c_str(), &fs) != 0) return false;
    const std::uintmax_t available = static_cast<std::uintmax_t>(fs.f_bavail) * fs.f_frsize;
    if (available < room) return false;
    std::ofstream filler(dir_ + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (std::uintmax_t n = 0; n < (available - room) / block.size(); n++) filler << block;
    return static_cast<bool>(filler);
  }

private:
  std::string dir_;
  bool mounted_ = false;
};

// A full disk: the writer's close fails with ENOSPC. Each frame is then either
// the whole file, the same bytes as on a roomy disk, or no file at all, and
// the frames missing are reported once with their count; the run ends
// normally (the toolkit's file used to be closed twice and the program
// aborted with a double free).
TEST_F(ExportTest, AFullDiskLeavesWholeFramesOnlyAndReportsTheRestOnce) {
  TempFolder folder;
  // EPS frames, written from the scene, obey the same rule.
  const PictureKind kinds[] = {{anim_png, "png"}, {anim_ppm, "ppm"}, {anim_bmp, "bmp"},
                               {anim_jpeg, "jpg"}, {anim_eps, "eps"}};
  for (const PictureKind& k : kinds) {
    SCOPED_TRACE(k.ext);
    const std::string roomy = folder.file(std::string("roomy_") + k.ext);
    {
      WindowLoopHost host;
      AnimThread anim(&host);
      testing::internal::CaptureStdout();
      anim.go(0, 1000.0, roomy.c_str(), k.kind);
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(anim.framesWritten, 5);
    }
    SmallDisk disk(folder.file(std::string("disk_") + k.ext));
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // Room for two and a half frames (up to a page more).
    const std::uintmax_t frameBytes = std::filesystem::file_size(animFrameName(roomy, k.kind, 0));
    ASSERT_TRUE(disk.leaveRoom(frameBytes * 5 / 2));

    WindowLoopHost host;
    AnimThread anim(&host);
    const std::string base = folder.file(std::string("disk_") + k.ext + "/walk");
    testing::internal::CaptureStdout();
    anim.go(0, 1000.0, base.c_str(), k.kind);
    const std::string out = testing::internal::GetCapturedStdout();

    int present = 0;
    for (int f = 0; f < 5; f++) {
      SCOPED_TRACE(f);
      const std::string name = animFrameName(base, k.kind, f);
      if (!std::filesystem::exists(name)) continue;
      present++;
      EXPECT_TRUE(fileBytes(name) == fileBytes(animFrameName(roomy, k.kind, f)));
    }
    EXPECT_LT(present, 5);  // the disk held two or three frames
    EXPECT_EQ(anim.framesWritten, present);
    EXPECT_EQ(anim.framesFailed, 5 - present);
    const std::string report =
        std::to_string(5 - present) + " of 5 frames could not be written.";
    // With the first frame that failed and the system's reason on the next line.
    std::string firstMissing;
    for (int f = 0; f < 5 && firstMissing.empty(); f++)
      if (!std::filesystem::exists(animFrameName(base, k.kind, f)))
        firstMissing = animFrameName(base, k.kind, f);
    const std::string reason = "File \"" + firstMissing + "\": No space left on device.";
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error: " + report + "\n" + reason});
    EXPECT_NE(out.find("Error in AnimThread::go(). " + report), std::string::npos) << out;
  }
}

TEST_F(ExportTest, UnwritableFolderIsReportedOnceForTheWholeRun) {
  TempFolder folder;
  WindowLoopHost host;
  AnimThread anim(&host);
  anim.go(0, 1000.0, folder.file("missing/walk").c_str(), anim_png);
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"Error: 5 of 5 frames could not be written.\nFolder \"" +
                                     folder.file("missing") + "\": No such file or directory."});
}

}  // namespace
}  // namespace gltest
