// The checking readers (PNM, GIF) and the header checks that guard the
// toolkit's decoders, on small pictures built byte by byte here or written by
// PIL, Debian's independent Python imaging library.
#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/images/gif_reader.h"
#include "render/images.h"
#include "render/images/picture_header.h"
#include "render/images/pnm_reader.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void appendLe16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void appendLe32(Bytes& b, unsigned long v) {
  appendLe16(b, static_cast<unsigned>(v & 0xffff));
  appendLe16(b, static_cast<unsigned>(v >> 16));
}
void appendBe32(Bytes& b, unsigned long v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
}

// RGBA of pixel (x, y) counted from the top row, as the picture shows it.
std::vector<int> shown(const GLImage& image, int x, int y) {
  const unsigned char* p =
      image.pixels + (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Runs Python with PIL on a script; its arguments follow the script.
bool runPython(const TempFolder& folder, const std::string& code, const std::string& args) {
  std::string script = folder.file("script.py");
  if (!writeBytes(script, text(code))) return false;
  return std::system(("/usr/bin/python3 '" + script + "' " + args).c_str()) == 0;
}

}  // namespace

// ---- PNM ----

TEST(ReadPnm, DecodesEveryKindAndScalesSamplesToTheMaximumValue) {
  struct Case {
    const char* name;
    std::string bytes;
    int w, h;
    int x, y;  // a pixel, from the top row
    std::vector<int> rgba;
  };
  const Case cases[] = {
      // Text bitmap digits need no separator; 1 is black.
      {"P1 packed digits", "P1\n3 2\n101\n010\n", 3, 2, 1, 1, {0, 0, 0, 255}},
      {"P1 white", "P1 3 2 1 0 1 0 1 0", 3, 2, 1, 0, {255, 255, 255, 255}},
      // floor(255 * 7 / 15) = 119; a sample above the maximum counts as it.
      {"P2 maxval 15", "P2\n# grey\n3 1\n15\n7 15 20\n", 3, 1, 0, 0, {119, 119, 119, 255}},
      {"P2 over maxval", "P2 3 1 15 7 15 20", 3, 1, 2, 0, {255, 255, 255, 255}},
      {"P3 comments between samples", "P3 2 1 #c\n255 1 2 3 # x\n 4 5 6\n", 2, 1, 1, 0,
       {4, 5, 6, 255}},
      {"comment lines before the magic", "# made by hand\n#\nP2 1 1 255 77", 1, 1, 0, 0,
       {77, 77, 77, 255}},
      // Rows of a binary bitmap start on a byte: 11 pixels take 2 bytes.
      {"P4 row padding", std::string("P4\n11 2\n\x80\x20\x00\x20", 12), 11, 2, 10, 1,
       {0, 0, 0, 255}},
      {"P4 white", std::string("P4\n11 2\n\x80\x20\x00\x20", 12), 11, 2, 1, 0,
       {255, 255, 255, 255}},
      // 16-bit samples, most significant byte first: floor(255 * 32768 / 65535).
      {"P5 16 bit", std::string("P5 1 1 65535\n\x80\x00", 15), 1, 1, 0, 0, {127, 127, 127, 255}},
      {"P6 8 bit", std::string("P6 2 1 255\n") + "\x0a\x14\x1e\x28\x32\x3c", 2, 1, 1, 0,
       {40, 50, 60, 255}},
      {"P6 maxval 1000", std::string("P6 1 1 1000\n\x03\xe8\x01\xf4\x00\x00", 18), 1, 1, 0, 0,
       {255, 127, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = text(c.bytes);
    ASSERT_TRUE(looksLikePnm(bytes.data(), bytes.size()));
    GLImage image;
    ASSERT_TRUE(readPnm(bytes.data(), bytes.size(), &image));
    EXPECT_EQ(image.width, (c.w + 3) / 4 * 4);
    EXPECT_EQ(image.height, c.h);
    EXPECT_EQ(shown(image, c.x, c.y), c.rgba);
    if (image.width > c.w) {
      EXPECT_EQ(shown(image, c.w, 0), (std::vector<int>{0, 0, 0, 0}));
    }
  }
}

TEST(ReadPnm, RefusesDamagedHeadersAndShortRasters) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no magic", "P"},
      {"unknown magic", "P7 1 1 255\n\x01"},
      {"zero width", "P6 0 5 255\n"},
      {"negative height", "P2 1 -1 255 0"},
      {"width over the limit", "P6 2000000 1 255\n"},
      {"number that overflows", "P6 99999999999999999999 1 255\n"},
      {"maximum value 0", "P5 1 1 0\n\x01"},
      {"maximum value 65536", "P5 1 1 65536\n\x01\x01"},
      {"no space after the maximum", "P5 1 1 255x"},
      {"binary raster one byte short", "P6 2 1 255\n\x01\x02\x03\x04\x05"},
      {"16-bit raster one byte short", "P5 1 1 256\n\x01"},
      {"text sample that is no number", "P2 2 1 255 4 x"},
      {"text raster ends early", "P3 1 1 255 1 2"},
      {"text bitmap digit 2", "P1 2 1 0 2"},
      // Far too short for its size: refused before a buffer is allocated.
      {"text raster far too short", "P2 16000 16000 255 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = text(c.bytes);
    GLImage image;
    EXPECT_FALSE(readPnm(bytes.data(), bytes.size(), &image));
    EXPECT_EQ(image.pixels, nullptr);
  }
}

// ---- GIF ----

namespace {

// A 1 x 1 GIF whose one pixel has colour index 3, with a global table of
// `entries` colours (2 or 4): red, green, then blue and (255, 0, 255).
// Its image data is LZW with code size 2: clear (4), 3, end (5), 3 bits each.
Bytes indexThreeGif(int entries, bool transparentThree) {
  Bytes b = text("GIF89a");
  appendLe16(b, 1);
  appendLe16(b, 1);
  b.push_back(entries == 4 ? 0x81 : 0x80);  // global table of 2^(n + 1) entries
  b.push_back(0);
  b.push_back(0);
  const unsigned char colours[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255};
  b.insert(b.end(), colours, colours + entries * 3);
  if (transparentThree) {
    const unsigned char control[] = {0x21, 0xf9, 4, 0x01, 0, 0, 3, 0};
    b.insert(b.end(), std::begin(control), std::end(control));
  }
  const unsigned char image[] = {0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x5c, 0x01, 0, 0x3b};
  b.insert(b.end(), std::begin(image), std::end(image));
  return b;
}

}  // namespace

TEST(ReadGif, ColourIndexPastTheTableIsBlackAndTheMaskColourIsReserved) {
  GLImage image;
  Bytes shortTable = indexThreeGif(2, false);
  ASSERT_TRUE(readGif(shortTable.data(), shortTable.size(), &image));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(shown(image, 0, 0), (std::vector<int>{0, 0, 0, 255}));

  // Without transparency (255, 0, 255) is an ordinary colour.
  Bytes full = indexThreeGif(4, false);
  ASSERT_TRUE(readGif(full.data(), full.size(), &image));
  EXPECT_EQ(shown(image, 0, 0), (std::vector<int>{255, 0, 255, 255}));

  Bytes transparent = indexThreeGif(4, true);
  ASSERT_TRUE(readGif(transparent.data(), transparent.size(), &image));
  EXPECT_EQ(shown(image, 0, 0), (std::vector<int>{255, 0, 255, 0}));
}

TEST(ReadGif, RefusesDamagedFiles) {
  Bytes good = indexThreeGif(4, false);
  Bytes truncated(good.begin(), good.end() - 4);  // inside the image data
  Bytes noTable = good;
  noTable[10] = 0;  // no global table: the colours are read as records
  Bytes noImage(good.begin(), good.begin() + 13 + 12);
  noImage.push_back(0x3b);
  Bytes zeroWidth = good;
  zeroWidth[13 + 12 + 5] = 0;
  const struct {
    const char* name;
    const Bytes& bytes;
  } cases[] = {
      {"cut inside the image data", truncated},
      {"no colour table", noTable},
      {"no image before the end", noImage},
      {"image of width 0", zeroWidth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLImage image;
    EXPECT_FALSE(readGif(c.bytes.data(), c.bytes.size(), &image));
  }
}

// PIL decodes the first frame of an interlaced picture and of an animation;
// the reader gives the same colours, at the frame's own size.
TEST(ReadGif, FirstFrameMatchesAnIndependentDecoder) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const char* code = R"PY(
import sys, os
from PIL import Image
out = sys.argv[1]
def picture(w, h, shift):
    im = Image.new('RGB', (w, h))
    im.putdata([((x * 40 + shift) % 256, (y * 30) % 256, ((x + y) * 20) % 256)
                for y in range(h) for x in range(w)])
    return im.convert('P', palette=Image.ADAPTIVE, colors=32)
picture(20, 18, 0).save(os.path.join(out, 'interlaced.gif'), interlace=True)
frames = [picture(9, 5, 0), picture(9, 5, 100)]
frames[0].save(os.path.join(out, 'animated.gif'), save_all=True, append_images=frames[1:])
for name in ('interlaced', 'animated'):
    im = Image.open(os.path.join(out, name + '.gif'))
    open(os.path.join(out, name + '.rgb'), 'wb').write(im.convert('RGB').tobytes())
    open(os.path.join(out, name + '.size'), 'w').write('%d %d' % im.size)
)PY";
  ASSERT_TRUE(runPython(folder, code, "'" + folder.file("") + "'"));
  for (const std::string name : {"interlaced", "animated"}) {
    SCOPED_TRACE(name);
    GLImage image(folder.file(name + ".gif").c_str());
    ASSERT_FALSE(image.hasLoadFailed());
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(readText(folder.file(name + ".size")).c_str(), "%d %d", &w, &h), 2);
    std::string rgb = readText(folder.file(name + ".rgb"));
    ASSERT_EQ(rgb.size(), static_cast<size_t>(w * h * 3));
    ASSERT_EQ(image.height, h);
    int mismatches = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        std::vector<int> got = shown(image, x, y);
        for (int k = 0; k < 3; k++)
          mismatches += got[k] != static_cast<unsigned char>(rgb[(y * w + x) * 3 + k]);
      }
    EXPECT_EQ(mismatches, 0);
  }
}

