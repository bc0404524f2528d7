// The scene: the one open document. Its drawing size, camera size and frame
// rate, the levels in stacking order (the first level is in front, drawn
// last), the pictures that image levels show, one sound track, the current
// level and the two timeline positions the editor works with.
// - Timeline length: the longest level + 200, recomputed by update; a level
//   may grow to the timeline length + 200 (getMaxTimeLength).
// - Pictures: ids are indices in `images`, which only grows until clearAll.
//   Loaded pixels are bounded by the hub's maxImageMemory: each request ages
//   every picture by one, and while the loaded bytes exceed the limit each
//   request unloads the oldest loaded picture (never the last one); an
//   unloaded picture is read from its file again when next requested.
// - Sound: played through the installed AudioOut (no device: silence).
//
// Files: scene.cpp (making, emptying, levels), scene_current.cpp (current
// level, positions, undo), scene_images.cpp (pictures and sound).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/audio_out.h"
#include "model/file_limits.h"
#include "model/levels.h"

class GLImage;
class SelectionBox;
class TextReader;

// Default scene of a new document; the application's own new scene is 2048 x
// 1234 with a camera of the same size.
constexpr int default_scene_width = 640;
constexpr int default_scene_height = 480;
constexpr double default_scene_fps = 24.0;
// The frame rates the program plays and shows, frames per second; the time
// base and the player's FPS field accept these and no others. Playback waits
// int(1000 / fps) ms per frame: above 1000 fps that period is 0 ms and nothing
// paces the frames; below 0.1 fps a frame stands for over 10 s, and the FPS
// field's one decimal would show the rate as 0.0. A scene file may still hold
// another rate (files are not rewritten on load): it is brought into the range
// where it is shown or played.
constexpr double min_scene_fps = 0.1;
constexpr double max_scene_fps = 1000.0;

// Whether fps is a rate the program plays (false for NaN).
constexpr bool isPlayableRate(double fps) {
  return fps >= min_scene_fps && fps <= max_scene_fps;
}
// fps clamped into [min_scene_fps, max_scene_fps]; NaN gives default_scene_fps.
constexpr double playableRate(double fps) {
  if (fps != fps) return default_scene_fps;
  return fps < min_scene_fps ? min_scene_fps : fps > max_scene_fps ? max_scene_fps : fps;
}
constexpr const char* default_scene_file_name = "new_scene.zvs";
// Positions past the longest level that the timeline shows (and that a level
// may grow by beyond the timeline length).
constexpr int timeline_margin = 200;
// Flag bits cleared from every level, key frame and element when the current
// position moves: the selection and the view bits a select request leaves.
constexpr unsigned position_change_clear_word = word_clear_selection;

// Tools the scene chooses when a level becomes current (hub's currTool).
constexpr int tool_pencil = 0;
constexpr int tool_eraser = 1;
constexpr int tool_ink = 2;
constexpr int tool_edit = 4;
constexpr int tool_last_cleanup = 8;  // tools 2..8 work on clean-up levels

// One entry of the flattened element list: an element of one level at one
// position, front first.
struct SceneElement {
  int levelId = -1;
  unsigned kind = 0;  // the layer node's flag word; 4 image level; 0x10000000 pencil level
  int index = -1;     // curve or region index; image id; -1 for a pencil level
  void* element = nullptr;  // the BSpline or BSRegion shown; null otherwise
};

// Why a scene file or level file did not load.
enum class LoadFailure {
  none,
  cannot_open,  // no such file, no permission, not a regular file
  malformed,    // damaged, cut short, or not of this program
  too_large,    // its content would take more memory than a command has
  no_memory,    // its content ran out of memory while it was built
};

