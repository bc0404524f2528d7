// The edit canvas on the toolkit: one explicit GL context for the run, set up
// at the first paint once the canvas is on screen; painting through the
// DC-free renderNow(); every mouse event turned into one ToolEvent.
#include <wx/dcclient.h>
#include <wx/menu.h>

#include <cctype>
#include <cstdio>
#include <new>

#include "editor/dialogs/editor_dialogs.h"
#include "editor/hub.h"
#include "editor/hub/hub_keys.h"
#include "editor/hub/hub_loops.h"
#include "editor/ui/canvas/edit_window.h"
#include "model/memory_room.h"
#include "render/renderer.h"
#include "render/ui_resources.h"

namespace {
constexpr int spring_pan_key = 13;   // hot key slots
constexpr int spring_edit_key = 14;
constexpr int max_highlight_names = 4096;

wxGLAttributes canvasAttributes() {
  wxGLAttributes a;
  a.PlatformDefaults().RGBA().MinRGBA(1, 1, 1, 0).Depth(1).DoubleBuffer().EndList();
  return a;
}

wxGLContext* the_context = nullptr;
bool gl_initialised = false;

// The shape menu's items 0..n-1, a separator and the all-shapes item.
void appendShapeItems(wxMenu& menu, const ShapeMenu& m) {
  for (size_t n = 0; n < m.labels.size(); n++)
    menu.Append(static_cast<int>(n), wxString::FromUTF8(m.labels[n].c_str()), "");
  menu.AppendSeparator();
  menu.Append(shape_menu_all_id, m.allLabel);
}

int lowerKey(int code) { return code < 256 ? std::tolower(code) : code; }
}  // namespace

wxGLContext* editGLContext(wxGLCanvas* canvas) {
  if (!the_context) the_context = new wxGLContext(canvas);
  return the_context;
}

wxBEGIN_EVENT_TABLE(EditGLCanvas, wxGLCanvas)
  EVT_SIZE(EditGLCanvas::OnSize)
  EVT_PAINT(EditGLCanvas::OnPaint)
  EVT_ERASE_BACKGROUND(EditGLCanvas::OnEraseBackground)
  EVT_MOUSE_EVENTS(EditGLCanvas::OnMouseEvent)
  EVT_MOUSE_CAPTURE_LOST(EditGLCanvas::OnCaptureLost)
  EVT_KILL_FOCUS(EditGLCanvas::OnKillFocus)
  EVT_CHAR(EditGLCanvas::OnChar)
  EVT_KEY_DOWN(EditGLCanvas::OnKeyDown)
  EVT_KEY_UP(EditGLCanvas::OnKeyUp)
  EVT_MENU_RANGE(0, shape_menu_all_id, EditGLCanvas::selectRegionFromList)
  EVT_MENU(canvas_delete_selected_id, EditGLCanvas::onDeleteSelected)
  EVT_MENU(canvas_delete_curve_id, EditGLCanvas::onDeleteCurrCurve)
  EVT_MENU(canvas_flip_curve_id, EditGLCanvas::onFlipCurrCurve)
  EVT_MENU(canvas_match_bones_id, EditGLCanvas::onMatchCurvesToBones)
  EVT_MENU(canvas_toggle_visibility_id, EditGLCanvas::onToggleCurveVisibility)
wxEND_EVENT_TABLE()

EditGLCanvas::EditGLCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position,
                           const wxSize& size, long style, const wxString& name)
    : wxGLCanvas(parent, canvasAttributes(), id, position, size,
                 style | wxFULL_REPAINT_ON_RESIZE, name) {
  view.panY = scene ? scene->height - scroll_bar_px : 0;
  wxSize s = GetClientSize();
  view.clientWidth = s.x > 0 ? s.x : 1;
  view.clientHeight = s.y > 0 ? s.y : 1;
  uitracker.reset();
  tabletInstall(this);
  parent->Show(true);
}

EditGLCanvas::~EditGLCanvas() {
  if (HasCapture()) ReleaseMouse();
}

bool EditGLCanvas::setUpGL() {
  if (!IsShownOnScreen()) return false;
  wxGLContext* context = editGLContext(this);
  if (!context->IsOK() || !context->SetCurrent(*this)) return false;
  if (!gl_initialised) {
    GLRender::zvglInit();
    gl_initialised = true;
  }
  glReady_ = true;
  return true;
}

