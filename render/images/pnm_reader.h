// A checking reader of the portable any-map pictures: bitmaps (P1 text, P4
// binary), grey maps (P2, P5) and pixmaps (P3, P6), 8 or 16 bits per sample.
// - Header: the magic, then width, height and (except bitmaps) the maximum
//   sample value as decimal numbers, separated by white space and '#' comments
//   running to the end of the line; one white-space character before a binary
//   raster. Comment lines before the magic are skipped.
// - Refused: another magic, a width or height not in 1 .. max_pnm_side, a
//   maximum value outside 1 .. 65535, a raster shorter than the header
//   declares, a text sample that is not a number.
// - Samples scale to 0 .. 255 as floor(255 v / maxval); a sample above the
//   maximum value counts as the maximum. Bitmaps: 1 is black, 0 white.
// Only the first picture of a file is read.
#pragma once

#include <cstddef>

#include "model/image_buffer.h"
#include "render/images/picture_header.h"

// Largest width or height a header may declare; the buffer limit of GLImage
// then bounds the area.
constexpr long max_pnm_side = 1L << 20;

// True when the bytes start as a PNM picture does (after comment lines).
bool looksLikePnm(const unsigned char* data, size_t size);
// Decodes the bytes into image (bottom row first, alpha 255). false, with the
// image's pixels freed, when the picture is refused or too large; then *why
// (when given) says which.
bool readPnm(const unsigned char* data, size_t size, GLImage* image, PictureVerdict* why = nullptr);
