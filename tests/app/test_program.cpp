// The real program as a subprocess under the test display: started with no
// argument or with a damaged scene file, ended through the exit hook; a
// screenshot of its main window is written to the build folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_fixture.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The hooks of a console run: message boxes on stderr, no splash screen.
constexpr const char* console_run = "SDL_AUDIODRIVER=dummy ZV_CONSOLE_UI=1";

// Runs the program with the hooks on, ending it after exitMs; `during` runs
// in the shell while the program is up (a screenshot). `environment` holds
// the `env` arguments of the run. A run still going after a minute is
// stopped, and its status is then 124.
ProgramRun runProgram(const std::string& args, int exitMs, const std::string& during = "",
                      const std::string& environment = console_run) {
  // A bundle of the run's own, with the program's pages (the splash shows one).
  std::string program = ZV_PROGRAM;
  std::string pages = program.substr(0, program.rfind('/')) + "/Zelvanor.app/Contents/Resources";
  std::string command = "rm -rf bundle && mkdir -p bundle/Contents && cp -r '" + pages +
                        "' bundle/Contents/ && env " + environment + " ZV_BUNDLE=bundle "
                        "ZV_EXIT_AFTER_MS=" + std::to_string(exitMs) + " timeout 60 " ZV_PROGRAM
                        " " + args + " >run.out 2>run.err";
  if (!during.empty()) command = "(" + command + "; echo $? >run.status) & " + during + "; wait";
  else command += "; echo $? >run.status";
  ProgramRun run;
  int rc = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 0) << command;
  run.status = std::atoi(readAll("run.status").c_str());
  run.out = readAll("run.out");
  run.err = readAll("run.err");
  return run;
}

constexpr const char* default_scene_line =
    "Scene: \"new_scene.zvs\", size: 2048 X 1234 pixels, 4 levels.";

}  // namespace

TEST(Program, WithoutArgumentOpensANewSceneAndExitsWithStatusZero) {
  ProgramRun run = runProgram("", 2500,
                       "sleep 1.8; import -window root main_window_screen.png 2>/dev/null");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(default_scene_line), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
  // The exit road wrote the settings file into the bundle.
  std::ifstream settings("bundle/Contents/zv_settings.txt");
  ASSERT_TRUE(settings.good());
  int lines = 0;
  for (std::string line; std::getline(settings, line);) lines++;
  EXPECT_EQ(lines, 52);
}

TEST(Program, WithASceneFileOpensThatScene) {
  startToolkit();
  {
    Scene saved;
    saved.newScene(700, 500, 600, 400);
    ASSERT_EQ(saved.save("program_scene.zvs"), 1);
  }
  ProgramRun run = runProgram("program_scene.zvs", 1200);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Scene: \"program_scene.zvs\", size: 700 X 500 pixels, 4 levels."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
}

TEST(Program, ADamagedSceneFileIsReportedAndANewSceneOpens) {
  {
    std::ofstream bad("damaged.zvs");
    bad << "ZV_SCENE_TYPE 7\n";
  }
  ProgramRun run = runProgram("damaged.zvs", 1200);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Error: Error in opening scene file."), std::string::npos) << run.err;
  EXPECT_NE(run.out.find(default_scene_line), std::string::npos) << run.out;
}

// The exit time alone ends a run that shows the splash screen: the time counts
// from start-up, and the splash still up then is closed. (The splash used to
// wait for a click before the time even started.)
TEST(Program, TheExitTimeAloneEndsARunThroughItsSplashScreen) {
  ProgramRun run = runProgram("", 3000,
                              "sleep 1.5; import -window root splash_screen.png 2>/dev/null",
                              "SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(run.status, 0) << run.err;
  // It went the whole exit road: the settings file is written.
  std::ifstream settings("bundle/Contents/zv_settings.txt");
  EXPECT_TRUE(settings.good());
}

// Without a sound device the sound library's own error lines (eight "ALSA lib
// ... cannot find card" on a machine without a card) are silenced, and one
// line says that the sound track will not play.
TEST(Program, WithoutASoundDeviceOneLineSaysSo) {
  struct Case {
    const char* name;
    const char* environment;
    bool surelyNoDevice;
  };
  const Case cases[] = {
      // The machine's own drivers, in SDL's order; none finds a device here.
      {"default drivers", "-u SDL_AUDIODRIVER ZV_CONSOLE_UI=1",
       !std::filesystem::exists("/dev/snd")},
      // ALSA asked for a card that no machine has.
      {"ALSA without its card", "SDL_AUDIODRIVER=alsa ALSA_CARD=zv_no_such_card ZV_CONSOLE_UI=1",
       true},
  };
  const std::string line = "Zelvanor: no sound device (";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = runProgram("", 1200, "", c.environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    int count = 0;
    for (size_t at = run.err.find(line); at != std::string::npos; at = run.err.find(line, at + 1))
      count++;
    if (c.surelyNoDevice) {
      EXPECT_EQ(count, 1) << run.err;
    } else {
      EXPECT_LE(count, 1) << run.err;
    }
    if (count == 1) {
      EXPECT_NE(run.err.find("); the sound track will not play.\n"), std::string::npos) << run.err;
    }
  }
}
