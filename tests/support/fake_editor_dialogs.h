// A scripted EditorDialogs: messages and menus are recorded, and each question
// takes the next scripted answer (an empty script answers by cancelling).
// EditorDialogsGuard installs one for a test's lifetime.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/dialogs/editor_dialogs.h"

class FakeEditorDialogs : public EditorDialogs {
public:
  std::vector<std::string> messages;  // "title: text"
  std::vector<MenuLayout> menus;        // every menu shown
  std::deque<std::string> files;      // answers of file dialogs ("" cancels)
  std::deque<std::string> texts;      // answers of text entries
  std::deque<long> numbers;           // answers of number entries (-1 cancels)
  std::deque<bool> sequences;         // answers of the sequence question
  std::deque<int> menuChoices;        // ids chosen from menus (-1 none)
  std::deque<Color> colours;          // colours chosen (an empty script cancels)
  std::vector<std::vector<Color>> colourCustoms;  // custom colours each chooser was given
  std::vector<std::string> fileTitles;  // titles of the file dialogs shown

  void message(const std::string& text, const std::string& title) override {
    messages.push_back(title + ": " + text);
  }
  std::string fileSelector(const std::string& title, const std::string&, const std::string&,
                           const std::string&, bool) override {
    fileTitles.push_back(title);
    return take(files, std::string());
  }
  bool textEntry(const std::string&, const std::string&, const std::string&,
                 std::string* answer) override {
    if (texts.empty()) return false;
    *answer = take(texts, std::string());
    return true;
  }
  long numberEntry(const std::string&, const std::string&, const std::string&, long, long,
                   long) override {
    return take(numbers, -1L);
  }
  bool askImageSequence() override { return take(sequences, false); }
  int popupMenu(const MenuLayout& menu) override {
    menus.push_back(menu);
    return take(menuChoices, -1);
  }
  bool chooseColour(std::vector<Color>* custom, Color* chosen) override {
    colourCustoms.push_back(*custom);
    if (colours.empty()) return false;
    *chosen = take(colours, Color());
    custom->resize(16, Color(255, 255, 255, 255));
    custom->back() = *chosen;  // the chooser keeps the last pick among its customs
    return true;
  }

private:
  template <class T>
  static T take(std::deque<T>& script, T none) {
    if (script.empty()) return none;
    T answer = script.front();
    script.pop_front();
    return answer;
  }
};

class EditorDialogsGuard {
public:
  explicit EditorDialogsGuard(EditorDialogs* services) : previous_(editor_dialogs) { editor_dialogs = services; }
  ~EditorDialogsGuard() { editor_dialogs = previous_; }
  EditorDialogsGuard(const EditorDialogsGuard&) = delete;
  EditorDialogsGuard& operator=(const EditorDialogsGuard&) = delete;

private:
  EditorDialogs* previous_;
};
