// GIF decoding with giflib's record-level interface, reading only as far as
// the first image: later frames of an animation are never decoded.
// - Interlaced images come in four passes: rows 0, 8, 16 ...; 4, 12 ...;
//   2, 6 ...; 1, 3 ...
#include "render/images/gif_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct MemorySource {
  const unsigned char* data;
  size_t size;
  size_t at;
};

// giflib's input callback: at most `count` bytes from memory, fewer at the end.
int readFromMemory(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  if (count <= 0 || source->at >= source->size) return 0;
  size_t n = std::min(static_cast<size_t>(count), source->size - source->at);
  std::memcpy(out, source->data + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

class GifFile {
public:
  GifFile(MemorySource* source, int* error) { gif = DGifOpen(source, readFromMemory, error); }
  ~GifFile() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;
  GifFileType* gif = nullptr;
};

// Reads the sub-blocks of an extension; the transparent index of a graphic
// control extension goes to *transparent. false on damaged data.
bool readExtension(GifFileType* gif, int* transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block) {
    GraphicsControlBlock control;
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
      *transparent = control.TransparentColor;
  }
  while (block)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

// The picture rows in the order the file stores them.
std::vector<int> storedRowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; y++) rows.push_back(y);
    return rows;
  }
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; pass++)
    for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
  return rows;
}

// An LZW code takes at least 3 bits and stands for at most 4096 pixels: the
// bytes left bound the pixels an image can have.
bool fitsImageData(int w, int h, size_t bytesLeft) {
  std::uint64_t pixels = std::uint64_t(w) * std::uint64_t(h);
  return pixels <= (std::uint64_t(bytesLeft) * 8 / 3 + 1) * 4096;
}

// The verdict on data that giflib refused, in its words.
PictureVerdict refusedByGiflib(int error) {
  const char* words = GifErrorString(error);
  PictureVerdict v;
  v.result = PictureVerdict::Result::damaged;
  v.damage = words ? words : damage_header;
  return v;
}

bool readImage(GifFileType* gif, const MemorySource& source, int transparent, GLImage* image,
               PictureVerdict* why) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return *why = refusedByGiflib(gif->Error), false;
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0) {
    why->result = PictureVerdict::Result::damaged;
    why->damage = "it has no colour table";
    return false;
  }
  int w = desc.Width, h = desc.Height;
  *why = verdictForSize(w, h);
  if (!why->fits()) return false;
  if (!fitsImageData(w, h, source.size - source.at)) {
    why->result = PictureVerdict::Result::damaged;
    why->damage = damage_cut_short;
    return false;
  }
  if (!image->setSize(w, h)) return false;  // memory: the caller's verdict
  std::vector<GifPixelType> line(static_cast<size_t>(w));
  for (int y : storedRowOrder(h, desc.Interlace)) {
    if (DGifGetLine(gif, line.data(), w) == GIF_ERROR)
      return *why = refusedByGiflib(gif->Error), false;
    unsigned char* row = image->pixels + static_cast<size_t>(h - 1 - y) * image->width * 4;
    for (int x = 0; x < w; x++) {
      unsigned char* p = row + static_cast<size_t>(x) * 4;
      int index = line[static_cast<size_t>(x)];
      if (index == transparent) {
        p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 0;
        continue;
      }
      GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
      // The mask colour stays reserved for transparent pixels.
      if (transparent >= 0 && c.Red == 255 && c.Green == 0 && c.Blue == 255) c.Blue = 254;
      p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
    }
  }
  return true;
}

}  // namespace

bool looksLikeGif(const unsigned char* data, size_t size) {
  return data && size >= 4 && std::memcmp(data, "GIF8", 4) == 0;
}

bool readGif(const unsigned char* data, size_t size, GLImage* image, PictureVerdict* why) {
  PictureVerdict unused;
  if (!why) why = &unused;
  *why = PictureVerdict{};
  if (!looksLikeGif(data, size) || !image) {
    why->result = PictureVerdict::Result::damaged;
    why->damage = damage_header;
    return false;
  }
  MemorySource source{data, size, 0};
  int openError = 0;
  GifFile file(&source, &openError);
  if (!file.gif) return *why = refusedByGiflib(openError), false;
  int transparent = NO_TRANSPARENT_COLOR;
  // Every record consumes bytes, so the walk ends with the data at the latest.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(file.gif, &type) == GIF_ERROR)
      return *why = refusedByGiflib(file.gif->Error), false;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!readExtension(file.gif, &transparent))
        return *why = refusedByGiflib(file.gif->Error), false;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (readImage(file.gif, source, transparent, image, why)) return true;
      image->cleanAll();  // no half picture
      return false;
    } else {
      // The end of the file, or a record of no known type.
      why->result = PictureVerdict::Result::damaged;
      why->damage = type == TERMINATE_RECORD_TYPE ? "it holds no picture" : damage_header;
      return false;
    }
  }
}
