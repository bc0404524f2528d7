// wxImage-backed picture loading, pixmap conversion and saving for GLImage.
// - A toolkit image is RGB, top row first, with an optional alpha plane or mask
//   colour; source row y becomes buffer row h - 1 - y.
// - Files are opened here, on the path's exact bytes, and read whole into
//   memory: a name that is not valid in the file-system encoding would be
//   converted, and the toolkit would then read or write a different file.
// - Pictures are told apart by content. GIF and PNM go to readers of ours
//   that check every field. PNG, BMP, JPEG, PCX, TGA, TIFF, ICO and CUR go to
//   the toolkit's decoders, in the order the toolkit itself tries them, each
//   only after its header passed the checks of picture_header.h (sizes within
//   the buffer limit, fields the decoder trusts). The toolkit's other
//   decoders are never given a file.
// - The toolkit's own messages during a load or pixmap conversion are
//   silenced: a failure logs exactly one line of ours. During a load the
//   first error a decoder logs is kept as its words for why a damaged
//   picture failed (libpng's "IHDR: CRC error").
// - Why a picture failed, checked before anything is decoded where it can
//   be: the file is empty, too large to read, declares more pixels than a
//   buffer may hold (the header's size against the limit), or is damaged
//   (our checks' words, else the decoder's); no reader recognises it.
#include "render/images.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

#include "model/io/atomic_file.h"
#include "model/io/regular_file.h"
#include "render/images/gif_reader.h"
#include "render/images/picture_header.h"
#include "render/images/pnm_reader.h"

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

// Largest picture file read: twice the buffer limit leaves room for any
// uncompressed layout of a picture that fits.
constexpr std::uint64_t max_picture_file_bytes = 2 * max_image_bytes;

// libpng's PNG_FILTER_NONE, the value the toolkit's PNG filter option takes.
constexpr int png_filter_none = 0x08;

// Megabytes (2^20 bytes), rounded up, for messages.
std::uint64_t megabytes(std::uint64_t bytes) { return (bytes + (1u << 20) - 1) >> 20; }

// The whole file at path; false when it is not a regular file (a FIFO, a
// device, a folder), cannot be read whole, or is larger than a picture can be.
// The size is checked before anything is read. *whyNot: the system's reason
// when the file could not be opened or read, ours when it is too large.
bool readWholeFile(const char* path, std::vector<unsigned char>* out, std::string* whyNot) {
  long long size = 0;
  FILE* fp = openRegularFile(path, &size, whyNot);
  if (!fp) return false;
  bool ok = size >= 0 && static_cast<std::uint64_t>(size) <= max_picture_file_bytes;
  if (!ok && size >= 0)
    *whyNot = "The file is too large for a picture (" +
              std::to_string(megabytes(static_cast<std::uint64_t>(size))) + " MB; the limit is " +
              std::to_string(megabytes(max_picture_file_bytes)) + " MB)";
  if (ok) {
    out->resize(static_cast<size_t>(size));
    // Only the bytes the file had when opened: one that grows meanwhile is
    // read no further, one that shrinks is refused.
    errno = 0;
    ok = std::fread(out->data(), 1, out->size(), fp) == out->size() && !std::ferror(fp);
    if (!ok && errno != 0) *whyNot = std::strerror(errno);
  }
  std::fclose(fp);
  return ok;
}

// The header check for the toolkit decoder of type; *known false for the
// decoders this loader never hands a file to: GIF and PNM are read by our own
// code, and the IFF, animated-cursor and XPM file decoders crash or read past
// their buffers on damaged files (XPM data of the program itself is converted
// by wxXPMToGLImage, from memory).
PictureVerdict toolkitVerdict(wxBitmapType type, const std::vector<unsigned char>& bytes,
                              bool* known) {
  *known = true;
  PictureFormat format;
  switch (type) {
    case wxBITMAP_TYPE_PNG: format = PictureFormat::png; break;
    case wxBITMAP_TYPE_BMP: format = PictureFormat::bmp; break;
    case wxBITMAP_TYPE_JPEG: format = PictureFormat::jpeg; break;
    case wxBITMAP_TYPE_PCX: format = PictureFormat::pcx; break;
    case wxBITMAP_TYPE_TGA: format = PictureFormat::tga; break;
    case wxBITMAP_TYPE_TIFF: format = PictureFormat::tiff; break;
    case wxBITMAP_TYPE_ICO: format = PictureFormat::ico; break;
    case wxBITMAP_TYPE_CUR: format = PictureFormat::cur; break;
    default: *known = false; return PictureVerdict{};
  }
  return checkPictureHeader(format, bytes.data(), bytes.size());
}

