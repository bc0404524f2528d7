// The about dialog and the start-up splash screen: a local HTML page of the
// application's resources above a "Close" button, the dialog fitted to the
// laid-out page.
#pragma once

#include <wx/dialog.h>

#include <string>

class AboutDialog : public wxDialog {
public:
  AboutDialog();
};

class SplashScreen : public wxDialog {
public:
  SplashScreen();
};

// The page files in the installed resources.
std::string aboutPagePath();
std::string splashPagePath();

// The splash at start-up: the main window's constructor shows it when `show`
// is on (the program turns it on; tests in process leave it off).
struct SplashAtStart {
  bool show = false;
  int closeAfterMs = 0;  // > 0: "Close" is pressed after that many milliseconds
};
extern SplashAtStart splash_at_start;

// Shows the splash screen modally; with `closeAfterMs` > 0 a timer presses
// "Close" after that many milliseconds (for runs nobody watches).
void runSplashScreen(int closeAfterMs);
// Presses "Close" on the splash screen while runSplashScreen shows it; false
// when none is showing.
bool closeSplashScreen();
