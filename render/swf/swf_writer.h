// SWF movie writer: the clean-up curves and painted regions of every frame as
// solid-filled shapes of an uncompressed SWF (version 3) movie built in memory
// and written to a file in one piece.
// - Each visible curve becomes the closed outline of its variable width, each
//   region its outline polygon followed by its boundary curves; colours are the
//   curve's line colour and the region's fill colour (red, green, blue only).
// - Units: twips (1/20 of a scene unit); a scene point (x, y) becomes
//   (int(20 x), int(20 (H - y))), truncated toward zero, H the scene height
//   (the movie's y axis points down). Coordinates are clamped to
//   +-swf_max_coordinate twips.
// - Every shape has its own character id and is placed at depth = id, so later
//   shapes lie above earlier ones; ids run 1, 2, 3, ... through the whole movie
//   and are never reused. After each frame but the last its shapes are removed.
// - Integers are little-endian; bit fields are packed most significant bit
//   first, continuously through a record sequence, and padded to a byte only
//   after a RECT, a MATRIX and a shape's end record.
//
// Files: swf_writer.cpp (bits, tags, header, polygons), swf_convert.cpp (curve
// and region outlines, the size estimate, the conversion of a movie),
// swf_scene.cpp (the movie of the open scene, and the scene's writer hook).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/curves.h"

// Largest coordinate magnitude written, twips: keeps every RECT and move field
// within the 31 bits that a 5-bit bit count can announce.
constexpr int swf_max_coordinate = (1 << 30) - 1;
// Largest signed bit count of one straight edge's deltas (4-bit count + 2).
constexpr int swf_max_edge_bits = 17;
// Character ids and the frame count are 16-bit fields.
constexpr int swf_max_character_id = 65535;
constexpr int swf_max_frame_count = 65535;
// View scale handed to the polyline functions while converting, and at rest.
constexpr float swf_convert_sampling = 2.0f;
constexpr float swf_idle_sampling = 0.5f;

// Tag codes.
constexpr int swf_tag_end = 0;
constexpr int swf_tag_show_frame = 1;
constexpr int swf_tag_define_shape = 2;
constexpr int swf_tag_place_object = 4;
constexpr int swf_tag_remove_object = 5;
constexpr int swf_tag_set_background_color = 9;

// Shape bounds lie this many twips outside the polygon; outline width, twips.
constexpr int swf_bounds_margin = 10;
constexpr int swf_line_width = 20;

// addPolygon flags: which styles the shape's edges use.
constexpr unsigned swf_polygon_line = 0x1;  // line style 1 along the edges
constexpr unsigned swf_polygon_fill = 0x2;  // fill style 1 on the left of the edges

// Receives the drawable elements of one frame, back to front.
class SWFShapeSink {
public:
  virtual ~SWFShapeSink() = default;
  // A curve element that is neither hidden nor invalid.
  virtual void curve(BSpline* curve) = 0;
  // A valid region element; frame holds the curves that bound it.
  virtual void region(BSRegion* region, CurveSource* frame) = 0;
};

// What a movie is made of, and where its progress and errors are reported.
class SWFMovieSource {
public:
  virtual ~SWFMovieSource() = default;
  virtual int width() = 0;   // drawing area, scene units
  virtual int height() = 0;
  virtual double frameRate() = 0;
  virtual int frameCount() = 0;  // frames that play
  virtual std::string fileName() = 0;  // shown in the progress title
  // Moves to frame f (0 .. frameCount - 1) and hands every exported element of
  // it to sink, from the backmost to the frontmost.
  virtual void walkFrame(int f, SWFShapeSink* sink) = 0;
  // Progress dialog and message box; silent unless overridden.
  virtual void progressStart(const std::string& /*title*/, const std::string& /*message*/,
                             int /*maximum*/) {}
  virtual void progressUpdate(int /*value*/, const std::string& /*message*/) {}
  virtual void progressStop() {}
  virtual void showMessage(const std::string& /*title*/, const std::string& /*text*/) {}
};

class Scene;

class SWFConvert : public SWFShapeSink {
public:
  float sampling = swf_idle_sampling;  // view scale of the polylines
  std::vector<std::uint8_t> buffer;    // the movie; its size is the write position
  bool finished = false;               // a complete movie is in the buffer
  std::size_t fileLength = 0;          // bytes of the finished movie
  std::size_t capacity = 0;            // bytes reserved from the size estimate
  std::uint16_t lastId = 0;            // last character id given

  bool limitReached = false;           // the ids ran out during this conversion

  SWFConvert() = default;
  ~SWFConvert() = default;
  SWFConvert(const SWFConvert&) = delete;
  SWFConvert& operator=(const SWFConvert&) = delete;

