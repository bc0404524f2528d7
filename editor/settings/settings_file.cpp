// Writing and reading of the settings file's 52 lines.
// - Numbers go through std::to_chars / std::from_chars: the C locale's forms
//   whatever locale the toolkit installs.
// - The reader takes one line at a time (at most max_line_bytes kept), splits
//   it at blanks and hands the fields to the line's own check, which sets its
//   values only when every field is present, numeric where it must be, finite
//   and within its range.
#include "editor/settings/settings_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr size_t max_line_bytes = 1024;  // longer lines are damaged
constexpr int max_name_length = hub_text_size - 1;
constexpr int max_screen_px = 100000;    // window positions and sizes, pixels
constexpr double max_pixels = 1000.0;    // tolerances, handle and joint sizes, pixels
constexpr double max_zoom = 1.0e6;
constexpr double max_width = 1.0e6;      // width picker limits, scene units
constexpr int max_onion_keys = 10000;
constexpr int max_undo_steps = 10000;
constexpr int min_undo_steps = 2;
constexpr int min_timeline_scale = 2, max_timeline_scale = 64;
constexpr unsigned known_option_bits = option_all_bits;
constexpr int export_format_none = -1, export_format_last = 8;
constexpr int min_palette_width = 34;  // narrower palettes are widened to this
constexpr double max_prompt_speed = 1000.0;
constexpr double min_positive = 0.000001;  // one step of "%f"

// ---- Writing ---------------------------------------------------------------

class Text {
public:
  Text& integer(long long value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
    return *this;
  }
  // "%f": six decimals; a non-finite number (which no reader takes back) as 0.
  Text& fixed(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    out_.append(buf, r.ptr);
    return *this;
  }
  Text& color(const Color& c) {
    return integer(c.red).blank().integer(c.green).blank().integer(c.blue).blank().integer(
        c.alpha);
  }
  Text& word(const char* s) {
    out_ += s;
    return *this;
  }
  Text& blank() {
    out_ += ' ';
    return *this;
  }
  Text& end() {
    out_ += '\n';
    return *this;
  }
  const std::string& str() const { return out_; }

private:
  std::string out_;
};

// ---- Reading ---------------------------------------------------------------

// One line of the file split at blanks; complete when it ended with a line break.
struct Line {
  std::vector<std::string_view> fields;
  bool complete = false;
};

// The next line into storage; false at the end of the file before any byte.
bool nextLine(FILE* file, std::string& storage, Line& line) {
  storage.clear();
  line.fields.clear();
  line.complete = false;
  bool tooLong = false;
  int c = std::getc(file);
  if (c == EOF) return false;
  for (; c != EOF; c = std::getc(file)) {
    if (c == '\n') {
      line.complete = true;
      break;
    }
    if (storage.size() < max_line_bytes)
      storage += static_cast<char>(c);
    else
      tooLong = true;
  }
  if (tooLong) line.complete = false;
  size_t i = 0;
  while (i < storage.size()) {
    while (i < storage.size() && (storage[i] == ' ' || storage[i] == '\t' || storage[i] == '\r'))
      i++;
    size_t start = i;
    while (i < storage.size() && storage[i] != ' ' && storage[i] != '\t' && storage[i] != '\r')
      i++;
    if (i > start) line.fields.emplace_back(storage.data() + start, i - start);
  }
  return true;
}

