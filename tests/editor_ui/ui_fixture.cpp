#include "ui_fixture.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

#include "render/ui_resources.h"

namespace uitest {

namespace {

constexpr unsigned watchdog_seconds = 60;

void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE() << "toolkit assertion " << file << ":" << line << " " << func << ": " << cond
                << " " << msg;
}

}  // namespace

bool startToolkit() {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  static int argc = 1;
  static char name[] = "zv_editor_ui_tests";
  static char* argv[] = {name, nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return false;
  wxTheApp->CallOnInit();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler(failOnAssert);
  wxInitAllImageHandlers();
  if (!wxicon) wxicon = new WXIcon();
  ok = true;
  return ok;
}

void pump(int ms) {
  for (int t = 0; t < ms; t += 10) {
    wxYield();
    wxMilliSleep(10);
  }
  wxYield();
}

void savePng(const wxImage& picture, const std::string& name) {
  std::filesystem::create_directories(ZV_SCREENSHOT_DIR);
  picture.SaveFile(std::string(ZV_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

void savePng(const wxBitmap& picture, const std::string& name) {
  savePng(picture.ConvertToImage(), name);
}

wxBitmap screenPicture(wxWindow* window) {
  // Without a window manager a newly shown top-level window may still lie
  // under another one or wait for its first paint.
  wxGetTopLevelParent(window)->Raise();
  window->Refresh();
  pump(200);
  wxSize size = window->GetClientSize();
  wxBitmap picture(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()));
  wxMemoryDC dc(picture);
  wxScreenDC screen;
  wxPoint at = window->ClientToScreen(wxPoint(0, 0));
  dc.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, at.x, at.y);
  dc.SelectObject(wxNullBitmap);
  return picture;
}

wxColour pixel(const wxBitmap& picture, int x, int y) {
  wxImage image = picture.ConvertToImage();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void mouse(wxWindow* window, wxEventType type, int x, int y, bool left, bool right) {
  wxMouseEvent event(type);
  event.SetPosition(wxPoint(x, y));
  event.SetLeftDown(left);
  event.SetRightDown(right);
  event.SetEventObject(window);
  event.SetId(window->GetId());
  window->GetEventHandler()->ProcessEvent(event);
}

void leftDrag(wxWindow* window, int x0, int y0, int x1, int y1) {
  mouse(window, wxEVT_LEFT_DOWN, x0, y0, true);
  for (int i = 1; i <= 4; ++i)
    mouse(window, wxEVT_MOTION, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4, true);
  mouse(window, wxEVT_LEFT_UP, x1, y1);
}

void leftClick(wxWindow* window, int x, int y) {
  mouse(window, wxEVT_LEFT_DOWN, x, y, true);
  mouse(window, wxEVT_LEFT_UP, x, y);
}

void rightClick(wxWindow* window, int x, int y) {
  mouse(window, wxEVT_RIGHT_DOWN, x, y, false, true);
  mouse(window, wxEVT_RIGHT_UP, x, y);
}

void UiTest::SetUp() {
  ASSERT_TRUE(startToolkit()) << "no toolkit (is a display running?)";
  alarm(watchdog_seconds);
}

void UiTest::TearDown() { alarm(0); }

}  // namespace uitest
