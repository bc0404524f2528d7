// The "Layers" floating window: for every clean-up level, the layer tree of
// its key frame at or before the current position as an indented list of
// rows. Rows are selected with the mouse (control toggles, shift takes a
// range) and the arrow keys, dragged onto another row to reorder or regroup
// the drawing order, opened and closed by a double click; a popup menu runs
// the tree operations. The check box makes every edit apply to all key frames
// of the level. Closing the frame only hides it.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <string>
#include <unordered_map>

#include "editor/layers/layer_rows.h"

class wxCheckBox;
class LayerScroll;

// Ids of the check box and the popup menus' commands.
constexpr int id_layers_all_frames = 152;
constexpr int id_layers_add_group = 154;
constexpr int id_layers_swap_order = 155;
constexpr int id_layers_copy_to_all = 156;
constexpr int id_layers_delete = 158;
constexpr int id_layers_pick_color = 159;
constexpr int id_layers_reset = 160;
constexpr int id_layers_flatten = 161;
constexpr int id_layers_reset_all = 162;
constexpr int id_layers_rename = 163;

// The custom-drawn list. Its rows and edits are LayerRows; the panel turns
// mouse, key and menu events into them and repaints.
class LayerPanel : public wxPanel, public LayerRows {
public:
  LayerScroll* scroll = nullptr;  // the host
  int pressRow = -1;              // row of the last left press; a drag starts off it

  LayerPanel(wxWindow* parent, LayerScroll* scroll);

  // Rebuilds the rows and fits the panel and its host to them.
  void updateRows();
  // The window's refresh: rows marked for rebuilding, the scene's element
  // list marked, the panel repainted.
  void refresh();

  void OnChar(wxKeyEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSize(wxSizeEvent& event);

  void onAddGroup(wxCommandEvent& event);
  void onSwapOrder(wxCommandEvent& event);
  void copyLayersToAll(wxCommandEvent& event);
  void deleteSelected(wxCommandEvent& event);
  void onGetColor(wxCommandEvent& event);
  void initLayers(wxCommandEvent& event);
  void flatenLayerHierarchy(wxCommandEvent& event);
  void renameElement(wxCommandEvent& event);

protected:
  int nameWidth(const char* name) const override;

private:
  // Width of each name measured so far (the font never changes).
  mutable std::unordered_map<std::string, int> nameWidths;

  void drawLayerTreeNode(wxDC& dc, const LayerTreeNode& row, int right);
  // The scroll position is kept while the panel or the host's virtual size changes.
  void fitHost(bool resizePanel);
  void onRelease(wxMouseEvent& event);
  void showPopupMenu();
  // The edit is shown: repaint, element list, edit canvas; then, with the
  // all-frames option, the current key frame's tree goes to every key frame.
  void afterEdit(bool copyToAll);
  void deleteSelectedRows();
  wxDECLARE_EVENT_TABLE();
};

class LayerScroll : public wxScrolledWindow {
public:
  LayerPanel* panel = nullptr;

  explicit LayerScroll(wxWindow* parent);
  void OnSize(wxSizeEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};

class LayerFrame : public wxFrame {
public:
  LayerScroll* scroll = nullptr;
  wxCheckBox* allFramesCheck = nullptr;

  LayerFrame(wxWindow* parent, int x, int y, int width, int height);
  LayerPanel* panel() { return scroll ? scroll->panel : nullptr; }

  void OnExit(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnAllFramesCheck(wxCommandEvent& event);

private:
  wxDECLARE_EVENT_TABLE();
};
