// SWF files decoded by an independent parser, Debian's python3-yaswfp, into
// plain records: the header, every tag in order, and for each DefineShape its
// styles and the absolute points of its outline. Signed RECT fields are read
// as signed (the parser reads them unsigned); PlaceObject, which the parser
// leaves raw, is decoded from its bytes.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace swfdecode {

struct Shape {
  int id = -1;
  int bounds[4] = {0, 0, 0, 0};  // x min, x max, y min, y max (twips)
  int fillCount = 0, fillType = -1, fill[3] = {-1, -1, -1};
  int lineCount = 0, lineWidth = -1, line[3] = {-1, -1, -1};
  int fillStyle0 = -1, fillStyle1 = -1, lineStyle = -1;
  int styleChanges = 0;  // style change records
  int edges = 0;         // straight edge records
  int curvedEdges = 0;
  int maxEdgeBits = 0;   // largest signed bit count of an edge's deltas
  std::vector<std::pair<long, long>> points;  // the move-to point, then each edge's end
};

struct Tag {
  std::string kind;  // "DefineShape", "PlaceObject", "RemoveObject", "ShowFrame", "SetBackgroundColor", ...
  int id = -1, depth = -1;
  int length = -1;              // body length (PlaceObject)
  std::vector<int> values;      // background colour; PlaceObject's bytes after id and depth
  int shape = -1;               // index into Movie::shapes for DefineShape
};

struct Movie {
  bool ok = false;         // the parser ran and consumed the whole file
  std::string signature;
  int version = -1;
  long fileLength = -1, fileSize = -1;
  long frame[4] = {0, 0, 0, 0};
  int rate = -1;           // u16: 8.8 fixed point
  int frameCount = -1;
  std::vector<Tag> tags;   // End excluded
  std::vector<Shape> shapes;
  std::string errors;      // failing or unknown tags, parser messages

  int count(const std::string& kind) const {
    int n = 0;
    for (const Tag& t : tags) n += t.kind == kind;
    return n;
  }
};

inline const char* decoder_script = R"PY(
import io, os, sys
from yaswfp import swfparser
from yaswfp.helpers import BitConsumer

class Parser(swfparser.SWFParser):
    def _get_struct_rect(self):
        bc = BitConsumer(self._src)
        n = bc.u_get(5)
        return tuple(bc.s_get(n) for _ in range(4))

data = open(sys.argv[1], 'rb').read()
src = io.BytesIO(data)
out = open(sys.argv[2], 'w')
try:
    p = Parser(src)
except Exception as e:
    out.write('ERROR parse %s\n' % str(e).replace('\n', ' '))
    sys.exit(0)
h = p.header
out.write('HEADER %s %d %d %d %d %d %d %d %d\n' % ((h.Signature, h.Version, h.FileLength)
          + tuple(h.FrameSize) + (h.FrameRate, h.FrameCount)))
for t in p.tags:
    name = t.name
    cls = type(t).__name__
    if cls in ('FailingObject', 'UnknownObject') and name != 'PlaceObject':
        out.write('ERROR tag %s %s\n' % (cls, name))
        continue
    if name == 'PlaceObject':
        b = t.raw_payload
        out.write('PLACE %d %d %d %s\n' % (b[0] | b[1] << 8, b[2] | b[3] << 8, len(b),
                                           ' '.join(str(x) for x in b[4:])))
    elif name == 'RemoveObject':
        out.write('REMOVE %d %d\n' % (t.CharacterId, t.Depth))
    elif name == 'ShowFrame':
        out.write('SHOW\n')
    elif name == 'SetBackgroundColor':
        out.write('BG %d %d %d\n' % tuple(t.BackgroundColor))
    elif name == 'DefineShape':
        s = t.Shapes
        fills = s.FillStyles.FillStyles
        lines = s.LineStyles.LineStyles
        f = fills[0] if fills else None
        l = lines[0] if lines else None
        fc = f.Color if f is not None and hasattr(f, 'Color') else [-1, -1, -1]
        lc = l.Color if l is not None else [-1, -1, -1]
        x = y = 0
        pts = []
        styles = edges = curved = maxbits = 0
        f0 = f1 = ls = -1
        for r in s.ShapeRecords:
            rn = type(r).__name__
            if r.TypeFlag == 0:
                styles += 1
                if r.StateMoveTo:
                    x, y = r.MoveDeltaX, r.MoveDeltaY
                    pts.append((x, y))
                if r.StateFillStyle0: f0 = r.FillStyle0
                if r.StateFillStyle1: f1 = r.FillStyle1
                if r.StateLineStyle: ls = r.LineStyle
            elif r.StraightFlag:
                edges += 1
                maxbits = max(maxbits, r.NumBits + 2)
                x += getattr(r, 'DeltaX', 0)
                y += getattr(r, 'DeltaY', 0)
                pts.append((x, y))
            else:
                curved += 1
        out.write('SHAPE ' + ' '.join(['%d'] * 22) % (
            (t.ShapeId,) + tuple(t.ShapeBounds)
            + (s.FillStyles.FillStyleCount, f.FillStyleType if f is not None else -1) + tuple(fc)
            + (s.LineStyles.LineStyleCount, l.Width if l is not None else -1) + tuple(lc)
            + (f0, f1, ls, styles, edges, curved, maxbits)) + '\n')
        out.write('POINTS %d %s\n' % (len(pts), ' '.join('%d %d' % q for q in pts)))
    else:
        out.write('TAG %s\n' % name)
