// Main window construction, layout of its panes, re-docking of the tool
// palette, size handling, the progress dialog and the hub's window requests.
#include "app/main_window.h"

#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <algorithm>

#include "app/about_splash.h"
#include "app/display_fit.h"
#include "editor/ui/layers/layer_window.h"
#include "app/player_window.h"
#include "app/recorder_window.h"
#include "editor/ui/tween_spacing/tween_window.h"
#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "editor/ui/controls/control_windows.h"
#include "editor/ui/dialogs/dialog_parent.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/palette/tool_palette_window.h"
#include "editor/ui/pickers/width_picker_windows.h"
#include "editor/ui/timeline/timing_canvas.h"

namespace {

constexpr int upper_min_pane = 48;
constexpr int lower_min_pane = 32;
constexpr int min_palette_side = 32;
constexpr int progress_width = 500;
// The progress dialog shows a step at most this often: a person sees the bar
// move, and a job of thousands of steps (the levels of a scene) does not wait
// on the dialog's drawing and event handling at each of them.
constexpr std::chrono::milliseconds progress_step_interval{100};

}  // namespace

wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
  EVT_SIZE(MainWindow::OnSize)
  EVT_CLOSE(MainWindow::OnClose)
  EVT_MENU(wxID_ANY, MainWindow::OnMenu)
  EVT_CHAR(MainWindow::OnChar)
wxEND_EVENT_TABLE()

MainWindow::MainWindow(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame") {
  constructing = true;
  setDialogParent(this);
  setupMenus();
  setupWindows();
  setupToolFrames();
  keepOnDisplay(this);
  // Asked before the frame is mapped, a window manager shows it maximized at
  // once instead of at the stored placement first.
  if (uitracker.mainMaximized) Maximize(true);
  prepareFirstShow();
  Show(true);
  installHotKeyRouting();
  // The hub fits the scene into the edit window once the frame is built: at
  // the size the window manager gives it, not at a size it passes through.
  waitUntilOnScreen();
  if (splash_at_start.show) runSplashScreen(splash_at_start.closeAfterMs);
  constructing = false;
}

MainWindow::~MainWindow() {
  removeHotKeyRouting();
  if (dialogParent() == this) setDialogParent(nullptr);
  delete progDlg;
  progDlg = nullptr;
}

void MainWindow::setupWindows() {
  SetMinSize(wxSize(200, 200));
  layoutWindow = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(200, 30),
                              wxCLIP_CHILDREN | wxNO_BORDER, "layoutWindow");
  upperSplitter = new wxSplitterWindow(layoutWindow, wxID_ANY, wxDefaultPosition,
                                       wxDefaultSize, wxSP_3D | wxCLIP_CHILDREN, "splitter");
  upperSplitter->SetMinimumPaneSize(upper_min_pane);
  upperSplitter->SetMinSize(wxSize(upper_min_pane, upper_min_pane));
  wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(upperSplitter, 1, wxEXPAND);
  layoutWindow->SetSizer(sizer);

  botSplitter = new wxSplitterWindow(upperSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSP_3D | wxCLIP_CHILDREN, "splitter");
  botSplitter->SetMinimumPaneSize(lower_min_pane);
  botSplitter->SetMinSize(wxSize(lower_min_pane, lower_min_pane));
  botSplitter->Bind(wxEVT_SIZE, &MainWindow::OnLowerSize, this);
  botSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &MainWindow::OnPaletteSash, this);
  timingCanvas = new TimingCanvas(upperSplitter);
  timelinePane = timingCanvas;
  upperSplitter->SplitHorizontally(timelinePane, botSplitter, uitracker.timelineHeight);
  setupBotSplitter();
  progDlg = nullptr;
  // The floating windows that exist; the hub's requests for the others do nothing.
  colorPopup = new PopupColorWindow(this);
  int x = 0, y = 0, w = 0, h = 0;
  uitracker.getWindowStats(window_slot_pickers, &x, &y, &w, &h);
  brushPicker = new BrushPicker(this, x, y, w, h);
  pencilPicker = new PencilPicker(this, x, y, w, h);
  keepOnDisplay(brushPicker);
  keepOnDisplay(pencilPicker);
  keepKeyboardFocusInside(brushPicker);
  keepKeyboardFocusInside(pencilPicker);
  uitracker.showWelcome();
}

