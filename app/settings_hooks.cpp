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

// SETTINGS FILE: the hub's settings file is not built yet. Once it is, these
// call uitracker.saveUserSettings() and uitracker.loadUserSettings() with the
// hub's settings path inside bundlePath() + "/Contents".
void saveSettings() {}
void loadSettings() {}
