// The per-level undo ring and the level's forwarding to it.
//
// - push: the owner's state is copied into a new snapshot before anything in
//   the ring changes; then top + 1 takes it and the redo states from there on
//   are deleted, or, when the ring is full, slot 0 is dropped and the rest
//   shift down. A slot's old snapshot is never reused for the copy: a copy
//   that runs out of memory half way would have destroyed the state it held.
// - undo: the present state is first kept for redo in the slot after top,
//   then the owner is restored from slot top and top moves down.
// - redo: restores from slot top + 2 and moves top up.
// A restore keeps the owner's name and file name: copy sets the kind's
// default ones, which suit duplicates but not a level going back in time.
// A clean-up level's motion paths are stretched to the restored joints.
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

void UndoZVObject::restoreFrom(ZVBaseObject* snapshot) {
  std::string name = owner->name;
  std::string fileName = owner->fileName;
  owner->copy(snapshot);
  // Swapped back, not assigned: an assignment could need memory after the
  // content has already been replaced.
  owner->name.swap(name);
  owner->fileName.swap(fileName);
  // The restored joints keep the paths that end on them, as a load leaves
  // them (a no-op for a snapshot taken with its paths in place).
  if (auto* rigged = dynamic_cast<ZVCharacterObject*>(owner)) rigged->fixAllPaths();
}

void UndoZVObject::push() {
  // The only step that allocates, and it comes first: std::bad_alloc leaves
  // every slot and top as they were and goes on to the edit, which is given up.
  ZVBaseObject* snapshot = owner->getCopy(owner->id);
  if (top + 1 < size - 1) {
    top++;
  } else {
    // Full: the oldest state goes, the others move down one slot.
    emptySlot(0);
    for (int i = 1; i <= size - 2; i++) slots[i - 1] = slots[i];
    slots[size - 2] = nullptr;
    top = size - 2;
  }
  // The redo states, from the slot the snapshot takes on.
  for (int i = top; i < size; i++) emptySlot(i);
  slots[top] = snapshot;
}

int UndoZVObject::undo() {
  if (top > size - 2) top = size - 2;
  if (top < 0 || !slots[top]) return 0;
  // The present state is kept for redo; a copy that runs out of memory
  // leaves the slot empty and the ring as it was.
  if (!slots[top + 1]) slots[top + 1] = owner->getCopy(owner->id);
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
