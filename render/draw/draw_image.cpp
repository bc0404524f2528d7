// Pictures of image levels through the one shared 512 x 512 texture.
// - A picture is resampled to 512 x 512 once; it keeps its former size as the
//   target size at which it is shown, centred at (x, y), scaled by scaleX,
//   scaleY (rotation is not drawn).
// - Each edge shows only its own colour: the resampling box filter repeats the
//   edge pixels beyond the picture, and the texture clamps to its edge texels
//   (gluScaleImage and a repeating texture both wrap around, blending each
//   edge with the opposite one).
// - The texture is uploaded only when it does not already hold the picture:
//   the last upload's image, buffer and bytes are remembered and compared.
#include <cstring>
#include <vector>

#include "model/image_buffer.h"
#include "render/draw/curve_mesh.h"
#include "render/draw/draw_common.h"
#include "render/draw/rgb_scale.h"

namespace {

struct UploadRecord {
  const GLImage* image = nullptr;
  const unsigned char* pixels = nullptr;
  std::vector<unsigned char> bytes;  // what the texture holds
};

UploadRecord last_upload;

bool textureHolds(const GLImage* image, size_t size) {
  return last_upload.image == image && last_upload.pixels == image->pixels &&
         last_upload.bytes.size() == size &&
         std::memcmp(last_upload.bytes.data(), image->pixels, size) == 0;
}

// Resamples the picture to the texture size once, keeping its shown size.
// false when it cannot (no pixels, or the scaler fails): then nothing is
// copied and the picture stays as it is.
bool resampleToTexture(GLImage* image) {
  int side = GLRender::bg_tex_width;
  if (image->width == side && image->height == GLRender::bg_tex_height) return true;
  if (!image->pixels || image->width < 1 || image->height < 1) return false;
  int tw = image->targetWidth, th = image->targetHeight;
  if (!scaleRGBABox(image->pixels, image->width, image->height, GLRender::bg_tex_data, side,
                    GLRender::bg_tex_height))
    return false;
  if (!image->copyData(side, GLRender::bg_tex_height, GLRender::bg_tex_data)) return false;
  image->setTargetSizeValues(tw, th);
  return true;
}

}  // namespace

void GLRender::zvglDrawImage(ZVRasterObject* level, GLImage* image, double x, double y,
                             double scaleX, double scaleY, double /*rotation*/, unsigned flags,
                             int panX, int panY, int /*viewWidth*/, int /*viewHeight*/,
                             double /*zoom*/) {
  if (!image) return;
  sendBatchedCurves();
  int tw = image->targetWidth, th = image->targetHeight;
  int x0 = static_cast<int>(static_cast<int>(panX - (x - tw / 2.0)) - (1 - scaleX) * tw / 2);
  int y0 = static_cast<int>(static_cast<int>(panY - (y - th / 2.0)) - (1 - scaleY) * th / 2);
  double left = -x0, bottom = -y0, right = tw * scaleX - x0, top = th * scaleY - y0;

  glEnable(GL_BLEND);
  if (flags & disp_simplified) {
    unsigned char r = 0, g = 0, b = 0;
    getColorFromID(level ? level->id : 0, &r, &g, &b);
    glColor4d(r / 255.0, g / 255.0, b / 255.0, 64 / 255.0);
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
  } else if (bg_tex_data && resampleToTexture(image)) {
    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, bg_tex_name);
    size_t size = static_cast<size_t>(bg_tex_width) * bg_tex_height * 4;
    if (!textureHolds(image, size)) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bg_tex_width, bg_tex_height, GL_RGBA,
                      GL_UNSIGNED_BYTE, image->pixels);
      last_upload.image = image;
      last_upload.pixels = image->pixels;
      last_upload.bytes.assign(image->pixels, image->pixels + size);
    }
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2d(left, bottom);
    glTexCoord2f(0, 1);
    glVertex2d(left, top);
    glTexCoord2f(1, 1);
    glVertex2d(right, top);
    glTexCoord2f(1, 0);
    glVertex2d(right, bottom);
    glEnd();
    glDisable(GL_TEXTURE_2D);
  }
  glDisable(GL_BLEND);
  flushUnlessBatched();
}