class Scene {
public:
  std::vector<ZVBaseObject*> levels;       // owned; stacking order, front first
  std::vector<ZVCopyElement> clipboard;    // copied curves, by reference
  SelectionBox* selectionBox = nullptr;    // owned; the transform box of the selection
  int width = default_scene_width;         // drawing area, scene units (pixels)
  int height = default_scene_height;
  std::string fileName = default_scene_file_name;
  double fps = default_scene_fps;
  std::vector<SceneElement> elements;      // the flattened element list
  // Position and keyOnly of the last build of the element list: a request for
  // another pair rebuilds it.
  int elementsPos = -1;
  int elementsKeyOnly = -1;
  // in_between_releases when the list was built: a level that deleted an
  // in-between frame since may have freed elements the list points at.
  unsigned elementsReleases = 0;
  AudioClip* sound = nullptr;              // owned (freed through the AudioOut); the sound track
  // What the last failed load reported: its reason and the line it names
  // (0: none, as when the file cannot be opened). Empty after a good load.
  std::string loadError;
  int loadErrorLine = 0;
  // Why the last load or level import failed; none after one that worked.
  LoadFailure loadFailure = LoadFailure::none;
  // The system's reason the last save failed ("No space left on device");
  // empty after a good save, and when the scene itself could not be written
  // whole (a missing picture or key frame, reported by the save).
  std::string saveError;
  double cameraHeight = default_scene_height;  // camera frame, scene units
  double cameraWidth = default_scene_width;
  // In-betweens put between the pictures of a loaded image sequence; -1 when
  // single pictures were chosen.
  int holdFrames = 0;
  int timeLength = 0;             // the longest level + 200 after update
  std::int64_t imageBytes = 0;    // bytes of loaded picture pixels, as last counted
  std::vector<GLImage*> images;   // owned; the pictures, id = index
  bool elementsDirty = true;      // the element list must be rebuilt before use
  int promptId = 0;               // index of the prompted curve of the source key frame
  int srcPos = 0;                 // source position of the line prompt and onion skin
  int dstPos = 0;                 // current position: the frame edited and shown
  bool dstIsTween = false;        // dstPos is an in-between of the current clean-up level
  bool lengthDirty = false;       // timeLength is recomputed at the next update(0)
  ZVBaseObject* currObject = nullptr;  // the current level, one of `levels`, or null

  // An empty scene of 640 x 480 with a 640 x 480 camera at 24 frames per
  // second; opens the audio device of the installed AudioOut (once per
  // process; without a device the scene is silent).
  Scene();
  // clearAll; the audio device stays open for the scene that follows.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // ---- Making and emptying (scene.cpp) -------------------------------------
  // clearAll; the sizes; a camera, a clean-up, a pencil and an image level in
  // that order (front to back), the pencil level current (the hub is told to
  // take the pencil tool) and the hub told that the size changed.
  void newScene(int w, int h, int camW, int camH);
  // Deletes every picture, level, copied reference and the sound; positions,
  // prompt and timeline length 0; no current level. Size, camera size, frame
  // rate, file name and the audio device stay.
  void clearAll();

  // ---- Levels (scene.cpp) ---------------------------------------------------
  ZVBaseObject* getBaseObject(int id);
  // The first level with that id when it is a clean-up level, else null.
  ZVCharacterObject* getCharacterObject(int id);
  // Position of a key frame on its level's timeline (level by the frame's
  // levelId, key by its keyId); -1 for null, a missing level or when the key is
  // not placed.
  int getTimelinePosFromFrame(ZVBaseFrame* frame);
  // Length of the longest level; 0 without levels. The frames that play.
  int getLargestObjectLength();
  int getValidPlayLength() { return getLargestObjectLength(); }
  // timeLength + 200: the length up to which a level may grow.
  int getMaxTimeLength() { return timeLength + timeline_margin; }
  // update(0), then timeLength.
  int getTimeLength();
  // force non-zero or lengthDirty: timeLength = longest level + 200; dstPos and
  // srcPos at or beyond it become timeLength - 1. The element list is marked
  // for rebuilding.
  void update(int force);
  // A new level of kind 1 to 4 (largest id + 1) at the back, made current with
  // an undo ring; other kinds add nothing. The new level, or null.
  ZVBaseObject* addObjectType(int kind);
  // Adds the level whose block starts at the file's position ("TYPE <kind> 0"),
  // at the back, current, with an undo ring. The new level; null for a null
  // file or a block that names no level kind (the file position is then
  // restored), and null with "Error in loading file" for a block that does not
  // read whole (damaged, cut short, counts or ids out of bounds).
  ZVBaseObject* addObject(FILE* file);
  // The same from a reader that counts the file's lines; null when the block
  // fails (the reader then holds the line it stopped at).
  ZVBaseObject* addObject(TextReader& in);
  // Opens the level file at path and adds its level; null when it cannot be
  // opened (a folder, FIFO or device is refused unopened) or holds no level
  // that reads whole, with the reason in *whyNot when given. A block whose
  // reading runs out of memory adds nothing either (reason
  // no_memory_to_read_level_reason). loadFailure tells which it was.
  ZVBaseObject* addObject(const char* path, std::string* whyNot = nullptr);
  // Removes the level from the list and deletes it; when it was current the
  // first remaining level (or none) becomes current. Nothing for null or a
  // level the scene does not hold.
  void deleteObject(ZVBaseObject* level);
  void deleteCurrObject() { deleteObject(currObject); }
  // The current level moves to just before `before` when that level is in the
  // list, else to the back. Nothing without a current level.
  void moveCurrObject(ZVBaseObject* before);
  // Appends a copy of the level under the largest id + 1, with its own undo
  // ring; the copy does not become current. The copy, or null for null.
  ZVBaseObject* duplicateObject(ZVBaseObject* level);
  void resetObjectsInterp();
  void setNumUndos(int n);
  // Every level's deFlag(word), when word names any element kind.
  void deFlag(unsigned word);

