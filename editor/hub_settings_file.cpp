// The hub's settings file: saved at exit (and before the settings are read
// again), read at start-up over the defaults.
// - Saving writes a temporary file in the same folder, syncs it and renames it
//   over the old file (AtomicFile), so a crash or a full disk leaves the old
//   file whole, and a killed save leaves one temporary file at most.
// - A new file is made with mode 0644 (less the umask): settings are data.
#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/hub.h"
#include "editor/settings_file.h"
#include "geometry/names.h"
#include "model/io/atomic_file.h"

namespace {

constexpr int settings_file_mode = 0644;
// The palette width written: only its side (the sign) is kept.
constexpr int palette_side_width = 100;
constexpr const char* open_error = "ERROR: Could not open file %s\n";

// The folders of the settings file, made when missing (a fresh install has
// no bundle folder to hold it).
void makeFolders(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
}

}  // namespace

void UITracker::saveUserSettings() {
  makeFolders(settingsPath);
  AtomicFile temp(settingsPath, true, settings_file_mode);
  if (!temp.file()) {
    std::printf(open_error, settings_file_name);
    return;
  }
  recordAllWindowStats();
  toolPanelWidth = toolPanelWidth < 0 ? -palette_side_width : palette_side_width;
  fixName(exportName);
  SettingsFileValues values;
  values.settings = *this;
  values.mainMaximized = mainMaximized;
  values.taperOn = taperOn;
  values.zoomMax = zoomMax;
  values.zoomMin = zoomMin;
  if (!writeSettings(temp.file(), values) || !temp.commit())
    std::printf(open_error, settings_file_name);
}

void UITracker::loadUserSettings() {
  FILE* file = std::fopen(settingsPath.c_str(), "r");
  if (!file) {
    std::printf(open_error, settings_file_name);
    return;
  }
  SettingsFileValues values;
  values.settings = *this;
  values.mainMaximized = mainMaximized;
  values.taperOn = taperOn;
  values.zoomMax = zoomMax;
  values.zoomMin = zoomMin;
  SettingsReadResult read = readSettings(file, values);
  std::fclose(file);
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
  if (scene) scene->setNumUndos(maxUndos);
  if (hasMainWindow()) windows->showMainWindow(mainMaximized);
}
