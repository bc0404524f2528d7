// GIF pictures through giflib: the first image of the file, at its own size.
// - Colours from the image's own colour table, else the global one; an index
//   past the table is black.
// - With a transparent index (graphic control extension before the image), its
//   pixels become (255, 0, 255) with alpha 0 and opaque pixels of exactly that
//   colour become (255, 0, 254), as a mask colour of (255, 0, 255) requires;
//   every other pixel has alpha 255.
// - Refused: no image, no colour table, a side of 0, a buffer over the limit of
//   GLImage, more pixels than the bytes left could code (so that a damaged
//   size costs no large buffer), or image data that ends early or does not
//   decode.
#pragma once

#include <cstddef>

#include "model/image_buffer.h"
#include "render/images/picture_header.h"

// True when the bytes start with a GIF signature.
bool looksLikeGif(const unsigned char* data, size_t size);
// Decodes the bytes into image (bottom row first). false, with the image's
// pixels freed, when the picture is refused; then *why (when given) says why:
// too large, or damaged in giflib's words or the check's.
bool readGif(const unsigned char* data, size_t size, GLImage* image, PictureVerdict* why = nullptr);