  // ---- The current level (scene_current.cpp) --------------------------------
  // Makes the level with that id current and the hub takes a tool that fits
  // it: clean-up turns Pencil or Eraser into Ink, image takes Edit, camera and
  // pencil take Pencil. No such level: none is current.
  void setCurrObject(int id);
  // Makes the first level fit for the tool current (pencil for tools 0 and 1,
  // clean-up for 2 to 8), unless the current one is; none when there is none.
  void setCurrObjectFromTool(int tool);

  ZVBaseObject* getCurrBaseObject() { return currObject; }
  ZVBaseFrame* getCurrBaseKeyFrame();  // key frame at or before dstPos
  ZVBaseFrame* getCurrBaseFrame();     // frame shown at dstPos (in-betweens computed)
  // The same for one level kind: null when the current level is of another kind.
  ZVCameraObject* getCurrCameraObject();
  ZVCameraFrame* getCurrCameraKeyFrame();
  ZVCameraFrame* getCurrCameraFrame();
  ZVCharacterObject* getCurrCharacterObject();
  ZVCharacterFrame* getCurrCharacterKeyFrame();
  ZVCharacterFrame* getCurrCharacterFrame();
  ZVPencilObject* getCurrPencilObject();
  ZVPencilFrame* getCurrPencilKeyFrame();
  ZVRasterObject* getCurrRasterObject();
  ZVRasterFrame* getCurrRasterKeyFrame();
  // Joint i of the current clean-up key frame's skeleton; null without one.
  SkRatPoint* getJoint(int i);
  int getCurrPromptID() { return promptId; }

  // ---- Positions (scene_current.cpp) ---------------------------------------
  // pos inside 0 .. timeLength - 1: the interaction ends, dstPos = pos, every
  // selection and highlight is cleared and dstIsTween tells whether pos is an
  // in-between of the current clean-up level; at a key (or past the level) of
  // such a level, with the Ink tool and the onion skin on, the line recorder
  // moves on. Outside: nothing.
  void setDstPos(int pos);
  // srcPos = pos when 0 <= pos < timeLength.
  void setSrcPos(int pos);
  // Position of the key at or before dstPos in the current level; -1 without
  // a current level, when dstPos is outside it or no key precedes.
  int getDstPosKey();
  // The key positions around pos in the current level; both pos without one.
  void getCurrKeyPairPos(int pos, int* a, int* b);
  int onKey();         // the current level's isKey(dstPos); 0 without one
  int isKey(int pos);  // the current level's isKey(pos); 0 without one

  // ---- Undo of the current level (scene_current.cpp) -------------------------
  // Snapshot of the current level before an undoable edit; the hub is told
  // that the scene is no longer saved.
  void pushActionCurr();
  // Undo resp. redo of the current level, then the interaction ends and the
  // selection state is re-read. A step that changed the level tells the hub
  // that the scene is no longer saved.
  void undoActionCurr();
  void redoActionCurr();
  // Whether the selection box finds a selection (none without a box); the hub
  // re-reads it after a tool change.
  bool setupSelectionBox();

