// The line prompt's colour animation, and the wait both loops share.
// - Every prompt_period_ms the prompted line is drawn at a phase in 0..1 that
//   grows by promptCycleSpeed / 576 (24 gives one cycle in about a second).
#include "model/scene.h"
#include "render/playback/loops.h"

namespace {

constexpr double prompt_phase_divisor = 576.0;
constexpr std::int64_t sleep_threshold_ms = 2;  // closer to the due time only yield

}  // namespace

void loopWaitUntil(LoopHost* host, std::int64_t due) {
  for (;;) {
    host->yield();
    const std::int64_t left = due - host->nowMs();
    if (left <= 0) return;
    if (left > sleep_threshold_ms) host->sleepMs(1);
  }
}

void PromptThread::go() {
  if (!scene) return;
  running = true;
  stopRequested = false;
  double phase = 0.0;
  while (!stopRequested && scene) {
    const std::int64_t deadline = host->nowMs() + prompt_period_ms;
    host->drawPrompt(phase);
    loopWaitUntil(host, deadline);
    phase += host->promptCycleSpeed() / prompt_phase_divisor;
    if (phase > 1.0) phase = 0.0;
  }
  running = false;
  host->doAnimateIfWaiting();
}
