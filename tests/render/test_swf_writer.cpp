// The SWF writer, checked byte for byte where the format is fixed and
// otherwise through an independent parser (python3-yaswfp): header, tag order,
// ids and depths, colours and the decoded outline of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "render/export.h"
#include "support/swf_decoder.h"
#include "support/temp_folder.h"

namespace {

// Curves that regions look up by slot; owns them.
class CurveSet : public CurveSource {
public:
  BSpline* add(BSpline* c) {
    c->id = static_cast<int>(curves_.size());
    curves_.emplace_back(c);
    return c;
  }
  BSpline* getCurve(int slot) override {
    return slot >= 0 && slot < static_cast<int>(curves_.size()) ? curves_[slot].get() : nullptr;
  }

private:
  std::vector<std::unique_ptr<BSpline>> curves_;
};

struct Element {
  BSpline* curve = nullptr;
  BSRegion* region = nullptr;
  CurveSource* frame = nullptr;
};

// A movie whose frames are lists of elements, back to front; records what it
// is asked to report.
class ListedMovie : public SWFMovieSource {
public:
  int w = 2048, h = 1234;
  double fps = 24.0;
  int frames = -1;  // frame count; -1: the number of element lists
  std::vector<std::vector<Element>> elements;
  std::vector<std::string> reports;

  int width() override { return w; }
  int height() override { return h; }
  double frameRate() override { return fps; }
  int frameCount() override { return frames >= 0 ? frames : static_cast<int>(elements.size()); }
  std::string fileName() override { return "walk.zvs"; }
  void walkFrame(int f, SWFShapeSink* sink) override {
    if (f < 0 || f >= static_cast<int>(elements.size())) return;
    for (const Element& e : elements[f]) {
      if (e.curve) sink->curve(e.curve);
      if (e.region) sink->region(e.region, e.frame);
    }
  }
  void progressStart(const std::string& title, const std::string& message, int max) override {
    reports.push_back("start " + title + " | " + message + " | " + std::to_string(max));
  }
  void progressUpdate(int value, const std::string& message) override {
    reports.push_back("update " + std::to_string(value) + " " + message);
  }
  void progressStop() override { reports.push_back("stop"); }
  void showMessage(const std::string& title, const std::string& text) override {
    reports.push_back("box " + title + ": " + text);
  }
};

std::unique_ptr<BSRegion> own(BSRegion* r) { return std::unique_ptr<BSRegion>(r); }

// A straight curve of constant width in one colour.
BSpline* line(double x0, double y0, double x1, double y1, double width, Color colour) {
  BSpline* c = new BSpline();
  c->makeLine(x0, y0, x1, y1);
  for (int i = 0; i < c->numKnots - 2; i++) c->points[i].width = width;
  c->lineColor = colour;
  return c;
}

// A region bounded by the closed chain of straight curves through corners,
// which are added to set.
BSRegion* polygonRegion(CurveSet& set, const std::vector<std::pair<double, double>>& corners,
                        Color fill, Color border) {
  BSRegion* r = new BSRegion(0, 0, 0, fill.red, fill.green, fill.blue, fill.alpha);
  for (size_t i = 0; i < corners.size(); i++) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % corners.size()];
    r->addCurve(set.add(line(a.first, a.second, b.first, b.second, 2.0, border))->id);
  }
  return r;
}

std::string readBytes(const std::string& path) { return swfdecode::readText(path); }

std::vector<unsigned char> bytesOf(const std::string& s) {
  return std::vector<unsigned char>(s.begin(), s.end());
}

const Color red(200, 30, 40, 255), green(20, 180, 60, 128), blue(10, 20, 230, 255),
    black(0, 0, 0, 255);

// Largest coordinate a movie holds: RECT and move fields stay within 31 bits.
constexpr long max_twips = (1L << 30) - 1;

long twipsX(double x) { return static_cast<long>(x * 20); }
long twipsY(double y, double h) { return static_cast<long>((h - y) * 20); }

