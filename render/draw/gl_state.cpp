// Renderer set-up, projection, the small primitives the tools draw with, the
// camera-handle icons, the polygon tessellator and frame read-back.
// - Read-back takes the colour buffer being drawn (the back buffer, before the
//   swap), RGB rows with pack alignment 1, then flips them top row first.
// - The export image is the centred crop of the canvas with the camera's
//   aspect ratio, s = min(w / camW, h / camH), scaled to the camera size by
//   a box filter whose edges repeat (gluScaleImage wraps around: enlarging,
//   it blends each edge of the picture with the opposite one, a line of the
//   top's colour along the bottom and of the left's along the right).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "model/image_buffer.h"
#include "model/memory_room.h"
#include "render/draw/curve_mesh.h"
#include "render/draw/curve_strips.h"
#include "render/images.h"
#include "render/draw/draw_common.h"
#include "render/draw/rgb_scale.h"
#include "render/renderer.h"
#include "render/draw/tessellation.h"

#include "resources/pixmaps/rotate.xpm"
#include "resources/pixmaps/zoom.xpm"

GLuint GLRender::cam_tex_names[2] = {0, 0};
GLuint GLRender::bg_tex_name = 0;
int GLRender::bg_tex_width = 512;
int GLRender::bg_tex_height = 512;
unsigned char* GLRender::bg_tex_data = nullptr;
RenderSettings GLRender::settings;

namespace {

GLUtesselator* tobj = nullptr;
// Largest |x| or |y| handed to the tessellator, scene units: products of a
// few such numbers stay finite, and the triangles fit in floats. Loaded
// drawings stay within 1e9; only edits far beyond the screen go further.
constexpr double max_tessellated_coordinate = 1e15;

// Diagonal hatches: every byte of a row alike, rows cycling 0x88, 0x44, 0x22,
// 0x11 (mask 1) and the reverse (mask 2), 32 rows of 4 bytes.
struct StippleMasks {
  GLubyte mask1[128];
  GLubyte mask2[128];
  StippleMasks() {
    const GLubyte cycle[4] = {0x88, 0x44, 0x22, 0x11};
    for (int row = 0; row < 32; row++) {
      for (int b = 0; b < 4; b++) {
        mask1[row * 4 + b] = cycle[row % 4];
        mask2[row * 4 + b] = cycle[3 - row % 4];
      }
    }
  }
};

// Recording state of the tessellator callbacks: the primitive under way and
// the triangle list it is split into.
struct TessRecorder {
  std::vector<float>* out = nullptr;
  GLenum type = GL_TRIANGLES;
  std::vector<const GLdouble*> prim;
  std::deque<GLdouble> combined;  // combine-callback vertices of this polygon
  // A callback could not get memory. No exception may cross the tessellator
  // (C code, left mid-polygon): the failure is raised once it has returned.
  bool outOfMemory = false;

  void emit(const GLdouble* a, const GLdouble* b, const GLdouble* c) {
    if (!out) return;
    for (const GLdouble* v : {a, b, c}) {
      out->push_back(static_cast<float>(v[0]));
      out->push_back(static_cast<float>(v[1]));
    }
  }
  void finish() {
    size_t n = prim.size();
    if (type == GL_TRIANGLES) {
      for (size_t i = 0; i + 2 < n; i += 3) emit(prim[i], prim[i + 1], prim[i + 2]);
    } else if (type == GL_TRIANGLE_FAN) {
      for (size_t i = 1; i + 1 < n; i++) emit(prim[0], prim[i], prim[i + 1]);
    } else if (type == GL_TRIANGLE_STRIP) {
      // Odd triangles swap their first two vertices, as the strip itself does.
      for (size_t i = 0; i + 2 < n; i++) {
        if (i % 2 == 0) emit(prim[i], prim[i + 1], prim[i + 2]);
        else emit(prim[i + 1], prim[i], prim[i + 2]);
      }
    }
    prim.clear();
  }
};

TessRecorder recorder;

const StippleMasks& stipples() {
  static const StippleMasks masks;
  return masks;
}

// Linear filters; each edge of the texture clamps to its own texels (a
// repeating texture blends every edge with the opposite one).
void setClampedLinearTexture() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void uploadIconTexture(GLuint name, const char* const* pixmap) {
  GLImage icon;
  wxXPMToGLImage(pixmap, &icon);
  if (!icon.pixels) return;
  icon.setTransparency();
  glBindTexture(GL_TEXTURE_2D, name);
  setClampedLinearTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, icon.width, icon.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, icon.pixels);
}