  // ---- The movie (swf_convert.cpp) ------------------------------------------
  // Builds the whole movie of source; true and finished on success. Refused,
  // with nothing kept, a message box titled "Error" and false: a null source,
  // more frames than swf_max_frame_count, or more shapes than
  // swf_max_character_id ids can name.
  bool convertMovie(SWFMovieSource* source);
  // convertMovie of the scene's clean-up levels, frames 0 .. play length - 1
  // (swf_scene.cpp). The scene is left on the last frame.
  bool convertScene(Scene* scene);
  // Writes the finished movie to path in one write, through a temporary file
  // beside it renamed over path when complete. false, nothing written, before
  // a finished conversion; false when the file cannot be opened or fully
  // written (path then as it was), with *outError (when given) the system's
  // error number of the step that failed (0 before a finished conversion).
  bool writeFile(const char* path, int* outError = nullptr);
  // The movie's size ahead of writing, a reserve hint: 2n + 37 + 22 plus
  // 23 p + 68 for every curve written in every frame (elements and region
  // borders), p its polyline point count at the converting scale; region
  // outlines are not counted.
  std::size_t estimateSize(SWFMovieSource* source);

  // Outline of the curve's variable width as one filled polygon in its line
  // colour; the new id, 0 when the polyline has fewer than 2 points or no id
  // is left. h is the scene height.
  int addSceneCurvePolygon(BSpline* curve, double h);
  // The region's outline polygon in its fill colour, then each of its boundary
  // curves in frame that is neither hidden nor invalid; the outline's id, 0
  // when the outline has fewer than 2 points or no id is left.
  int addSceneRegion(BSRegion* region, CurveSource* frame, double h);

  // SWFShapeSink: the two writers above at the scene height being converted.
  void curve(BSpline* curve) override;
  void region(BSRegion* region, CurveSource* frame) override;

  // ---- Building blocks (swf_writer.cpp) -------------------------------------
  // Bits of a record being packed: pendingCount (0..7) bits of pendingByte wait.
  void writeUBits(std::uint32_t value, int bitCount, int& pendingCount,
                  std::uint8_t& pendingByte);
  void writeSBits(std::int32_t value, int bitCount, int& pendingCount,
                  std::uint8_t& pendingByte);
  // Completes a partly filled byte with zero bits.
  void flushBits(int& pendingCount, std::uint8_t& pendingByte);
  // Signed bit count of v: 1 for 0; else the binary digits of v (v > 0) or of
  // -v - 1 (v < 0), plus the sign bit.
  static int getMaxSBits(std::int64_t v);

  void writeU8(std::uint8_t v);
  void writeU16(std::uint16_t v);
  void writeU32(std::uint32_t v);
  void replaceU16(std::size_t at, std::uint16_t v);
  void replaceU32(std::size_t at, std::uint32_t v);

  // RECT of four coordinates (clamped), padded to a byte.
  void swfRect(std::int64_t xMin, std::int64_t xMax, std::int64_t yMin, std::int64_t yMax);
  // A tag header: short form below 63 bytes of body, else long.
  void swfTag(int code, std::size_t length);
  // Rewrites the header written at position at with a new length, in the form
  // it was written (longForm: u16 then u32).
  void swfReplaceTag(int code, std::size_t length, std::size_t at, bool longForm);
  // Signature, version, file length, frame RECT (0, 20 w, 0, 20 h), rate
  // (8.8 fixed, fraction 0) and frame count.
  void addHeader(int version, std::uint32_t length, int w, int h, std::uint8_t rate,
                 std::uint16_t frameCount);
  void setBGColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  void showFrame();
  void endMovie();
  void removeShape(std::uint16_t id);
  // DefineShape of the closed polygon x[i], y[i] (twips, count points) with
  // the bounds given, then its PlaceObject at depth = id. The fill colour is
  // fill style 1 (used as fill style 0 when flags have swf_polygon_fill), the
  // line colour line style 1 of width lineWidth (used when flags have
  // swf_polygon_line). The new id; 0 and nothing written for fewer than 2
  // points, or when no id is left (limitReached is then set).
  int addPolygon(const std::int32_t* x, const std::int32_t* y, int count, std::int32_t xMin,
                 std::int32_t xMax, std::int32_t yMin, std::int32_t yMax, const Color& fill,
                 const Color& line, int lineWidth, unsigned flags);

  std::size_t writePosition() const { return buffer.size(); }

private:
  // Straight edge record(s) of (dx, dy), split in halves until each part fits
  // swf_max_edge_bits.
  void writeEdge(std::int64_t dx, std::int64_t dy, int& pendingCount, std::uint8_t& pendingByte);
  // addPolygon of a closed polygon in one colour, filled, no outline, with
  // its bounds widened by swf_bounds_margin.
  int addFilledPolygon(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
                       const Color& colour);
  double sceneHeight_ = 0.0;  // H of the conversion in progress, scene units
};

// Twips of a scene coordinate, truncated toward zero and clamped to
// +-swf_max_coordinate (NaN gives 0).
std::int32_t swfTwips(double sceneUnits);

// ---- The scene's movie (swf_scene.cpp) ---------------------------------------
// Shows a message box; installed by the application. Null: messages go to
// standard output only.
using SWFMessageBox = void (*)(const char* title, const char* text);
extern SWFMessageBox swf_message_box;

// Converts the scene and writes path; 1 when the movie was written, else 0
// with *outError (when given) the system's error number of the failed write,
// 0 when the conversion refused the movie.
int writeSceneSWF(Scene* scene, const char* path, int* outError = nullptr);
// Makes writeSceneSWF the scene's SWF writer (Scene::saveSWF).
void installSWFWriter();
