// The check of a WAV file before the sound library's loader and converter see
// it. SDL 1.2 trusts the header: a sample rate of 0, 1 or 2^31, 0 channels or
// an ADPCM block size of 0 overrun its converter's filter list, loop for ever
// or divide by zero. So the file is walked here exactly as SDL_LoadWAV_RW will
// walk it, and only what it decodes and converts safely is let through:
// - "RIFF" <size> "WAVE", the size not past the end of the file; then "fact"
//   and "LIST" chunks, the "fmt " chunk, any chunks, the "data" chunk, each
//   whole inside the file and none of them empty (SDL reads chunks back to
//   back, without pad bytes, and fails on a read of 0 bytes);
// - PCM of 8 or 16 bits, IMA ADPCM or Microsoft ADPCM of 4 bits, mono or
//   stereo, wav_min_rate_hz to wav_max_rate_hz;
// - ADPCM blocks whose size matches their samples per block, and whose
//   headers name a valid step index (IMA) or predictor (Microsoft);
// - at least one sample, and at most wav_max_converted_bytes once the
//   converter has widened it to the device's rate, 16 bits and stereo.
// No toolkit here: the sound device hands the checked bytes to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Sample rates let through, Hz: far beyond any real sound on both sides, and
// within the rates whose conversion to the device's takes few enough steps.
constexpr long wav_min_rate_hz = 1000;
constexpr long wav_max_rate_hz = 384000;
// Largest sound once converted for the device (also bounds the library's
// int-sized buffer arithmetic): over three hours at 22050 Hz stereo.
constexpr std::uint64_t wav_max_converted_bytes = std::uint64_t(1) << 30;
// Largest WAV file read.
constexpr std::uint64_t wav_max_file_bytes = std::uint64_t(1) << 30;
// The rate the device plays at unless it says otherwise.
constexpr long wav_device_rate_hz = 22050;

// Encodings (the format tag of the "fmt " chunk).
constexpr int wav_pcm = 0x0001;
constexpr int wav_ms_adpcm = 0x0002;
constexpr int wav_ima_adpcm = 0x0011;

// What the "fmt " chunk says, and where the samples are.
struct WavInfo {
  int encoding = 0;
  int channels = 0;
  long rateHz = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;
  int samplesPerBlock = 0;     // ADPCM only
  std::size_t dataOffset = 0;  // of the samples in the file
  std::size_t dataBytes = 0;
  std::uint64_t decodedBytes = 0;    // as the loader decodes them
  std::uint64_t convertedBytes = 0;  // bound of the converter's buffer
};

// True when SDL 1.2 can load and convert the file's bytes for a device playing
// at deviceRateHz; else false with the reason in *whyNot (one sentence
// without the file's name, e.g. "its sample rate is 0 Hz").
bool checkWav(const unsigned char* bytes, std::size_t size, long deviceRateHz,
              std::string* whyNot, WavInfo* info = nullptr);

// Reads the whole file at path into *bytes: only a regular file (a FIFO or a
// device is refused without blocking) of at most wav_max_file_bytes. False
// with the reason in *whyNot.
bool readWavFile(const char* path, std::vector<unsigned char>* bytes, std::string* whyNot);
