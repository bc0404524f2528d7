// Scene files in the saved format whose counts are scaled up to a requested
// size, written straight to disk (nothing of their size is held in memory):
// the shapes that once made a load, a step or a draw cost far more than the
// file holds. Each kind packs as much of its one feature per byte as the
// format allows (the smallest number tokens the reader takes).
// - pencil, camera, image, clean-up keys: empty key frames of one level, the
//   first on the timeline and the rest in the key list only (a key costs
//   only its record, 8 bytes for a pencil key);
// - key lookups: clean-up keys listed in the reverse of their timeline order,
//   so that a search of the key list by id walks it nearly whole each time;
// - region curve ids: one key whose regions list many curve ids (the curve
//   slots are empty; each has its draw-order number);
// - empty curve slots, empty region slots: keys with one line, one region
//   and many empty slots after them (as many keys as the slots need), an
//   in-between after each key, the first at position 1;
// - large rigs: keys whose skeletons chain as many joints as a key may hold
//   with a bone between each two, as many keys as the size needs;
// - collinear outline: two zigzag lines lying along one line, one forth and
//   one back, bounding one region, with no crossing between them; their
//   turns are long, so that every span has about 90 polyline points at
//   scale 1;
// - one picture many times: the picture list names one 4000 x 4000 PNG
//   (written beside the scene, picturePathFor) on every line, and an image
//   level shows the first;
// - wide zigzag pairs: two keys with an in-between between them, whose
//   curves run forth and back across 9e8 units, the second key's with one
//   point more (so the pairs go through the knot correspondence);
// - repeated bone list: two keys of a one-bone rig with an in-between,
//   whose long curves name that one bone about 100,000 times each;
// - spanned curves: one line whose control points alternate a million units
//   above and below the view, at x inside it, so that every span crosses the
//   view and reaches far beyond it (the most points a span gets at scale 1).
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/scene.h"
#include "support/blank_png.h"

namespace crafted {

enum class Kind {
  pencil_keys,
  camera_keys,
  image_keys,
  cleanup_keys,
  key_lookups,
  region_curve_ids,
  empty_curve_slots,
  empty_region_slots,
  collinear_outline,
  large_rigs,
  one_picture_many_times,
  wide_zigzag_pairs,
  repeated_bone_list,
  spanned_curves,
};

struct KindInfo {
  Kind kind;
  const char* name;
  bool stepped;  // shown at the in-between at position 1 rather than the key at 0
};

constexpr KindInfo all_kinds[] = {
    {Kind::pencil_keys, "pencil_keys", false},
    {Kind::camera_keys, "camera_keys", false},
    {Kind::image_keys, "image_keys", false},
    {Kind::cleanup_keys, "cleanup_keys", false},
    {Kind::key_lookups, "key_lookups", false},
    {Kind::region_curve_ids, "region_curve_ids", false},
    {Kind::empty_curve_slots, "empty_curve_slots", true},
    {Kind::empty_region_slots, "empty_region_slots", true},
    {Kind::collinear_outline, "collinear_outline", false},
    {Kind::large_rigs, "large_rigs", false},
    {Kind::one_picture_many_times, "one_picture_many_times", false},
    {Kind::wide_zigzag_pairs, "wide_zigzag_pairs", true},
    {Kind::repeated_bone_list, "repeated_bone_list", true},
    {Kind::spanned_curves, "spanned_curves", false},
};

// Slots a key frame may hold (the loader's own bound) and the empty slots a
// file may claim beyond its size (the reader's allowance).
constexpr long long max_slots = 1000000;
constexpr long long max_rig_slots = 100000;
constexpr long long free_empty_slots = 1 << 20;
constexpr int key_base = 100000;

// Writes into a FILE, counting bytes.
class Out {
public:
  explicit Out(FILE* f) : f_(f) {}
  Out& operator<<(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), f_);
    bytes_ += static_cast<long long>(s.size());
    return *this;
  }
  Out& operator<<(const char* s) { return *this << std::string(s); }
  Out& operator<<(long long v) { return *this << std::to_string(v); }
  long long bytes() const { return bytes_; }

