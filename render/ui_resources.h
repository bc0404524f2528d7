// Shared interface resources: the fonts, bitmaps, cursors and icons every
// window reads from the one global `wxicon`, and the fixed palette of colours,
// pens and brushes of the custom-drawn windows.
// - Everything is built from the program's own pixmaps (resources/pixmaps,
//   written by scripts/make_pixmaps.py).
// - wxicon is made once by the application's start-up, after the image
//   handlers are registered and before any window, and lives for the run.
// - The palette is created on first use, when the toolkit is running.
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/icon.h>
#include <wx/pen.h>

class WXIcon {
public:
  enum BitmapId {
    bmp_slider_pointer,
    bmp_slider_pointer_sel,
    bmp_locked,
    bmp_unlocked,
    bmp_eyeopen,
    bmp_eyeclosed,
    bmp_paint,
    bmp_skeleton,
    bmp_transform,
    bmp_add_match,
    bmp_camera,
    bmp_motion,
    bmp_loadsound,
    bmp_mute,
    bmp_unmute,
    bmp_play,
    bmp_pause,
    bmp_step_next,
    bmp_step_prev,
    bmp_next,
    bmp_prev,
    bmp_record,
    bmp_record_prompt,
    bmp_record_off,
    bmp_ink,
    bmp_black_arrow,
    bmp_pencil,
    bmp_eraser,
    bmp_edit,
    bmp_edit_bone,
    bmp_layers,
    bmp_stop,
    bmp_minus,
    bmp_plus,
    bmp_small_minus,
    bmp_small_plus,
    bmp_mag,
    bmp_brush_size,
    bmp_add_bone,
    bmp_pose_bone,
    bmp_curve_to_bone,
    bmp_path_to_bone,
    bmp_color_region,
    bmp_color_arrow,
    bmp_stipple,
    bitmap_count
  };
  enum CursorId {
    cur_arrow,
    cur_arrow_angle,
    cur_arrow_edit,
    cur_arrow_edit2,
    cur_arrow_curve,
    cur_arrow_point,
    cur_arrow_bone,
    cur_arrow_region,
    cur_arrow_zoom_in,
    cur_arrow_zoom_out,
    cur_bucket,
    cur_move,
    cur_pan,
    cur_zoom_arrow,
    cur_rotate_arrow,
    cur_scale_arrow,
    cursor_count
  };  // Icons 0 and 1: the application at 16 x 16 (floating windows, main window),
  // 2 at 24 x 24, 3 at 32 x 32; 4..8 the layer-node kinds (no user).
  static constexpr int icon_count = 9;
  // Layer-tree pictures: object, group, region, curve, image (one per node
  // kind, in this order), then the collapsed and expanded marks.
  static constexpr int layer_bitmap_count = 7;

  wxFont font;      // 8 point Swiss, light: the custom-drawn panels
  wxFont fontBold;  // the same in bold
  wxBitmap bitmaps[bitmap_count];
  wxCursor cursors[cursor_count];
  wxIcon icons[icon_count];
  wxBitmap layerBitmaps[layer_bitmap_count];

  // Builds every member, in the order above. pre: the toolkit is initialised.
  WXIcon();
  WXIcon(const WXIcon&) = delete;
  WXIcon& operator=(const WXIcon&) = delete;
};

// The resources of the run; null until start-up makes it.
extern WXIcon* wxicon;

// The palette of the custom-drawn windows (red, green, blue).
struct UIPalette {
  wxColour gray_color{200, 200, 200};
  wxColour dark_gray_color{128, 128, 128};
  wxColour light_gray_color{230, 230, 230};
  wxColour frame_color{255, 200, 128};
  wxColour template_color{10, 200, 10};
  wxColour frame_pen_color{5, 20, 18};
  wxColour tween_color{200, 200, 200};
  wxColour tween_pen_color{200, 200, 200};
  wxColour curr_color{114, 114, 229};
  wxColour select_color{70, 70, 220};
  wxColour time_pos_color{15, 120, 15};
  wxColour onion_color{128, 255, 128};  // timeline onion marks, not the canvas onion skin
  wxColour button_down_color{240, 240, 250};

  wxPen edit_curve_pen{tween_color, 3};
  wxPen gray_pen{gray_color, 1};
  wxPen dark_gray_pen{dark_gray_color, 1};
  wxPen light_gray_pen{light_gray_color, 1};
  wxPen time_pos_pen{time_pos_color, 2};
  wxPen select_pen{select_color, 1};
  wxPen curr_pen{curr_color, 1};
  wxPen frame_pen{frame_pen_color, 1};
  wxPen tween_pen{tween_color, 1};

  wxBrush gray_brush{gray_color};
  wxBrush dark_gray_brush{dark_gray_color};
  wxBrush light_gray_brush{light_gray_color};
  wxBrush time_pos_brush{time_pos_color, wxBRUSHSTYLE_TRANSPARENT};
  wxBrush select_brush{select_color};
  wxBrush curr_brush{curr_color};
  wxBrush frame_brush{frame_color};
  wxBrush template_brush{template_color};
  wxBrush tween_brush{tween_color};
  wxBrush onion_brush{onion_color};
};

// The palette, made on first use. pre: the toolkit is initialised.
const UIPalette& uiPalette();