void MainWindow::setupBotSplitter() {
  if (editPane) {
    editWindow = nullptr;
    toolPanel = nullptr;
    statusLine = nullptr;
    botSplitter->Unsplit();
    botSplitter->DestroyChildren();
  }
  editWindow = new EditWindow(botSplitter, "Edit Window", wxDefaultPosition, wxDefaultSize, 0);
  editPane = editWindow;
  toolPanel = new ModeToolPanel(botSplitter);
  toolPane = toolPanel;
  statusLine = toolPanel->optionPanel ? toolPanel->optionPanel->statusLine : nullptr;
  int width = std::abs(uitracker.toolPanelWidth);
  toolPane->SetSize(-1, -1, width, -1, wxSIZE_USE_EXISTING);
  // The splitter's own gravity would keep a passing size (a window manager
  // maps the frame at a few pixels first); the sash is placed from the
  // palette's width instead, at every size of the splitter.
  botSplitter->SetSashGravity(0.0);
  if (uitracker.toolPanelWidth < 0)
    botSplitter->SplitVertically(editPane, toolPane, uitracker.toolPanelWidth);
  else
    botSplitter->SplitVertically(toolPane, editPane, uitracker.toolPanelWidth);
  uitracker.resetView();
}

void MainWindow::toolDoc(bool left) {
  if (!toolPane) return;
  int w = std::max(toolPane->GetSize().x + botSplitter->GetSashSize(), 64);
  uitracker.toolPanelWidth = left ? w : -w;
  setupBotSplitter();
  uitracker.showWelcome();
}

void MainWindow::layoutNow() {
  if (layoutWindow) {
    layoutWindow->SetSize(GetClientSize());
    layoutWindow->Layout();
  }
}

void MainWindow::OnSize(wxSizeEvent&) {
  // The sizes a frame passes through while it is being made and mapped are
  // no placement of the user's.
  if (!constructing && !IsMaximized()) {
    FrameState state;
    frameState(window_slot_main, &state);
    uitracker.setWindowStats(window_slot_main, &state, -1, -1, -1, -1);
  }
  layoutNow();
}

void MainWindow::placePaletteSash() {
  if (!botSplitter || !botSplitter->IsSplit()) return;
  // |toolPanelWidth| holds the palette and the sash, on either side.
  int width = std::max(std::abs(uitracker.toolPanelWidth), min_palette_side);
  int sash = uitracker.toolPanelWidth < 0 ? botSplitter->GetClientSize().x - width
                                          : width - botSplitter->GetSashSize();
  // (A negative position would count from the right edge.)
  sash = std::max(sash, 0);
  if (sash != botSplitter->GetSashPosition()) botSplitter->SetSashPosition(sash, true);
}

void MainWindow::OnLowerSize(wxSizeEvent& event) {
  // The splitter lays its panes out first; a sash it moves on the way (to
  // keep a pane at its minimum in a small frame) is no choice of the user's.
  placingSash = true;
  botSplitter->OnSize(event);
  placePaletteSash();
  placingSash = false;
}

void MainWindow::OnPaletteSash(wxSplitterEvent& event) {
  // A sash dragged by the user: the palette's new width, kept from now on.
  if (!placingSash && !constructing && botSplitter->IsSplit()) {
    int sash = event.GetSashPosition();
    if (uitracker.toolPanelWidth < 0)
      uitracker.toolPanelWidth = -std::max(botSplitter->GetClientSize().x - sash, min_palette_side);
    else
      uitracker.toolPanelWidth = std::max(sash + botSplitter->GetSashSize(), min_palette_side);
  }
  event.Skip();
}

