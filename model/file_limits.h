// What a scene or level file may hold, shared by the loaders and by the edits
// that must never make a drawing the loaders refuse.
// - Counts of values (timeline entries, key frames, knots, pencil points,
//   strokes, colours, levels) have no fixed limit: a count must fit in the
//   rest of the file (TextReader::holds), so memory follows the file's size.
// - What the whole file would take in memory is charged as its counts are
//   read, before anything is made for them, and a file past the room a
//   command has is refused with the reason (TextReader::charge,
//   fileMemoryBudget, memoryRoom).
// - The limits below bound what costs memory without costing file bytes
//   (pictures, slots, nesting) or keeps arithmetic on a drawing safe
//   (magnitudes). Each edit that could pass one is refused or clamped at it.
#pragma once

// Largest magnitude of a real number read: coordinates and widths in scene
// units (10^4 times the largest drawing area's side), and every other value.
// Products of a few such numbers stay far inside double (and float) range, so
// no computation on a loaded drawing overflows. Larger numbers are refused;
// the pencil reader alone lets an erased point's marker through. Transforms,
// camera edits and width drags stop at it.
constexpr double file_max_magnitude = 1e9;
// Pictures of a scene: each is a picture line of a byte or more in the file
// but an image object in memory. Adding one more is refused.
constexpr int file_max_images = 1000000;
// Deepest nesting of layer groups (the root counts as 1). Grouping or moving
// layers deeper is refused.
constexpr int file_max_layer_depth = 10000;

// Messages of the edits refused at these limits (ModelHost::cannotPerform, or
// the status line for a drag).
constexpr const char* too_many_images_message = "A scene can hold at most 1000000 pictures.";
constexpr const char* too_many_lines_message = "A key frame can hold at most 1000000 lines.";
constexpr const char* too_many_shapes_message = "A key frame can hold at most 1000000 shapes.";
constexpr const char* too_deep_layers_message = "Layers can nest at most 10000 groups deep.";
constexpr const char* too_many_keys_message = "This level can take no more key frames.";
// A scene file holds each picture's path on a line of its own, read up to the
// first byte below 0x20: a name holding one (a tab, a line break) would reopen
// as another file.
constexpr const char* unstorable_picture_name_message =
    "A picture whose file name holds a tab, a line break or another control character cannot be "
    "kept in a scene file. Rename the file and load it again.";
constexpr const char* out_of_reach_message = "The selection cannot be moved or scaled further.";
