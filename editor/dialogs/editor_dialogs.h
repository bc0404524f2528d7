// What the program tells and asks the user outside its own windows: message
// boxes, file, entry and colour dialogs and pop-up menus. Every command calls
// the installed services (`editor_dialogs`); the toolkit's implementation
// lives with the windows (editor/ui), runs that nobody watches install a
// console version, and tests install a fake that scripts the answers.
// No toolkit type appears here.
#pragma once

#include <string>
#include <vector>

#include "geometry/values.h"

// A pop-up menu: a title and its items in order; id -1 is a separator.
struct MenuEntry {
  int id = -1;
  std::string label;
  std::string help;
};

struct MenuLayout {
  std::string title;
  std::vector<MenuEntry> items;

  void add(int id, const char* label, const char* help = "") { items.push_back({id, label, help}); }
  void separator() { items.push_back({-1, "", ""}); }
  bool has(int id) const {
    for (const MenuEntry& item : items)
      if (item.id == id) return true;
    return false;
  }
};

// Buttons and icons of a message box, combined with |.
constexpr unsigned box_ok = 0x1;
constexpr unsigned box_yes_no = 0x2;
constexpr unsigned box_cancel = 0x4;
constexpr unsigned box_warning = 0x10;
constexpr unsigned box_error = 0x20;

// Answers of a message box.
enum class BoxAnswer { ok, yes, no, cancel };

// File dialog kinds: open (any name may be typed), open an existing file
// only, save (asks before overwriting).
enum class FileMode { open, open_existing, save };

class EditorDialogs {
public:
  virtual ~EditorDialogs() = default;

  // A message box with the buttons and icon of `style`; the button pressed.
  virtual BoxAnswer messageBox(const std::string& text, const std::string& title,
                               unsigned style) = 0;
  // A message box with an OK button.
  void message(const std::string& text, const std::string& title) {
    messageBox(text, title, box_ok);
  }
  // A message box with an OK button and, when `warning`, a warning icon.
  void notice(const std::string& text, const std::string& title, bool warning) {
    messageBox(text, title, box_ok | (warning ? box_warning : 0));
  }
  // A file dialog; the chosen path, or "" when cancelled.
  virtual std::string fileSelector(const std::string& title, const std::string& defaultName,
                                   const std::string& extension, const std::string& wildcard,
                                   FileMode mode) = 0;
  // A text entry dialog prefilled with `initial`; false when cancelled.
  virtual bool textEntry(const std::string& message, const std::string& title,
                         const std::string& initial, std::string* answer) = 0;
  // A number entry dialog; the number in min..max, or -1 when cancelled.
  virtual long numberEntry(const std::string& message, const std::string& prompt,
                           const std::string& title, long value, long min, long max) = 0;
  // Whether a numbered picture sequence is loaded whole (true) or only the
  // chosen picture (false).
  virtual bool askImageSequence() = 0;
  // Shows the menu at the pointer; the chosen item's id, or -1 for none.
  virtual int popupMenu(const MenuLayout& menu) = 0;
  // The full colour chooser with the custom colours given (at most 16); on OK
  // true, the chosen colour in *chosen and the chooser's 16 custom colours in
  // *custom. The default has no chooser and cancels.
  virtual bool chooseColour(std::vector<Color>* custom, Color* chosen) {
    (void)custom;
    (void)chosen;
    return false;
  }
};

// Without a display: boxes go to standard output as "<title>: <text>" and
// are answered OK (No where the box asks Yes or No); every other question is
// answered by cancelling.
class NullEditorDialogs : public EditorDialogs {
public:
  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override;
  std::string fileSelector(const std::string&, const std::string&, const std::string&,
                           const std::string&, FileMode) override {
    return "";
  }
  bool textEntry(const std::string&, const std::string&, const std::string&,
                 std::string*) override {
    return false;
  }
  long numberEntry(const std::string&, const std::string&, const std::string&, long, long,
                   long) override {
    return -1;
  }
  bool askImageSequence() override { return false; }
  int popupMenu(const MenuLayout&) override { return -1; }
};

// For runs that nobody watches (ZV_CONSOLE_UI=1): the same answers, with the
// boxes written to standard error.
class ConsoleEditorDialogs : public NullEditorDialogs {
public:
  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override;
};

// The installed services, never null (a NullEditorDialogs until the application
// installs the toolkit's); not owned.
extern EditorDialogs* editor_dialogs;
