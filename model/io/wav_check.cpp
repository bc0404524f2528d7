#include "model/io/wav_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/io/regular_file.h"

namespace {

constexpr std::size_t riff_header_bytes = 12;  // "RIFF" <size> "WAVE"
constexpr std::size_t chunk_header_bytes = 8;  // magic, length
constexpr std::uint32_t min_fmt_bytes = 16;
// IMA ADPCM: the samples per block follow the 2-byte extra size at 16.
constexpr std::uint32_t min_ima_fmt_bytes = 20;
// Microsoft ADPCM: samples per block, the coefficient count and 7 pairs.
constexpr std::uint32_t min_ms_fmt_bytes = 50;
constexpr int ms_coefficient_count = 7;
constexpr int ima_max_step_index = 88;
constexpr int ima_block_header_bytes = 4;  // per channel: sample, index, reserved
constexpr int ms_block_header_bytes = 7;   // per channel: predictor, delta, two samples
// SDL 1.2's converter holds 10 filters, the last of them the list's end; 2 may
// change the sample format, 1 the channels, and one more may finish the rate.
constexpr int max_rate_doublings = 10 - 1 - 2 - 1 - 1;

std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

bool refuse(std::string* whyNot, const std::string& reason) {
  if (whyNot) *whyNot = reason;
  return false;
}

template <typename... Args>
std::string format(const char* text, Args... args) {
  char out[256];
  std::snprintf(out, sizeof out, text, args...);
  return out;
}

// A chunk's magic as text, bytes outside printable ASCII as '?'.
std::string magicText(const unsigned char* p) {
  std::string text;
  for (int i = 0; i < 4; i++) text += (p[i] >= 0x20 && p[i] < 0x7f) ? char(p[i]) : '?';
  return text;
}

struct Chunk {
  const unsigned char* magic = nullptr;
  std::size_t body = 0;  // offset of its bytes
  std::uint32_t length = 0;
  bool is(const char* name) const { return std::memcmp(magic, name, 4) == 0; }
};

enum class ChunkRead { ok, end, broken };

// The chunk at *pos, read as SDL reads it: its length bytes right after its
// header, no pad byte. *pos moves past it. SDL reads every chunk it walks
// whole, in one read of its length, and takes a read of 0 bytes for a failed
// one ("Error reading from datastream"): an empty chunk ends the load.
ChunkRead nextChunk(const unsigned char* bytes, std::size_t size, std::size_t* pos, Chunk* out,
                    std::string* whyNot) {
  if (size - *pos < chunk_header_bytes) return ChunkRead::end;
  out->magic = bytes + *pos;
  out->length = le32(bytes + *pos + 4);
  out->body = *pos + chunk_header_bytes;
  if (out->length == 0) {
    refuse(whyNot, format("its \"%s\" chunk at byte %zu is empty, which the sound library "
                          "cannot read", magicText(out->magic).c_str(), *pos));
    return ChunkRead::broken;
  }
  if (out->length > size - out->body) {
    refuse(whyNot, format("its \"%s\" chunk at byte %zu announces %u bytes, past the end of the file",
                          magicText(out->magic).c_str(), *pos, out->length));
    return ChunkRead::broken;
  }
  *pos = out->body + out->length;
  return ChunkRead::ok;
}

// Doublings SDL's converter chains from the lower rate towards the higher:
// while (low * 2) / 100 <= high / 100; none when the rates agree to the hundred.
int rateDoublings(long from, long to) {
  if (from / 100 == to / 100) return 0;
  std::uint64_t low = std::uint64_t(from < to ? from : to);
  std::uint64_t high = std::uint64_t(from < to ? to : from);
  int count = 0;
  while ((low * 2) / 100 <= high / 100 && count <= max_rate_doublings) {
    low *= 2;
    count++;
  }
  return count;
}

// The ADPCM block layout SDL decodes without reading or writing past a block:
// the block's bytes are exactly its header and the samples per block.
bool checkAdpcmBlocks(const WavInfo& w, std::string* whyNot) {
  if (w.blockAlign == 0) return refuse(whyNot, "its ADPCM block size is 0");
  int ch = w.channels, spb = w.samplesPerBlock;
  bool fits;
  if (w.encoding == wav_ima_adpcm) {
    // A header sample, then groups of 8 samples in 4 bytes per channel.
    fits = spb >= 1 && (spb - 1) % 8 == 0 &&
           w.blockAlign == ima_block_header_bytes * ch * (1 + (spb - 1) / 8);
  } else {
    // Two header samples, then two samples a byte.
    fits = spb >= 2 && ((spb - 2) * ch) % 2 == 0 &&
           w.blockAlign == ms_block_header_bytes * ch + (spb - 2) * ch / 2;
  }
  if (!fits)
    return refuse(whyNot, format("its ADPCM blocks of %d bytes cannot hold %d samples each",
                                 w.blockAlign, spb));
  return true;
}

// Every whole block's header: IMA step indices index a table of 89 steps,
// Microsoft predictors one of 7 coefficient pairs; SDL uses both unchecked.
bool checkAdpcmHeaders(const unsigned char* data, const WavInfo& w, std::string* whyNot) {
  std::size_t blocks = w.dataBytes / std::size_t(w.blockAlign);
  for (std::size_t b = 0; b < blocks; b++) {
    const unsigned char* block = data + b * std::size_t(w.blockAlign);
    for (int c = 0; c < w.channels; c++) {
      if (w.encoding == wav_ima_adpcm) {
        int index = block[ima_block_header_bytes * c + 2];
        if (index > ima_max_step_index)
          return refuse(whyNot, format("block %zu of its IMA ADPCM data has the step index %d, "
                                       "beyond %d", b, index, ima_max_step_index));
      } else if (block[c] >= ms_coefficient_count) {
        return refuse(whyNot, format("block %zu of its Microsoft ADPCM data names predictor %d, "
                                     "beyond %d", b, block[c], ms_coefficient_count - 1));
      }
    }
  }
  return true;
}

// The "fmt " chunk's fields, each within what SDL handles.
bool readFormat(const unsigned char* fmt, std::uint32_t length, WavInfo* w, std::string* whyNot) {
  if (length < min_fmt_bytes)
    return refuse(whyNot, format("its format chunk is %u bytes long, shorter than %u", length,
                                 min_fmt_bytes));
  w->encoding = le16(fmt);
  w->channels = le16(fmt + 2);
  std::uint32_t rate = le32(fmt + 4);
  w->blockAlign = le16(fmt + 12);
  w->bitsPerSample = le16(fmt + 14);
  bool adpcm = w->encoding == wav_ima_adpcm || w->encoding == wav_ms_adpcm;
  if (w->encoding != wav_pcm && !adpcm)
    return refuse(whyNot, format("its encoding 0x%04x is not supported (PCM, IMA ADPCM and "
                                 "Microsoft ADPCM are)", w->encoding));
  if (w->channels != 1 && w->channels != 2)
    return refuse(whyNot, format("it has %d channels; only mono and stereo sounds can be played",
                                 w->channels));
  if (rate < std::uint32_t(wav_min_rate_hz) || rate > std::uint32_t(wav_max_rate_hz))
    return refuse(whyNot, format("its sample rate is %u Hz; rates from %ld to %ld Hz can be "
                                 "played", rate, wav_min_rate_hz, wav_max_rate_hz));
  w->rateHz = long(rate);
  if (!adpcm && w->bitsPerSample != 8 && w->bitsPerSample != 16)
    return refuse(whyNot, format("it has %d bits per sample; PCM sounds of 8 or 16 bits can be "
                                 "played", w->bitsPerSample));
  if (adpcm && w->bitsPerSample != 4)
    return refuse(whyNot, format("its ADPCM data has %d bits per sample, not 4",
                                 w->bitsPerSample));
  if (w->encoding == wav_ima_adpcm) {
    if (length < min_ima_fmt_bytes)
      return refuse(whyNot, format("its IMA ADPCM format chunk is %u bytes long, shorter than %u",
                                   length, min_ima_fmt_bytes));
    w->samplesPerBlock = le16(fmt + 18);
  } else if (w->encoding == wav_ms_adpcm) {
    if (length < min_ms_fmt_bytes)
      return refuse(whyNot, format("its Microsoft ADPCM format chunk is %u bytes long, shorter "
                                   "than %u", length, min_ms_fmt_bytes));
    w->samplesPerBlock = le16(fmt + 18);
    int coefficients = le16(fmt + 20);
    if (coefficients != ms_coefficient_count)
      return refuse(whyNot, format("its Microsoft ADPCM format has %d coefficients, not %d",
                                   coefficients, ms_coefficient_count));
  }
  return !adpcm || checkAdpcmBlocks(*w, whyNot);
}

// The samples as SDL decodes them, and the bound of the converter's buffer:
// len x len_mult, where len_mult doubles for 8-bit samples, for mono and for
// each rate doubling upwards, and once more for a last uneven rate step.
bool checkSize(WavInfo* w, long deviceRateHz, std::string* whyNot) {
  bool adpcm = w->encoding != wav_pcm;
  if (adpcm) {
    std::uint64_t blocks = w->dataBytes / std::uint64_t(w->blockAlign);
    w->decodedBytes = blocks * std::uint64_t(w->samplesPerBlock) * w->channels * 2;
  } else {
    std::uint64_t sampleBytes = std::uint64_t(w->bitsPerSample / 8) * w->channels;
    w->decodedBytes = w->dataBytes & ~(sampleBytes - 1);
  }
  if (w->decodedBytes == 0) return refuse(whyNot, "it holds no samples");
  int doublings = rateDoublings(w->rateHz, deviceRateHz);
  if (doublings > max_rate_doublings)
    return refuse(whyNot, format("its sample rate of %ld Hz is too far from the sound device's "
                                 "%ld Hz", w->rateHz, deviceRateHz));
  std::uint64_t mult = 2;
  if (!adpcm && w->bitsPerSample == 8) mult *= 2;
  if (w->channels == 1) mult *= 2;
  if (w->rateHz < deviceRateHz) mult <<= doublings;
  w->convertedBytes = w->decodedBytes * mult;
  if (w->convertedBytes > wav_max_converted_bytes)
    return refuse(whyNot, format("it is too long: %llu MB once converted for the sound device, "
                                 "at most %llu MB",
                                 (unsigned long long)(w->convertedBytes >> 20),
                                 (unsigned long long)(wav_max_converted_bytes >> 20)));
  return true;
}

}  // namespace

