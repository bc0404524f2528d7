// The settings file through the hub: written to a real folder and read back,
// damaged in every way a hand edit or a crash can damage it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/hub.h"
#include "editor/settings/settings_file.h"
#include "model/io/atomic_file.h"
#include "support/scene_guard.h"
#include "support/comma_locale.h"
#include "support/temp_folder.h"

namespace {

constexpr int hot_key_first_line = 35, hot_key_last_line = 51;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Every value of the file away from its default, and in range.
void setNonDefaults(UITracker& hub) {
  hub.mainMaximized = false;
  for (int i = 0; i < window_slot_count; i++) {
    hub.windowX[i] = 10 + i;
    hub.windowY[i] = 20 + i;
    hub.windowWidth[i] = 300 + i;
    hub.windowHeight[i] = i == 3 ? -1 : 200 + i;
  }
  hub.toolPanelWidth = 100;
  hub.timelineHeight = 140;
  hub.lineTolerance = 2.5;
  hub.selectionTolerance = 6.25;
  hub.dragTolerance = 5;
  hub.timelineScale = 12;
  hub.onionMarkerWidth = 9;
  hub.inkColor.setValues(10, 20, 30, 40);
  hub.fadeColor.setValues(50, 60, 70, 80);
  hub.maxLineFade = 0.25;
  hub.paintColor.setValues(1, 2, 3, 4);
  hub.pencilColor.setValues(5, 6, 7, 8);
  hub.onionColor.setValues(9, 10, 11, 12);
  hub.promptStartColor.setValues(13, 14, 15, 16);
  hub.promptEndColor.setValues(17, 18, 19, 20);
  hub.zoomMax = 16.0;
  hub.zoomMin = 0.125;
  hub.widthMax = 50.0;
  hub.widthMin = 0.0;  // the default pen widths stay within the limits
  hub.inkWidthSmall = 0.75;
  hub.inkWidthLarge = 6.5;
  hub.pencilWidthSmall = 2.0;
  hub.pencilWidthLarge = 9.0;
  hub.taperOn = true;
  hub.taperStart = 0.2;
  hub.taperEnd = 0.7;
  hub.jointSize = 7.5;
  hub.onionAhead = 3;
  hub.onionBehind = 2;
  hub.onionFallOff = 0.45;
  hub.onionLineWidth = 1.5;
  hub.optionFlags = 0x27;
  const int reserved[reserved_setting_count] = {1, -2, 3, 40000, 5};
  for (int i = 0; i < reserved_setting_count; i++) hub.reservedSettings[i] = reserved[i];
  std::snprintf(hub.exportName, sizeof hub.exportName, "take_2");
  hub.exportFormat = 6;
  hub.maxUndos = 30;
  hub.maxImageMemory = 123456789;
  hub.handleSize = 11.0;
  const char keys[] = "1234567890qwtyuoh";  // 17 distinct keys, none a default
  for (int i = 0; i < hot_key_count; i++) hub.hotKeys[i] = keys[i];
  hub.promptCycleSpeed = 12.5;
}

// The hub with its settings file in a fresh folder, at a 1280 x 1024 display.
class SettingsFile : public testing::Test {
protected:
  TempFolder folder;
  std::string path;
  std::string defaultsText;  // the file of the defaults
  std::string valuesText;    // the file of setNonDefaults

  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    path = folder.file("Zelvanor.app/Contents/zv_settings.txt");
    uitracker.screenWidth = 1280;
    uitracker.screenHeight = 1024;
    uitracker.settingsPath = path;
    uitracker.fullReset();
    defaultsText = saved();
    setNonDefaults(uitracker);
    valuesText = saved();
    uitracker.fullReset();
  }
  void TearDown() override {
    uitracker.settingsPath = default_settings_path;
    uitracker.screenWidth = 640;
    uitracker.screenHeight = 480;
    uitracker.mainMaximized = true;
    uitracker.zoomMax = 32.0;
    uitracker.zoomMin = 0.01;
    uitracker.fullReset();
  }

