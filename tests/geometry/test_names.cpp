#include <gtest/gtest.h>

#include <string>

#include "geometry/names.h"

namespace {

TEST(FixName, StoredAndDisplayForms) {
  struct Case {
    const char* name;
    const char* input;
    const char* fixed;
    const char* reverted;
  };
  const Case cases[] = {
      {"blank becomes underscore and back", "my level 2", "my_level_2", "my level 2"},
      {"punctuation and tab", "a.b\tc-d", "a_b_c_d", "a b c d"},
      {"letters and digits kept", "Level07", "Level07", "Level07"},
      {"empty", "", "", ""},
      // UTF-8 for e-acute: two bytes above 127, never letters whatever the locale.
      {"bytes above 127", "caf\xc3\xa9", "caf__", "caf  "},
      {"byte 255", "x\xff", "x_", "x "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.input;
    fixName(buffer.data());
    EXPECT_EQ(buffer, c.fixed);
    revertName(buffer.data());
    EXPECT_EQ(buffer, c.reverted);
  }
  fixName(nullptr);  // a null name is ignored
  revertName(nullptr);
}

TEST(RemoveExtension, CutsOnlyAMatchingEnding) {
  struct Case {
    const char* name;
    const char* input;
    const char* ext;
    const char* want;
  };
  const Case cases[] = {
      {"case-insensitive match", "Scene.ZVS", ".zvs", "Scene"},
      {"other extension", "scene.zvl", ".zvs", "scene.zvl"},
      {"name shorter than ext", "vs", ".zvs", "vs"},
      {"name equal to ext", ".zvs", ".zvs", ""},
      {"match in the middle only", "a.zvs.bak", ".zvs", "a.zvs.bak"},
      {"empty ext", "scene", "", "scene"},
      {"bytes above 127 compared as bytes", "n\xc3\xa9.PNG", ".png", "n\xc3\xa9"},
      {"byte above 127 is not lowered", "a.\xc3", ".\xe3", "a.\xc3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.input;
    removeExtension(buffer.data(), c.ext);
    EXPECT_STREQ(buffer.c_str(), c.want);
  }
}

TEST(IncrementFileName, StepsTheNumberEndingAtTheLastDigit) {
  struct Case {
    const char* name;
    const char* input;
    int digit;  // getRightMostDigitIndex
    const char* want;
  };
  const Case cases[] = {
      {"plain step", "img0041.png", 6, "img0042.png"},
      {"carry into the tens", "img0049.png", 6, "img0050.png"},
      {"carry through zeros", "img0999.png", 6, "img1000.png"},
      {"carry past the first digit inserts a 1", "img9.png", 3, "img10.png"},
      {"carry past the string start", "99", 1, "100"},
      {"single digit", "7", 0, "8"},
      {"no digit: unchanged", "png", -1, "png"},
      {"digit at the end", "take12", 5, "take13"},
      {"high byte before the number", "\xff" "9", 1, "\xff" "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int pos = getRightMostDigitIndex(c.input);
    EXPECT_EQ(pos, c.digit);
    EXPECT_EQ(incrementFileName(pos, c.input), c.want);
  }
}

TEST(IncrementFileName, PositionOutsideTheStringOrOffADigitLeavesItUnchanged) {
  const std::string name = "img0041.png";
  for (int pos : {-5, -1, 11, 100, 0, 7}) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(incrementFileName(pos, name), name);
  }
  EXPECT_EQ(incrementFileName(0, ""), "");
}

}  // namespace
