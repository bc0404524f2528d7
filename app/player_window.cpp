#include "app/player_window.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "app/dialogs.h"
#include "app/floating_tools.h"
#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"

wxBEGIN_EVENT_TABLE(PlayerPanel, wxPanel)
  EVT_BUTTON(id_player_load_sound, PlayerPanel::loadSound)
  EVT_BUTTON(id_player_mute, PlayerPanel::muteSound)
  EVT_BUTTON(id_player_step_prev, PlayerPanel::stepLeft)
  EVT_BUTTON(id_player_play, PlayerPanel::play)
  EVT_BUTTON(id_player_stop, PlayerPanel::stop)
  EVT_BUTTON(id_player_step_next, PlayerPanel::stepRight)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(PlayerFrame, wxFrame)
  EVT_CLOSE(PlayerFrame::OnClose)
wxEND_EVENT_TABLE()

namespace {

constexpr int fps_field_x = 37;  // left edge of the FPS field in the panel

bool loopRunning() { return uitracker.animThread && uitracker.animThread->isRunning(); }

}  // namespace

PlayerPanel::PlayerPanel(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxNO_BORDER) {
  makeToolButton(this, 0, id_player_load_sound, WXIcon::bmp_loadsound,
                 "Load a sound file to be played with the animation.");
  muteButton = makeToolButton(this, 1, id_player_mute, WXIcon::bmp_unmute,
                              "Mute or unmute the sound when playing the animation.");
  makeToolButton(this, 2, id_player_step_prev, WXIcon::bmp_step_prev,
                 "Step back one frame in the timeline.");
  playButton = makeToolButton(
      this, 3, id_player_play, WXIcon::bmp_play,
      "Play/Pause the animation.\n\nSee Edit/Properties... for play options.");
  makeToolButton(this, 4, id_player_stop, WXIcon::bmp_stop, "Stop playing the animation.");
  makeToolButton(this, 5, id_player_step_next, WXIcon::bmp_step_next,
                 "Step forward one frame in the timeline.");
  new wxStaticText(this, wxID_ANY, "FPS:", wxPoint(5, 22), wxSize(24, -1));
  fpsField = new wxTextCtrl(this, wxID_ANY, "", wxPoint(fps_field_x, 20), wxSize(32, 18));
  // 32 pixels hold only "24" inside the toolkit's own padding: the field is
  // widened, within the panel, until the widest rate it shows fits.
  const wxString widest = wxString::FromCDouble(max_scene_fps, 1);
  int wide = fpsField->GetSizeFromTextSize(fpsField->GetTextExtent(widest).x).x;
  fpsField->SetSize(std::clamp(wide, 32, tool_panel_width - fps_field_x), 18);
  showSceneFps();
  fpsField->SetToolTip(
      "The playback frame rate in \"Frames Per Second\".\n\nSee Edit/Properties... for play "
      "options.");
  SetSize(tool_panel_width, tool_panel_height);
  SetMinSize(wxSize(tool_panel_width, tool_panel_height));
}

void PlayerPanel::updatePlayButton(bool playing) {
  setToolBitmap(playButton, playing ? WXIcon::bmp_pause : WXIcon::bmp_play);
  showsPause = playing;
  playButton->Refresh();
}

void PlayerPanel::showSceneFps() {
  // The rate as played: a file's rate outside the range shows as the range's end.
  const double rate = scene ? playableRate(scene->fps) : default_scene_fps;
  shownText_ = wxString::FromCDouble(rate, 1).ToStdString();
  fpsField->ChangeValue(shownText_);
}

double PlayerPanel::getFps() {
  // The text shown for the scene's own rate, untouched, stands for that rate
  // as played, and leaves the scene's rate as it is: one decimal would turn
  // 29.97 into 30, and a rate the file holds outside the range stays there.
  const wxString text = fpsField->GetValue();
  if (scene && text == shownText_) return playableRate(scene->fps);
  double fps = 0.0;
  if (parseFrameRate(text, &fps)) {
    if (scene) scene->fps = fps;
    return fps;
  }
  editor_dialogs->messageBox(frameRateAdvice("Frames per second"), "Message", box_ok);
  return -1.0;
}

void PlayerPanel::stopLoopIfRunning() {
  if (loopRunning()) uitracker.stopPlaying();
}

void PlayerPanel::loadSound(wxCommandEvent&) {
  if (!scene) {
    editor_dialogs->messageBox("A scene must first be opened.", "Message", box_ok);
    return;
  }
  uitracker.reset();
  // Without a device no file can help: say so before a file is chosen.
  if (!audioOut().open()) {
    std::string why = audioOut().whyNoDevice();
    editor_dialogs->messageBox("No sound device could be opened, so no sound can be loaded or "
                               "played" + (why.empty() ? std::string() : " (" + why + ")") + ".",
                               "Cannot Perform Operation", box_ok | box_warning);
    return;
  }
  std::string path = editor_dialogs->fileSelector("Load Sound File", "", "",
                                                    "WAV files (*.wav)|*.wav",
                                                    FileMode::open_existing);
  if (path.empty()) return;
  std::string why;
  if (!scene->loadSound(path.c_str(), &why))
    editor_dialogs->messageBox("Could not load the sound file \"" + path + "\": " + why +
                                 ".\nThe sound track stays as it was.",
                               "Load Error", box_ok | box_error);
}

void PlayerPanel::muteSound(wxCommandEvent&) {
  uitracker.optionFlags ^= option_sound_muted;
  bool muted = uitracker.optionFlags & option_sound_muted;
  setToolBitmap(muteButton, muted ? WXIcon::bmp_mute : WXIcon::bmp_unmute);
  muteButton->Refresh();
}

void PlayerPanel::stepLeft(wxCommandEvent&) {
  if (!scene) return;
  stopLoopIfRunning();
  uitracker.stepPrev();
}

void PlayerPanel::stepRight(wxCommandEvent&) {
  if (!scene) return;
  stopLoopIfRunning();
  uitracker.stepNext();
}

void PlayerPanel::play(wxCommandEvent&) {
  if (loopRunning())
    uitracker.stopPlaying();
  else
    uitracker.play(0, getFps(), nullptr, 0);
}

void PlayerPanel::stop(wxCommandEvent&) {
  uitracker.stopPlaying();
  uitracker.playFrame = 0;
}

PlayerFrame::PlayerFrame(wxWindow* parent, int x, int y)
    : wxFrame(parent, wxID_ANY, "Player Controls", wxPoint(x, y), wxDefaultSize,
              floating_tool_style) {
  panel = new PlayerPanel(this, wxPoint(0, 0), wxSize(tool_panel_width, tool_panel_height));
  fitToolFrame(this, panel);
}

void PlayerFrame::OnClose(wxCloseEvent&) { Hide(); }
