// A failed Open keeps the scene the user had, and shows it: the canvas (read
// back from OpenGL) and the timeline (read back from the screen) look as they
// did before the Open while the error box is up and right after its OK, with
// no click in between.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/commands.h"
#include "app_fixture.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "render/renderer.h"
#include "support/temp_folder.h"

namespace {

// The window as it is on the screen.
wxImage grab(wxWindow* w) {
  wxRect r = w->GetScreenRect();
  wxBitmap picture(r.width, r.height);
  wxMemoryDC dc(picture);
  wxScreenDC screen;
  dc.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
  dc.SelectObject(wxNullBitmap);
  return picture.ConvertToImage();
}

// Share of pixels that differ by more than a rounding step.
double differing(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize()) return 1.0;
  const unsigned char* p = a.GetData();
  const unsigned char* q = b.GetData();
  long n = long(a.GetWidth()) * a.GetHeight(), bad = 0;
  for (long i = 0; i < n; i++)
    bad += std::abs(p[3 * i] - q[3 * i]) > 8 || std::abs(p[3 * i + 1] - q[3 * i + 1]) > 8 ||
           std::abs(p[3 * i + 2] - q[3 * i + 2]) > 8;
  return double(bad) / double(n);
}

struct Views {
  wxImage canvas, timeline;
  wxSize levelColumn;  // one row per level of the scene it was laid out for
};

Views grabViews(MainWindow* main) {
  settle(100);
  return {readCanvas(main), grab(main->timelinePane),
          main->timingCanvas->buttonPanel->GetSize()};
}

// The timeline erased and repainted, as a window moved away from it makes it.
void exposeTimeline(MainWindow* main) {
  TimingCanvas* t = main->timingCanvas;
  for (wxWindow* w : {static_cast<wxWindow*>(t), static_cast<wxWindow*>(t->buttonPanel),
                      static_cast<wxWindow*>(t->timeSlider)})
    if (w) w->Refresh(true);
  t->Update();
}

// Scripted answers. While the error box is up, the timeline is asked to
// follow the scene (as any request of another window may ask it) and the
// windows are repainted as the box's appearance repaints them, then read back.
class BoxWatcher : public FakeEditorDialogs {
public:
  MainWindow* main = nullptr;
  Views whileUp;
  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override {
    if (title == "Error") {
      uitracker.updateTimingWindow(1);
      exposeTimeline(main);
      whileUp = grabViews(main);
    }
    return FakeEditorDialogs::messageBox(text, title, style);
  }
};

void save(const Views& v, const std::string& name) {
  std::filesystem::create_directories("screenshots");
  v.canvas.SaveFile("screenshots/failed_open_" + name + "_canvas.png", wxBITMAP_TYPE_PNG);
  v.timeline.SaveFile("screenshots/failed_open_" + name + "_timeline.png", wxBITMAP_TYPE_PNG);
}

}  // namespace

TEST(FailedOpen, TheKeptSceneShowsWhileTheBoxIsUpAndRightAfterOk) {
  MainWindow* main = testMainWindow();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // A scene file whose header reads well and whose third level is cut short:
  // the loader gets as far as the progress dialog of its levels.
  std::string damaged = folder.file("damaged.zvs");
  {
    Scene whole;
    whole.newScene(640, 480, 640, 480);
    ASSERT_EQ(whole.save(damaged.c_str()), 1);
  }
  std::string text;
  {
    std::ifstream in(damaged);
    for (std::string line; std::getline(in, line) && text.find("TYPE 3") == std::string::npos;)
      text += line + "\n";
  }
  std::ofstream(damaged) << text << "NAME\n";
  // A scene of another size than a new one, of six levels, at its fitted
  // view, with unsaved work.
  main->closeScene();
  scene->newScene(1200, 800, 1200, 800);
  uitracker.updateSceneWindows();
  main->runCommand(cmd_new_cleanup);
  main->runCommand(cmd_new_pencil);
  main->runCommand(cmd_reset_view);
  Views before = grabViews(main);
  Scene* kept = scene;

  BoxWatcher watcher;
  watcher.main = main;
  watcher.answers.push_back(BoxAnswer::no);  // the save question
  watcher.paths.push_back(damaged);
  {
    EditorDialogsGuard installed(&watcher);
    EXPECT_FALSE(main->runCommand(cmd_open_scene));
  }
  exposeTimeline(main);  // where the box was
  Views afterOk = grabViews(main);
  save(before, "before");
  save(watcher.whileUp, "box_up");
  save(afterOk, "after_ok");

  EXPECT_EQ(scene, kept);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  // The line the loader names is that file's business; that it is named is ours.
  EXPECT_EQ(watcher.boxes[1].text.rfind("Error in opening scene file.\n\"" + damaged + "\", line ", 0),
            0u) << watcher.boxes[1].text;
  EXPECT_NE(watcher.boxes[1].text.find(": Ill formated *.zvs file."), std::string::npos);
  // The paper shows in the middle of the canvas: the comparison is of a scene.
  wxSize c = before.canvas.GetSize();
  EXPECT_EQ(before.canvas.GetRed(c.x / 2, c.y / 2), 255);
  EXPECT_LT(differing(watcher.whileUp.canvas, before.canvas), 0.002);
  EXPECT_LT(differing(watcher.whileUp.timeline, before.timeline), 0.002);
  EXPECT_LT(differing(afterOk.canvas, before.canvas), 0.002);
  EXPECT_LT(differing(afterOk.timeline, before.timeline), 0.002);
  EXPECT_EQ(watcher.whileUp.levelColumn, before.levelColumn);
  EXPECT_EQ(afterOk.levelColumn, before.levelColumn);
  uitracker.sceneSaved = true;
  main->closeScene();
}