void texturedRect(GLuint texture, float x1, float y1, float x2, float y2) {
  glEnable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x1, y1);
  glTexCoord2f(0, 1);
  glVertex2f(x1, y2);
  glTexCoord2f(1, 1);
  glVertex2f(x2, y2);
  glTexCoord2f(1, 0);
  glVertex2f(x2, y1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

}  // namespace

namespace {
int frame_batch_depth = 0;  // open FrameBatch scopes

// The software rasterizer allocates its bins for every frame (tens of MB for
// a frame of a thousand curves) and frees them at its end. With the default
// trim threshold the C library hands that memory back to the system each
// time and the next frame faults it in again, page by page: about a fifth of
// a frame's time. Freed heap up to 128 MB is kept instead.
void keepFreedHeap() {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}
}  // namespace

// A flush hands the frame to the rasterizer, whose allocations may use the
// program's room (model/memory_room.h), as the driver's own do.
void flushUnlessBatched() {
  if (frame_batch_depth > 0) return;
  ToolkitRoom driverRoom;
  glFlush();
}

FrameBatch::FrameBatch() { ++frame_batch_depth; }

FrameBatch::~FrameBatch() {
  if (--frame_batch_depth > 0) return;
  ToolkitRoom driverRoom;
  glFlush();
}

const GLubyte* polyStippleMask1() { return stipples().mask1; }
const GLubyte* polyStippleMask2() { return stipples().mask2; }

// ---- Tessellator --------------------------------------------------------------

void beginCallback(GLenum type) {
  recorder.type = type;
  recorder.prim.clear();
}

void vertexCallback(GLvoid* vertex) {
  try {
    recorder.prim.push_back(static_cast<const GLdouble*>(vertex));
  } catch (const std::bad_alloc&) {
    recorder.outOfMemory = true;
  }
}

void endCallback() {
  try {
    recorder.finish();
  } catch (const std::bad_alloc&) {
    recorder.outOfMemory = true;
    recorder.prim.clear();
  }
}

void errorCallback(GLenum code) {
  std::fprintf(stderr, "Tesselation Error: %s\n",
               reinterpret_cast<const char*>(gluErrorString(code)));
}

void combineCallback(GLdouble coords[3], GLdouble* /*neighbours*/[4], GLfloat /*weights*/[4],
                     GLdouble** out) {
  // A deque never moves its elements, so earlier vertices stay valid.
  try {
    for (int i = 0; i < 3; i++) recorder.combined.push_back(coords[i]);
    *out = &recorder.combined[recorder.combined.size() - 3];
  } catch (const std::bad_alloc&) {
    // Some vertex the tessellator can hand back; the polygon is dropped.
    static GLdouble unused[3];
    recorder.outOfMemory = true;
    *out = unused;
  }
}

