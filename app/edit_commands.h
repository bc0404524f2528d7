// The Edit, Tools and Play menus' commands on the current scene, callable
// without the menu. Each does nothing without a scene.
#pragma once

// Adds a level of the kind (level_kind_*), marks the scene unsaved and says so.
void addLevel(int kind);
// Undoes (undo) or redoes the last action on the current level.
void undoOrRedo(bool undo);
void copySelection();
void pasteCopied();
// Deletes the selected items, undoably.
void deleteSelection();
// Copies the current key frame's shapes to every other key frame.
void copyShapesToAllFrames();
// Plays, or stops a playback that runs.
void playOrStop();
// Stops a playback that runs and steps one frame forward (forward) or back.
void stepFrame(bool forward);
// Makes the tool current (0 pencil .. 5 motion) with its level.
void chooseToolCommand(int tool);
// Opens the online help page in the desktop's web browser.
void openHelpPage();
