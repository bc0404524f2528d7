// The new-scene, image-sequence and export dialogs.
#include "app/dialogs.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "editor/ui/dialogs/dialog_parent.h"

namespace {

// The choice beside its fields, over OK and Cancel; the dialog fits them.
void layOutChoiceAndFields(wxDialog* dialog, wxWindow* choice, wxSizer* fields) {
  auto* grid = new wxFlexGridSizer(1, 2, 5, 5);
  grid->Add(choice);
  grid->Add(fields, 0, wxALIGN_CENTER_VERTICAL);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxALL, 5);
  top->Add(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
  dialog->SetSizerAndFit(top);
}

struct Preset {
  const char* label;
  int width, height;
};
constexpr Preset presets[] = {
    {"Custom", 0, 0},
    {"NTSC D1 4:3 (720 X 486 pixels)", 720, 486},
    {"PAL D1 4:3 (720 X 576 pixels)", 720, 576},
    {"HDTV 16:9 (1920 X 1080 pixels)", 1920, 1080},
    {"35mm Film 1:1.85 (2048 X 1107 pixels)", 2048, 1107},
    {"35mm Film 1:1.66 (2048 X 1234 pixels)", 2048, 1234},
    {"35mm Film Academy (2048 X 1536 pixels)", 2048, 1536},
    {"Scope (3656 X 3112 pixels)", 3656, 3112},
    {"IMAX (4096 X 3002 pixels)", 4096, 3002},
};
constexpr int preset_count = sizeof presets / sizeof presets[0];
constexpr int fallback_width = 640, fallback_height = 480;
constexpr int max_scene_side = 16384;

const char* const export_formats[] = {
    "SWF (Flash Movie)",   "PNG image sequence", "BMP image sequence",
    "JPG image sequence",  "PCX image sequence", "EPS vector sequence",
    "PPM image sequence",  "PNM image sequence",
};
constexpr int export_format_count = 8;

// The whole text as a base-10 integer.
bool parseWhole(const wxString& text, long* out) { return text.ToLong(out, 10); }

}  // namespace

bool isSceneSide(long value) { return value >= 1 && value <= max_scene_side; }

wxBEGIN_EVENT_TABLE(NewSceneDialog, wxDialog)
  EVT_RADIOBOX(0, NewSceneDialog::OnSizeRadio)
  EVT_BUTTON(wxID_OK, NewSceneDialog::OnOK)
wxEND_EVENT_TABLE()

NewSceneDialog::NewSceneDialog()
    : wxDialog(dialogParent(), wxID_ANY, "New Scene", wxDefaultPosition, wxSize(200, 200)) {
  wxString labels[preset_count];
  for (int i = 0; i < preset_count; i++) labels[i] = presets[i].label;
  sizeRadio = new wxRadioBox(this, 0, "Scene Resolution", wxDefaultPosition, wxDefaultSize,
                             preset_count, labels, 1, wxRA_SPECIFY_COLS);
  widthText = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(40, -1));
  heightText = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(40, -1));
  widthText->SetMinSize(wxSize(widthText->GetBestSize().x < 60 ? 60 : -1, -1));
  heightText->SetMinSize(widthText->GetMinSize());
  widthText->SetValue(wxString::Format("%d", scene ? scene->width : fallback_width));
  heightText->SetValue(wxString::Format("%d", scene ? scene->height : fallback_height));

  wxBoxSizer* fields = new wxBoxSizer(wxHORIZONTAL);
  fields->Add(new wxStaticText(this, wxID_ANY, "width:"), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(widthText, 0, wxLEFT | wxRIGHT, 5);
  fields->Add(new wxStaticText(this, wxID_ANY, "height:"), 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(heightText, 0, wxLEFT, 5);
  layOutChoiceAndFields(this, sizeRadio, fields);
  wxCommandEvent none;
  OnSizeRadio(none);
}

void NewSceneDialog::OnSizeRadio(wxCommandEvent&) {
  bool custom = sizeRadio->GetSelection() == 0;
  widthText->Enable(custom);
  heightText->Enable(custom);
}

bool NewSceneDialog::apply() {
  if (!scene) return false;
  int index = sizeRadio->GetSelection();
  int w = presets[index].width, h = presets[index].height;
  if (index == 0) {
    long tw = 0, th = 0;
    // Sizes outside 1..16384 would divide by zero or allocate without bound.
    if (parseWhole(widthText->GetValue(), &tw) && parseWhole(heightText->GetValue(), &th) &&
        isSceneSide(tw) && isSceneSide(th)) {
      w = static_cast<int>(tw);
      h = static_cast<int>(th);
    } else {
      editor_dialogs->messageBox(
          "One or more of the values you entered was invalid. The scene size will be 640 X 480.",
          "Warning", box_ok | box_warning);
      w = fallback_width;
      h = fallback_height;
    }
  }
  scene->newScene(w, h, w, h);
  return true;
}

void NewSceneDialog::OnOK(wxCommandEvent&) {
  bool done = apply();
  if (IsModal()) EndModal(done ? wxID_OK : wxID_CANCEL);
}

wxBEGIN_EVENT_TABLE(ImageSequenceDialog, wxDialog)
  EVT_RADIOBOX(0, ImageSequenceDialog::OnSpacingRadio)
  EVT_BUTTON(wxID_OK, ImageSequenceDialog::OnOK)
wxEND_EVENT_TABLE()

ImageSequenceDialog::ImageSequenceDialog()
    : wxDialog(dialogParent(), wxID_ANY, "Image Sequence properties", wxDefaultPosition,
               wxSize(200, 200)) {
  const wxString choices[] = {"Load the entire image sequence", "Load just the selected image"};
  loadRadio = new wxRadioBox(this, 0, "Image Sequence Loading Options", wxDefaultPosition,
                             wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_COLS);
  spacingText = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(40, -1));
  spacingText->SetMinSize(wxSize(60, -1));
  spacingText->SetValue(wxString::Format("%d", scene ? scene->holdFrames : 0));
  wxBoxSizer* field = new wxBoxSizer(wxHORIZONTAL);
  field->Add(new wxStaticText(this, wxID_ANY, "Number of frames between images:"), 0,
             wxALIGN_CENTER_VERTICAL);
  field->Add(spacingText, 0, wxLEFT, 5);
  layOutChoiceAndFields(this, loadRadio, field);
  wxCommandEvent none;
  OnSpacingRadio(none);
}

