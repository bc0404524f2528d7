// Bits of the flag words that every level, frame and element carries, and of the
// request words of add, clear, delete, box-select and transform operations.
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

// State bits of an element's flag word. In a request word flag_selected limits
// the request to selected elements.
constexpr unsigned flag_selected = 0x4000;
constexpr unsigned flag_highlighted = 0x8000;
constexpr unsigned flag_hidden = 0x10000;
constexpr unsigned flag_locked = 0x20000;
constexpr unsigned flag_invalid = 0x40000;   // an empty place in a computed frame
constexpr unsigned flag_computed = 0x80000;  // a computed in-between frame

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
