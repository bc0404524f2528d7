// File commands of the main window beyond open and save: images into a new
// image level, a sound track for the scene, the image sequence question, and
// Save As asking before the added extension overwrites another file.
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/commands.h"
#include "app/dialogs.h"
#include "editor/ui/canvas/edit_window.h"
#include "app_fixture.h"
#include "model/base_object.h"
#include "model/raster_level.h"
#include "model/scene.h"
#include "support/fake_audio.h"
#include "support/fake_editor_dialogs.h"
#include "support/temp_folder.h"
#include "support/wav_files.h"

namespace {

void writePicture(const std::string& path, unsigned char grey) {
  wxImage picture(16, 12);
  picture.SetRGB(wxRect(0, 0, 16, 12), grey, grey, grey);
  ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
}

void put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 8-bit PCM WAV file of a tenth of a second.
void writeWav(const std::string& path) {
  const uint32_t rate = 8000, samples = 800;
  std::string wav = "RIFF";
  put(wav, 36 + samples, 4);
  wav += "WAVEfmt ";
  put(wav, 16, 4);
  put(wav, 1, 2);  // PCM
  put(wav, 1, 2);  // mono
  put(wav, rate, 4);
  put(wav, rate, 4);  // bytes per second
  put(wav, 1, 2);     // block size
  put(wav, 8, 2);     // bits per sample
  wav += "data";
  put(wav, samples, 4);
  for (uint32_t i = 0; i < samples; i++) wav.push_back(static_cast<char>(i % 40 < 20 ? 96 : 160));
  std::ofstream(path, std::ios::binary) << wav;
}

int keyCount(ZVBaseObject* level) {
  int keys = 0;
  for (int pos = 0; pos < level->getLength(); pos++) keys += level->isKey(pos) != 0;
  return keys;
}

}  // namespace

TEST(MainWindowImports, ImagesGoIntoANewCurrentImageLevel) {
  MainWindow* main = testMainWindow();
  TempFolder folder;
  for (int i = 1; i <= 3; i++) writePicture(folder.file("walk0" + std::to_string(i) + ".png"), 40 * i);
  writePicture(folder.file("sky.png"), 200);
  struct Case {
    const char* name;
    std::string file;  // "" cancels the file dialog
    bool wholeSequence;
    int keys;
  };
  const Case cases[] = {
      {"cancelled", "", false, 0},                 // the empty level stays
      {"single picture", "sky.png", false, 1},
      {"sequence, whole", "walk01.png", true, 3},
      {"sequence, one picture", "walk01.png", false, 1},
  };
  UiGuard guard;  // the save question of Close is answered No
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->closeScene();
    size_t before = scene->levels.size();
    FakeEditorDialogs dialogs;
    EditorDialogsGuard installed(&dialogs);
    if (!c.file.empty()) dialogs.paths.push_back(folder.file(c.file));
    dialogs.sequences.push_back(c.wholeSequence);
    EXPECT_TRUE(main->runCommand(cmd_import_images));
    ASSERT_EQ(scene->levels.size(), before + 1);
    ZVBaseObject* level = scene->levels.back();
    EXPECT_EQ(level->kind, level_kind_image);
    EXPECT_EQ(scene->currObject, level);
    EXPECT_EQ(keyCount(level), c.keys);
    EXPECT_FALSE(uitracker.sceneSaved);
    ASSERT_EQ(dialogs.selectorTitles.size(), 1u);
    EXPECT_EQ(dialogs.selectorTitles[0], "Load Image(s) to Level");
    EXPECT_TRUE(dialogs.boxes.empty());
  }
  main->closeScene();
}

// A picture whose name holds a tab or a line break cannot be kept in the scene
// file: Import Images refuses it with the reason, before any sequence question.
TEST(MainWindowImports, PicturesWhoseNamesTheSceneFileCannotHoldAreRefused) {
  MainWindow* main = testMainWindow();
  TempFolder folder;
  for (const char* name : {"walk\t01.png", "walk\t02.png", "sky\n.png"})
    writePicture(folder.file(name), 90);
  UiGuard guard;
  for (const char* name : {"walk\t01.png", "sky\n.png"}) {
    SCOPED_TRACE(name);
    main->closeScene();
    FakeEditorDialogs dialogs;
    EditorDialogsGuard installed(&dialogs);
    dialogs.paths.push_back(folder.file(name));
    dialogs.sequences.push_back(true);
    EXPECT_TRUE(main->runCommand(cmd_import_images));
    EXPECT_EQ(dialogs.sequences.size(), 1u) << "no sequence question";
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{std::string("Cannot Perform Operation: ") +
                                                           unstorable_picture_name_message});
    EXPECT_EQ(keyCount(scene->levels.back()), 0);
    EXPECT_TRUE(scene->images.empty());
  }
  main->closeScene();
}

