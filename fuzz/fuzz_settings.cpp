// The settings reader on any input: no crash, and whatever it accepts is
// written in a form it reads back whole, to the very same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/settings/settings_file.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

// The defaults, then the text read over them; the hot keys as read.
SettingsFileValues readOverDefaults(const char* data, size_t size, SettingsReadResult* result) {
  SettingsFileValues values;
  values.settings = hubDefaultSettings(1280, 1024);
  FILE* f = size ? fmemopen(const_cast<char*>(data), size, "r") : nullptr;
  if (!f) return values;
  *result = readSettings(f, values);
  std::fclose(f);
  if (result->hotKeysRead)
    for (int i = 0; i < hot_key_count; i++) values.settings.hotKeys[i] = result->hotKeys[i];
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SettingsReadResult first;
  SettingsFileValues values =
      readOverDefaults(reinterpret_cast<const char*>(data), size, &first);
  std::string text = settingsText(values);
  SettingsReadResult again;
  SettingsFileValues reread = readOverDefaults(text.data(), text.size(), &again);
  require(again.formatMatched, "a written file names its format");
  require(again.rejectedLines == 0, "every written line reads back");
  require(again.hotKeysRead, "the written hot keys read back");
  require(settingsText(reread) == text, "a second write gives the same text");
  return 0;
}
