// Building the shared interface resources from the program's pixmaps.
// Cursors go through a wxImage so that their hot spot is set explicitly: the
// arrows point with their tip at (0, 0), the tools that act under their
// centre (move, pan, zoom, rotate, scale) at the centre, the bucket at its
// spout.
#include "render/ui_resources.h"

#include <wx/image.h>

#include "resources/pixmaps/add_bone.xpm"
#include "resources/pixmaps/add_match.xpm"
#include "resources/pixmaps/arrow.xpm"
#include "resources/pixmaps/arrow_angle.xpm"
#include "resources/pixmaps/arrow_bone.xpm"
#include "resources/pixmaps/arrow_curve.xpm"
#include "resources/pixmaps/arrow_edit.xpm"
#include "resources/pixmaps/arrow_point.xpm"
#include "resources/pixmaps/arrow_region.xpm"
#include "resources/pixmaps/arrow_zoom_in.xpm"
#include "resources/pixmaps/arrow_zoom_out.xpm"
#include "resources/pixmaps/black_arrow.xpm"
#include "resources/pixmaps/brush_size.xpm"
#include "resources/pixmaps/bucket.xpm"
#include "resources/pixmaps/camera.xpm"
#include "resources/pixmaps/collapsed.xpm"
#include "resources/pixmaps/color_arrow.xpm"
#include "resources/pixmaps/color_region.xpm"
#include "resources/pixmaps/curve.xpm"
#include "resources/pixmaps/curve_to_bone.xpm"
#include "resources/pixmaps/edit.xpm"
#include "resources/pixmaps/edit_bone.xpm"
#include "resources/pixmaps/eraser.xpm"
#include "resources/pixmaps/expanded.xpm"
#include "resources/pixmaps/eyeclosed.xpm"
#include "resources/pixmaps/eyeopen.xpm"
#include "resources/pixmaps/group.xpm"
#include "resources/pixmaps/image.xpm"
#include "resources/pixmaps/ink.xpm"
#include "resources/pixmaps/layers.xpm"
#include "resources/pixmaps/loadsound.xpm"
#include "resources/pixmaps/locked.xpm"
#include "resources/pixmaps/mag.xpm"
#include "resources/pixmaps/minus.xpm"
#include "resources/pixmaps/motion.xpm"
#include "resources/pixmaps/move.xpm"
#include "resources/pixmaps/mute.xpm"
#include "resources/pixmaps/next.xpm"
#include "resources/pixmaps/object.xpm"
#include "resources/pixmaps/paint.xpm"
#include "resources/pixmaps/pan.xpm"
#include "resources/pixmaps/path_to_bone.xpm"
#include "resources/pixmaps/pause.xpm"
#include "resources/pixmaps/pencil.xpm"
#include "resources/pixmaps/play.xpm"
#include "resources/pixmaps/plus.xpm"
#include "resources/pixmaps/pose_bone.xpm"
#include "resources/pixmaps/prev.xpm"
#include "resources/pixmaps/record.xpm"
#include "resources/pixmaps/record_off.xpm"
#include "resources/pixmaps/record_prompt.xpm"
#include "resources/pixmaps/region.xpm"
#include "resources/pixmaps/rotate_arrow.xpm"
#include "resources/pixmaps/scale_arrow.xpm"
#include "resources/pixmaps/skeleton.xpm"
#include "resources/pixmaps/slider_pointer.xpm"
#include "resources/pixmaps/slider_pointer_sel.xpm"
#include "resources/pixmaps/small_minus.xpm"
#include "resources/pixmaps/small_plus.xpm"
#include "resources/pixmaps/step_next.xpm"
#include "resources/pixmaps/step_prev.xpm"
#include "resources/pixmaps/stipple.xpm"
#include "resources/pixmaps/stop.xpm"
#include "resources/pixmaps/transform.xpm"
#include "resources/pixmaps/unlocked.xpm"
#include "resources/pixmaps/unmute.xpm"
#include "resources/pixmaps/zelvanor16.xpm"
#include "resources/pixmaps/zelvanor24.xpm"
#include "resources/pixmaps/zelvanor32.xpm"
#include "resources/pixmaps/zoom_arrow.xpm"
WXIcon* wxicon = nullptr;

