// Every in-process test shares one toolkit, one hub and one scene: a test that
// ends with the scene unsaved, or a dialog still shown, hangs a later one run
// in the same process on the save question or under the dialog. This listener
// fails the test that leaves either behind, then clears it, so that the
// program passes run whole as well as one test at a time.
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/hub.h"

namespace {

class LeftoverCheck : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    if (!wxTheApp) return;  // this test never started the toolkit
    if (scene && !uitracker.sceneSaved) {
      ADD_FAILURE() << "the test left the scene unsaved";
      uitracker.sceneSaved = true;
    }
    std::vector<wxDialog*> shown;
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(w);
      if (dialog && dialog->IsShown()) shown.push_back(dialog);
    }
    for (wxDialog* dialog : shown) {
      ADD_FAILURE() << "the test left the dialog \"" << dialog->GetTitle() << "\" shown";
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
      else dialog->Hide();
    }
  }
};

// Appended before the tests run: the listener list is the one gtest's main uses.
[[maybe_unused]] const bool installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new LeftoverCheck);
  return true;
}();

}  // namespace
