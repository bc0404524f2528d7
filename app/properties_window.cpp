// The properties dialog: scene, tool, view and hot-key settings on four pages.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "app/dialogs.h"
#include "app/settings_hooks.h"
#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "editor/ui/dialogs/dialog_parent.h"
#include "editor/ui/gtk_function.h"

namespace {

constexpr int gap = 3;
constexpr double max_scene_side = 16384.0;
constexpr double max_prompt_speed = 1000.0;  // colour cycles per second of the line prompt

const char* const hot_key_formats[hot_key_count] = {
    "Pencil:                                      %s",
    "Eraser:                                      %s",
    "Ink:                                           %s",
    "Paint:                                        %s",
    "Edit:                                          %s",
    "Motion:                                     %s",
    "Line Recorder- Previous:          %s",
    "Line Recorder- Next:                %s",
    "Line Recorder- Record:            %s",
    "Line Recorder- Stop:                %s",
    "Line Recorder- Insert lines:       %s",
    "Line Recorder- Skip line:          %s",
    "Delete:                                     %s",
    "Spring loaded pan:                   %s",
    "Spring loaded editing:               %s",
    "Zoom in:                                   %s",
    "Zoom out:                                 %s",
};

// The whole text as a finite number.
bool parseNumber(const wxString& text, double* out) {
  return text.ToCDouble(out) && std::isfinite(*out);
}

// The time base of a scene: its rate as played, truncated to whole frames per
// second (OK stores what is shown); below 1 fps truncation would show 0, which
// the field refuses, so such a rate keeps one decimal.
wxString timeBaseText(double fps) {
  const double rate = playableRate(fps);
  if (rate >= 1.0) return wxString::Format("%d", static_cast<int>(rate));
  return wxString::FromCDouble(rate, 1);
}

wxColour toColour(const Color& c) { return wxColour(c.red, c.green, c.blue); }

void fromColour(const wxColour& colour, Color* c) {
  c->setValues(colour.Red(), colour.Green(), colour.Blue());
}

}  // namespace

wxBEGIN_EVENT_TABLE(PropertiesWindow, wxDialog)
  EVT_BUTTON(wxID_OK, PropertiesWindow::OnOK)
  EVT_BUTTON(0, PropertiesWindow::resetSettings)
  EVT_BUTTON(1, PropertiesWindow::OnKeySet)
wxEND_EVENT_TABLE()

wxTextCtrl* PropertiesWindow::field(wxWindow* page, const wxString& value) {
  wxTextCtrl* text = new wxTextCtrl(page, wxID_ANY, value, wxDefaultPosition, wxSize(40, -1));
  text->SetMinSize(wxSize(70, -1));
  return text;
}

wxSpinCtrl* PropertiesWindow::spin(wxWindow* page, int low, int high, int value) {
  // GTK's spin buttons need more than 60 pixels; given less they are laid
  // out below their minimum (GTK complains on the terminal).
  wxSpinCtrl* s = new wxSpinCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, wxSP_ARROW_KEYS, low, high, value);
  s->SetMinSize(wxSize(std::max(60, s->GetBestSize().x), -1));
  return s;
}

wxColourPickerCtrl* PropertiesWindow::swatch(wxWindow* page, const Color& colour) {
  return new wxColourPickerCtrl(page, wxID_ANY, toColour(colour));
}

