// The real program as a subprocess under the test display: started with no
// argument or with a damaged scene file, ended through the exit hook; a
// screenshot of its main window is written to the build folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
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

// Runs the program with the hooks on, ending it after exitMs; `before`
// runs in the shell while the program is up (a screenshot).
ProgramRun runProgram(const std::string& args, int exitMs, const std::string& during = "") {
  std::string command = "rm -rf bundle && mkdir -p bundle/Contents && "
                        "SDL_AUDIODRIVER=dummy ZV_CONSOLE_UI=1 ZV_BUNDLE=bundle "
                        "ZV_EXIT_AFTER_MS=" + std::to_string(exitMs) + " " ZV_PROGRAM " " +
                        args + " >run.out 2>run.err";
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
