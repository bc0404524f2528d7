#include "app/recorder_window.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/floating_tools.h"
#include "editor/hub.h"

wxBEGIN_EVENT_TABLE(PromptPanel, wxPanel)
  EVT_BUTTON(id_prompt_prev, PromptPanel::stepLeft)
  EVT_BUTTON(id_prompt_next, PromptPanel::stepRight)
  EVT_BUTTON(id_prompt_record, PromptPanel::record)
  EVT_BUTTON(id_prompt_stop, PromptPanel::stop)
  EVT_BUTTON(id_prompt_insert, PromptPanel::insert)
  EVT_BUTTON(id_prompt_skip, PromptPanel::skip)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(PromptFrame, wxFrame)
  EVT_CLOSE(PromptFrame::OnClose)
wxEND_EVENT_TABLE()

namespace {

WXIcon::BitmapId recordBitmap(int state) {
  if (state == 1) return WXIcon::bmp_record;
  if (state == 2) return WXIcon::bmp_record_prompt;
  return WXIcon::bmp_record_off;
}

}  // namespace

PromptPanel::PromptPanel(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxNO_BORDER) {
  makeToolButton(this, 0, id_prompt_prev, WXIcon::bmp_prev, "Go to the previously prompted line.");
  makeToolButton(this, 1, id_prompt_next, WXIcon::bmp_next, "Go to the next prompted line.");
  recordButton = makeToolButton(this, 2, id_prompt_record, WXIcon::bmp_record_off,
                                "Start recording lines.");
  makeToolButton(this, 3, id_prompt_stop, WXIcon::bmp_stop, "Stop recording lines.");
  makeToolButton(this, 4, id_prompt_insert, WXIcon::bmp_plus, "Add/insert new lines.");
  makeToolButton(this, 5, id_prompt_skip, WXIcon::bmp_minus, "Skip prompted line.");
  text = new wxStaticText(this, wxID_ANY, "Line: \"Long line name\"", wxPoint(5, 25));
  SetSize(tool_panel_width, tool_panel_height);
  SetMinSize(wxSize(tool_panel_width, tool_panel_height));
}

void PromptPanel::setText(const char* line) {
  wxString label = wxString::FromUTF8(line);
  // The hub sets the text at every tool change (an opened scene makes each of
  // its pencil levels current in turn); fitting measures it in several sizes.
  if (shownOnce && label == text->GetLabel()) return;
  shownOnce = true;
  text->SetLabel(label);
  // A long line name shrinks the text to fit the panel; the tip holds it whole.
  fitLabelFont(text, GetFont(), tool_panel_width - 2 * text->GetPosition().x);
  text->SetToolTip(label);
}

void PromptPanel::setRecordBmp(int state) {
  if (state == recordState || state < 0 || state > 2) return;
  setToolBitmap(recordButton, recordBitmap(state));
  recordButton->Refresh();
  recordState = state;
}

void PromptPanel::stepLeft(wxCommandEvent&) { uitracker.promptPrev(); }
void PromptPanel::stepRight(wxCommandEvent&) { uitracker.promptNext(); }
void PromptPanel::record(wxCommandEvent&) { uitracker.promptRecord(); }
void PromptPanel::stop(wxCommandEvent&) { uitracker.promptStop(); }
void PromptPanel::insert(wxCommandEvent&) { uitracker.promptInsert(); }
void PromptPanel::skip(wxCommandEvent&) { uitracker.promptSkip(); }

PromptFrame::PromptFrame(wxWindow* parent, int x, int y)
    : wxFrame(parent, wxID_ANY, "Line Recorder", wxPoint(x, y), wxDefaultSize,
              floating_tool_style) {
  panel = new PromptPanel(this, wxPoint(0, 0), wxSize(tool_panel_width, tool_panel_height));
  fitToolFrame(this, panel);
}

void PromptFrame::OnClose(wxCloseEvent&) { Hide(); }
