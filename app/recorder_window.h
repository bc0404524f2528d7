// The "Line Recorder" floating window: six buttons that drive the line
// recorder exactly as its menu items and hot keys do, the recorder's text line
// and its record state. Closing the frame only hides it.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

class ZVBmpButton;
class wxStaticText;

// Button ids of the recorder panel.
constexpr int id_prompt_prev = 146;
constexpr int id_prompt_next = 147;
constexpr int id_prompt_stop = 148;
constexpr int id_prompt_record = 149;
constexpr int id_prompt_insert = 150;
constexpr int id_prompt_skip = 151;

class PromptPanel : public wxPanel {
public:
  ZVBmpButton* recordButton = nullptr;
  int recordState = 0;  // 0 off, 1 armed, 2 recording
  wxStaticText* text = nullptr;
  bool shownOnce = false;  // setText has fitted a text of its own

  PromptPanel(wxWindow* parent, const wxPoint& position, const wxSize& size);

  void setText(const char* line);
  // Shows the bitmap of record state 0, 1 or 2; a repeat or another value is ignored.
  void setRecordBmp(int state);

  void stepLeft(wxCommandEvent& event);
  void stepRight(wxCommandEvent& event);
  void record(wxCommandEvent& event);
  void stop(wxCommandEvent& event);
  void insert(wxCommandEvent& event);
  void skip(wxCommandEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};

class PromptFrame : public wxFrame {
public:
  PromptPanel* panel = nullptr;

  PromptFrame(wxWindow* parent, int x, int y);
  void OnClose(wxCloseEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};
