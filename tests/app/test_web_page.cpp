// Opening a web page runs the desktop's opener with the address as its one
// argument, untouched by any shell; a missing opener is reported, not fatal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/web_page.h"

namespace {

std::string workingDir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

// Puts a recording opener first on PATH for the guard's life.
class FakeOpener {
public:
  std::string log = workingDir() + "/opener.log";
  FakeOpener() {
    std::string dir = workingDir() + "/fake_opener";
    std::system(("mkdir -p " + dir + " && rm -f " + log).c_str());
    std::ofstream script(dir + "/xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log << "'\n";
    script.close();
    std::system(("chmod +x " + dir + "/xdg-open").c_str());
    saved_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir + ":" + saved_).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", saved_.c_str(), 1); }
  // The lines the opener wrote, waiting up to two seconds for `count`.
  std::string lines(int count) {
    std::string text;
    for (int i = 0; i < 200; i++) {
      std::ifstream in(log);
      std::stringstream s;
      s << in.rdbuf();
      text = s.str();
      int n = 0;
      for (char c : text) n += c == '\n';
      if (n >= count) break;
      usleep(10000);
    }
    return text;
  }

private:
  std::string saved_;
};

}  // namespace

TEST(WebPage, OpenerGetsTheAddressAsOneArgument) {
  FakeOpener opener;
  const char* addresses[] = {"https://example.org/help", "file:///tmp/a b; rm -rf x",
                             "$(echo no)"};
  for (const char* address : addresses) EXPECT_TRUE(openWebPage(address)) << address;
  // The openers run side by side: their lines come in any order.
  std::string lines = opener.lines(3);
  for (const char* address : addresses)
    EXPECT_NE(lines.find(std::string("1|") + address + "\n"), std::string::npos) << lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
}

TEST(WebPage, AMissingOpenerIsReported) {
  std::string saved = std::getenv("PATH");
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(openWebPage("https://example.org/help"));
  setenv("PATH", saved.c_str(), 1);
}
