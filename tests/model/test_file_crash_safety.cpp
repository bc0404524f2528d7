// A save interrupted at any point, or failing half-way, never leaves anything
// but the old file or the new one, and at most one temporary file beside it,
// which the next save removes; what is not a regular file is never replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "model/io/atomic_file.h"
#include "model/scene.h"
#include "support/fake_model_host.h"
#include "support/level_files.h"
#include "support/temp_folder.h"

using namespace levelfiles;

namespace {

int filesIn(const TempFolder& folder) {
  int n = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder.file("")))
    n += !entry.is_directory();
  return n;
}

// Runs body in a child process and returns its exit status (-1 when killed).
template <class Body>
int inChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A save that cannot write everything (here: the file-size limit of the
// process is reached) fails and leaves the old file and nothing else.
TEST(FileSaveFailure, WriteErrorLeavesTheOldFile) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  TempFolder folder;
  std::string path = folder.file("level.zvl");
  std::unique_ptr<ZVCharacterObject> small(makeCleanupLevel(1));
  ASSERT_EQ(small->save(path.c_str()), 1);
  const std::string old = readFile(path);
  std::unique_ptr<ZVCharacterObject> large(makeLargeCleanupLevel(1, 4, 50, 20, 7));
  ASSERT_GT(blockText(*large).size(), 4 * old.size());

  int status = inChild([&] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    struct rlimit limit = {old.size() + 1000, old.size() + 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    return large->save(path.c_str());
  });
  EXPECT_EQ(status, 0) << "the save reported success";
  EXPECT_EQ(readFile(path), old);
  EXPECT_EQ(filesIn(folder), 1) << "the temporary file is removed";
}

// A failed scene save keeps the system's reason for the user's message,
// whichever step failed: the temporary file's creation, or its writes (a
// small scene fails at the flush, a large one while its buffer fills). A good
// save clears it.
TEST(FileSaveFailure, TheSystemsReasonIsKept) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  TempFolder folder;
  Scene small, large;
  small.newScene(64, 64, 64, 64);
  large.newScene(64, 64, 64, 64);
  large.levels.push_back(makeLargeCleanupLevel(4, 6, 150, 24, 3));
  large.update(1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(small.save(folder.file("none/scene.zvs").c_str()), 0);
  EXPECT_EQ(small.saveError, std::strerror(ENOENT));
  EXPECT_EQ(small.save(folder.file("scene.zvs").c_str()), 1);
  EXPECT_EQ(small.saveError, "");
  for (Scene* s : {&small, &large}) {
    // Past the process's file-size limit a write fails with EFBIG.
    int status = inChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {100, 100};
      setrlimit(RLIMIT_FSIZE, &limit);
      return s->save(folder.file("limited.zvs").c_str()) == 0 &&
                     s->saveError == std::strerror(EFBIG)
                 ? 0
                 : 1;
    });
    EXPECT_EQ(status, 0) << (s == &small ? "small" : "large") << " scene";
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(filesIn(folder), 1) << "only the good save's file";
}

