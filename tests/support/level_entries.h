// Timelines of real levels written as text for tests: "K0 5000 K1" is the key
// of id 0, an in-between of value 5000 and the key of id 1.
#pragma once

#include <sstream>
#include <string>

#include "model/levels.h"

// Replaces a level's key frames and entries by the text's (new empty frames).
inline void setEntries(ZVBaseObject* level, const std::string& text) {
  for (ZVBaseFrame* f : level->keyFrames) delete f;
  level->keyFrames.clear();
  level->timeline.clear();
  level->resetInterp();
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word[0] == 'K') {
      ZVBaseFrame* f = level->getNewFrame();
      f->keyId = std::stoi(word.substr(1));
      level->keyFrames.push_back(f);
      level->timeline.push_back(level->keyBase + f->keyId);
    } else {
      level->timeline.push_back(std::stoi(word));
    }
  }
}

inline std::string entries(const ZVBaseObject* level) {
  std::string text;
  for (int e : level->timeline) {
    if (!text.empty()) text += ' ';
    text += e >= level->keyBase ? "K" + std::to_string(e - level->keyBase) : std::to_string(e);
  }
  return text;
}

// Keys only, in-betweens as "t".
inline std::string shape(const ZVBaseObject* level) {
  std::string text;
  for (int e : level->timeline) {
    if (!text.empty()) text += ' ';
    text += e >= level->keyBase ? "K" + std::to_string(e - level->keyBase) : "t";
  }
  return text;
}
