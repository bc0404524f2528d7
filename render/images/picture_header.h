// Checks and one repair of a picture file's header made before a decoder of the toolkit sees
// the file: the size the header declares must be positive and within the
// buffer limit of GLImage (so that nothing larger is ever allocated), and the
// fields the decoders trust without checking must be sound.
// - Each check reads the header the way the decoder of that format does and
//   refuses a header that is cut short.
// - PCX: the coded data must decode to every line, so that the decoder never
//   works on bytes it did not read. Uncompressed BMP and TGA pictures must
//   have all their pixels in the file, run-length coded TGA no more pixels
//   than its bytes can code.
// - BMP: a colour table shorter than the pixels can index is padded with
//   black, so that every index reads a colour of the file's own table; an
//   icon with such a table is refused.
// - TIFF also bounds the work: uncompressed samples must all be in the file;
//   coded pictures may declare at most tiff_pixels_per_byte pixels for every
//   byte of the file, and always tiff_free_pixels.
// Toolkit-free: the caller maps its decoders onto PictureFormat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class PictureFormat { png, bmp, jpeg, pcx, tga, tiff, ico, cur };

// What a check of a picture found: it fits, it declares more pixels than a
// buffer may hold (width x height as declared), or it is damaged (what is
// wrong, in words for the user).
struct PictureVerdict {
  enum class Result { fits, too_large, damaged };
  Result result = Result::fits;
  std::int64_t width = 0;
  std::int64_t height = 0;
  const char* damage = "";

  bool fits() const { return result == Result::fits; }
};

// Words for the damage a check finds.
constexpr const char* damage_cut_short = "the file is cut short";
constexpr const char* damage_header = "its header is not valid";
constexpr const char* damage_no_pixels = "its header declares no pixels";

// The verdict on a declared size: fits; too_large when a side is positive and
// the buffer would pass the limit; damaged when a side is 0 or negative.
PictureVerdict verdictForSize(std::int64_t w, std::int64_t h);

// A TIFF may declare this many pixels whatever the file's size (2048 x 2048).
constexpr std::uint64_t tiff_free_pixels = std::uint64_t(1) << 22;
// Past that, pixels allowed per byte of a coded file: a blank page coded
// for fax reaches more, real pictures stay far below it. The decoder's work
// grows with the pixels declared, whatever the data.
constexpr std::uint64_t tiff_pixels_per_byte = 1024;

// True when a picture of w x h pixels fits a GLImage buffer (width rounded up
// to a multiple of 4, 4 bytes per pixel, at most max_image_bytes).
bool sizeFitsBuffer(std::int64_t w, std::int64_t h);
// The verdict on the file's header for the format's decoder: fits when the
// decoder may be given the bytes.
PictureVerdict checkPictureHeader(PictureFormat format, const unsigned char* data, size_t size);
// True when the file's bytes carry a header of the format that the format's
// decoder may be given.
bool headerAcceptable(PictureFormat format, const unsigned char* data, size_t size);
// A BMP whose colour table has fewer entries than its pixels can index, copied
// into out with black entries added up to the full table (the counts and the
// pixel offset adjusted); false, out untouched, for every other file.
bool withFullBmpColourTable(const unsigned char* data, size_t size, std::vector<unsigned char>* out);