namespace {

const char* const* const bitmap_pixmaps[WXIcon::bitmap_count] = {
    slider_pointer_xpm,
    slider_pointer_sel_xpm,
    locked_xpm,
    unlocked_xpm,
    eyeopen_xpm,
    eyeclosed_xpm,
    paint_xpm,
    skeleton_xpm,
    transform_xpm,
    add_match_xpm,
    camera_xpm,
    motion_xpm,
    loadsound_xpm,
    mute_xpm,
    unmute_xpm,
    play_xpm,
    pause_xpm,
    step_next_xpm,
    step_prev_xpm,
    next_xpm,
    prev_xpm,
    record_xpm,
    record_prompt_xpm,
    record_off_xpm,
    ink_xpm,
    black_arrow_xpm,
    pencil_xpm,
    eraser_xpm,
    edit_xpm,
    edit_bone_xpm,
    layers_xpm,
    stop_xpm,
    minus_xpm,
    plus_xpm,
    small_minus_xpm,
    small_plus_xpm,
    mag_xpm,
    brush_size_xpm,
    add_bone_xpm,
    pose_bone_xpm,
    curve_to_bone_xpm,
    path_to_bone_xpm,
    color_region_xpm,
    color_arrow_xpm,
    stipple_xpm,};

struct CursorPixmap {
  const char* const* pixmap;
  int hotX, hotY;
};

const CursorPixmap cursor_pixmaps[WXIcon::cursor_count] = {
    {arrow_xpm, 0, 0},
    {arrow_angle_xpm, 0, 0},
    {arrow_edit_xpm, 0, 0},
    {arrow_edit_xpm, 0, 0},
    {arrow_curve_xpm, 0, 0},
    {arrow_point_xpm, 0, 0},
    {arrow_bone_xpm, 0, 0},
    {arrow_region_xpm, 0, 0},
    {arrow_zoom_in_xpm, 0, 0},
    {arrow_zoom_out_xpm, 0, 0},
    {bucket_xpm, 3, 27},
    {move_xpm, 16, 16},
    {pan_xpm, 16, 16},
    {zoom_arrow_xpm, 16, 16},
    {rotate_arrow_xpm, 16, 16},
    {scale_arrow_xpm, 16, 16},};

const char* const* const icon_pixmaps[WXIcon::icon_count] = {
    zelvanor16_xpm, zelvanor16_xpm, zelvanor24_xpm, zelvanor32_xpm, object_xpm,
    group_xpm,      region_xpm,     curve_xpm,      image_xpm,
};

const char* const* const layer_pixmaps[WXIcon::layer_bitmap_count] = {
    object_xpm, group_xpm, region_xpm, curve_xpm, image_xpm, collapsed_xpm, expanded_xpm,
};

wxCursor cursorFrom(const CursorPixmap& c) {
  wxImage image(c.pixmap);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, c.hotX);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, c.hotY);
  return wxCursor(image);
}

}  // namespace

WXIcon::WXIcon()
    : font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT),
      fontBold(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD) {
  for (int i = 0; i < bitmap_count; i++) bitmaps[i] = wxBitmap(bitmap_pixmaps[i]);
  for (int i = 0; i < cursor_count; i++) cursors[i] = cursorFrom(cursor_pixmaps[i]);
  for (int i = 0; i < icon_count; i++) icons[i] = wxIcon(icon_pixmaps[i]);
  for (int i = 0; i < layer_bitmap_count; i++) layerBitmaps[i] = wxBitmap(layer_pixmaps[i]);
}

const UIPalette& uiPalette() {
  static const UIPalette palette;
  return palette;
}
