// The "Player Controls" floating window: load and mute the sound track, step,
// play or pause, stop, and the playback frame rate. Closing the frame only
// hides it.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

#include <string>

class ZVBmpButton;
class wxTextCtrl;

// Button ids of the player panel.
constexpr int id_player_play = 137;
constexpr int id_player_stop = 139;
constexpr int id_player_step_prev = 140;
constexpr int id_player_step_next = 141;
constexpr int id_player_load_sound = 143;
constexpr int id_player_mute = 144;

class PlayerPanel : public wxPanel {
public:
  wxTextCtrl* fpsField = nullptr;
  ZVBmpButton* muteButton = nullptr;
  ZVBmpButton* playButton = nullptr;
  bool showsPause = false;  // the play button shows the pause picture

  PlayerPanel(wxWindow* parent, const wxPoint& position, const wxSize& size);

  // Pause picture while playing, play picture otherwise.
  void updatePlayButton(bool playing);
  // The FPS field reads the scene's frame rate as played, "%.1f" (24.0
  // without a scene).
  void showSceneFps();
  // The typed frame rate, stored as the scene's (the shown text, untouched,
  // gives the scene's rate as played); -1 after a message naming the range
  // when the text is not a number in [min_scene_fps, max_scene_fps].
  double getFps();

  void loadSound(wxCommandEvent& event);
  void muteSound(wxCommandEvent& event);
  void stepLeft(wxCommandEvent& event);
  void play(wxCommandEvent& event);
  void stop(wxCommandEvent& event);
  void stepRight(wxCommandEvent& event);

private:
  void stopLoopIfRunning();
  std::string shownText_;  // the text showSceneFps last put in the FPS field
  wxDECLARE_EVENT_TABLE();
};

class PlayerFrame : public wxFrame {
public:
  PlayerPanel* panel = nullptr;

  PlayerFrame(wxWindow* parent, int x, int y);
  void OnClose(wxCloseEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};