// Every shape is one closed polygon drawn by one style change and straight
// edges, filled with fill style 0 and no outline, inside its bounds (+-10).
void expectWellFormed(const swfdecode::Shape& s) {
  SCOPED_TRACE("shape " + std::to_string(s.id));
  EXPECT_EQ(s.fillCount, 1);
  EXPECT_EQ(s.fillType, 0);
  EXPECT_EQ(s.lineCount, 1);
  EXPECT_EQ(s.lineWidth, 20);
  EXPECT_EQ(std::vector<int>(s.fill, s.fill + 3), std::vector<int>(s.line, s.line + 3));
  EXPECT_EQ(s.fillStyle0, 1);
  EXPECT_EQ(s.fillStyle1, 0);
  EXPECT_EQ(s.lineStyle, 0);
  EXPECT_EQ(s.styleChanges, 1);
  EXPECT_EQ(s.curvedEdges, 0);
  EXPECT_LE(s.maxEdgeBits, 17);
  ASSERT_GE(s.points.size(), 2u);
  EXPECT_EQ(s.edges + 1, static_cast<int>(s.points.size()));
  EXPECT_EQ(s.points.front(), s.points.back());
  long x0 = s.points[0].first, x1 = x0, y0 = s.points[0].second, y1 = y0;
  for (const auto& p : s.points) {
    x0 = std::min(x0, p.first);
    x1 = std::max(x1, p.first);
    y0 = std::min(y0, p.second);
    y1 = std::max(y1, p.second);
  }
  auto widened = [](long v) { return std::clamp(v, -max_twips, max_twips); };
  EXPECT_EQ(s.bounds[0], widened(x0 - 10));
  EXPECT_EQ(s.bounds[1], widened(x1 + 10));
  EXPECT_EQ(s.bounds[2], widened(y0 - 10));
  EXPECT_EQ(s.bounds[3], widened(y1 + 10));
}

// Tags as short words: S<id> DefineShape, P<id> PlaceObject, R<id>
// RemoveObject, F ShowFrame, B background.
std::string tagWords(const swfdecode::Movie& m) {
  std::string out;
  for (const swfdecode::Tag& t : m.tags) {
    if (!out.empty()) out += ' ';
    if (t.kind == "DefineShape") out += "S" + std::to_string(t.id);
    else if (t.kind == "PlaceObject") out += "P" + std::to_string(t.id);
    else if (t.kind == "RemoveObject") out += "R" + std::to_string(t.id);
    else if (t.kind == "ShowFrame") out += "F";
    else if (t.kind == "SetBackgroundColor") out += "B";
    else out += t.kind;
  }
  return out;
}

class SWFWriterTest : public testing::Test {
protected:
  TempFolder folder;
  std::string path = folder.file("movie.swf");

  // Converts and writes the movie; decodes the file.
  swfdecode::Movie convertAndDecode(ListedMovie& movie) {
    SWFConvert writer;
    EXPECT_TRUE(writer.convertMovie(&movie));
    EXPECT_TRUE(writer.writeFile(path.c_str()));
    return swfdecode::decode(folder, path);
  }
};

TEST_F(SWFWriterTest, EmptyMovieIsExactBytes) {
  // 2048 x 1234 scene, three frames, nothing to export: header, frame RECT of
  // 17-bit fields, white background, three ShowFrames, End.
  const std::vector<unsigned char> expected = {
      'F', 'W', 'S', 3, 35, 0, 0, 0,                               // signature, version, length
      0x88, 0x00, 0x01, 0x40, 0x00, 0x00, 0x00, 0x30, 0x34, 0x00,  // 0, 40960, 0, 24680 twips
      0x00, 24, 3, 0,                                              // 24 fps, 3 frames
      0x43, 0x02, 255, 255, 255,                                   // SetBackgroundColor
      0x40, 0x00, 0x40, 0x00, 0x40, 0x00,                          // ShowFrame x 3
      0x00, 0x00};                                                 // End
  for (double fps : {24.0, 24.5}) {
    SCOPED_TRACE(fps);
    ListedMovie movie;
    movie.fps = fps;
    movie.elements.resize(3);
    SWFConvert writer;
    ASSERT_TRUE(writer.convertMovie(&movie));
    ASSERT_TRUE(writer.writeFile(path.c_str()));
    EXPECT_EQ(bytesOf(readBytes(path)), expected);

    swfdecode::Movie m = swfdecode::decode(folder, path);
    ASSERT_TRUE(m.ok) << m.errors;
    EXPECT_EQ(m.fileLength, m.fileSize);
    EXPECT_EQ(tagWords(m), "B F F F");
  }
}

