// The hub's settings file: saved at exit (and before the settings are read
// again), read at start-up over the defaults.
// - Saving writes a temporary file in the same folder, syncs it and renames it
//   over the old file (AtomicFile), so a crash or a full disk leaves the old
//   file whole, and a killed save leaves one temporary file at most.
// - A new file is made with mode 0644 (less the umask): settings are data.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/hub.h"
#include "editor/settings/settings_file.h"
#include "geometry/names.h"
#include "model/io/atomic_file.h"

namespace {

constexpr mode_t settings_file_mode = 0644;
// The palette width written: only its side (the sign) is kept.
constexpr int palette_side_width = 100;
constexpr const char* open_error = "ERROR: Could not open file %s\n";
constexpr const char* write_error = "ERROR: Could not write file %s\n";

// The folders of the settings file, made when missing (the first save finds
// no per-user folder), each for its owner alone (0700, as the desktop's
// configuration folders are made). False with the system's reason.
bool makeFolders(const std::string& path, std::string* whyNot) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
  if (folder.has_parent_path() && folder.parent_path() != folder &&
      !makeFolders(folder.string(), whyNot))
    return false;
  if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (whyNot) *whyNot = std::strerror(errno);
  return false;
}

bool failed(std::string* whyNot, const char* line, int error) {
  std::printf(line, settings_file_name);
  if (whyNot) *whyNot = std::strerror(error);
  return false;
}

}  // namespace

bool UITracker::saveUserSettings(std::string* whyNot) {
  if (!makeFolders(settingsPath, whyNot)) {
    std::printf(open_error, settings_file_name);
    return false;
  }
  errno = 0;
  AtomicFile temp(settingsPath, true, settings_file_mode);
  if (!temp.file()) return failed(whyNot, open_error, errno);
  recordAllWindowStats();
  toolPanelWidth = toolPanelWidth < 0 ? -palette_side_width : palette_side_width;
  fixName(exportName);
  SettingsFileValues values;
  values.settings = *this;
  values.mainMaximized = mainMaximized;
  values.taperOn = taperOn;
  values.zoomMax = zoomMax;
  values.zoomMin = zoomMin;
  errno = 0;
  if (!writeSettings(temp.file(), values) || !temp.commit())
    return failed(whyNot, write_error, errno ? errno : EIO);
  return true;
}

void UITracker::loadUserSettings() {
  FILE* file = std::fopen(settingsPath.c_str(), "r");
  if (file) {
    readUserSettings(file);
    std::fclose(file);
  } else if (errno != ENOENT) {
    // No file yet is the first start: the defaults, quietly. Any other
    // failure is told.
    std::printf(open_error, settings_file_name);
  }
  // The values in force take effect the same way whether a file gave them
  // or not: the levels made before the settings were read (the start-up
  // scene) get rings of the size now set.
  applySettings();
  if (hasMainWindow()) windows->showMainWindow(mainMaximized);
}

void UITracker::readUserSettings(FILE* file) {
  SettingsFileValues values;
  values.settings = *this;
  values.mainMaximized = mainMaximized;
  values.taperOn = taperOn;
  values.zoomMax = zoomMax;
  values.zoomMin = zoomMin;
  SettingsReadResult read = readSettings(file, values);
  if (read.formatMatched) {
    static_cast<HubSettings&>(*this) = values.settings;
    mainMaximized = values.mainMaximized;
    taperOn = values.taperOn;
    zoomMax = values.zoomMax;
    zoomMin = values.zoomMin;
    // The keys go through setHotKey's rules, in slot order: a code that is no
    // key becomes none, a key already taken by an earlier slot is refused.
    if (read.hotKeysRead) {
      for (int& key : hotKeys) key = 0;
      for (int slot = 0; slot < hot_key_count; slot++) setHotKey(slot, read.hotKeys[slot]);
    }
  }
}
