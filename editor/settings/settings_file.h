// The settings file: 52 lines of plain text, one record per line, numbers as
// formatted printing gives them ("%d", "%u", "%f") in the C locale.
// - Line 1 is "ZELVANOR_SETTINGS_FILE 30"; another format number ends the
//   read there.
// - Every later line is read whole: it must end with a line break, hold
//   exactly its fields and pass the range check of each; a line that does not
//   keeps the values it would have set, and no later line moves because of it.
// - The 17 hot key lines count only together.
// - Pen widths kept from before a damaged line are brought within the width
//   limits read, so that what is read is always a consistent whole.
// No paths and no windows here: the hub opens the file and applies the values.
#pragma once

#include <cstdio>
#include <string>

#include "editor/settings/hub_settings.h"

constexpr int settings_format = 30;
constexpr int settings_line_count = 52;
constexpr const char* settings_magic = "ZELVANOR_SETTINGS_FILE";

// What the file holds: the hub's settings and the four values kept beside them.
struct SettingsFileValues {
  HubSettings settings;
  bool mainMaximized = true;
  bool taperOn = false;
  double zoomMax = 32.0, zoomMin = 0.01;
};

struct SettingsReadResult {
  bool formatMatched = false;  // line 1 named format 30
  // All 17 hot key lines were read; hotKeys holds them as written (the hub
  // applies its own rules to them).
  bool hotKeysRead = false;
  int hotKeys[hot_key_count] = {};
  int rejectedLines = 0;       // lines 2 to 52 missing, damaged or out of range
};

// The file's text for these values. An empty export name is written as
// "output" (an empty line would not read back as a name).
std::string settingsText(const SettingsFileValues& values);
// Writes settingsText; false when a write fails.
bool writeSettings(FILE* file, const SettingsFileValues& values);
// Reads the file over values: only the fields of accepted lines change.
SettingsReadResult readSettings(FILE* file, SettingsFileValues& values);
