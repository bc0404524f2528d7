// Names, numbered file names, colours for ids and elevations, the colour
// picker's palette image, a PGM/PPM writer and the small 8-bit raster-mask
// routines behind the box selection of painted regions.
// Rasters are one byte per pixel, row after row: pixel (x, y) at x + width y.
#pragma once

#include <cstdio>
#include <string>

#include "values.h"

// In place: every character that is not an ASCII letter or digit becomes '_'
// (stored names never hold whitespace), resp. a blank (display form).
void fixName(char* name);
void revertName(char* name);
// Cuts ext off the end of name when name ends with it, ignoring case.
void removeExtension(char* name, const char* ext);
// Index of the last character '0'..'9', -1 when there is none.
int getRightMostDigitIndex(const std::string& name);
// name with the decimal number ending at pos increased by one: a '9' becomes
// '0' and the carry moves left; a carry out of the number's first digit puts a
// '1' in front of it ("a9" -> "a10"). name unchanged when pos is outside the
// string or no digit stands at pos (pos = -1 from getRightMostDigitIndex).
std::string incrementFileName(int pos, const std::string& name);

// A distinct colour per id; ids below 0 (not yet placed) as id 0.
void getColorFromID(int id, unsigned char* r, unsigned char* g, unsigned char* b);
// Entry int(d x 511) of the blue-magenta-red ramp; outside 0..1 the nearest
// end with a "DBG8001"/"DBG8002" line (NaN as below 0).
void getElevationColor(double d, unsigned char* r, unsigned char* g, unsigned char* b);
// New RGB image (19 cell x 12 cell pixels, rows from the top); the caller owns it (delete[]).
unsigned char* getNewColorPalette(int* width, int* height, int cell);
// Types 2, 3 (text) and 5, 6 (raw); 1 on success, 0 on failure. The type is
// checked before the file is opened; every write and the close are checked,
// and a regular file that could not be written whole is removed.
int savePPM(unsigned char* data, int width, int height, int type, const char* path);
// The same image written to an open file, for a caller that chooses the file
// (an export writes a temporary file and renames it); false for another type,
// nothing to write or a failed write. The file is left open.
bool writePPM(FILE* file, const unsigned char* data, int width, int height, int type);

void drawFilledBox(int x0, int y0, int x1, int y1, unsigned char* raster, int width, int height,
                   unsigned value);
int drawLineCheckMask(unsigned char* raster, int width, int height, unsigned char draw,
                      unsigned char mask, int x0, int y0, int x1, int y1);
void floodFill(int x, int y, unsigned char* raster, int width, int height, unsigned char value);
// 1 when the closed polygon's edges meet a mask pixel or mask pixels are left
// after the outside is flooded from (0, 0); 0 for fewer than one point.
int polyIsMasked(unsigned char* raster, int width, int height, unsigned char draw,
                 unsigned char mask, SimplePoint3D* points, int count, int offX, int offY);