namespace {

void addRow(wxFlexGridSizer* grid, wxWindow* page, const char* label, wxWindow* control,
            const char* unit) {
  grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
  grid->Add(control, 0, wxALL, gap);
  grid->Add(new wxStaticText(page, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
}

wxFlexGridSizer* newGrid() { return new wxFlexGridSizer(3, gap, gap); }

// The width the notebook needs to show every tab, 0 when it cannot be told.
// The toolkit sizes a notebook by its pages alone, and GTK then hides the
// tabs that do not fit behind scroll arrows; without scrolling GTK asks for
// the whole tab strip, which is measured so and then allowed again.
int allTabsWidth(wxNotebook* notebook) {
  using SetScrollable = void (*)(void*, int);
  using PreferredWidth = void (*)(void*, int*, int*);
  auto setScrollable = gtkFunction<SetScrollable>("gtk_notebook_set_scrollable");
  auto preferredWidth = gtkFunction<PreferredWidth>("gtk_widget_get_preferred_width");
  void* widget = notebook->GetHandle();
  if (!setScrollable || !preferredWidth || !widget) return 0;
  setScrollable(widget, 0);
  int minimum = 0, natural = 0;
  preferredWidth(widget, &minimum, &natural);
  setScrollable(widget, 1);
  return minimum;
}

}  // namespace

PropertiesWindow::PropertiesWindow(int page, int x, int y)
    : wxDialog(dialogParent(), wxID_ANY, "Properties", wxPoint(x, y), wxDefaultSize) {
  notebook = new wxNotebook(this, wxID_ANY);
  const UITracker& h = uitracker;

  // Scene Properties.
  wxPanel* scenePage = new wxPanel(notebook);
  wxBoxSizer* sc = new wxBoxSizer(wxVERTICAL);
  sc->AddSpacer(10);
  sceneWidth = field(scenePage, wxString::Format("%d", scene ? scene->width : 0));
  sceneHeight = field(scenePage, wxString::Format("%d", scene ? scene->height : 0));
  cameraWidth = field(scenePage, wxString::Format("%.2f", scene ? scene->cameraWidth : 0.0));
  cameraHeight = field(scenePage, wxString::Format("%.2f", scene ? scene->cameraHeight : 0.0));
  timeBase = field(scenePage, scene ? timeBaseText(scene->fps) : wxString("0"));
  wxFlexGridSizer* sizes = new wxFlexGridSizer(4, gap, gap);
  for (auto [label, control] : {std::pair<const char*, wxWindow*>{"Scene width:", sceneWidth},
                                {"Scene height:", sceneHeight},
                                {"Camera width:", cameraWidth},
                                {"Camera height:", cameraHeight}}) {
    sizes->Add(new wxStaticText(scenePage, wxID_ANY, label), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, gap);
    sizes->Add(control, 0, wxALL, gap);
  }
  sc->Add(sizes, 0, wxALL, gap);
  wxFlexGridSizer* rate = newGrid();
  addRow(rate, scenePage, "Time base:", timeBase, "frames per second.");
  sc->Add(rate, 0, wxALL, gap);
  forceRate = new wxCheckBox(scenePage, wxID_ANY,
                             "Force frame rate on playback by skipping frames.");
  forceRate->SetValue(h.optionFlags & option_force_fps);
  sc->Add(forceRate, 0, wxALL, gap);
  sc->Add(new wxStaticText(scenePage, wxID_ANY, "      (Done automatically when playing sound)."),
          0, wxALL, gap);
  loopPlay = new wxCheckBox(scenePage, wxID_ANY, "Loop through the animation on playback.");
  loopPlay->SetValue(h.optionFlags & option_loop_play);
  sc->Add(loopPlay, 0, wxALL, gap);
  scenePage->SetSizer(sc);

  // Tool Properties.
  wxPanel* toolPage = new wxPanel(notebook);
  wxBoxSizer* tc = new wxBoxSizer(wxVERTICAL);
  tc->AddSpacer(10);
  wxStaticBoxSizer* ink = new wxStaticBoxSizer(wxVERTICAL, toolPage, "&Ink");
  wxFlexGridSizer* inkGrid = newGrid();
  lineTolerance = spin(toolPage, 1, 1000, static_cast<int>(h.lineTolerance));
  maxLineFade = spin(toolPage, 0, 100, static_cast<int>((1.0 - h.maxLineFade) * 100.0));
  fadeColor = swatch(toolPage, h.fadeColor);
  addRow(inkGrid, toolPage, "Drawing line tolerance:", lineTolerance, "pixels");
  addRow(inkGrid, toolPage, "Maximum line fade:", maxLineFade, "%");
  addRow(inkGrid, toolPage, "Fade color:", fadeColor, " ");
  ink->Add(inkGrid);
  tc->Add(ink, 0, wxALL, gap);
  tc->AddSpacer(10);
  wxFlexGridSizer* toolGrid = newGrid();
  handleSize = spin(toolPage, 2, 30, static_cast<int>(h.handleSize));
  selectionTolerance = spin(toolPage, 1, 50, static_cast<int>(h.selectionTolerance));
  dragTolerance = spin(toolPage, 1, 50, h.dragTolerance);
  maxUndos = spin(toolPage, 2, 100, h.maxUndos - 1);
  imageMemory = spin(toolPage, 1, 1000, h.maxImageMemory / 1000000);
  addRow(toolGrid, toolPage, "Selection box handle size:", handleSize, "pixels");
  addRow(toolGrid, toolPage, "Mouse selection tolerance:", selectionTolerance, "pixels");
  addRow(toolGrid, toolPage, "Mouse drag tolerance:", dragTolerance, "pixels");
  addRow(toolGrid, toolPage, "Maximum number of undos:", maxUndos, "");
  addRow(toolGrid, toolPage, "Maximum memory for backgrounds:", imageMemory, "MB");
  tc->Add(toolGrid, 0, wxALL, gap);
  toolPage->SetSizer(tc);

  // View Settings.
  wxPanel* viewPage = new wxPanel(notebook);
  wxBoxSizer* vc = new wxBoxSizer(wxVERTICAL);
  vc->AddSpacer(10);
  wxStaticBoxSizer* onion = new wxStaticBoxSizer(wxVERTICAL, viewPage, "&Onion Skin");
  wxFlexGridSizer* onionGrid = newGrid();
  onionColor = swatch(viewPage, h.onionColor);
  transparency = spin(viewPage, 0, 100, static_cast<int>((1.0 - h.onionColor.alpha / 255.0) * 100.0));
  fallOff = spin(viewPage, 0, 100, static_cast<int>((1.0 - h.onionFallOff) * 100.0));
  onionLineWidth = spin(viewPage, 10, 300, static_cast<int>(h.onionLineWidth * 100.0));
  addRow(onionGrid, viewPage, "Onion line color:", onionColor, " ");
  addRow(onionGrid, viewPage, "Transparency:", transparency, "%");
  addRow(onionGrid, viewPage, "Fall off rate:", fallOff, "%");
  addRow(onionGrid, viewPage, "Line width:", onionLineWidth, "%");
  onion->Add(onionGrid);
  vc->Add(onion, 0, wxALL, gap);
  vc->AddSpacer(10);
  wxStaticBoxSizer* recorder = new wxStaticBoxSizer(wxVERTICAL, viewPage, "&Line Recorder");
  wxFlexGridSizer* recorderGrid = newGrid();
  promptStart = swatch(viewPage, h.promptStartColor);
  promptEnd = swatch(viewPage, h.promptEndColor);
  promptSpeed = field(viewPage, wxString::Format("%d", static_cast<int>(h.promptCycleSpeed)));
  addRow(recorderGrid, viewPage, "Starting line prompt color:", promptStart, " ");
  addRow(recorderGrid, viewPage, "Ending line prompt color:", promptEnd, " ");
  addRow(recorderGrid, viewPage, "Line prompt color cycling speed:", promptSpeed,
         "frames per second");
  recorder->Add(recorderGrid);
  promptInOnion = new wxCheckBox(viewPage, wxID_ANY,
                                 "Show line prompt in all onion skinned key frames.");
  promptInOnion->SetValue(h.optionFlags & option_prompt_in_onion);
  loopPrompt = new wxCheckBox(viewPage, wxID_ANY,
                              "Loop/cycle line prompt when advancing to next line.");
  loopPrompt->SetValue(h.optionFlags & option_loop_prompt);
  recorder->Add(promptInOnion, 0, wxALL, gap);
  recorder->Add(loopPrompt, 0, wxALL, gap);
  vc->Add(recorder, 0, wxALL, gap);
  vc->AddSpacer(10);
  wxFlexGridSizer* viewGrid = newGrid();
  timelineScale = spin(viewPage, 5, 128, h.timelineScale);
  onionMarkerWidth = spin(viewPage, 3, 64, h.onionMarkerWidth);
  addRow(viewGrid, viewPage, "Timeline scale:", timelineScale, "pixels");
  addRow(viewGrid, viewPage, "Onion marker width:", onionMarkerWidth, "pixels");
  vc->Add(viewGrid, 0, wxALL, gap);
  viewPage->SetSizer(vc);

  // Hot Keys.
  wxPanel* keyPage = new wxPanel(notebook);
  wxBoxSizer* kc = new wxBoxSizer(wxVERTICAL);
  kc->AddSpacer(10);
  wxString rows[hot_key_count];
  for (wxString& row : rows) row = "THIS IS ABOUT HOW LONG A HOT KEY";
  hotKeys = new wxRadioBox(keyPage, wxID_ANY, "Hot Keys", wxDefaultPosition, wxDefaultSize,
                           hot_key_count, rows, 1, wxRA_SPECIFY_COLS);
  setupHotKeyRadioStrings();
  kc->Add(hotKeys, 0, wxALL, gap);
  wxBoxSizer* keyRow = new wxBoxSizer(wxHORIZONTAL);
  newKey = field(keyPage, "");
  keyRow->Add(new wxStaticText(keyPage, wxID_ANY, "New hot key for selected operation:"), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, gap);
  keyRow->Add(newKey, 0, wxALL, gap);
  keyRow->Add(new wxButton(keyPage, 1, "Set"), 0, wxALL, gap);
  kc->Add(keyRow, 0, wxALL, gap);
  keyPage->SetSizer(kc);

  notebook->AddPage(scenePage, "Scene Properties");
  notebook->AddPage(toolPage, "Tool Properties");
  notebook->AddPage(viewPage, "View Settings");
  notebook->AddPage(keyPage, "Hot Keys");

  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, 0, "Default Values"), 0, wxALL, gap);
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, gap);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, gap);
  wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
  top->Add(notebook, 1, wxEXPAND | wxALL, gap);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, gap);
  SetSizerAndFit(top);
  // Wide enough for all four tabs: "Hot Keys" was hidden behind a scroll arrow.
  int tabs = allTabsWidth(notebook);
  if (tabs > notebook->GetSize().x) {
    notebook->SetMinSize(wxSize(tabs, notebook->GetBestSize().y));
    Fit();
  }
  if (page >= 0 && page < 4) notebook->SetSelection(page);
}

