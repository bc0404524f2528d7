// The one seam through which the document reaches outside itself: the user
// settings of the interaction hub, the notifications the hub acts on, and the
// questions levels ask of the open scene. The hub implements it; tests install
// a recording fake. Method names are the hub's and the scene's own member
// names.
//
// Every method but the four pencil and undo settings has a harmless default:
// settings answer the hub's defaults, notifications do nothing, and questions
// about the open scene are answered by the global `scene` (no scene: none).
#pragma once

#include <climits>
#include <cstdint>

#include "geometry/flags.h"
#include "geometry/values.h"
#include "model/setting_defaults.h"

class GLImage;
class ZVBaseObject;

// What the user is told when a command or a computation cannot get its memory
// (std::bad_alloc caught where it starts): the command is given up, the scene
// stays as it was.
constexpr const char* no_memory_to_open_message = "There is not enough memory to open this scene.";
constexpr const char* no_memory_to_read_level_reason = "there is not enough memory to read it";
// One %d: the frame's number as the timeline shows it (position + 1).
constexpr const char* no_memory_for_in_between_format =
    "There is not enough memory to compute the in-between at frame %d.";
constexpr const char* no_memory_to_draw_message = "There is not enough memory to draw this frame.";
constexpr const char* no_memory_for_command_message =
    "There is not enough memory to finish this command.";

// Without a scene nothing limits a level's length.
constexpr int no_scene_max_time_length = INT_MAX;

class ModelHost {
public:
  virtual ~ModelHost() = default;

  // ---- Settings of the interaction hub --------------------------------------
  virtual int maxUndos() = 0;           // size of each level's undo ring (default 15)
  virtual Color pencilColor() = 0;      // colour of new pencil strokes
  virtual double pencilWidthSmall() = 0;  // pencil width at no pressure, scene units
  virtual double pencilWidthLarge() = 0;  // pencil width at full pressure, scene units

  virtual int currTool() { return default_curr_tool; }  // 0 Pencil .. 8
  virtual unsigned dispFlags() { return default_disp_flags; }
  // Bytes of picture pixels the scene keeps loaded before it unloads the least
  // recently used picture.
  virtual std::int64_t maxImageMemory() { return default_max_image_memory; }
  // Drawing and selection tolerances, screen pixels; a loaded scene file's
  // values replace them.
  virtual double lineTolerance() { return default_line_tolerance; }
  virtual void setLineTolerance(double /*pixels*/) {}
  virtual double selectionTolerance() { return default_selection_tolerance; }
  virtual void setSelectionTolerance(double /*pixels*/) {}
  // Key frames shown as onion skin behind and ahead of the current frame.
  virtual int onionBehind() { return default_onion_count; }
  virtual void setOnionBehind(int /*count*/) {}
  virtual int onionAhead() { return default_onion_count; }
  virtual void setOnionAhead(int /*count*/) {}
  // Whether the scene's selection box holds a selection.
  virtual void setSelectionBoxActive(bool /*active*/) {}

  // ---- Notifications to the hub ---------------------------------------------
  // Ends any interaction in progress.
  virtual void reset() {}
  // Makes tool current (its display flags, windows refreshed).
  virtual void setTool(int /*tool*/) {}
  // The line recorder moves on to the next line to draw.
  virtual void promptNext() {}
  // now non-zero: paint at once; zero: request a repaint.
  virtual void updateEditWindow(int /*now*/) {}
  // erase non-zero: repaint with the background erased.
  virtual void updateTimingWindow(int /*erase*/) {}
  virtual void updateLayerWindow() {}
  // The scene's drawing size changed.
  virtual void resizeMainWindow() {}
  virtual void setStatusText(const char* /*text*/) {}
  // An edit was refused because its result could not be saved and opened
  // again: tells the user why (the hub shows a box titled "Cannot Perform
  // Operation").
  virtual void cannotPerform(const char* /*text*/) {}
  // A computation could not get the memory it needed and was given up (the
  // hub shows a box titled "Error", after the paint in progress).
  virtual void notEnoughMemory(const char* /*text*/) {}
  // The progress dialog of long jobs: started with a step count, updated per
  // step, stopped at the end.
  virtual void progDlgStart(const char* /*title*/, const char* /*message*/, int /*maximum*/) {}
  virtual void progDlgUpdate(int /*value*/, const char* /*message*/) {}
  virtual void progDlgStop() {}
  // An undoable edit is about to change the scene: it is no longer saved.
  virtual void sceneModified() {}

  // ---- The open scene -------------------------------------------------------
  virtual bool hasScene();
  // Length (number of positions) up to which a level may grow.
  virtual int getMaxTimeLength();
  // Size of the drawing area, scene units (pixels); 0 x 0 without a scene.
  virtual int width();
  virtual int height();
  // The level with that id in the open scene; null when none or without a
  // scene.
  virtual ZVBaseObject* getBaseObject(int id);
  // Image id, loaded (an unloaded one is read again); null when there is none
  // or it cannot be read again.
  virtual GLImage* getImage(int id);
  // Id of the image with that path: a new image is read and appended; an
  // existing one is read again when reload is set. -1 without a scene.
  virtual int addImage(const char* path, bool reload);
  // Number of images of the open scene (ids 0 .. count - 1); 0 without a scene.
  virtual int getNumImages();
  // In-betweens put before each picture of a loaded image sequence after the
  // first; -1 when single pictures were chosen.
  virtual int holdFrames();
  // Brings the timeline length up to date; force: even when not marked stale.
  virtual void update(int force);
};

// The installed host, not owned; null when none is installed.
extern ModelHost* model_host;

// The installed host, or a built-in one when none is installed: the hub's
// default settings, no notifications, and the global scene.
ModelHost& modelHost();
