// The OpenGL renderer: static state and functions only, on the context the
// caller has made current (one wxGLContext for the whole run).
//
// Coordinates: every function that draws scene geometry works in pan-shifted
// scene units. A scene point (x, y) is sent as (x - panX, y - panY); after
// zvglResize(w, h, zoom) it shows (x - panX) zoom pixels right of and
// (y - panY) zoom pixels above the window's bottom-left corner.
//
// Every function ends with glFlush and enables blending, smoothing, stipple
// and texturing only around its own drawing.
//
// Files, in draw/: gl_state.cpp (set-up, projection, primitives, icons, read-back, the
// tessellator), draw_curves.cpp (ink curves, the line prompt, control points;
// curve_mesh.cpp gathers the curves' triangles and draws their soft edges),
// draw_regions.cpp (painted regions), draw_pencil.cpp, draw_image.cpp,
// draw_skeleton.cpp (bones, joints, motion paths), draw_overlays.cpp (the
// selection box and the camera frame), draw_onion.cpp (onion skin),
// draw_scene.cpp (one frame), picking.cpp, scene_view.cpp (what they read of
// the open scene).
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "geometry/curves.h"
#include "geometry/skeleton.h"
#include "model/levels.h"
#include "model/setting_defaults.h"

class GLImage;

// Render flags: the hub's display word, disp_* in geometry/flags.h.

// The interaction settings the renderer reads. The hub keeps them under the
// same names; the edit canvas builds one from the hub's and assigns it to
// GLRender::settings before it draws. Until then the hub's defaults hold.
struct RenderSettings {
  double handleSize = default_handle_size;  // selection-box and camera handles, pixels
  double jointSize = default_joint_size;    // drawn and picked joint size, pixels
  int onionAhead = default_onion_count;
  int onionBehind = default_onion_count;
  Color onionColor = default_onion_color;
  double onionFallOff = default_onion_fall_off;
  double onionLineWidth = default_onion_line_width;
  Color promptStartColor = default_prompt_start_color;
  Color promptEndColor = default_prompt_end_color;
  unsigned optionFlags = default_option_flags;  // option_prompt_in_onion read
  bool prompting = false;
  bool playing = false;            // the playback and export loop is running
  bool layerWindowShown = false;   // halos of layer-selected elements are drawn
  bool selectionBoxActive = false; // the scene's selection box holds a selection
};

class GLRender {
public:
  GLRender() = delete;

  // ---- State (gl_state.cpp) -------------------------------------------------
  static GLuint cam_tex_names[2];  // 0 the zoom-handle icon, 1 the rotate-handle icon
  static GLuint bg_tex_name;       // the picture texture shared by every image level
  static int bg_tex_width, bg_tex_height;  // 512, 512
  static unsigned char* bg_tex_data;       // owned: 512 x 512 RGBA staging buffer
  static RenderSettings settings;

  // ---- Set-up, projection and primitives (gl_state.cpp) ---------------------
  // One-time state; a second call reuses the tessellator and the staging buffer.
  static void zvglInit();
  // After a frame whose drawing ran out of memory (std::bad_alloc, caught by
  // the caller): drops the kept curve strips and region fills (one may be
  // half-built), pops the matrix stacks to their base and clears the colour
  // buffer to the editing grey.
  static void zvglAfterFailedDraw();
  // Viewport 0, 0, w, h; orthographic 0..w / zoom by 0..h / zoom; pixel zoom;
  // model-view identity.
  static void zvglResize(int w, int h, double zoom);
  // White XOR rubber band through (x1, y1), (x1, y2), (x2, y2), (x2, y1):
  // drawing it twice restores the pixels.
  static void zvglDrawXORBox(double x1, double y1, double x2, double y2);
  static void zvglDrawQuad(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4);
  static void zvglDrawFilledBox(double x, double y, double width, double height, double r,
                                double g, double b, double a);
  static void zvglDrawLine(double x1, double y1, double x2, double y2, double width,
                           Color colour, int panX, int panY);
  static void zvglDrawLine(double x1, double y1, double x2, double y2);
  static void zvglSetColorD(double r, double g, double b, double a);
  static void drawZoomIcon(float x1, float y1, float x2, float y2);
  static void drawRotateIcon(float x1, float y1, float x2, float y2);
  // New RGB buffer (top row first) of the colour buffer's rectangle at window
  // pixel (x, y) from the bottom left; *w is floored to a multiple of 4. The
  // back buffer of a double-buffered canvas is read: read it before the swap,
  // after which its content is undefined.
  // Null when *w < 4, *h < 1 or the allocation fails. The caller delete[]s it.
  static unsigned char* zvglGetNewImage(int x, int y, int* w, int* h);
  // The largest centred part of the w x h canvas with the camera's aspect
  // ratio, scaled to camW x camH (the scene's camera size): a new RGB buffer
  // with *w = camW, *h = camH; null on failure or a camera size below 1.
  static unsigned char* zvglGetNewExportImage(int* w, int* h, double camW, double camH);
  // The same with the open scene's camera size; null without a scene.
  static unsigned char* zvglGetNewExportImage(int* w, int* h);
  // The export image into buffers the caller keeps from frame to frame, so
  // that an export allocates them once: out is resized to camW x camH x 3 (RGB,
  // top row first) and scratch holds the read-back when it must be scaled.
  // false on failure (as the function above), *w and *h then unchanged.
  static bool zvglReadExportImage(int* w, int* h, double camW, double camH,
                                  std::vector<unsigned char>* out,
                                  std::vector<unsigned char>* scratch);