out.write('END %d %d\n' % (src.tell(), len(data)))
)PY";

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes the SWF file at path; scratch files go to folder.
inline Movie decode(const TempFolder& folder, const std::string& path) {
  Movie movie;
  const std::string script = folder.file("swf_decode.py"), text = folder.file("swf_decoded.txt");
  {
    std::ofstream out(script);
    out << decoder_script;
  }
  const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' '" + text + "'";
  if (std::system(command.c_str()) != 0) {
    movie.errors = "decoder did not run";
    return movie;
  }
  std::istringstream lines(readText(text));
  std::string line;
  bool ended = false;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "HEADER") {
      in >> movie.signature >> movie.version >> movie.fileLength >> movie.frame[0] >>
          movie.frame[1] >> movie.frame[2] >> movie.frame[3] >> movie.rate >> movie.frameCount;
    } else if (word == "PLACE") {
      Tag t;
      t.kind = "PlaceObject";
      in >> t.id >> t.depth >> t.length;
      for (int v; in >> v;) t.values.push_back(v);
      movie.tags.push_back(t);
    } else if (word == "REMOVE") {
      Tag t;
      t.kind = "RemoveObject";
      in >> t.id >> t.depth;
      movie.tags.push_back(t);
    } else if (word == "SHOW") {
      Tag t;
      t.kind = "ShowFrame";
      movie.tags.push_back(t);
    } else if (word == "BG") {
      Tag t;
      t.kind = "SetBackgroundColor";
      for (int v; in >> v;) t.values.push_back(v);
      movie.tags.push_back(t);
    } else if (word == "SHAPE") {
      Shape s;
      in >> s.id >> s.bounds[0] >> s.bounds[1] >> s.bounds[2] >> s.bounds[3] >> s.fillCount >>
          s.fillType >> s.fill[0] >> s.fill[1] >> s.fill[2] >> s.lineCount >> s.lineWidth >>
          s.line[0] >> s.line[1] >> s.line[2] >> s.fillStyle0 >> s.fillStyle1 >> s.lineStyle >>
          s.styleChanges >> s.edges >> s.curvedEdges >> s.maxEdgeBits;
      Tag t;
      t.kind = "DefineShape";
      t.id = s.id;
      t.shape = static_cast<int>(movie.shapes.size());
      movie.shapes.push_back(s);
      movie.tags.push_back(t);
    } else if (word == "POINTS" && !movie.shapes.empty()) {
      size_t n = 0;
      in >> n;
      auto& pts = movie.shapes.back().points;
      for (size_t i = 0; i < n; i++) {
        long x = 0, y = 0;
        in >> x >> y;
        pts.emplace_back(x, y);
      }
    } else if (word == "TAG") {
      Tag t;
      in >> t.kind;
      movie.tags.push_back(t);
    } else if (word == "END") {
      long consumed = -1;
      in >> consumed >> movie.fileSize;
      ended = consumed == movie.fileSize;
      if (!ended) movie.errors += "parser stopped before the end of the file; ";
    } else {
      movie.errors += line + "; ";
    }
  }
  movie.ok = ended && movie.errors.empty();
  return movie;
}

}  // namespace swfdecode
