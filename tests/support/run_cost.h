// What a piece of work costs, measured in a child process: the CPU time it
// takes and how far it raises the peak resident memory, with a wall-clock
// limit for work that blocks or never ends. A child keeps a runaway load
// (gigabytes, a blocked open) from taking the test program with it.
// CPU time rather than wall time: other programs on a loaded machine do not
// make the figure grow.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct RunCost {
  bool finished = false;     // the body returned within the wall-clock limit
  int result = -1;           // what it returned
  double cpuSeconds = 0.0;   // user + system time of the body
  double peakGrowthMB = 0.0; // rise of the peak resident set during the body
};

namespace runcost {

// A figure of the process's status in kB, by its field name ("VmHWM:"); 0
// when it cannot be read.
inline long statusKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  const size_t length = std::strlen(field);
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, length) == 0) kb = std::strtol(line + length, nullptr, 10);
  std::fclose(f);
  return kb;
}

// The process's peak resident set so far, kB.
inline long peakResidentKb() { return statusKb("VmHWM:"); }

// Starts the peak anew from the present resident set.
inline void resetPeakResident() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

inline double cpuSecondsSoFar() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace runcost

// Runs body() (returning int) in a child, killed after wallSeconds.
template <class Body>
RunCost measureInChild(Body body, unsigned wallSeconds = 20) {
  RunCost cost;
  int channel[2];
  if (pipe(channel) != 0) return cost;
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    alarm(wallSeconds);
    runcost::resetPeakResident();
    long before = runcost::peakResidentKb();
    double cpuBefore = runcost::cpuSecondsSoFar();
    RunCost measured;
    measured.finished = true;
    measured.result = body();
    measured.cpuSeconds = runcost::cpuSecondsSoFar() - cpuBefore;
    measured.peakGrowthMB = (runcost::peakResidentKb() - before) / 1024.0;
    std::fflush(nullptr);
    ssize_t written = write(channel[1], &measured, sizeof measured);
    _exit(written == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
  }
  close(channel[1]);
  if (pid > 0 && read(channel[0], &cost, sizeof cost) != static_cast<ssize_t>(sizeof cost))
    cost = RunCost();
  close(channel[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return cost;
}

inline std::string costText(const RunCost& c) {
  char text[128];
  std::snprintf(text, sizeof text, "%s, result %d, %.3f s CPU, peak +%.1f MB",
                c.finished ? "finished" : "killed or crashed", c.result, c.cpuSeconds,
                c.peakGrowthMB);
  return text;
}
