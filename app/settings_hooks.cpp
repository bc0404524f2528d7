#include "app/settings_hooks.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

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

// The settings file lives in the bundle's Contents folder (the hub makes the
// folders when missing), whatever the working directory.
namespace {

void useBundleSettingsPath() {
  std::string contents = bundlePath() + "/Contents";
  uitracker.settingsPath = contents + "/zv_settings.txt";
}

}  // namespace

void saveSettings() {
  useBundleSettingsPath();
  uitracker.saveUserSettings();
}

void loadSettings() {
  useBundleSettingsPath();
  uitracker.loadUserSettings();
}
