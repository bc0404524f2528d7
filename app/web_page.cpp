#include "app/web_page.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace {

constexpr const char* opener = "xdg-open";

std::vector<pid_t> running_openers;

// Reaps the openers that have ended, so that none stays a zombie.
void reapOpeners() {
  std::vector<pid_t> left;
  for (pid_t pid : running_openers)
    if (waitpid(pid, nullptr, WNOHANG) == 0) left.push_back(pid);
  running_openers.swap(left);
}

}  // namespace

bool openWebPage(const std::string& address) {
  reapOpeners();
  std::string program = opener;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  running_openers.push_back(pid);
  return true;
}