// The reason for a picture a check refused: too large with the limit, or
// damaged with what is wrong.
std::string verdictText(const PictureVerdict& verdict) {
  if (verdict.result == PictureVerdict::Result::too_large) {
    // Rows are padded to 4 pixels of 4 bytes; the limit as pixels, and as
    // the square picture that reaches it.
    const std::uint64_t limit = max_image_bytes / 4;
    const auto side = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(limit)));
    return "The picture is too large (" + std::to_string(verdict.width) + " x " +
           std::to_string(verdict.height) + " pixels; the limit is " + std::to_string(limit) +
           " pixels, " + std::to_string(side) + " x " + std::to_string(side) + ")";
  }
  std::string what = verdict.damage ? verdict.damage : "";
  while (!what.empty() && (what.back() == '.' || what.back() == ' ')) what.pop_back();
  return what.empty() ? "The picture is damaged" : "The picture is damaged (" + what + ")";
}

// Keeps what the toolkit's decoders log while it is the active target; no
// message reaches the user. The previous target and setting come back after.
class DecoderWords : public wxLog {
public:
  struct Record {
    wxLogLevel level;
    std::string text;
  };
  std::vector<Record> records;

  // What the decoder of type said about its failure: the first error, which
  // most decoders word themselves (libtiff's through the handler). libpng's
  // messages reach the log as warnings, its fatal one just before the
  // handler's own error ("Couldn't load a PNG image ..."): that warning.
  std::string wordsOf(wxBitmapType type) const {
    for (size_t i = 0; i < records.size(); i++) {
      if (records[i].level > wxLOG_Error) continue;
      if (type == wxBITMAP_TYPE_PNG && i > 0 && records[i - 1].level == wxLOG_Warning)
        return records[i - 1].text;
      return records[i].text;
    }
    return std::string();
  }

  DecoderWords()
      : previous_(wxLog::SetActiveTarget(this)), wasEnabled_(wxLog::EnableLogging(true)) {}
  ~DecoderWords() override {
    wxLog::EnableLogging(wasEnabled_);
    wxLog::SetActiveTarget(previous_);
  }
  DecoderWords(const DecoderWords&) = delete;
  DecoderWords& operator=(const DecoderWords&) = delete;

protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) records.push_back(Record{level, msg.utf8_string()});
  }

private:
  wxLog* previous_;
  bool wasEnabled_;
};

// Decodes the first picture of the bytes through the toolkit: every decoder
// that recognises the content and whose header check passes is tried in
// turn, as the toolkit does for a format to be found. On failure *whyNot is
// the reason of the first decoder that recognised the content (its header
// check's verdict, else its own words), empty when none did. Toolkit
// messages go to words, not to the user.
bool decodeWithToolkit(const std::vector<unsigned char>& bytes, wxImage* out, DecoderWords* words,
                       std::string* whyNot) {
  wxMemoryInputStream in(bytes.data(), bytes.size());
  for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node;
       node = node->GetNext()) {
    auto* handler = static_cast<wxImageHandler*>(node->GetData());
    if (!handler->CanRead(in)) continue;
    bool known = false;
    PictureVerdict verdict = toolkitVerdict(handler->GetType(), bytes, &known);
    if (!known) continue;
    if (!verdict.fits()) {
      if (whyNot->empty()) *whyNot = verdictText(verdict);
      continue;
    }
    words->records.clear();
    if (out->LoadFile(in, handler->GetType(), 0) && out->IsOk()) return true;
    in.SeekI(0);
    if (whyNot->empty()) {
      const std::string said = words->wordsOf(handler->GetType());
      PictureVerdict damaged;
      damaged.result = PictureVerdict::Result::damaged;
      damaged.damage = said.c_str();
      *whyNot = verdictText(damaged);
    }
  }
  return false;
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

// The reason for a picture whose size passed the checks but whose buffer
// could not be had.
std::string noMemoryText(std::int64_t w, std::int64_t h) {
  return "Not enough memory for the picture (" + std::to_string(w) + " x " + std::to_string(h) +
         " pixels)";
}

// The outcome of one of our own readers: the verdict's reason, or no memory
// when the verdict found nothing wrong.
bool ownReaderResult(bool read, const PictureVerdict& verdict, std::string* whyNot) {
  if (!read) *whyNot = verdict.fits() ? "Not enough memory for the picture" : verdictText(verdict);
  return read;
}