// A child saves a large scene over the old one and is killed with SIGKILL at
// points spread over the whole save: the file is always the old scene or the
// new one, whole, and loads. The kills leave one temporary file at most, of
// the fixed name, and the first save that completes takes it away.
TEST(FileSaveFailure, KilledAtAnyPointLeavesOldOrNew) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  TempFolder folder;
  std::string path = folder.file("scene.zvs");
  Scene oldScene, newScene;
  for (auto [s, seed] : {std::pair<Scene*, unsigned>{&oldScene, 1u}, {&newScene, 2u}}) {
    s->newScene(2048, 1234, 2048, 1234);
    s->levels.push_back(makeLargeCleanupLevel(4, 6, 150, 24, seed));
    s->update(1);
  }
  ASSERT_EQ(oldScene.save(folder.file("old.zvs").c_str()), 1);
  // How long one save takes here, to spread the kills over it.
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(newScene.save(folder.file("new.zvs").c_str()), 1);
  const double saveUs = std::chrono::duration<double, std::micro>(
                            std::chrono::steady_clock::now() - start).count();
  const std::string oldText = readFile(folder.file("old.zvs"));
  const std::string newText = readFile(folder.file("new.zvs"));
  ASSERT_NE(oldText, newText);
  std::filesystem::remove(folder.file("old.zvs"));
  std::filesystem::remove(folder.file("new.zvs"));

  const int rounds = 40;
  const std::string temporary = AtomicFile::temporaryPathFor(path);
  int sawOld = 0, sawNew = 0, leftovers = 0;
  for (int round = 0; round < rounds; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(oldScene.save(path.c_str()), 1);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      char go = 1;
      if (write(ready[1], &go, 1) != 1) _exit(2);
      _exit(newScene.save(path.c_str()) ? 0 : 1);
    }
    close(ready[1]);
    char go;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    // From just after the start to a little past the end of a save.
    std::this_thread::sleep_for(std::chrono::microseconds(
        static_cast<long>(saveUs * 1.3 * round / (rounds - 1))));
    // The last round lets the save finish, so the new file is always seen once
    // however slow or loaded the machine is.
    if (round < rounds - 1) kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);

    std::string now = readFile(path);
    bool isOld = now == oldText, isNew = now == newText;
    EXPECT_TRUE(isOld || isNew) << "a file of " << now.size() << " bytes";
    sawOld += isOld;
    sawNew += isNew;
    Scene loaded;
    EXPECT_EQ(loaded.load(path.c_str()), 1);
    // A killed save may leave its temporary file; it never replaces the
    // target, and the leftovers of earlier kills are not kept beside it.
    for (auto& entry : std::filesystem::directory_iterator(folder.file("")))
      if (entry.path() != path) {
        EXPECT_EQ(entry.path(), temporary);
        leftovers += entry.path() == temporary;
      }
    EXPECT_LE(filesIn(folder), 2);
  }
  std::printf("kills: %d left the old file, %d the new one, %d a temporary file (save %.0f us)\n",
              sawOld, sawNew, leftovers, saveUs);
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  ASSERT_EQ(newScene.save(path.c_str()), 1);
  EXPECT_EQ(filesIn(folder), 1) << "the next save removes the leftover";
}

// A leftover temporary file of a save killed in another run (larger than the
// new content) is taken over and renamed away by the next save
// of its target; temporary files of other targets stay.
TEST(FileSaveFailure, NextSaveRemovesTheLeftoverOfAKilledSave) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  TempFolder folder;
  std::string path = folder.file("scene.zvs");
  std::string leftover = AtomicFile::temporaryPathFor(path);
  EXPECT_EQ(leftover, folder.file(".scene.zvs.saving"));
  writeFile(leftover, std::string(100000, 'x'));
  writeFile(AtomicFile::temporaryPathFor(folder.file("other.zvs")), "another target's");
  Scene scene;
  scene.newScene(2048, 1234, 2048, 1234);
  ASSERT_EQ(scene.save(path.c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_EQ(filesIn(folder), 2);
  Scene loaded;
  EXPECT_EQ(loaded.load(path.c_str()), 1);
}

// A pipe (or device) the path names cannot be replaced by a plain file: it is
// written in place and stays what it was, with no temporary file beside it.
// A folder is refused.
TEST(AtomicFile, APipeIsWrittenInPlaceAndAFolderRefused) {
  TempFolder folder;
  const std::string fifo = folder.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // the writer's open then succeeds
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(AtomicFile::writeWhole(fifo, false, [](FILE* f) {
    return std::fputs("frame", f) >= 0;
  }));
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 5);
  EXPECT_STREQ(got, "frame");
  close(reader);
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(filesIn(folder), 1);

  std::filesystem::create_directory(folder.file("sub"));
  AtomicFile onFolder(folder.file("sub"));
  EXPECT_EQ(onFolder.file(), nullptr);
  EXPECT_FALSE(onFolder.commit());
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub")));
}

// The leftovers of the targets asked for go; those of other targets, the
// targets themselves, and a temporary file a save is writing right now stay.
TEST(AtomicFile, LeftoversOfTheTargetsAskedForAreRemovedUnlessBeingWritten) {
  TempFolder folder;
  for (const char* name : {"a0001.png", "a0002.png", "b0001.png"})
    writeFile(AtomicFile::temporaryPathFor(folder.file(name)), "cut off");
  writeFile(folder.file("a0001.png"), "whole");
  AtomicFile writing(folder.file("a0003.png"), false);
  ASSERT_NE(writing.file(), nullptr);
  std::fputs("being written", writing.file());

  int removed = AtomicFile::removeLeftovers(folder.path(), [](const std::string& target) {
    return target.compare(0, 1, "a") == 0;
  });
  EXPECT_EQ(removed, 2);
  std::set<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{".a0003.png.saving", ".b0001.png.saving", "a0001.png"}));
  ASSERT_TRUE(writing.commit());
  EXPECT_EQ(readFile(folder.file("a0003.png")), "being written");
  EXPECT_EQ(readFile(folder.file("a0001.png")), "whole");
}