  // The file the hub writes now.
  std::string saved() {
    testing::internal::CaptureStdout();
    uitracker.saveUserSettings();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    return readText(path);
  }
  // fullReset, then the file text loaded; returns the file the hub then writes.
  std::string loadedFrom(const std::string& text) {
    writeText(path, text);
    uitracker.fullReset();
    uitracker.mainMaximized = true;
    uitracker.zoomMax = 32.0;
    uitracker.zoomMin = 0.01;
    uitracker.loadUserSettings();
    return saved();
  }
  // valuesText with the given lines (1-based) from defaultsText; the hot keys
  // count only together.
  std::string mixed(std::set<int> defaultLines) {
    for (int l = hot_key_first_line; l <= hot_key_last_line; l++)
      if (defaultLines.count(l)) {
        for (int k = hot_key_first_line; k <= hot_key_last_line; k++) defaultLines.insert(k);
        break;
      }
    std::vector<std::string> values = linesOf(valuesText), defaults = linesOf(defaultsText);
    for (int l : defaultLines) values[l - 1] = defaults[l - 1];
    return joinLines(values);
  }
};

TEST_F(SettingsFile, DefaultFileHas52LinesWithTheKnownOnes) {
  std::vector<std::string> lines = linesOf(defaultsText);
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "ZELVANOR_SETTINGS_FILE 30");
  EXPECT_EQ(lines[2], "0 0 960 768");  // the main window's slot at 1280 x 1024
  EXPECT_EQ(lines[9], "-100 99");
  EXPECT_EQ(lines[10], "1.000000 4.000000 3 8 6");
  EXPECT_EQ(lines[13], "0.500000");
  EXPECT_EQ(lines[27], "88");
  EXPECT_EQ(lines[28], "50 150 10 10 6");
  EXPECT_EQ(lines[29], "output");
  EXPECT_EQ(lines[34], "112");  // 'p'
  EXPECT_EQ(lines[47], "32");   // the spring-loaded pan's space
  EXPECT_EQ(lines[51], "24.000000");
}

TEST_F(SettingsFile, WriteThenReadRestoresEverySetting) {
  std::vector<std::string> defaults = linesOf(defaultsText), values = linesOf(valuesText);
  ASSERT_EQ(values.size(), 52u);
  for (size_t i = 1; i < values.size(); i++) {
    SCOPED_TRACE(i + 1);
    EXPECT_NE(values[i], defaults[i]) << "line " << i + 1 << " is not away from its default";
  }
  EXPECT_EQ(loadedFrom(valuesText), valuesText);
  // Spot checks of the members behind the text.
  EXPECT_FALSE(uitracker.mainMaximized);
  EXPECT_TRUE(uitracker.taperOn);
  EXPECT_EQ(uitracker.zoomMin, 0.125);
  EXPECT_EQ(uitracker.maxLineFade, 0.25);
  EXPECT_EQ(uitracker.pencilColor.blue, 7);
  EXPECT_EQ(uitracker.getHotKey(16), 'h');
  EXPECT_STREQ(uitracker.exportName, "take_2");
}

TEST_F(SettingsFile, SaveReplacesTheFileWholeWithMode0644) {
  mode_t old = umask(022);
  writeText(path, "old");
  chmod(path.c_str(), 0777);
  setNonDefaults(uitracker);
  EXPECT_EQ(saved(), valuesText);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // Nothing but the settings file is left in its folder.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.file("Zelvanor.app/Contents"))) {
    (void)e;
    entries++;
  }
  EXPECT_EQ(entries, 1);
  umask(old);
}

