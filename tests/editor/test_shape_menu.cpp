// The shape menu: items for the regions under the mouse, at most 32, the note
// beyond, a single region chosen without a menu, and the items' command.
#include <gtest/gtest.h>

#include <vector>

#include "support/fake_tool_canvas.h"

namespace {

class ShapeMenuTest : public CanvasSceneTest {
protected:
  ZVCharacterFrame* key = nullptr;
  void SetUp() override {
    CanvasSceneTest::SetUp();
    useLevel(cleanup_id, tool_paint);
    key = guard->getCurrCharacterKeyFrame();
    for (int i = 0; i < 40; i++) key->addRegion(new BSRegion(0, 0, 0, 0, 0, 0, 255));
  }
  // Pick entries id x 16 + kind: regions (kind 2) mixed with curve hits (kind 1).
  static std::vector<unsigned> regionHits(int n) {
    std::vector<unsigned> hits;
    for (int i = 0; i < n; i++) {
      hits.push_back(i * 16 + 1);
      hits.push_back(i * 16 + 2);
    }
    return hits;
  }
};

TEST_F(ShapeMenuTest, FortyRegionsListThirtyTwoItemsAndTheNote) {
  std::vector<unsigned> hits = regionHits(40);
  ShapeMenu m = buildShapeMenu(key, hits.data(), hits.size(), false);
  EXPECT_EQ(m.labels.size(), 32u);
  EXPECT_EQ(m.regionIds.front(), 0);
  EXPECT_EQ(m.regionIds.back(), 31);
  EXPECT_EQ(m.labels[0], "shape 1");  // the layer name in display form
  EXPECT_EQ(m.allLabel, "Select All Shapes");
  EXPECT_TRUE(m.tooMany);
  EXPECT_EQ(m.single, nullptr);
  EXPECT_STREQ(key->layers.getName(kind_regions, 0, key->levelId), "shape_1");  // kept
}

TEST_F(ShapeMenuTest, OneRegionIsChosenWithoutAMenuAndMissingRegionsAreSkipped) {
  std::vector<unsigned> hits = {5 * 16 + 1, 7 * 16 + 2, 99 * 16 + 2};
  ShapeMenu m = buildShapeMenu(key, hits.data(), hits.size(), true);
  EXPECT_EQ(m.labels.size(), 1u);
  EXPECT_EQ(m.single, key->regions[7]);
  EXPECT_EQ(m.allLabel, "Color All Shapes");
  EXPECT_FALSE(m.tooMany);
  std::vector<unsigned> two = {1 * 16 + 2, 2 * 16 + 2};
  EXPECT_EQ(buildShapeMenu(key, two.data(), two.size(), false).single, nullptr);
}

TEST_F(ShapeMenuTest, ItemsToggleSelectionOrPaintTheRegions) {
  canvas.shapeChoices = {3, 4};
  selectRegionFromList(canvas, 1);
  EXPECT_TRUE(key->regions[4]->flags & flag_selected);
  selectRegionFromList(canvas, 1);
  EXPECT_FALSE(key->regions[4]->flags & flag_selected);
  selectRegionFromList(canvas, shape_menu_all_id);
  EXPECT_TRUE(key->regions[3]->flags & flag_selected);
  EXPECT_TRUE(key->regions[4]->flags & flag_selected);
  selectRegionFromList(canvas, 5);  // no such item
  uitracker.paintMenuOpen = true;
  uitracker.paintColor = Color(1, 2, 3, 255);
  selectRegionFromList(canvas, shape_menu_all_id);
  EXPECT_EQ(key->regions[3]->fillColor.blue, 3);
  EXPECT_EQ(key->regions[4]->fillColor.green, 2);
  EXPECT_EQ(key->regions[5]->fillColor.green, 0);
  uitracker.paintMenuOpen = false;
}

}  // namespace
