// The settings file as start-up, Open and exit use it.
#pragma once

#include <string>

// The folder of the application bundle: $ZV_BUNDLE when set, else
// "Zelvanor.app" beside the executable.
std::string bundlePath();
// The bundle's resource folder: bundlePath() + "/Contents/Resources".
std::string getInstallPath();
// Writes and reads the user settings file inside the bundle's Contents folder.
void saveSettings();
void loadSettings();
