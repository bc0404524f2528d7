// GLImage: allocation, pixel writes, copies and loads through the installed
// image_loader.
// - Sizes are computed in 64 bits: rounded width = 4 ceil(w / 4), bytes =
//   width x height x 4, both checked before anything is allocated.
// - Buffers are zero-filled, so padding columns and placeholders never show
//   uninitialised memory.
#include "model/image_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

ImageLoader image_loader = nullptr;
PictureFailureMessage picture_failure_message = nullptr;

namespace {

// Width rounded up to a multiple of 4, or -1 when it no longer fits an int.
long long roundedWidth(int w) {
  long long rounded = (static_cast<long long>(w) + 3) / 4 * 4;
  return rounded > INT_MAX ? -1 : rounded;
}

// The texts gathered by the open batches; null when none is open.
std::vector<std::string>* gathered_failures = nullptr;

void deliverPictureFailure(const std::string& text) {
  if (picture_failure_message)
    picture_failure_message(text.c_str());
  else
    std::printf("%s\n", text.c_str());
}

}  // namespace

bool tellPictureFailure(const std::string& text) {
  if (gathered_failures) {
    std::vector<std::string>& texts = *gathered_failures;
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    return true;
  }
  if (!picture_failure_message) return false;
  picture_failure_message(text.c_str());
  return true;
}

PictureFailureBatch::PictureFailureBatch() : outermost_(gathered_failures == nullptr) {
  if (outermost_) gathered_failures = new std::vector<std::string>();
  first_ = gathered_failures->size();
}

PictureFailureBatch::~PictureFailureBatch() {
  if (!outermost_) return;
  std::unique_ptr<std::vector<std::string>> texts(gathered_failures);
  gathered_failures = nullptr;  // a message box may load pictures itself
  // A destructor must not throw (that ends the program): when the joined
  // message cannot get its memory, one line says so instead.
  try {
    std::string message;
    for (const std::string& text : *texts) message += (message.empty() ? "" : "\n\n") + text;
    if (!message.empty()) deliverPictureFailure(message);
  } catch (const std::bad_alloc&) {
    std::printf("Not enough memory to report the pictures that could not be loaded.\n");
  }
}

void PictureFailureBatch::discard() {
  // Only this batch's own texts; an enclosing batch keeps what it had.
  if (gathered_failures && gathered_failures->size() > first_)
    gathered_failures->resize(first_);
}

GLImage::GLImage() = default;

GLImage::GLImage(const char* path) {
  // The path is the picture's identity even when it cannot be read now.
  name = path ? path : "";
  loadFrom(name);
}

GLImage::~GLImage() { freePixels(); }

void GLImage::freePixels() {
  delete[] pixels;
  pixels = nullptr;
  width = height = 0;
}

void GLImage::cleanAll() {
  freePixels();
  targetWidth = targetHeight = 0;
}

int GLImage::reload() { return loadFrom(name); }

// path by value: the loader assigns it to `name`, which it may come from.
int GLImage::loadFrom(std::string path) {
  if (image_loader && image_loader(this, path.c_str())) {
    name = path;
    flags &= ~image_load_failed;
    return 1;
  }
  setLoadFailed();
  return 0;
}

int GLImage::setSize(int w, int h) {
  cleanAll();
  if (w <= 0 || h <= 0) return 0;  // no picture has an empty side
  long long rounded = roundedWidth(w);
  if (rounded < 0) return 0;
  // rounded < 2^31 and h < 2^31: the product x 4 stays below 2^64.
  std::uint64_t bytes = static_cast<std::uint64_t>(rounded) * static_cast<std::uint64_t>(h) * 4;
  if (bytes > max_image_bytes) return 0;
  unsigned char* buffer = new (std::nothrow) unsigned char[bytes]();
  if (!buffer) return 0;
  pixels = buffer;
  width = targetWidth = static_cast<int>(rounded);
  height = targetHeight = h;
  return 1;
}

int GLImage::copyData(int w, int h, const unsigned char* src) {
  if (!setSize(w, h)) return 0;
  if (!src) return 1;
  size_t srcRow = static_cast<size_t>(w) * 4;
  size_t dstRow = static_cast<size_t>(width) * 4;
  for (int y = 0; y < h; y++) std::memcpy(pixels + dstRow * y, src + srcRow * y, srcRow);
  return 1;
}

void GLImage::setPixel(int x, int y, unsigned char r, unsigned char g, unsigned char b,
                       unsigned char a) {
  if (!pixels || x < 0 || x >= width || y < 0 || y >= height) return;
  unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

void GLImage::setTransparency() {
  if (!pixels) return;
  size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; i++) {
    unsigned char* p = pixels + i * 4;
    if (p[0] + p[1] + p[2] >= 512) p[3] = 0;
  }
}

void GLImage::setTargetSizeValues(int w, int h) {
  targetWidth = w;
  targetHeight = h;
}

void GLImage::setLoadFailed() {
  // 16 pixels never exceed the limit; only a failing allocation leaves none.
  setSize(image_placeholder_size, image_placeholder_size);
  flags |= image_load_failed;
}

std::uint64_t GLImage::byteCount() const {
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}
