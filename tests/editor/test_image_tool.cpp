// The image handler on the scripted canvas: the picture of the image level's
// key frame is placed through the selection box's handles, one undo snapshot
// per drag, and undo puts it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/selection_box.h"
#include "support/fake_tool_canvas.h"
#include "support/ppm_image_loader.h"
#include "support/temp_folder.h"

namespace {

// A 40 x 20 picture on the image level: centred on (20, 10), scales 1.
class ImageToolTest : public CanvasSceneTest {
protected:
  TempFolder folder;
  ImageLoaderGuard loaderGuard{loadPPMImage};
  int handle = 0;  // what the next handle pick finds

  void SetUp() override {
    CanvasSceneTest::SetUp();
    image_tool_state.resetForTest();
    ASSERT_TRUE(folder.ok());
    std::string path = folder.file("picture.ppm");
    ASSERT_TRUE(writeFlatPPM(path, 40, 20, 200, 30, 30));
    useLevel(image_id, tool_edit);
    auto* level = dynamic_cast<ZVRasterObject*>(guard->getCurrBaseObject());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->loadImage(path.c_str(), 0));
    guard->setDstPos(level->getLength() - 1);
    ASSERT_NE(key(), nullptr);
    ASSERT_NE(key()->getImage(), nullptr);
    canvas.onPickHandle = [this](double, double) { return handle; };
    // A first click selects the picture and fits the box to it.
    canvas.press(500, 500);
    canvas.release(500, 500);
  }
  ZVRasterFrame* key() { return guard->getCurrRasterKeyFrame(); }
  void drag(int grab, double x0, double y0, double x1, double y1, bool shift = false) {
    handle = grab;
    canvas.press(x0, y0);
    handle = 0;
    for (int i = 1; i <= 4; i++) {
      ToolEvent e = canvas.at(ToolEventType::motion, ToolButton::none, x0 + (x1 - x0) * i / 4,
                              y0 + (y1 - y0) * i / 4);
      e.leftDown = true;
      e.shift = shift;
      handleCanvasMouse(canvas, e);
    }
    canvas.release(x1, y1);
  }
};

TEST_F(ImageToolTest, FirstClickSelectsThePictureInTheBox) {
  EXPECT_TRUE(key()->flags & 0x4000);
  EXPECT_TRUE(uitracker.selectionBoxActive);
  const SelectionBox& box = *guard->selectionBox;
  EXPECT_DOUBLE_EQ(box.cx, 20);
  EXPECT_DOUBLE_EQ(box.cy, 10);
  EXPECT_DOUBLE_EQ(box.w, 40);
  EXPECT_DOUBLE_EQ(box.h, 20);
}

TEST_F(ImageToolTest, CentreHandleMovesThePictureOneSnapshotAndUndoRestores) {
  int top = undoTop();
  drag(13, 20, 10, 60, 50);
  EXPECT_DOUBLE_EQ(key()->x, 60);
  EXPECT_DOUBLE_EQ(key()->y, 50);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_FALSE(canvas.captured);
  EXPECT_EQ(uitracker.dragState, 0u);
  // The box was refitted to the moved picture.
  EXPECT_DOUBLE_EQ(guard->selectionBox->cx, 60);
  guard->undoActionCurr();
  EXPECT_DOUBLE_EQ(key()->x, 20);
  EXPECT_DOUBLE_EQ(key()->y, 10);
}

TEST_F(ImageToolTest, HandlesScaleAndRotate) {
  struct Case {
    const char* name;
    int grab;
    double toX, toY;
    bool shift;
    double scaleX, scaleY;
    bool turns;
  };
  const Case cases[] = {
      {"corner scales each side", 12, 60, 40, false, 2.0, 3.0, false},
      // Shift: the larger side becomes twice the distance to the centre.
      {"corner with shift scales uniformly", 12, 60, 40, true, 50 * 2 / 40.0, 50 * 2 / 40.0,
       false},
      {"side middle scales the width", 10, 70, 10, false, 2.5, 1.0, false},
      {"bottom middle scales the height", 11, 20, -20, false, 1.0, 3.0, false},
      {"top handle turns", 9, 0, 10, false, 1.0, 1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int top = undoTop();
    drag(c.grab, 40, 20, c.toX, c.toY, c.shift);
    EXPECT_NEAR(key()->scaleX, c.scaleX, 1e-9);
    EXPECT_NEAR(key()->scaleY, c.scaleY, 1e-9);
    EXPECT_EQ(key()->rotation != 0.0, c.turns);
    EXPECT_EQ(undoTop(), top + 1);
    guard->undoActionCurr();
    EXPECT_EQ(key()->scaleX, 1.0);
    EXPECT_EQ(key()->scaleY, 1.0);
    EXPECT_EQ(key()->rotation, 0.0);
    canvas.press(500, 500);  // refits the box to the restored picture
    canvas.release(500, 500);
  }
}

TEST_F(ImageToolTest, MotionWithinTheToleranceOrOffTheHandlesChangesNothing) {
  int top = undoTop();
  handle = 13;
  canvas.press(20, 10);
  canvas.dragTo(21, 11);  // within 3 pixels at zoom 1
  canvas.release(21, 11);
  drag(0, 100, 100, 300, 300);
  EXPECT_DOUBLE_EQ(key()->x, 20);
  EXPECT_EQ(undoTop(), top);
}

TEST_F(ImageToolTest, KeyWithoutPictureIsLeftAlone) {
  key()->imageId = -1;
  key()->flags &= ~0x4000u;
  drag(13, 20, 10, 60, 50);
  EXPECT_FALSE(key()->flags & 0x4000);
  EXPECT_DOUBLE_EQ(key()->x, 20);
}

}  // namespace
