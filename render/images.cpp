// wxImage-backed picture loading, pixmap conversion and saving for GLImage.
// - A toolkit image is RGB, top row first, with an optional alpha plane or mask
//   colour; source row y becomes buffer row h - 1 - y.
// - Files are opened here, on the path's exact bytes, and handed to the toolkit
//   as streams: a name that is not valid in the file-system encoding would be
//   converted, and the toolkit would then read or write a different file.
// - The toolkit's own messages during a load or pixmap conversion are
//   silenced: a failure logs exactly one line of ours.
#include "render/images.h"

#include <cctype>
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>
#include <wx/wfstream.h>

namespace {

// A path for messages only, never for opening: the file-system encoding, and
// byte for byte as Latin-1 when the bytes are not valid in it.
wxString displayName(const char* path) {
  if (!path) return wxString();
  wxString text(path, *wxConvFileName);
  if (text.empty() && *path) text = wxString(path, wxConvISO8859_1);
  return text;
}

// The handler that writes the format named by the extension of the path's last
// component (after its last '.', any case); null when none does.
wxImageHandler* handlerForExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Latin-1 takes any byte; a non-ASCII extension matches no handler.
  return wxImage::FindHandler(wxString(ext.c_str(), wxConvISO8859_1), wxBITMAP_TYPE_ANY);
}

// Reads the first picture of the file at path, format by content. Toolkit
// messages are left to the caller's log setting.
bool readPicture(const char* path, wxImage* out) {
  FILE* fp = std::fopen(path, "rb");
  if (!fp) return false;
  wxFFile file;
  file.Attach(fp, displayName(path));  // closes fp; the name is for messages
  wxFFileInputStream in(file);
  return in.IsOk() && out->LoadFile(in, wxBITMAP_TYPE_ANY, 0) && out->IsOk();
}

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
    read = readPicture(path, &source);
  }
  // A picture too large for a buffer takes the same road as an unreadable one.
  if (!read || !copyToBuffer(source, image, true)) {
    wxString text = wxString::Format("Failure to load %s.\nImage format not supported.",
                                     displayName(path));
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
  wxImage source;
  {
    wxLogNull quiet;  // one failure, one message: ours below
    source = wxImage(pixmap);
  }
  if (!source.IsOk()) {
    wxLogError("%s", "Failure to convert XPM to GLImage.");
    return;
  }
  // Pixmaps carry a mask colour or nothing, never an alpha plane. The buffer
  // now holds a real picture, no longer a failed load's placeholder.
  if (copyToBuffer(source, image, false)) image->flags &= ~image_load_failed;
}

bool wxSaveImage(unsigned char* rgb, int w, int h, const char* path) {
  if (!rgb || !path || w <= 0 || h <= 0) return false;
  ensureHandlers();
  wxImageHandler* handler = handlerForExtension(path);
  if (!handler) {
    wxLogError("Can't save image to file '%s': unknown extension.", displayName(path));
    return false;
  }
  FILE* fp = std::fopen(path, "wb");
  if (!fp) {
    wxLogSysError("can't open file '%s'", displayName(path));
    return false;
  }
  // Only a regular file is removed after a failure, never a device or pipe
  // the path names.
  struct stat info;
  bool regular = fstat(fileno(fp), &info) == 0 && S_ISREG(info.st_mode);
  bool saved;
  {
    wxFFile file;
    file.Attach(fp, displayName(path));  // closes fp; the name is for messages
    wxFFileOutputStream out(file);
    // static_data: the image neither copies nor frees the caller's bytes.
    wxImage wrapper(w, h, rgb, true);
    // A failed write marks the stream; the close reports the last buffered one.
    saved = wrapper.SaveFile(out, handler->GetType()) && out.IsOk();
    saved = file.Close() && saved;
  }
  // A failed save leaves no file, not a partly written one.
  if (!saved && regular) std::remove(path);
  return saved;
}

void installImageLoader() {
  ensureHandlers();
  image_loader = wxLoadImage;
}