// Reads the picture file at path into image; false when it cannot be read,
// with *whyNot why: the system's reason when the file itself could not be
// opened or read, else ours (empty file, too large, damaged, no memory);
// empty when it is there but no reader recognises it.
bool readPicture(const char* path, GLImage* image, std::string* whyNot) {
  std::vector<unsigned char> bytes;
  if (!readWholeFile(path, &bytes, whyNot)) return false;
  if (bytes.empty()) {
    *whyNot = "The file is empty";
    return false;
  }
  PictureVerdict verdict;
  if (looksLikeGif(bytes.data(), bytes.size()))
    return ownReaderResult(readGif(bytes.data(), bytes.size(), image, &verdict), verdict, whyNot);
  if (looksLikePnm(bytes.data(), bytes.size()))
    return ownReaderResult(readPnm(bytes.data(), bytes.size(), image, &verdict), verdict, whyNot);
  std::vector<unsigned char> padded;
  if (withFullBmpColourTable(bytes.data(), bytes.size(), &padded)) bytes.swap(padded);
  wxImage source;
  {
    DecoderWords words;  // one failure, one message: the caller's
    ensureHandlers();
    if (!decodeWithToolkit(bytes, &source, &words, whyNot)) return false;
  }
  if (copyToBuffer(source, image, true)) return true;
  *whyNot = noMemoryText(source.GetWidth(), source.GetHeight());
  return false;
}

// The text of a picture that could not be read: the file's name, then why
// (readPicture's reason), "Image format not supported." when no reader
// recognises the file.
wxString failureText(const char* path, std::string reason) {
  if (reason.empty()) reason = "Image format not supported";
  reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  if (reason.back() != '.') reason += '.';
  return wxString::Format("Failure to load %s.\n%s", displayName(path),
                          wxString::FromUTF8(reason.c_str()));
}

// An output stream over the open file that keeps the system's error number
// of its first failed write: the toolkit's own file stream logs the failure
// first, and logging may change errno before the caller can read it.
class ReasonKeepingStream : public wxOutputStream {
public:
  explicit ReasonKeepingStream(FILE* file) : file_(file) {}
  int error = 0;  // 0 while every write succeeded

protected:
  size_t OnSysWrite(const void* buffer, size_t size) override {
    errno = 0;
    const size_t written = std::fwrite(buffer, 1, size, file_);
    if (written < size) {
      if (!error) error = errno ? errno : EIO;
      m_lasterror = wxSTREAM_WRITE_ERROR;
    }
    return written;
  }
  wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override {
    const int whence = mode == wxFromStart ? SEEK_SET : mode == wxFromEnd ? SEEK_END : SEEK_CUR;
    return fseeko(file_, pos, whence) == 0 ? OnSysTell() : wxInvalidOffset;
  }
  wxFileOffset OnSysTell() const override { return ftello(file_); }

private:
  FILE* file_;  // not owned
};

}  // namespace

int wxLoadImage(GLImage* image, const char* path) {
  if (!image) return 0;
  std::string whyNot;
  if (!path || !readPicture(path, image, &whyNot)) {
    // Once per picture: a re-read of one the user was told about stays quiet
    // until it loads again.
    if (!(image->flags & image_failure_told)) {
      wxString text = failureText(path, whyNot);
      if (!tellPictureFailure(std::string(text.utf8_str()))) wxLogError("%s", text);
    }
    image->setLoadFailed();
    image->flags |= image_failure_told;
    return 0;
  }
  image->name = path;
  image->flags &= ~(image_load_failed | image_failure_told);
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

bool wxSaveImage(unsigned char* rgb, int w, int h, const char* path, int* outError) {
  if (outError) *outError = 0;
  if (!rgb || !path || w <= 0 || h <= 0) return false;
  ensureHandlers();
  wxImageHandler* handler = handlerForExtension(path);
  if (!handler) {
    wxLogError("Can't save image to file '%s': unknown extension.", displayName(path));
    return false;
  }
  // Written to a temporary file beside path and renamed over it only when
  // complete (a device or pipe the path names is written in place): a failed
  // or killed save never leaves a cut-off picture under the name.
  AtomicFile target(path, false);
  FILE* fp = target.file();
  if (!fp) {
    if (outError) *outError = target.error();
    wxLogSysError("can't open file '%s'", displayName(path));
    return false;
  }
  bool saved;
  int writeError = 0;
  {
    // The file stays the AtomicFile's: closed by its commit or abandon below.
    ReasonKeepingStream out(fp);
    // static_data: the image neither copies nor frees the caller's bytes.
    wxImage wrapper(w, h, rgb, true);
    // Fastest deflate level and no row filters: exported sequences write many
    // large frames, and libpng's default adaptive filtering and level made
    // encoding the largest share of an export (files grow instead).
    wrapper.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
    wrapper.SetOption(wxIMAGE_OPTION_PNG_FILTER, png_filter_none);
    // A failed write marks the stream.
    saved = wrapper.SaveFile(out, handler->GetType()) && out.IsOk();
    writeError = out.error;
  }
  // A full disk may report the last buffered write only here.
  if (saved && !target.commit()) {
    writeError = target.error();
    wxLogSysError("can't write file '%s'", displayName(path));
    saved = false;
  }
  if (outError && !saved) *outError = writeError;
  return saved;  // an uncommitted file is removed with its temporary name
}

void installImageLoader() {
  ensureHandlers();
  image_loader = wxLoadImage;
}
