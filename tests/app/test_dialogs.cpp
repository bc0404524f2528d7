// The new-scene and export dialogs through their apply() handlers.
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/dialogs.h"
#include "app_fixture.h"

TEST(NewSceneDialog, CustomSizesPresetsAndTheFallback) {
  startToolkit();
  struct Case {
    int choice;
    const char *width, *height;
    int wantW, wantH;
    bool warning;
  };
  const Case cases[] = {
      {0, "800", "600", 800, 600, false},
      {0, "abc", "600", 640, 480, true},
      {0, "800", "600px", 640, 480, true},
      {0, "0", "600", 640, 480, true},      // a side of 0 pixels is refused
      {0, "99999", "600", 640, 480, true},  // so is one past 16384
      {8, "abc", "", 4096, 3002, false},    // a preset does not read the fields
      {1, "1", "1", 720, 486, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height + " choice " + std::to_string(c.choice));
    UiGuard guard;
    NewSceneDialog dialog;
    dialog.sizeRadio->SetSelection(c.choice);
    wxCommandEvent radio;
    dialog.OnSizeRadio(radio);
    EXPECT_EQ(dialog.widthText->IsEnabled(), c.choice == 0);
    dialog.widthText->SetValue(c.width);
    dialog.heightText->SetValue(c.height);
    ASSERT_TRUE(dialog.apply());
    EXPECT_EQ(scene->width, c.wantW);
    EXPECT_EQ(scene->height, c.wantH);
    EXPECT_EQ(scene->cameraWidth, c.wantW);
    EXPECT_EQ(scene->cameraHeight, c.wantH);
    EXPECT_EQ(scene->levels.size(), 4u);
    ASSERT_EQ(guard.ui.boxes.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(guard.ui.boxes[0].title, "Warning");
    }
  }
  startUp({"zv"});
}

TEST(ImageSequenceDialog, SpacingChoiceAndBadText) {
  startToolkit();
  struct Case {
    int choice;
    const char* text;
    int before, want;
    bool warning;
  };
  const Case cases[] = {
      {0, "0", 5, 0, false},   // the default spacing confirmed unchanged
      {0, "3", 0, 3, false},
      {1, "3", 0, -1, false},  // the selected image only
      {0, "x", 4, 4, true},    // warns, keeps the old value, still ends with OK
      {0, "2.5", 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UiGuard guard;
    scene->holdFrames = c.before;
    ImageSequenceDialog dialog;
    EXPECT_EQ(dialog.spacingText->GetValue(), std::to_string(c.before));
    dialog.loadRadio->SetSelection(c.choice);
    wxCommandEvent radio;
    dialog.OnSpacingRadio(radio);
    EXPECT_EQ(dialog.spacingText->IsEnabled(), c.choice == 0);
    dialog.spacingText->SetValue(c.text);
    EXPECT_TRUE(dialog.apply());
    EXPECT_EQ(scene->holdFrames, c.want);
    ASSERT_EQ(guard.ui.boxes.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(guard.ui.boxes[0].title, "Warning");
    }
  }
  scene->holdFrames = 0;
}

TEST(ExportWindow, NeedsAFormatAndAPathAndRemembersTheFormat) {
  startToolkit();
  uitracker.exportFormat = -1;
  {
    UiGuard guard;
    ExportWindow dialog;
    EXPECT_EQ(dialog.formatCombo->GetSelection(), wxNOT_FOUND);
    dialog.nameText->SetValue("walk");
    EXPECT_FALSE(dialog.apply());
    ASSERT_EQ(guard.ui.boxes.size(), 1u);
    EXPECT_EQ(guard.ui.boxes[0].title, "Error");
    EXPECT_EQ(guard.ui.boxes[0].text, "You must first choose an export format.");
    EXPECT_TRUE(guard.ui.selectorTitles.empty());
    EXPECT_STREQ(uitracker.exportName, "walk");

    dialog.formatCombo->SetSelection(5);  // EPS
    EXPECT_FALSE(dialog.apply());         // the file dialog cancelled
    EXPECT_EQ(uitracker.exportFormat, 6);
    ASSERT_EQ(guard.ui.selectorTitles.size(), 1u);
    EXPECT_EQ(guard.ui.selectorTitles[0], "Export Animation");

    guard.ui.paths.push_back("out/walk");
    EXPECT_TRUE(dialog.apply());
    EXPECT_EQ(dialog.chosenPath, "out/walk");
    EXPECT_EQ(dialog.chosenFormat, 6);
  }
  ExportWindow next;
  EXPECT_EQ(next.formatCombo->GetSelection(), 5);
  EXPECT_EQ(next.nameText->GetValue(), "walk");
}

TEST(ExportWindow, AnSwfExportWritesTheMovie) {
  testMainWindow();
  std::remove("export_test.swf");
  UiGuard guard;
  ExportWindow dialog;
  dialog.formatCombo->SetSelection(0);
  guard.ui.paths.push_back("export_test.swf");
  ASSERT_TRUE(dialog.apply());
  runExport(dialog.chosenPath, dialog.chosenFormat);
  std::FILE* movie = std::fopen("export_test.swf", "rb");
  ASSERT_NE(movie, nullptr);
  char magic[3] = {};
  EXPECT_EQ(std::fread(magic, 1, 3, movie), 3u);
  std::fclose(movie);
  EXPECT_EQ(std::string(magic, 3), "FWS");
}