GLUtesselator* rendererTessellator() {
  if (!tobj) {
    tobj = gluNewTess();
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(tobj, GLU_TESS_BEGIN, reinterpret_cast<Callback>(beginCallback));
    gluTessCallback(tobj, GLU_TESS_VERTEX, reinterpret_cast<Callback>(vertexCallback));
    gluTessCallback(tobj, GLU_TESS_END, reinterpret_cast<Callback>(endCallback));
    gluTessCallback(tobj, GLU_TESS_ERROR, reinterpret_cast<Callback>(errorCallback));
    gluTessCallback(tobj, GLU_TESS_COMBINE, reinterpret_cast<Callback>(combineCallback));
    gluTessProperty(tobj, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    gluTessProperty(tobj, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tobj, GLU_TESS_TOLERANCE, 0.1);
  }
  return tobj;
}

void tessellateOutline(const SimplePoint3D* points, int count, std::vector<float>* out) {
  out->clear();
  if (!points || count < 3) return;
  std::vector<GLdouble> coords(static_cast<size_t>(count) * 3);
  for (int i = 0; i < count; i++) {
    // The tessellator multiplies coordinates in its orientation and
    // intersection tests: a value that is not finite, or large enough for
    // those products to overflow, makes it fail or crash. Such an outline
    // (far beyond anything on screen) is not filled.
    if (!(std::fabs(points[i].x) <= max_tessellated_coordinate &&
          std::fabs(points[i].y) <= max_tessellated_coordinate))
      return;
    coords[i * 3] = points[i].x;
    coords[i * 3 + 1] = points[i].y;
    coords[i * 3 + 2] = 0.0;
  }
  GLUtesselator* tess = rendererTessellator();
  recorder.out = out;
  recorder.combined.clear();
  gluTessBeginPolygon(tess, nullptr);
  gluTessBeginContour(tess);
  for (int i = 0; i < count; i++) gluTessVertex(tess, &coords[i * 3], &coords[i * 3]);
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  recorder.out = nullptr;
  recorder.prim.clear();
  recorder.combined.clear();
  if (recorder.outOfMemory) {
    recorder.outOfMemory = false;
    out->clear();
    throw std::bad_alloc();  // the draw's failure, passed on past the tessellator
  }
}

// ---- Set-up and projection -----------------------------------------------------

void GLRender::zvglAfterFailedDraw() {
  // Strips and fills are kept with the inputs they were built from, which
  // are stored before the build: one cut short would pass for valid.
  dropCurveStrips();
  dropRegionFills();
  recorder.out = nullptr;
  recorder.prim.clear();
  recorder.combined.clear();
  recorder.outOfMemory = false;
  for (GLenum mode : {GL_MODELVIEW, GL_PROJECTION}) {
    glMatrixMode(mode);
    GLint depth = 1;
    glGetIntegerv(mode == GL_MODELVIEW ? GL_MODELVIEW_STACK_DEPTH : GL_PROJECTION_STACK_DEPTH,
                  &depth);
    for (; depth > 1; depth--) glPopMatrix();
  }
  glMatrixMode(GL_MODELVIEW);
  glClearColor(editing_clear, editing_clear, editing_clear, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GLRender::zvglInit() {
  keepFreedHeap();
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineStipple(2, 0xFCFC);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glPolygonStipple(polyStippleMask1());
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);

  rendererTessellator();

  if (cam_tex_names[0] == 0) glGenTextures(2, cam_tex_names);
  uploadIconTexture(cam_tex_names[0], zoom_xpm);
  uploadIconTexture(cam_tex_names[1], rotate_xpm);

  size_t bytes = static_cast<size_t>(bg_tex_width) * bg_tex_height * 4;
  if (!bg_tex_data) bg_tex_data = new unsigned char[bytes]();
  if (bg_tex_name == 0) glGenTextures(1, &bg_tex_name);
  glBindTexture(GL_TEXTURE_2D, bg_tex_name);
  setClampedLinearTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bg_tex_width, bg_tex_height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, bg_tex_data);
  glBindTexture(GL_TEXTURE_2D, 0);
  prepareCurveTextures();
}

void GLRender::zvglResize(int w, int h, double zoom) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, w / zoom, 0.0, h / zoom, -1.0, 1.0);
  glPixelZoom(static_cast<float>(zoom), static_cast<float>(zoom));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// ---- Primitives --------------------------------------------------------------------

