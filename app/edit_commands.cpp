// The Edit, Tools and Play menus' commands on the current scene.
#include "app/edit_commands.h"

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include "editor/hub.h"

namespace {

bool isPlaying() { return uitracker.animThread && uitracker.animThread->isRunning(); }

void refreshAfterEdit() {
  scene->setDstPos(scene->dstPos);
  uitracker.updateEditWindow(0);
  uitracker.updateTimingWindow(1);
  // Undo and redo replace the level's key frames, whose trees the layers window shows.
  uitracker.updateLayerWindow();
}

}  // namespace

void addLevel(int kind) {
  if (!scene) return;
  scene->addObjectType(kind);
  uitracker.sceneSaved = false;
  uitracker.updateLevelPanel();
  uitracker.updateSceneWindows();
  uitracker.setStatusText("New level created.");
}

void undoOrRedo(bool undo) {
  if (!scene) return;
  if (undo) scene->undoActionCurr();
  else scene->redoActionCurr();
  uitracker.sceneSaved = false;
  refreshAfterEdit();
}

void copySelection() {
  if (!scene) return;
  scene->copySelected();
  uitracker.setStatusText("Selected elements copied.");
}

void pasteCopied() {
  if (!scene) return;
  scene->paste();
  uitracker.sceneSaved = false;
}

void deleteSelection() {
  if (!scene) return;
  scene->pushActionCurr();
  scene->deleteElements(word_delete_selection);
  uitracker.sceneSaved = false;
  scene->setDstPos(scene->dstPos);
  uitracker.setStatusText("Selected items have been\n deleted.");
  uitracker.updateEditWindow(0);
  uitracker.updateLayerWindow();
}

void copyShapesToAllFrames() {
  if (!scene) return;
  scene->copyCurrRegionsToAllFrames();
  uitracker.sceneSaved = false;
  uitracker.updateEditWindow(0);
}

void playOrStop() {
  if (isPlaying()) uitracker.stopPlaying();
  else uitracker.play();
}

void stepFrame(bool forward) {
  if (isPlaying()) uitracker.stopPlaying();
  if (forward) uitracker.stepNext();
  else uitracker.stepPrev();
}

void chooseToolCommand(int tool) {
  if (scene) scene->setCurrObjectFromTool(tool);
  uitracker.setTool(tool);
}

// xdg-open started detached, without a shell; its result is not looked at.
void openHelpPage() {
  static char program[] = "xdg-open";
  static char page[] = "https://zelvanor.example/help";
  char* args[] = {program, page, nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, args, environ) == 0)
    waitpid(child, nullptr, WNOHANG);
}
