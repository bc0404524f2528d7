// The properties dialog through apply(), the defaults and the hot-key page.
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "app_fixture.h"
#include "model/base_object.h"
#include "model/undo.h"

namespace {

// A dialog on the default settings of a 2048 x 1234 scene at 24 frames per second.
void defaults() {
  startUp({"zv"});
  uitracker.fullReset();
  scene->fps = 24;
}

}  // namespace

TEST(PropertiesWindow, ShowsTheDefaultValues) {
  startToolkit();
  defaults();
  PropertiesWindow dialog(1, 0, 0);
  EXPECT_EQ(dialog.notebook->GetSelection(), 1);
  EXPECT_EQ(dialog.sceneWidth->GetValue(), "2048");
  EXPECT_EQ(dialog.cameraWidth->GetValue(), "2048.00");
  EXPECT_EQ(dialog.timeBase->GetValue(), "24");
  const int want[] = {
      dialog.maxLineFade->GetValue(),
      dialog.handleSize->GetValue(),    dialog.selectionTolerance->GetValue(),
      dialog.dragTolerance->GetValue(), dialog.maxUndos->GetValue(),
      dialog.imageMemory->GetValue(),   dialog.transparency->GetValue(),  dialog.fallOff->GetValue(),
      dialog.onionLineWidth->GetValue(), dialog.timelineScale->GetValue(),
      dialog.onionMarkerWidth->GetValue(), std::stoi(std::string(dialog.promptSpeed->GetValue()))};
  const int expected[] = {50, 8, 4, 3, 14, 50, 76, 70, 100, 8, 6, 24};
  for (int i = 0; i < 12; i++) EXPECT_EQ(want[i], expected[i]) << "control " << i;
}

TEST(PropertiesWindow, ParsesEveryFieldAndWarnsOnceForTheInvalidOnes) {
  startToolkit();
  struct Case {
    const char *width, *fps, *speed;
    int wantWidth;
    double wantFps;
    bool warning;
  };
  const Case cases[] = {
      {"2048", "24", "24", 2048, 24, false},   // unchanged
      {"1.5", "29.97", "24", 1, 29.97, false},  // above 1, stored truncated
      {"1", "24", "24", 2048, 24, true},
      {"abc", "0", "24", 2048, 24, true},      // two bad fields, one box
      {"800.9", "12", "24", 800, 12, false},   // stored truncated
      {"inf", "24", "nan", 2048, 24, true},    // non-finite numbers are refused
      {"1e300", "24", "24", 2048, 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " " + c.fps + " " + c.speed);
    defaults();
    UiGuard guard;
    PropertiesWindow dialog(0, 0, 0);
    dialog.sceneWidth->SetValue(c.width);
    dialog.timeBase->SetValue(c.fps);
    dialog.promptSpeed->SetValue(c.speed);
    EXPECT_TRUE(dialog.apply());
    EXPECT_EQ(scene->width, c.wantWidth);
    EXPECT_DOUBLE_EQ(scene->fps, c.wantFps);
    ASSERT_EQ(guard.ui.boxes.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(guard.ui.boxes[0].title, "Warning");
    }
  }
  // The spin mappings.
  defaults();
  UiGuard guard;
  PropertiesWindow dialog(1, 0, 0);
  dialog.maxUndos->SetValue(2);
  dialog.maxLineFade->SetValue(50);
  dialog.imageMemory->SetValue(3);
  dialog.apply();
  EXPECT_EQ(uitracker.maxUndos, 3);
  EXPECT_DOUBLE_EQ(uitracker.maxLineFade, 0.5);
  EXPECT_EQ(uitracker.maxImageMemory, 3000000);
  uitracker.fullReset();
}

TEST(PropertiesWindow, HotKeysAndDefaultValues) {
  startToolkit();
  defaults();
  UiGuard guard;
  PropertiesWindow dialog(3, 0, 0);
  EXPECT_EQ(dialog.hotKeys->GetString(13), "Spring loaded pan:                   SPACE");
  dialog.hotKeys->SetSelection(0);
  dialog.newKey->SetValue("Q");
  EXPECT_TRUE(dialog.setKey());
  EXPECT_EQ(uitracker.getHotKey(0), 'q');
  EXPECT_EQ(dialog.hotKeys->GetString(0), "Pencil:                                      q");
  dialog.newKey->SetValue("X");  // Line Recorder- Next holds x
  EXPECT_FALSE(dialog.setKey());
  ASSERT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(guard.ui.boxes[0].title, "Cannot set key");
  EXPECT_EQ(uitracker.getHotKey(0), 'q');

  // Default Values: the question, then the defaults; unsaved work stays unsaved,
  // and every level's undo ring takes the default depth again.
  uitracker.maxUndos = 4;
  scene->setNumUndos(4);
  uitracker.sceneSaved = false;
  guard.ui.answers.push_back(BoxAnswer::cancel);
  EXPECT_FALSE(dialog.resetToDefaults());
  EXPECT_EQ(uitracker.getHotKey(0), 'q');
  EXPECT_TRUE(dialog.resetToDefaults());
  EXPECT_EQ(uitracker.getHotKey(0), 'p');
  for (ZVBaseObject* level : scene->levels) EXPECT_EQ(level->undo->size, 15);
  EXPECT_FALSE(uitracker.sceneSaved);
  uitracker.sceneSaved = true;
}
