// The geometry of the tween spacing window without the toolkit: where an
// in-between's tick lies on the window's time axis, which tick or ease handle
// the pointer is over, and what a dragged tick or handle stores.
//
// The axis runs from the key at or before the current position (along 0) to
// the next key (along = extent), in pixels; an in-between of timeline value v
// (0 < v < scale) lies at along = int(extent x v / scale). The two ease handles
// sit at the x of the key's timing curve control points 1 and 2.
#pragma once

#include <vector>

class ZVBaseFrame;
class ZVBaseObject;

constexpr int tween_tick_half_width = 3;    // half the pick width of a tick, pixels
constexpr int tween_ease_handle_size = 10;  // side of an ease handle, pixels
// End weight of the timing curve with its handle pulled onto that end: 1.5^12.
constexpr double tween_max_end_weight = 129.746337890625;

// int(extent x value / scale); 0 when scale <= 0 (a damaged file's scale must
// not divide).
int tweenAlong(int extent, int value, int scale);

// The value a tick dragged to `along` stores: along x scale / extent in
// integers, kept inside 1 .. scale - 1 so that no in-between lands on a key.
// -1 when there is nothing to store (extent <= 0 or scale < 2).
int tweenValueAt(int along, int extent, int scale);

// Ease handle under the pointer: 1 or 2 when along lies in
// [int(extent x c) - size / 2, that + size) of its control point's x c and
// across <= size; handle 1 wins where both do. -1 otherwise.
int easeHandleAt(int along, int across, int extent, double c1, double c2);

// Index of the first in-between (in timeline order) whose tick covers
// along: [a - half width, a + half width) around a = tweenAlong(v); -1 for none.
int tweenTickAt(int along, int extent, const std::vector<int>& values, int scale);

// The end weight a handle dragged to e (0..1) gives: (1.5 (1 - e))^12 at the
// start for handle 1, (1.5 e)^12 at the end for handle 2; 1 at e = 1/3 resp. 2/3.
double easeEndWeight(int handle, double e);

// Drags an ease handle of key (a key frame of level) to along on an axis of
// extent pixels: with e = along / extent in 0..1, control point 1 (handle 1)
// or 2 (handle 2) of the key's timing curve becomes (e, e, e) of weight 1, the
// end point beside it gets easeEndWeight, and the level respaces the key's
// in-betweens from the curve. False, nothing changed, for another handle, a
// null level or key, or extent <= 0.
bool dragEaseHandle(ZVBaseObject* level, ZVBaseFrame* key, int handle, int along, int extent);