// ---- Header checks ----

namespace {

void appendChunk(Bytes& b, const std::string& type, unsigned long length, const Bytes& data) {
  appendBe32(b, length);
  for (char c : type) b.push_back(static_cast<unsigned char>(c));
  b.insert(b.end(), data.begin(), data.end());
  appendBe32(b, 0);  // the CRC is not checked here
}

// PNG chunks IHDR (w x h, 8-bit RGB), an IDAT of 4 bytes that declares
// `dataLength`, and IEND.
Bytes pngFile(unsigned long w, unsigned long h, unsigned long dataLength) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  appendBe32(header, w);
  appendBe32(header, h);
  header.insert(header.end(), {8, 2, 0, 0, 0});
  appendChunk(b, "IHDR", 13, header);
  appendChunk(b, "IDAT", dataLength, {1, 2, 3, 4});
  appendChunk(b, "IEND", 0, {});
  return b;
}

Bytes pngHeader(unsigned long w, unsigned long h) { return pngFile(w, h, 4); }

// A 24-bit BMP of w x h with `pixelBytes` bytes of pixels after the header.
Bytes bmpFile(long w, long h, size_t pixelBytes) {
  Bytes b = text("BM");
  appendLe32(b, 54);
  appendLe32(b, 0);
  appendLe32(b, 54);
  appendLe32(b, 40);
  appendLe32(b, static_cast<unsigned long>(w));
  appendLe32(b, static_cast<unsigned long>(h));
  appendLe16(b, 1);
  appendLe16(b, 24);
  b.resize(54 + pixelBytes, 0);
  return b;
}