  // ---- Element list and lookups (scene_elements.cpp) -------------------------
  // Entry i (front first; reversed: back first) of the element list for pos,
  // rebuilt when dirty or built for another (pos, keyOnly). checkKeys: first
  // the clean-up levels that are not hidden are asked whether the key shown
  // at pos changed (pass it with the first entry of a walk). 1 when entry i
  // exists, else 0 (the outputs untouched).
  int getLayerElement(int* levelId, unsigned* kind, int* index, void** element, int pos, int i,
                      int keyOnly, int checkKeys, bool reversed);
  // Number of entries of the list for (pos, keyOnly), rebuilt as above.
  int getNumLayerElements(int pos, int keyOnly);
  // Rebuilds the list for pos: clean-up levels by their key frame's layer tree
  // in pre-order, image and pencil levels one entry each, camera levels none.
  void setupLayers(int pos, int keyOnly);
  // Appends the entries of node, its descendants and its later siblings in
  // pre-order, with elements from the frame shown at pos.
  void setupLayersRec(int pos, LayerNode* node, int keyOnly);

  // Frames of the first level with that id when it is of the named kind; the
  // key frame at or before pos (keyOnly) or the frame shown at pos. Null
  // otherwise.
  ZVCharacterFrame* getCharacterFrame(int levelId, int pos, int keyOnly);
  ZVPencilFrame* getPencilFrame(int levelId, int pos, int keyOnly);
  ZVRasterFrame* getRasterFrame(int levelId, int pos, int keyOnly);
  // The key frame keyId of that clean-up level (with the level's diagnostic
  // when missing); null for another kind or no such level.
  ZVCharacterFrame* getCharacterFrame(int levelId, int keyId);
  int getImageIDFromTimeline(int levelId, int pos, int keyOnly);  // -1 without a frame
  BSpline* getCurve(int levelId, int keyId, int i);
  BSpline* getCurve(int levelId, int pos, int i, int keyOnly);
  BSRegion* getRegion(int levelId, int pos, int i, int keyOnly);

  // ---- Requests to all levels (scene_elements.cpp) ---------------------------
  // With any element kind in word: the prompt is cancelled and every clean-up
  // level deletes its selected elements of those kinds; then the selection
  // box is refitted.
  void deleteElements(unsigned word);
  // Every clean-up and image level neither hidden nor locked transforms
  // (transform words: geometry/flags.h). 1; 0, nothing moved and the status
  // line telling why, when a coordinate or scale it reaches would leave
  // +-file_max_magnitude (transformStaysInReach, scene_reach.cpp).
  int transform(double x, double y, double a, double b, unsigned word);
  bool transformStaysInReach(double x, double y, double a, double b, unsigned word);
  void matchCurvesToBones(unsigned word);
  void cleanUpLayers();  // every clean-up level's cleanUpLayers(dstPos)
  void fixAllPaths();
  // Bounding box of the selected curves, regions and joints of the current
  // clean-up key frame and of the selected picture of the current image key
  // frame; 1 when anything was united in.
  int getCurrSelBBox(double* minX, double* minY, double* maxX, double* maxY);
  // Centre, rotation (degrees) and zoom of the first camera level's frame at
  // pos; the scene centre, 0 and 1 when it has none or there is no camera.
  void getCameraInfo(int pos, double* x, double* y, double* rotation, double* zoom);

  // ---- Edits of the current clean-up level (scene_edits.cpp) -----------------
  // Each does nothing (or returns 0) unless the current level is a clean-up
  // level with the frame named.
  int addNewCurveToCurr(BSpline* curve, bool numbered);  // to the frame at dstPos
  int addRegionToCurr(BSRegion* region);  // then the regions spread to every key
  void copyCurrRegionsToAllFrames();
  void copyCurrLayersToAll();
  void copyCurrSkeletonToAllFrames();
  void copyCurrBoneCurveRelationToAllFrames();
  void fitCurrSkeletonToAllFrames();

  // ---- Clipboard (scene_edits.cpp) -------------------------------------------
  // The selected curves of the current clean-up key frame become the
  // clipboard; the position is re-applied (the selection ends).
  void copySelected();
  // The paste command: the clipboard into the current key frame (made first
  // at an in-between or past the level's last key), with the status text.
  void paste();
  // Copies of the clipboard's curves into the current clean-up key frame, all
  // selected: into the source's slot when pasted into another key of the same
  // level, appended otherwise. The number of curves pasted.
  int pasteCopied();

