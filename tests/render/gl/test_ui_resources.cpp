// The shared interface resources: every picture made, at its size; the fonts
// and the palette.
#include "gl_fixture.h"
#include "render/ui_resources.h"

namespace gltest {
namespace {

TEST(UIResources, EveryPictureIsMadeAtItsSize) {
  ASSERT_TRUE(window().ok());  // starts the toolkit
  WXIcon icons;
  const int bitmap_sides[WXIcon::bitmap_count][2] = {
      {10, 16}, {10, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {24, 24}, {24, 24},
      {24, 24}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16},
      {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {24, 24}, {16, 16},
      {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {8, 8},   {8, 8},
      {16, 16}, {16, 16}, {16, 16}, {24, 24}, {16, 16}, {24, 24}, {24, 24}, {24, 24}, {8, 8}};
  for (int i = 0; i < WXIcon::bitmap_count; i++) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(icons.bitmaps[i].IsOk());
    EXPECT_EQ(icons.bitmaps[i].GetWidth(), bitmap_sides[i][0]);
    EXPECT_EQ(icons.bitmaps[i].GetHeight(), bitmap_sides[i][1]);
  }
  for (int i = 0; i < WXIcon::cursor_count; i++) EXPECT_TRUE(icons.cursors[i].IsOk()) << i;
  const int icon_sides[WXIcon::icon_count] = {16, 16, 24, 32, 16, 16, 16, 16, 16};
  for (int i = 0; i < WXIcon::icon_count; i++) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(icons.icons[i].IsOk());
    EXPECT_EQ(icons.icons[i].GetWidth(), icon_sides[i]);
    EXPECT_EQ(icons.icons[i].GetHeight(), icon_sides[i]);
  }
  for (int i = 0; i < WXIcon::layer_bitmap_count; i++) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(icons.layerBitmaps[i].IsOk());
    EXPECT_EQ(icons.layerBitmaps[i].GetWidth(), 16);
  }
  EXPECT_EQ(icons.font.GetPointSize(), 8);
  EXPECT_EQ(icons.font.GetFamily(), wxFONTFAMILY_SWISS);
  EXPECT_EQ(icons.font.GetWeight(), wxFONTWEIGHT_LIGHT);
  EXPECT_EQ(icons.fontBold.GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST(UIResources, PaletteHoldsTheFixedColoursPensAndBrushes) {
  ASSERT_TRUE(window().ok());
  const UIPalette& p = uiPalette();
  EXPECT_EQ(p.frame_color, wxColour(255, 200, 128));
  EXPECT_EQ(p.curr_color, wxColour(114, 114, 229));
  EXPECT_EQ(p.edit_curve_pen.GetWidth(), 3);
  EXPECT_EQ(p.edit_curve_pen.GetColour(), wxColour(200, 200, 200));
  EXPECT_EQ(p.time_pos_pen.GetWidth(), 2);
  EXPECT_EQ(p.time_pos_brush.GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
  EXPECT_EQ(p.onion_brush.GetColour(), wxColour(128, 255, 128));
  EXPECT_EQ(&p, &uiPalette());
}

}  // namespace
}  // namespace gltest