Bytes bmpHeader(long w, long h) { return bmpFile(w, h, 0); }

// A JPEG start: an APP0 segment, then a baseline frame header of w x h.
Bytes jpegHeader(unsigned w, unsigned h, bool frameFirst) {
  Bytes b = {0xff, 0xd8, 0xff, 0xe0, 0, 6, 'J', 'F', 'I', 'F'};
  if (!frameFirst) b.insert(b.end(), {0xff, 0xda, 0, 2});
  b.insert(b.end(), {0xff, 0xc0, 0, 11, 8, static_cast<unsigned char>(h >> 8),
                     static_cast<unsigned char>(h), static_cast<unsigned char>(w >> 8),
                     static_cast<unsigned char>(w), 1, 1, 0x11, 0});
  return b;
}

// A run-length coded 24-bit PCX of w x h with `data` after the header.
Bytes pcxFile(unsigned xmax, unsigned ymax, unsigned bytesPerLine, const Bytes& data) {
  Bytes b(128 + data.size(), 0);
  std::copy(data.begin(), data.end(), b.begin() + 128);
  b[0] = 0x0a, b[1] = 5, b[2] = 1, b[3] = 8;
  b[8] = static_cast<unsigned char>(xmax), b[9] = static_cast<unsigned char>(xmax >> 8);
  b[10] = static_cast<unsigned char>(ymax), b[11] = static_cast<unsigned char>(ymax >> 8);
  b[65] = 3;
  b[66] = static_cast<unsigned char>(bytesPerLine);
  b[67] = static_cast<unsigned char>(bytesPerLine >> 8);
  return b;
}

