// RGBA picture buffers of the scene's images and of textures, free of the
// toolkit. Decoding a file is reached through one narrow hook (`image_loader`)
// that the toolkit side installs; without it every load fails.
// - Pixels: 4 bytes per pixel (r, g, b, a), rows of `width` pixels, row 0 the
//   bottom of the picture (as OpenGL takes it): pixel (x, y) at 4 (x + width y).
// - width is the picture's width rounded up to a multiple of 4; the padding
//   columns on the right are zero (transparent black), like every byte a
//   loader does not write.
// - A load that fails keeps the path in `name` and sets image_load_failed; the
//   buffer is then a zero 4 x 4 placeholder. A later reload tries the same file.
// - The user is told once about a picture that cannot be read
//   (image_failure_told), not at every re-read; the failures of one load (a
//   scene, a picture sequence) are gathered into one message
//   (PictureFailureBatch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "geometry/flags.h"

// Bits of GLImage::flags besides flag_selected and flag_highlighted.
constexpr unsigned image_unloaded = flag_invalid;  // set by the scene while the pixels are freed
constexpr unsigned image_load_failed = 0x1000000;  // the last load failed: placeholder shown
constexpr unsigned image_failure_told = 0x2000000;  // the user was told; re-reads stay quiet

// Name of a buffer that was made empty, not from a file.
constexpr const char* image_no_name = "none";
// Side of the square placeholder left by a failed load, pixels.
constexpr int image_placeholder_size = 4;
// Largest buffer one picture may take, bytes (16384 x 16384 RGBA, beyond what a
// texture can show). Larger sizes come from corrupt headers or overflowing
// arithmetic and are refused instead of allocated.
constexpr std::uint64_t max_image_bytes = std::uint64_t(1) << 30;

class GLImage {
public:
  std::string name = image_no_name;  // source path; kept through failed loads
  unsigned flags = 0;                // image_* bits
  int age = 0;                       // image requests since this one was last requested
  unsigned char* pixels = nullptr;   // owned; null when sizes are 0
  int width = 0;                     // pixels, a multiple of 4
  int height = 0;
  int targetWidth = 0;  // size shown, scene units before the level's scales
  int targetHeight = 0;

  // An empty buffer named "none".
  GLImage();
  // Reads the file at path through image_loader. name = path either way; on
  // failure the 4 x 4 placeholder and image_load_failed.
  explicit GLImage(const char* path);
  ~GLImage();
  GLImage(const GLImage&) = delete;
  GLImage& operator=(const GLImage&) = delete;

  // Frees the pixels; all four sizes 0. The name stays so that the picture can
  // be read again.
  void cleanAll();
  // Reads the file named by `name` again: 1 on success, 0 on failure (then the
  // placeholder and image_load_failed, name kept).
  int reload();
  // Frees the pixels and allocates w x h zero pixels, w rounded up to a multiple
  // of 4; width = targetWidth = rounded w, height = targetHeight = h.
  // 1 on success; 0, with no pixels and all sizes 0, when w or h is not positive,
  // the size is over max_image_bytes or the allocation fails.
  int setSize(int w, int h);
  // setSize(w, h), then src (w x h RGBA pixels, rows of exactly w pixels) row by
  // row into the buffer; padding columns stay zero. A null src leaves zeros.
  // 1 on success, 0 when setSize failed.
  int copyData(int w, int h, const unsigned char* src);
  // Writes pixel (x, y), y = 0 the bottom row; ignored without pixels or with
  // x outside 0 .. width - 1 or y outside 0 .. height - 1.
  void setPixel(int x, int y, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  // Every pixel with r + g + b >= 512 (white and near-white) gets alpha 0.
  void setTransparency();
  void setTargetSizeValues(int w, int h);

  // The result of a failed load: the zero 4 x 4 placeholder and
  // image_load_failed; the name is left as it is.
  void setLoadFailed();
  bool hasLoadFailed() const { return (flags & image_load_failed) != 0; }
  // Bytes the pixels take: width x height x 4.
  std::uint64_t byteCount() const;

private:
  void freePixels();
  int loadFrom(std::string path);
};

// Reads the picture file at path into image: the pixels, bottom row first, and
// on success name = path and image_load_failed cleared; returns 1. On failure it
// returns 0 (it may leave the placeholder itself; the caller sets it anyway).
using ImageLoader = int (*)(GLImage* image, const char* path);

// The installed loader, not owned; null: every load fails.
extern ImageLoader image_loader;

// ---- Telling the user about pictures that cannot be read -----------------------

// The application's road to the user for a failure text; null: none (the
// loader then uses its own log).
using PictureFailureMessage = void (*)(const char* text);
extern PictureFailureMessage picture_failure_message;

// Tells the user that a picture could not be read (the loader's whole text).
// Inside a PictureFailureBatch the text is kept for the batch's one message
// (a text already kept is not kept twice); otherwise it goes out at once
// through picture_failure_message. false when it went nowhere: no batch and
// no road installed.
bool tellPictureFailure(const std::string& text);

// The failures of one load that reads many pictures (a scene file, a picture
// sequence), told as one message when the outermost batch ends: the texts in
// the order they came, each once, separated by an empty line. Batches nest;
// only the outermost one tells. Without a road installed the message goes to
// standard output.
class PictureFailureBatch {
public:
  PictureFailureBatch();
  ~PictureFailureBatch();
  PictureFailureBatch(const PictureFailureBatch&) = delete;
  PictureFailureBatch& operator=(const PictureFailureBatch&) = delete;

  // Forgets what this batch gathered: the load it belongs to was abandoned.
  void discard();

private:
  bool outermost_;
  size_t first_;  // the first text of this batch among the gathered ones
};