void GLRender::zvglDrawXORBox(double x1, double y1, double x2, double y2) {
  glColor4d(1, 1, 1, 1);
  glLineWidth(1);
  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_XOR);
  glBegin(GL_LINE_LOOP);
  glVertex2d(x1, y1);
  glVertex2d(x1, y2);
  glVertex2d(x2, y2);
  glVertex2d(x2, y1);
  glEnd();
  flushUnlessBatched();
  glDisable(GL_COLOR_LOGIC_OP);
}

void GLRender::zvglDrawQuad(double x1, double y1, double x2, double y2, double x3, double y3,
                            double x4, double y4) {
  glEnable(GL_BLEND);
  glBegin(GL_QUADS);
  glVertex2d(x1, y1);
  glVertex2d(x2, y2);
  glVertex2d(x3, y3);
  glVertex2d(x4, y4);
  glEnd();
  glDisable(GL_BLEND);
  flushUnlessBatched();
}

void GLRender::zvglDrawFilledBox(double x, double y, double width, double height, double r,
                                 double g, double b, double a) {
  // An opaque box blends to its own colour: drawn unblended, the software
  // rasterizer fills whole tiles without reading them (the paper of a frame).
  if (a < 1.0) glEnable(GL_BLEND);
  glColor4d(r, g, b, a);
  glBegin(GL_QUADS);
  glVertex2d(x, y);
  glVertex2d(x + width, y);
  glVertex2d(x + width, y + height);
  glVertex2d(x, y + height);
  glEnd();
  glDisable(GL_BLEND);
  flushUnlessBatched();
}

void GLRender::zvglDrawLine(double x1, double y1, double x2, double y2, double width,
                            Color colour, int panX, int panY) {
  glColor4d(colour.redD, colour.greenD, colour.blueD, colour.alphaD);
  glLineWidth(static_cast<float>(width));
  glBegin(GL_LINES);
  glVertex2d(x1 - panX, y1 - panY);
  glVertex2d(x2 - panX, y2 - panY);
  glEnd();
  flushUnlessBatched();
  glLineWidth(1);
}

void GLRender::zvglDrawLine(double x1, double y1, double x2, double y2) {
  glEnable(GL_BLEND);
  glBegin(GL_LINES);
  glVertex2d(x1, y1);
  glVertex2d(x2, y2);
  glEnd();
  glDisable(GL_BLEND);
  flushUnlessBatched();
}

void GLRender::zvglSetColorD(double r, double g, double b, double a) { glColor4d(r, g, b, a); }

void GLRender::drawZoomIcon(float x1, float y1, float x2, float y2) {
  glColor4d(1, 1, 1, 1);
  texturedRect(cam_tex_names[0], x1, y1, x2, y2);
  flushUnlessBatched();
}

void GLRender::drawRotateIcon(float x1, float y1, float x2, float y2) {
  texturedRect(cam_tex_names[1], x1, y1, x2, y2);
  glColor4d(0, 0, 1, 1);
  glBegin(GL_LINE_LOOP);
  glVertex2f(x1, y1);
  glVertex2f(x1, y2);
  glVertex2f(x2, y2);
  glVertex2f(x2, y1);
  glEnd();
  flushUnlessBatched();
}

// ---- Read-back ---------------------------------------------------------------------

namespace {

// GL_MESA_pack_invert: the driver hands the rows over top first, which saves
// the export a pass over every frame. Asked once: the run has one context.
constexpr GLenum pack_invert_mesa = 0x8758;
bool hasPackInvert() {
  static const bool has = [] {
    const char* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string list = " " + std::string(names ? names : "") + " ";
    return list.find(" GL_MESA_pack_invert ") != std::string::npos;
  }();
  return has;
}

// Reads the w x h RGB rectangle at window pixel (x, y) into dst, top row first
// (rows of exactly w pixels: pack alignment 1), from the buffer just drawn:
// the back buffer of a double-buffered context, whatever was read before.
void readRowsTopFirst(int x, int y, int w, int h, unsigned char* dst) {
  GLint pack = 4, readBuffer = GL_BACK;
  GLboolean doubleBuffered = GL_FALSE;
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  if (doubleBuffered) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const bool inverted = hasPackInvert();
  if (inverted) glPixelStorei(pack_invert_mesa, GL_TRUE);
  glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, dst);
  if (inverted) glPixelStorei(pack_invert_mesa, GL_FALSE);
  glPixelStorei(GL_PACK_ALIGNMENT, pack);
  if (doubleBuffered) glReadBuffer(static_cast<GLenum>(readBuffer));
  if (inverted) return;
  const size_t row = static_cast<size_t>(w) * 3;
  for (int i = 0; i < h / 2; i++)
    std::swap_ranges(dst + row * i, dst + row * (i + 1), dst + row * (h - 1 - i));
}

