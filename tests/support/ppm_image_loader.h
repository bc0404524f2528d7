// A small binary-PPM (P6, maxval 255) image loader for headless tests, a writer
// for its fixtures, and a guard that installs a loader as the model's
// image_loader. The loader counts its calls, so tests see every file read.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/image_buffer.h"

// Calls of loadPPMImage since the program started.
inline int& ppmLoadCount() {
  static int count = 0;
  return count;
}

// Reads a P6 file: pixels bottom row first, alpha 255; 1 on success.
inline int loadPPMImage(GLImage* image, const char* path) {
  ppmLoadCount()++;
  FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  int w = 0, h = 0, maxval = 0;
  bool ok = std::fscanf(file, "P6 %d %d %d", &w, &h, &maxval) == 3 && maxval == 255 &&
            std::fgetc(file) != EOF && w > 0 && h > 0;
  std::vector<unsigned char> rgb;
  if (ok) {
    rgb.resize(static_cast<size_t>(w) * h * 3);
    ok = std::fread(rgb.data(), 1, rgb.size(), file) == rgb.size();
  }
  std::fclose(file);
  if (!ok || !image->setSize(w, h)) return 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      image->setPixel(x, h - 1 - y, p[0], p[1], p[2], 255);
    }
  image->name = path;
  return 1;
}

// Writes w x h RGB pixels, top row first, as a P6 file; true when written.
inline bool writePPM(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", w, h);
  bool ok = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
  return std::fclose(file) == 0 && ok;
}

// A w x h picture of one colour, as a P6 file.
inline bool writeFlatPPM(const std::string& path, int w, int h, unsigned char r, unsigned char g,
                         unsigned char b) {
  std::vector<unsigned char> rgb;
  for (int i = 0; i < w * h; i++) rgb.insert(rgb.end(), {r, g, b});
  return writePPM(path, w, h, rgb);
}

// Installs loader as image_loader for the guard's lifetime.
class ImageLoaderGuard {
public:
  explicit ImageLoaderGuard(ImageLoader loader) : previous_(image_loader) { image_loader = loader; }
  ~ImageLoaderGuard() { image_loader = previous_; }
  ImageLoaderGuard(const ImageLoaderGuard&) = delete;
  ImageLoaderGuard& operator=(const ImageLoaderGuard&) = delete;

private:
  ImageLoader previous_;
};
