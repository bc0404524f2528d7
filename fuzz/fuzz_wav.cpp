// The WAV check on any input: no crash, and whatever it lets through is safe
// for SDL 1.2's loader, replayed here as that loader walks the bytes: the
// chunks it reads lie inside the input and none is empty, and its ADPCM
// decoders read only the samples, write only the buffer they allocate, and
// index their tables within bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/io/wav_check.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// SDL's walk of the chunks: "fact" and "LIST" chunks, the "fmt " chunk, then
// any chunks up to the first "data" chunk, back to back from byte 12, each
// read whole in one read, which fails for 0 bytes or past the end.
void replayChunks(const uint8_t* data, size_t size, const WavInfo& w) {
  size_t at = 12;
  bool format = false;
  for (;;) {
    require(size - at >= 8, "a whole chunk header where SDL reads one");
    const uint8_t* magic = data + at;
    const uint32_t length = le32(data + at + 4);
    require(length > 0, "no empty chunk where SDL reads one");
    require(length <= size - at - 8, "the chunk inside the input");
    at += 8 + size_t(length);
    if (!format) {
      if (std::memcmp(magic, "fact", 4) == 0 || std::memcmp(magic, "LIST", 4) == 0) continue;
      require(std::memcmp(magic, "fmt ", 4) == 0, "the format chunk where SDL reads it");
      format = true;
    } else if (std::memcmp(magic, "data", 4) == 0) {
      require(at - length == w.dataOffset && length == w.dataBytes, "the data SDL reads");
      return;
    }
  }
}

// SDL's IMA ADPCM decoder: per block a 4-byte header per channel, then 4
// bytes per channel while samples are left, 8 samples at a time.
void replayIma(const uint8_t* data, const WavInfo& w) {
  uint64_t ch = uint64_t(w.channels), read = 0, written = 0;
  int64_t left = int64_t(w.dataBytes);
  uint64_t allocated = (w.dataBytes / uint64_t(w.blockAlign)) * uint64_t(w.samplesPerBlock) * ch * 2;
  require(allocated == w.decodedBytes, "IMA decoded size as SDL allocates it");
  while (left >= w.blockAlign) {
    for (uint64_t c = 0; c < ch; c++) {
      require(read + 4 <= w.dataBytes, "IMA header inside the samples");
      require(data[read + 2] <= 88, "IMA step index within its table");
      read += 4;
      written += 2;
    }
    for (int64_t samples = int64_t(w.samplesPerBlock - 1) * int64_t(ch); samples > 0;) {
      for (uint64_t c = 0; c < ch; c++) {
        read += 4;
        samples -= 8;
      }
      written += ch * 16;
    }
    require(read <= w.dataBytes, "IMA samples inside the data");
    require(written <= allocated, "IMA output inside its buffer");
    left -= w.blockAlign;
  }
}

// SDL's Microsoft ADPCM decoder: per block 7 header bytes per channel, then
// one byte for each two samples; the predictor indexes 7 coefficient pairs.
void replayMs(const uint8_t* data, const WavInfo& w) {
  uint64_t ch = uint64_t(w.channels), read = 0, written = 0;
  int64_t left = int64_t(w.dataBytes);
  uint64_t allocated = (w.dataBytes / uint64_t(w.blockAlign)) * uint64_t(w.samplesPerBlock) * ch * 2;
  require(allocated == w.decodedBytes, "MS decoded size as SDL allocates it");
  while (left >= w.blockAlign) {
    require(read + 7 * ch <= w.dataBytes, "MS header inside the samples");
    for (uint64_t c = 0; c < ch; c++) require(data[read + c] < 7, "MS predictor within its table");
    read += 7 * ch;
    written += 4 * ch;
    for (int64_t samples = int64_t(w.samplesPerBlock - 2) * int64_t(ch); samples > 0;
         samples -= 2) {
      read += 1;
      written += 4;
    }
    require(read <= w.dataBytes, "MS samples inside the data");
    require(written <= allocated, "MS output inside its buffer");
    left -= w.blockAlign;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  WavInfo w;
  if (!checkWav(data, size, wav_device_rate_hz, &why, &w)) {
    require(!why.empty(), "a refusal says why");
    return 0;
  }
  require(w.dataOffset <= size && w.dataBytes <= size - w.dataOffset, "the data inside the input");
  replayChunks(data, size, w);
  require(w.channels == 1 || w.channels == 2, "mono or stereo");
  require(w.rateHz >= wav_min_rate_hz && w.rateHz <= wav_max_rate_hz, "a rate in range");
  require(w.decodedBytes > 0 && w.convertedBytes <= wav_max_converted_bytes, "a size in range");
  if (w.encoding == wav_ima_adpcm) replayIma(data + w.dataOffset, w);
  else if (w.encoding == wav_ms_adpcm) replayMs(data + w.dataOffset, w);
  else require(w.encoding == wav_pcm && (w.bitsPerSample == 8 || w.bitsPerSample == 16), "PCM");
  return 0;
}
