// A minimal level kind for testing the base classes, the timeline and the undo
// ring without the real kinds: a key frame holds one number and a payload of
// doubles; an in-between blends the number linearly.
//
// Timelines are written as text for tables: "K0 2500 5000 K1" is the key of id
// 0, two in-betweens and the key of id 1.
#pragma once

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/levels.h"

constexpr int level_kind_test = 9;

class TestFrame : public ZVBaseFrame {
public:
  double value = 0.0;
  std::vector<double> payload;

  explicit TestFrame(int levelId) : ZVBaseFrame(levelId) { kind = level_kind_test; }
  TestFrame(int levelId, const TestFrame* source) : TestFrame(levelId) {
    keyId = source->keyId;
    flags = source->flags;
    value = source->value;
    payload = source->payload;
  }
  ZVBaseFrame* getCopy() override { return new TestFrame(levelId, this); }
};

class TestLevel : public ZVBaseObject {
public:
  TestFrame* interpFrame = nullptr;  // owned
  int resetCount = 0;                // calls of resetInterp

  // withKey: one empty key frame at position 0, as the drawing kinds start.
  explicit TestLevel(int id, bool withKey = true) : ZVBaseObject(id) {
    kind = level_kind_test;
    name = "TEST";
    fileName = "test" + std::to_string(id) + ".zvl";
    if (withKey) addNewKeyToEnd();
  }
  ~TestLevel() override { clearAll(); }

  void clearAll() {
    deleteKeyFrames();
    delete interpFrame;
    interpFrame = nullptr;
    resetInterp();
  }

  int copy(ZVBaseObject* source) override {
    if (!source || source == this || source->kind != kind) return 0;
    clearAll();
    copyBase(source);
    name = "TEST";
    fileName = "test_" + std::to_string(id) + ".zvl";
    return 1;
  }
  ZVBaseObject* getCopy(int newId) override {
    auto level = std::make_unique<TestLevel>(newId, false);
    level->copy(this);
    return level.release();
  }
  ZVBaseFrame* getNewFrame() override { return new TestFrame(id); }
  int loadFptr(FILE*) override { return 0; }
  int saveFptr(FILE* file) override {
    std::fprintf(file, "TYPE %d 0\nNAME %s\n", kind, name.c_str());
    return 1;
  }
  void resetInterp() override { resetCount++; }

  // A key: its frame. An in-between: the blend of the keys around it.
  ZVBaseFrame* getFrameFromTimeline(int pos) override {
    if (pos < 0 || pos >= getLength()) return nullptr;
    if (timeline[pos] >= keyBase) return getKeyFrame(timeline[pos] - keyBase);
    auto* a = static_cast<TestFrame*>(getKeyFrameFromTimeline(pos));
    auto* b = static_cast<TestFrame*>(getNextKeyFrameFromTimeline(pos));
    if (!a || !b) return nullptr;
    if (!interpFrame) interpFrame = new TestFrame(id);
    double t = static_cast<double>(timeline[pos]) / tweenScale;
    interpFrame->value = (1.0 - t) * a->value + t * b->value;
    interpFrame->flags |= flag_computed;
    return interpFrame;
  }

  TestFrame* frame(int keyId) { return static_cast<TestFrame*>(getKeyFrame(keyId)); }
};

// "K<id>" for a key, the number for an in-between.
inline std::string timelineText(const ZVBaseObject& level) {
  std::string text;
  for (int e : level.timeline) {
    if (!text.empty()) text += ' ';
    text += e >= level.keyBase ? "K" + std::to_string(e - level.keyBase) : std::to_string(e);
  }
  return text;
}

// Replaces the level's key frames and timeline by the text's: one new frame
// (value = its id) for every key named.
inline void setTimeline(TestLevel& level, const std::string& text) {
  level.clearAll();
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word[0] == 'K') {
      int keyId = std::stoi(word.substr(1));
      auto* f = new TestFrame(level.id);
      f->keyId = keyId;
      f->value = keyId;
      level.keyFrames.push_back(f);
      level.timeline.push_back(level.keyBase + keyId);
    } else {
      level.timeline.push_back(std::stoi(word));
    }
  }
}