void EditGLCanvas::OnSize(wxSizeEvent& event) {
  wxSize s = GetClientSize();
  view.clientWidth = s.x > 0 ? s.x : 1;
  view.clientHeight = s.y > 0 ? s.y : 1;
  event.Skip();
}

void EditGLCanvas::OnPaint(wxPaintEvent& /*event*/) {
  wxPaintDC dc(this);  // the toolkit requires it in a paint event
  renderNow();
}

RenderSettings hubRenderSettings(UITracker& hub, bool playing) {
  RenderSettings r;
  r.handleSize = hub.handleSize;
  r.jointSize = hub.jointSize;
  r.onionAhead = hub.onionAhead;
  r.onionBehind = hub.onionBehind;
  r.onionColor = hub.onionColor;
  r.onionFallOff = hub.onionFallOff;
  r.onionLineWidth = hub.onionLineWidth;
  r.promptStartColor = hub.promptStartColor;
  r.promptEndColor = hub.promptEndColor;
  r.optionFlags = hub.optionFlags;
  r.prompting = hub.prompting;
  r.playing = playing;
  r.layerWindowShown = hub.layerWindowIsShown();
  r.selectionBoxActive = hub.selectionBoxActive;
  return r;
}

// The renderer cannot see the hub (it sits below it): it gets the hub's
// settings in one assignment before every draw.
void EditGLCanvas::syncRenderSettings() {
  GLRender::settings = hubRenderSettings(uitracker, playbackRunning());
}

bool EditGLCanvas::renderNow(bool swap) {
  if (!scene || !setUpGL()) return false;
  // The GL driver's work in the frame (its shaders, its copies of our
  // arrays, the swap) may use the program's room, also when a command (a
  // tool's edit) asks for the frame; what the frame builds of its own (the
  // element list, in-betweens, outlines, strips) is made in command rooms of
  // its own (model/memory_room.h), and runs out first.
  ToolkitRoom driverRoom;
  bool drawn = false;
  try {
    syncRenderSettings();
    GLRender::zvglResize(view.clientWidth, view.clientHeight, view.zoom);
    unsigned flags = uitracker.dispFlags;
    drawScene(flags);
    if (!playbackRunning()) drawGuiGraphics(flags);
    drawRibbonPieces();
    drawPendingBone();
    drawXorBoxes();
    if (promptPhase_ >= 0.0) drawPromptLine(promptPhase_);
    drawn = true;
  } catch (const std::bad_alloc&) {
    std::printf("Error in EditGLCanvas::renderNow(). Out of memory.\n");
  }
  if (!drawn) {
    // The frame is given up, with the room back: a grey canvas, the
    // renderer's half-built caches dropped, the user told once (after this
    // paint) and the scene untouched. Each later paint tries again, and
    // exports count the frame as failed.
    GLRender::zvglAfterFailedDraw();
    if (swap) SwapBuffers();
    if (!drawNoMemoryTold_) {
      drawNoMemoryTold_ = true;
      // Told once the paint has ended: no box inside a paint handler.
      CallAfter([] { uitracker.tellNotEnoughMemory(no_memory_to_draw_message); });
    }
    return false;
  }
  drawNoMemoryTold_ = false;
  if (swap) SwapBuffers();
  return true;
}

void EditGLCanvas::drawScene(unsigned flags) {
  if (!scene) return;
  int frame;
  if (playbackRunning()) {
    frame = uitracker.playFrame;
    flags &= playback_flag_mask;
    // Exported pictures are the camera's shot, wherever the view looks; the
    // view's own setting is left as it is.
    if (uitracker.animThread->exportsPictures()) flags |= disp_through_camera;
  } else {
    frame = frameChoice == 1 ? scene->dstPos : frameChoice == 0 ? scene->srcPos : -1;
    flags |= edit_frame_flags;
  }
  GLRender::zvglDrawScene(frame, flags, view.panX, view.panY, view.clientWidth,
                          view.clientHeight, view.zoom, 0);
}

void EditGLCanvas::drawGuiGraphics(unsigned /*flags*/) {
  if (!scene) return;
  if (uitracker.currTool == tool_paint) {
    ZVCharacterFrame* key = scene->getCurrCharacterKeyFrame();
    if (key && uitracker.candidateRegion)
      GLRender::zvglDrawBSRegion(uitracker.candidateRegion, 1.0, key,
                                 disp_transparent | disp_regions, view.panX,
                                 view.panY, view.zoom);
  }
}

