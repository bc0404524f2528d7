// The one header of named bits: the flag words that every level, frame and
// element carries, the request words of add, clear, delete, box-select and
// transform operations, the result words of picking, the display word that the
// hub keeps and the renderer reads, and the hub's option word. Every word is
// built from these names; the static_asserts keep the values that files and
// settings hold.
#pragma once

// Element kinds: the low nine bits of a request word name what it applies to.
constexpr unsigned kind_level = 0x1;
constexpr unsigned kind_frame = 0x2;
constexpr unsigned kind_image_frame = 0x4;
constexpr unsigned kind_curves = 0x8;
constexpr unsigned kind_points = 0x10;  // control points of curves
constexpr unsigned kind_regions = 0x20;
constexpr unsigned kind_bones = 0x40;
constexpr unsigned kind_joints = 0x80;
constexpr unsigned kind_paths = 0x100;  // motion paths of joints
// Any element kind of a request word.
constexpr unsigned kind_any = 0x1FF;
// The kinds held inside a key frame, which a key frame's delete request reaches:
// all but the level and the image frame (0x1fa).
constexpr unsigned kind_frame_elements = kind_any & ~(kind_level | kind_image_frame);
// The element kinds a layer node stands for: curves and regions (0x28).
constexpr unsigned kind_layer_elements = kind_curves | kind_regions;
// Kind bit of a group node of a layer tree.
constexpr unsigned layer_group = 0x400000;

// State bits of an element's flag word. In a request word flag_selected limits
// the request to selected elements.
constexpr unsigned flag_selected = 0x4000;
constexpr unsigned flag_highlighted = 0x8000;
constexpr unsigned flag_hidden = 0x10000;
constexpr unsigned flag_locked = 0x20000;
constexpr unsigned flag_invalid = 0x40000;   // an empty place in a computed frame
constexpr unsigned flag_computed = 0x80000;  // a computed in-between frame
// State bits used only on levels and key frames.
constexpr unsigned flag_onion_pinned = 0x1000000;  // key frame: permanent onion skin
constexpr unsigned flag_simplified = 0x40000000;   // level: drawn in simplified form

// Box selection: toggle instead of set, and stop at the first hit.
constexpr unsigned word_toggle = 0x100000;
constexpr unsigned word_first_hit = 0x200000;

// A hit's flags after a box-select word: toggled by the word with word_toggle,
// else the word ORed in.
constexpr unsigned applySelectWord(unsigned flags, unsigned word) {
  return (word & word_toggle) ? (flags ^ word) : (flags | word);
}

// Transform words, with four numbers (p1, p2, p3, p4): move by (p3 - p1, p4 - p2);
// scale about (p1, p2) by p3 in x and p4 in y; rotate about (p1, p2) by p3 radians.
constexpr unsigned word_move = 0x2000000;
constexpr unsigned word_scale = 0x4000000;
constexpr unsigned word_rotate = 0x8000000;

// ---- Display word --------------------------------------------------------------
// The hub's dispFlags, passed as is to the renderer and masked into pick
// requests: the element kinds name what is drawn, and the state bits of
// elements name whether selection, highlight and hidden elements are shown.
constexpr unsigned disp_images = kind_image_frame;
constexpr unsigned disp_curves = kind_curves;  // ink lines
constexpr unsigned disp_points = kind_points;  // control points of selected curves
constexpr unsigned disp_regions = kind_regions;  // painted shapes
constexpr unsigned disp_skeleton = kind_bones;
constexpr unsigned disp_paths = kind_paths;    // motion paths of selected joints
constexpr unsigned disp_elevation = 0x1000;    // curves and regions coloured by depth index
constexpr unsigned disp_transparent = 0x2000;  // curves, regions and skeletons at alpha 0.5
constexpr unsigned disp_selection = flag_selected;
constexpr unsigned disp_highlight = flag_highlighted;  // highlight on mouse over
constexpr unsigned disp_hidden = flag_hidden;          // hidden elements shown (and picked)
constexpr unsigned disp_onion_skin = 0x1000000;
constexpr unsigned disp_pencil = 0x10000000;           // pencil levels
constexpr unsigned disp_through_camera = 0x20000000;   // the view looks through the camera
constexpr unsigned disp_simplified = flag_simplified;  // elements in simplified form
// The bits whose change the View menu's check marks follow: every kind, the
// elevation and transparency, pencil levels and the camera view (0x300031ff).
constexpr unsigned disp_view_menu_bits =
    kind_any | disp_elevation | disp_transparent | disp_pencil | disp_through_camera;