Bytes tgaHeader(int mapType, int imageType, unsigned mapFirst, unsigned mapLength, int depth) {
  Bytes b = {0, static_cast<unsigned char>(mapType), static_cast<unsigned char>(imageType)};
  appendLe16(b, mapFirst);
  appendLe16(b, mapLength);
  b.push_back(mapType ? 24 : 0);
  appendLe32(b, 0);
  appendLe16(b, 4);
  appendLe16(b, 2);
  b.push_back(static_cast<unsigned char>(depth));
  b.push_back(0);
  b.resize(b.size() + mapLength * 3 + 4 * 2 * 4, 7);
  return b;
}

// A little-endian TIFF with one directory: w x h, 8-bit RGB, the compression
// given; its size is the header plus `padding` bytes.
Bytes tiffFile(unsigned long w, unsigned long h, unsigned compression, size_t padding) {
  Bytes b = text("II*");
  b.push_back(0);
  appendLe32(b, 8);
  const unsigned entries[][3] = {{256, 4, 0}, {257, 4, 0}, {258, 3, 8}, {259, 3, 0}, {277, 3, 3}};
  appendLe16(b, 5);
  for (const auto& e : entries) {
    appendLe16(b, e[0]);
    appendLe16(b, e[1]);
    appendLe32(b, 1);
    unsigned long v = e[0] == 256 ? w : e[0] == 257 ? h : e[0] == 259 ? compression : e[2];
    appendLe32(b, v);
  }
  appendLe32(b, 0);
  b.resize(b.size() + padding, 0);
  return b;
}

}  // namespace