void EditGLCanvas::drawRibbonPieces() {
  for (const RibbonPiece& p : ribbon_) {
    const RibbonSegment& s = p.segment;
    GLRender::zvglSetColorD(p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]);
    GLRender::zvglDrawQuad(s.quad[0], s.quad[1], s.quad[2], s.quad[3], s.quad[4], s.quad[5],
                           s.quad[6], s.quad[7]);
    GLRender::zvglDrawLine(s.line[0], s.line[1], s.line[2], s.line[3]);
  }
}

void EditGLCanvas::drawPrompt(double t) {
  if (!scene || !scene->getLinePrompt()) return;
  // Drawn over a fresh frame in the back buffer and swapped: the front buffer
  // is not reliable on every GL driver.
  promptPhase_ = t;
  renderNow();
  promptPhase_ = -1.0;
}

void EditGLCanvas::drawPromptLine(double t) {
  BSpline* line = scene->getLinePrompt();
  if (!line) return;
  if (uitracker.promptLinesLeft > 1) {
    GLRender::zvglDrawGradBSpline(line, 1.0, view.panX, view.panY, uitracker.promptStartColor,
                                  uitracker.promptEndColor, view.zoom, t);
  } else {
    GLRender::zvglDrawGradBSpline(line, 1.0, view.panX, view.panY, Color(128, 0, 0, 255),
                                  Color(0, 255, 0, 255), view.zoom, t);
  }
}

ToolEvent EditGLCanvas::toolEvent(const wxMouseEvent& e) const {
  ToolEventType type = ToolEventType::motion;
  if (e.ButtonDClick()) type = ToolEventType::doubleClick;
  else if (e.ButtonDown()) type = ToolEventType::press;
  else if (e.ButtonUp()) type = ToolEventType::release;
  else if (e.Entering()) type = ToolEventType::enter;
  else if (e.Leaving()) type = ToolEventType::leave;
  else if (e.GetEventType() == wxEVT_MOUSEWHEEL) type = ToolEventType::wheel;
  ToolButton button = ToolButton::none;
  switch (e.GetButton()) {
    case wxMOUSE_BTN_LEFT: button = ToolButton::left; break;
    case wxMOUSE_BTN_MIDDLE: button = ToolButton::middle; break;
    case wxMOUSE_BTN_RIGHT: button = ToolButton::right; break;
    default: break;
  }
  ToolEvent t = eventAt(type, button, e.GetX(), e.GetY());
  t.leftDown = e.LeftIsDown();
  t.middleDown = e.MiddleIsDown();
  t.rightDown = e.RightIsDown();
  t.shift = e.ShiftDown();
  t.ctrl = e.ControlDown();
  return t;
}

// A tool's edit that runs out of memory (its undo state, a new line) is given
// up whole, before it changed the drawing (the undo state is taken first):
// the gesture ends, the user is told, the program goes on.
void EditGLCanvas::runTool(const ToolEvent& e) {
  try {
    CommandRoom room;
    handleCanvasMouse(*this, e);
  } catch (const std::bad_alloc&) {
    std::printf("Error in EditGLCanvas::OnMouseEvent(). Out of memory.\n");
    if (HasCapture()) ReleaseMouse();
    ribbon_.clear();
    uitracker.reset();
    uitracker.tellNotEnoughMemory(no_memory_for_command_message);
    Refresh(false);
  }
}

void EditGLCanvas::OnMouseEvent(wxMouseEvent& event) {
  ToolEvent e = toolEvent(event);
  lastEvent_ = e;
  runTool(e);
  if (e.isRelease()) {
    // The stroke is in the scene now (or abandoned): the ribbon goes.
    ribbon_.clear();
    Refresh(false);
  }
  if (e.isPress()) SetFocus();
  event.Skip(e.type == ToolEventType::enter || e.type == ToolEventType::leave);
}

void EditGLCanvas::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
  // Ends the gesture as a release of the left button would.
  uitracker.panning = false;
  ToolEvent e = lastEvent_;
  e.type = ToolEventType::release;
  e.button = ToolButton::left;
  e.leftDown = e.middleDown = e.rightDown = false;
  runTool(e);
  ribbon_.clear();
  Refresh(false);
}

void EditGLCanvas::OnKillFocus(wxFocusEvent& event) {
  if (uitracker.panning) {
    uitracker.panning = false;
    if (HasCapture()) ReleaseMouse();
  }
  event.Skip();
}

