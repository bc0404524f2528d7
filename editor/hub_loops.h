// The two timed loops the hub owns, starts and stops: playback and export, and
// the line prompt's colour animation. Both run on the user-interface thread
// and pump the toolkit's events while they wait, so every hub request can
// arrive nested inside a running go(); the hub asks isRunning() for that
// reason. The application installs the loops (UITracker::setLoops); without
// them the hub's play and prompt requests start nothing.
#pragma once

class PlaybackLoop {
public:
  virtual ~PlaybackLoop() = default;
  // True while go() runs.
  virtual bool isRunning() = 0;
  // Plays the scene on the edit canvas (kind 0) or exports it (kinds 1 to 8)
  // and returns when the run ends. path: the export base name, or null.
  virtual void go(int start, double fps, const char* path, int kind) = 0;
  // Asks a running go() to end before its next frame; no effect when idle.
  virtual void stop() = 0;
  // True while go() exports a picture sequence: the canvas then draws through
  // the camera, whatever the view shows otherwise.
  virtual bool exportsPictures() { return false; }
};

class PromptLoop {
public:
  virtual ~PromptLoop() = default;
  // True while go() runs.
  virtual bool isRunning() = 0;
  // Animates the prompted line's colour until stop() is asked; the hub then
  // carries out a play request that arrived meanwhile.
  virtual void go() = 0;
  virtual void stop() = 0;
};
