// Reading of the scene and level files: whitespace-separated tokens scanned from
// an open FILE*, numbers in the C locale whatever locale the toolkit installs,
// every read checked, and the line the reader stopped at kept for the message.
// - Reads go through the FILE's own buffer one byte at a time, so several
//   readers can take turns on one file (a scene file and its level blocks) and
//   the file position after a block is exactly where the block ended.
// - What a file announces must be paid for by what it holds: a count of
//   values needs at least two bytes (a character and a blank) of the rest of
//   the file per value, and empty slots (the places of deleted elements, which
//   the file records only as a number) have an allowance that grows with the
//   file's size. Loading therefore costs memory and time in proportion to the
//   file, whatever its counts say.
// - What a file announces is also charged, as its counts are read and before
//   anything is made for them, with the memory it will take (charge): a file
//   whose charges pass the memory budget (fileMemoryBudget) is refused with
//   the reason (reason), so that one file cannot take the machine's memory.
// - A token is a run of bytes above 0x20 (and not 0x7f); a number must fill its
//   whole token. A failed read sets `failed`, and every later read fails too.
#pragma once

#include <cstdio>
#include <string>

#include "model/file_limits.h"

// A count is read before the items it counts and must fit in the rest of the
// file (holds), which is its only bound (model/file_limits.h); items are
// stored as they arrive, so a truncated file with a huge count fails at its
// end without reserving memory for the count.

// Items a count may announce in a stream whose size cannot be taken (a pipe:
// the program itself reads regular files only).
constexpr long long unsized_file_max_items = 1 << 20;
// Empty slots every file may hold whatever its size; beyond them one more per
// byte of the file.
constexpr long long file_free_empty_slots = 1 << 20;
// Longest token (a name, a keyword or a number) and longest image path line.
constexpr size_t file_max_token = 4096;
constexpr size_t file_max_path_line = 1 << 20;

// Memory one file may make the program hold, bytes: the room a command has
// now (memoryRoom, model/memory_room.h).
long long fileMemoryBudget();
// Replaces the budget (tests); 0 or less goes back to the machine's.
void setFileMemoryBudget(long long bytes);

class TextReader {
public:
  // firstLine: the number of the line the file position is on (1 at the start).
  // The size of the rest of the file is taken now (unknown for a pipe: counts
  // are then bounded by unsized_file_max_items).
  explicit TextReader(FILE* file, int firstLine = 1);

  // The next token, at most maxLength bytes (a longer one fails the read).
  bool word(std::string& out, size_t maxLength = file_max_token);
  // A token that must be exactly `expected`.
  bool keyword(const char* expected);
  // Skips one token (a keyword, read by position and not compared).
  bool skipWord();
  bool integer(int& out);
  bool unsignedInt(unsigned& out);
  // A number within +-file_max_magnitude; "nan", "inf" and larger numbers fail.
  bool real(double& out);
  // A finite number within lo .. hi (either may pass file_max_magnitude).
  bool real(double& out, double lo, double hi);
  // An integer within lo .. hi.
  bool count(int& out, int lo, int hi);
  // The rest of the file can hold `items` more items of at least bytesEach
  // bytes each (a number takes two: a character and the blank before it).
  // Fails otherwise, so that nothing is allocated for a count the file cannot fill.
  bool holds(long long items, int bytesEach = 2);
  // Takes `count` empty slots from the file's allowance; fails when it is spent.
  bool emptySlots(long long count);
  // The rest of the current line up to and including its '\n' must be blank.
  bool endLine();
  // The next line whole (any length up to file_max_path_line, UTF-8 or not),
  // cut at its first byte below 0x20; the line break is consumed. End of file
  // right after some bytes ends the line; end of file before any fails.
  bool pathLine(std::string& out);
  // Adds bytes to the memory the file's content will take; fails, with the
  // reason kept, when the total passes the budget (fileMemoryBudget() as the
  // reader was made).
  bool charge(long long bytes);
  // Fails the reader from outside (a value read well but not acceptable).
  bool fail();
  // End of file reached with nothing but blanks before it.
  bool atEnd();

  bool failed() const { return failed_; }
  // Why the reader was refused beyond a malformed file (the memory budget);
  // empty otherwise.
  const std::string& reason() const { return reason_; }
  // The line the reader is on, or stopped at when it failed.
  int line() const { return line_; }

private:
  int next();          // one byte, EOF at the end
  void unget(int c);   // puts one byte back
  int skipBlanks();    // the first byte that is not blank, consumed; EOF at the end
  bool token(char* buffer, size_t capacity, size_t* length);

  FILE* file_;
  int line_;
  bool failed_ = false;
  long long remaining_;       // bytes after the position; LLONG_MAX when unknown
  long long slotAllowance_;   // empty slots still allowed
  long long budget_;          // fileMemoryBudget() when the reader was made
  long long charged_ = 0;     // bytes of memory charged so far
  std::string reason_;
};
