// Zoom arithmetic of the edit window's view requests, free of windows.
// Zooms are canvas pixels per scene unit.
#pragma once

// Zoom requests by kind (UITracker::zoomEditWindow).
constexpr int zoom_in = 0;
constexpr int zoom_out = 1;
constexpr int zoom_in_at = 2;   // centred on the point first
constexpr int zoom_out_at = 3;  // centred on the point first
constexpr int zoom_box = 4;     // the box fills the canvas

// zoomMax above zoomMax, else the larger of zoom and zoomMin.
double clampZoom(double zoom, double zoomMin, double zoomMax);
// A zoom strictly between 0.85 and 1.1 becomes exactly 1.
double snapZoom(double zoom);
// The zoom a request of kind asks for from zoom, before snapping and clamping.
// Kind 4: z x min(cw / (|x2 - x1| z), ch / (|y2 - y1| z)) for the box
// (x1, y1)-(x2, y2) in scene units and a canvas of cw x ch pixels; a box less
// than a pixel wide or high on the canvas counts as a click (zoom unchanged).
double zoomForKind(int kind, double zoom, double x1, double y1, double x2, double y2, int cw,
                   int ch);
// The zoom that shows a W x H scene whole on a canvas of cw x ch pixels
// (client size less 8 pixels each way).
double resetViewZoom(int cw, int ch, int sceneWidth, int sceneHeight);
