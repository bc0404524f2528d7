// Box-filter resampling, done as two passes over the rows: each output row is
// the weighted sum of the input rows its box covers (one row of floats), then
// each output pixel the weighted sum of that row's pixels its box covers.
#include "render/draw/rgb_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Tap {
  int index;     // input pixel, clamped to the picture
  float weight;  // its share of the output pixel
};

// The taps of every output position along one axis of `in` input pixels
// scaled to `out`: taps[first[j]] .. taps[first[j + 1] - 1] make output j.
void axisTaps(int in, int out, std::vector<Tap>* taps, std::vector<int>* first) {
  const double conv = static_cast<double>(in) / out;
  const double half = in > out ? conv / 2 : 0.5;
  taps->clear();
  first->assign(1, 0);
  for (int j = 0; j < out; j++) {
    const double centre = conv * (j + 0.5);
    const double low = centre - half, high = centre + half;
    for (int i = static_cast<int>(std::floor(low)); i < high; i++) {
      const double cover = std::min(high, i + 1.0) - std::max(low, static_cast<double>(i));
      if (cover <= 0) continue;
      taps->push_back({std::clamp(i, 0, in - 1), static_cast<float>(cover / (high - low))});
    }
    first->push_back(static_cast<int>(taps->size()));
  }
}

// Scales a picture of `channels` bytes per pixel (a constant, so that the
// per-pixel loops unroll).
template <int channels>
bool scaleBox(const unsigned char* in, int inW, int inH, unsigned char* out, int outW,
              int outH) {
  if (inW < 1 || inH < 1 || outW < 1 || outH < 1) return false;
  std::vector<Tap> xTaps, yTaps;
  std::vector<int> xFirst, yFirst;
  axisTaps(inW, outW, &xTaps, &xFirst);
  axisTaps(inH, outH, &yTaps, &yFirst);
  const size_t inRow = static_cast<size_t>(inW) * channels;
  const size_t outRow = static_cast<size_t>(outW) * channels;
  std::vector<float> row(inRow);
  for (int y = 0; y < outH; y++) {
    std::fill(row.begin(), row.end(), 0.0f);
    for (int t = yFirst[y]; t < yFirst[y + 1]; t++) {
      const unsigned char* src = in + inRow * yTaps[t].index;
      const float w = yTaps[t].weight;
      for (size_t k = 0; k < inRow; k++) row[k] += w * src[k];
    }
    unsigned char* dst = out + outRow * y;
    for (int x = 0; x < outW; x++) {
      float sum[channels] = {};
      for (int t = xFirst[x]; t < xFirst[x + 1]; t++) {
        const float* p = &row[static_cast<size_t>(xTaps[t].index) * channels];
        const float w = xTaps[t].weight;
        for (int c = 0; c < channels; c++) sum[c] += w * p[c];
      }
      for (int c = 0; c < channels; c++)
        dst[x * channels + c] =
            static_cast<unsigned char>(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
    }
  }
  return true;
}

}  // namespace

bool scaleRGBBox(const unsigned char* in, int inW, int inH, unsigned char* out, int outW,
                 int outH) {
  return scaleBox<3>(in, inW, inH, out, outW, outH);
}

bool scaleRGBABox(const unsigned char* in, int inW, int inH, unsigned char* out, int outW,
                  int outH) {
  return scaleBox<4>(in, inW, inH, out, outW, outH);
}
