// The memory a command may take, and the room the program keeps for itself.
// - Under an address-space limit (RLIMIT_AS) every allocation past it fails.
//   Ours throw std::bad_alloc and are caught where the command started (the
//   command is given up, the scene stays as it was); the toolkit's, GLib's
//   and the GL driver's end the process (they abort, or exit from inside a
//   swap). So the program's own commands, a load, an in-between, a draw, an
//   edit, run with the soft limit lowered by program_room_bytes (CommandRoom):
//   they run out while the toolkit still has that room to show the message
//   and go on. Between commands the limit is the user's again, so that the
//   windows, the GL context and their threads grow into the room, never the
//   document.
// - A soft limit can always be lowered and raised again up to the hard one,
//   at no cost, whatever the process maps: the room cannot be lost. It is
//   back the moment the command ends, however it ended, and memory the
//   command freed stays in the heap for the next one.
// - What one command may still take is memoryRoom(): the loaders charge a
//   file's content against it before building anything (the file budget).
// - Without a limit nothing is lowered (allocations do not fail; the system
//   ends a process that takes too much): the room is then the memory the
//   system has available, less the program's room.
#pragma once

// Address space the program needs beyond what its document holds: what it
// maps after the load of a scene named at start-up (the main window, the GL
// context with its rasterizer threads, the splash page), and after a command
// that ran out (a message box, the next draw, a dialog). Measured under
// Xvfb with Mesa's llvmpipe on 8 cores: start-up maps 300 MB before its
// load, the program 530-540 MB once its window has drawn, and 550 MB with
// the file, export and new-scene dialogs opened: about 250 MB. The rest is
// margin (more cores start more rasterizer threads, 8 MB of stack each).
constexpr long long program_room_bytes = 384LL << 20;

// The address space the process maps now (VmSize), bytes; -1 when unknown.
long long mappedBytes();

// Bytes one command may still take: the user's address-space limit less the
// program's room and what is mapped now, or (no limit) the memory the system
// has available less the program's room. Never below 0.
long long memoryRoom();

// While one lives, the program's own allocations leave program_room_bytes of
// the user's address-space limit free (the soft limit is lowered). Nested
// rooms share the outermost; the limit is the user's again when it ends,
// also when it ends by an exception.
class CommandRoom {
public:
  CommandRoom();
  ~CommandRoom();
  CommandRoom(const CommandRoom&) = delete;
  CommandRoom& operator=(const CommandRoom&) = delete;

private:
  unsigned long long saved_ = 0;  // the soft limit found, put back at the end
  bool changed_ = false;
};

// Inside a command, lends the program's room to the toolkit while one lives:
// a progress dialog that yields to the event loop, a message box. Nothing
// outside a command.
class ToolkitRoom {
public:
  ToolkitRoom();
  ~ToolkitRoom();
  ToolkitRoom(const ToolkitRoom&) = delete;
  ToolkitRoom& operator=(const ToolkitRoom&) = delete;

private:
  unsigned long long saved_ = 0;
  bool changed_ = false;
};

// Sets the process up to live under an address-space limit; call first
// thing in main(), before any thread starts:
// - one malloc arena for every thread: each further arena reserves 64 MB of
//   address space (the toolkit's, GLib's and the GL driver's threads made 22
//   of them, 1.4 GB, most of a 2 GB limit);
// - a thread's exit loads the unwinder library once (glibc loads it on first
//   use): done now, so that a thread ending under a limit that leaves no room
//   for it does not abort the process.
void prepareProgramMemory();
