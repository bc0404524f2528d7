#include "app/settings_hooks.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"

std::string bundlePath() {
  if (const char* bundle = std::getenv("ZV_BUNDLE")) return bundle;
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return std::string();
  std::string path(exe, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash)) + "/Zelvanor.app";
}

std::string getInstallPath() { return bundlePath() + "/Contents/Resources"; }

std::string settingsFilePath() {
  if (std::getenv("ZV_BUNDLE")) return bundlePath() + "/Contents/" + settings_file_name;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* user = getpwuid(getuid());
      home = user ? user->pw_dir : "";
    }
    config = std::string(home) + "/.config";
  }
  return config + "/zelvanor/" + settings_file_name;
}

void saveSettings() {
  uitracker.settingsPath = settingsFilePath();
  std::string why;
  if (uitracker.saveUserSettings(&why)) return;
  static std::string last_told;  // the same failure is told once a run
  std::string text = "The settings could not be saved in \"" + uitracker.settingsPath +
                     "\": " + why + ".";
  if (text == last_told) return;
  last_told = text;
  editor_dialogs->messageBox(text, "Warning", box_ok | box_warning);
}

void loadSettings() {
  std::string path = settingsFilePath();
  // Until the first save writes them to their own place, the settings an
  // earlier version kept in the bundle are read from there.
  std::string earlier = bundlePath() + "/Contents/" + settings_file_name;
  bool useEarlier = !std::getenv("ZV_BUNDLE") && access(path.c_str(), F_OK) != 0 &&
                    access(earlier.c_str(), R_OK) == 0;
  uitracker.settingsPath = useEarlier ? earlier : path;
  uitracker.loadUserSettings();
  uitracker.settingsPath = path;
}
