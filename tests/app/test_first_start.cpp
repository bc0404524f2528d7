// The first start of a new user (no settings file yet) against a start whose
// settings file holds the defaults: the same settings, and the same state
// wherever a setting is kept outside the hub (the undo ring of every level
// of the start-up scene), whether the start opens a scene file or not.
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings_hooks.h"
#include "app_fixture.h"
#include "editor/settings/settings_file.h"
#include "model/base_object.h"
#include "model/image_buffer.h"
#include "model/undo.h"

namespace {

// The values the hub would write to its settings file now, without the
// window placements being recorded first.
SettingsFileValues hubValues() {
  SettingsFileValues values;
  values.settings = uitracker;
  values.mainMaximized = uitracker.mainMaximized;
  values.taperOn = uitracker.taperOn;
  values.zoomMax = uitracker.zoomMax;
  values.zoomMin = uitracker.zoomMin;
  return values;
}

// What a start leaves behind, as far as settings reach.
struct StartState {
  std::string settings;  // the settings file text of the hub's values
  // Hub settings the file does not hold, and hub state start-up sets.
  std::string rest;
  std::vector<int> undoSizes;  // ring size of every level, in level order
  int undosOnCleanUp = 0;      // undos that worked after three snapshots

  bool operator==(const StartState& o) const {
    return settings == o.settings && rest == o.rest && undoSizes == o.undoSizes &&
           undosOnCleanUp == o.undosOnCleanUp;
  }
};

std::ostream& operator<<(std::ostream& out, const StartState& s) {
  out << s.rest << "\nundo sizes:";
  for (int size : s.undoSizes) out << ' ' << size;
  return out << "\nundos on the clean-up level: " << s.undosOnCleanUp << "\n" << s.settings;
}

// Start-up as a new process meets the hub: with the settings its
// construction gives (no defaults yet) and no main window (an earlier test of
// the run may have made one, whose frame the settings would record), then
// the start-up road.
StartState startWith(const std::vector<std::string>& args) {
  {
    UITracker fresh;
    static_cast<HubSettings&>(uitracker) = static_cast<const HubSettings&>(fresh);
  }
  HubWindows* windows = uitracker.windows;
  MainWindow* mainWindow = uitracker.mainWindow;
  uitracker.windows = nullptr;
  uitracker.mainWindow = nullptr;
  startUp(args);
  uitracker.windows = windows;
  uitracker.mainWindow = mainWindow;
  StartState state;
  state.settings = settingsText(hubValues());
  const UITracker& h = uitracker;
  state.rest = "deferred " + std::to_string(h.deferredStart) + " " +
               std::to_string(h.deferredFps) + " " + std::to_string(h.deferredFormat) + " " +
               h.deferredPath + "; tool " + std::to_string(h.currTool) + " option " +
               std::to_string(h.toolOption) + "; display " + std::to_string(h.dispFlags) +
               "; screen " + std::to_string(h.screenWidth) + "x" +
               std::to_string(h.screenHeight);
  for (ZVBaseObject* level : scene->levels)
    state.undoSizes.push_back(level->undo ? level->undo->size : 0);
  // The issue as a user met it: three edits on the clean-up level, then undo.
  for (ZVBaseObject* level : scene->levels)
    if (level->kind == level_kind_cleanup) {
      for (int i = 0; i < 3; i++) level->pushAction();
      for (int i = 0; i < 3; i++) state.undosOnCleanUp += level->undoAction();
    }
  return state;
}

// A new start for the tests after this one in the same process: the default
// scene, nothing unsaved, in every window there is.
void restartAsNew() {
  startUp({"zv"});
  uitracker.sceneSaved = true;
  uitracker.updateSceneWindows();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(FirstStart, WithoutASettingsFileIsAStartWithTheDefaultsFile) {
  startToolkit();
  UiGuard guard;
  const std::string path = settingsFilePath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The file of the defaults, as the hub writes it on this display.
  wxSize display = wxGetDisplaySize();
  SettingsFileValues defaults = hubValues();
  defaults.settings = hubDefaultSettings(display.x, display.y);
  const std::string defaultsText = settingsText(defaults);
  {
    Scene saved;
    saved.newScene(700, 500, 600, 400);
    ASSERT_EQ(saved.save("first_start.zvs"), 1);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"zv"}, std::vector<std::string>{"zv", "first_start.zvs"}}) {
    SCOPED_TRACE(args.size() > 1 ? "with a scene file" : "with the new scene");
    std::remove(path.c_str());
    StartState first = startWith(args);
    writeText(path, defaultsText);
    StartState later = startWith(args);
    std::remove(path.c_str());
    EXPECT_EQ(first, later);
    EXPECT_EQ(first.settings, defaultsText);
    EXPECT_EQ(first.undoSizes, std::vector<int>(scene->levels.size(), default_max_undos));
    EXPECT_EQ(first.undosOnCleanUp, 3);
  }
  EXPECT_TRUE(guard.ui.boxes.empty());
  restartAsNew();
}

// The settings are in place before a scene file named on the command line is
// read: with the picture memory limit still unset, reading the list would
// unload every picture but the last, to read each one again at its first paint.
TEST(FirstStart, ACommandLineSceneKeepsItsPicturesLoaded) {
  startToolkit();
  UiGuard guard;
  std::remove(settingsFilePath().c_str());
  {
    UITracker fresh;
    static_cast<HubSettings&>(uitracker) = static_cast<const HubSettings&>(fresh);
  }
  Scene saved;
  saved.newScene(64, 64, 64, 64);
  for (const char* name : {"first_start_a.png", "first_start_b.png", "first_start_c.png"}) {
    wxImage picture(8, 8);
    picture.SetRGB(wxRect(0, 0, 8, 8), 200, 40, 40);
    ASSERT_TRUE(picture.SaveFile(name, wxBITMAP_TYPE_PNG));
    saved.addImage(name, false);
  }
  ASSERT_EQ(saved.save("first_start_pictures.zvs"), 1);
  ASSERT_TRUE(startUp({"zv", "first_start_pictures.zvs"}));
  ASSERT_EQ(scene->images.size(), 3u);
  for (GLImage* picture : scene->images) EXPECT_FALSE(picture->flags & image_unloaded);
  EXPECT_TRUE(guard.ui.boxes.empty());
  restartAsNew();
}
