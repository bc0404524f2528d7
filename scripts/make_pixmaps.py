#!/usr/bin/env python3
"""Writes the program's interface pixmaps as XPM files under resources/pixmaps/.

Every picture is drawn here from a few shapes (lines, boxes, discs, polygons)
on a transparent canvas, so the artwork can be changed by editing this script
and running it again:  python3 scripts/make_pixmaps.py
"""
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pixmaps")

PALETTE = {
    "k": "#000000", "w": "#FFFFFF", "g": "#808080", "l": "#C8C8C8", "r": "#C82020",
    "G": "#20A040", "b": "#2050D0", "y": "#F0D020", "o": "#F08020", "m": "#B030B0",
    "c": "#30B0D0", "d": "#404040", "p": "#F0A0C0", "n": "#8B5A2B",
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[" "] * w for _ in range(h)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, t=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for dx in range(t):
                for dy in range(t):
                    self.dot(x + dx - (t - 1) / 2, y + dy - (t - 1) / 2, c)

    def box(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c)
        self.line(x0, y1, x0, y0, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.dot(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)

    def ring(self, cx, cy, r, c, a0=0.0, a1=360.0):
        steps = int(r * 8) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(cx + r * math.cos(a), cy - r * math.sin(a), c)

    def poly(self, pts, c):
        for y in range(self.h):
            for x in range(self.w):
                if inside(pts, x + 0.5, y + 0.5):
                    self.dot(x, y, c)

    def outline(self, pts, c):
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], c)


def inside(pts, x, y):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def write(name, cv):
    used = sorted({ch for row in cv.px for ch in row})
    lines = ['"%d %d %d 1"' % (cv.w, cv.h, len(used))]
    for ch in used:
        lines.append('"%s c %s"' % (ch, "None" if ch == " " else PALETTE[ch]))
    lines += ['"%s"' % "".join(row) for row in cv.px]
    text = "/* XPM */\nstatic const char* %s[] = {\n%s};\n" % (name, ",\n".join(lines))
    with open(os.path.join(ROOT, name.replace("_xpm", "") + ".xpm"), "w") as f:
        f.write(text)


# ---- Shapes shared by several pictures --------------------------------------

def arrow_head(cv, x, y, s, c="k", fill="w"):
    pts = [(x, y), (x, y + s), (x + s * 0.3, y + s * 0.72), (x + s * 0.5, y + s * 1.05),
           (x + s * 0.62, y + s), (x + s * 0.45, y + s * 0.66), (x + s * 0.75, y + s * 0.66)]
    cv.poly(pts, fill)
    cv.outline(pts, c)


def pencil(cv, s, c="y"):
    cv.poly([(s * 0.15, s * 0.85), (s * 0.25, s * 0.6), (s * 0.75, s * 0.1), (s * 0.9, s * 0.25),
             (s * 0.4, s * 0.75)], c)
    cv.line(s * 0.15, s * 0.85, s * 0.25, s * 0.75, "k", 2)


def triangle_right(cv, x0, y0, x1, y1, c):
    cv.poly([(x0, y0), (x1, (y0 + y1) / 2), (x0, y1)], c)


def bone(cv, s):
    cv.line(s * 0.25, s * 0.75, s * 0.75, s * 0.25, "G", 2)
    cv.disc(s * 0.25, s * 0.75, s * 0.12, "G")
    cv.disc(s * 0.75, s * 0.25, s * 0.12, "G")


def curve(cv, s, c="k", t=2):
    prev = None
    for i in range(21):
        u = i / 20
        x = s * (0.1 + 0.8 * u)
        y = s * (0.5 - 0.3 * math.sin(u * 2 * math.pi))
        if prev:
            cv.line(prev[0], prev[1], x, y, c, t)
        prev = (x, y)


def picture(cv, s):
    cv.fill(1, 2, s - 2, s - 3, "c")
    cv.poly([(1, s - 3), (s * 0.4, s * 0.45), (s * 0.7, s * 0.7), (s - 2, s * 0.5), (s - 2, s - 3)], "G")
    cv.disc(s * 0.7, s * 0.3, s * 0.12, "y")
    cv.box(1, 2, s - 2, s - 3, "k")