TEST_F(SWFWriterTest, FrameRateByteIsClampedAndBadRatesPlayAtEight) {
  struct Case {
    double fps;
    int rateByte;
  } cases[] = {{24.0, 24}, {24.9, 24}, {0.5, 1}, {300.0, 255}, {0.0, 8}, {-5.0, 8},
               {std::numeric_limits<double>::quiet_NaN(), 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    ListedMovie movie;
    movie.fps = c.fps;
    movie.elements.resize(1);
    SWFConvert writer;
    ASSERT_TRUE(writer.convertMovie(&movie));
    ASSERT_GE(writer.buffer.size(), 20u);
    EXPECT_EQ(writer.buffer[18], 0);  // fraction byte
    EXPECT_EQ(writer.buffer[19], c.rateByte);
  }
}

// Three frames of a moving line over a square region, with hidden and invalid
// elements that must not appear.
TEST_F(SWFWriterTest, MovieOfCurvesAndRegionsDecodesToItsShapes) {
  CurveSet frame0, frame1;
  const std::vector<std::pair<double, double>> square = {{500, 500}, {700, 500}, {700, 700},
                                                         {500, 700}};
  auto region0 = own(polygonRegion(frame0, square, green, blue));
  auto region1 = own(polygonRegion(frame1, square, green, blue));
  frame1.getCurve(2)->flags |= flag_hidden;  // drawn in the outline, not as a curve
  std::unique_ptr<BSpline> moving[3], second(line(100, 900, 400, 1000, 4.0, black));
  for (int f = 0; f < 3; f++) moving[f].reset(line(100 + 50 * f, 200, 300 + 50 * f, 200, 10.0, red));
  std::unique_ptr<BSpline> hidden(line(10, 10, 90, 90, 3.0, black)),
      invalid(line(20, 10, 90, 80, 3.0, black));
  hidden->flags |= flag_hidden;
  invalid->flags |= flag_invalid;
  auto invalidRegion = own(polygonRegion(frame1, {{0, 0}, {50, 0}, {0, 50}}, red, red));
  invalidRegion->flags |= flag_invalid;

  ListedMovie movie;
  movie.elements = {
      {{nullptr, region0.get(), &frame0}, {moving[0].get()}},
      {{hidden.get()}, {invalid.get()}, {nullptr, invalidRegion.get(), &frame1},
       {nullptr, region1.get(), &frame1}, {moving[1].get()}},
      {{moving[2].get()}, {second.get()}}};
  swfdecode::Movie m = convertAndDecode(movie);
  ASSERT_TRUE(m.ok) << m.errors;

  EXPECT_EQ(m.signature, "FWS");
  EXPECT_EQ(m.version, 3);
  EXPECT_EQ(m.fileLength, m.fileSize);
  EXPECT_EQ(std::vector<long>(m.frame, m.frame + 4), (std::vector<long>{0, 40960, 0, 24680}));
  EXPECT_EQ(m.rate, 24 * 256);
  EXPECT_EQ(m.frameCount, 3);
  // Region 1 with its four border curves 2..5, the line 6; region 7 with the
  // three borders left visible, the line 11; lines 12 and 13. Each frame's
  // shapes are removed before the next, none after the last.
  EXPECT_EQ(tagWords(m),
            "B S1 P1 S2 P2 S3 P3 S4 P4 S5 P5 S6 P6 F R1 R2 R3 R4 R5 R6 "
            "S7 P7 S8 P8 S9 P9 S10 P10 S11 P11 F R7 R8 R9 R10 R11 "
            "S12 P12 S13 P13 F");

  const std::vector<Color> colours = {green, blue, blue, blue, blue, red, green,
                                      blue,  blue, blue, red,  red,  black};
  ASSERT_EQ(m.shapes.size(), colours.size());
  for (size_t i = 0; i < m.shapes.size(); i++) {
    const swfdecode::Shape& s = m.shapes[i];
    EXPECT_EQ(s.id, static_cast<int>(i) + 1);
    expectWellFormed(s);
    EXPECT_EQ(std::vector<int>(s.fill, s.fill + 3),
              (std::vector<int>{colours[i].red, colours[i].green, colours[i].blue}))
        << "shape " << s.id;
  }
  for (const swfdecode::Tag& t : m.tags) {
    if (t.kind != "PlaceObject" && t.kind != "RemoveObject") continue;
    EXPECT_EQ(t.depth, t.id);
    if (t.kind == "PlaceObject") {
      EXPECT_EQ(t.length, 5);
      EXPECT_EQ(t.values, std::vector<int>{0});  // MATRIX without scale, rotation or move
    }
  }

  // The square region's outline spans its corners (y flipped).
  const swfdecode::Shape& fill = m.shapes[0];
  EXPECT_EQ(std::vector<int>(fill.bounds, fill.bounds + 4),
            (std::vector<int>{10000 - 10, 14000 + 10, 10680 - 10, 14680 + 10}));
  EXPECT_EQ(m.shapes[6].points, fill.points);  // the hidden border still bounds the fill

  // The moving line in its last frame, 10 wide: the start on the centre line,
  // the n polyline points 5 units to its right (below, y down in twips),
  // then back 5 units above it, and the start again.
  int n = 0;
  moving[2]->getSegPts(2.0, &n);
  const swfdecode::Shape& last = m.shapes[11];
  ASSERT_EQ(static_cast<int>(last.points.size()), 2 * n + 2);
  EXPECT_EQ(last.points.front(), std::make_pair(twipsX(200), twipsY(200, 1234)));
  for (int i = 1; i <= n; i++) EXPECT_EQ(last.points[i].second, twipsY(195, 1234)) << i;
  for (int i = n + 1; i <= 2 * n; i++) EXPECT_EQ(last.points[i].second, twipsY(205, 1234)) << i;
  EXPECT_EQ(last.points[1].first, twipsX(200));
  EXPECT_EQ(last.points[n].first, twipsX(400));
  EXPECT_EQ(last.points[n + 1].first, twipsX(400));
  EXPECT_EQ(last.points[2 * n].first, twipsX(200));
}

TEST_F(SWFWriterTest, LongEdgesAreSplitAndFarPointsClamped) {
  // A triangle region whose closing edge runs 5000 units (100000 twips, over
  // 17 signed bits) back to its start; a line across the whole 8000-unit
  // scene; a line far outside any coordinate a movie can hold.
  CurveSet frame;
  auto triangle = own(polygonRegion(frame, {{100, 100}, {5100, 100}, {5100, 1900}}, green, blue));
  // Only two borders: the outline closes itself with the long edge.
  triangle->curveIds.pop_back();
  std::unique_ptr<BSpline> across(line(50, 1000, 7950, 1000, 6.0, red)),
      far(line(1e12, 5, 1e12 + 10, 5, 2.0, black));
  ListedMovie movie;
  movie.w = 8000;
  movie.h = 2000;
  movie.elements = {{{nullptr, triangle.get(), &frame}, {across.get()}, {far.get()}}};
  swfdecode::Movie m = convertAndDecode(movie);
  ASSERT_TRUE(m.ok) << m.errors;
  ASSERT_EQ(m.shapes.size(), 5u);  // triangle, two borders, the line, the far line
  for (const swfdecode::Shape& s : m.shapes) expectWellFormed(s);

  // Every outline point of the triangle is a decoded point, in order; the
  // extra decoded points are the halves of the long edge.
  ASSERT_GT(triangle->updateSegPts(2.0, &frame, 0, 0), 2);
  std::vector<std::pair<long, long>> outline;
  for (const _Real3& p : triangle->relOutline)
    outline.emplace_back(static_cast<long>(p.x * 20), static_cast<long>((2000 - p.y) * 20));
  outline.push_back(outline.front());
  const auto& decoded = m.shapes[0].points;
  EXPECT_GT(decoded.size(), outline.size());
  size_t next = 0;
  for (const auto& p : decoded)
    if (next < outline.size() && p == outline[next]) next++;
  EXPECT_EQ(next, outline.size());
  EXPECT_EQ(m.shapes[0].maxEdgeBits, 17);

  const swfdecode::Shape& acrossShape = m.shapes[3];
  EXPECT_EQ(acrossShape.bounds[0], twipsX(50) - 10);
  EXPECT_EQ(acrossShape.bounds[1], twipsX(7950) + 10);
  EXPECT_EQ(m.shapes[4].points.front().first, max_twips);
}

TEST_F(SWFWriterTest, IdsRunToTheLastSixteenBitValueAndNoFurther) {
  // The same short line handed many times: every hand-over is a new shape.
  std::unique_ptr<BSpline> dash(line(10, 10, 12, 10, 1.0, red));
  auto movieOf = [&](int shapes) {
    ListedMovie movie;
    for (int left = shapes; left > 0; left -= 30000)
      movie.elements.emplace_back(std::min(left, 30000), Element{dash.get()});
    return movie;
  };

  ListedMovie full = movieOf(65535);
  SWFConvert writer;
  ASSERT_TRUE(writer.convertMovie(&full));
  EXPECT_EQ(writer.lastId, 65535);
  EXPECT_TRUE(writer.writeFile(path.c_str()));

  ListedMovie over = movieOf(65536);
  std::filesystem::remove(path);
  EXPECT_FALSE(writer.convertMovie(&over));
  EXPECT_FALSE(writer.finished);
  EXPECT_FALSE(writer.writeFile(path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(over.reports.back(), "box Error: Too many shapes for an SWF movie.");
}

TEST_F(SWFWriterTest, TheLastIdsDecodeAndNoneFollows) {
  // A movie built from the blocks with the ids near their end (decoding the
  // 65535 shapes of a whole converted movie takes the parser too long).
  SWFConvert writer;
  writer.addHeader(3, 0, 100, 100, 12, 1);
  writer.setBGColor(255, 255, 255);
  writer.lastId = 65533;
  const std::int32_t x[] = {0, 400, 400, 0}, y[] = {0, 0, 300, 0};
  const Color colours[] = {red, blue, green};
  int ids[3];
  for (int i = 0; i < 3; i++)
    ids[i] = writer.addPolygon(x, y, 4, -10, 410, -10, 310, colours[i], colours[i], 20,
                               swf_polygon_fill);
  EXPECT_EQ(ids[0], 65534);
  EXPECT_EQ(ids[1], 65535);
  EXPECT_EQ(ids[2], 0);
  EXPECT_TRUE(writer.limitReached);
  writer.showFrame();
  writer.endMovie();
  writer.replaceU32(4, static_cast<std::uint32_t>(writer.buffer.size()));
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(writer.buffer.data()),
              static_cast<std::streamsize>(writer.buffer.size()));
  }
  swfdecode::Movie m = swfdecode::decode(folder, path);
  ASSERT_TRUE(m.ok) << m.errors;
  EXPECT_EQ(tagWords(m), "B S65534 P65534 S65535 P65535 F");
  ASSERT_EQ(m.shapes.size(), 2u);
  for (const swfdecode::Shape& s : m.shapes) expectWellFormed(s);
  EXPECT_EQ(m.shapes[1].fill[2], blue.blue);
  EXPECT_EQ(m.shapes[1].points,
            (std::vector<std::pair<long, long>>{{0, 0}, {400, 0}, {400, 300}, {0, 0}}));
}

TEST_F(SWFWriterTest, RegionsBeyondTheEstimateGrowTheBuffer) {
  // The estimate counts no region polygons: a movie of regions only outgrows it.
  CurveSet frame;
  std::vector<std::unique_ptr<BSRegion>> regions;
  ListedMovie movie;
  movie.elements.resize(2);
  for (int i = 0; i < 40; i++) {
    double x = 50 + 40 * i;
    regions.push_back(own(polygonRegion(frame, {{x, 100}, {x + 30, 100}, {x + 15, 140}}, green, blue)));
    regions.back()->flags = 0;
    frame.getCurve(3 * i)->flags |= flag_hidden;  // border curves 0, 3, ... not drawn
    frame.getCurve(3 * i + 1)->flags |= flag_hidden;
    frame.getCurve(3 * i + 2)->flags |= flag_hidden;
    movie.elements[i % 2].push_back({nullptr, regions.back().get(), &frame});
  }
  SWFConvert writer;
  ASSERT_TRUE(writer.convertMovie(&movie));
  EXPECT_GT(writer.fileLength, writer.capacity);
  ASSERT_TRUE(writer.writeFile(path.c_str()));
  swfdecode::Movie m = swfdecode::decode(folder, path);
  ASSERT_TRUE(m.ok) << m.errors;
  EXPECT_EQ(m.shapes.size(), 40u);
  EXPECT_EQ(m.fileLength, m.fileSize);
}

TEST_F(SWFWriterTest, ReportsProgressAndRefusesWhatCannotBeWritten) {
  std::unique_ptr<BSpline> dash(line(10, 10, 50, 10, 1.0, red));
  ListedMovie movie;
  movie.elements = {{{dash.get()}}, {}};
  SWFConvert writer;
  EXPECT_FALSE(writer.writeFile(path.c_str()));  // nothing converted yet
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(writer.convertMovie(&movie));
  EXPECT_EQ(movie.reports, (std::vector<std::string>{
                               "start Exporting walk.zvs in SWF v1.0 format | Saving SWF file... | 2",
                               "update 0 Saving frame 1 of 2.", "update 1 Saving frame 2 of 2.",
                               "stop"}));
  EXPECT_FALSE(writer.writeFile(folder.file("no/such/folder/movie.swf").c_str()));
  EXPECT_FALSE(writer.convertMovie(nullptr));
  EXPECT_FALSE(writer.writeFile(path.c_str()));

  ListedMovie tooLong;
  tooLong.frames = 65536;
  EXPECT_FALSE(writer.convertMovie(&tooLong));
  EXPECT_EQ(tooLong.reports, std::vector<std::string>{"box Error: Too many frames for an SWF movie."});
}

}  // namespace