// The crop of a w x h canvas with the camera's aspect ratio: s = min(w / camW,
// h / camH), centred; false when the camera is below one pixel or the crop is
// empty. *cropW is floored to a multiple of 4.
bool exportCrop(int w, int h, int outW, int outH, int* x0, int* y0, int* cropW, int* cropH) {
  // A camera below one pixel has no aspect ratio to crop to.
  if (outW < 1 || outH < 1) return false;
  double s = std::min(static_cast<double>(w) / outW, static_cast<double>(h) / outH);
  int dw = static_cast<int>(w - outW * s);
  int dh = static_cast<int>(h - outH * s);
  *x0 = dw / 2;
  *y0 = dh / 2;
  *cropW = w - dw;
  *cropH = h - dh;
  if (*x0 < 0 || *y0 < 0 || *cropW < 0 || *cropH < 0) return false;
  *cropW -= *cropW % 4;
  // A rectangle narrower than 4 pixels floors to nothing: no zero-size buffer.
  return *cropW >= 4 && *cropH >= 1;
}

// Resizes a buffer kept from frame to frame; false when memory runs out.
bool fitBuffer(std::vector<unsigned char>* buffer, size_t bytes) {
  try {
    buffer->resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

unsigned char* GLRender::zvglGetNewImage(int x, int y, int* w, int* h) {
  *w -= *w % 4;
  // A rectangle narrower than 4 pixels floors to nothing: no zero-size buffer.
  if (*w < 4 || *h < 1) return nullptr;
  unsigned char* rgb = new (std::nothrow) unsigned char[static_cast<size_t>(*w) * 3 * *h];
  if (!rgb) return nullptr;
  readRowsTopFirst(x, y, *w, *h, rgb);
  return rgb;
}

unsigned char* GLRender::zvglGetNewExportImage(int* w, int* h, double camW, double camH) {
  std::vector<unsigned char> out, scratch;
  if (!zvglReadExportImage(w, h, camW, camH, &out, &scratch)) return nullptr;
  unsigned char* rgb = new (std::nothrow) unsigned char[out.size()];
  if (rgb) std::memcpy(rgb, out.data(), out.size());
  return rgb;
}

bool GLRender::zvglReadExportImage(int* w, int* h, double camW, double camH,
                                   std::vector<unsigned char>* out,
                                   std::vector<unsigned char>* scratch) {
  const int outW = static_cast<int>(camW);
  const int outH = static_cast<int>(camH);
  int x0 = 0, y0 = 0, cropW = 0, cropH = 0;
  if (!exportCrop(*w, *h, outW, outH, &x0, &y0, &cropW, &cropH)) return false;
  const size_t outBytes = static_cast<size_t>(outW) * outH * 3;
  if (cropW == outW && cropH == outH) {  // already the camera size: nothing to scale
    if (!fitBuffer(out, outBytes)) return false;
    readRowsTopFirst(x0, y0, cropW, cropH, out->data());
  } else {
    if (!fitBuffer(scratch, static_cast<size_t>(cropW) * cropH * 3) || !fitBuffer(out, outBytes))
      return false;
    readRowsTopFirst(x0, y0, cropW, cropH, scratch->data());
    if (!scaleRGBBox(scratch->data(), cropW, cropH, out->data(), outW, outH)) return false;
  }
  *w = outW;
  *h = outH;
  return true;
}
