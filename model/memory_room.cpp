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
rlim_t user_limit = RLIM_INFINITY;  // the soft limit when the outermost command began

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

rlim_t softLimit() {
  struct rlimit limit;
  return getrlimit(RLIMIT_AS, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

bool setSoftLimit(rlim_t value) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
  if (limit.rlim_max != RLIM_INFINITY && value > limit.rlim_max) value = limit.rlim_max;
  limit.rlim_cur = value;
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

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
  const rlim_t found = softLimit();
  if (command_depth++ == 0) user_limit = found;
  if (user_limit == RLIM_INFINITY) return;
  saved_ = found;
  changed_ = setSoftLimit(loweredLimit());
}

CommandRoom::~CommandRoom() {
  if (changed_) setSoftLimit(static_cast<rlim_t>(saved_));
  --command_depth;
}

ToolkitRoom::ToolkitRoom() {
  if (command_depth == 0 || user_limit == RLIM_INFINITY) return;
  saved_ = softLimit();
  changed_ = setSoftLimit(user_limit);
}

ToolkitRoom::~ToolkitRoom() {
  if (changed_) setSoftLimit(static_cast<rlim_t>(saved_));
}

void prepareProgramMemory() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
#endif
  pthread_t thread;
  if (pthread_create(&thread, nullptr, endAtOnce, nullptr) == 0) pthread_join(thread, nullptr);
}