void PropertiesWindow::setupHotKeyRadioStrings() {
  for (int i = 0; i < hot_key_count; i++) updateHotKeyRadioString(i, uitracker.getHotKey(i));
}

void PropertiesWindow::updateHotKeyRadioString(int row, int key) {
  if (row < 0 || row >= hot_key_count) return;
  wxString text = key == 0 ? wxString("none") : key == ' ' ? wxString("SPACE")
                                                           : wxString::Format("%c", key);
  hotKeys->SetString(row, wxString::Format(hot_key_formats[row], text));
}

bool PropertiesWindow::apply() {
  bool invalid = false, resized = false, badRate = false;
  double v = 0.0;
  if (scene) {
    // Sizes past 16384 and non-finite numbers are refused like any bad text.
    for (auto [text, side] : {std::pair<wxTextCtrl*, int*>{sceneWidth, &scene->width},
                              {sceneHeight, &scene->height}}) {
      if (parseNumber(text->GetValue(), &v) && v > 1.0 && v <= max_scene_side) {
        if (static_cast<int>(v) != *side) {
          *side = static_cast<int>(v);
          resized = true;
        }
      } else {
        invalid = true;
      }
    }
    for (auto [text, side] : {std::pair<wxTextCtrl*, double*>{cameraWidth, &scene->cameraWidth},
                              {cameraHeight, &scene->cameraHeight}}) {
      if (parseNumber(text->GetValue(), &v) && v > 1.0 && v <= max_scene_side) *side = v;
      else invalid = true;
    }
    if (parseFrameRate(timeBase->GetValue(), &v)) scene->fps = v;
    else badRate = invalid = true;
  }
  if (parseNumber(promptSpeed->GetValue(), &v) && v > 0.0 && v <= max_prompt_speed)
    uitracker.promptCycleSpeed = v;
  else
    invalid = true;

  UITracker& h = uitracker;
  h.lineTolerance = lineTolerance->GetValue();
  h.maxLineFade = (100 - maxLineFade->GetValue()) / 100.0;
  h.handleSize = handleSize->GetValue();
  h.selectionTolerance = selectionTolerance->GetValue();
  h.dragTolerance = dragTolerance->GetValue();
  h.maxUndos = maxUndos->GetValue() + 1;
  if (scene) scene->setNumUndos(h.maxUndos);
  h.maxImageMemory = imageMemory->GetValue() * 1000000;
  double alpha = (100 - transparency->GetValue()) / 100.0;
  h.onionColor.setValues(h.onionColor.red, h.onionColor.green, h.onionColor.blue,
                         static_cast<unsigned char>(alpha * 255.0));
  h.onionFallOff = (100 - fallOff->GetValue()) / 100.0;
  h.onionLineWidth = onionLineWidth->GetValue() / 100.0;
  h.timelineScale = timelineScale->GetValue();
  h.onionMarkerWidth = onionMarkerWidth->GetValue();
  fromColour(fadeColor->GetColour(), &h.fadeColor);
  fromColour(onionColor->GetColour(), &h.onionColor);
  fromColour(promptStart->GetColour(), &h.promptStartColor);
  fromColour(promptEnd->GetColour(), &h.promptEndColor);
  struct Bit {
    wxCheckBox* box;
    unsigned bit;
  };
  for (Bit b : {Bit{forceRate, option_force_fps}, Bit{loopPlay, option_loop_play},
                Bit{promptInOnion, option_prompt_in_onion}, Bit{loopPrompt, option_loop_prompt}}) {
    if (b.box->GetValue()) h.optionFlags |= b.bit;
    else h.optionFlags &= ~b.bit;
  }
  if (invalid) {
    std::string text = "One or more of the values you entered was invalid and will not be used.";
    // The player refuses the same rates with the same words.
    if (badRate) text += "\n" + frameRateAdvice("Time base");
    editor_dialogs->messageBox(text, "Warning", box_ok | box_warning);
  }
  saveSettings();
  if (resized) {
    h.resizeMainWindow();
    h.resetView();
  }
  h.updateEditWindow(0);
  h.updateTimingWindow(0);
  h.updateOptionWindow();
  h.updatePlayerPanel();  // the time base is the rate the player shows and plays at
  return true;
}

