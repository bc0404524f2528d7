#include "editor/dialogs/editor_dialogs.h"

#include <cstdio>

namespace {

BoxAnswer writeBox(std::FILE* out, const std::string& text, const std::string& title,
                   unsigned style) {
  std::fprintf(out, "%s: %s\n", title.c_str(), text.c_str());
  return (style & box_yes_no) ? BoxAnswer::no : BoxAnswer::ok;
}

NullEditorDialogs null_editor_dialogs;

}  // namespace

BoxAnswer NullEditorDialogs::messageBox(const std::string& text, const std::string& title,
                                        unsigned style) {
  return writeBox(stdout, text, title, style);
}

BoxAnswer ConsoleEditorDialogs::messageBox(const std::string& text, const std::string& title,
                                           unsigned style) {
  return writeBox(stderr, text, title, style);
}

EditorDialogs* editor_dialogs = &null_editor_dialogs;
