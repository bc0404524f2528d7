// Picture transfer between files, the toolkit's images and GLImage buffers,
// built on wxImage (every standard image handler).
// - Files are read in the formats below, recognised by content;
//   buffers come out bottom row first, RGBA. GIF and PNM are decoded by
//   checking readers of our own (gif_reader.h, pnm_reader.h); PNG, BMP, JPEG,
//   PCX, TGA, TIFF, ICO and CUR files reach the toolkit's decoders only after
//   their headers passed the checks of picture_header.h. Other formats are
//   refused. A damaged file of any format is refused, never a crash.
// - Alpha: the file's alpha channel; else 0 for pixels of the mask colour and
//   255 for the rest; else 255.
// - Saving takes an RGB buffer, top row first, and picks the format from the
//   file name's extension (.png, .bmp, .jpg, .pcx, .pnm).
// Paths are used as their exact bytes, whatever the file-system encoding.
// Failures are reported through the toolkit's error log.
#pragma once

#include "model/image_buffer.h"

// Reads the picture at path into image. 1 on success: pixels set, name = path,
// image_load_failed and image_failure_told cleared. 0 on failure: leaves the
// zero 4 x 4 placeholder and image_load_failed, keeps the name, and unless
// image_failure_told was set tells the user (tellPictureFailure, else the
// toolkit's log) "Failure to load <path>.\n<why>", where why is the system's
// reason when the file could not be opened or read ("No such file or
// directory."); "The file is empty."; the file or the picture its header
// declares is too large, with the limit ("The picture is too large (30000 x
// 30000 pixels; the limit is 268435456 pixels, 16384 x 16384)."); the picture
// is damaged, in our checks' words or the decoder's ("The picture is damaged
// (IHDR: CRC error)."); and "Image format not supported." when no reader
// recognises the file. image_failure_told is then set.
// pre: image not null.
int wxLoadImage(GLImage* image, const char* path);
// Converts the program's pixmap (XPM) data; nothing when either is null. Data
// the toolkit cannot read logs "Failure to convert XPM to GLImage." and leaves
// the buffer as it was. The name is not changed.
void wxXPMToGLImage(const char* const* pixmap, GLImage* image);
// Writes w x h RGB pixels (3 bytes each, top row first, rows of exactly w
// pixels) to path, in the format its extension names (any case); the caller
// keeps the bytes. The picture goes to a temporary file beside path, renamed
// over path only when complete (a device or pipe the path names is written in
// place). true when the file was written; on failure the errors are logged,
// no temporary file is left and path is as it was, and *outError (when given)
// is the system's error number of the step that failed (0 when the failure
// was not the system's: no handler, or the encoder refused).
bool wxSaveImage(unsigned char* rgb, int w, int h, const char* path, int* outError = nullptr);
// Registers every standard image handler (once) and makes wxLoadImage the
// model's image_loader.
void installImageLoader();