  // ---- Elements (draw_*.cpp) ------------------------------------------------
  static void zvglDrawBSpline(BSpline* curve, double widthFactor, unsigned flags, int panX,
                              int panY, double zoom, Color colour);
  static void zvglDrawGradBSpline(BSpline* curve, double widthFactor, int panX, int panY,
                                  Color colourA, Color colourB, double zoom, double phase);
  static void zvglDrawBSplineCntrl(BSpline* curve, unsigned flags, int panX, int panY);
  static void zvglDrawBSRegion(BSRegion* region, double lineWidth, ZVCharacterFrame* frame,
                               unsigned flags, int panX, int panY, double zoom);
  static void zvglDrawBSRegionCurves(BSRegion* region, double widthFactor,
                                     ZVCharacterFrame* frame, unsigned flags, int panX,
                                     int panY, double zoom);
  static void zvglDrawPencil(ZVPencilFrame* frame, int panX, int panY, double alphaFactor,
                             double zoom);
  static void zvglDrawImage(ZVRasterObject* level, GLImage* image, double x, double y,
                            double scaleX, double scaleY, double rotation, unsigned flags,
                            int panX, int panY, int viewWidth, int viewHeight, double zoom);
  static void zvglDrawSkeleton(Skeleton* skeleton, unsigned flags, int panX, int panY);
  static void zvglDrawPathsOfSelectedJoints(Skeleton* skeleton, unsigned flags, int panX,
                                            int panY, double zoom);
  // Onion skin of the current level at the scene's current position.
  static void zvglDrawOnionSkin(unsigned flags, int panX, int panY, double zoom);
  // The scene's selection box; nothing without a scene or box.
  static void zvglDrawSelectionBox(int panX, int panY, double zoom);
  // The camera frame of the first camera level at position.
  static void zvglDrawCamera(int position, int panX, int panY, double zoom, unsigned flags);
  // The transform box centred (cx, cy), w x h, fitted at w0 x h0, turned by
  // angle radians; handles of handleSize pixels.
  static void drawSelectionBoxShape(double cx, double cy, double w, double h, double w0,
                                    double h0, double angle, int panX, int panY, double zoom);
  // The camera frame of a camW x camH camera centred (cx, cy), turned by
  // rotationDeg, zoomed by cz.
  static void drawCameraShape(double camW, double camH, double cx, double cy,
                              double rotationDeg, double cz, int panX, int panY, double zoom,
                              unsigned flags);

  // ---- One frame (draw_scene.cpp) ------------------------------------------------
  // Draws the open scene at position on a width x height canvas: the editor
  // view, or through the camera with flag 0x20000000. keyOnly non-zero draws
  // the key frames at or before position instead of computed in-betweens.
  static void zvglDrawScene(int position, unsigned flags, int panX, int panY, int width,
                            int height, double zoom, int keyOnly);

  // ---- Picking (picking.cpp) -------------------------------------------------------
  // (x, y) the mouse point in scene units, boxWidth x boxHeight the pick box in
  // pixels. names receives the names hit, in hit order: *count holds its
  // capacity on entry and the number copied on return.
  // Elements of a clean-up frame, named index x 16 + kind (1 curve, 2 region,
  // 3 candidate region, 4 joint path, 5 bone, 6 joint); returns the OR of
  // 0x8, 0x20, 0x1000, 0x100, 0x40, 0x80 for the kinds hit. With
  // curveParameter, the knot parameter of the curve or path under the point.
  static unsigned zvglGetSelListFromCharacterFrame(double x, double y, double boxWidth,
                                                   double boxHeight, ZVCharacterFrame* frame,
                                                   unsigned flags, double panX, double panY,
                                                   double zoom, unsigned* names,
                                                   unsigned* count, double* curveParameter,
                                                   BSRegion* candidate);
  // The camera frame (name 8, 0x2000000), its zoom handle (9, 0x4000000) and
  // rotate handle (10, 0x8000000), when flags ask for any of those bits.
  static unsigned zvglGetSelListFromCameraFrame(double x, double y, double boxWidth,
                                                double boxHeight, ZVCameraFrame* frame,
                                                unsigned flags, double panX, double panY,
                                                double zoom, unsigned* names, unsigned* count,
                                                int canvasWidth, int canvasHeight);
  // The first selection-box handle hit: 9 rotate, 10 side middles, 11 bottom
  // middle, 12 corners, 13 centre; 0 for none.
  static int zvglGetSelListFromSelectionBox(double x, double y, double boxWidth,
                                            double boxHeight, double panX, double panY,
                                            double zoom);
};

// Tessellator callbacks (gl_state.cpp).
void beginCallback(GLenum type);
void vertexCallback(GLvoid* vertex);
void endCallback();
void errorCallback(GLenum code);
void combineCallback(GLdouble coords[3], GLdouble* neighbours[4], GLfloat weights[4],
                     GLdouble** out);