// The sequence question is the application's dialog: only "Load the entire
// image sequence" confirmed with OK loads the rest.
TEST(MainWindowImports, SequenceQuestionLoadsTheRestOnlyForTheWholeSequence) {
  testMainWindow();
  struct Answer : wxExpectModalBase<ImageSequenceDialog, Answer> {
    int choice, button;
    Answer(int choice, int button) : choice(choice), button(button) {}
    int OnInvoked(ImageSequenceDialog* dialog) const override {
      dialog->loadRadio->SetSelection(choice);
      if (button == wxID_OK) dialog->apply();
      return button;
    }
  };
  struct Case {
    int choice, button;
    bool loadRest;
    int holdFrames;
  };
  const Case cases[] = {{0, wxID_OK, true, 2}, {1, wxID_OK, false, -1}, {0, wxID_CANCEL, false, 2}};
  for (const Case& c : cases) {
    scene->holdFrames = 2;
    bool loadRest = false;
    wxTEST_DIALOG(loadRest = editor_dialogs->askImageSequence(), Answer(c.choice, c.button));
    EXPECT_EQ(loadRest, c.loadRest) << c.choice << " " << c.button;
    EXPECT_EQ(scene->holdFrames, c.holdFrames);
  }
  scene->holdFrames = 0;
}

