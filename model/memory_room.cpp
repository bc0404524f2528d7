#include "model/memory_room.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>

namespace {

int command_depth = 0;
int rooms_open = 0;                  // command and toolkit rooms alive
rlim_t known_limit = RLIM_INFINITY;  // the soft limit while a room is open
rlim_t known_hard = RLIM_INFINITY;   // and the hard one
rlim_t user_limit = RLIM_INFINITY;   // the soft limit when the outermost command began

// A field of a /proc file in kB ("VmSize:", "MemAvailable:"), as bytes; -1
// when the file or the field cannot be read.
long long procFieldBytes(const char* path, const char* field) {
  FILE* f = std::fopen(path, "r");
  if (!f) return -1;
  char line[256];
  long long kb = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, field, n) != 0) continue;
    if (std::sscanf(line + n, "%lld", &kb) != 1) kb = -1;
    break;
  }
  std::fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

// The soft limit. While a room is open it is known without asking the
// system: nothing but the rooms changes it then, and a frame opens one room
// for each curve and shape it draws.
rlim_t softLimit() {
  if (rooms_open > 0) return known_limit;
  struct rlimit limit;
  return getrlimit(RLIMIT_AS, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

// pre: a room is open.
bool setSoftLimit(rlim_t value) {
  if (value == known_limit) return true;
  if (known_hard != RLIM_INFINITY && value > known_hard) value = known_hard;
  const struct rlimit limit = {value, known_hard};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return false;
  known_limit = value;
  return true;
}

// Opens a room for softLimit's bookkeeping (the first one asks the system);
// the soft limit found.
rlim_t openRoom() {
  if (rooms_open++ == 0) {
    struct rlimit limit = {RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_AS, &limit);
    known_limit = limit.rlim_cur;
    known_hard = limit.rlim_max;
  }
  return known_limit;
}

void closeRoom() { --rooms_open; }

rlim_t loweredLimit() {
  const rlim_t room = static_cast<rlim_t>(program_room_bytes);
  return user_limit > room ? user_limit - room : 0;
}

// The user's soft limit: the one kept aside while a command runs.
rlim_t userSoftLimit() { return command_depth > 0 ? user_limit : softLimit(); }

void* endAtOnce(void*) { pthread_exit(nullptr); }

}  // namespace

long long mappedBytes() { return procFieldBytes("/proc/self/status", "VmSize:"); }

long long memoryRoom() {
  long long room;
  const rlim_t limit = userSoftLimit();
  if (limit != RLIM_INFINITY) {
    const long long mapped = mappedBytes();
    room = static_cast<long long>(limit) - program_room_bytes - (mapped > 0 ? mapped : 0);
  } else {
    const long long available = procFieldBytes("/proc/meminfo", "MemAvailable:");
    // No /proc: nothing better is known than the physical memory.
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    const long long physical =
        pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize : 0;
    room = (available > 0 ? available : physical) - program_room_bytes;
  }
  return room > 0 ? room : 0;
}

// Each room puts back the soft limit it found, so that rooms nest in any
// order: a command inside a lent room (a paint while a progress dialog
// yields) lowers the limit again, and lends it again when it ends.
CommandRoom::CommandRoom() {
  const rlim_t found = openRoom();
  if (command_depth++ == 0) user_limit = found;
  if (user_limit == RLIM_INFINITY) return;
  saved_ = found;
  changed_ = setSoftLimit(loweredLimit());
}

CommandRoom::~CommandRoom() {
  if (changed_) setSoftLimit(static_cast<rlim_t>(saved_));
  --command_depth;
  closeRoom();
}

ToolkitRoom::ToolkitRoom() {
  saved_ = openRoom();
  if (command_depth > 0 && user_limit != RLIM_INFINITY) changed_ = setSoftLimit(user_limit);
}

ToolkitRoom::~ToolkitRoom() {
  if (changed_) setSoftLimit(static_cast<rlim_t>(saved_));
  closeRoom();
}

void prepareProgramMemory() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
#endif
  pthread_t thread;
  if (pthread_create(&thread, nullptr, endAtOnce, nullptr) == 0) pthread_join(thread, nullptr);
}