void ImageSequenceDialog::OnSpacingRadio(wxCommandEvent&) {
  spacingText->Enable(loadRadio->GetSelection() == 0);
}

bool ImageSequenceDialog::apply() {
  if (!scene) return false;
  if (loadRadio->GetSelection() == 1) {
    scene->holdFrames = -1;
    return true;
  }
  long spacing = 0;
  if (parseWhole(spacingText->GetValue(), &spacing) && spacing >= INT_MIN && spacing <= INT_MAX)
    scene->holdFrames = static_cast<int>(spacing);
  else
    editor_dialogs->messageBox(
        "The spacing value you entered is invalid. It must be a positive whole number.",
        "Warning", box_ok | box_warning);
  return true;
}

void ImageSequenceDialog::OnOK(wxCommandEvent&) {
  bool done = apply();
  if (IsModal()) EndModal(done ? wxID_OK : wxID_CANCEL);
}

wxBEGIN_EVENT_TABLE(ExportWindow, wxDialog)
  EVT_BUTTON(wxID_OK, ExportWindow::OnExport)
wxEND_EVENT_TABLE()

ExportWindow::ExportWindow()
    : wxDialog(dialogParent(), wxID_ANY, "Export Animation", wxDefaultPosition, wxSize(200, 200)) {
  nameText = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(uitracker.exportName));
  wxString labels[export_format_count];
  for (int i = 0; i < export_format_count; i++) labels[i] = export_formats[i];
  formatCombo = new wxComboBox(this, wxID_ANY, "Choose a format", wxDefaultPosition,
                               wxDefaultSize, export_format_count, labels, wxCB_DROPDOWN);
  if (uitracker.exportFormat >= 1 && uitracker.exportFormat <= export_format_count)
    formatCombo->SetSelection(uitracker.exportFormat - 1);
  wxFlexGridSizer* grid = new wxFlexGridSizer(2, 2, 5, 5);
  grid->Add(new wxStaticText(this, wxID_ANY, "Filename:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(nameText, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, "Format:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(formatCombo, 1, wxEXPAND);
  int cw = scene ? static_cast<int>(scene->cameraWidth) : 0;
  int ch = scene ? static_cast<int>(scene->cameraHeight) : 0;
  int frames = scene ? scene->getValidPlayLength() : 0;
  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, "Export Animation"), 0, wxALL, 5);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
  wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxEXPAND | wxALL, 5);
  top->Add(new wxStaticText(this, wxID_ANY,
                            wxString::Format("Export resolution %d x %d pixels.", cw, ch)),
           0, wxALIGN_CENTER | wxALL, 5);
  top->Add(new wxStaticText(this, wxID_ANY,
                            wxString::Format("Number of frames to export: %d", frames)),
           0, wxALIGN_CENTER | wxALL, 5);
  top->Add(buttons, 0, wxALIGN_CENTER);
  SetSizerAndFit(top);
}

bool ExportWindow::apply() {
  std::string name(nameText->GetValue().utf8_str());
  // The hub keeps at most hub_text_size - 1 bytes of the name.
  std::snprintf(uitracker.exportName, sizeof uitracker.exportName, "%s", name.c_str());
  int p = formatCombo->GetSelection();
  if (p < 0 || p >= export_format_count) {
    editor_dialogs->messageBox("You must first choose an export format.", "Error",
                               box_ok | box_error);
    return false;
  }
  uitracker.exportFormat = p + 1;
  std::string path = editor_dialogs->fileSelector("Export Animation", uitracker.exportName, "",
                                                    "All Files (*.*)|*.*", FileMode::save);
  if (path.empty()) return false;
  chosenPath = path;
  chosenFormat = p + 1;
  return true;
}

void ExportWindow::OnExport(wxCommandEvent&) {
  // The export runs after the modal loop has ended (a dialog hidden while
  // modal would end with Cancel on this toolkit).
  if (apply() && IsModal()) EndModal(wxID_OK);
}

void runExport(const std::string& path, int format) {
  uitracker.play(0, 1000.0, path.c_str(), format);
}
