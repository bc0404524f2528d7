// The WAV check that stands before the sound library: sound files of every
// supported kind pass with the sizes the library will decode, and damaged
// headers, chunk sizes and ADPCM blocks are refused with their reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/io/wav_check.h"
#include "support/temp_folder.h"
#include "support/wav_files.h"

namespace {

using wavfiles::Bytes;

std::string reasonFor(const Bytes& bytes, WavInfo* info = nullptr) {
  std::string why = "(accepted)";
  if (checkWav(bytes.data(), bytes.size(), wav_device_rate_hz, &why, info)) return "(accepted)";
  return why;
}

// A chunk of `length` bytes of filler.
Bytes chunk(const char* magic, uint32_t length) {
  Bytes out;
  wavfiles::putText(out, magic);
  wavfiles::put32(out, length);
  out.insert(out.end(), length, 0x5a);
  return out;
}

TEST(WavCheck, EverySupportedKindPassesWithTheSizeTheLoaderDecodes) {
  struct Case {
    const char* name;
    Bytes bytes;
    int encoding, channels;
    uint64_t decoded;
  };
  const Case cases[] = {
      {"PCM 16-bit stereo 22050 Hz", wavfiles::pcm(16, 2, 22050, 1000), wav_pcm, 2, 4000},
      {"PCM 8-bit mono 8000 Hz", wavfiles::pcm(8, 1, 8000, 999), wav_pcm, 1, 999},
      {"PCM 16-bit mono 192000 Hz", wavfiles::pcm(16, 1, 192000, 500), wav_pcm, 1, 1000},
      {"PCM at the lowest rate", wavfiles::pcm(16, 1, 1000, 100), wav_pcm, 1, 200},
      {"PCM at the highest rate", wavfiles::pcm(16, 2, 384000, 100), wav_pcm, 2, 400},
      // 256-byte blocks: (256 / 4 - 1) * 8 + 1 = 505 samples.
      {"IMA ADPCM mono", wavfiles::imaAdpcm(1, 22050, 256, 3), wav_ima_adpcm, 1, 3 * 505 * 2},
      {"IMA ADPCM stereo", wavfiles::imaAdpcm(2, 44100, 512, 2), wav_ima_adpcm, 2,
       2 * 505 * 2 * 2},
      // 256-byte blocks: (256 - 7) * 2 + 2 = 500 samples.
      {"MS ADPCM mono", wavfiles::msAdpcm(1, 22050, 256, 2), wav_ms_adpcm, 1, 2 * 500 * 2},
      {"MS ADPCM stereo", wavfiles::msAdpcm(2, 11025, 512, 1), wav_ms_adpcm, 2, 500 * 2 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavInfo info;
    ASSERT_EQ(reasonFor(c.bytes, &info), "(accepted)");
    EXPECT_EQ(info.encoding, c.encoding);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.decodedBytes, c.decoded);
    EXPECT_GE(info.convertedBytes, info.decodedBytes);
  }
}

TEST(WavCheck, ChunksAreWalkedAsTheLoaderWalksThem) {
  Bytes tone = wavfiles::pcm(16, 1, 22050, 10);
  Bytes fmt(tone.begin() + wavfiles::fmt_body, tone.begin() + wavfiles::fmt_body + 16);
  Bytes samples(tone.end() - 20, tone.end());
  // "fact" and "LIST" may stand before the format, anything between it and the data.
  Bytes before;
  wavfiles::putText(before, "RIFF");
  wavfiles::put32(before, 0);
  wavfiles::putText(before, "WAVE");
  for (const Bytes& c : {chunk("LIST", 26), chunk("fact", 4)}) before.insert(before.end(), c.begin(), c.end());
  Bytes rest = wavfiles::riff(fmt, samples, chunk("JUNK", 7));
  before.insert(before.end(), rest.begin() + 12, rest.end());
  wavfiles::set32(before, wavfiles::riff_size_at, static_cast<uint32_t>(before.size() - 8));
  WavInfo info;
  EXPECT_EQ(reasonFor(before, &info), "(accepted)");
  EXPECT_EQ(info.dataBytes, 20u);
  // Bytes after the RIFF data do no harm.
  Bytes trailing = tone;
  trailing.insert(trailing.end(), 5, 0);
  EXPECT_EQ(reasonFor(trailing), "(accepted)");
}

// Each case damages a good file; the reason must say what is wrong.
TEST(WavCheck, DamagedFilesAreRefusedWithTheirReason) {
  using Damage = std::function<void(Bytes&)>;
  auto set16 = [](size_t at, unsigned v) -> Damage {
    return [=](Bytes& b) { wavfiles::set16(b, at, v); };
  };
  auto set32 = [](size_t at, uint32_t v) -> Damage {
    return [=](Bytes& b) { wavfiles::set32(b, at, v); };
  };
  auto cut = [](size_t keep) -> Damage { return [=](Bytes& b) { b.resize(keep); }; };
  const Bytes pcm = wavfiles::pcm(16, 2, 22050, 100);       // data at 44, 400 bytes
  const Bytes ima = wavfiles::imaAdpcm(2, 22050, 512, 3);   // fmt 20 bytes, data at 48
  const Bytes ms = wavfiles::msAdpcm(1, 22050, 256, 2);     // fmt 50 bytes, data at 78
  struct Case {
    const char* name;
    const Bytes& good;
    Damage damage;
    const char* reason;
  };
  const Case cases[] = {
      {"rate 0", pcm, set32(wavfiles::rate_at, 0), "its sample rate is 0 Hz"},
      {"rate 1", pcm, set32(wavfiles::rate_at, 1), "its sample rate is 1 Hz"},
      {"rate 0x7fffffff", pcm, set32(wavfiles::rate_at, 0x7fffffff),
       "its sample rate is 2147483647 Hz"},
      {"rate just below the lowest", pcm, set32(wavfiles::rate_at, 999), "is 999 Hz"},
      {"0 channels", pcm, set16(wavfiles::channels_at, 0), "it has 0 channels"},
      {"3 channels", pcm, set16(wavfiles::channels_at, 3), "it has 3 channels"},
      {"24-bit PCM", pcm, set16(wavfiles::bits_at, 24), "it has 24 bits per sample"},
      {"IEEE float", pcm, set16(wavfiles::encoding_at, 3), "its encoding 0x0003"},
      {"IMA ADPCM with 0 channels", ima, set16(wavfiles::channels_at, 0), "it has 0 channels"},
      {"IMA ADPCM with block align 0", ima, set16(wavfiles::block_align_at, 0),
       "block size is 0"},
      {"IMA ADPCM of 16 bits", ima, set16(wavfiles::bits_at, 16), "16 bits per sample, not 4"},
      {"IMA ADPCM block too small for its samples", ima,
       set16(wavfiles::samples_per_block_at, 1017), "blocks of 512 bytes cannot hold 1017"},
      {"IMA ADPCM samples per block not 8n + 1", ima, set16(wavfiles::samples_per_block_at, 500),
       "cannot hold 500"},
      {"IMA ADPCM step index 89 in block 2", ima, [](Bytes& b) { b[48 + 2 * 512 + 4 + 2] = 89; },
       "block 2 of its IMA ADPCM data has the step index 89"},
      {"IMA ADPCM format chunk of 16 bytes", ima,
       [](Bytes& b) {
         wavfiles::set32(b, wavfiles::fmt_length_at, 16);
         wavfiles::set32(b, 36, 0x20202020);  // what was its tail reads as a chunk
       },
       "IMA ADPCM format chunk is 16 bytes long"},
      {"MS ADPCM predictor 7", ms, [](Bytes& b) { b[78 + 256] = 7; },
       "block 1 of its Microsoft ADPCM data names predictor 7"},
      {"MS ADPCM with 8 coefficients", ms, set16(wavfiles::coefficient_count_at, 8),
       "8 coefficients, not 7"},
      {"MS ADPCM block align 0", ms, set16(wavfiles::block_align_at, 0), "block size is 0"},
      {"format chunk of 14 bytes", pcm, set32(wavfiles::fmt_length_at, 14),
       "format chunk is 14 bytes long"},
      {"format chunk past the end", pcm, set32(wavfiles::fmt_length_at, 0x7ffffff0),
       "\"fmt \" chunk at byte 12 announces 2147483632 bytes"},
      {"data chunk past the end", pcm, set32(40, 401), "\"data\" chunk at byte 36 announces 401"},
      {"cut in the samples", pcm, cut(300), "cut short: its header announces 444 bytes"},
      {"cut in the samples, RIFF size mended", pcm,
       [](Bytes& b) {
         b.resize(300);
         wavfiles::set32(b, wavfiles::riff_size_at, 292);
       },
       "\"data\" chunk at byte 36 announces 400 bytes"},
      {"cut before the data chunk", pcm,
       [](Bytes& b) {
         b.resize(36);
         wavfiles::set32(b, wavfiles::riff_size_at, 28);
       },
       "it has no data chunk"},
      {"cut in the RIFF header", pcm, cut(10), "not a RIFF WAVE file"},
      {"RIFF header alone", pcm,
       [](Bytes& b) {
         b.resize(12);
         wavfiles::set32(b, wavfiles::riff_size_at, 4);
       },
       "ends before its format chunk"},
      {"empty", pcm, cut(0), "not a RIFF WAVE file"},
      {"big-endian RIFX", pcm, [](Bytes& b) { b[3] = 'X'; }, "not a RIFF WAVE file"},
      {"another chunk before the format", pcm, [](Bytes& b) { std::copy_n("JUNK", 4, b.begin() + 12); },
       "a \"JUNK\" chunk where its format chunk should be"},
      {"no samples", pcm,
       [](Bytes& b) {
         b.resize(44);
         wavfiles::set32(b, 40, 0);
         wavfiles::set32(b, wavfiles::riff_size_at, 36);
       },
       "its \"data\" chunk at byte 36 is empty"},
      {"less than one sample frame", pcm,
       [](Bytes& b) {
         b.resize(47);
         wavfiles::set32(b, 40, 3);
         wavfiles::set32(b, wavfiles::riff_size_at, 39);
       },
       "it holds no samples"},
      {"IMA ADPCM shorter than one block", ima,
       [](Bytes& b) {
         b.resize(48 + 100);
         wavfiles::set32(b, 44, 100);
         wavfiles::set32(b, wavfiles::riff_size_at, static_cast<uint32_t>(b.size() - 8));
       },
       "it holds no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(reasonFor(c.good), "(accepted)");
    Bytes bytes = c.good;
    c.damage(bytes);
    EXPECT_NE(reasonFor(bytes).find(c.reason), std::string::npos) << reasonFor(bytes);
  }
}

// The loader reads each chunk it walks in one read of its length and fails on
// a read of 0 bytes ("Error reading from datastream"), so an empty chunk
// anywhere up to the samples is refused; after them it is never read.
TEST(WavCheck, AnEmptyChunkIsRefusedWhereTheLoaderReadsIt) {
  Bytes tone = wavfiles::pcm(16, 1, 22050, 10);
  Bytes fmt(tone.begin() + wavfiles::fmt_body, tone.begin() + wavfiles::fmt_body + 16);
  Bytes samples(tone.end() - 20, tone.end());
  // Chunks put in front of the format chunk, at byte 12.
  auto withLeading = [&](const Bytes& leading) {
    Bytes out(tone.begin(), tone.begin() + 12);
    out.insert(out.end(), leading.begin(), leading.end());
    out.insert(out.end(), tone.begin() + 12, tone.end());
    wavfiles::set32(out, wavfiles::riff_size_at, static_cast<uint32_t>(out.size() - 8));
    return out;
  };
  Bytes listThenFact = chunk("LIST", 4);
  Bytes fact = chunk("fact", 0);
  listThenFact.insert(listThenFact.end(), fact.begin(), fact.end());
  Bytes emptyData = chunk("data", 0);
  Bytes trailing = tone;
  Bytes junk = chunk("JUNK", 0);
  trailing.insert(trailing.end(), junk.begin(), junk.end());
  wavfiles::set32(trailing, wavfiles::riff_size_at, static_cast<uint32_t>(trailing.size() - 8));
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty LIST before the format", withLeading(chunk("LIST", 0)),
       "its \"LIST\" chunk at byte 12 is empty"},
      {"empty fact after a LIST", withLeading(listThenFact),
       "its \"fact\" chunk at byte 24 is empty"},
      {"empty chunk between format and data", wavfiles::riff(fmt, samples, chunk("JUNK", 0)),
       "its \"JUNK\" chunk at byte 36 is empty"},
      {"empty data chunk before the real one", wavfiles::riff(fmt, samples, emptyData),
       "its \"data\" chunk at byte 36 is empty"},
      {"one-byte chunk between format and data", wavfiles::riff(fmt, samples, chunk("JUNK", 1)),
       "(accepted)"},
      {"empty chunk after the samples", trailing, "(accepted)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why = reasonFor(c.bytes);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// 8-bit mono at 1000 Hz grows 128-fold on its way to 22050 Hz, 16-bit stereo.
TEST(WavCheck, ASoundTooLongForTheConverterIsRefused) {
  Bytes fmt = wavfiles::fmtChunk(wav_pcm, 1, 1000, 1, 8);
  Bytes longest(wav_max_converted_bytes / 128, 128);
  WavInfo info;
  EXPECT_EQ(reasonFor(wavfiles::riff(fmt, longest), &info), "(accepted)");
  EXPECT_EQ(info.convertedBytes, wav_max_converted_bytes);
  longest.push_back(128);
  EXPECT_NE(reasonFor(wavfiles::riff(fmt, longest)).find("it is too long"), std::string::npos);
}

TEST(WavCheck, OnlyRegularFilesAreReadAndWithoutBlocking) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::vector<unsigned char> bytes;
  std::string why;
  std::string tone = folder.file("tone.wav");
  ASSERT_TRUE(wavfiles::writeBytes(tone, wavfiles::pcm(16, 2, 22050, 50)));
  EXPECT_TRUE(readWavFile(tone.c_str(), &bytes, &why));
  EXPECT_EQ(bytes.size(), 44u + 200u);

  EXPECT_FALSE(readWavFile(folder.file("missing.wav").c_str(), &bytes, &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(readWavFile(folder.file("").c_str(), &bytes, &why));
  EXPECT_EQ(why, "it is not a regular file");
  // A FIFO with no writer would block an ordinary open for ever.
  std::string fifo = folder.file("pipe.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readWavFile(fifo.c_str(), &bytes, &why));
  EXPECT_EQ(why, "it is not a regular file");
}

}  // namespace
