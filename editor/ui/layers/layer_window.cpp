#include "editor/ui/layers/layer_window.h"

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "geometry/names.h"
#include "model/scene.h"
#include "render/ui_resources.h"

namespace {

// This file's copy of the custom-drawn windows' palette.
const UIPalette palette;

constexpr long layer_frame_style =
    wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT;
constexpr int layer_panel_width = 200, layer_panel_height = 400;
constexpr int sizer_gap = 5;
constexpr int autoscroll_step = 5;  // pixels per motion event near the visible edge
constexpr int palette_size = 16;    // custom colours of the chooser

// Bitmaps of the resources' layer pictures after the five row icons.
constexpr int layer_bitmap_collapsed = 5;
constexpr int layer_bitmap_expanded = 6;

wxBitmap layerBitmap(int i) {
  if (!wxicon) return wxBitmap(layer_row_height, layer_row_height);
  return wxicon->layerBitmaps[i];
}

}  // namespace

wxBEGIN_EVENT_TABLE(LayerFrame, wxFrame)
  EVT_MENU(wxID_EXIT, LayerFrame::OnExit)
  EVT_CLOSE(LayerFrame::OnClose)
  EVT_CHECKBOX(id_layers_all_frames, LayerFrame::OnAllFramesCheck)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(LayerScroll, wxScrolledWindow)
  EVT_SIZE(LayerScroll::OnSize)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(LayerPanel, wxPanel)
  EVT_CHAR(LayerPanel::OnChar)
  EVT_PAINT(LayerPanel::OnPaint)
  EVT_ERASE_BACKGROUND(LayerPanel::OnEraseBackground)
  EVT_MOUSE_EVENTS(LayerPanel::OnMouse)
  EVT_MOUSE_CAPTURE_LOST(LayerPanel::OnCaptureLost)
  EVT_SIZE(LayerPanel::OnSize)
  EVT_MENU(id_layers_add_group, LayerPanel::onAddGroup)
  EVT_MENU(id_layers_swap_order, LayerPanel::onSwapOrder)
  EVT_MENU(id_layers_copy_to_all, LayerPanel::copyLayersToAll)
  EVT_MENU(id_layers_delete, LayerPanel::deleteSelected)
  EVT_MENU(id_layers_pick_color, LayerPanel::onGetColor)
  EVT_MENU(id_layers_reset, LayerPanel::initLayers)
  EVT_MENU(id_layers_reset_all, LayerPanel::initLayers)
  EVT_MENU(id_layers_flatten, LayerPanel::flatenLayerHierarchy)
  EVT_MENU(id_layers_rename, LayerPanel::renameElement)
wxEND_EVENT_TABLE()

// ---- LayerFrame -------------------------------------------------------------------

LayerFrame::LayerFrame(wxWindow* parent, int x, int y, int width, int height)
    : wxFrame(parent, wxID_ANY, "Layers", wxPoint(x, y), wxSize(width, height),
              layer_frame_style) {
  if (wxicon) SetIcon(wxicon->icons[0]);
  auto* grid = new wxFlexGridSizer(3, 2, sizer_gap, sizer_gap);
  allFramesCheck = new wxCheckBox(this, id_layers_all_frames, "Apply changes to all frames.",
                                  wxDefaultPosition, wxDefaultSize);
  if (wxicon) allFramesCheck->SetFont(wxicon->font);  // the label fits the narrow frame
  allFramesCheck->SetValue(uitracker.optionFlags & option_layers_all_frames);
  scroll = new LayerScroll(this);
  grid->Add(sizer_gap, sizer_gap);
  grid->Add(sizer_gap, sizer_gap);
  grid->Add(sizer_gap, sizer_gap);
  grid->Add(allFramesCheck, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(sizer_gap, sizer_gap);
  grid->Add(scroll, 1, wxEXPAND);
  grid->AddGrowableRow(2);
  grid->AddGrowableCol(1);
  SetSizer(grid);
  SetBackgroundColour(scroll->GetBackgroundColour());
  Layout();
}

void LayerFrame::OnExit(wxCommandEvent&) {
  if (LayerPanel* p = panel()) {
    p->updateRows();
    p->deselectAllRows();
  }
  Hide();
}

void LayerFrame::OnClose(wxCloseEvent&) { Hide(); }

void LayerFrame::OnAllFramesCheck(wxCommandEvent& event) {
  if (event.IsChecked())
    uitracker.optionFlags |= option_layers_all_frames;
  else
    uitracker.optionFlags &= ~option_layers_all_frames;
}

// ---- LayerScroll ------------------------------------------------------------------

LayerScroll::LayerScroll(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL) {
  SetScrollRate(1, 1);
  SetBackgroundColour(*wxWHITE);  // the list continues below its last row
  panel = new LayerPanel(this, this);
  SetVirtualSize(panel->GetSize());
}

void LayerScroll::OnSize(wxSizeEvent& event) {
  if (panel) panel->OnSize(event);
  event.Skip();
}

// ---- LayerPanel -------------------------------------------------------------------

LayerPanel::LayerPanel(wxWindow* parent, LayerScroll* scroll)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(layer_panel_width, layer_panel_height),
              wxTAB_TRAVERSAL | wxNO_BORDER),
      scroll(scroll) {
  SetBackgroundColour(*wxWHITE);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (scene) scene->elementsDirty = true;
}

