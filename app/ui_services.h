// What the application asks of the user, behind a seam that names no toolkit
// type: message boxes, file selectors and text entry. The default calls the
// toolkit; the console version (for runs without anyone at the screen) writes
// every box to stderr and gives fixed answers; tests script their own answers.
#pragma once

#include <string>

// Buttons and icons of a message box, combined with |.
constexpr unsigned box_ok = 0x1;
constexpr unsigned box_yes_no = 0x2;
constexpr unsigned box_cancel = 0x4;
constexpr unsigned box_warning = 0x10;
constexpr unsigned box_error = 0x20;

// Answers of a message box.
enum class BoxAnswer { ok, yes, no, cancel };

// File selector kinds.
enum class FileMode { open, save };

class UiServices {
public:
  virtual ~UiServices() = default;
  virtual BoxAnswer messageBox(const std::string& text, const std::string& title,
                               unsigned style) = 0;
  // The chosen path, empty when cancelled. An open selector offers only
  // existing files; a save selector asks before overwriting.
  virtual std::string fileSelector(const std::string& title, const std::string& defaultFile,
                                   const std::string& wildcard, FileMode mode) = 0;
  // The typed text; false when cancelled.
  virtual bool textEntry(const std::string& message, const std::string& title,
                         const std::string& initial, std::string* out) = 0;
};

// The services in use; never null once the application has started.
UiServices* uiServices();
// Installs the services (not owned); null puts the toolkit's own back.
void setUiServices(UiServices* services);

// Boxes written to stderr as "<title>: <text>", answered OK or No; selectors
// and entries cancelled. For runs that nobody watches (ZV_CONSOLE_UI=1).
UiServices* consoleUiServices();
