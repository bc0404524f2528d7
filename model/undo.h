// The per-level undo ring: whole-level snapshots made with the level's own
// getCopy and restored through its copy, so the ring knows no level kind.
//
// Invariants: slots[0..top] hold the states before the edits that can be
// undone, oldest first; slots[top + 1], when filled, holds the state to redo
// into; every slot beyond is empty after a push; top <= size - 2 (the last
// slot serves only as a redo state).
#pragma once

class ZVBaseObject;

class UndoZVObject {
public:
  int size;   // number of slots, at least 2
  int top = -1;  // most recent snapshot; -1 when the history is empty
  ZVBaseObject** slots;  // owned, size entries, null when empty
  ZVBaseObject* owner;   // not owned

  // pre: owner not null. A size below 2 becomes 2.
  UndoZVObject(ZVBaseObject* owner, int size);
  ~UndoZVObject();
  UndoZVObject(const UndoZVObject&) = delete;
  UndoZVObject& operator=(const UndoZVObject&) = delete;

  // Snapshots the owner before an edit; drops the redo states, and the oldest
  // snapshot when the ring is full. A snapshot that runs out of memory
  // (std::bad_alloc, passed on so that the edit is given up) leaves every
  // slot and top as they were, so undo and redo work as before the push.
  void push();
  // 1 when the owner was restored to the previous state, else 0. The owner
  // keeps its name and file name.
  int undo();
  // 1 when the owner was restored to the next state, else 0.
  int redo();
  // Deletes every snapshot; top -1.
  void clearAll();
  // Nothing for the current size or a size below 2; else the history is lost
  // and the ring gets size empty slots.
  void setNumUndos(int size);

private:
  // The owner takes the state of snapshot, keeping its name and file name.
  void restoreFrom(ZVBaseObject* snapshot);
  void emptySlot(int i);
};
