// Reading and writing scene files for the file commands and start-up.
#pragma once

#include <string>

class Scene;

// Loads the scene file at path into s, as a command that leaves the
// program's room (model/memory_room.h); false when it cannot be read whole,
// would take more than a command has, or runs out of memory ("There is not
// enough memory to open this scene."): s then stays as it was, with the
// failure's kind and reason (Scene::loadFailure, loadError).
// Its pictures that cannot be read are told once each, in one message, after
// a load that succeeded.
bool readSceneFile(Scene* s, const std::string& path);
// The message of a scene file that could not be opened into s: "Error in
// opening scene file." and, on the next line, the file's name with the reason
// and line the loader gave ("\"walk.zvs\", line 9: Ill formated *.zvs file.").
std::string openErrorText(const Scene& s, const std::string& path);
// The same message for a scene file whose opening ran out of memory:
// "Error in opening scene file." and "\"walk.zvs\": There is not enough memory
// to open this scene."
std::string noMemoryToOpenText(const std::string& path);
// Writes s to path (which becomes its file name); false when nothing was written.
bool writeSceneFile(Scene* s, const std::string& path);
// The message of a save of s to path that failed: "Could not save the scene
// file \"%s\"." and, on the next line, the system's reason when the save
// gave one ("Not a directory.").
std::string saveErrorText(const Scene& s, const std::string& path);
// path with one final ".zvs" (any case) removed and ".zvs" appended.
std::string sceneFileName(const std::string& path);