void EditGLCanvas::OnChar(wxKeyEvent& event) {
  int used = uitracker.handleKey(event.GetKeyCode(), event.GetX(), static_cast<int>(view.fromTop(event.GetY())),
                                 key_press);
  if (!used) event.Skip();
}

void EditGLCanvas::OnKeyDown(wxKeyEvent& event) {
  if (lowerKey(event.GetKeyCode()) != uitracker.hotKeys[spring_pan_key]) {
    event.Skip();
    return;
  }
  if (!uitracker.panning) {
    if (!HasCapture()) CaptureMouse();
    uitracker.panning = true;
    uitracker.dragLastX = event.GetX();
    uitracker.dragLastY = view.fromTop(event.GetY());
  }
}

void EditGLCanvas::OnKeyUp(wxKeyEvent& event) {
  if (!scene) return;
  int code = lowerKey(event.GetKeyCode());
  if (code == uitracker.hotKeys[spring_edit_key]) {
    uitracker.handleKey(code, event.GetX(), static_cast<int>(view.fromTop(event.GetY())),
                        key_release);
  } else if (code == uitracker.hotKeys[spring_pan_key]) {
    if (HasCapture()) ReleaseMouse();
    uitracker.panning = false;
  } else {
    event.Skip();
  }
}

void EditGLCanvas::selectRegionFromList(wxCommandEvent& event) {
  ::selectRegionFromList(*this, event.GetId());
}

BSRegion* EditGLCanvas::createRegionSelectionMenu(wxMenu& menu, ZVCharacterFrame* frame,
                                                  unsigned* hits, unsigned count) {
  ShapeMenu m = buildShapeMenu(frame, hits, count, uitracker.paintMenuOpen);
  shapeChoices = m.regionIds;
  appendShapeItems(menu, m);
  if (m.tooMany) {
    showShapeMenuNote(*this, m);
    return nullptr;
  }
  return m.single;
}

void EditGLCanvas::captureMouse() {
  if (!HasCapture() && IsShownOnScreen()) CaptureMouse();
}

void EditGLCanvas::releaseMouse() {
  if (HasCapture()) ReleaseMouse();
}

void EditGLCanvas::drawRibbon(const RibbonSegment& segment, const double rgba[4]) {
  RibbonPiece p;
  p.segment = segment;
  for (int i = 0; i < 4; i++) p.rgba[i] = rgba[i];
  ribbon_.push_back(p);
  Refresh(false);
}

void EditGLCanvas::showMessage(const char* title, const std::string& text, bool warning) {
  editor_dialogs->notice(text, title, warning);
}

void EditGLCanvas::applyCursor() {
  static const WXIcon::CursorId ids[] = {
      WXIcon::cur_arrow,        WXIcon::cur_arrow_edit2,   WXIcon::cur_arrow_curve,
      WXIcon::cur_arrow_angle,  WXIcon::cur_arrow_point,   WXIcon::cur_arrow_bone,
      WXIcon::cur_arrow_region, WXIcon::cur_arrow_zoom_in, WXIcon::cur_arrow_zoom_out,
      WXIcon::cur_bucket,       WXIcon::cur_move,          WXIcon::cur_pan,
      WXIcon::cur_zoom_arrow,   WXIcon::cur_rotate_arrow,  WXIcon::cur_scale_arrow};
  static_assert(sizeof ids / sizeof ids[0] == static_cast<int>(CanvasCursor::scale) + 1,
                "one shared cursor per canvas cursor");
  if (wxicon) {
    SetCursor(wxicon->cursors[ids[static_cast<int>(cursor)]]);
  } else {
    // Before the shared resources exist (tests): the toolkit's own.
    SetCursor(cursor == CanvasCursor::move ? wxCursor(wxCURSOR_SIZING) : *wxSTANDARD_CURSOR);
  }
}

void EditGLCanvas::panEditWindow(int dx, int dy) {
  if (auto* w = dynamic_cast<EditWindow*>(GetParent())) w->panEditWindow(dx, dy);
}

