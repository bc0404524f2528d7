// Recording stand-ins for the playback and prompt loops: go() logs its
// request, is "running" while it calls a test's `during` action (events that
// arrive inside the loop), and returns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/hub/hub_loops.h"

class FakePlaybackLoop : public PlaybackLoop {
public:
  bool running = false;
  int stops = 0;
  std::vector<std::string> runs;  // "start fps path kind" per go()
  std::function<void()> during;

  bool isRunning() override { return running; }
  void go(int start, double fps, const char* path, int kind) override {
    runs.push_back(std::to_string(start) + " " + std::to_string(fps) + " " +
                   (path ? path : "-") + " " + std::to_string(kind));
    running = true;
    if (during) during();
    running = false;
  }
  void stop() override { stops++; }
};

class FakePromptLoop : public PromptLoop {
public:
  bool running = false;
  int goes = 0;
  int stops = 0;
  std::function<void()> during;

  bool isRunning() override { return running; }
  void go() override {
    goes++;
    running = true;
    if (during) during();
    running = false;
  }
  void stop() override { stops++; }
};
