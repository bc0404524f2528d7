// The toolkit's message boxes, file, entry and colour dialogs and pop-up menus behind
// EditorDialogs; the application installs one at start-up.
#pragma once

#include "editor/dialogs/editor_dialogs.h"

class WxEditorDialogs : public EditorDialogs {
public:
  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override;
  std::string fileSelector(const std::string& title, const std::string& defaultName,
                           const std::string& extension, const std::string& wildcard,
                           FileMode mode) override;
  bool textEntry(const std::string& message, const std::string& title, const std::string& initial,
                 std::string* answer) override;
  long numberEntry(const std::string& message, const std::string& prompt, const std::string& title,
                   long value, long min, long max) override;
  bool askImageSequence() override;
  int popupMenu(const MenuLayout& menu) override;
  bool chooseColour(std::vector<Color>* custom, Color* chosen) override;
};
