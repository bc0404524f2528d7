#include "app/about_splash.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <algorithm>

#include "app/settings_hooks.h"
#include "editor/ui/dialogs/dialog_parent.h"

namespace {

constexpr int page_first_width = 480, page_first_height = 160;
constexpr int page_border = 5;
constexpr int close_width = 100, close_height = 20;
// Room the dialog keeps on the display for its button, borders and frame.
constexpr int display_reserve = 80;

// How far right a laid-out cell or any cell inside it reaches.
int rightEdge(const wxHtmlCell* cell) {
  int edge = cell->GetWidth();
  if (auto* box = dynamic_cast<const wxHtmlContainerCell*>(cell))
    for (const wxHtmlCell* c = box->GetFirstChild(); c; c = c->GetNext())
      edge = std::max(edge, c->GetPosX() + rightEdge(c));
  return edge;
}

// The size of the laid-out page: the width its widest content needs, and the
// height at that width.
wxSize laidOutSize(wxHtmlWindow* html) {
  wxHtmlContainerCell* page = html->GetInternalRepresentation();
  if (!page) return wxSize(0, 0);
  page->Layout(1);
  int width = std::max(rightEdge(page), 1);
  page->Layout(width);
  return wxSize(width, page->GetHeight());
}

// The HTML window sized to its page, at most the display's room; a page
// larger than that scrolls.
wxHtmlWindow* makePage(wxDialog* dialog, const std::string& path) {
  auto* html = new wxHtmlWindow(dialog, wxID_ANY, wxDefaultPosition,
                                wxSize(page_first_width, page_first_height),
                                wxHW_SCROLLBAR_NEVER, "htmlWindow");
  html->SetBorders(0);
  {
    // A missing page leaves the window empty; the toolkit's own error box
    // would only add a second modal window to the start-up.
    wxLogNull quiet;
    html->LoadPage(wxString::FromUTF8(path.c_str()));
  }
  wxSize size = laidOutSize(html);
  wxRect room = wxDisplay(0u).GetClientArea();
  wxSize most(room.width - display_reserve, room.height - display_reserve - close_height);
  if (size.x > most.x || size.y > most.y) {
    html->SetWindowStyleFlag(html->GetWindowStyleFlag() & ~wxHW_SCROLLBAR_NEVER);
    size.x = std::min(size.x, most.x);
    size.y = std::min(size.y, most.y);
  }
  html->SetSize(size);
  html->SetMinSize(size);
  return html;
}

void buildPageDialog(wxDialog* dialog, const std::string& path) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(makePage(dialog, path), 0, wxALL, page_border);
  sizer->Add(new wxButton(dialog, wxID_OK, "Close", wxDefaultPosition,
                          wxSize(close_width, close_height)),
             0, wxALL, page_border);
  dialog->SetSizer(sizer);
  sizer->Fit(dialog);
}

}  // namespace

SplashAtStart splash_at_start;

namespace {
SplashScreen* showing_splash = nullptr;  // while runSplashScreen waits on it
}  // namespace

std::string aboutPagePath() { return getInstallPath() + "/docs/about.html"; }
std::string splashPagePath() { return getInstallPath() + "/docs/splash.html"; }

AboutDialog::AboutDialog()
    : wxDialog(dialogParent(), wxID_ANY, "About", wxDefaultPosition, wxSize(640, 480)) {
  buildPageDialog(this, aboutPagePath());
}

SplashScreen::SplashScreen()
    : wxDialog(dialogParent(), wxID_ANY, "Zelvanor", wxDefaultPosition, wxSize(640, 480),
               wxSIMPLE_BORDER) {
  buildPageDialog(this, splashPagePath());
}

void runSplashScreen(int closeAfterMs) {
  SplashScreen splash;
  splash.CentreOnScreen();
  wxTimer timer;
  if (closeAfterMs > 0) {
    timer.Bind(wxEVT_TIMER, [&splash](wxTimerEvent&) {
      if (splash.IsModal()) splash.EndModal(wxID_OK);
    });
    timer.StartOnce(closeAfterMs);
  }
  showing_splash = &splash;
  splash.ShowModal();
  showing_splash = nullptr;
}

bool closeSplashScreen() {
  if (!showing_splash || !showing_splash->IsModal()) return false;
  showing_splash->EndModal(wxID_OK);
  return true;
}