bool checkWav(const unsigned char* bytes, std::size_t size, long deviceRateHz,
              std::string* whyNot, WavInfo* info) {
  if (deviceRateHz <= 0) deviceRateHz = wav_device_rate_hz;
  if (!bytes || size < riff_header_bytes || std::memcmp(bytes, "RIFF", 4) != 0 ||
      std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return refuse(whyNot, "it is not a RIFF WAVE file");
  std::uint64_t announced = std::uint64_t(le32(bytes + 4)) + chunk_header_bytes;
  if (announced > size)
    return refuse(whyNot, format("it is cut short: its header announces %llu bytes, the file "
                                 "holds %zu", (unsigned long long)announced, size));
  // SDL passes over "fact" and "LIST" chunks to the format, which must follow.
  std::size_t pos = riff_header_bytes;
  Chunk chunk;
  ChunkRead read;
  while ((read = nextChunk(bytes, size, &pos, &chunk, whyNot)) == ChunkRead::ok &&
         (chunk.is("fact") || chunk.is("LIST"))) {
  }
  if (read == ChunkRead::broken) return false;
  if (read == ChunkRead::end) return refuse(whyNot, "it ends before its format chunk");
  if (!chunk.is("fmt "))
    return refuse(whyNot, format("it has a \"%s\" chunk where its format chunk should be",
                                 magicText(chunk.magic).c_str()));
  WavInfo w;
  if (!readFormat(bytes + chunk.body, chunk.length, &w, whyNot)) return false;
  // Then any chunks up to the samples.
  while ((read = nextChunk(bytes, size, &pos, &chunk, whyNot)) == ChunkRead::ok &&
         !chunk.is("data")) {
  }
  if (read == ChunkRead::broken) return false;
  if (read == ChunkRead::end) return refuse(whyNot, "it has no data chunk");
  w.dataOffset = chunk.body;
  w.dataBytes = chunk.length;
  if (w.encoding != wav_pcm && !checkAdpcmHeaders(bytes + w.dataOffset, w, whyNot)) return false;
  if (!checkSize(&w, deviceRateHz, whyNot)) return false;
  if (info) *info = w;
  return true;
}

bool readWavFile(const char* path, std::vector<unsigned char>* bytes, std::string* whyNot) {
  bytes->clear();
  long long size = 0;
  FILE* file = openRegularFile(path, &size, whyNot);
  if (!file) return false;
  bool ok = true;
  if (std::uint64_t(size) > wav_max_file_bytes) {
    ok = refuse(whyNot, format("it is larger than %llu MB",
                               (unsigned long long)(wav_max_file_bytes >> 20)));
  } else {
    bytes->resize(std::size_t(size));
    if (std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size())
      ok = refuse(whyNot, std::ferror(file) ? std::strerror(errno)
                                            : "it became shorter while it was read");
  }
  std::fclose(file);
  if (!ok) bytes->clear();
  return ok;
}
