// The defaults of the user settings, written once: the hub's fullReset
// (hubDefaultSettings), the renderer's settings before the hub hands it its
// own, and the model's fallback host without a hub all read them here. The
// display and option words are composed in geometry/flags.h, the hot keys and
// the window placement slots (which follow the display size) are the hub's
// (editor/settings/hub_settings.h).
#pragma once

#include <cstdint>

#include "geometry/flags.h"
#include "geometry/values.h"

// A colour default as red, green, blue and alpha bytes.
struct ColorDefault {
  unsigned char r, g, b, a;
  operator Color() const { return Color(r, g, b, a); }
};

// Interaction and drawing.
constexpr double default_handle_size = 8.0;          // selection box handles, pixels
constexpr double default_prompt_cycle_speed = 24.0;  // frames per second
constexpr double default_taper_start = 0.15, default_taper_end = 0.85;
constexpr double default_line_tolerance = 1.0;       // screen pixels
constexpr double default_selection_tolerance = 4.0;  // screen pixels
constexpr int default_drag_tolerance = 3;            // pixels
constexpr int default_timeline_scale = 8;            // pixels per frame
constexpr int default_curr_tool = 0;                 // Pencil

// Colours.
constexpr ColorDefault default_ink_color{0, 0, 0, 255};
constexpr ColorDefault default_fade_color{255, 255, 255, 255};
constexpr double default_max_line_fade = 0.5;
constexpr ColorDefault default_paint_color{255, 128, 128, 255};
constexpr ColorDefault default_pencil_color{100, 200, 255, 255};
constexpr ColorDefault default_onion_color{150, 200, 255, 60};
constexpr ColorDefault default_prompt_start_color{255, 255, 0, 100};
constexpr ColorDefault default_prompt_end_color{128, 0, 250, 100};

// Widths.
constexpr double default_width_max = 1000.0, default_width_min = 0.0;
constexpr double default_ink_width_small = 0.0, default_ink_width_large = 4.0;
constexpr double default_pencil_width_small = 1.0;
constexpr double default_pencil_width_large = 3.0;
constexpr double default_joint_size = 5.0;  // pixels

// Onion skin.
constexpr int default_onion_count = 1;  // key frames behind and ahead
constexpr double default_onion_fall_off = 0.3;
constexpr double default_onion_line_width = 1.0;

// Values kept only for the settings file.
constexpr int default_reserved_settings[] = {50, 150, 10, 10, 6};

// The play request queued while the prompt loop runs, and the export.
constexpr int default_deferred_start = -1;  // none
constexpr double default_deferred_fps = 12.0;
constexpr int default_deferred_format = 0;  // playback
constexpr const char* default_export_name = "output";
constexpr int default_export_format = -1;  // none chosen

// Limits and layout.
constexpr int default_max_undos = 15;
constexpr int default_onion_marker_width = 6;  // pixels
constexpr int default_tool_panel_width = -100;  // negative: the palette on the right
constexpr int default_timeline_height = 99;    // pixels
constexpr std::int64_t default_max_image_memory = 50000000;  // bytes of loaded pictures
