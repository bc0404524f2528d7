// The spacing window's geometry: a dragged tick never stores a key's value,
// and a collapsed window or a damaged tween scale stores nothing.
#include <gtest/gtest.h>

#include "editor/tween_spacing/tween_spacing.h"

TEST(TweenSpacingGeometry, ValuesStayInsideTheKeysAndCollapsedPanelsStoreNothing) {
  struct Case {
    int along, extent, scale, want;
  } cases[] = {
      {150, 300, 10000, 5000}, {0, 300, 10000, 1},   {300, 300, 10000, 9999},
      {-5, 300, 10000, 1},     {999, 300, 10000, 9999}, {10, 0, 10000, -1},
      {10, 300, 0, -1},        {10, 300, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tweenValueAt(c.along, c.extent, c.scale), c.want)
        << c.along << " " << c.extent << " " << c.scale;
  EXPECT_EQ(tweenAlong(300, 5000, 0), 0);
  EXPECT_DOUBLE_EQ(easeEndWeight(1, 0.0), 129.746337890625);
  EXPECT_DOUBLE_EQ(easeEndWeight(2, 1.0), 129.746337890625);
}