TEST(HeaderAcceptable, RefusesSizesOverTheBufferLimitAndFieldsTheDecodersTrust) {
  // Lines of 3 planes x 5 bytes: a run of 12, then 3 plain bytes.
  Bytes line = {0xcc, 9, 1, 2, 3};
  Bytes twoLines = line;
  twoLines.insert(twoLines.end(), line.begin(), line.end());
  Bytes crossing = {0xcc, 9, 1, 2, 0xc5, 9};  // 14 bytes, then a run of 5
  crossing.insert(crossing.end(), line.begin(), line.end());
  Bytes xminPastXmax = pcxFile(4, 1, 5, twoLines);
  xminPastXmax[4] = 5;
  Bytes png = pngHeader(1, 1);
  Bytes cutPng(png.begin(), png.begin() + 20);
  Bytes tga = tgaHeader(0, 2, 0, 0, 32);  // 4 x 2 pixels of 4 bytes: all there
  Bytes tgaCut(tga.begin(), tga.end() - 1);
  Bytes tgaWide = tgaHeader(0, 10, 0, 0, 24);
  tgaWide[13] = 0x10;  // 4100 x 2 pixels: 33 bytes code at most 9 runs of 128
  const struct {
    const char* name;
    PictureFormat format;
    Bytes bytes;
    bool acceptable;
  } cases[] = {
      {"PNG 13 x 7", PictureFormat::png, pngHeader(13, 7), true},
      {"PNG 16384 x 16384, exactly the limit", PictureFormat::png, pngHeader(16384, 16384), true},
      {"PNG 16385 x 16384", PictureFormat::png, pngHeader(16385, 16384), false},
      {"PNG width 0", PictureFormat::png, pngHeader(0, 7), false},
      {"PNG cut in the header", PictureFormat::png, cutPng, false},
      {"PNG chunk longer than the file", PictureFormat::png, pngFile(13, 7, 838860869), false},
      // Rows of 13 pixels take 39 bytes and 1 of padding.
      {"BMP top row first", PictureFormat::bmp, bmpFile(13, -7, 7 * 40), true},
      {"BMP last row without padding", PictureFormat::bmp, bmpFile(13, 7, 7 * 40 - 1), true},
      {"BMP pixels missing", PictureFormat::bmp, bmpFile(13, 7, 6 * 40), false},
      {"BMP negative width", PictureFormat::bmp, bmpHeader(-13, 7), false},
      {"BMP 100000 x 100000", PictureFormat::bmp, bmpHeader(100000, 100000), false},
      {"JPEG", PictureFormat::jpeg, jpegHeader(640, 480, true), true},
      {"JPEG height 0", PictureFormat::jpeg, jpegHeader(640, 0, true), false},
      {"JPEG 65535 x 65535", PictureFormat::jpeg, jpegHeader(65535, 65535, true), false},
      {"JPEG scan before the frame", PictureFormat::jpeg, jpegHeader(640, 480, false), false},
      {"PCX 2 lines of 16 bytes", PictureFormat::pcx, pcxFile(4, 1, 5, twoLines), true},
      {"PCX data one line short", PictureFormat::pcx, pcxFile(4, 1, 5, line), false},
      {"PCX run across a line", PictureFormat::pcx, pcxFile(4, 1, 5, crossing), false},
      {"PCX line bytes below the width", PictureFormat::pcx, pcxFile(9, 1, 5, twoLines), false},
      {"PCX xmin past xmax", PictureFormat::pcx, xminPastXmax, false},
      {"TGA true colour", PictureFormat::tga, tgaHeader(0, 2, 0, 0, 24), true},
      {"TGA colour mapped", PictureFormat::tga, tgaHeader(1, 1, 0, 16, 8), true},
      {"TGA map from entry 4", PictureFormat::tga, tgaHeader(1, 1, 4, 16, 8), false},
      {"TGA true colour with a map from entry 4", PictureFormat::tga, tgaHeader(1, 2, 4, 16, 24), false},
      {"TGA mapped without a map", PictureFormat::tga, tgaHeader(0, 1, 0, 0, 8), false},
      {"TGA pixels missing", PictureFormat::tga, tgaCut, false},
      {"TGA run-length coded", PictureFormat::tga, tgaHeader(0, 10, 0, 0, 24), true},
      {"TGA more pixels than its runs code", PictureFormat::tga, tgaWide, false},
      {"TGA unknown type", PictureFormat::tga, tgaHeader(0, 204, 0, 0, 24), false},
      {"TIFF coded 2048 x 2048 in a few bytes", PictureFormat::tiff, tiffFile(2048, 2048, 5, 100), true},
      {"TIFF coded 16384 x 16384 in 66 KB", PictureFormat::tiff, tiffFile(16384, 16384, 5, 66000), false},
      {"TIFF coded 16384 x 16384 in 300 KB", PictureFormat::tiff, tiffFile(16384, 16384, 5, 300000), true},
      {"TIFF uncompressed, all samples there", PictureFormat::tiff, tiffFile(20, 10, 1, 600), true},
      {"TIFF uncompressed, samples missing", PictureFormat::tiff, tiffFile(200, 100, 1, 600), false},
      {"TIFF 70000 x 70000", PictureFormat::tiff, tiffFile(70000, 70000, 5, 100), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(headerAcceptable(c.format, c.bytes.data(), c.bytes.size()), c.acceptable);
  }
}

// An 8-bit BMP with two colours whose pixels also use index 3: the table is
// padded with black, so the toolkit never reads past the file's two colours.
TEST(HeaderAcceptable, ShortBmpColourTableIsPaddedWithBlack) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  Bytes b = text("BM");
  appendLe32(b, 14 + 40 + 8 + 4);
  appendLe32(b, 0);
  appendLe32(b, 14 + 40 + 8);
  appendLe32(b, 40);
  appendLe32(b, 4);  // 4 x 1
  appendLe32(b, 1);
  appendLe16(b, 1);
  appendLe16(b, 8);
  appendLe32(b, 0);
  appendLe32(b, 4);
  appendLe32(b, 2835);
  appendLe32(b, 2835);
  appendLe32(b, 2);  // colours used
  appendLe32(b, 0);
  b.insert(b.end(), {0, 0, 255, 0, 0, 255, 0, 0});  // red, green (blue first)
  b.insert(b.end(), {0, 1, 3, 1});
  std::string path = folder.file("short_table.bmp");
  ASSERT_TRUE(writeBytes(path, b));
  GLImage image(path.c_str());
  ASSERT_FALSE(image.hasLoadFailed());
  EXPECT_EQ(shown(image, 0, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(shown(image, 1, 0), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(shown(image, 2, 0), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(shown(image, 3, 0), (std::vector<int>{0, 255, 0, 255}));
}

// Headers the toolkit used to take: a negative BMP width made it assert (the
// test environment fails on toolkit assertions), a TGA whose colour map starts
// past entry 0 made it write past its colour table.
TEST(WxLoadImage, RefusesHeadersBeforeTheToolkitDecodes) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  Bytes negativeWidth = bmpHeader(-13, 7);
  negativeWidth.resize(54 + 16 * 7 * 3, 9);
  Bytes shiftedMap = tgaHeader(1, 1, 1024, 16, 8);
  const struct {
    const char* file;
    const Bytes& bytes;
  } cases[] = {{"negative.bmp", negativeWidth}, {"shifted.tga", shiftedMap}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = folder.file(c.file);
    ASSERT_TRUE(writeBytes(path, c.bytes));
    wxLogNull quiet;
    GLImage image(path.c_str());
    EXPECT_TRUE(image.hasLoadFailed());
    EXPECT_EQ(image.name, path);
    EXPECT_EQ(image.width, 4);
  }
}

// XPM, IFF and animated-cursor files: the toolkit's decoders of these crash or
// read past their buffers on damaged files, so no file of theirs is decoded,
// not even a sound one (the toolkit alone reads both of these).
TEST(WxLoadImage, RefusesFormatsWhoseToolkitDecodersAreUnsafe) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  Bytes xpm = text(
      "/* XPM */\nstatic const char* p[] = {\n\"2 1 2 1\",\n\"a c #FF0000\",\n"
      "\"b c #0000FF\",\n\"ab\"};\n");
  // ILBM of 2 x 1 pixels, one bit plane: BMHD, a colour map of 2, one row.
  Bytes iff = text("FORM");
  appendBe32(iff, 4 + 8 + 20 + 8 + 6 + 8 + 2);
  for (char c : std::string("ILBMBMHD")) iff.push_back(static_cast<unsigned char>(c));
  appendBe32(iff, 20);
  iff.insert(iff.end(), {0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 2, 0, 1});
  for (char c : std::string("CMAP")) iff.push_back(static_cast<unsigned char>(c));
  appendBe32(iff, 6);
  iff.insert(iff.end(), {255, 0, 0, 0, 0, 255});
  for (char c : std::string("BODY")) iff.push_back(static_cast<unsigned char>(c));
  appendBe32(iff, 2);
  iff.insert(iff.end(), {0x40, 0});
  const struct {
    const char* file;
    const Bytes& bytes;
  } cases[] = {{"pixmap.xpm", xpm}, {"picture.iff", iff}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = folder.file(c.file);
    ASSERT_TRUE(writeBytes(path, c.bytes));
    wxLogNull quiet;
    GLImage image(path.c_str());
    EXPECT_TRUE(image.hasLoadFailed());
    EXPECT_EQ(image.name, path);
  }
}
