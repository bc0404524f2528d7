// Playback, export and prompt loops over a real scene, with a fake clock and
// event queue: frames on time, late frames dropped, looping, stopping, export
// file names and failures; and with the real clock, that waiting costs little
// processor time.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/levels.h"
#include "model/scene.h"
#include "render/export.h"
#include "support/character_scenes.h"
#include "support/fake_audio.h"
#include "support/fake_model_host.h"
#include "support/scene_guard.h"
#include "support/swf_decoder.h"
#include "support/temp_folder.h"

namespace {

// The program around the loops, with a clock that moves only when the loop
// sleeps, yields or paints.
class FakeLoopHost : public LoopHost {
public:
  std::int64_t now = 1000;
  int yieldCostMs = 1;  // time one pass of the event queue takes
  int paintCostMs = 1;  // time one repaint takes
  int frame = 0;
  unsigned options = 0;
  double speed = 24.0;
  bool readBackFails = false;
  // The system's error number the image writer fails a file with; 0: written.
  std::function<int(const std::string& path)> writeError;
  std::function<void()> onYield, onPaint;  // event handlers run by the queue and the paint

  std::vector<std::pair<int, std::int64_t>> painted;  // (frame, time)
  std::vector<std::pair<double, std::int64_t>> prompts;  // (phase, time)
  std::vector<std::string> files;     // names given to the image writer
  std::vector<std::string> calls;     // other requests, in order
  std::vector<std::string> messages;  // "title: text"
  int yields = 0, sleeps = 0;

  std::int64_t nowMs() override { return now; }
  void sleepMs(int ms) override {
    sleeps++;
    now += ms;
  }
  void yield() override {
    yields++;
    now += yieldCostMs;
    if (onYield) onYield();
  }
  int playFrame() override { return frame; }
  void setPlayFrame(int f) override { frame = f; }
  unsigned optionFlags() override { return options; }
  double promptCycleSpeed() override { return speed; }
  void getCanvasSize(int* w, int* h) override {
    *w = 64;
    *h = 48;
  }
  void repaintNow() override {
    painted.emplace_back(frame, now);
    now += paintCostMs;
    if (onPaint) onPaint();
  }
  void updateTimingSlider() override { calls.push_back("slider"); }
  void updateTimingWindow(int) override { calls.push_back("timeline"); }
  void progDlgStart(const char* title, const char* message, int maximum) override {
    calls.push_back(std::string("progress ") + title + " | " + message + " | " +
                    std::to_string(maximum));
  }
  void progDlgUpdate(int value, const char* message) override {
    calls.push_back("update " + std::to_string(value) + " " + message);
  }
  void progDlgStop() override {
    calls.push_back("progress stop");
    std::lock_guard<std::mutex> lock(filesMutex);
    filesAtProgressStop = files.size();
  }
  size_t filesAtProgressStop = 0;
  void drawPrompt(double phase) override { prompts.emplace_back(phase, now); }
  void doAnimateIfWaiting() override { calls.push_back("deferred play"); }
  void updatePlayButton(bool playing) override {
    calls.push_back(playing ? "button pause" : "button play");
  }
  void showMessage(const char* title, const char* text) override {
    messages.push_back(std::string(title) + ": " + text);
  }
  bool readExportImage(std::vector<unsigned char>* rgb, int* w, int* h) override {
    if (readBackFails) return false;
    *w = 8;
    *h = 6;
    rgb->assign(8 * 6 * 3, 0);
    return true;
  }
  // On the writer threads: the names in the order written.
  bool saveImage(unsigned char*, int, int, const char* path, int* outError) override {
    *outError = writeError ? writeError(path) : 0;
    std::lock_guard<std::mutex> lock(filesMutex);
    files.push_back(path);
    return *outError == 0;
  }
  std::vector<std::string> sortedFiles() {
    std::vector<std::string> sorted = files;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  std::mutex filesMutex;

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
  std::vector<int> paintedFrames() const {
    std::vector<int> out;
    for (const auto& p : painted) out.push_back(p.first);
    return out;
  }
};

// A scene whose clean-up level plays `length` frames (two keys with
// in-betweens), installed as the global scene.
class LoopTest : public testing::Test {
protected:
  FakeModelHost modelHost;
  ModelHostGuard hostGuard{&modelHost};
  FakeAudio audio;
  AudioOutGuard audioGuard{&audio};
  SceneGuard guard;
  Scene& s = *guard.get();
  FakeLoopHost host;
  AnimThread anim{&host};
  TempFolder folder;

