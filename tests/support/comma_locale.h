// A locale whose decimal point is a comma, for tests that files keep '.'
// whatever the locale in force: German, made with localedef when the system
// has none. The made locale is kept beside the test program in its build
// folder, so localedef (about 3 s) runs once per build, not on every test run,
// and nothing is left in the system's temporary folder.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The folder of made locales beside the running test program; it holds
// de_DE.UTF-8 once made.
inline std::filesystem::path madeLocalesFolder() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "made_locales";
}

// Makes de_DE.UTF-8 under `folder` unless it is there. localedef writes into a
// folder of this process's own that is then renamed into place, so test
// programs running side by side never see half a locale.
inline bool makeCommaLocale(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  if (fs::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC")) return true;
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  fs::path building = folder / ("building-" + std::to_string(getpid()));
  std::string command = "localedef -i de_DE -f UTF-8 '" + building.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    fs::remove_all(building, ignored);
    return false;
  }
  fs::rename(building, folder / "de_DE.UTF-8", ignored);
  fs::remove_all(building, ignored);  // another process got there first
  return fs::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC");
}

// Sets LC_NUMERIC to de_DE.UTF-8; false with the reason when it cannot.
// The caller puts the previous locale back.
inline bool useCommaLocale(std::string* whyNot) {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
  std::filesystem::path made = madeLocalesFolder();
  if (!makeCommaLocale(made)) {
    *whyNot = "no German locale and no localedef to make one";
    return false;
  }
  setenv("LOCPATH", made.c_str(), 1);
  bool found = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  if (!found) *whyNot = "the German locale made could not be used";
  return found;
}