int LayerPanel::nameWidth(const char* name) const {
  // Rows are rebuilt at every event the panel handles: a name is measured once.
  auto known = nameWidths.find(name);
  if (known != nameWidths.end()) return known->second;
  char shown[layer_name_size];
  std::strncpy(shown, name, sizeof shown - 1);
  shown[sizeof shown - 1] = '\0';
  revertName(shown);
  int width = 0, height = 0;
  GetTextExtent(wxString::FromUTF8(shown), &width, &height, nullptr, nullptr,
                wxicon ? &wxicon->font : nullptr);
  nameWidths.emplace(name, width);
  return width;
}

// Rows are rebuilt from the scene at the start of every event the panel
// handles, so they never hold a node that an edit made elsewhere removed.
void LayerPanel::updateRows() {
  rebuild = true;
  if (!updateNodeDisplay(GetClientSize().x)) return;
  wxSize size = GetSize();
  if (contentHeight() != size.y || contentWidth != size.x) fitHost(true);
}

void LayerPanel::fitHost(bool resizePanel) {
  if (!scroll) return;
  int viewX = 0, viewY = 0;
  scroll->GetViewStart(&viewX, &viewY);
  scroll->Scroll(0, 0);
  if (resizePanel) SetSize(0, 0, contentWidth, contentHeight());
  scroll->SetVirtualSize(GetSize());
  scroll->Scroll(viewX, viewY);
}

void LayerPanel::refresh() {
  markRebuild();
  if (scene) scene->elementsDirty = true;
  Refresh(false);
}

void LayerPanel::afterEdit(bool copyToAll) {
  if (copyToAll && scene && (uitracker.optionFlags & option_layers_all_frames))
    scene->copyCurrLayersToAll();
  refresh();
  uitracker.updateEditWindow(0);
}

void LayerPanel::OnSize(wxSizeEvent& event) {
  fitHost(false);
  event.Skip();
}

// The panel is as tall as all its rows and the host shows a part of it: only
// the rows that meet the part being repainted are drawn, and the toolkit's
// own double buffer is used where it has one (a buffer of the whole panel
// would grow with the rows).
void LayerPanel::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (wxicon) dc.SetFont(wxicon->font);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  updateRows();
  int right = GetClientSize().x;
  wxRect box = GetUpdateRegion().GetBox();
  if (box.IsEmpty()) box = wxRect(GetClientSize());
  // Rows are layer_row_height apart from layer_row_top, in display order.
  int first = std::max(0, (box.GetTop() - layer_row_top) / layer_row_height - 1);
  int last = std::min(rowCount() - 1, (box.GetBottom() - layer_row_top) / layer_row_height + 1);
  for (int i = first; i <= last; i++) drawLayerTreeNode(dc, rows[i], right);
}

