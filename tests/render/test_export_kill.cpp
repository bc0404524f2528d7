// A picture-sequence export killed at random moments, again and again, in the
// same folder: every file under a frame's name is that frame whole, byte for
// byte as a complete run writes it; the temporary files beside them stay few
// (at most one per writer thread), and the next complete run leaves exactly
// the frames. The export runs in a process of its own (zv_export_child).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "render/export.h"
#include "support/temp_folder.h"

namespace {

constexpr int frames = 60, threads = 3, kills = 30;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> folderFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = readFile(entry.path().string());
  return files;
}

// Starts the export of kind to base in a new process.
pid_t startExport(const std::string& base, int kind) {
  const std::string kindArg = std::to_string(kind), threadArg = std::to_string(threads),
                    frameArg = std::to_string(frames);
  pid_t pid = fork();
  if (pid == 0) {
    execl(ZV_EXPORT_CHILD, ZV_EXPORT_CHILD, base.c_str(), kindArg.c_str(), threadArg.c_str(),
          frameArg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int exitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ExportKilled, NoFileUnderAFramesNameDiffersFromACompleteRun) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  struct Case {
    const char* name;
    int kind;
  } cases[] = {{"PNG", anim_png}, {"BMP", anim_bmp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reference = folder.file(std::string("reference_") + c.name);
    const std::string killed = folder.file(std::string("killed_") + c.name);
    std::filesystem::create_directory(reference);
    std::filesystem::create_directory(killed);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(exitStatus(startExport(reference + "/x", c.kind)), 0);
    const double runUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    const std::map<std::string, std::string> complete = folderFiles(reference);
    ASSERT_EQ(complete.size(), static_cast<size_t>(frames));

    // Kills spread from the process's start to a little past a whole run.
    std::uniform_real_distribution<double> moment(0.0, 1.1 * runUs);
    int wholeFrames = 0, temporaries = 0, mostTemporaries = 0;
    for (int k = 0; k < kills; k++) {
      SCOPED_TRACE("kill " + std::to_string(k));
      pid_t pid = startExport(killed + "/x", c.kind);
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(moment(rng))));
      kill(pid, SIGKILL);
      exitStatus(pid);
      int here = 0;
      for (const auto& [name, content] : folderFiles(killed)) {
        auto same = complete.find(name);
        if (same != complete.end()) {
          ASSERT_TRUE(content == same->second)
              << name << ": " << content.size() << " bytes, whole " << same->second.size();
          wholeFrames++;
        } else {
          // Nothing else than the temporary file of a frame being written.
          ASSERT_TRUE(name.size() > 8 && name[0] == '.' &&
                      complete.count(name.substr(1, name.size() - 8)) == 1 &&
                      name.compare(name.size() - 7, 7, ".saving") == 0)
              << name;
          here++;
        }
      }
      EXPECT_LE(here, threads);
      temporaries += here;
      mostTemporaries = std::max(mostTemporaries, here);
    }
    std::printf("%s: %d kills over %.0f ms runs; %d whole frames and %d temporary files seen "
                "(at most %d at once)\n",
                c.name, kills, runUs / 1000, wholeFrames, temporaries, mostTemporaries);
    // The moments must have reached the writes, or the test shows nothing.
    EXPECT_GT(temporaries, 0);
    EXPECT_GT(wholeFrames, 0);

    ASSERT_EQ(exitStatus(startExport(killed + "/x", c.kind)), 0);
    EXPECT_TRUE(folderFiles(killed) == complete);
  }
}

}  // namespace
