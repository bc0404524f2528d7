// Where the user settings live: the desktop's per-user configuration folder
// (XDG_CONFIG_HOME, by default ~/.config), or the bundle that ZV_BUNDLE names.
// The real program is run as a user would first run it: nothing alarming on
// the first start, the folder made by the exit's save, and a folder that
// cannot be written told with its reason while the program goes on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/settings_hooks.h"
#include "app_fixture.h"

namespace {

// Sets or (value null) removes an environment variable for the scope.
class EnvGuard {
public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvGuard() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }

private:
  std::string name_, old_;
  bool had_ = false;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int lineCount(const std::string& path) {
  std::string text = readAll(path);
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

struct ProgramEnd {
  int status = -1;
  std::string out, err;
};

// The program from start to its exit hook with the given environment words.
ProgramEnd runProgram(const std::string& env) {
  std::string command = "env -u ZV_BUNDLE -u XDG_CONFIG_HOME " + env +
                        " SDL_AUDIODRIVER=dummy ZV_CONSOLE_UI=1 ZV_EXIT_AFTER_MS=1200 " ZV_PROGRAM
                        " >settings_run.out 2>settings_run.err";
  ProgramEnd run;
  int rc = std::system(command.c_str());
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  run.out = readAll("settings_run.out");
  run.err = readAll("settings_run.err");
  return run;
}

}  // namespace

TEST(SettingsPlace, FollowsTheDesktopsConfigurationFolderUnlessABundleIsNamed) {
  struct Case {
    const char* bundle;
    const char* xdg;
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {nullptr, "/cfg", "/home/ann", "/cfg/zelvanor/zv_settings.txt"},
      {nullptr, nullptr, "/home/ann", "/home/ann/.config/zelvanor/zv_settings.txt"},
      {nullptr, "", "/home/ann", "/home/ann/.config/zelvanor/zv_settings.txt"},
      // A relative XDG_CONFIG_HOME is not valid and is ignored.
      {nullptr, "relative/cfg", "/home/ann", "/home/ann/.config/zelvanor/zv_settings.txt"},
      {"/opt/zv/Zelvanor.app", "/cfg", "/home/ann", "/opt/zv/Zelvanor.app/Contents/zv_settings.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EnvGuard bundle("ZV_BUNDLE", c.bundle), xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(settingsFilePath(), c.path);
  }
}

TEST(SettingsPlace, TheFirstRunIsQuietAndItsExitMakesTheFolder) {
  ASSERT_EQ(std::system("rm -rf settings_place && mkdir -p settings_place/home"), 0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string here = cwd;
  std::string home = here + "/settings_place/home";

  // XDG_CONFIG_HOME set.
  ProgramEnd run = runProgram("HOME=" + home + " XDG_CONFIG_HOME=" + here + "/settings_place/config");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("settings"), std::string::npos) << run.err;
  EXPECT_EQ(lineCount("settings_place/config/zelvanor/zv_settings.txt"), 52);

  // Not set: ~/.config; and the second start reads what the first wrote.
  for (int start = 0; start < 2; start++) {
    SCOPED_TRACE(start);
    run = runProgram("HOME=" + home);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
    EXPECT_EQ(lineCount("settings_place/home/.config/zelvanor/zv_settings.txt"), 52);
  }
}

TEST(SettingsPlace, AFolderThatCannotBeWrittenIsToldWithItsReasonAndTheProgramGoesOn) {
  ASSERT_EQ(std::system("rm -rf settings_blocked && mkdir -p settings_blocked && "
                        "echo 'a file' > settings_blocked/config"),
            0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string config = std::string(cwd) + "/settings_blocked/config";
  ProgramEnd run = runProgram("HOME=" + std::string(cwd) + "/settings_blocked XDG_CONFIG_HOME=" + config);
  EXPECT_EQ(run.status, 0) << run.err;
  std::string told = "Warning: The settings could not be saved in \"" + config +
                     "/zelvanor/zv_settings.txt\": Not a directory.";
  EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
  EXPECT_EQ(readAll("settings_blocked/config"), "a file\n");
}

// Settings an earlier version kept beside the program are read once, and the
// next save writes them to the configuration folder.
TEST(SettingsPlace, SettingsOfTheBundleAreTakenOverUntilTheFirstSave) {
  startToolkit();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(std::system("rm -rf settings_moved && mkdir -p settings_moved"), 0);
  std::string config = std::string(cwd) + "/settings_moved/config";
  std::string earlier;
  {
    EnvGuard noBundle("ZV_BUNDLE", nullptr);
    earlier = bundlePath() + "/Contents/zv_settings.txt";
  }
  ASSERT_EQ(std::system(("mkdir -p \"$(dirname '" + earlier + "')\"").c_str()), 0);
  // The file of the earlier place, with another palette side than the default's.
  uitracker.settingsPath = earlier;
  uitracker.fullReset();
  int side = uitracker.toolPanelWidth < 0 ? 100 : -100;
  uitracker.toolPanelWidth = side;
  ASSERT_TRUE(uitracker.saveUserSettings());
  {
    EnvGuard noBundle("ZV_BUNDLE", nullptr), xdg("XDG_CONFIG_HOME", config.c_str());
    uitracker.fullReset();
    ASSERT_NE(uitracker.toolPanelWidth, side);
    loadSettings();
    EXPECT_EQ(uitracker.toolPanelWidth, side);
    EXPECT_EQ(uitracker.settingsPath, config + "/zelvanor/zv_settings.txt");
    UiGuard quiet;
    saveSettings();
    EXPECT_TRUE(quiet.ui.boxes.empty());
    EXPECT_EQ(lineCount(config + "/zelvanor/zv_settings.txt"), 52);
    // From now on the file of its own place is read, not the earlier one.
    std::remove(earlier.c_str());
    uitracker.fullReset();
    loadSettings();
    EXPECT_EQ(uitracker.toolPanelWidth, side);
  }
  uitracker.fullReset();
  uitracker.settingsPath = settingsFilePath();
}
