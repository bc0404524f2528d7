// The one seam through which the document reaches outside itself: the user
// settings of the interaction hub and the size and length limit of the open
// scene. The hub implements it when it is built; tests install a recording
// fake. Method names are the hub's and the scene's own member names.
#pragma once

#include <climits>

#include "geometry/values.h"

class GLImage;
class ZVBaseObject;

class ModelHost {
public:
  virtual ~ModelHost() = default;

  // Settings of the interaction hub.
  virtual int maxUndos() = 0;           // size of each level's undo ring (default 15)
  virtual Color pencilColor() = 0;      // colour of new pencil strokes
  virtual double pencilWidthSmall() = 0;  // pencil width at no pressure, scene units
  virtual double pencilWidthLarge() = 0;  // pencil width at full pressure, scene units

  // The open scene.
  virtual bool hasScene() = 0;
  // Length (number of positions) up to which a level may grow.
  virtual int getMaxTimeLength() = 0;
  // Size of the drawing area, scene units (pixels).
  virtual int width() = 0;
  virtual int height() = 0;
  // The level with that id in the open scene; null when none or without a
  // scene. Not pure, so hosts that need no level lookup stay unchanged.
  virtual ZVBaseObject* getBaseObject(int /*id*/) { return nullptr; }

  // Images of the open scene, by id (their index; ids only grow). Not pure:
  // without a scene there are none.
  // Image id, loaded (an unloaded one is read again); null when there is none
  // or it cannot be read again.
  virtual GLImage* getImage(int /*id*/) { return nullptr; }
  // Id of the image with that path: a new image is read and appended; an
  // existing one is read again when reload is set. -1 without a scene.
  virtual int addImage(const char* /*path*/, bool /*reload*/) { return -1; }
  // In-betweens put before each picture of a loaded image sequence after the
  // first; -1 when single pictures were chosen.
  virtual int holdFrames() { return 0; }
  // Brings the timeline length up to date; force: even when not marked stale.
  virtual void update(int /*force*/) {}
};

// The installed host, not owned; null when none is installed.
extern ModelHost* model_host;

// The installed host, or a built-in one when none is installed: the hub's
// default settings and no scene (size 0 x 0, no length limit).
ModelHost& modelHost();

// Hub defaults used by the built-in host.
constexpr int default_max_undos = 15;
constexpr double default_pencil_width_small = 1.0;
constexpr double default_pencil_width_large = 3.0;
// Without a scene nothing limits a level's length.
constexpr int no_scene_max_time_length = INT_MAX;