void LayerPanel::drawLayerTreeNode(wxDC& dc, const LayerTreeNode& row, int right) {
  const LayerNode* n = row.node;
  bool selected = n->flags & layer_selected;
  dc.SetBrush(selected ? *wxGREEN_BRUSH : *wxWHITE_BRUSH);
  dc.SetPen(n->flags & layer_drop_target ? *wxRED_PEN : (selected ? *wxGREEN_PEN : *wxWHITE_PEN));
  if ((n->flags & layer_group) && n->firstChild) {
    int mark = n->index == 1 ? layer_bitmap_expanded : layer_bitmap_collapsed;
    dc.DrawBitmap(layerBitmap(mark), row.x - layer_indent, row.y, true);
  }
  dc.DrawRectangle(row.x, row.y, right - row.x, layer_row_height);
  dc.DrawBitmap(layerBitmap(row.icon), row.x, row.y, true);
  char shown[layer_name_size];
  std::strncpy(shown, n->name, sizeof shown - 1);
  shown[sizeof shown - 1] = '\0';
  revertName(shown);  // stored underscores show as blanks
  dc.SetTextForeground(*wxBLACK);
  wxCoord textHeight = dc.GetCharHeight();
  dc.DrawText(wxString::FromUTF8(shown), row.x + layer_indent,
              row.y + std::max(0, (layer_row_height - textHeight) / 2));
}

void LayerPanel::OnMouse(wxMouseEvent& event) {
  if (!scene) return;
  updateRows();
  int y = event.GetY();
  currentRow = rowAt(y);
  if (event.ButtonDClick()) {
    if (toggleGroup(currentRow)) Refresh(false);
    return;
  }
  if (event.ButtonDown()) {
    if (!HasCapture()) CaptureMouse();
    SetFocus();
    if (currentRow >= 0) {
      // Making the level current refreshes the windows, which drops the rows.
      scene->setCurrObject(rowLevelId(currentRow));
      updateRows();
      currentRow = rowAt(y);
    }
    if (event.LeftDown()) {
      selectRows(currentRow, event.ShiftDown(), event.ControlDown());
      pressRow = currentRow;
      dragging = false;
    }
    Refresh(false);
    scene->elementsDirty = true;
    uitracker.updateEditWindow(0);
    return;
  }
  if (event.Dragging() && event.LeftIsDown()) {
    // A drag starts once the pointer leaves the pressed row.
    if (!dragging && currentRow == pressRow) return;
    int viewX = 0, viewY = 0, visibleW = 0, visibleH = 0;
    scroll->GetViewStart(&viewX, &viewY);
    scroll->GetClientSize(&visibleW, &visibleH);
    int height = GetSize().y;
    if (y > viewY + visibleH - layer_row_height && y < height - layer_row_height)
      scroll->Scroll(viewX, viewY + autoscroll_step);
    else if (y < viewY + layer_row_height && y > layer_row_top)
      scroll->Scroll(viewX, std::max(0, viewY - autoscroll_step));
    if (currentRow >= 0) {
      dragging = true;
      if (setDropRow(currentRow)) Refresh(false);
    }
    return;
  }
  if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    onRelease(event);
  }
}

void LayerPanel::onRelease(wxMouseEvent& event) {
  if (event.LeftUp()) {
    if (dragging) {
      dragging = false;
      if (!isRow(dropRow)) return;
      clearDropMarks();
      moveSelectedLayerTreeNodes(dropRow);
    }
    afterEdit(true);
    return;
  }
  if (event.RightUp()) showPopupMenu();
  afterEdit(true);
}

void LayerPanel::OnCaptureLost(wxMouseCaptureLostEvent&) {
  dragging = false;
  updateRows();
  clearDropMarks();
  Refresh(false);
}