TEST(MainWindowImports, AudioBecomesTheScenesSoundAndAFailedLoadIsReported) {
  MainWindow* main = testMainWindow();
  TempFolder folder;
  writeWav(folder.file("track.wav"));
  std::ofstream(folder.file("broken.wav")) << "not a sound";
  wavfiles::Bytes rateZero = wavfiles::pcm(16, 1, 8000, 100);
  wavfiles::set32(rateZero, wavfiles::rate_at, 0);  // SDL 1.2 alone crashes on it
  ASSERT_TRUE(wavfiles::writeBytes(folder.file("rate0.wav"), rateZero));
  UiGuard guard;
  guard.ui.paths.push_back(folder.file("track.wav"));
  EXPECT_TRUE(main->runCommand(cmd_import_audio));
  ASSERT_EQ(guard.ui.selectorTitles.size(), 1u);
  EXPECT_EQ(guard.ui.selectorTitles[0], "Load Sound File");
  AudioClip* track = scene->sound;
  EXPECT_NE(track, nullptr);
  EXPECT_TRUE(guard.ui.boxes.empty());

  // A cancelled dialog keeps the sound.
  EXPECT_TRUE(main->runCommand(cmd_import_audio));
  EXPECT_EQ(scene->sound, track);

  // A file that cannot be loaded is named with the reason; the sound stays.
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {{"broken.wav", "it is not a RIFF WAVE file"},
                        {"rate0.wav", "its sample rate is 0 Hz"},
                        {"missing.wav", "No such file or directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    guard.ui.boxes.clear();
    guard.ui.paths.push_back(folder.file(c.file));
    main->runCommand(cmd_import_audio);
    EXPECT_EQ(scene->sound, track);
    ASSERT_EQ(guard.ui.boxes.size(), 1u);
    EXPECT_EQ(guard.ui.boxes[0].title, "Load Error");
    EXPECT_NE(guard.ui.boxes[0].text.find("\"" + folder.file(c.file) + "\": " + c.reason),
              std::string::npos)
        << guard.ui.boxes[0].text;
  }
}

// A machine without a sound device: no file is asked for, and the message is
// about the device, not a file.
TEST(MainWindowImports, WithoutASoundDeviceImportAudioSaysSo) {
  MainWindow* main = testMainWindow();
  FakeAudio noDevice;
  noDevice.deviceAvailable = false;
  AudioOutGuard audioGuard(&noDevice);
  UiGuard guard;
  guard.ui.paths.push_back("never_asked.wav");
  EXPECT_TRUE(main->runCommand(cmd_import_audio));
  EXPECT_TRUE(guard.ui.selectorTitles.empty());
  ASSERT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(guard.ui.boxes[0].title, "Cannot Perform Operation");
  EXPECT_EQ(guard.ui.boxes[0].text,
            "No sound device could be opened, so no sound can be loaded or played "
            "(no device in this test).");
}

// The selector asks about the typed name; when ".zvs" is added and names an
// existing file, Save As asks once more and No leaves that file alone.
TEST(MainWindowFiles, SaveAsAsksBeforeTheAddedExtensionOverwritesAFile) {
  MainWindow* main = testMainWindow();
  main->closeScene();
  TempFolder folder;
  const std::string existing = folder.file("walk.zvs");
  std::ofstream(existing) << "precious";
  UiGuard guard;
  guard.ui.paths.push_back(folder.file("walk"));
  guard.ui.answers.push_back(BoxAnswer::no);
  EXPECT_FALSE(main->runCommand(cmd_save_scene_as));
  ASSERT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(guard.ui.boxes[0].title, "Warning");
  EXPECT_EQ(guard.ui.boxes[0].text,
            "The file \"" + existing + "\" already exists.\nDo you want to replace it?");
  EXPECT_FALSE(main->sceneHasFile);
  std::string kept;
  std::getline(std::ifstream(existing), kept);
  EXPECT_EQ(kept, "precious");

  // Yes replaces it; a typed name that already ends in ".zvs" was asked about
  // by the selector and is not asked again.
  guard.ui.boxes.clear();
  guard.ui.paths.push_back(folder.file("walk"));
  guard.ui.answers.push_back(BoxAnswer::yes);
  EXPECT_TRUE(main->runCommand(cmd_save_scene_as));
  EXPECT_EQ(guard.ui.boxes.size(), 1u);
  EXPECT_EQ(scene->fileName, existing);
  guard.ui.boxes.clear();
  guard.ui.paths.push_back(existing);
  EXPECT_TRUE(main->runCommand(cmd_save_scene_as));
  EXPECT_TRUE(guard.ui.boxes.empty());
  Scene reread;
  EXPECT_EQ(reread.load(existing.c_str()), 1);
  main->closeScene();
}

namespace {

struct NewSizeAnswer : wxExpectModalBase<NewSceneDialog, NewSizeAnswer> {
  int width, height;
  NewSizeAnswer(int width, int height) : width(width), height(height) {}
  int OnInvoked(NewSceneDialog* dialog) const override {
    dialog->sizeRadio->SetSelection(0);
    dialog->widthText->SetValue(wxString::Format("%d", width));
    dialog->heightText->SetValue(wxString::Format("%d", height));
    return dialog->apply() ? wxID_OK : wxID_CANCEL;
  }
};

// The whole scene lies inside the canvas and nearly fills it one way.
void expectWholeSceneShown(MainWindow* main) {
  const CanvasView& v = main->editWindow->glCanvas->view;
  SCOPED_TRACE(wxString::Format("scene %d x %d, pan %d %d, zoom %f", scene->width,
                                scene->height, v.panX, v.panY, v.zoom)
                   .ToStdString());
  // The pan is whole scene units: a pixel or two either way.
  EXPECT_GE(v.windowX(0), -2);
  EXPECT_LE(v.windowX(scene->width), v.clientWidth + 2);
  EXPECT_GE(v.windowY(0), -2);
  EXPECT_LE(v.windowY(scene->height), v.clientHeight + 2);
  EXPECT_TRUE(scene->width * v.zoom > v.clientWidth - 24 ||
              scene->height * v.zoom > v.clientHeight - 24);
}

}  // namespace

// New Scene and Open fit the view to the new scene's size, not to the size
// of the scene before.
TEST(MainWindowFiles, NewAndOpenShowTheWholeSceneOfAnotherSize) {
  MainWindow* main = testMainWindow();
  UiGuard guard;
  TempFolder folder;
  wxTEST_DIALOG(main->runCommand(cmd_new_scene), NewSizeAnswer(600, 400));
  ASSERT_EQ(scene->width, 600);
  expectWholeSceneShown(main);
  guard.ui.paths.push_back(folder.file("small"));
  ASSERT_TRUE(main->runCommand(cmd_save_scene_as));
  wxTEST_DIALOG(main->runCommand(cmd_new_scene), NewSizeAnswer(3000, 1000));
  ASSERT_EQ(scene->width, 3000);
  expectWholeSceneShown(main);
  guard.ui.paths.push_back(folder.file("small.zvs"));
  ASSERT_TRUE(main->runCommand(cmd_open_scene));
  ASSERT_EQ(scene->width, 600);
  expectWholeSceneShown(main);
  main->closeScene();
}
