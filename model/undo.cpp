// The per-level undo ring and the level's forwarding to it.
//
// - push: top + 1 takes the owner's state (a snapshot there is reused through
//   copy), the redo states after it are deleted; a full ring drops slot 0 and
//   shifts the rest down.
// - undo: the present state is first kept for redo in the slot after top,
//   then the owner is restored from slot top and top moves down.
// - redo: restores from slot top + 2 and moves top up.
// A restore keeps the owner's name and file name: copy sets the kind's
// default ones, which suit duplicates but not a level going back in time.
// A clean-up level's motion paths are stretched to the restored joints.
#include <new>

#include "model/levels.h"

UndoZVObject::UndoZVObject(ZVBaseObject* owner, int size)
    : size(size < 2 ? 2 : size), slots(new ZVBaseObject*[this->size]()), owner(owner) {}

UndoZVObject::~UndoZVObject() {
  clearAll();
  delete[] slots;
}

void UndoZVObject::emptySlot(int i) {
  delete slots[i];
  slots[i] = nullptr;
}

void UndoZVObject::snapshotInto(int i) {
  try {
    if (slots[i])
      slots[i]->copy(owner);
    else
      slots[i] = owner->getCopy(owner->id);
  } catch (const std::bad_alloc&) {
    // A state copied in part must never be restored: the slot is emptied and
    // the failure passed on to the edit, which is given up.
    emptySlot(i);
    throw;
  }
}

void UndoZVObject::restoreFrom(ZVBaseObject* snapshot) {
  std::string name = owner->name;
  std::string fileName = owner->fileName;
  owner->copy(snapshot);
  owner->name = name;
  owner->fileName = fileName;
  // The restored joints keep the paths that end on them, as a load leaves
  // them (a no-op for a snapshot taken with its paths in place).
  if (auto* rigged = dynamic_cast<ZVCharacterObject*>(owner)) rigged->fixAllPaths();
}

void UndoZVObject::push() {
  top++;
  if (top < size - 1) {
    takeSnapshotAtTop();
    for (int i = top + 1; i < size; i++) emptySlot(i);
    return;
  }
  // Full: the oldest state goes, the others move down one slot.
  emptySlot(0);
  for (int i = 1; i <= size - 2; i++) slots[i - 1] = slots[i];
  slots[size - 2] = nullptr;
  top = size - 2;
  takeSnapshotAtTop();
  emptySlot(size - 1);
}

void UndoZVObject::takeSnapshotAtTop() {
  try {
    snapshotInto(top);
  } catch (const std::bad_alloc&) {
    top--;  // the earlier states stay as they were, and undo as it was
    throw;
  }
}

int UndoZVObject::undo() {
  if (top > size - 2) top = size - 2;
  if (top < 0 || !slots[top]) return 0;
  if (!slots[top + 1]) snapshotInto(top + 1);
  restoreFrom(slots[top]);
  top--;
  return 1;
}

int UndoZVObject::redo() {
  if (top + 2 >= size) {
    top = size - 2;
    return 0;
  }
  if (!slots[top + 2]) return 0;
  restoreFrom(slots[top + 2]);
  top++;
  return 1;
}

void UndoZVObject::clearAll() {
  for (int i = 0; i < size; i++) emptySlot(i);
  top = -1;
}

void UndoZVObject::setNumUndos(int newSize) {
  if (newSize == size || newSize < 2) return;
  clearAll();
  delete[] slots;
  size = newSize;
  slots = new ZVBaseObject*[size]();
}

// ---- ZVBaseObject forwarding ------------------------------------------------------

void ZVBaseObject::pushAction() {
  if (undo) undo->push();
}

int ZVBaseObject::undoAction() { return undo ? undo->undo() : 0; }

int ZVBaseObject::redoAction() { return undo ? undo->redo() : 0; }

void ZVBaseObject::setNumUndos(int size) {
  if (undo) undo->setNumUndos(size);
}

void ZVBaseObject::addUndoStack() {
  if (undo) {
    undo->clearAll();
    delete undo;
  }
  undo = new UndoZVObject(this, modelHost().maxUndos());
}
