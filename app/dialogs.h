// The application's own modal dialogs. Each OK handler is `bool apply()`
// (what the dialog does, callable without a modal loop) plus EndModal when the
// dialog is modal. Boxes go through `editor_dialogs`.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "geometry/values.h"

class wxCheckBox;
class wxColourPickerCtrl;
class wxComboBox;
class wxNotebook;
class wxSpinCtrl;
class wxRadioBox;
class wxTextCtrl;

// Scene, tool, view and hot-key settings on four pages (0 to 3).
class PropertiesWindow : public wxDialog {
public:
  wxNotebook* notebook = nullptr;
  wxTextCtrl *sceneWidth = nullptr, *sceneHeight = nullptr;
  wxTextCtrl *cameraWidth = nullptr, *cameraHeight = nullptr, *timeBase = nullptr;
  wxTextCtrl* promptSpeed = nullptr;
  wxSpinCtrl *lineTolerance = nullptr, *maxLineFade = nullptr, *selectionTolerance = nullptr;
  wxSpinCtrl *dragTolerance = nullptr, *maxUndos = nullptr, *imageMemory = nullptr;
  wxSpinCtrl *fallOff = nullptr, *transparency = nullptr, *onionLineWidth = nullptr;
  wxSpinCtrl *timelineScale = nullptr, *onionMarkerWidth = nullptr, *handleSize = nullptr;
  wxColourPickerCtrl *fadeColor = nullptr, *onionColor = nullptr;
  wxColourPickerCtrl *promptStart = nullptr, *promptEnd = nullptr;
  wxCheckBox *forceRate = nullptr, *loopPlay = nullptr, *loopPrompt = nullptr;
  wxCheckBox* promptInOnion = nullptr;
  wxRadioBox* hotKeys = nullptr;
  wxTextCtrl* newKey = nullptr;

  PropertiesWindow(int page, int x, int y);
  void setupHotKeyRadioStrings();
  void updateHotKeyRadioString(int row, int key);
  void OnOK(wxCommandEvent& event);
  void resetSettings(wxCommandEvent& event);
  void OnKeySet(wxCommandEvent& event);
  // Stores every valid value (one "Warning" for all invalid ones) and writes
  // the settings file.
  bool apply();
  // After the question: every user setting back to its default; false when
  // cancelled.
  bool resetToDefaults();
  // The first character of the new-key text as the selected row's hot key,
  // on the Hot Keys page only; false when refused.
  bool setKey();

private:
  wxTextCtrl* field(wxWindow* page, const wxString& value);
  wxSpinCtrl* spin(wxWindow* page, int low, int high, int value);
  wxColourPickerCtrl* swatch(wxWindow* page, const Color& colour);
  wxDECLARE_EVENT_TABLE();
};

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

// A frame rate typed in the time base or the FPS field: the whole text, a
// number in [min_scene_fps, max_scene_fps]; false (and out untouched) otherwise.
bool parseFrameRate(const wxString& text, double* out);
// What a refused rate's message says: the range, and the field by its name.
std::string frameRateAdvice(const std::string& field);