// A save killed half-way leaves one temporary file of a fixed name; the next
// save writes that file and renames it away, so leftovers never pile up.
TEST_F(SettingsFile, NextSaveRemovesTheLeftoverOfAKilledSave) {
  const std::string leftover = AtomicFile::temporaryPathFor(path);
  writeText(leftover, std::string(5000, 'x'));
  setNonDefaults(uitracker);
  EXPECT_EQ(saved(), valuesText);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.file("Zelvanor.app/Contents"))) {
    (void)e;
    entries++;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFile, SaveThatCannotWriteKeepsTheOldFileAndSettings) {
  // A plain file where the folder should be: nothing can be made below it.
  std::string blocker = folder.file("blocker");
  writeText(blocker, "a file");
  uitracker.settingsPath = blocker + "/zv_settings.txt";
  uitracker.toolPanelWidth = -80;
  testing::internal::CaptureStdout();
  std::string why;
  EXPECT_FALSE(uitracker.saveUserSettings(&why));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Could not open file zv_settings.txt\n");
  EXPECT_EQ(why, "Not a directory");
  EXPECT_EQ(readText(blocker), "a file");
  EXPECT_EQ(uitracker.toolPanelWidth, -80);
  // Deeper below it, the folders cannot be made.
  uitracker.settingsPath = blocker + "/zelvanor/zv_settings.txt";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(uitracker.saveUserSettings(&why));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Could not open file zv_settings.txt\n");
  EXPECT_EQ(why, "Not a directory");
}

