// The loops that run over time on the user-interface thread: playback and
// export of every frame (AnimThread), and the colour animation of the line
// prompt (PromptThread). Neither is a thread: each go() keeps the interface
// alive by pumping the toolkit's pending events while it waits, so every other
// handler, the one that stops a loop included, runs inside the loop.
// - Playback paces frame k (from 1) to period x k milliseconds after the
//   start, period = int(1000 / fps); in skip mode a frame already late is
//   dropped instead of drawn.
// - Waiting yields to the toolkit, then sleeps 1 ms between yields while more
//   than 2 ms remain: no busy waiting.
// - Everything outside the loops (clock, event pump, the hub's state and
//   windows, the canvas read-back and the image writer) is reached through
//   LoopHost; the document is the global `scene`, which also writes the EPS
//   and SWF files.
//
// - A picture export draws and reads back each frame on the loop's thread, in
//   frame order, and leaves encoding and writing to worker threads
//   (FrameWriters) through a bounded set of reused frame buffers.
//
// Files: loop_anim.cpp (AnimThread), loop_prompt.cpp (PromptThread and the
// shared wait), loop_writers.h/.cpp (FrameWriters), loop_failures.h/.cpp
// (FrameFailures, the reason a failed export gives).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/flags.h"
#include "render/playback/loop_failures.h"

// Export kinds: the last argument of AnimThread::go.
constexpr int anim_play = 0;  // playback on the canvas
constexpr int anim_swf = 1;   // "%s.swf"
constexpr int anim_png = 2;   // "%s%04d.png" and so on
constexpr int anim_bmp = 3;
constexpr int anim_jpeg = 4;
constexpr int anim_pcx = 5;
constexpr int anim_eps = 6;
constexpr int anim_ppm = 7;
constexpr int anim_pnm = 8;

// The loops read option_force_fps, option_sound_muted and option_loop_play
// of the hub's optionFlags (geometry/flags.h).

// Milliseconds between two steps of the prompt animation.
constexpr int prompt_period_ms = 41;
// Base name of exported files when no path is given.
constexpr const char* anim_default_base = "anim_out";

// What the loops need from the program around them.
class LoopHost {
public:
  virtual ~LoopHost() = default;

  // Time and the event queue.
  virtual std::int64_t nowMs() = 0;  // a monotonic clock, milliseconds
  virtual void sleepMs(int ms) = 0;
  virtual void yield() = 0;          // runs the pending events once

  // The hub's state.
  virtual int playFrame() = 0;       // the frame the loop is on; the canvas draws it
  virtual void setPlayFrame(int frame) = 0;
  virtual unsigned optionFlags() = 0;
  virtual double promptCycleSpeed() = 0;

  // The hub's forwarding to the windows.
  virtual void getCanvasSize(int* width, int* height) = 0;  // 10 x 10 without a canvas
  virtual void repaintNow() = 0;  // synchronous repaint of the edit canvas
  virtual void updateTimingSlider() = 0;
  virtual void updateTimingWindow(int erase) = 0;
  virtual void progDlgStart(const char* title, const char* message, int maximum) = 0;
  virtual void progDlgUpdate(int value, const char* message) = 0;
  virtual void progDlgStop() = 0;
  virtual void drawPrompt(double phase) = 0;
  virtual void doAnimateIfWaiting() = 0;  // a play request queued during the prompt loop
  virtual void updatePlayButton(bool playing) = 0;
  virtual void showMessage(const char* title, const char* text) = 0;

  // Frames to files. The export image is the camera-aspect part of the canvas
  // as last painted, scaled to the camera size, read into rgb (resized to
  // *w x *h x 3, top row first; its capacity is kept from frame to frame);
  // *w x *h is given as the canvas size. false when it cannot be read.
  virtual bool readExportImage(std::vector<unsigned char>* rgb, int* width, int* height) = 0;
  // Writes RGB pixels in the format the path's extension names, whole or not
  // at all: never a cut-off file under path, even when the process is killed
  // during the write (a temporary file beside it, renamed over it when
  // complete). true when the whole file was written; else *outError is the
  // system's error number of the step that failed, or 0 when it gave none.
  // Called on the export's writer threads, several at once, with no toolkit
  // message.
  virtual bool saveImage(unsigned char* rgb, int width, int height, const char* path,
                         int* outError) = 0;
};

// Waits until the clock reaches due: yields at least once, and sleeps 1 ms
// between yields while more than 2 ms remain.
void loopWaitUntil(LoopHost* host, std::int64_t due);

// Frames of a picture export held at once (read back, queued or being
// written): the bound on the export's own memory.
constexpr std::size_t export_frames_budget_bytes = 24u << 20;

class FrameWriters;

class AnimThread {
public:
  bool running = false;        // inside go
  bool stopRequested = false;  // go ends before its next frame
  LoopHost* host;              // not owned
  // Threads that encode and write the frames of a picture export while the
  // loop draws the next ones: -1 one per spare core within
  // export_frames_budget_bytes, 0 none (each frame is written on the loop's
  // thread before the next is drawn), n > 0 exactly n. The files are the
  // same either way.
  int writerThreads = -1;

  explicit AnimThread(LoopHost* host) : host(host) {}

  // Plays the scene (kind 0) or exports every frame (kinds 1 to 8) from frame
  // 0 and returns when done or stopped; start is not used. path is the base
  // name ("anim_out" when null), from which the kind's extension is cut. A
  // frame rate that is not positive plays at 8. Frames that cannot be
  // written are counted and reported at the end in one box titled "Error"
  // and one console line, with the system's reason and the file or folder it
  // concerns after the count (FrameFailures::reasonLine); they leave no file
  // under their names. Every file is written whole or not
  // at all; an export first removes the temporary files that a killed export
  // of the same names left.
  void go(int start, double fps, const char* path, int kind);
  void stop() { stopRequested = true; }
  // True while go runs a picture-sequence export (PNG, BMP, JPEG, PCX, PPM
  // or PNM): the frames read back must be the camera's shot.
  bool exportsPictures() const;

  // Of the last go: frames written, and frames (or the movie) not written.
  int framesWritten = 0;
  int framesFailed = 0;

private:
  int kind_ = anim_play;  // of the running go
  void exportMovie(const std::string& base);
  // One frame of an image or EPS export; the file name, empty when none
  // was read back. Pictures go to writers.
  std::string exportFrame(const std::string& base, int kind, int frame, FrameWriters* writers);
  FrameWriters* newFrameWriters(int kind);
  void reportFailures(int attempted);
  FrameFailures failures_;  // of the running go; the writers' merged in at its end
};

class PromptThread {
public:
  bool running = false;
  bool stopRequested = false;
  LoopHost* host;  // not owned

  explicit PromptThread(LoopHost* host) : host(host) {}

  // Draws the prompted line every prompt_period_ms with a phase that grows by
  // promptCycleSpeed / 576 and restarts at 0 past 1, until stopped or the
  // scene is gone; then carries out a play request made meanwhile.
  void go();
  void stop() { stopRequested = true; }
};

// The file of an exported frame: base, the frame number in four digits, the
// kind's extension ("walk", 3, png: "walk0003.png"). Empty for kinds 0 and 1.
std::string animFrameName(const std::string& base, int kind, int frame);
// The base name of a path for a kind: the kind's extensions cut off (".jpeg"
// then ".jpg"; ".eps" then ".ps"; ".swf"; otherwise the one extension),
// ignoring case; "anim_out" for a null path.
std::string animBaseName(const char* path, int kind);
