// Resampling of packed RGB and RGBA pictures: the export's camera-size
// picture, and every picture of an image level to the shared texture's size.
#pragma once

// Scales the inW x inH picture `in` (RGB, rows of exactly inW x 3 bytes) to
// outW x outH into `out` (rows of outW x 3 bytes). Each output pixel is the
// mean of the input over its footprint: the input rectangle it covers when the
// picture shrinks, a one-pixel box around its centre when it grows. Beyond the
// picture the edge pixels repeat, so each edge of the result shows only what
// lies at that edge of the input. false (out untouched) for a size below 1.
bool scaleRGBBox(const unsigned char* in, int inW, int inH, unsigned char* out, int outW,
                 int outH);

// The same for RGBA pictures (rows of exactly width x 4 bytes); alpha is
// averaged like the colours (straight, not premultiplied).
bool scaleRGBABox(const unsigned char* in, int inW, int inH, unsigned char* out, int outW,
                  int outH);
