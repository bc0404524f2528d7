// The menu ids that run one of the hub's commands without arguments, and the
// View menu's check items with the display flag each shows and toggles.
#pragma once

#include "app/commands.h"
#include "editor/hub.h"

struct ViewItem {
  int id;
  unsigned flag;
  void (UITracker::*toggle)();
};
inline const ViewItem view_items[] = {
    {cmd_show_pencil, disp_pencil, &UITracker::showPencil},
    {cmd_show_ink, disp_curves, &UITracker::showCurves},
    {cmd_show_regions, disp_regions, &UITracker::showRegions},
    {cmd_show_skeleton, disp_skeleton, &UITracker::showSkeleton},
    {cmd_show_paths, disp_paths, &UITracker::showPaths},
    {cmd_transparency, disp_transparent, &UITracker::showTransparent},
    {cmd_onion_skin, disp_onion_skin, &UITracker::showOnionSkin},
    {cmd_through_camera, disp_through_camera, &UITracker::lookThroughCamera},
    {cmd_highlight, disp_highlight, &UITracker::showHighlight},
};

struct HubCommand {
  int id;
  void (UITracker::*run)();
};
inline const HubCommand hub_commands[] = {
    {cmd_prompt_prev, &UITracker::promptPrev},     {cmd_prompt_record, &UITracker::promptRecord},
    {cmd_prompt_stop, &UITracker::promptStop},     {cmd_prompt_insert, &UITracker::promptInsert},
    {cmd_prompt_skip, &UITracker::promptSkip},     {cmd_reset_view, &UITracker::resetView},
    {cmd_show_tween, &UITracker::showTweenWindow}, {cmd_show_player, &UITracker::showPlayerWindow},
    {cmd_show_layers, &UITracker::showLayerWindow},
    {cmd_show_recorder, &UITracker::showPromptWindow},
};
