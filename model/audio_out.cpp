#include "model/audio_out.h"

AudioOut* audio_out = nullptr;

AudioOut& audioOut() {
  static NullAudio silence;
  return audio_out ? *audio_out : silence;
}
