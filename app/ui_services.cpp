// The toolkit's message boxes, file selectors and text entry behind UiServices,
// and the console version that answers without showing anything.
#include "app/ui_services.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <cstdio>

#include "editor/ui/dialog_parent.h"

namespace {

class WxUiServices : public UiServices {
public:
  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override {
    long flags = 0;
    if (style & box_yes_no) flags |= wxYES_NO;
    else flags |= wxOK;
    if (style & box_cancel) flags |= wxCANCEL;
    if (style & box_warning) flags |= wxICON_WARNING;
    if (style & box_error) flags |= wxICON_ERROR;
    int answer = wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(title), flags,
                              dialogParent());
    switch (answer) {
      case wxYES: return BoxAnswer::yes;
      case wxNO: return BoxAnswer::no;
      case wxCANCEL: return BoxAnswer::cancel;
      default: return BoxAnswer::ok;
    }
  }

  std::string fileSelector(const std::string& title, const std::string& defaultFile,
                           const std::string& wildcard, FileMode mode) override {
    // wxFD_FILE_MUST_EXIST would bind save selectors too on this toolkit.
    long flags = mode == FileMode::open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST)
                                        : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxString path = wxFileSelector(wxString::FromUTF8(title), wxEmptyString,
                                   wxString::FromUTF8(defaultFile), wxEmptyString,
                                   wxString::FromUTF8(wildcard), flags, dialogParent());
    return std::string(path.fn_str());
  }

  bool textEntry(const std::string& message, const std::string& title,
                 const std::string& initial, std::string* out) override {
    wxTextEntryDialog dialog(dialogParent(), wxString::FromUTF8(message),
                             wxString::FromUTF8(title), wxString::FromUTF8(initial));
    if (dialog.ShowModal() != wxID_OK) return false;
    *out = std::string(dialog.GetValue().utf8_str());
    return true;
  }
};

class ConsoleUiServices : public UiServices {
public:
  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return (style & box_yes_no) ? BoxAnswer::no : BoxAnswer::ok;
  }
  std::string fileSelector(const std::string&, const std::string&, const std::string&,
                           FileMode) override {
    return std::string();
  }
  bool textEntry(const std::string&, const std::string&, const std::string&,
                 std::string*) override {
    return false;
  }
};

WxUiServices wx_services;
ConsoleUiServices console_services;
UiServices* installed = nullptr;

}  // namespace

UiServices* uiServices() { return installed ? installed : &wx_services; }

void setUiServices(UiServices* services) { installed = services; }

UiServices* consoleUiServices() { return &console_services; }
