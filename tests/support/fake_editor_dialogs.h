// A scripted EditorDialogs: boxes, dialog titles and menus are recorded, and
// each question takes the next scripted answer (an empty script answers by
// cancelling; a box with an empty script is answered OK, or No where it asks
// Yes or No). EditorDialogsGuard installs one for a test's lifetime.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/dialogs/editor_dialogs.h"

class FakeEditorDialogs : public EditorDialogs {
public:
  struct Box {
    std::string title, text;
  };
  std::vector<Box> boxes;               // every box shown
  std::deque<BoxAnswer> answers;        // answers of boxes
  std::vector<MenuLayout> menus;        // every menu shown
  std::deque<std::string> paths;      // answers of file dialogs ("" cancels)
  std::deque<std::string> texts;      // answers of text entries
  std::deque<long> numbers;           // answers of number entries (-1 cancels)
  std::deque<bool> sequences;         // answers of the sequence question
  std::deque<int> menuChoices;        // ids chosen from menus (-1 none)
  std::deque<Color> colours;          // colours chosen (an empty script cancels)
  std::vector<std::vector<Color>> colourCustoms;  // custom colours each chooser was given
  std::vector<std::string> selectorTitles;  // titles of the file dialogs shown

  // Every box shown, as "title: text".
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const Box& box : boxes) out.push_back(box.title + ": " + box.text);
    return out;
  }

  BoxAnswer messageBox(const std::string& text, const std::string& title,
                       unsigned style) override {
    boxes.push_back({title, text});
    return take(answers, (style & box_yes_no) ? BoxAnswer::no : BoxAnswer::ok);
  }
  std::string fileSelector(const std::string& title, const std::string&, const std::string&,
                           const std::string&, FileMode) override {
    selectorTitles.push_back(title);
    return take(paths, std::string());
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
