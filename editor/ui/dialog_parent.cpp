#include "editor/ui/dialog_parent.h"

namespace {

wxWindow* dialog_parent = nullptr;

}  // namespace

void setDialogParent(wxWindow* window) { dialog_parent = window; }

wxWindow* dialogParent() { return dialog_parent; }