TEST_F(SettingsFile, TheFirstSaveMakesTheMissingFoldersForTheOwnerAlone) {
  uitracker.settingsPath = folder.file("config/zelvanor/zv_settings.txt");
  std::string why = "untouched";
  EXPECT_TRUE(uitracker.saveUserSettings(&why));
  EXPECT_EQ(why, "untouched");
  std::vector<std::string> lines = linesOf(readText(uitracker.settingsPath));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "ZELVANOR_SETTINGS_FILE 30");
  for (const char* made : {"config", "config/zelvanor"}) {
    struct stat st;
    ASSERT_EQ(stat(folder.file(made).c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
}

TEST_F(SettingsFile, SaveKeepsOnlyThePaletteSideAndMakesTheNameOneWord) {
  uitracker.toolPanelWidth = -80;  // the palette on the right
  std::snprintf(uitracker.exportName, sizeof uitracker.exportName, "my anim 2");
  std::vector<std::string> lines = linesOf(saved());
  EXPECT_EQ(lines[9], "-100 99");
  EXPECT_EQ(uitracker.toolPanelWidth, -100);
  EXPECT_EQ(lines[29], "my_anim_2");
  EXPECT_STREQ(uitracker.exportName, "my_anim_2");
  uitracker.exportName[0] = '\0';  // an empty name is not an empty line
  EXPECT_EQ(linesOf(saved())[29], "output");
}

TEST_F(SettingsFile, TruncatedAtEveryLineKeepsDefaultsForWhatIsMissing) {
  std::vector<std::string> lines = linesOf(valuesText);
  for (int kept = 0; kept <= 52; kept++) {
    SCOPED_TRACE(kept);
    std::string text;
    for (int i = 0; i < kept; i++) text += lines[i] + "\n";
    std::set<int> missing;
    for (int l = kept + 1; l <= 52; l++) missing.insert(l);
    std::string want = kept == 0 ? defaultsText : mixed(missing);
    EXPECT_EQ(loadedFrom(text), want);
    // Cut inside the next line: that line is damaged, not read short.
    if (kept < 52 && lines[kept].size() > 1) {
      std::string cut = text + lines[kept].substr(0, lines[kept].size() - 1);
      EXPECT_EQ(loadedFrom(cut), want);
    }
  }
}

TEST_F(SettingsFile, DamagedLinesKeepTheirDefaultsAndNothingShifts) {
  const std::string long_name(300, 'n');
  struct Case {
    const char* name;
    int line;
    std::string text;  // in place of the line; "\x01" drops the line
  };
  const Case cases[] = {
      {"maximized as text", 2, "yes"},
      {"window width 0", 3, "10 20 0 200"},
      {"window height -5", 4, "11 21 301 -5"},
      {"timeline height 0", 10, "100 0"},
      {"timeline scale 1", 11, "2.500000 6.250000 5 1 9"},
      {"timeline scale 65", 11, "2.500000 6.250000 5 65 9"},
      {"tolerance as text", 11, "2.500000 abc 5 12 9"},
      {"negative drag tolerance", 11, "2.500000 6.250000 -1 12 9"},
      {"tolerance that would be written as 0", 11, "0.0000001 6.250000 5 12 9"},
      {"missing field", 11, "2.500000 6.250000 5 12"},
      {"extra field", 12, "10 20 30 40 50"},
      {"colour 256", 12, "10 20 30 256"},
      {"negative colour", 16, "5 -6 7 8"},
      {"fade nan", 14, "nan"},
      {"fade beyond 1", 14, "1.5"},
      {"fade overflows", 14, "1e999"},
      {"zoom min above max", 20, "16.000000 20.000000"},
      {"zoom min 0", 20, "16.000000 0"},
      {"zoom inf", 20, "inf 0.125"},
      {"width min above max", 21, "5.000000 10.000000"},
      {"ink width beyond the limit", 22, "0.750000 60.000000"},
      {"pencil width beyond the limit", 23, "2.000000 50.500000"},
      {"negative pencil width", 23, "-0.500000 9.000000"},
      {"taper beyond 1", 24, "1 0.200000 1.700000"},
      {"joint size 0", 25, "0.000000"},
      {"negative onion count", 26, "-3 2"},
      {"unknown option bit", 28, "128"},
      {"negative options", 28, "-1"},
      {"reserved as text", 29, "1 -2 x 40000 5"},
      {"name of 300 characters", 30, long_name},
      {"empty name", 30, ""},
      {"name of two words", 30, "my anim"},
      {"export format 9", 31, "9"},
      {"one undo step", 32, "1"},
      {"no image memory", 33, "0"},
      {"image memory overflows int", 33, "3000000000"},
      {"handle size -1", 34, "-1.000000"},
      {"hot key as text", 40, "x"},
      {"hot key line dropped", 51, "\x01"},
      {"prompt speed 0", 52, "0.000000"},
      {"number with trailing text", 32, "30abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = linesOf(valuesText);
    std::set<int> bad = {c.line};
    if (c.text == "\x01") {
      // Every later line moves up one and is no longer what its place needs;
      // only the hot keys are checked then (their lines all read as integers).
      lines.erase(lines.begin() + c.line - 1);
      std::string got = loadedFrom(joinLines(lines));
      std::vector<std::string> gotLines = linesOf(got), defaults = linesOf(defaultsText);
      for (int l = hot_key_first_line; l <= hot_key_last_line; l++)
        EXPECT_EQ(gotLines[l - 1], defaults[l - 1]) << "line " << l;
      continue;
    }
    lines[c.line - 1] = c.text;
    EXPECT_EQ(loadedFrom(joinLines(lines)), mixed(bad));
  }
}

// Narrower width limits read well while the ink widths' line is damaged: the
// default ink widths kept are brought within the limits, so the settings
// never hold a width the pickers cannot show and save a file that reads back.
TEST_F(SettingsFile, WidthsKeptFromADamagedLineStayWithinTheLimitsRead) {
  std::vector<std::string> lines = linesOf(valuesText);
  lines[20] = "5.000000 1.000000";
  lines[21] = "bad";
  std::string written = loadedFrom(joinLines(lines));
  EXPECT_EQ(uitracker.inkWidthSmall, 1.0);
  EXPECT_EQ(uitracker.inkWidthLarge, 4.0);
  EXPECT_EQ(uitracker.pencilWidthSmall, 1.0);  // 9 is beyond the limit: the defaults
  EXPECT_EQ(uitracker.pencilWidthLarge, 3.0);
  EXPECT_EQ(loadedFrom(written), written);
}

TEST_F(SettingsFile, WindowsLineBreaksRead) {
  std::string crlf;
  for (const std::string& l : linesOf(valuesText)) crlf += l + "\r\n";
  EXPECT_EQ(loadedFrom(crlf), valuesText);
}

TEST_F(SettingsFile, EmptyOtherFormatOrMissingFileLeavesTheDefaults) {
  SceneGuard guard;
  guard->newScene(640, 480, 640, 480);
  uitracker.maxUndos = 15;
  EXPECT_EQ(loadedFrom(""), defaultsText);
  std::string other = valuesText;
  other.replace(other.find(" 30\n"), 4, " 29\n");
  EXPECT_EQ(loadedFrom(other), defaultsText);
  // The undo size in force still reaches the scene's levels.
  writeText(path, other);
  uitracker.maxUndos = 7;
  uitracker.loadUserSettings();
  EXPECT_EQ(guard->levels[0]->undo->size, 7);

  // No file yet (the first start) is quiet; a file that cannot be opened is not.
  // Either way the defaults take effect as a file of them would: levels made
  // before the defaults were set (the start-up scene) get rings of 15.
  std::filesystem::remove(path);
  guard->setNumUndos(2);
  uitracker.fullReset();
  testing::internal::CaptureStdout();
  uitracker.loadUserSettings();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(uitracker.maxUndos, 15);
  for (ZVBaseObject* level : guard->levels) EXPECT_EQ(level->undo->size, 15);
  writeText(folder.file("blocker"), "a file");
  uitracker.settingsPath = folder.file("blocker") + "/zv_settings.txt";
  guard->setNumUndos(2);
  testing::internal::CaptureStdout();
  uitracker.loadUserSettings();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Could not open file zv_settings.txt\n");
  EXPECT_EQ(uitracker.maxUndos, 15);
  for (ZVBaseObject* level : guard->levels) EXPECT_EQ(level->undo->size, 15);
}

// Under a locale whose decimal point is a comma (German, made for the test
// when the system has none), the file still uses '.' and reads back.
TEST_F(SettingsFile, NumbersUseThePointWhateverTheLocale) {
  std::string kept = std::setlocale(LC_NUMERIC, nullptr);
  std::string whyNot;
  if (!useCommaLocale(&whyNot)) GTEST_SKIP() << whyNot;
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  std::string reloaded = loadedFrom(valuesText);
  std::setlocale(LC_NUMERIC, kept.c_str());
  EXPECT_STREQ(printed, "1,5") << "the locale in force writes a comma";
  EXPECT_EQ(reloaded, valuesText);
  EXPECT_EQ(uitracker.lineTolerance, 2.5);
}

TEST_F(SettingsFile, PaletteWidthsAreWidenedToAUsableOne) {
  const int cases[][2] = {{20, 34}, {-5, -34}, {0, 0}, {40, 40}, {-33, -34}, {33, 34}, {-34, -34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    std::vector<std::string> lines = linesOf(valuesText);
    lines[9] = std::to_string(c[0]) + " 140";
    writeText(path, joinLines(lines));
    uitracker.fullReset();
    uitracker.loadUserSettings();
    EXPECT_EQ(uitracker.toolPanelWidth, c[1]);
  }
}

TEST_F(SettingsFile, HotKeysFollowTheKeyRulesInSlotOrder) {
  std::vector<std::string> lines = linesOf(defaultsText);
  auto key = [&](int slot, int code) {
    lines[hot_key_first_line - 1 + slot] = std::to_string(code);
  };
  key(0, 'r');  // Pencil and Eraser swapped
  key(1, 'p');
  key(3, 'F');  // upper case is stored lower
  key(5, 300);  // no key: none
  key(12, 'i'); // the Ink key again: refused, none
  writeText(path, joinLines(lines));
  uitracker.fullReset();
  uitracker.loadUserSettings();
  EXPECT_EQ(uitracker.getHotKey(0), 'r');
  EXPECT_EQ(uitracker.getHotKey(1), 'p');
  EXPECT_EQ(uitracker.getHotKey(2), 'i');
  EXPECT_EQ(uitracker.getHotKey(3), 'f');
  EXPECT_EQ(uitracker.getHotKey(5), 0);
  EXPECT_EQ(uitracker.getHotKey(12), 0);
  EXPECT_EQ(uitracker.getHotKey(13), ' ');
}

}  // namespace