void LayerPanel::showPopupMenu() {
  MenuLayout menu;
  if (!isRow(currentRow)) {
    menu.title = "GENERAL LAYER MENU";
    menu.add(id_layers_reset, "Reset Layers");
    menu.add(id_layers_reset_all, "Reset Layers For All Frames");
    menu.add(id_layers_flatten, "Flaten Layer Hierarchy");
  } else {
    const LayerNode* n = rows[currentRow].node;
    menu.title = std::string("MENU FOR ") + n->name;
    menu.add(id_layers_rename, "&Rename");
    if (n->flags & layer_group) menu.add(id_layers_swap_order, "Swap Group's Layers");
    menu.add(id_layers_add_group, "&Group Selected");
    menu.add(id_layers_delete, "Delete Selected");
    if (n->flags & (kind_curves | kind_regions)) menu.add(id_layers_pick_color, "&Pick Color");
    menu.separator();
    menu.add(id_layers_copy_to_all, "Make All Layers Like This");
    menu.add(id_layers_flatten, "Flaten Layer Hierarchy");
    menu.add(id_layers_reset, "Reset Layers");
    menu.add(id_layers_reset_all, "Reset Layers For All Frames");
  }
  int chosen = editor_dialogs->popupMenu(menu);
  if (chosen < 0) return;
  wxCommandEvent command(wxEVT_MENU, chosen);
  command.SetEventObject(this);
  GetEventHandler()->ProcessEvent(command);
}

void LayerPanel::OnChar(wxKeyEvent& event) {
  if (!scene) return;
  updateRows();
  bool arrow = false;
  switch (event.GetKeyCode()) {
    case WXK_BACK:
    case WXK_DELETE:
      deleteSelectedRows();
      return;
    case WXK_LEFT: setGroupOpen(false); arrow = true; break;
    case WXK_RIGHT: setGroupOpen(true); arrow = true; break;
    case WXK_UP: stepCurrentRow(-1); arrow = true; break;
    case WXK_DOWN: stepCurrentRow(1); arrow = true; break;
    default: event.Skip(); return;
  }
  if (arrow && isRow(currentRow)) {
    Refresh(false);
    uitracker.updateEditWindow(0);
  }
}

// ---- Menu commands ------------------------------------------------------------------

void LayerPanel::onAddGroup(wxCommandEvent&) {
  if (!scene) return;
  updateRows();
  if (addGroupAtCurrent()) refresh();
}

void LayerPanel::onSwapOrder(wxCommandEvent&) {
  if (!scene) return;
  updateRows();
  if (swapOrderAtCurrent()) {
    refresh();
    uitracker.updateEditWindow(0);
  }
}

void LayerPanel::copyLayersToAll(wxCommandEvent&) {
  if (!scene) return;
  updateRows();
  if (LayerRows::copyLayersToAll()) refresh();
}

void LayerPanel::deleteSelected(wxCommandEvent&) { deleteSelectedRows(); }

void LayerPanel::deleteSelectedRows() {
  if (!scene) return;
  updateRows();
  if (LayerRows::deleteSelected()) afterEdit(true);
}

void LayerPanel::onGetColor(wxCommandEvent&) {
  if (!scene) return;
  updateRows();
  if (!isRow(currentRow)) return;
  auto* level = dynamic_cast<ZVCharacterObject*>(scene->getBaseObject(rowLevelId(currentRow)));
  if (!level) return;
  rows[currentRow].node->flags |= layer_selected;
  std::vector<Color> custom(level->palette.begin(),
                            level->palette.begin() +
                                std::min<size_t>(level->palette.size(), palette_size));
  Color chosen;
  if (!editor_dialogs->chooseColour(&custom, &chosen)) {
    Refresh(false);
    return;
  }
  LayerEditSnapshots snapshots;
  LayerRows::colorSelected(chosen.red, chosen.green, chosen.blue, snapshots);
  snapshots.before(level->id);
  while (level->palette.size() < palette_size) level->palette.push_back(Color(255, 255, 255, 255));
  for (size_t i = 0; i < custom.size() && i < palette_size; i++) level->palette[i] = custom[i];
  refresh();
  uitracker.updateEditWindow(0);
}

void LayerPanel::initLayers(wxCommandEvent& event) {
  if (!scene) return;
  updateRows();
  bool done = event.GetId() == id_layers_reset_all ? resetLayersForAllFrames() : resetLayers();
  if (done) refresh();
}

void LayerPanel::flatenLayerHierarchy(wxCommandEvent&) {
  if (!scene) return;
  updateRows();
  if (LayerRows::flatenLayerHierarchy()) refresh();
}

void LayerPanel::renameElement(wxCommandEvent&) {
  if (!scene) return;
  std::string name;
  if (!editor_dialogs->textEntry("Enter the new name:", "Rename Selected Elements", "", &name))
    return;
  updateRows();
  if (renameSelected(name)) refresh();
}
