// Start-up: the argument list as the desktop hands it over, the services the
// model and the hub are given, and the first scene.
#pragma once

#include <string>
#include <vector>

struct PreparedArgs {
  std::vector<std::string> args;
  bool desktopLaunch = false;  // started by the desktop: run from the bundle's folder
};

// A first argument that begins with "-psn" (the desktop's launch marker)
// leaves the program name alone; any other list is kept as it is.
PreparedArgs prepareArgs(const std::vector<std::string>& args);

// Image loader, sound device, the hub as the model's host, the main window
// factory, the playback and prompt loops and the SWF writer. Called once, before the first scene is made.
void installServices();
// Installs the console dialogs (ConsoleEditorDialogs) in place of the
// toolkit's, so that nothing shows: boxes are written to stderr
// as "<title>: <text>" and answered OK or No, pickers and entries cancelled.
// For runs that nobody watches; call after installServices.
void installConsoleServices();

// Makes the first scene: the file named by args[1] (the rest are ignored) or,
// with no argument or when it cannot be opened ("Error in opening scene
// file."), a new 2048 x 1234 scene. Then stores the display size in the hub,
// restores the default settings and reads the settings file over them.
// True when a scene file was opened.
bool startUp(const std::vector<std::string>& args);
