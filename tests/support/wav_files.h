// Small WAV files built in memory for the sound tests and the fuzz seeds:
// PCM of 8 or 16 bits, IMA ADPCM and Microsoft ADPCM, mono or stereo, with
// the "fmt " chunk right after the RIFF header (its body at wavfiles::fmt_body)
// so that a test can damage one field by its offset.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace wavfiles {

using Bytes = std::vector<unsigned char>;

// Offsets in a file written here.
constexpr size_t riff_size_at = 4;
constexpr size_t fmt_length_at = 16;
constexpr size_t fmt_body = 20;
constexpr size_t encoding_at = fmt_body + 0;
constexpr size_t channels_at = fmt_body + 2;
constexpr size_t rate_at = fmt_body + 4;
constexpr size_t block_align_at = fmt_body + 12;
constexpr size_t bits_at = fmt_body + 14;
constexpr size_t samples_per_block_at = fmt_body + 18;  // ADPCM
constexpr size_t coefficient_count_at = fmt_body + 20;  // Microsoft ADPCM

inline void put16(Bytes& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
inline void put32(Bytes& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
inline void set16(Bytes& out, size_t at, unsigned v) {
  out[at] = v & 0xff;
  out[at + 1] = (v >> 8) & 0xff;
}
inline void set32(Bytes& out, size_t at, uint32_t v) {
  set16(out, at, v & 0xffff);
  set16(out, at + 2, v >> 16);
}
inline void putText(Bytes& out, const char* text) {
  for (; *text; text++) out.push_back(static_cast<unsigned char>(*text));
}

// RIFF header, the format chunk (fmt bytes), optional chunks, the data chunk.
inline Bytes riff(const Bytes& fmt, const Bytes& data, const Bytes& between = {}) {
  Bytes out;
  putText(out, "RIFF");
  put32(out, 0);
  putText(out, "WAVE");
  putText(out, "fmt ");
  put32(out, static_cast<uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  out.insert(out.end(), between.begin(), between.end());
  putText(out, "data");
  put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  set32(out, riff_size_at, static_cast<uint32_t>(out.size() - 8));
  return out;
}

inline Bytes fmtChunk(unsigned encoding, unsigned channels, uint32_t rate, unsigned blockAlign,
                      unsigned bits) {
  Bytes fmt;
  put16(fmt, encoding);
  put16(fmt, channels);
  put32(fmt, rate);
  put32(fmt, rate * blockAlign);  // bytes per second (near enough for ADPCM)
  put16(fmt, blockAlign);
  put16(fmt, bits);
  return fmt;
}

// A 440 Hz tone of `frames` sample frames at `amplitude` (of 32767).
inline Bytes pcm(unsigned bits, unsigned channels, uint32_t rate, int frames,
                 int amplitude = 8000) {
  Bytes data;
  for (int i = 0; i < frames; i++) {
    int v = static_cast<int>(amplitude * std::sin(2 * M_PI * 440.0 * i / rate));
    for (unsigned c = 0; c < channels; c++) {
      if (bits == 8) data.push_back(static_cast<unsigned char>(128 + v / 256));
      else put16(data, static_cast<unsigned>(v) & 0xffff);
    }
  }
  return riff(fmtChunk(1, channels, rate, channels * bits / 8, bits), data);
}

// IMA ADPCM: blocks of `blockAlign` bytes (4 header bytes and groups of 4
// data bytes per channel), step index 0, samples rising and falling.
inline Bytes imaAdpcm(unsigned channels, uint32_t rate, unsigned blockAlign, int blocks) {
  unsigned groups = (blockAlign / (4 * channels)) - 1;
  unsigned samplesPerBlock = groups * 8 + 1;
  Bytes fmt = fmtChunk(0x11, channels, rate, blockAlign, 4);
  put16(fmt, 2);  // extra bytes
  put16(fmt, samplesPerBlock);
  Bytes data;
  for (int b = 0; b < blocks; b++) {
    for (unsigned c = 0; c < channels; c++) {
      put16(data, 0);       // first sample
      data.push_back(40);   // step index
      data.push_back(0);    // reserved
    }
    for (unsigned g = 0; g < groups * channels; g++)
      for (int k = 0; k < 4; k++) data.push_back(g % 2 ? 0x33 : 0xbb);
  }
  return riff(fmt, data);
}

// Microsoft ADPCM: blocks of 7 header bytes and (samples - 2) / 2 data bytes
// per channel, the standard seven coefficient pairs, predictor 0.
inline Bytes msAdpcm(unsigned channels, uint32_t rate, unsigned blockAlign, int blocks) {
  unsigned samplesPerBlock = (blockAlign - 7 * channels) * 2 / channels + 2;
  Bytes fmt = fmtChunk(0x02, channels, rate, blockAlign, 4);
  put16(fmt, 32);  // extra bytes
  put16(fmt, samplesPerBlock);
  put16(fmt, 7);
  const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                  {240, 0}, {460, -208}, {392, -232}};
  for (const auto& pair : coefficients) {
    put16(fmt, static_cast<unsigned>(pair[0]) & 0xffff);
    put16(fmt, static_cast<unsigned>(pair[1]) & 0xffff);
  }
  Bytes data;
  for (int b = 0; b < blocks; b++) {
    for (unsigned c = 0; c < channels; c++) data.push_back(0);  // predictor
    for (unsigned c = 0; c < channels; c++) put16(data, 64);    // delta
    for (unsigned c = 0; c < channels; c++) put16(data, 100);   // sample 1
    for (unsigned c = 0; c < channels; c++) put16(data, 50);    // sample 2
    for (unsigned i = 7 * channels; i < blockAlign; i++) data.push_back(i % 2 ? 0x17 : 0x71);
  }
  return riff(fmt, data);
}

// The fuzz seeds: one small file of every kind the sound check lets through.
inline std::vector<std::pair<const char*, Bytes>> fuzzSeeds() {
  return {{"pcm16_stereo.wav", pcm(16, 2, 22050, 64)}, {"pcm8_mono.wav", pcm(8, 1, 8000, 63)},
          {"ima_mono.wav", imaAdpcm(1, 22050, 64, 2)}, {"ima_stereo.wav", imaAdpcm(2, 44100, 128, 2)},
          {"ms_mono.wav", msAdpcm(1, 22050, 64, 2)},   {"ms_stereo.wav", msAdpcm(2, 11025, 128, 2)}};
}

inline bool writeBytes(const std::string& path, const Bytes& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace wavfiles