  // ---- Line prompt and onion skin (scene_prompt.cpp) --------------------------
  // The curve at promptId of the current clean-up level's key frame at or
  // before srcPos; null when none.
  BSpline* getLinePrompt();
  BSpline* getSourceCurve();  // as getLinePrompt, from a clean-up key frame only
  // dst gets the prompted curve's layer-node name, or "none". dst holds at
  // least layer_name_size bytes.
  void getPromptName(char* dst);
  // *n = the source key frame's numbered lines still to draw at dstPos.
  void getPromptLinesRemaining(int* n);
  // Moves the prompt back (dir < 0), on (dir > 0) or to the first line of a
  // newly chosen source (dir 0); 1 when a line to draw is prompted.
  int advancePromptCurve(int dir);
  // The prompted line is marked skipped in the current key frame (made first
  // when none precedes dstPos) and the prompt moves on.
  int skipPromptCurve();
  // The current key frame grows its curve slots to the source's count.
  void stopPromptCurve();
  // The drawn curve goes into the prompted slot of the frame at dstPos; 1, or
  // 0 (the curve is then the caller's) without such a frame.
  int replaceCurrCurve(BSpline* curve);
  // Chooses the source key frame for pos; 1 when one was found.
  int setOnionSrcPos(int pos);
  // The hub's onion counts from the dragged handle positions; 1 when the
  // count changed.
  int setOnionBehind(int pos);
  int setOnionAhead(int pos);

  // ---- The scene file (scene_file.cpp) ---------------------------------------
  // Writes the scene file; a non-null path first becomes the file name. The
  // header with the hub's tolerances, one picture path per line, every level's
  // block. The file is replaced only by a complete scene: 0 with "ERROR: Could
  // not open file %s" when it cannot be made, 0 when a level block or picture
  // is missing (reported by the level, or "ERROR in ZVObject::save().Null
  // image found in image vector\n)"), 0 with "ERROR: Could not write file %s"
  // when a write, the sync or the rename fails; the old file then stays as it
  // was, and saveError holds the system's reason. Else 1.
  int save(const char* path);
  // Reads the scene file at path into this scene under the hub's progress
  // dialog ("Loading Progress", "Loading scene file...", one step per picture
  // and level). On success the file's content replaces the scene's (the old
  // levels, pictures, clipboard and sound deleted), the file's tolerances
  // replace the hub's, motion paths are fixed, the position is 0 and the last
  // pencil level (else the first level) is current; 1. On any failure the
  // scene and the hub's tolerances stay as they were, with "Error found on line
  // %d, of %s" after "Ill formated *.zvs file." or "Unsupported scene file
  // type." (or "ERROR: Could not open file %s" alone); 0. The report (or the
  // system's reason a file cannot be opened) is kept in loadError and its line
  // in loadErrorLine. Pictures and levels that cannot get their memory fail
  // the load the same way, with no_memory_to_open_message in loadError, line 0.
  // loadFailure tells which kind of failure it was. The scene is changed only
  // once everything the loaded content needs is made (its undo rings, its
  // motion paths), so a load that fails at any point leaves it as it was.
  int load(const char* path);

  // ---- EPS output of a frame (scene_eps.cpp) --------------------------------
  // Writes the clean-up levels at pos back to front as EPS: curves (kind 0x8
  // entries) as filled outlines, regions as filled paths followed by their
  // boundary curves; with 0x10 in word each curve's control polygon; with a
  // low byte above 63 the skeleton of the frontmost written frame. Hidden
  // levels, frames and curves are left out. 1; 0 with "Error: Could not open
  // file %s" or "Error: Could not write file %s" (no file is left then), and
  // *outError (when given) the system's error number of the step that failed.
  int savePostscript(const char* path, int pos, unsigned word, int* outError = nullptr);
  // One element each to an open file; nothing for a null element.
  void savePostscriptCurve(FILE* file, BSpline* c);
  void savePostscriptRegion(FILE* file, BSRegion* r, ZVCharacterFrame* frame);
  void savePostscriptRegionCurves(FILE* file, BSRegion* r, ZVCharacterFrame* frame);
  void savePostscriptCurveCntrl(FILE* file, BSpline* c);
  void savePostscriptSkeleton(FILE* file, Skeleton* s);

  // ---- Export ----------------------------------------------------------------
  // Writes the scene as an SWF movie through the installed writer. 1 when
  // written; 0 when it failed or no writer is installed, with *outError (when
  // given) the system's error number of the write that failed, 0 when the
  // movie was refused before any write.
  int saveSWF(const char* path, int* outError = nullptr);

