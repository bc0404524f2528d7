#include "editor/ui/dialogs/wx_editor_dialogs.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "editor/ui/dialogs/dialog_parent.h"

namespace {

wxString text(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Room a window manager's title bar takes beside the title: the window menu
// and three buttons, pixels.
constexpr int title_bar_controls = 96;

// The toolkit's box made at least as wide as its title needs in the window
// manager's title bar (drawn in bold, a little larger than the dialog's
// font), so that a short message does not cut a long title.
class TitledBox : public wxGenericMessageDialog {
public:
  using wxGenericMessageDialog::wxGenericMessageDialog;

protected:
  void AddMessageDialogDetails(wxSizer* sizer) override {
    wxFont bold = GetFont().Bold();
    int width = 0, height = 0;
    GetTextExtent(GetTitle(), &width, &height, nullptr, nullptr, &bold);
    sizer->Add(width * 5 / 4 + title_bar_controls, 0);
  }
};

// A message box with its title in the window manager's title bar. The
// toolkit's native box on GTK leaves the title unset when it is the
// toolkit's default caption ("Message"), so the window manager showed an
// empty title bar; the toolkit's own box takes every title as given.
// The button pressed: wxID_OK, wxID_YES, wxID_NO or wxID_CANCEL.
int showBox(const wxString& body, const wxString& title, long flags) {
  TitledBox box(dialogParent(), body, title, flags);
  return box.ShowModal();
}

}  // namespace

BoxAnswer WxEditorDialogs::messageBox(const std::string& body, const std::string& title,
                                      unsigned style) {
  long flags = (style & box_yes_no) ? wxYES_NO : wxOK;
  if (style & box_cancel) flags |= wxCANCEL;
  if (style & box_warning) flags |= wxICON_WARNING;
  if (style & box_error) flags |= wxICON_ERROR;
  switch (showBox(text(body), text(title), flags)) {
    case wxID_YES: return BoxAnswer::yes;
    case wxID_NO: return BoxAnswer::no;
    case wxID_CANCEL: return BoxAnswer::cancel;
    default: return BoxAnswer::ok;
  }
}

std::string WxEditorDialogs::fileSelector(const std::string& title, const std::string& defaultName,
                                          const std::string& extension,
                                          const std::string& wildcard, FileMode mode) {
  // wxFD_FILE_MUST_EXIST would bind save dialogs too on this toolkit.
  long flags = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
  if (mode == FileMode::open) flags = wxFD_OPEN;
  if (mode == FileMode::open_existing) flags = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  // The path in the file system's encoding: every caller opens it.
  return std::string(wxFileSelector(text(title), wxEmptyString, text(defaultName),
                                    text(extension), text(wildcard), flags, dialogParent())
                         .fn_str());
}

bool WxEditorDialogs::textEntry(const std::string& message, const std::string& title,
                             const std::string& initial, std::string* answer) {
  wxTextEntryDialog dialog(dialogParent(), text(message), text(title), text(initial));
  if (dialog.ShowModal() != wxID_OK) return false;
  *answer = utf8(dialog.GetValue());
  return true;
}

long WxEditorDialogs::numberEntry(const std::string& message, const std::string& prompt,
                               const std::string& title, long value, long min, long max) {
  return wxGetNumberFromUser(text(message), text(prompt), text(title), value, min, max,
                             dialogParent());
}

bool WxEditorDialogs::askImageSequence() {
  return showBox("Load the entire image sequence?", "Image Sequence properties",
                 wxOK | wxCANCEL) == wxID_OK;
}

int WxEditorDialogs::popupMenu(const MenuLayout& layout) {
  wxPoint pointer;
  wxWindow* window = wxFindWindowAtPointer(pointer);
  if (!window) window = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!window) return -1;
  wxMenu menu(text(layout.title));
  for (const MenuEntry& item : layout.items) {
    if (item.id < 0)
      menu.AppendSeparator();
    else
      menu.Append(item.id, text(item.label), text(item.help));
  }
  int chosen = window->GetPopupMenuSelectionFromUser(menu);
  return chosen == wxID_NONE ? -1 : chosen;
}

bool WxEditorDialogs::chooseColour(std::vector<Color>* custom, Color* chosen) {
  wxColourData data;
  data.SetChooseFull(true);
  for (size_t i = 0; i < custom->size() && i < wxColourData::NUM_CUSTOM; i++) {
    const Color& c = (*custom)[i];
    data.SetCustomColour(static_cast<int>(i), wxColour(c.red, c.green, c.blue));
  }
  wxColourDialog dialog(dialogParent(), &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxColourData& result = dialog.GetColourData();
  wxColour c = result.GetColour();
  chosen->setValues(c.Red(), c.Green(), c.Blue(), 255);
  custom->clear();
  for (int i = 0; i < wxColourData::NUM_CUSTOM; i++) {
    wxColour k = result.GetCustomColour(i);
    if (!k.IsOk()) k = *wxWHITE;
    custom->push_back(Color(k.Red(), k.Green(), k.Blue(), 255));
  }
  return true;
}
