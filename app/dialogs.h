// The application's own modal dialogs. Each OK handler is `bool apply()`
// (what the dialog does, callable without a modal loop) plus EndModal when the
// dialog is modal. Boxes go through UiServices.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxComboBox;
class wxRadioBox;
class wxTextCtrl;

// Size of a new scene: a custom size or one of eight presets.
class NewSceneDialog : public wxDialog {
public:
  wxRadioBox* sizeRadio = nullptr;
  wxTextCtrl* widthText = nullptr;
  wxTextCtrl* heightText = nullptr;

  NewSceneDialog();
  void OnSizeRadio(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  // Remakes the scene at the chosen size; false without a scene.
  bool apply();

private:
  wxDECLARE_EVENT_TABLE();
};

// Whether to load the whole numbered sequence of an image, and the frames
// between its images (the scene's holdFrames; -1: the selected image only).
class ImageSequenceDialog : public wxDialog {
public:
  wxRadioBox* loadRadio = nullptr;
  wxTextCtrl* spacingText = nullptr;

  ImageSequenceDialog();
  void OnSpacingRadio(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  // Stores the spacing in the scene; a text that is no whole number warns and
  // keeps the old spacing. Always true with a scene.
  bool apply();

private:
  wxDECLARE_EVENT_TABLE();
};

// The base name and format of an export.
class ExportWindow : public wxDialog {
public:
  wxTextCtrl* nameText = nullptr;
  wxComboBox* formatCombo = nullptr;
  std::string chosenPath;  // set by apply: the export runs after the dialog ends
  int chosenFormat = 0;

  ExportWindow();
  void OnExport(wxCommandEvent& event);
  // Stores the name and format in the hub and asks for the path; false when no
  // format is chosen ("Error") or the file dialog is cancelled.
  bool apply();

private:
  wxDECLARE_EVENT_TABLE();
};

// Exports the scene from frame 0 in format (1..8) to files named after path.
void runExport(const std::string& path, int format);

// A size of a new scene, 1..16384 pixels per side.
bool isSceneSide(long value);
