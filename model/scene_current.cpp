// The current level and its frames, the two timeline positions, and undo of
// the current level.
#include "model/scene.h"

#include <algorithm>

#include "model/selection_box.h"

namespace {

// The tool the hub takes when a level of that kind becomes current.
int toolForLevel(int kind, int currTool) {
  switch (kind) {
    case level_kind_cleanup:
      return (currTool == tool_pencil || currTool == tool_eraser) ? tool_ink : currTool;
    case level_kind_image: return tool_edit;
    default: return tool_pencil;
  }
}

// The level kind a tool works on; 0 for none.
int levelKindForTool(int tool) {
  if (tool == tool_pencil || tool == tool_eraser) return level_kind_pencil;
  if (tool >= tool_ink && tool <= tool_last_cleanup) return level_kind_cleanup;
  return 0;
}

}  // namespace

void Scene::setCurrObject(int id) {
  if (currObject && currObject->id == id) return;
  currObject = getBaseObject(id);
  if (!currObject) return;
  ModelHost& host = modelHost();
  host.updateEditWindow(0);
  host.updateTimingWindow(0);
  host.setTool(toolForLevel(currObject->kind, host.currTool()));
}

void Scene::setCurrObjectFromTool(int tool) {
  int kind = levelKindForTool(tool);
  if (kind && currObject && currObject->kind == kind) return;
  currObject = nullptr;
  if (!kind) return;
  auto it = std::find_if(levels.begin(), levels.end(),
                         [kind](ZVBaseObject* level) { return level->kind == kind; });
  if (it == levels.end()) return;
  currObject = *it;
  modelHost().updateEditWindow(0);
  modelHost().updateTimingWindow(0);
}

ZVBaseFrame* Scene::getCurrBaseKeyFrame() {
  return currObject ? currObject->getKeyFrameFromTimeline(dstPos) : nullptr;
}

ZVBaseFrame* Scene::getCurrBaseFrame() {
  return currObject ? currObject->getFrameFromTimeline(dstPos) : nullptr;
}

ZVCameraObject* Scene::getCurrCameraObject() {
  return dynamic_cast<ZVCameraObject*>(currObject);
}

ZVCameraFrame* Scene::getCurrCameraKeyFrame() {
  return getCurrCameraObject() ? dynamic_cast<ZVCameraFrame*>(getCurrBaseKeyFrame()) : nullptr;
}

ZVCameraFrame* Scene::getCurrCameraFrame() {
  return getCurrCameraObject() ? dynamic_cast<ZVCameraFrame*>(getCurrBaseFrame()) : nullptr;
}

ZVCharacterObject* Scene::getCurrCharacterObject() {
  return dynamic_cast<ZVCharacterObject*>(currObject);
}

ZVCharacterFrame* Scene::getCurrCharacterKeyFrame() {
  return getCurrCharacterObject() ? dynamic_cast<ZVCharacterFrame*>(getCurrBaseKeyFrame())
                                  : nullptr;
}

ZVCharacterFrame* Scene::getCurrCharacterFrame() {
  return getCurrCharacterObject() ? dynamic_cast<ZVCharacterFrame*>(getCurrBaseFrame()) : nullptr;
}

ZVPencilObject* Scene::getCurrPencilObject() {
  return dynamic_cast<ZVPencilObject*>(currObject);
}

ZVPencilFrame* Scene::getCurrPencilKeyFrame() {
  return getCurrPencilObject() ? dynamic_cast<ZVPencilFrame*>(getCurrBaseKeyFrame()) : nullptr;
}

ZVRasterObject* Scene::getCurrRasterObject() {
  return dynamic_cast<ZVRasterObject*>(currObject);
}

ZVRasterFrame* Scene::getCurrRasterKeyFrame() {
  return getCurrRasterObject() ? dynamic_cast<ZVRasterFrame*>(getCurrBaseKeyFrame()) : nullptr;
}

SkRatPoint* Scene::getJoint(int i) {
  ZVCharacterFrame* frame = getCurrCharacterKeyFrame();
  return frame ? frame->getJoint(i) : nullptr;
}

void Scene::setDstPos(int pos) {
  if (pos < 0 || pos >= timeLength) return;
  ModelHost& host = modelHost();
  host.reset();
  elementsDirty = true;
  dstPos = pos;
  dstIsTween = false;
  deFlag(position_change_clear_word);
  if (ZVCharacterObject* level = getCurrCharacterObject()) {
    dstIsTween = pos < level->getLength() && !level->isKey(pos);
    if (!dstIsTween && host.currTool() == tool_ink && (host.dispFlags() & disp_onion_skin))
      host.promptNext();
  }
  host.setSelectionBoxActive(setupSelectionBox());
}

void Scene::setSrcPos(int pos) {
  if (pos >= 0 && pos < timeLength) srcPos = pos;
}

int Scene::getDstPosKey() {
  if (!currObject || dstPos >= currObject->getLength()) return -1;
  if (!currObject->getKeyFrameFromTimeline(dstPos)) return -1;
  return currObject->getKeyPos(dstPos);
}

void Scene::getCurrKeyPairPos(int pos, int* a, int* b) {
  *a = currObject ? currObject->getKeyPos(pos) : pos;
  *b = currObject ? currObject->getNextKeyPos(pos) : pos;
}

int Scene::onKey() { return currObject ? currObject->isKey(dstPos) : 0; }

int Scene::isKey(int pos) { return currObject ? currObject->isKey(pos) : 0; }

void Scene::pushActionCurr() {
  if (!currObject) return;
  currObject->pushAction();
  modelHost().sceneModified();
}

void Scene::undoActionCurr() {
  if (!currObject) return;
  afterUndoStep(currObject->undoAction());
}

void Scene::redoActionCurr() {
  if (!currObject) return;
  afterUndoStep(currObject->redoAction());
}

void Scene::afterUndoStep(int changed) {
  ModelHost& host = modelHost();
  // A saved scene that is undone or redone no longer matches its file.
  if (changed) host.sceneModified();
  elementsDirty = true;
  host.reset();
  host.setSelectionBoxActive(setupSelectionBox());
}

bool Scene::setupSelectionBox() { return selectionBox && selectionBox->setup(); }
