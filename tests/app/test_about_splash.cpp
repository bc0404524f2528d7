// The about dialog and the splash screen: the shipped pages load, the page
// window takes the laid-out page's size, a missing page still leaves "Close",
// and "Close" ends the modal loop. Screenshots of both go to the build folder.
#include <wx/button.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/about_splash.h"
#include "app_fixture.h"

namespace {

// Points the bundle at `path` for the guard's life.
class BundleGuard {
public:
  explicit BundleGuard(const std::string& path) {
    if (const char* old = std::getenv("ZV_BUNDLE")) saved_ = std::make_unique<std::string>(old);
    setenv("ZV_BUNDLE", path.c_str(), 1);
  }
  ~BundleGuard() {
    if (saved_)
      setenv("ZV_BUNDLE", saved_->c_str(), 1);
    else
      unsetenv("ZV_BUNDLE");
  }

private:
  std::unique_ptr<std::string> saved_;
};

// The bundle the build made beside the program, with the shipped pages.
std::string shippedBundle() {
  std::string program = ZV_PROGRAM;
  return program.substr(0, program.rfind('/')) + "/Zelvanor.app";
}

// A bundle whose about and splash pages are one picture of `width` x `height`.
std::string fixtureBundle(const char* name, int width, int height) {
  std::string bundle = std::string("bundle_") + name;
  std::string docs = bundle + "/Contents/Resources/docs";
  std::system(("mkdir -p " + docs).c_str());
  for (const char* page : {"/about.html", "/splash.html"}) {
    std::ofstream out(docs + page);
    out << "<html><body><img src=\"pad.png\" width=\"" << width << "\" height=\"" << height
        << "\"></body></html>";
  }
  return bundle;
}

wxHtmlWindow* pageOf(wxDialog* dialog) {
  return dynamic_cast<wxHtmlWindow*>(dialog->FindWindow("htmlWindow"));
}

void screenshot(wxWindow* window, const char* file) {
  wxRect r = window->GetScreenRect();
  std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" +
                    std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                    std::to_string(r.y) + " " + file + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Shows `dialog` modally and presses "Close" once it is up; returns the result.
int closeByButton(wxDialog* dialog, const char* screenshotFile) {
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (screenshotFile) screenshot(dialog, screenshotFile);
    wxWindow* close = dialog->FindWindow(wxID_OK);
    if (!close) {
      dialog->EndModal(wxID_ABORT);
      return;
    }
    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
    press.SetEventObject(close);
    close->GetEventHandler()->ProcessEvent(press);
  });
  timer.StartOnce(600);
  return dialog->ShowModal();
}

}  // namespace

TEST(AboutAndSplash, ShowTheShippedPagesAndCloseWithOk) {
  startToolkit();
  BundleGuard bundle(shippedBundle());
  std::unique_ptr<wxDialog> dialogs[] = {std::make_unique<AboutDialog>(),
                                         std::make_unique<SplashScreen>()};
  const char* titles[] = {"About", "Zelvanor"};
  const char* shots[] = {"about_dialog.png", "splash_screen.png"};
  for (int i = 0; i < 2; i++) {
    wxDialog* dialog = dialogs[i].get();
    EXPECT_EQ(dialog->GetTitle(), titles[i]);
    wxHtmlWindow* html = pageOf(dialog);
    ASSERT_NE(html, nullptr);
    EXPECT_FALSE(html->GetOpenedPage().empty()) << titles[i];
    EXPECT_NE(html->ToText().Find("Zelvanor"), wxNOT_FOUND) << titles[i];
    auto* close = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), "Close");
    // The button sits below the page, inside the fitted dialog.
    EXPECT_GT(close->GetPosition().y, html->GetPosition().y + html->GetSize().y - 1);
    EXPECT_LE(close->GetRect().GetBottom(), dialog->GetClientSize().y);
    EXPECT_EQ(closeByButton(dialog, shots[i]), wxID_OK) << titles[i];
    EXPECT_FALSE(dialog->IsShown());
  }
  EXPECT_FALSE(dialogs[1]->HasFlag(wxCAPTION));
}

TEST(AboutAndSplash, PageWindowTakesTheLaidOutPageSize) {
  startToolkit();
  BundleGuard bundle(fixtureBundle("small", 300, 100));
  AboutDialog about;
  SplashScreen splash;
  for (wxDialog* dialog : {static_cast<wxDialog*>(&about), static_cast<wxDialog*>(&splash)}) {
    wxHtmlWindow* html = pageOf(dialog);
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->GetSize(), wxSize(300, 100)) << dialog->GetTitle();
  }
}

TEST(AboutAndSplash, AMissingPageStillGivesCloseAndAPageLargerThanTheDisplayScrolls) {
  startToolkit();
  {
    BundleGuard bundle("no_such_bundle");
    AboutDialog about;
    ASSERT_NE(pageOf(&about), nullptr);
    EXPECT_TRUE(pageOf(&about)->ToText().Trim().empty());
    EXPECT_EQ(closeByButton(&about, nullptr), wxID_OK);
  }
  BundleGuard bundle(fixtureBundle("huge", 5000, 4000));
  SplashScreen splash;
  wxRect room = wxDisplay(0u).GetClientArea();
  EXPECT_LE(splash.GetSize().x, room.width);
  EXPECT_LE(splash.GetSize().y, room.height);
  EXPECT_FALSE(pageOf(&splash)->HasFlag(wxHW_SCROLLBAR_NEVER));
  EXPECT_EQ(closeByButton(&splash, nullptr), wxID_OK);
}
