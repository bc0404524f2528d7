// wxImage-backed picture loading, pixmap conversion and saving for GLImage.
// - A toolkit image is RGB, top row first, with an optional alpha plane or mask
//   colour; source row y becomes buffer row h - 1 - y.
// - The toolkit's own messages during a load are silenced: a failed load logs
//   exactly one line of ours.
#include "render/images.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>

namespace {

// File names pass through the toolkit in the file-system encoding.
wxString fileName(const char* path) { return wxString(path, *wxConvFileName); }

// Registers the standard handlers unless they are (registering twice only
// deletes the duplicates, with a debug message each).
void ensureHandlers() {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

// Copies a valid toolkit image into image, bottom row first, alpha by the
// image's alpha plane (useAlpha), else its mask colour, else 255.
// 0 when the buffer cannot be allocated.
int copyToBuffer(const wxImage& source, GLImage* image, bool useAlpha) {
  int w = source.GetWidth();
  int h = source.GetHeight();
  if (!image->setSize(w, h)) return 0;
  const unsigned char* rgb = source.GetData();
  const unsigned char* alpha = useAlpha && source.HasAlpha() ? source.GetAlpha() : nullptr;
  bool masked = !alpha && source.HasMask();
  unsigned char mr = masked ? source.GetMaskRed() : 0;
  unsigned char mg = masked ? source.GetMaskGreen() : 0;
  unsigned char mb = masked ? source.GetMaskBlue() : 0;
  for (int y = 0; y < h; y++) {
    unsigned char* row = image->pixels + static_cast<size_t>(h - 1 - y) * image->width * 4;
    for (int x = 0; x < w; x++) {
      size_t i = static_cast<size_t>(y) * w + x;
      const unsigned char* p = rgb + i * 3;
      unsigned char a = 255;
      if (alpha)
        a = alpha[i];
      else if (masked && p[0] == mr && p[1] == mg && p[2] == mb)
        a = 0;
      unsigned char* q = row + static_cast<size_t>(x) * 4;
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
      q[3] = a;
    }
  }
  return 1;
}

}  // namespace

int wxLoadImage(GLImage* image, const char* path) {
  if (!image) return 0;
  wxImage source;
  bool read = false;
  if (path) {
    wxLogNull quiet;  // one failure, one message: ours below
    ensureHandlers();
    read = source.LoadFile(fileName(path), wxBITMAP_TYPE_ANY, 0) && source.IsOk();
  }
  // A picture too large for a buffer takes the same road as an unreadable one.
  if (!read || !copyToBuffer(source, image, true)) {
    wxString text = wxString::Format("Failure to load %s.\nImage format not supported.",
                                     path ? fileName(path) : wxString());
    wxLogError("%s", text);
    image->setLoadFailed();
    return 0;
  }
  image->name = path;
  image->flags &= ~image_load_failed;
  return 1;
}

void wxXPMToGLImage(const char* const* pixmap, GLImage* image) {
  if (!pixmap || !image) return;
  wxImage source(pixmap);
  if (!source.IsOk()) {
    wxLogError("%s", "Failure to convert XPM to GLImage.");
    return;
  }
  // Pixmaps carry a mask colour or nothing, never an alpha plane.
  copyToBuffer(source, image, false);
}

bool wxSaveImage(unsigned char* rgb, int w, int h, const char* path) {
  if (!rgb || !path || w <= 0 || h <= 0) return false;
  ensureHandlers();
  // static_data: the image neither copies nor frees the caller's bytes.
  wxImage wrapper(w, h, rgb, true);
  return wrapper.SaveFile(fileName(path));
}

void installImageLoader() {
  ensureHandlers();
  image_loader = wxLoadImage;
}