bool parse(std::string_view s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseInt(std::string_view s, int lo, int hi, int& out) {
  long long v = 0;
  if (!parse(s, v) || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseUnsigned(std::string_view s, unsigned& out) {
  if (s.empty() || s[0] == '-') return false;
  long long v = 0;
  if (!parse(s, v) || v < 0 || v > UINT_MAX) return false;
  out = static_cast<unsigned>(v);
  return true;
}

// A finite number within lo .. hi.
bool parseReal(std::string_view s, double lo, double hi, double& out) {
  double v = 0.0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// Above 0: at least the smallest step "%f" writes, so that what is read
// is written and read back the same.
bool parsePositive(std::string_view s, double hi, double& out) {
  return parseReal(s, min_positive, hi, out);
}

bool parseFraction(std::string_view s, double& out) { return parseReal(s, 0.0, 1.0, out); }

bool parseColor(const Line& line, Color& out) {
  int c[4];
  for (int i = 0; i < 4; i++)
    if (!parseInt(line.fields[i], 0, 255, c[i])) return false;
  out.setValues(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                static_cast<unsigned char>(c[2]), static_cast<unsigned char>(c[3]));
  return true;
}

// A window size: -1 (the window's own) or a positive number of pixels.
bool parseSize(std::string_view s, int& out) {
  int v = 0;
  if (!parseInt(s, -1, max_screen_px, v) || v == 0) return false;
  out = v;
  return true;
}

// The tool palette's width, widened to the narrowest usable one; its sign is
// the side of the window it sits on.
int correctPaletteWidth(int width) {
  if (width >= 1 && width < min_palette_width) return min_palette_width;
  if (width <= -1 && width > -min_palette_width) return -min_palette_width;
  return width;
}

// One line's check: fields holds exactly `count` fields; the values are set
// only when all of them pass.
using LineReader = bool (*)(const Line& line, SettingsFileValues& v, SettingsReadResult& r,
                            int index);

struct LineFormat {
  int count;  // fields on the line
  LineReader read;
  int index;  // window slot, colour or hot key the line holds
};

bool readMaximized(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  int m = 0;
  if (!parseInt(l.fields[0], INT_MIN, INT_MAX, m)) return false;
  v.mainMaximized = m != 0;
  return true;
}

bool readWindowSlot(const Line& l, SettingsFileValues& v, SettingsReadResult&, int slot) {
  int x, y, w, h;
  if (!parseInt(l.fields[0], -max_screen_px, max_screen_px, x) ||
      !parseInt(l.fields[1], -max_screen_px, max_screen_px, y) || !parseSize(l.fields[2], w) ||
      !parseSize(l.fields[3], h))
    return false;
  HubSettings& s = v.settings;
  s.windowX[slot] = x;
  s.windowY[slot] = y;
  s.windowWidth[slot] = w;
  s.windowHeight[slot] = h;
  return true;
}

bool readPanels(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  int palette, timeline;
  if (!parseInt(l.fields[0], -max_screen_px, max_screen_px, palette) ||
      !parseInt(l.fields[1], 1, max_screen_px, timeline))
    return false;
  v.settings.toolPanelWidth = correctPaletteWidth(palette);
  v.settings.timelineHeight = timeline;
  return true;
}

bool readTolerances(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  double line, selection;
  int drag, scale, marker;
  if (!parsePositive(l.fields[0], max_pixels, line) ||
      !parsePositive(l.fields[1], max_pixels, selection) ||
      !parseInt(l.fields[2], 0, static_cast<int>(max_pixels), drag) ||
      !parseInt(l.fields[3], min_timeline_scale, max_timeline_scale, scale) ||
      !parseInt(l.fields[4], 1, static_cast<int>(max_pixels), marker))
    return false;
  HubSettings& s = v.settings;
  s.lineTolerance = line;
  s.selectionTolerance = selection;
  s.dragTolerance = drag;
  s.timelineScale = scale;
  s.onionMarkerWidth = marker;
  return true;
}

Color* colorOf(HubSettings& s, int index) {
  Color* colors[] = {&s.inkColor,    &s.fadeColor,        &s.paintColor,
                     &s.pencilColor, &s.onionColor,       &s.promptStartColor,
                     &s.promptEndColor};
  return colors[index];
}

bool readColor(const Line& l, SettingsFileValues& v, SettingsReadResult&, int index) {
  Color c;
  if (!parseColor(l, c)) return false;
  *colorOf(v.settings, index) = c;
  return true;
}

bool readLineFade(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return parseFraction(l.fields[0], v.settings.maxLineFade);
}

bool readZoomLimits(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  double zmax, zmin;
  if (!parsePositive(l.fields[0], max_zoom, zmax) || !parsePositive(l.fields[1], max_zoom, zmin) ||
      zmin > zmax)
    return false;
  v.zoomMax = zmax;
  v.zoomMin = zmin;
  return true;
}

bool readWidthLimits(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  double wmax, wmin;
  if (!parseReal(l.fields[0], 0.0, max_width, wmax) ||
      !parseReal(l.fields[1], 0.0, max_width, wmin) || wmin > wmax)
    return false;
  v.settings.widthMax = wmax;
  v.settings.widthMin = wmin;
  return true;
}

// A pair of widths at light and full pressure, within the width limits in force.
bool readWidthPair(const Line& l, const HubSettings& s, double& small, double& large) {
  double a, b;
  if (!parseReal(l.fields[0], s.widthMin, s.widthMax, a) ||
      !parseReal(l.fields[1], s.widthMin, s.widthMax, b))
    return false;
  small = a;
  large = b;
  return true;
}

bool readInkWidths(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return readWidthPair(l, v.settings, v.settings.inkWidthSmall, v.settings.inkWidthLarge);
}

bool readPencilWidths(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return readWidthPair(l, v.settings, v.settings.pencilWidthSmall, v.settings.pencilWidthLarge);
}

bool readTaper(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  int on;
  double start, end;
  if (!parseInt(l.fields[0], INT_MIN, INT_MAX, on) || !parseFraction(l.fields[1], start) ||
      !parseFraction(l.fields[2], end))
    return false;
  v.taperOn = on != 0;
  v.settings.taperStart = start;
  v.settings.taperEnd = end;
  return true;
}

bool readJointSize(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return parsePositive(l.fields[0], max_pixels, v.settings.jointSize);
}

bool readOnionCounts(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  int ahead, behind;
  if (!parseInt(l.fields[0], 0, max_onion_keys, ahead) ||
      !parseInt(l.fields[1], 0, max_onion_keys, behind))
    return false;
  v.settings.onionAhead = ahead;
  v.settings.onionBehind = behind;
  return true;
}

bool readOnionLook(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  double falloff, width;
  if (!parseFraction(l.fields[0], falloff) || !parseReal(l.fields[1], 0.0, 100.0, width))
    return false;
  v.settings.onionFallOff = falloff;
  v.settings.onionLineWidth = width;
  return true;
}

bool readOptions(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  unsigned flags;
  if (!parseUnsigned(l.fields[0], flags) || (flags & ~known_option_bits)) return false;
  v.settings.optionFlags = flags;
  return true;
}

bool readReserved(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  int r[reserved_setting_count];
  for (int i = 0; i < reserved_setting_count; i++)
    if (!parseInt(l.fields[i], INT_MIN, INT_MAX, r[i])) return false;
  std::memcpy(v.settings.reservedSettings, r, sizeof r);
  return true;
}

// One word of printable characters, at most 255 of them.
bool readExportName(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  std::string_view name = l.fields[0];
  if (name.size() > static_cast<size_t>(max_name_length)) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::memcpy(v.settings.exportName, name.data(), name.size());
  v.settings.exportName[name.size()] = '\0';
  return true;
}

bool readExportFormat(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return parseInt(l.fields[0], export_format_none, export_format_last, v.settings.exportFormat);
}

bool readMaxUndos(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return parseInt(l.fields[0], min_undo_steps, max_undo_steps, v.settings.maxUndos);
}

bool readImageMemory(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return parseInt(l.fields[0], 1, INT_MAX, v.settings.maxImageMemory);
}

bool readHandleSize(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return parsePositive(l.fields[0], max_pixels, v.settings.handleSize);
}

// Any integer: the hub's hot key rules turn what is not a key into none.
bool readHotKey(const Line& l, SettingsFileValues&, SettingsReadResult& r, int slot) {
  return parseInt(l.fields[0], INT_MIN, INT_MAX, r.hotKeys[slot]);
}

bool readPromptSpeed(const Line& l, SettingsFileValues& v, SettingsReadResult&, int) {
  return parsePositive(l.fields[0], max_prompt_speed, v.settings.promptCycleSpeed);
}

constexpr int first_hot_key_line = 35;

// Lines 2 to 52 in file order.
std::vector<LineFormat> lineFormats() {
  std::vector<LineFormat> formats = {{1, readMaximized, 0}};
  for (int slot = 0; slot < window_slot_count; slot++)
    formats.push_back({4, readWindowSlot, slot});
  formats.push_back({2, readPanels, 0});
  formats.push_back({5, readTolerances, 0});
  formats.push_back({4, readColor, 0});  // ink
  formats.push_back({4, readColor, 1});  // fade
  formats.push_back({1, readLineFade, 0});
  for (int c = 2; c < 7; c++) formats.push_back({4, readColor, c});  // paint .. prompt end
  formats.push_back({2, readZoomLimits, 0});
  formats.push_back({2, readWidthLimits, 0});
  formats.push_back({2, readInkWidths, 0});
  formats.push_back({2, readPencilWidths, 0});
  formats.push_back({3, readTaper, 0});
  formats.push_back({1, readJointSize, 0});
  formats.push_back({2, readOnionCounts, 0});
  formats.push_back({2, readOnionLook, 0});
  formats.push_back({1, readOptions, 0});
  formats.push_back({reserved_setting_count, readReserved, 0});
  formats.push_back({1, readExportName, 0});
  formats.push_back({1, readExportFormat, 0});
  formats.push_back({1, readMaxUndos, 0});
  formats.push_back({1, readImageMemory, 0});
  formats.push_back({1, readHandleSize, 0});
  for (int slot = 0; slot < hot_key_count; slot++) formats.push_back({1, readHotKey, slot});
  formats.push_back({1, readPromptSpeed, 0});
  return formats;
}

// Widths kept from before (their line damaged) may lie outside new limits
// read from a good line; they are brought inside, as the pickers show them.
void keepWidthsWithinLimits(HubSettings& s) {
  for (double* w : {&s.inkWidthSmall, &s.inkWidthLarge, &s.pencilWidthSmall, &s.pencilWidthLarge})
    *w = std::min(std::max(*w, s.widthMin), s.widthMax);
}

bool readFormatLine(FILE* file) {
  std::string storage;
  Line line;
  int format = 0;
  return nextLine(file, storage, line) && line.complete && line.fields.size() == 2 &&
         parseInt(line.fields[1], INT_MIN, INT_MAX, format) && format == settings_format;
}

}  // namespace

std::string settingsText(const SettingsFileValues& values) {
  const HubSettings& s = values.settings;
  Text t;
  t.word(settings_magic).blank().integer(settings_format).end();
  t.integer(values.mainMaximized ? 1 : 0).end();
  for (int i = 0; i < window_slot_count; i++)
    t.integer(s.windowX[i]).blank().integer(s.windowY[i]).blank().integer(s.windowWidth[i])
        .blank().integer(s.windowHeight[i]).end();
  t.integer(s.toolPanelWidth).blank().integer(s.timelineHeight).end();
  t.fixed(s.lineTolerance).blank().fixed(s.selectionTolerance).blank().integer(s.dragTolerance)
      .blank().integer(s.timelineScale).blank().integer(s.onionMarkerWidth).end();
  t.color(s.inkColor).end();
  t.color(s.fadeColor).end();
  t.fixed(s.maxLineFade).end();
  t.color(s.paintColor).end();
  t.color(s.pencilColor).end();
  t.color(s.onionColor).end();
  t.color(s.promptStartColor).end();
  t.color(s.promptEndColor).end();
  t.fixed(values.zoomMax).blank().fixed(values.zoomMin).end();
  t.fixed(s.widthMax).blank().fixed(s.widthMin).end();
  t.fixed(s.inkWidthSmall).blank().fixed(s.inkWidthLarge).end();
  t.fixed(s.pencilWidthSmall).blank().fixed(s.pencilWidthLarge).end();
  t.integer(values.taperOn ? 1 : 0).blank().fixed(s.taperStart).blank().fixed(s.taperEnd).end();
  t.fixed(s.jointSize).end();
  t.integer(s.onionAhead).blank().integer(s.onionBehind).end();
  t.fixed(s.onionFallOff).blank().fixed(s.onionLineWidth).end();
  t.integer(s.optionFlags).end();
  for (int i = 0; i < reserved_setting_count; i++) {
    if (i) t.blank();
    t.integer(s.reservedSettings[i]);
  }
  t.end();
  t.word(s.exportName[0] ? s.exportName : "output").end();
  t.integer(s.exportFormat).end();
  t.integer(s.maxUndos).end();
  t.integer(s.maxImageMemory).end();
  t.fixed(s.handleSize).end();
  for (int key : s.hotKeys) t.integer(key).end();
  t.fixed(s.promptCycleSpeed).end();
  return t.str();
}

bool writeSettings(FILE* file, const SettingsFileValues& values) {
  std::string text = settingsText(values);
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && !std::ferror(file);
}

SettingsReadResult readSettings(FILE* file, SettingsFileValues& values) {
  SettingsReadResult result;
  static const std::vector<LineFormat> formats = lineFormats();
  result.formatMatched = readFormatLine(file);
  if (!result.formatMatched) return result;
  std::string storage;
  Line line;
  int hotKeysRead = 0;
  int number = 2;
  for (const LineFormat& format : formats) {
    bool ok = nextLine(file, storage, line) && line.complete &&
              static_cast<int>(line.fields.size()) == format.count &&
              format.read(line, values, result, format.index);
    if (!ok) result.rejectedLines++;
    if (ok && number >= first_hot_key_line && number < first_hot_key_line + hot_key_count)
      hotKeysRead++;
    number++;
  }
  result.hotKeysRead = hotKeysRead == hot_key_count;
  keepWidthsWithinLimits(values.settings);
  return result;
}