  void makeScene(int length) {
    s.newScene(640, 480, 640, 480);
    auto* level = dynamic_cast<ZVCharacterObject*>(s.getBaseObject(1));
    ASSERT_NE(level, nullptr);
    if (length > 1) charscenes::addSecondKey(*level, length - 2);
    s.update(1);
    ASSERT_EQ(s.getValidPlayLength(), length);
  }
  void giveSound() {
    const std::string wav = folder.file("track.wav");
    std::FILE* f = std::fopen(wav.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    s.loadSound(wav.c_str());
    ASSERT_NE(s.sound, nullptr);
  }
};

TEST_F(LoopTest, PlaybackShowsEachFrameWhenItIsDue) {
  makeScene(5);
  const std::int64_t start = host.now;
  anim.go(7, 24.0, nullptr, anim_play);  // start is not used: frame 0 first
  ASSERT_EQ(host.paintedFrames(), (std::vector<int>{0, 1, 2, 3, 4}));
  for (int k = 1; k <= 5; k++) {
    SCOPED_TRACE(k);
    const std::int64_t due = start + 41 * k;  // int(1000 / 24) = 41 ms
    EXPECT_GE(host.painted[k - 1].second, due);
    EXPECT_LE(host.painted[k - 1].second, due + 1);
  }
  EXPECT_EQ(host.count("slider"), 5);
  EXPECT_FALSE(anim.running);
  EXPECT_EQ(s.dstPos, 4);  // left on the last frame shown
  EXPECT_EQ(host.frame, 4);
  EXPECT_EQ(host.calls.back(), "button play");
  EXPECT_TRUE(host.messages.empty());
}

// Rates that are not positive play at 8 fps (125 ms a frame); a rate below
// the range the program plays (kept from an old scene file) is paced at the
// lowest one, 0.1 fps: 10 s a frame, not 2000 s at 0.0005 fps.
TEST_F(LoopTest, RatesOutsideTheRangeArePacedAtEightOrAtTheLowestRate) {
  struct Case {
    double fps;
    std::int64_t periodMs;
  };
  const Case cases[] = {{0.0, 125},     {-3.0, 125},    {std::numeric_limits<double>::quiet_NaN(), 125},
                        {0.0005, 10000}, {0.05, 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    makeScene(3);
    host.painted.clear();
    const std::int64_t start = host.now;
    anim.go(0, c.fps, nullptr, anim_play);
    ASSERT_EQ(host.painted.size(), 3u);
    EXPECT_GE(host.painted[2].second, start + 3 * c.periodMs);
    EXPECT_LE(host.painted[2].second, start + 3 * c.periodMs + 1);
  }
}

TEST_F(LoopTest, SkipModeDropsLateFramesAndKeepsTheRunLength) {
  // A canvas that takes 100 ms a paint at 24 frames per second.
  struct Case {
    const char* name;
    unsigned options;
    bool sound;
    bool skips;
  } cases[] = {{"forced rate", option_force_fps, false, true},
               {"sound track", 0, true, true},
               {"muted sound track", option_sound_muted, true, false},
               {"neither", 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeScene(20);
    if (c.sound) giveSound();
    host.painted.clear();
    host.options = c.options;
    host.paintCostMs = 100;
    const std::int64_t start = host.now;
    anim.go(0, 24.0, nullptr, anim_play);
    std::vector<int> frames = host.paintedFrames();
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    for (size_t i = 0; i < host.painted.size(); i++)  // never before its due time
      EXPECT_GE(host.painted[i].second, start + 41 * (host.painted[i].first + 1));
    if (c.skips) {
      EXPECT_LT(frames.size(), 12u);
      EXPECT_LE(host.now - start, 20 * 41 + 100 + 2);  // ends close to 20 periods
    } else {
      EXPECT_EQ(frames.size(), 20u);
      EXPECT_GE(host.now - start, 20 * 100);
    }
  }
}

TEST_F(LoopTest, LoopModeWrapsWithTheSoundUntilStopped) {
  makeScene(5);
  giveSound();
  host.options = option_loop_play;
  host.onPaint = [&] {
    if (host.painted.size() == 13) anim.stop();
  };
  const size_t playsBefore = audio.played.size();
  const int haltsBefore = audio.halts;
  anim.go(0, 24.0, nullptr, anim_play);
  // Skip mode is on (a sound track): nothing is late here, so nothing is dropped.
  EXPECT_EQ(host.paintedFrames(),
            (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2}));
  // Pacing runs on across the wraps: the 13th frame is due 13 periods in.
  EXPECT_GE(host.painted.back().second - host.painted.front().second, 12 * 41);
  EXPECT_EQ(audio.played.size() - playsBefore, 2u);  // started again at each wrap
  EXPECT_EQ(audio.halts - haltsBefore, 2);
  EXPECT_EQ(s.dstPos, 2);
}

TEST_F(LoopTest, StopLeavesTheSceneOnTheFrameShown) {
  makeScene(20);
  host.onPaint = [&] {
    if (host.frame == 12) anim.stop();
  };
  anim.go(0, 24.0, nullptr, anim_play);
  EXPECT_EQ(host.paintedFrames().back(), 12);
  EXPECT_EQ(s.dstPos, 12);
  EXPECT_EQ(host.count("timeline"), 1);

  // A stop that arrives while idle does not end the next run.
  anim.stop();
  host.onPaint = nullptr;
  host.painted.clear();
  anim.go(0, 24.0, nullptr, anim_play);
  EXPECT_EQ(host.painted.size(), 20u);
}

// Cancel in the progress dialog: the frames read back so far are written
// before the dialog closes, and the rest are not attempted.
TEST_F(LoopTest, ExportStoppedMidwayWritesTheFramesAlreadyReadBack) {
  makeScene(20);
  host.onPaint = [&] {
    if (host.frame == 6) anim.stop();
  };
  anim.go(0, 1000.0, folder.file("walk").c_str(), anim_png);
  std::vector<std::string> want;
  for (int f = 0; f <= 6; f++) want.push_back(animFrameName(folder.file("walk"), anim_png, f));
  EXPECT_EQ(host.sortedFiles(), want);
  EXPECT_EQ(host.filesAtProgressStop, want.size());
  EXPECT_EQ(host.count("progress stop"), 1);
  EXPECT_EQ(anim.framesWritten, 7);
  EXPECT_EQ(anim.framesFailed, 0);
  EXPECT_FALSE(anim.running);
  EXPECT_FALSE(anim.exportsPictures());
  EXPECT_EQ(s.dstPos, 6);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(LoopTest, ExportWritesOneFilePerFrameUnderTheKindsName) {
  makeScene(3);
  const std::string dir = folder.file("");
  struct Case {
    std::string path;
    int kind;
    std::string first;  // the first file, without the folder
  } cases[] = {{dir + "walk", anim_png, "walk0000.png"},
               {dir + "walk.BMP", anim_bmp, "walk0000.bmp"},
               {dir + "walk.JPEG", anim_jpeg, "walk0000.jpg"},
               {dir + "walk.jpg", anim_jpeg, "walk0000.jpg"},
               {dir + "walk.pcx", anim_pcx, "walk0000.pcx"},
               {dir + "shot.ps", anim_eps, "shot0000.eps"},
               {dir + "shot.eps", anim_eps, "shot0000.eps"},
               {dir + "grey.ppm", anim_ppm, "grey0000.ppm"},
               {dir + "grey.pnm", anim_pnm, "grey0000.pnm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    host.files.clear();
    host.calls.clear();
    s.setDstPos(1);
    // The canvas draws through the camera for pictures only.
    bool throughCamera = c.kind != anim_eps;
    host.onPaint = [&] { EXPECT_EQ(anim.exportsPictures(), throughCamera); };
    anim.go(0, 1000.0, c.path.c_str(), c.kind);
    host.onPaint = nullptr;
    const std::string first = dir + c.first;
    const std::string second = first.substr(0, first.size() - 5) + "1" + first.substr(first.size() - 4);
    if (c.kind == anim_ppm) {  // written by the program's own PPM writer
      EXPECT_TRUE(host.files.empty());
      EXPECT_EQ(swfdecode::readText(second).substr(0, 11), "P6\n8 6\n255\n");
    } else if (c.kind == anim_eps) {  // written by the scene
      EXPECT_TRUE(host.files.empty());
      EXPECT_EQ(swfdecode::readText(second).substr(0, 23), "%!PS-Adobe-2.0 EPSF-1.2");
    } else {
      ASSERT_EQ(host.files.size(), 3u);
      EXPECT_EQ(host.sortedFiles()[0], first);
      EXPECT_EQ(host.sortedFiles()[1], second);
    }
    EXPECT_EQ(host.painted.size() % 3, 0u);  // every frame painted before it is read
    EXPECT_EQ(host.calls.front(), "progress Exporting new_scene.zvs | Saving image seqence... | 3");
    EXPECT_EQ(host.calls[1], "update 0 Saving " + first + ".");
    EXPECT_EQ(anim.framesWritten, 3);
    EXPECT_EQ(s.dstPos, 2);  // left on the last frame written
    EXPECT_TRUE(host.messages.empty());
  }

  // No path: anim_out0000.png and on.
  host.files.clear();
  anim.go(0, 1000.0, nullptr, anim_png);
  EXPECT_EQ(host.sortedFiles(), (std::vector<std::string>{"anim_out0000.png", "anim_out0001.png",
                                                         "anim_out0002.png"}));
}

TEST_F(LoopTest, MovieExportWritesOneSWFFile) {
  makeScene(3);
  SceneWriter previous = swf_scene_writer;
  installSWFWriter();
  const std::string path = folder.file("x.SWF");
  anim.go(0, 24.0, path.c_str(), anim_swf);
  const swfdecode::Movie m = swfdecode::decode(folder, folder.file("x.swf"));
  ASSERT_TRUE(m.ok) << m.errors;
  EXPECT_EQ(m.frameCount, 3);
  EXPECT_EQ(anim.framesWritten, 1);
  EXPECT_FALSE(anim.running);
  EXPECT_EQ(host.calls.back(), "button play");
  EXPECT_TRUE(host.messages.empty());

  anim.go(0, 24.0, folder.file("missing/x").c_str(), anim_swf);
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"Error: The movie " + folder.file("missing/x") +
                                     ".swf could not be written.\nNo such file or directory."});
  swf_scene_writer = previous;
}

// One box and one console line at the end, with the reason on the box's
// second line (after the count on the console line): the folder when every
// frame failed alike there, else the first file that failed with a reason; no
// second line when nothing gave a reason (a read-back gives none).
TEST_F(LoopTest, FramesThatCannotBeWrittenAreReportedOnceWithTheReason) {
  makeScene(3);
  const std::string missing = folder.file("missing");
  struct Case {
    const char* name;
    int kind;
    bool readBackFails;
    int writeError;  // of the fake image writer, every frame
    std::string path;
    std::string reason;  // the box's second line
  } cases[] = {
      {"no read-back", anim_png, true, 0, folder.file("a"), ""},
      {"image writer", anim_bmp, false, ENOSPC, folder.file("b"),
       "Folder \"" + folder.path() + "\": No space left on device."},
      {"EPS writer", anim_eps, false, 0, missing + "/c",
       "Folder \"" + missing + "\": No such file or directory."},
      {"PPM writer", anim_ppm, false, 0, missing + "/d",
       "Folder \"" + missing + "\": No such file or directory."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.messages.clear();
    host.readBackFails = c.readBackFails;
    host.writeError = [&c](const std::string&) { return c.writeError; };
    // An older export's frames under the same names would pass for this one's.
    const std::string stale = animFrameName(animBaseName(c.path.c_str(), c.kind), c.kind, 1);
    if (std::FILE* f = std::fopen(stale.c_str(), "wb")) std::fclose(f);
    testing::internal::CaptureStdout();
    anim.go(0, 1000.0, c.path.c_str(), c.kind);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(std::filesystem::exists(stale));
    const std::string first = "3 of 3 frames could not be written.";
    const std::string box = c.reason.empty() ? first : first + "\n" + c.reason;
    const std::string line = c.reason.empty() ? first : first + " " + c.reason;
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error: " + box});
    EXPECT_NE(out.find("Error in AnimThread::go(). " + line + "\n"), std::string::npos) << out;
    EXPECT_EQ(anim.framesFailed, 3);
  }
}

// Frames fail on the writer threads in an order of their own: the message
// names the lowest-numbered frame that failed with a reason, whichever thread
// finished first, and the folder only when every frame failed alike.
TEST_F(LoopTest, TheReasonOfAFailedExportIsTheFirstFramesOrTheFolders) {
  makeScene(6);
  const std::string base = folder.file("walk");
  const std::string dir = base.substr(0, base.rfind('/'));
  const std::string frame1 = animFrameName(base, anim_png, 1);
  const std::string frame3 = animFrameName(base, anim_png, 3);
  struct Case {
    const char* name;
    std::map<int, int> errors;  // frame -> errno; the rest are written
    int readBackFailsAt;        // -1: none
    std::string message;
  } cases[] = {
      {"one frame", {{3, ENOSPC}}, -1,
       "1 of 6 frames could not be written.\nFile \"" + frame3 + "\": No space left on device."},
      {"a later frame fails first", {{1, EACCES}, {3, ENOSPC}}, -1,
       "2 of 6 frames could not be written.\nFile \"" + frame1 + "\": Permission denied."},
      {"an earlier frame has no reason", {{1, EACCES}}, 0,
       "2 of 6 frames could not be written.\nFile \"" + frame1 + "\": Permission denied."},
      {"every frame alike",
       {{0, EROFS}, {1, EROFS}, {2, EROFS}, {3, EROFS}, {4, EROFS}, {5, EROFS}}, -1,
       "6 of 6 frames could not be written.\nFolder \"" + dir + "\": Read-only file system."},
      {"every frame, two reasons",
       {{0, EROFS}, {1, EROFS}, {2, ENOSPC}, {3, EROFS}, {4, EROFS}, {5, EROFS}}, -1,
       "6 of 6 frames could not be written.\nFile \"" + animFrameName(base, anim_png, 0) +
           "\": Read-only file system."}};
  anim.writerThreads = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.messages.clear();
    // Frame 1 fails only after the frames after it have finished.
    host.writeError = [&](const std::string& path) {
      if (path == frame1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      for (const auto& [f, error] : c.errors)
        if (path == animFrameName(base, anim_png, f)) return error;
      return 0;
    };
    host.onPaint = [&] { host.readBackFails = host.frame == c.readBackFailsAt; };
    testing::internal::CaptureStdout();
    anim.go(0, 1000.0, base.c_str(), anim_png);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error: " + c.message});
  }
  host.onPaint = nullptr;
  host.readBackFails = false;
}

// The files of one folder, name -> content.
std::map<std::string, std::string> folderFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = swfdecode::readText(entry.path().string());
  return files;
}

// An export killed while it writes a file (the process ends at the write that
// passes its file-size limit) leaves no cut-off file under the file's name,
// only a temporary file beside it; the next export of the same names writes
// every file whole and leaves no temporary file of its own names behind.
TEST_F(LoopTest, ExportKilledDuringAWriteLeavesNoCutOffFile) {
  makeScene(3);
  SceneWriter previous = swf_scene_writer;
  installSWFWriter();
  anim.writerThreads = 0;
  struct Case {
    const char* name;
    int kind;
    const char* ext;
  } cases[] = {{"EPS", anim_eps, ".eps"}, {"PPM", anim_ppm, ".ppm"}, {"SWF", anim_swf, ".swf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reference = folder.file(std::string("reference_") + c.name);
    const std::string killed = folder.file(std::string("killed_") + c.name);
    std::filesystem::create_directory(reference);
    std::filesystem::create_directory(killed);
    anim.go(0, 1000.0, (reference + "/x").c_str(), c.kind);
    const std::map<std::string, std::string> complete = folderFiles(reference);
    ASSERT_EQ(complete.size(), c.kind == anim_swf ? 1u : 3u);
    // A temporary file a killed run left for a frame this scene no longer has,
    // and one of another export.
    const std::string ext = c.ext;
    const std::string oldLeftover = ".x0007" + ext + ".saving";
    if (c.kind != anim_swf) std::ofstream(killed + "/" + oldLeftover) << "cut off";
    std::ofstream(killed + "/.y0000" + ext + ".saving") << "cut off";

    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_DFL);  // ends the process, as a kill would
      rlimit limit{16, 16};
      setrlimit(RLIMIT_FSIZE, &limit);
      anim.go(0, 1000.0, (killed + "/x").c_str(), c.kind);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const std::string first = c.kind == anim_swf ? "x.swf" : "x0000" + ext;
    std::map<std::string, std::string> left = folderFiles(killed);
    EXPECT_EQ(left.count(first), 0u) << "a cut-off file under the name";
    EXPECT_EQ(left.count("." + first + ".saving"), 1u);
    EXPECT_EQ(left.count(oldLeftover), 0u);

    testing::internal::CaptureStdout();
    anim.go(0, 1000.0, (killed + "/x").c_str(), c.kind);
    testing::internal::GetCapturedStdout();
    std::map<std::string, std::string> expected = complete;
    expected[".y0000" + ext + ".saving"] = "cut off";
    EXPECT_TRUE(folderFiles(killed) == expected);
  }
  swf_scene_writer = previous;
}

TEST_F(LoopTest, EmptySceneExportsNothing) {
  s.clearAll();
  ASSERT_EQ(s.getValidPlayLength(), 0);
  anim.go(0, 1000.0, folder.file("none").c_str(), anim_png);
  EXPECT_TRUE(host.files.empty());
  EXPECT_TRUE(host.painted.empty());
  EXPECT_EQ(host.count("progress stop"), 1);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(LoopTest, PromptPhaseStepsEveryTickAndWraps) {
  makeScene(1);
  PromptThread prompt(&host);
  host.onYield = [&] {
    if (host.prompts.size() == 30) prompt.stop();
  };
  const std::int64_t start = host.now;
  prompt.go();
  ASSERT_EQ(host.prompts.size(), 30u);
  double want = 0.0;
  for (size_t i = 0; i < host.prompts.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(host.prompts[i].first, want, 1e-12);
    EXPECT_EQ(host.prompts[i].second, start + 41 * static_cast<std::int64_t>(i));
    want += 24.0 / 576.0;
    if (want > 1.0) want = 0.0;
  }
  EXPECT_DOUBLE_EQ(host.prompts[24].first, 1.0);  // 24 steps of 1/24
  EXPECT_EQ(host.prompts[25].first, 0.0);
  EXPECT_FALSE(prompt.running);
  EXPECT_EQ(host.calls.back(), "deferred play");
}

// The real clock: the loops sleep while they wait. The prompt loop is
// stopped from its own event queue once its time is up.
class RealClockHost : public FakeLoopHost {
public:
  PromptThread* prompt = nullptr;
  std::int64_t promptUntil = 0;

  std::int64_t nowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void sleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void yield() override {
    if (prompt && nowMs() >= promptUntil) prompt->stop();
  }
  void repaintNow() override {}
  void drawPrompt(double) override {}
};

double processorSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

TEST_F(LoopTest, WaitingUsesLittleProcessorTime) {
  makeScene(12);
  RealClockHost realHost;
  AnimThread player(&realHost);
  PromptThread prompt(&realHost);
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = processorSeconds();
  player.go(0, 24.0, nullptr, anim_play);  // 12 frames: about half a second
  realHost.prompt = &prompt;
  realHost.promptUntil = realHost.nowMs() + 300;
  prompt.go();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = processorSeconds() - cpuStart;
  EXPECT_GT(wall, 0.75);
  EXPECT_LT(cpu, 0.25 * wall) << "cpu " << cpu << " s over " << wall << " s";
}

}  // namespace
