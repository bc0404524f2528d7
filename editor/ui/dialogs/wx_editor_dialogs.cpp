#include "editor/ui/dialogs/wx_editor_dialogs.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "editor/ui/dialogs/dialog_parent.h"

namespace {

wxString text(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

}  // namespace

void WxEditorDialogs::message(const std::string& body, const std::string& title) {
  wxMessageBox(text(body), text(title), wxOK, dialogParent());
}

void WxEditorDialogs::notice(const std::string& body, const std::string& title, bool warning) {
  wxMessageBox(text(body), text(title), wxOK | (warning ? wxICON_EXCLAMATION : 0),
               dialogParent());
}

std::string WxEditorDialogs::fileSelector(const std::string& title, const std::string& defaultName,
                                       const std::string& extension, const std::string& wildcard,
                                       bool save) {
  int flags = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : wxFD_OPEN;
  return utf8(wxFileSelector(text(title), wxEmptyString, text(defaultName), text(extension),
                             text(wildcard), flags, dialogParent()));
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
  return wxMessageBox("Load the entire image sequence?", "Image Sequence properties",
                      wxOK | wxCANCEL, dialogParent()) == wxOK;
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