static_assert(disp_view_menu_bits == 0x300031ff, "View menu bits");
// Images, ink, painted shapes, onion skin and pencil levels.
constexpr unsigned default_disp_flags =
    disp_images | disp_curves | disp_regions | disp_onion_skin | disp_pencil;
static_assert(default_disp_flags == 0x1100002c, "default display word");

// The bits 0x1000, 0x2000, 0x10000000, 0x20000000 and 0x40000000 by word:
// - display word: elevation colours, transparency, pencil levels, the camera
//   view, simplified form (above);
// - element flags: 0x40000000 a level in simplified form (flag_simplified);
//   the other four are no state of an element, but a select request masked
//   from the display word can leave them on one;
// - request words: those four are cleared with the selection
//   (word_clear_selection) and ride along in the selection box's transform
//   words, which the levels read by kind and word_move/scale/rotate only;
// - pick results: 0x1000 the point lies in the candidate region
//   (pick_in_candidate);
// - scene element kinds and colour targets: 0x10000000 a pencil level
//   (disp_pencil).
// word_clear_selection takes the selection and those view bits off every
// level, key frame and element (0x300071ff).
constexpr unsigned word_clear_selection = disp_view_menu_bits | flag_selected;
static_assert(word_clear_selection == 0x300071ff, "selection clear word");
// The highlight of every curve (0x8008), of curves and regions (0x8028).
constexpr unsigned word_clear_curve_highlight = flag_highlighted | kind_curves;
constexpr unsigned word_clear_highlight = flag_highlighted | kind_layer_elements;
static_assert(word_clear_curve_highlight == 0x8008 && word_clear_highlight == 0x8028,
              "highlight clear words");
// Deletes the selected curves, regions, bones, joints and paths (0x41e8).
constexpr unsigned word_delete_selection =
    flag_selected | kind_curves | kind_regions | kind_bones | kind_joints | kind_paths;
static_assert(word_delete_selection == 0x41e8, "delete word");

// Bit of a pick result beside the kinds hit: the point lies in the paint
// tool's candidate region.
constexpr unsigned pick_in_candidate = 0x1000;

// ---- Option word -----------------------------------------------------------------
// Bits of the hub's optionFlags.
constexpr unsigned option_force_fps = 0x1;          // skip late frames to keep the rate
constexpr unsigned option_loop_prompt = 0x2;        // wrap when advancing the prompt
constexpr unsigned option_sound_muted = 0x4;
constexpr unsigned option_loop_play = 0x8;          // playback starts again after the last frame
constexpr unsigned option_layers_all_frames = 0x10;  // layer edits apply to all frames
constexpr unsigned option_prompt_in_onion = 0x20;   // the prompt in every onion key frame
constexpr unsigned option_drop_line = 0x40;         // drop line while a key is dragged
constexpr unsigned option_all_bits = option_force_fps | option_loop_prompt | option_sound_muted |
                                     option_loop_play | option_layers_all_frames |
                                     option_prompt_in_onion | option_drop_line;
static_assert(option_all_bits == 0x7f, "option bits");
constexpr unsigned default_option_flags =
    option_drop_line | option_layers_all_frames | option_loop_play;
static_assert(default_option_flags == 0x58, "default option word");
