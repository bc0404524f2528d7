// The bundle folder, and the settings file as start-up, Open, the properties
// dialog and exit use it.
#pragma once

#include <string>

// The folder of the application bundle: $ZV_BUNDLE when set, else
// "Zelvanor.app" beside the executable.
std::string bundlePath();
// The bundle's resource folder: bundlePath() + "/Contents/Resources".
std::string getInstallPath();
// The user settings file: "$ZV_BUNDLE/Contents/zv_settings.txt" when
// ZV_BUNDLE is set; else in the desktop's per-user configuration folder,
// "$XDG_CONFIG_HOME/zelvanor/" (an absolute XDG_CONFIG_HOME only), by
// default "~/.config/zelvanor/". Its folders are made by the first save.
std::string settingsFilePath();
// Writes the user settings file; a save that fails says why in a warning box
// (once for the same failure in a run), and the program goes on.
void saveSettings();
// Reads it; a missing file (the first start) leaves the defaults quietly.
// Without ZV_BUNDLE and without a file of its own, a settings file that an
// earlier version kept in the bundle's Contents folder is read instead.
void loadSettings();