unsigned EditGLCanvas::pickFrameElements(double x, double y, double boxWidth, double boxHeight,
                                         ZVCharacterFrame* frame, unsigned mask,
                                         std::vector<unsigned>& names, double* curveParameter,
                                         BSRegion* candidate) {
  names.clear();
  if (!frame || !setUpGL()) return 0;
  // A list that fills its room may have lost names (a rubber box over
  // thousands of lines): the pick runs again with room for four times as many.
  unsigned capacity = max_pick_names, count = 0, hits = 0;
  for (;;) {
    names.resize(capacity);
    count = capacity;
    hits = GLRender::zvglGetSelListFromCharacterFrame(x, y, boxWidth, boxHeight, frame, mask,
                                                      view.panX, view.panY, view.zoom,
                                                      names.data(), &count, curveParameter,
                                                      candidate);
    if (count < capacity || capacity >= max_pick_names_grown) break;
    capacity *= 4;
  }
  names.resize(count);
  return hits;
}

unsigned EditGLCanvas::pickCameraFrame(double x, double y, double boxWidth, double boxHeight,
                                       ZVCameraFrame* frame, unsigned mask,
                                       std::vector<unsigned>& names) {
  names.clear();
  if (!frame || !setUpGL()) return 0;
  names.resize(max_pick_names);
  unsigned count = max_pick_names;
  unsigned hits = GLRender::zvglGetSelListFromCameraFrame(
      x, y, boxWidth, boxHeight, frame, mask, view.panX, view.panY, view.zoom, names.data(),
      &count, view.clientWidth, view.clientHeight);
  names.resize(count);
  return hits;
}

int EditGLCanvas::pickSelectionBoxHandle(double x, double y, double boxWidth, double boxHeight) {
  if (!setUpGL()) return 0;
  return GLRender::zvglGetSelListFromSelectionBox(x, y, boxWidth, boxHeight, view.panX,
                                                  view.panY, view.zoom);
}

// The boxes are kept and drawn over each fresh frame rather than into the
// front buffer, which not every GL driver shows: drawing a box that is up
// takes it away, as the XOR drawing would.
void EditGLCanvas::drawXORBox(double x1, double y1, double x2, double y2) {
  for (size_t i = 0; i < xorBoxes.size(); i++) {
    const XorBox& b = xorBoxes[i];
    if (b.x1 == x1 && b.y1 == y1 && b.x2 == x2 && b.y2 == y2) {
      xorBoxes.erase(xorBoxes.begin() + static_cast<long>(i));
      Refresh(false);
      return;
    }
  }
  xorBoxes.push_back({x1, y1, x2, y2});
  Refresh(false);
}

void EditGLCanvas::drawXorBoxes() {
  for (const XorBox& b : xorBoxes) GLRender::zvglDrawXORBox(b.x1, b.y1, b.x2, b.y2);
}

void EditGLCanvas::drawPendingBone() {
  if (!newBone || !newBone->joint1 || uitracker.currTool != tool_add_bones) return;
  GLRender::zvglDrawLine(newBone->joint1->x, newBone->joint1->y, mouseX, mouseY, 3.0,
                         Color(0, 255, 0, 255), view.panX, view.panY);
}

void EditGLCanvas::popupMenu(const std::string& title, const std::vector<CanvasMenuItem>& items) {
  wxMenu menu(wxString::FromUTF8(title.c_str()));
  for (const CanvasMenuItem& item : items)
    menu.Append(item.id, wxString::FromUTF8(item.label.c_str()));
  int id = GetPopupMenuSelectionFromUser(menu);
  if (id != wxID_NONE) runCommand(id);
}

void EditGLCanvas::popupShapeMenu(const std::string& title, const ShapeMenu& m) {
  wxMenu menu(wxString::FromUTF8(title.c_str()));
  appendShapeItems(menu, m);
  int id = GetPopupMenuSelectionFromUser(menu);
  if (id != wxID_NONE) ::selectRegionFromList(*this, id);
}

void EditGLCanvas::highlightCurvesAt(double x, double y, ZVCharacterFrame* frame) {
  if (!setUpGL()) return;
  unsigned names[max_highlight_names];
  unsigned count = max_highlight_names;
  double tol = uitracker.selectionTolerance;
  GLRender::zvglGetSelListFromCharacterFrame(x, y, tol, tol, frame,
                                             (uitracker.dispFlags & disp_curves) | disp_hidden,
                                             view.panX, view.panY, view.zoom, names, &count,
                                             nullptr, nullptr);
  for (unsigned i = 0; i < count; i++) {
    if (pickKind(names[i]) != pick_curve) continue;
    BSpline* c = frame->getCurve(pickId(names[i]));
    if (c) c->flags |= flag_highlighted;
  }
}