void MainWindow::progDlgStart(const char* title, const char* message, int maximum) {
  delete progDlg;
  progDlg = nullptr;  // never left pointing at the freed dialog
  progDlg = new wxProgressDialog(wxString::FromUTF8(title), wxString::FromUTF8(message),
                                 std::max(maximum, 1), this, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
  progDlg->SetSize(-1, -1, progress_width, -1, wxSIZE_USE_EXISTING);
  progShownAt = std::chrono::steady_clock::now();
}

void MainWindow::progDlgUpdate(int value, const char* message) {
  if (!progDlg) return;
  int top = progDlg->GetRange();
  value = std::clamp(value, 0, top);
  // A step that comes sooner is passed over (the next one shown carries the
  // value and message of its own moment); the end is always shown.
  auto now = std::chrono::steady_clock::now();
  if (value < top && now - progShownAt < progress_step_interval) return;
  progShownAt = now;
  progDlg->Update(value, wxString::FromUTF8(message ? message : ""));
}

void MainWindow::progDlgStop() {
  delete progDlg;
  progDlg = nullptr;
}

// ---- HubWindows --------------------------------------------------------------------

void MainWindow::showMainWindow(bool maximized) {
  if (maximized) Maximize(true);
  Show(true);
}

void MainWindow::setArrowCursor() { SetCursor(*wxSTANDARD_CURSOR); }

void MainWindow::resizeMainWindow() {
  wxSizeEvent event(GetSize());
  OnSize(event);
  // The edit window's scroll ranges follow the scene's size; its own size may
  // not have changed, so it is laid out again here.
  if (editWindow) {
    wxSizeEvent edit(editWindow->GetSize());
    editWindow->GetEventHandler()->ProcessEvent(edit);
  }
}

bool MainWindow::canvasSize(int* width, int* height) {
  if (!editWindow || !editWindow->glCanvas) return false;
  editWindow->glCanvas->GetClientSize(width, height);
  return true;
}

void MainWindow::paintEditCanvas(bool now) {
  if (!editWindow || !editWindow->glCanvas) return;
  if (now) editWindow->glCanvas->renderNow();
  else editWindow->glCanvas->Refresh(false);
}

void MainWindow::drawPrompt(double t) {
  if (editWindow && editWindow->glCanvas) editWindow->glCanvas->drawPrompt(t);
}

void MainWindow::setStatusText(const char* text) {
  if (toolPanel && toolPanel->optionPanel) toolPanel->optionPanel->setStatusText(text);
}

void MainWindow::updateToolWindow() {
  if (toolPanel) {
    toolPanel->updateButtons();
    toolPanel->Refresh();
  }
  if (brushPicker) brushPicker->Refresh();
  if (pencilPicker) pencilPicker->Refresh();
}

void MainWindow::repaintOptionPanel() {
  if (toolPanel && toolPanel->optionPanel) {
    toolPanel->optionPanel->refreshFromHub();
    toolPanel->optionPanel->Refresh();
  }
}

void MainWindow::updateTimeline(bool erase) {
  if (timingCanvas) {
    timingCanvas->updateTimeline();
    timingCanvas->Refresh(erase);
  }
}

void MainWindow::repaintTimeline(bool erase) {
  if (timingCanvas) timingCanvas->Refresh(erase);
}

void MainWindow::updateTimingSlider() {
  if (timingCanvas) timingCanvas->updateSlider();
}

void MainWindow::updateLevelPanel() {
  if (timingCanvas) timingCanvas->updateButtons();
}

void MainWindow::showWindow(FloatingWindow window) {
  wxTopLevelWindow* shown = nullptr;
  if (window == FloatingWindow::inkPicker) shown = brushPicker;
  if (window == FloatingWindow::pencilPicker) shown = pencilPicker;
  if (window == FloatingWindow::recorder) shown = promptFrame;
  if (window == FloatingWindow::player) shown = playerFrame;
  if (window == FloatingWindow::layers) shown = layerFrame;
  if (window == FloatingWindow::tween) shown = tweenWindow;
  if (!shown) return;
  keepOnDisplay(shown);
  wxSizeEvent size(shown->GetSize());
  shown->GetEventHandler()->ProcessEvent(size);
  showWithoutFocus(shown);
}

bool MainWindow::frameState(int slot, FrameState* out) {
  wxTopLevelWindow* frame = nullptr;
  if (slot == window_slot_main) frame = this;
  if (slot == window_slot_pickers) frame = brushPicker;
  if (slot == window_slot_recorder) frame = promptFrame;
  if (slot == window_slot_player) frame = playerFrame;
  if (slot == window_slot_layers) frame = layerFrame;
  if (slot == window_slot_tween) frame = tweenWindow;
  if (!frame) return false;
  frame->GetPosition(&out->x, &out->y);
  frame->GetSize(&out->width, &out->height);
  out->maximized = frame->IsMaximized();
  out->iconized = frame->IsIconized();
  return true;
}

bool MainWindow::timelineCanvasHeight(int* height) {
  if (!timelinePane) return false;
  *height = timelinePane->GetSize().y;
  return true;
}

// The edit window's view requests.
bool MainWindow::editView(EditView* out) {
  if (!editWindow || !editWindow->glCanvas) return false;
  const CanvasView& view = editWindow->glCanvas->view;
  out->zoom = view.zoom;
  out->panX = view.panX;
  out->panY = view.panY;
  editWindow->glCanvas->GetClientSize(&out->clientWidth, &out->clientHeight);
  out->hasScrollBars = editWindow->hBar && editWindow->vBar;
  if (out->hasScrollBars) {
    out->scrollX = editWindow->hBar->GetThumbPosition();
    out->scrollY = editWindow->vBar->GetThumbPosition();
  }
  return true;
}

void MainWindow::setCanvasZoom(double zoom) {
  if (editWindow && editWindow->glCanvas) editWindow->glCanvas->view.zoom = zoom;
}

void MainWindow::setCanvasPan(int x, int y) {
  if (!editWindow || !editWindow->glCanvas) return;
  editWindow->glCanvas->view.panX = x;
  editWindow->glCanvas->view.panY = y;
}

void MainWindow::scrollEditWindow(int x, int y) {
  if (!editWindow || !editWindow->hBar || !editWindow->vBar) return;
  editWindow->hBar->SetThumbPosition(x);
  editWindow->vBar->SetThumbPosition(y);
  editWindow->forceScroll();
}

void MainWindow::enableScrollBars(bool enable) {
  if (!editWindow || !editWindow->hBar || !editWindow->vBar) return;
  editWindow->hBar->Enable(enable);
  editWindow->vBar->Enable(enable);
}

void MainWindow::captureEditMouse(bool capture) {
  // The canvas ends a pan when it loses the capture.
  if (!editWindow || !editWindow->glCanvas) return;
  EditGLCanvas* canvas = editWindow->glCanvas;
  if (capture && !canvas->HasCapture()) canvas->CaptureMouse();
  if (!capture && canvas->HasCapture()) canvas->ReleaseMouse();
}

bool MainWindow::colorPopupSize(int* width, int* height) {
  if (!colorPopup) return false;
  colorPopup->GetSize(width, height);
  return true;
}

void MainWindow::runColorPopup(int x, int y, unsigned target) {
  if (colorPopup) colorPopup->run(x, y, target);
}

void MainWindow::dropPendingBone() {
  if (!editWindow || !editWindow->glCanvas) return;
  editWindow->glCanvas->newBone.reset();
  editWindow->glCanvas->newJoint.reset();
}

void MainWindow::showErrorLater(const std::string& text) {
  CallAfter([text] { editor_dialogs->messageBox(text, "Error", box_ok | box_error); });
}

HubWindows* makeMainWindow(const char* title, int x, int y, int width, int height) {
  return new MainWindow(nullptr, wxID_ANY, wxString::FromUTF8(title), wxPoint(x, y),
                        wxSize(width, height), wxDEFAULT_FRAME_STYLE);
}

void installMainWindowFactory() { main_window_factory = makeMainWindow; }
