// The program itself, started as a user starts it under `ulimit -v 2000000`,
// on scene files of 50 MB of each shape that once took far more memory or
// time than the file holds: each opens or is refused, every window draws or
// says it cannot, and the program ends by its exit timer with status 0: no
// signal (an abort of the toolkit or the GL driver), no hang.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/crafted_files.h"
#include "support/temp_folder.h"

namespace {

constexpr rlim_t user_limit_bytes = rlim_t(2000000) * 1024;  // ulimit -v 2000000
constexpr long long file_bytes = 50LL << 20;
constexpr int exit_after_ms = 20000;
// Beyond the exit time: what the slowest of them takes to open and close,
// all of them at once on a loaded machine.
constexpr int deadline_s = 150;

struct ProgramRun {
  pid_t pid = -1;
  int status = -1;
  bool ended = false;
  std::string log;
};

pid_t startProgram(const std::string& scenePath, const std::string& home,
                   const std::string& logPath) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = user_limit_bytes;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < limit.rlim_cur)
    limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_AS, &limit);
  if (!std::freopen(logPath.c_str(), "w", stdout) || !std::freopen(logPath.c_str(), "a", stderr))
    _exit(126);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ZV_SPLASH_CLOSE_MS", "300", 1);
  setenv("ZV_EXIT_AFTER_MS", std::to_string(exit_after_ms).c_str(), 1);
  unsetenv("ZV_CONSOLE_UI");
  execl(ZV_PROGRAM, ZV_PROGRAM, scenePath.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramUnderALimit, LargeCraftedScenesEndByTheExitTimer) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const crafted::Kind kinds[] = {
      crafted::Kind::collinear_outline, crafted::Kind::key_lookups,
      crafted::Kind::wide_zigzag_pairs, crafted::Kind::repeated_bone_list,
      crafted::Kind::spanned_curves,
  };
  std::vector<ProgramRun> runs;
  for (crafted::Kind kind : kinds) {
    const std::string name = crafted::all_kinds[static_cast<int>(kind)].name;
    const std::string path = folder.file(name + ".zvs");
    ASSERT_TRUE(crafted::writeScene(kind, file_bytes, path)) << name;
    const std::string home = folder.file("home_" + name);
    ASSERT_EQ(std::system(("mkdir -p '" + home + "'").c_str()), 0);
    ProgramRun run;
    run.log = folder.file(name + ".log");
    run.pid = startProgram(path, home, run.log);
    ASSERT_GT(run.pid, 0);
    runs.push_back(run);
  }
  // All at once: each run is mostly the wait for its exit time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadline_s);
  size_t left = runs.size();
  while (left > 0 && std::chrono::steady_clock::now() < deadline) {
    for (ProgramRun& run : runs) {
      if (run.ended) continue;
      if (waitpid(run.pid, &run.status, WNOHANG) == run.pid) {
        run.ended = true;
        --left;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (size_t i = 0; i < runs.size(); i++) {
    ProgramRun& run = runs[i];
    SCOPED_TRACE(crafted::all_kinds[static_cast<int>(kinds[i])].name);
    if (!run.ended) {
      kill(run.pid, SIGKILL);
      waitpid(run.pid, &run.status, 0);
      ADD_FAILURE() << "still running " << deadline_s << " s after it started:\n"
                    << fileText(run.log);
      continue;
    }
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << (WIFSIGNALED(run.status) ? "killed by signal " + std::to_string(WTERMSIG(run.status))
                                    : "exit " + std::to_string(WEXITSTATUS(run.status)))
        << "\n" << fileText(run.log);
  }
}

}  // namespace
