#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "model/levels.h"
#include "model/scene.h"
#include "support/character_scenes.h"
#include "support/hosted_scene.h"
#include "support/temp_folder.h"

namespace {

std::vector<int> kindsOf(const Scene& s) {
  std::vector<int> kinds;
  for (ZVBaseObject* level : s.levels) kinds.push_back(level->kind);
  return kinds;
}

std::vector<int> idsOf(const Scene& s) {
  std::vector<int> ids;
  for (ZVBaseObject* level : s.levels) ids.push_back(level->id);
  return ids;
}

// The application's default new scene (camera, clean-up, pencil, image; ids 0
// to 3), installed as the global scene with a recording host.
class SceneTest : public testing::Test, protected DefaultScene {
protected:
  ZVBaseObject* level(int id) { return s.getBaseObject(id); }
};

TEST_F(SceneTest, NewSceneHoldsFourLevelsWithThePencilLevelCurrent) {
  Scene& fresh = s;
  FakeModelHost& freshHost = host;
  s.addObjectType(level_kind_image);
  host.clearCalls();
  fresh.newScene(2048, 1234, 2048, 1234);

  EXPECT_EQ(kindsOf(fresh), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(idsOf(fresh), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(fresh.getTimeLength(), 201);  // the longest level has one key
  EXPECT_EQ(fresh.getMaxTimeLength(), 401);
  ASSERT_NE(fresh.currObject, nullptr);
  EXPECT_EQ(fresh.currObject->kind, level_kind_pencil);
  EXPECT_EQ(fresh.dstPos, 0);
  EXPECT_EQ(fresh.width, 2048);
  EXPECT_EQ(fresh.cameraHeight, 1234.0);
  EXPECT_EQ(freshHost.toolsSet, std::vector<int>{tool_pencil});
  EXPECT_EQ(freshHost.count("resizeMainWindow"), 1);
  // Every level made here can be undone.
  for (ZVBaseObject* l : fresh.levels) EXPECT_NE(l->undo, nullptr) << "level " << l->id;
  // The camera's first key frame is centred on the scene being made.
  auto* camera = dynamic_cast<ZVCameraFrame*>(fresh.levels[0]->getKeyFrameFromTimeline(0));
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->x, 1024.0);
  EXPECT_EQ(camera->y, 617.0);
}

TEST_F(SceneTest, NewSceneReplacesEverythingButTheSizeItIsGiven) {
  s.addObjectType(level_kind_cleanup);
  s.fps = 12.0;
  s.newScene(320, 200, 160, 100);
  EXPECT_EQ(idsOf(s), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(s.width, 320);
  EXPECT_EQ(s.height, 200);
  EXPECT_EQ(s.cameraWidth, 160.0);
  EXPECT_EQ(s.fps, 12.0);
}

TEST_F(SceneTest, SetDstPosAcceptsOnlyPositionsOnTheTimeline) {
  struct Case {
    const char* name;
    int pos;
    int want;
  };
  const Case cases[] = {
      {"past the end", 201, 0},
      {"last position, beyond every level", 200, 200},
      {"negative", -1, 0},
      {"first position", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.dstPos = 0;
    host.clearCalls();
    s.setDstPos(c.pos);
    EXPECT_EQ(s.dstPos, c.want);
    bool accepted = c.pos >= 0 && c.pos < s.timeLength;
    EXPECT_EQ(host.count("reset"), accepted ? 1 : 0);
  }
}

TEST_F(SceneTest, SetDstPosClearsSelectionEverywhere) {
  ZVBaseObject* pencil = level(2);
  pencil->flags = flag_selected | flag_hidden;
  pencil->getKeyFrameFromTimeline(0)->flags = flag_selected | 0x3000;
  auto* ink = dynamic_cast<ZVCharacterFrame*>(level(1)->getKeyFrameFromTimeline(0));
  ink->addCurve(charscenes::makeCurve({{0, 0}, {1, 1}, {2, 0}, {3, 1}}), true);
  ink->getCurve(0)->flags = flag_selected | flag_locked;
  s.elementsDirty = false;

  s.setDstPos(5);
  EXPECT_EQ(s.dstPos, 5);
  EXPECT_EQ(pencil->flags, flag_hidden);
  EXPECT_EQ(pencil->getKeyFrameFromTimeline(0)->flags, 0u);
  EXPECT_EQ(ink->getCurve(0)->flags, flag_locked);
  EXPECT_TRUE(s.elementsDirty);
  EXPECT_EQ(host.count("setSelectionBoxActive"), 1);
  EXPECT_FALSE(host.selectionBoxActiveValue);
}

TEST_F(SceneTest, SetDstPosOnACleanUpLevelTellsInBetweensAndPromptsAtKeys) {
  // Clean-up level 1: keys at 0 and 4, in-betweens at 1 to 3.
  auto* cleanup = dynamic_cast<ZVCharacterObject*>(level(1));
  charscenes::addSecondKey(*cleanup, 3);
  s.update(1);
  s.setCurrObject(1);
  constexpr unsigned onion = 0x1000000;
  struct Case {
    const char* name;
    int pos;
    int tool;
    unsigned disp;
    bool tween;
    bool prompts;
  };
  const Case cases[] = {
      {"in-between, ink, onion", 2, tool_ink, onion, true, false},
      {"key, ink, onion", 4, tool_ink, onion, false, true},
      {"past the level, ink, onion", 50, tool_ink, onion, false, true},
      {"key, ink, no onion", 4, tool_ink, 0, false, false},
      {"key, paint, onion", 4, 3, onion, false, false},
      {"in-between, paint", 3, 3, onion, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.currToolValue = c.tool;
    host.dispFlagsValue = c.disp;
    host.clearCalls();
    s.setDstPos(c.pos);
    EXPECT_EQ(s.dstIsTween, c.tween);
    EXPECT_EQ(host.count("promptNext"), c.prompts ? 1 : 0);
  }
  // Another kind of level is never at an in-between.
  s.setCurrObject(2);
  s.setDstPos(2);
  EXPECT_FALSE(s.dstIsTween);
}

TEST_F(SceneTest, SetSrcPosStaysOnTheTimeline) {
  s.setSrcPos(200);
  EXPECT_EQ(s.srcPos, 200);
  s.setSrcPos(201);
  s.setSrcPos(-3);
  EXPECT_EQ(s.srcPos, 200);
}

TEST_F(SceneTest, SetCurrObjectChoosesAToolForTheLevelKind) {
  struct Case {
    const char* name;
    int id;
    int toolBefore;
    int toolAfter;
  };
  const Case cases[] = {
      {"clean-up from pencil", 1, tool_pencil, tool_ink},
      {"clean-up from eraser", 1, tool_eraser, tool_ink},
      {"clean-up keeps paint", 1, 3, 3},
      {"clean-up keeps motion", 1, 5, 5},
      {"image", 3, tool_ink, tool_edit},
      {"camera", 0, tool_ink, tool_pencil},
      {"pencil", 2, tool_edit, tool_pencil},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.currObject = nullptr;
    host.currToolValue = c.toolBefore;
    host.clearCalls();
    s.setCurrObject(c.id);
    ASSERT_NE(s.currObject, nullptr);
    EXPECT_EQ(s.currObject->id, c.id);
    EXPECT_EQ(host.toolsSet, std::vector<int>{c.toolAfter});
    EXPECT_EQ(host.count("updateEditWindow"), 1);
    EXPECT_EQ(host.count("updateTimingWindow"), 1);
  }
  // The current level again: nothing happens.
  host.clearCalls();
  s.setCurrObject(2);
  EXPECT_TRUE(host.calls.empty());
  // An id no level has: none is current.
  s.setCurrObject(17);
  EXPECT_EQ(s.currObject, nullptr);
  EXPECT_TRUE(host.toolsSet.empty());
}

TEST_F(SceneTest, SetCurrObjectFromToolPicksTheFirstFittingLevel) {
  s.addObjectType(level_kind_pencil);  // id 4, current, behind the first pencil level
  struct Case {
    const char* name;
    int currentId;  // -1: none
    int tool;
    int wantId;     // -1: none
  };
  const Case cases[] = {
      {"eraser, from the image level", 3, tool_eraser, 2},
      {"pencil, a pencil level is current", 4, tool_pencil, 4},
      {"ink, from nothing", -1, tool_ink, 1},
      {"motion, the clean-up level is current", 1, 5, 1},
      {"a tool for no level", 1, 9, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.currObject = c.currentId < 0 ? nullptr : level(c.currentId);
    host.clearCalls();
    s.setCurrObjectFromTool(c.tool);
    EXPECT_EQ(s.currObject ? s.currObject->id : -1, c.wantId);
    EXPECT_TRUE(host.toolsSet.empty());
  }
  // Without a pencil level the pencil tool leaves no level current.
  s.deleteObject(level(2));
  s.deleteObject(level(4));
  s.setCurrObjectFromTool(tool_pencil);
  EXPECT_EQ(s.currObject, nullptr);
}

TEST_F(SceneTest, AddObjectTypeAppendsACurrentLevelOfKnownKindsOnly) {
  ZVBaseObject* added = s.addObjectType(level_kind_cleanup);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->id, 4);
  EXPECT_EQ(s.levels.back(), added);
  EXPECT_EQ(s.currObject, added);
  EXPECT_NE(added->undo, nullptr);
  for (int kind : {0, 5, -1}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(s.addObjectType(kind), nullptr);
    EXPECT_EQ(s.levels.size(), 5u);
    EXPECT_EQ(s.currObject, added);
  }
}

TEST_F(SceneTest, DeletingLevelsMovesTheCurrentLevelToTheFirst) {
  s.setCurrObject(2);
  s.elementsDirty = false;
  s.deleteObject(level(3));  // not current: the current level stays
  EXPECT_EQ(s.currObject->id, 2);
  EXPECT_TRUE(s.elementsDirty);
  s.deleteCurrObject();
  EXPECT_EQ(idsOf(s), (std::vector<int>{0, 1}));
  EXPECT_EQ(s.currObject, level(0));
  s.deleteObject(nullptr);
  EXPECT_EQ(s.levels.size(), 2u);
  s.deleteCurrObject();
  s.deleteCurrObject();
  EXPECT_TRUE(s.levels.empty());
  EXPECT_EQ(s.currObject, nullptr);
  s.deleteCurrObject();  // nothing left: nothing happens
}

TEST_F(SceneTest, DeletingTheLongestLevelShortensTheTimeline) {
  ZVBaseObject* pencil = level(2);
  ASSERT_EQ(pencil->addNewKeyAt(300), 1);
  s.update(1);
  ASSERT_EQ(s.timeLength, 501);
  s.setDstPos(450);
  s.setSrcPos(460);
  s.deleteObject(pencil);
  EXPECT_EQ(s.getTimeLength(), 201);
  EXPECT_EQ(s.dstPos, 200);
  EXPECT_EQ(s.srcPos, 200);
}

TEST_F(SceneTest, MoveCurrObjectPutsTheCurrentLevelBeforeAnother) {
  struct Case {
    const char* name;
    int current;
    int before;  // -1: null
    std::vector<int> want;
  };
  const Case cases[] = {
      {"to the back", 2, -1, {0, 1, 3, 2}},
      {"to the front", 2, 0, {2, 0, 1, 3}},
      {"one back", 1, 3, {0, 2, 1, 3}},
      {"before a level the scene lacks", 0, 99, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.newScene(2048, 1234, 2048, 1234);
    s.currObject = level(c.current);
    s.elementsDirty = false;
    ZVBaseObject* before = nullptr;
    ZVBaseObject* stranger = nullptr;
    if (c.before == 99) before = stranger = new ZVPencilObject(99);
    else if (c.before >= 0) before = level(c.before);
    s.moveCurrObject(before);
    delete stranger;
    EXPECT_EQ(idsOf(s), c.want);
    EXPECT_EQ(s.currObject, level(c.current));
    EXPECT_TRUE(s.elementsDirty);
  }
  s.currObject = nullptr;
  s.moveCurrObject(level(0));
  EXPECT_EQ(idsOf(s), (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(SceneTest, DuplicateObjectAppendsAnUndoableCopyThatIsNotCurrent) {
  ZVBaseObject* cleanup = level(1);
  cleanup->setName("walk_cycle");
  charscenes::addSecondKey(*dynamic_cast<ZVCharacterObject*>(cleanup), 2);
  s.setCurrObject(2);
  ZVBaseObject* copy = s.duplicateObject(cleanup);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->id, 4);
  EXPECT_EQ(copy->kind, level_kind_cleanup);
  EXPECT_EQ(copy->timeline, cleanup->timeline);
  EXPECT_EQ(s.levels.back(), copy);
  EXPECT_EQ(s.currObject->id, 2);
  EXPECT_EQ(s.duplicateObject(nullptr), nullptr);

  // Undo works on the copy like on any level.
  s.currObject = copy;
  s.pushActionCurr();
  copy->deleteFrame(3);
  ASSERT_NE(copy->timeline, cleanup->timeline);
  s.undoActionCurr();
  EXPECT_EQ(copy->timeline, cleanup->timeline);
}

TEST_F(SceneTest, ClearAllEmptiesTheSceneButKeepsSizeRateAndName) {
  s.fps = 30.0;
  s.fileName = "walk.zvs";
  s.clipboard.push_back(ZVCopyElement{1, 0, 0, 8});
  s.setDstPos(12);
  s.setSrcPos(10);
  s.promptId = 3;
  s.clearAll();
  EXPECT_TRUE(s.levels.empty());
  EXPECT_TRUE(s.images.empty());
  EXPECT_TRUE(s.clipboard.empty());
  EXPECT_EQ(s.currObject, nullptr);
  EXPECT_EQ(s.timeLength, 0);
  EXPECT_EQ(s.dstPos, 0);
  EXPECT_EQ(s.srcPos, 0);
  EXPECT_EQ(s.promptId, 0);
  EXPECT_EQ(s.width, 2048);
  EXPECT_EQ(s.height, 1234);
  EXPECT_EQ(s.cameraWidth, 2048.0);
  EXPECT_EQ(s.fps, 30.0);
  EXPECT_EQ(s.fileName, "walk.zvs");
  // An empty scene asks nothing of a level.
  EXPECT_EQ(s.getCurrBaseKeyFrame(), nullptr);
  EXPECT_EQ(s.onKey(), 0);
  EXPECT_EQ(s.getDstPosKey(), -1);
}

TEST_F(SceneTest, CurrentLevelAccessorsAnswerOnlyForTheirKind) {
  s.setCurrObject(1);
  EXPECT_NE(s.getCurrCharacterObject(), nullptr);
  EXPECT_NE(s.getCurrCharacterKeyFrame(), nullptr);
  EXPECT_NE(s.getCurrCharacterFrame(), nullptr);
  EXPECT_EQ(s.getCurrCameraObject(), nullptr);
  EXPECT_EQ(s.getCurrCameraKeyFrame(), nullptr);
  EXPECT_EQ(s.getCurrPencilKeyFrame(), nullptr);
  EXPECT_EQ(s.getCurrRasterKeyFrame(), nullptr);
  EXPECT_EQ(s.getJoint(0), nullptr);  // no skeleton
  s.setCurrObject(0);
  EXPECT_NE(s.getCurrCameraFrame(), nullptr);
  EXPECT_EQ(s.getCurrCharacterKeyFrame(), nullptr);
  s.setCurrObject(3);
  EXPECT_NE(s.getCurrRasterObject(), nullptr);
  EXPECT_EQ(s.getCurrRasterKeyFrame(), nullptr);  // an image level starts empty
  EXPECT_EQ(s.getCharacterObject(1), level(1));
  EXPECT_EQ(s.getCharacterObject(2), nullptr);
}

TEST_F(SceneTest, KeyPositionsOfTheCurrentLevel) {
  // Clean-up level: keys at 0 and 4.
  charscenes::addSecondKey(*dynamic_cast<ZVCharacterObject*>(level(1)), 3);
  s.update(1);
  s.setCurrObject(1);
  struct Case {
    int pos;
    int dstKey, a, b, isKey;
  };
  const Case cases[] = {
      {0, 0, 0, 4, 1},
      {2, 0, 0, 4, 0},
      {4, 4, 4, 4, 1},
      {30, -1, 4, 4, 0},  // beyond the level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    s.setDstPos(c.pos);
    int a = -9, b = -9;
    s.getCurrKeyPairPos(c.pos, &a, &b);
    EXPECT_EQ(s.getDstPosKey(), c.dstKey);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(s.onKey(), c.isKey);
    EXPECT_EQ(s.isKey(c.pos), c.isKey);
  }
  s.currObject = nullptr;
  int a = -9, b = -9;
  s.getCurrKeyPairPos(7, &a, &b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 7);
}

TEST_F(SceneTest, TimelinePositionOfAKeyFrame) {
  ZVBaseObject* pencil = level(2);
  ASSERT_EQ(pencil->addNewKeyAt(6), 1);
  ZVBaseFrame* placed = pencil->getKeyFrameFromTimeline(6);
  EXPECT_EQ(s.getTimelinePosFromFrame(placed), 6);
  // A key frame held in the list but not on the timeline.
  ZVBaseFrame* unplaced = pencil->getNewFrame();
  pencil->addKeyFrame(unplaced);
  EXPECT_EQ(s.getTimelinePosFromFrame(unplaced), -1);
  EXPECT_EQ(s.getTimelinePosFromFrame(nullptr), -1);
  ZVPencilFrame stray(42);
  EXPECT_EQ(s.getTimelinePosFromFrame(&stray), -1);
}

TEST_F(SceneTest, EveryUndoableEditMarksTheSceneModified) {
  ZVBaseObject* pencil = level(2);
  s.pushActionCurr();
  EXPECT_EQ(host.count("sceneModified"), 1);
  pencil->addNewKeyAt(3);
  // Saved here: undo and redo take the scene away from its file again.
  host.clearCalls();
  s.undoActionCurr();
  EXPECT_EQ(pencil->getLength(), 1);
  EXPECT_EQ(host.count("sceneModified"), 1);
  EXPECT_EQ(host.count("reset"), 1);
  EXPECT_EQ(host.count("setSelectionBoxActive"), 1);
  s.redoActionCurr();
  EXPECT_EQ(pencil->getLength(), 4);
  EXPECT_EQ(host.count("sceneModified"), 2);
  EXPECT_EQ(host.count("reset"), 2);
  // Nothing left to redo: nothing changed, still the interaction ends.
  s.redoActionCurr();
  EXPECT_EQ(host.count("sceneModified"), 2);
  EXPECT_EQ(host.count("reset"), 3);
  // Without a current level nothing is edited, so nothing is marked.
  s.currObject = nullptr;
  host.clearCalls();
  s.pushActionCurr();
  s.undoActionCurr();
  EXPECT_TRUE(host.calls.empty());
}

int recordedWrites = 0;
int fakeSwfWriter(Scene*, const char* path, int* outError) {
  recordedWrites++;
  const bool good = std::string(path) == "good.swf";
  *outError = good ? 0 : ENOSPC;
  return good;
}

TEST_F(SceneTest, SaveSwfReportsFailureWithoutAWriter) {
  SceneWriter previous = swf_scene_writer;
  swf_scene_writer = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.saveSWF("movie.swf"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in Scene::saveSWF(). No SWF writer is available.\n");
  swf_scene_writer = fakeSwfWriter;
  EXPECT_EQ(s.saveSWF("good.swf"), 1);
  int why = 0;
  EXPECT_EQ(s.saveSWF("bad.swf", &why), 0);
  EXPECT_EQ(why, ENOSPC);  // the writer's reason reaches the caller
  EXPECT_EQ(recordedWrites, 2);
  swf_scene_writer = previous;
}

TEST_F(SceneTest, AddObjectRefusesBlocksThatNameNoLevelKind) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"another keyword", "NAME 1 0\n"},
      {"kind 9", "TYPE 9 0\n"},
      {"kind 0", "TYPE 0 0\n"},
      {"cut short", "TYPE 2"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder.file("level.zvl");
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(c.text, out);
    std::fclose(out);
    FILE* in = std::fopen(path.c_str(), "r");
    EXPECT_EQ(s.addObject(in), nullptr);
    EXPECT_EQ(std::ftell(in), 0L);  // the block's start is kept for the caller
    std::fclose(in);
    EXPECT_EQ(s.levels.size(), 4u);
  }
  EXPECT_EQ(s.addObject(static_cast<FILE*>(nullptr)), nullptr);
  EXPECT_EQ(s.addObject(folder.file("missing.zvl").c_str()), nullptr);
  EXPECT_EQ(s.levels.size(), 4u);
}

// A folder, FIFO or device named as a scene or level file is refused with the
// opener's reason, not with whatever errno was left behind.
TEST_F(SceneTest, PathsThatAreNoPlainFilesAreRefusedWithTheirReason) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string fifo = folder.file("pipe.zvs");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {{folder.path(), "it is not a regular file"},
                        {fifo, "it is not a regular file"},
                        {"/dev/null", "it is not a regular file"},
                        {folder.file("missing.zvs"), "No such file or directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.load(c.path.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Could not open file " + c.path + "\n");
    EXPECT_EQ(s.loadError, c.reason);
    EXPECT_EQ(s.loadErrorLine, 0);
    std::string why;
    EXPECT_EQ(s.addObject(c.path.c_str(), &why), nullptr);
    EXPECT_EQ(why, c.reason);
    EXPECT_EQ(s.levels.size(), 4u);
  }
  // A plain file that holds no level block says so.
  std::string junk = folder.file("junk.zvl");
  std::FILE* out = std::fopen(junk.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("TYPE 2 0\nNAME\n", out);
  std::fclose(out);
  std::string why;
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.addObject(junk.c_str(), &why), nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(why, "it holds no level that can be read");
  EXPECT_EQ(s.levels.size(), 4u);
}

}  // namespace
