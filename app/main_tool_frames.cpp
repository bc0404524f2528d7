// The main window's line recorder, player, layers and tween spacing frames
// and the hub's requests that reach them.
#include <wx/checkbox.h>

#include "app/display_fit.h"
#include "editor/ui/layers/layer_window.h"
#include "app/main_window.h"
#include "app/player_window.h"
#include "app/recorder_window.h"
#include "editor/ui/tween_spacing/tween_window.h"
#include "editor/hub.h"

void MainWindow::setupToolFrames() {
  int x = 0, y = 0, width = 0, height = 0;
  uitracker.getWindowStats(window_slot_recorder, &x, &y, &width, &height);
  promptFrame = new PromptFrame(this, x, y);
  uitracker.getWindowStats(window_slot_player, &x, &y, &width, &height);
  playerFrame = new PlayerFrame(this, x, y);
  uitracker.getWindowStats(window_slot_layers, &x, &y, &width, &height);
  layerFrame = new LayerFrame(this, x, y, width, height);
  uitracker.getWindowStats(window_slot_tween, &x, &y, &width, &height);
  tweenWindow = new TweenWindow(this, x, y, width, height);
  keepOnDisplay(promptFrame);
  keepOnDisplay(playerFrame);
  keepOnDisplay(layerFrame);
  keepOnDisplay(tweenWindow);
  for (wxTopLevelWindow* frame : {static_cast<wxTopLevelWindow*>(promptFrame),
                                  static_cast<wxTopLevelWindow*>(playerFrame),
                                  static_cast<wxTopLevelWindow*>(layerFrame),
                                  static_cast<wxTopLevelWindow*>(tweenWindow)})
    keepKeyboardFocusInside(frame);
}

bool MainWindow::isLayerWindowShown() { return layerFrame && layerFrame->IsShown(); }

void MainWindow::updateLayerWindow() {
  if (!layerFrame) return;
  layerFrame->allFramesCheck->SetValue(uitracker.optionFlags & option_layers_all_frames);
  if (layerFrame->panel()) layerFrame->panel()->refresh();
}

void MainWindow::updateTweenWindow() {
  if (tweenWindow && tweenWindow->IsShown()) tweenWindow->panel->Refresh(false);
}

bool MainWindow::hasRecorderPanel() { return promptFrame && promptFrame->panel; }

void MainWindow::setRecorderPanel(const char* text, int recordButton) {
  if (!hasRecorderPanel()) return;
  promptFrame->panel->setText(text);
  promptFrame->panel->setRecordBmp(recordButton);
}

void MainWindow::setPlayButton(bool pause) {
  if (playerFrame && playerFrame->panel) playerFrame->panel->updatePlayButton(pause);
}

void MainWindow::showSceneFps() {
  if (playerFrame && playerFrame->panel) playerFrame->panel->showSceneFps();
}

double MainWindow::playerFps() {
  if (!playerFrame || !playerFrame->panel) return -1.0;
  return playerFrame->panel->getFps();
}
