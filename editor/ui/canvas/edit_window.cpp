// The edit window: layout of the canvas and the two scroll bars, and the pan
// the thumbs give.
#include "editor/ui/canvas/edit_window.h"

#include "editor/hub.h"

wxBEGIN_EVENT_TABLE(EditWindow, wxWindow)
  EVT_SIZE(EditWindow::OnSize)
  EVT_SCROLL(EditWindow::OnScroll)
wxEND_EVENT_TABLE()

EditWindow::EditWindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style)
    : wxWindow(parent, wxID_ANY, position, size, style, title) {
  hBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  vBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  glCanvas = new EditGLCanvas(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                              "EditGLCanvas");
  glCanvas->frameChoice = 1;
  layout(size.x, size.y);
  if (scene) {
    vBar->SetThumbPosition(scene->height);
    hBar->SetThumbPosition(scene->width);
    forceScroll();
  }
}

void EditWindow::layout(int w, int h) {
  int W = scene ? scene->width : 0, H = scene ? scene->height : 0;
  EditWindowLayout l = editWindowLayout(w, h, W, H);
  if (glCanvas) glCanvas->SetSize(0, 0, l.canvasW, l.canvasH);
  if (scene && hBar && vBar) {
    int p = vBar->GetThumbPosition();
    vBar->SetSize(l.vBarX, l.vBarY, l.vBarW, l.vBarH);
    vBar->SetScrollbar(p, scroll_bar_px, l.rangeY, scroll_bar_px, false);
    p = hBar->GetThumbPosition();
    hBar->SetSize(l.hBarX, l.hBarY, l.hBarW, l.hBarH);
    hBar->SetScrollbar(p, scroll_bar_px, l.rangeX, scroll_bar_px, false);
  }
  forceScroll();
}

void EditWindow::OnSize(wxSizeEvent& event) {
  wxSize s = GetClientSize();
  layout(s.x, s.y);
  event.Skip(false);
}

void EditWindow::OnScroll(wxScrollEvent& /*event*/) { forceScroll(); }

void EditWindow::forceScroll() {
  if (!scene || !glCanvas || !hBar || !vBar) return;
  if (uitracker.dispFlags & disp_through_camera) return;
  CanvasView& v = glCanvas->view;
  int panX = 0, panY = 0;
  panFromThumbs(hBar->GetThumbPosition(), vBar->GetThumbPosition(), vBar->GetRange(),
                scene->width, scene->height, v.clientWidth, v.clientHeight, v.zoom, &panX,
                &panY);
  if (panX != v.panX || panY != v.panY) {
    v.panX = panX;
    v.panY = panY;
    glCanvas->Refresh(false);
  }
}

void EditWindow::panEditWindow(int dx, int dy) {
  if ((uitracker.dispFlags & disp_through_camera) || !hBar || !vBar) return;
  vBar->SetThumbPosition(vBar->GetThumbPosition() + dy);
  hBar->SetThumbPosition(hBar->GetThumbPosition() - dx);
  forceScroll();
}

void EditWindow::centreThumbs() {
  if (!scene || !hBar || !vBar) return;
  hBar->SetThumbPosition(centreThumbX(scene->width));
  vBar->SetThumbPosition(centreThumbY(scene->height));
  forceScroll();
}
