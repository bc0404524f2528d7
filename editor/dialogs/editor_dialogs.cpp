#include "editor/dialogs/editor_dialogs.h"

#include <cstdio>

void NullEditorDialogs::message(const std::string& text, const std::string& title) {
  std::printf("%s: %s\n", title.c_str(), text.c_str());
}

namespace {
NullEditorDialogs null_editor_dialogs;
}

EditorDialogs* editor_dialogs = &null_editor_dialogs;
