// A locale whose decimal point is a comma, for tests that files keep '.'
// whatever the locale in force: German, made in a test folder with localedef
// when the system has none.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

// Sets LC_NUMERIC to de_DE.UTF-8; false with the reason when it cannot.
// The caller puts the previous locale back.
inline bool useCommaLocale(const std::string& folder, std::string* whyNot) {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
  std::string made = folder + "/locales";
  std::string command = "mkdir -p " + made + " && localedef -i de_DE -f UTF-8 " + made +
                        "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    *whyNot = "no German locale and no localedef to make one";
    return false;
  }
  setenv("LOCPATH", made.c_str(), 1);
  bool found = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  if (!found) *whyNot = "the German locale made could not be used";
  return found;
}