  // ---- Pictures and sound (scene_images.cpp) ---------------------------------
  // Id of the picture with that path; a new path is read and appended. With
  // reload, an existing picture is read from its file again. A path the scene
  // file cannot hold (isStorableImagePath) is refused with its reason
  // (ModelHost::cannotPerform): -1.
  int addImage(const char* path, bool reload);
  // The path has no byte below 0x20, so its picture line reads back whole.
  static bool isStorableImagePath(const char* path);
  // Appends a picture for path even when the path is listed already (the scene
  // file's picture list keeps one id per line), then unloads the oldest loaded
  // pictures until the limit is kept or one is left. Its id.
  int appendImage(const char* path);
  // Index of the first picture named path; -1 when none.
  int getImageIDFromFilename(const char* path);
  // Picture i, loaded: ranks are updated, one picture may be unloaded, and an
  // unloaded picture i is read again. Null when i is outside the list or the
  // picture cannot be read again (it then stays unloaded).
  GLImage* getImage(int i);
  // Every picture ages by one, picture i gets age 0, and imageBytes is the sum
  // of the loaded pictures' bytes. Nothing when i is outside the list.
  void updateImageRanks(int i);
  // Over the limit with two or more loaded pictures (a failed load's
  // placeholder is never unloaded and does not count): unloads the oldest (the
  // later one on equal ages), 1. Otherwise 0.
  int freeUpImageMemory();
  // Loads the WAV file at path as the sound track in place of the present
  // one. On failure the present sound stays and false comes back with the
  // reason in *whyNot (when given). A null path only frees the sound.
  bool loadSound(const char* path, std::string* whyNot = nullptr);
  // Plays the sound once on a free channel; nothing without one.
  void startSound();
  // Halts every channel.
  void stopSound();

private:
  int largestLevelId() const;
  // The levels and pictures read by load replace the scene's content; the
  // vectors hold the content the scene had before (deleted here).
  void takeLoadedContent(std::vector<ZVBaseObject*>& oldLevels, std::vector<GLImage*>& oldImages);
  // Appends the entries of a clean-up level's tree walk for a frame fetched once.
  void appendTreeEntries(LayerNode* node, ZVCharacterFrame* frame);
  // The element list must be rebuilt before it answers for (pos, keyOnly).
  bool elementsStale(int pos, int keyOnly) const;

  // Appends a level, makes it current with an undo ring and updates the length.
  void takeNewLevel(ZVBaseObject* level);
  // addObject(FILE*); a block refused for its cost (the memory budget) puts
  // the reader's reason in *reason when given.
  ZVBaseObject* addLevelFile(FILE* file, std::string* reason);
  // What follows an undo or redo step; changed: it restored a state.
  void afterUndoStep(int changed);
  // Unloads picture i: pixels freed, path kept, flagged image_unloaded.
  void unloadImage(int i);
  // Reading a scene's picture list into an empty list, in constant time per
  // picture beside its read: appends a picture for path, then unloads the
  // earliest loaded pictures (the oldest) until the limit is kept or one is
  // left. *oldest: the first picture still loaded, 0 before the first call.
  // A file listed before in the same list (the same file, by any name) is
  // not read again: the new picture takes a copy of the earlier one's pixels
  // while they fit under the limit beside those loaded, else starts unloaded
  // (read when first requested); a failed file's placeholder is repeated.
  void appendListedImage(const char* path, size_t* oldest);
  // After the list: ages as if each picture had been requested in list order.
  void ageListedImages();
  // A picture for a file listed before as picture `earlier`, without reading it.
  GLImage* repeatListedImage(const char* path, const GLImage& earlier);
  // The files of the picture list being read: the first picture of each, by
  // the file's identity (device, inode, size, modification time; the path
  // when it cannot be had). Emptied when a list starts and when it ends.
  std::unordered_map<std::string, int> listedFiles;
  // imageBytes = bytes of the loaded pictures.
  void recountImageBytes();
};

// The open scene; null before start-up makes one.
extern Scene* scene;

// Writes the whole scene as an SWF movie to path; 1 when written, else 0 with
// *outError (never null) the system's error number of the failed write, or 0.
using SceneWriter = int (*)(Scene* scene, const char* path, int* outError);
// The installed SWF writer, not owned; null: saveSWF reports a failure.
extern SceneWriter swf_scene_writer;