private:
  FILE* f_;
  long long bytes_ = 0;
};

// The head, up to the frame rate; the picture list (`images` lines) follows.
inline void sceneHead(Out& o, long long images = 0) {
  o << "ZV_SCENE_TYPE 8\nBBOX 640 480\nCAMERA 640 480\nDRAW_TOL 1\nSELECTION_TOL 1\n"
       "NUM_OBJECTS 1\nNUM_IMAGES " << images << "\n24\n";
}

// Side of the picture the picture kinds name.
constexpr std::uint32_t picture_side = 4000;

// The picture file written beside a scene at path: its name with ".png" in
// place of its extension.
inline std::string picturePathFor(const std::string& path) {
  const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// A level's timeline: the given entries.
template <class Entry>
void timeline(Out& o, long long count, Entry entry) {
  o << "10000 " << static_cast<long long>(key_base) << " " << count << " ";
  for (long long i = 0; i < count; i++) o << entry(i) << " ";
}

// keys ids 0 .. n - 1 placed at positions 0 .. n - 1.
inline void keyTimeline(Out& o, long long n) {
  timeline(o, n, [](long long i) { return key_base + i; });
  o << "\nNUM_KEY_FRAMES " << n << "\n";
}

// n keys of which only key 0 is placed, at position 0.
inline void firstKeyTimeline(Out& o, long long n) {
  timeline(o, 1, [](long long) { return static_cast<long long>(key_base); });
  o << "\nNUM_KEY_FRAMES " << n << "\n";
}

// A clean-up key frame's layer tree: the root group, and one node per element.
inline std::string layerTree(bool line, bool region) {
  std::string t = "k\n4194304 0\n";
  if (line) t += "line\n8 0\nNULL\n";
  if (region) t += "shape\n32 0\nNULL\n";
  return t + "NULL\nNULL\n";
}

inline const char* no_rig = "NUM_BONE_POINTS 0 0\nNUM_BONES 0 0\nNUM_PATHS 0\n";

// A line of n control points (at least 3) along the x axis zigzagging forth
// and back, from x0 by step; the curve's two lines and its points.
inline void zigzagCurve(Out& o, int slot, long long n, long long x0, long long step) {
  const long long knots = n + 2;
  o << slot << " 0 0 0 0 255 0 0 " << knots << "\n1 1 1 0 0 0 0\n";
  for (long long i = 0; i < knots; i++) o << std::clamp(i - 2, 0LL, n - 3) << " ";
  o << "\n";
  for (long long i = 0; i < n; i++) {
    // Two steps forward, one back: the line doubles back on itself without
    // leaving the x axis.
    const long long along = (i / 2) * step + (i % 2) * (step * 3 / 2);
    o << x0 + along << " 0 0 1 1\n";
  }
  o << "0\n\n";
}

// A line of n control points (at least 4) alternating between x = 0 and
// x = width, y running 0 .. 3 over and over: each span crosses the whole width.
// Its bone list names `bone` `boneCount` times.
inline void wideZigzagCurve(Out& o, long long slot, long long n, long long width, long long bone,
                            long long boneCount) {
  const long long knots = n + 2;
  o << slot << " 0 0 0 0 255 0 0 " << knots << "\n1 1 1 0 0 0 0\n";
  for (long long i = 0; i < knots; i++) o << std::clamp(i - 2, 0LL, n - 3) << " ";
  o << "\n";
  for (long long i = 0; i < n; i++) o << (i % 2) * width << " " << i % 4 << " 0 1 1\n";
  o << boneCount << "\n";
  for (long long i = 0; i < boneCount; i++) o << bone << " ";
  o << "\n";
}

// How many items of `each` bytes fill `bytes` after `fixed` bytes (at least 1).
inline long long fill(long long bytes, long long fixed, long long each) {
  return std::max(1LL, (bytes - fixed) / each);
}

// Writes the kind at about `bytes` bytes; false when the file cannot be written.
inline bool writeScene(Kind kind, long long bytes, const std::string& path) {
  if (kind == Kind::one_picture_many_times) {
    // A black 8-bit grey picture: about 100 KB of file, 64 MB as a buffer.
    if (!blank_png::writeBytes(picturePathFor(path),
                               blank_png::blankPngBytes(picture_side, picture_side)))
      return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  Out o(f);
  if (kind != Kind::one_picture_many_times) sceneHead(o);
  switch (kind) {
    case Kind::pencil_keys: {
      // Key "id 0\n0 0\n\n\n": about 13 bytes (8 with a one-digit id).
      const long long n = fill(bytes, 200, 13);
      o << "TYPE 3 0\nNAME p\nATTS 0\n";
      firstKeyTimeline(o, n);
      for (long long k = 0; k < n; k++) o << k << " 0\n0 0\n\n\n";
      break;
    }
    case Kind::camera_keys: {
      const long long n = fill(bytes, 200, 16);
      o << "TYPE 1 0\nNAME c\nATTS 0\n";
      firstKeyTimeline(o, n);
      for (long long k = 0; k < n; k++) o << k << " 0\n0 0 0 1\n";
      break;
    }
    case Kind::image_keys: {
      const long long n = fill(bytes, 200, 22);
      o << "TYPE 4 0\nNAME i\nATTS 0\n";
      firstKeyTimeline(o, n);
      for (long long k = 0; k < n; k++) o << k << " 0\n-1\n0 0 1 1 0\n";
      o << "\n";
      break;
    }
    case Kind::cleanup_keys:
    case Kind::key_lookups: {
      const std::string body =
          std::string(" 0\n") + no_rig + "NUM_CURVES 0 0\nNUM_REGIONS 0 0\n\n" + layerTree(false, false) + "\n";
      const bool placed = kind == Kind::key_lookups;
      const long long n = fill(bytes, 200, (placed ? 14 : 6) + static_cast<long long>(body.size()));
      o << "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n";
      if (placed)
        keyTimeline(o, n);
      else
        firstKeyTimeline(o, n);
      for (long long k = 0; k < n; k++)
        o << (kind == Kind::key_lookups ? n - 1 - k : k) << body;
      o << "\n";
      break;
    }
    case Kind::region_curve_ids: {
      // Empty curve slots (a draw-order number each) for the ids to name, and
      // regions each listing every slot once, in increasing order.
      const long long slots = std::min(max_slots, std::max(16LL, bytes / 4));
      long long ids = fill(bytes, 400 + 2 * slots, 7);
      const long long regions = (ids + slots - 1) / slots;
      o << "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n"
        << no_rig << "NUM_CURVES 0 " << slots << "\n";
      for (long long i = 0; i < slots; i++) o << "0 ";
      o << "NUM_REGIONS " << regions << " " << regions << "\n";
      for (long long r = 0; r < regions; r++) {
        const long long count = std::min(slots, ids);
        ids -= count;
        o << r << " 0 10 20 30 255 0 " << count << "\n";
        for (long long i = 0; i < count; i++) o << i << " ";
        o << "\n";
      }
      o << "\n" << layerTree(false, true) << "\n\n";
      break;
    }
    case Kind::empty_curve_slots:
    case Kind::empty_region_slots: {
      // Keys at even positions with an in-between after each; every key has
      // one line in slot 0 and one region of it in slot 0. Empty curve slots
      // cost their draw-order number; empty region slots share the reader's
      // allowance, and colours of the palette fill the rest of the file.
      const bool curvesKind = kind == Kind::empty_curve_slots;
      long long keys = 2, curveSlots = 1, regionSlots = 1, colors = 0;
      if (curvesKind) {
        keys = std::max(2LL, (bytes / 2 + max_slots - 1) / max_slots);
        curveSlots = std::min(max_slots, std::max(1LL, bytes / 2 / keys));
      } else {
        // The allowance, as far as keys of at most max_slots slots take it.
        const long long allowance = free_empty_slots + bytes * 9 / 10;
        keys = std::max(2LL, (allowance + max_slots - 1) / max_slots);
        regionSlots = std::min(max_slots, allowance / keys);
        colors = fill(bytes, 600 * keys, 8);
      }
      o << "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS " << colors << "\n";
      for (long long c = 0; c < colors; c++) o << "0 0 0 0\n";
      timeline(o, 2 * keys - 1, [](long long i) { return i % 2 ? 5000 : key_base + i / 2; });
      o << "\nNUM_KEY_FRAMES " << keys << "\n";
      for (long long k = 0; k < keys; k++) {
        o << k << " 0\n" << no_rig << "NUM_CURVES 1 " << curveSlots << "\n";
        zigzagCurve(o, 0, 8, 10 * k, 20);
        o << "0 ";
        for (long long i = 1; i < curveSlots; i++) o << "0 ";
        o << "NUM_REGIONS 1 " << regionSlots << "\n0 0 10 20 30 255 0 1\n0 \n\n"
          << layerTree(true, true) << "\n";
      }
      o << "\n";
      break;
    }
    case Kind::large_rigs: {
      // A joint line "i x y 0" and a bone line "i i 0 0 0 0 0 0 i+1": about
      // 45 bytes per joint with ids of five digits.
      const long long total = fill(bytes, 400, 45);
      const long long keys = (total + max_rig_slots - 1) / max_rig_slots;
      const long long joints = std::max(2LL, total / keys);
      o << "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n";
      firstKeyTimeline(o, keys);
      for (long long k = 0; k < keys; k++) {
        o << k << " 0\nNUM_BONE_POINTS " << joints << " " << joints << "\nNUM_BONES "
          << joints - 1 << " " << joints - 1 << "\n";
        for (long long i = 0; i < joints; i++) o << i << " " << i * 3 << " " << (i % 2) * 5 << " 0\n";
        for (long long i = 0; i + 1 < joints; i++)
          o << i << " " << i << " 0 0 0 0 0 0 " << i + 1 << "\n";
        o << "NUM_PATHS 0\nNUM_CURVES 0 0\nNUM_REGIONS 0 0\n\n" << layerTree(false, false) << "\n";
      }
      o << "\n";
      break;
    }
    case Kind::collinear_outline: {
      // Each control point line "x 0 0 1 1\n" with its knot: about 23 bytes.
      // Steps of 2000 units bend each span's polyline to about 90 points at
      // scale 1.
      const long long n = std::max(8LL, fill(bytes, 600, 2 * 23));
      const long long step = 2000;
      const long long end = (n / 2) * step;
      o << "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n"
        << no_rig << "NUM_CURVES 2 2\n";
      zigzagCurve(o, 0, n, 0, step);
      zigzagCurve(o, 1, n, end, -step);
      o << "0 1 NUM_REGIONS 1 1\n0 0 10 20 30 255 0 2\n0 1 \n\n"
        << layerTree(true, true) << "\n\n";
      break;
    }
    case Kind::one_picture_many_times: {
      const std::string line = picturePathFor(path) + "\n";
      const long long n =
          std::min<long long>(file_max_images, fill(bytes, 250, static_cast<long long>(line.size())));
      sceneHead(o, n);
      for (long long i = 0; i < n; i++) o << line;
      o << "TYPE 4 0\nNAME i\nATTS 0\n";
      keyTimeline(o, 1);
      o << "0 0\n0\n320 240 1 1 0\n\n";
      break;
    }
    case Kind::wide_zigzag_pairs:
    case Kind::repeated_bone_list: {
      // Two keys at positions 0 and 2, the in-between at 1.
      //  - zigzag: pairs of 80 and 81 points (about 1.2 KB a curve), each
      //    span crossing 9e8 units, so that the correspondence cuts each
      //    curve into the most pieces it allows;
      //  - bone list: a rig of one bone in both keys, and curves of 9,000
      //    points (about 150 KB a curve, the same in both keys) whose list in
      //    the first key names bone 0 100,000 times (200 KB), the second
      //    key's once; fewer points and names for files under 1 MB.
      const bool zigzag = kind == Kind::wide_zigzag_pairs;
      const long long points = zigzag ? 80 : std::clamp(bytes / 110, 8LL, 9000LL);
      const long long listed = zigzag ? 0 : std::clamp(bytes / 5, 16LL, 100000LL);
      const long long pairBytes = zigzag ? 2800 : 2 * 17 * points + 2 * listed;
      const long long curves = fill(bytes, 800, pairBytes);
      const std::string rig =
          zigzag ? std::string(no_rig)
                 : "NUM_BONE_POINTS 2 2\nNUM_BONES 1 1\n0 0 0 0\n1 0 900 0\n0 0 0 0 0 0 0 0 1\n"
                   "NUM_PATHS 0\n";
      o << "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n";
      timeline(o, 3, [](long long i) { return i == 1 ? 5000 : key_base + i / 2; });
      o << "\nNUM_KEY_FRAMES 2\n";
      for (long long k = 0; k < 2; k++) {
        o << k << " 0\n" << rig << "NUM_CURVES " << curves << " " << curves << "\n";
        for (long long c = 0; c < curves; c++)
          wideZigzagCurve(o, c, points + (zigzag ? k : 0), zigzag ? 900000000 : 300, 0,
                          zigzag ? 0 : (k == 0 ? listed : 1));
        for (long long c = 0; c < curves; c++) o << c << " ";
        o << "NUM_REGIONS 0 0\n\n" << layerTree(true, false) << "\n";
      }
      o << "\n";
      break;
    }
    case Kind::spanned_curves: {
      // A control point line "x -1000000 0 1 1\n" with its knot: about 26 bytes.
      const long long n = std::max(8LL, fill(bytes, 600, 26));
      const long long knots = n + 2;
      o << "TYPE 2 0\nNAME k\nATTS 0\nNUM_COLORS 0\n10000 100000 1 100000 \nNUM_KEY_FRAMES 1\n0 0\n"
        << no_rig << "NUM_CURVES 1 1\n0 0 0 0 0 255 0 0 " << knots << "\n1 1 1 0 0 0 0\n";
      for (long long i = 0; i < knots; i++) o << std::clamp(i - 2, 0LL, n - 3) << " ";
      o << "\n";
      for (long long i = 0; i < n; i++)
        o << 20 + (i * 37) % 600 << (i % 2 ? " 1000000" : " -1000000") << " 0 1 1\n";
      o << "0\n\n0 NUM_REGIONS 0 0\n\n" << layerTree(true, false) << "\n\n";
      break;
    }
  }
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

// Loads the file into s, shows position pos and lays out what a draw needs
// without GL (the element list, every region's outline, and each curve's
// polylines as they show in a view of the scene's size at scale 1, the
// largest curve's kept); 1 when shown, 0 when the load refused the file
// (s.loadError says why).
inline int openAndShow(Scene& s, const std::string& path, int pos) {
  if (s.load(path.c_str()) != 1) return 0;
  s.setDstPos(pos);
  const int count = s.getNumLayerElements(pos, 0);
  const ViewBox view{0.0, 0.0, static_cast<double>(s.width), static_cast<double>(s.height)};
  std::vector<SimplePoint3D> shown;
  for (int i = 0; i < count; i++) {
    int levelId, index;
    unsigned kind;
    void* element;
    if (!s.getLayerElement(&levelId, &kind, &index, &element, pos, i, 0, 1, false)) continue;
    if (kind == kind_regions && element)
      static_cast<BSRegion*>(element)->updateSegPts(1.0, s.getCharacterFrame(levelId, pos, 0),
                                                    0.0, 0.0);
    if (kind == kind_curves && element) {
      auto* curve = static_cast<BSpline*>(element);
      curve->updateBez(0);
      shown.clear();
      for (BezCurve* seg = curve->bezList; seg; seg = seg->next) seg->getViewSegPts(1.0, view, 4.0, &shown);
    }
  }
  return 1;
}

}  // namespace crafted
