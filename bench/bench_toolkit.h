// The toolkit started for a benchmark that builds real windows, without an
// event loop: an application object, its set-up, errors to standard error and
// the hub as the model's host. Needs a display (`make bench` runs such
// benchmarks under xvfb-run).
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "editor/hub.h"

// False when the toolkit cannot start (no display).
inline bool startBenchToolkit() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return false;
  wxTheApp->CallOnInit();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  installHubModelHost();
  return true;
}
