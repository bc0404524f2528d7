// Small value types shared by every subsystem: colour, point records, a 4 x 4
// matrix, the growable stroke point list, the fixed colours of the drawing code,
// and the plane and space geometry functions the curve and skeleton code calls.
#pragma once

// A colour held twice: as bytes 0..255 (read by file writers and controls) and
// as doubles 0..1 (read by the renderer). After every operation but setValuesD,
// each double equals its byte / 255.
class Color {
public:
  unsigned char red = 0, green = 0, blue = 0, alpha = 0;
  double redD = 0.0, greenD = 0.0, blueD = 0.0, alphaD = 0.0;

  Color() = default;
  Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  Color(const Color& other);
  Color& operator=(const Color& other);

  // Copies the four bytes and recomputes the doubles from them.
  void copy(const Color* other);
  void setValues(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  // Red, green and blue only; alpha is unchanged.
  void setValues(unsigned char r, unsigned char g, unsigned char b);
  // Doubles as given; bytes = value x 255 truncated towards zero, low eight bits
  // kept for values outside 0..1 (no clamping).
  void setValuesD(double r, double g, double b, double a);
};

// x, y and a value (stroke width for stroke points and polylines, 0 for region outlines).
struct SimplePoint3D {
  double x = 1.0, y = 1.0, value = 1.0;
};

struct _Real3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct ZVPoint {
  double x = 0.0, y = 0.0, z = 0.0;
};

// 4 x 4 matrix stored row by row; the identity when made.
class Matrix {
public:
  double m[16];
  Matrix();
  ~Matrix() {}
};

// The buffer of the stroke being drawn: points in input order with a running
// bounding box. Grows by doubling from 64 slots; unused slots hold 1, 1, 1.
class PointList {
public:
  SimplePoint3D* points;  // owned
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  int count = 0;
  int capacity = 64;

  PointList();
  ~PointList();
  PointList(const PointList&) = delete;
  PointList& operator=(const PointList&) = delete;

  // Sets the count to 0; the next point alone defines the bounding box.
  void clear();
  void addPoint(double x, double y, double value);
};

extern const Color gcolor_black;
extern const Color gcolor_blue;
extern const Color gcolor_green;
extern const Color gcolor_half_green;
extern const Color gcolor_pink;
extern const Color gcolor_purple;
extern const Color gcolor_red;
extern const Color gcolor_yellow;
extern const Color gcolor_select;
extern const Color gcolor_highlight;
extern const Color gcolor_white;

double getDot3D(ZVPoint a, ZVPoint b);
// out = a x b; returns |a x b|, the area of the parallelogram of a and b.
double getCrossArea3D(ZVPoint a, ZVPoint b, ZVPoint* out);
// Signed distance of P from the infinite line P1P2, positive to the left of P1 -> P2.
// When P1 and P2 coincide (|P1P2| < 1e-7) the distance from P to P1.
double getDistP2L2D(double px, double py, double x1, double y1, double x2, double y2);
// Distance of P from the segment P1P2 (a segment shorter than 1e-7 is the point P1).
double getDistP2LSeg2D(double px, double py, double x1, double y1, double x2, double y2);
// 1 and the intersection of the infinite lines P1P2 and P3P4 in (x, y);
// 0 when |det| < 1e-7 (parallel or nearly so), x and y then untouched.
int lineLineIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4, double* x, double* y);