void PropertiesWindow::OnOK(wxCommandEvent&) {
  apply();
  if (IsModal()) EndModal(wxID_OK);
}

bool PropertiesWindow::resetToDefaults() {
  BoxAnswer answer = editor_dialogs->messageBox(
      "This will reset all the user defined settings to their default values.\nIt will NOT "
      "change the scene and camera dimensions and the frame rate.\nAre you sure you want to "
      "continue?",
      "Warning", box_ok | box_cancel | box_warning);
  if (answer != BoxAnswer::ok) return false;
  // The reset marks the scene saved; unsaved work must still be offered for saving.
  bool saved = uitracker.sceneSaved;
  uitracker.fullReset();
  uitracker.sceneSaved = saved;
  // The default undo depth reaches every level, the View menu its defaults.
  uitracker.applySettings();
  return true;
}

void PropertiesWindow::resetSettings(wxCommandEvent&) {
  if (resetToDefaults() && IsModal()) EndModal(wxID_OK);
}

bool PropertiesWindow::setKey() {
  if (notebook->GetSelection() != 3) return false;
  wxString text = newKey->GetValue();
  int key = text.empty() ? 0 : std::tolower(static_cast<int>(text[0].GetValue()));
  int row = hotKeys->GetSelection();
  if (!uitracker.setHotKey(row, key)) {
    editor_dialogs->messageBox("This hot key is already in use.", "Cannot set key",
                               box_ok | box_warning);
    return false;
  }
  updateHotKeyRadioString(row, uitracker.getHotKey(row));
  return true;
}

void PropertiesWindow::OnKeySet(wxCommandEvent&) { setKey(); }