def glyph_plus(cv, s, c="k"):
    cv.line(s / 2 - 0.5, 2, s / 2 - 0.5, s - 3, c, 2 if s > 8 else 1)
    cv.line(2, s / 2 - 0.5, s - 3, s / 2 - 0.5, c, 2 if s > 8 else 1)


def glyph_minus(cv, s, c="k"):
    cv.line(2, s / 2 - 0.5, s - 3, s / 2 - 0.5, c, 2 if s > 8 else 1)


# ---- The pictures ------------------------------------------------------------

def make_all():
    P = {}

    def new(name, w, h=None):
        cv = Canvas(w, h or w)
        P[name] = cv
        return cv

    cv = new("slider_pointer_xpm", 10, 16)
    cv.poly([(0, 0), (9, 0), (9, 10), (4.5, 15), (0, 10)], "b")
    cv.outline([(0, 0), (9, 0), (9, 10), (4.5, 15), (0, 10)], "k")
    cv = new("slider_pointer_sel_xpm", 10, 16)
    cv.poly([(0, 0), (9, 0), (9, 10), (4.5, 15), (0, 10)], "o")
    cv.outline([(0, 0), (9, 0), (9, 10), (4.5, 15), (0, 10)], "k")

    cv = new("locked_xpm", 16)
    cv.ring(8, 6, 3.5, "k", 0, 180)
    cv.line(4.5, 6, 4.5, 8, "k")
    cv.line(11.5, 6, 11.5, 8, "k")
    cv.fill(3, 8, 13, 14, "y")
    cv.box(3, 8, 13, 14, "k")
    cv = new("unlocked_xpm", 16)
    cv.ring(11, 5, 3.5, "k", 0, 180)
    cv.line(14.5, 5, 14.5, 8, "k")
    cv.fill(2, 8, 12, 14, "l")
    cv.box(2, 8, 12, 14, "k")
    cv = new("eyeopen_xpm", 16)
    cv.outline([(1, 8), (5, 4), (11, 4), (15, 8), (11, 12), (5, 12)], "k")
    cv.disc(8, 8, 2.6, "b")
    cv.dot(8, 8, "k")
    cv = new("eyeclosed_xpm", 16)
    cv.line(1, 8, 5, 10, "k")
    cv.line(5, 10, 11, 10, "k")
    cv.line(11, 10, 15, 8, "k")
    for x in (4, 8, 12):
        cv.line(x, 10, x - 1, 13, "k")

    cv = new("paint_xpm", 16)
    cv.poly([(3, 6), (9, 1), (14, 7), (8, 13)], "l")
    cv.outline([(3, 6), (9, 1), (14, 7), (8, 13)], "k")
    cv.poly([(3, 6), (1, 11), (2, 14), (4, 11)], "b")
    cv = new("skeleton_xpm", 24)
    bone(cv, 24)
    cv = new("transform_xpm", 24)
    cv.box(4, 4, 19, 19, "k")
    for x, y in ((4, 4), (19, 4), (4, 19), (19, 19), (11.5, 4), (11.5, 19), (4, 11.5), (19, 11.5)):
        cv.fill(x - 1.5, y - 1.5, x + 1.5, y + 1.5, "w")
        cv.box(x - 1.5, y - 1.5, x + 1.5, y + 1.5, "k")
    cv = new("add_match_xpm", 24)
    curve(cv, 20, "b")
    glyph_plus(cv, 24, "G")
    cv = new("camera_xpm", 16)
    cv.fill(1, 5, 11, 13, "d")
    cv.poly([(11, 8), (15, 5), (15, 13), (11, 10)], "d")
    cv.disc(4, 3, 2, "d")
    cv.disc(9, 3, 2, "d")
    cv = new("motion_xpm", 16)
    for i, x in enumerate((2, 5, 8)):
        cv.line(x, 8, x + 2, 8, "g")
    cv.disc(12, 8, 3, "b")

    cv = new("loadsound_xpm", 16)
    cv.fill(2, 6, 5, 10, "k")
    cv.poly([(5, 6), (9, 2), (9, 14), (5, 10)], "k")
    cv.line(12, 11, 12, 3, "G", 2)
    cv.line(12, 3, 10, 6, "G")
    cv.line(12, 3, 14, 6, "G")
    cv = new("mute_xpm", 16)
    cv.fill(1, 6, 4, 10, "k")
    cv.poly([(4, 6), (8, 2), (8, 14), (4, 10)], "k")
    cv.line(10, 5, 15, 11, "r", 2)
    cv.line(15, 5, 10, 11, "r", 2)
    cv = new("unmute_xpm", 16)
    cv.fill(1, 6, 4, 10, "k")
    cv.poly([(4, 6), (8, 2), (8, 14), (4, 10)], "k")
    cv.ring(8, 8, 3.5, "k", -50, 50)
    cv.ring(8, 8, 6, "k", -50, 50)
    cv = new("play_xpm", 16)
    triangle_right(cv, 4, 2, 13, 14, "G")
    cv = new("pause_xpm", 16)
    cv.fill(4, 3, 6, 13, "k")
    cv.fill(10, 3, 12, 13, "k")
    cv = new("step_next_xpm", 16)
    triangle_right(cv, 3, 3, 11, 13, "k")
    cv.fill(11, 3, 13, 13, "k")
    cv = new("step_prev_xpm", 16)
    cv.poly([(13, 3), (5, 8), (13, 13)], "k")
    cv.fill(3, 3, 5, 13, "k")
    cv = new("next_xpm", 16)
    triangle_right(cv, 2, 3, 8, 13, "b")
    triangle_right(cv, 8, 3, 14, 13, "b")
    cv = new("prev_xpm", 16)
    cv.poly([(8, 3), (2, 8), (8, 13)], "b")
    cv.poly([(14, 3), (8, 8), (14, 13)], "b")
    cv = new("record_xpm", 16)
    cv.disc(7.5, 7.5, 5.5, "r")
    cv = new("record_prompt_xpm", 16)
    cv.disc(7.5, 7.5, 5.5, "o")
    cv.ring(7.5, 7.5, 5.5, "k")
    cv = new("record_off_xpm", 16)
    cv.disc(7.5, 7.5, 5.5, "l")
    cv.ring(7.5, 7.5, 5.5, "g")

    cv = new("ink_xpm", 16)
    cv.poly([(8, 1), (12, 8), (9, 14), (7, 14), (4, 8)], "d")
    cv.line(8, 3, 8, 10, "w")
    cv = new("black_arrow_xpm", 24)
    arrow_head(cv, 6, 3, 16, "k", "k")
    cv = new("pencil_xpm", 16)
    pencil(cv, 16)
    cv = new("eraser_xpm", 16)
    cv.poly([(2, 10), (9, 3), (14, 8), (7, 15)], "p")
    cv.outline([(2, 10), (9, 3), (14, 8), (7, 15)], "k")
    cv.line(5, 7, 10, 12, "k")
    cv = new("edit_xpm", 16)
    arrow_head(cv, 3, 1, 13)
    cv = new("edit_bone_xpm", 16)
    arrow_head(cv, 1, 1, 10)
    cv.line(8, 14, 14, 8, "G", 2)
    cv.disc(8, 14, 1.5, "G")
    cv.disc(14, 8, 1.5, "G")
    cv = new("layers_xpm", 16)
    for i, c in enumerate("byr"):
        y = 3 + i * 4
        pts = [(1, y + 2), (8, y - 1), (15, y + 2), (8, y + 5)]
        cv.poly(pts, c)
        cv.outline(pts, "k")
    cv = new("stop_xpm", 16)
    cv.fill(3, 3, 12, 12, "k")
    cv = new("minus_xpm", 16)
    glyph_minus(cv, 16)
    cv = new("plus_xpm", 16)
    glyph_plus(cv, 16)
    cv = new("small_minus_xpm", 8)
    glyph_minus(cv, 8)
    cv = new("small_plus_xpm", 8)
    glyph_plus(cv, 8)
    cv = new("mag_xpm", 16)
    cv.disc(6, 6, 4.5, "c")
    cv.ring(6, 6, 4.5, "k")
    cv.line(9.5, 9.5, 14, 14, "k", 2)
    cv = new("brush_size_xpm", 16)
    for i, r in enumerate((1, 2, 3)):
        cv.disc(2 + i * 5 + r / 2, 8, r, "k")
    cv = new("add_bone_xpm", 16)
    bone(cv, 16)
    cv.line(3, 1, 3, 6, "k")
    cv.line(0.5, 3.5, 5.5, 3.5, "k")
    cv = new("pose_bone_xpm", 24)
    bone(cv, 24)
    cv.ring(12, 12, 10, "b", 20, 70)
    cv = new("curve_to_bone_xpm", 16)
    curve(cv, 16, "b", 1)
    cv.line(3, 13, 13, 13, "G", 2)
    cv = new("path_to_bone_xpm", 24)
    curve(cv, 24, "m", 1)
    cv.line(4, 20, 20, 20, "G", 2)
    cv = new("color_region_xpm", 24)
    cv.poly([(3, 12), (10, 3), (21, 8), (18, 20), (6, 20)], "o")
    cv.outline([(3, 12), (10, 3), (21, 8), (18, 20), (6, 20)], "k")
    cv = new("color_arrow_xpm", 24)
    arrow_head(cv, 4, 2, 16, "k", "o")
    cv = new("stipple_xpm", 8)
    for i in range(8):
        cv.dot(i, 7 - i, "k")

    # Cursors (32 x 32, hot spots set in code).
    def cursor(name):
        return new(name, 32)

    arrow_head(cursor("arrow_xpm"), 0, 0, 18)
    cv = cursor("arrow_angle_xpm")
    arrow_head(cv, 0, 0, 16)
    cv.ring(20, 20, 6, "k", 0, 270)
    cv = cursor("arrow_edit_xpm")
    arrow_head(cv, 0, 0, 16)
    cv.fill(16, 16, 20, 20, "w")
    cv.box(16, 16, 20, 20, "k")
    cv = cursor("arrow_curve_xpm")
    arrow_head(cv, 0, 0, 16)
    cv.ring(24, 24, 6, "k", 90, 270)
    cv.ring(12, 24, 6, "k", -90, 90)
    cv = cursor("arrow_point_xpm")
    arrow_head(cv, 0, 0, 16)
    cv.disc(22, 22, 3, "k")
    cv = cursor("arrow_bone_xpm")
    arrow_head(cv, 0, 0, 16)
    cv.line(15, 27, 27, 15, "k", 2)
    cv = cursor("arrow_region_xpm")
    arrow_head(cv, 0, 0, 16)
    cv.poly([(15, 22), (22, 15), (29, 22), (22, 29)], "g")
    cv = cursor("arrow_zoom_in_xpm")
    arrow_head(cv, 0, 0, 14)
    cv.ring(21, 21, 6, "k")
    cv.line(18, 21, 24, 21, "k")
    cv.line(21, 18, 21, 24, "k")
    cv = cursor("arrow_zoom_out_xpm")
    arrow_head(cv, 0, 0, 14)
    cv.ring(21, 21, 6, "k")
    cv.line(18, 21, 24, 21, "k")
    cv = cursor("bucket_xpm")
    cv.poly([(6, 14), (16, 4), (26, 14), (16, 24)], "w")
    cv.outline([(6, 14), (16, 4), (26, 14), (16, 24)], "k")
    cv.poly([(6, 14), (2, 24), (4, 28), (8, 22)], "k")
    cv = cursor("move_xpm")
    for a in range(4):
        ang = a * math.pi / 2
        cx, cy = 16 + 11 * math.cos(ang), 16 + 11 * math.sin(ang)
        cv.line(16, 16, cx, cy, "k", 2)
        px, py = -math.sin(ang), math.cos(ang)
        cv.poly([(cx + 4 * math.cos(ang), cy + 4 * math.sin(ang)), (cx + 4 * px, cy + 4 * py),
                 (cx - 4 * px, cy - 4 * py)], "k")
    cv = cursor("pan_xpm")
    cv.poly([(8, 14), (8, 26), (24, 26), (24, 10), (20, 10), (20, 16), (18, 16), (18, 6), (14, 6),
             (14, 16), (12, 16), (12, 10)], "w")
    cv.outline([(8, 14), (8, 26), (24, 26), (24, 10), (20, 10), (20, 16), (18, 16), (18, 6),
                (14, 6), (14, 16), (12, 16), (12, 10)], "k")
    cv = cursor("zoom_arrow_xpm")
    cv.line(4, 16, 28, 16, "k", 2)
    cv.poly([(2, 16), (8, 11), (8, 21)], "k")
    cv.poly([(30, 16), (24, 11), (24, 21)], "k")
    cv = cursor("rotate_arrow_xpm")
    cv.ring(16, 16, 10, "k", 30, 330)
    cv.ring(16, 16, 9, "k", 30, 330)
    cv.poly([(25, 8), (29, 16), (21, 15)], "k")
    cv = cursor("scale_arrow_xpm")
    cv.line(6, 26, 26, 6, "k", 2)
    cv.poly([(4, 28), (5, 20), (12, 27)], "k")
    cv.poly([(28, 4), (20, 5), (27, 12)], "k")

    # Application icon and layer-tree pictures.
    for size, name in ((16, "zelvanor16_xpm"), (24, "zelvanor24_xpm"), (32, "zelvanor32_xpm")):
        cv = new(name, size)
        cv.disc(size / 2 - 0.5, size / 2 - 0.5, size / 2 - 1, "o")
        curve(cv, size, "k", 1 if size < 24 else 2)
    cv = new("object_xpm", 16)
    cv.fill(2, 2, 13, 13, "l")
    cv.box(2, 2, 13, 13, "k")
    cv = new("group_xpm", 16)
    cv.fill(1, 4, 14, 13, "y")
    cv.fill(1, 2, 6, 4, "y")
    cv.box(1, 4, 14, 13, "k")
    cv = new("region_xpm", 16)
    cv.poly([(2, 8), (7, 2), (14, 5), (12, 13), (4, 13)], "o")
    cv.outline([(2, 8), (7, 2), (14, 5), (12, 13), (4, 13)], "k")
    cv = new("curve_xpm", 16)
    curve(cv, 16, "k", 1)
    cv = new("image_xpm", 16)
    picture(cv, 16)
    cv = new("collapsed_xpm", 16)
    cv.box(3, 3, 12, 12, "g")
    cv.line(5, 7.5, 10, 7.5, "k")
    cv.line(7.5, 5, 7.5, 10, "k")
    cv = new("expanded_xpm", 16)
    cv.box(3, 3, 12, 12, "g")
    cv.line(5, 7.5, 10, 7.5, "k")

    # Camera-handle icons, 128 x 64: black on white (white becomes transparent).
    cv = new("zoom_xpm", 128, 64)
    cv.fill(0, 0, 127, 63, "w")
    cv.line(10, 32, 118, 32, "k", 6)
    cv.poly([(0, 32), (26, 8), (26, 56)], "k")
    cv.poly([(127, 32), (101, 8), (101, 56)], "k")
    cv = new("rotate_xpm", 128, 64)
    cv.fill(0, 0, 127, 63, "w")
    for r in range(40, 47):
        cv.ring(64, 64, r, "k", 25, 155)
    cv.poly([(8, 40), (36, 46), (16, 64)], "k")
    cv.poly([(120, 40), (92, 46), (112, 64)], "k")
    return P


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, cv in make_all().items():
        write(name, cv)


if __name__ == "__main__":
    main()
