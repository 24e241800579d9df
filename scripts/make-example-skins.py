#!/usr/bin/env python3
"""Writes the example Ombrix skins under examples/skins/Aozora.

Two faces share one folder: Aozora ("blue sky") and Yuuyake ("sunset").
Every image is drawn here from shapes; nothing is read from elsewhere.
Only the standard library is used, and the output is the same bytes on
every run, so the committed files can be checked against a fresh run.

    python3 scripts/make-example-skins.py [output-folder]
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, os.pardir, "examples", "skins", "Aozora")

FUCHSIA = (255, 0, 255)


# ---------------------------------------------------------------- file writers

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(rows, bpp):
    """Picks a filter per row by the usual smallest-sum heuristic, so the
    files use all five filter types rather than only "none"."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        n = len(row)
        cands = []
        for ftype in range(5):
            f = bytearray(n)
            for i in range(n):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if ftype == 0:
                    p = 0
                elif ftype == 1:
                    p = a
                elif ftype == 2:
                    p = b
                elif ftype == 3:
                    p = (a + b) >> 1
                else:
                    p = _paeth(a, b, c)
                f[i] = (row[i] - p) & 0xFF
            score = sum(v if v < 128 else 256 - v for v in f)
            cands.append((score, ftype, f))
        score, ftype, f = min(cands, key=lambda t: (t[0], t[1]))
        out.append(ftype)
        out += f
        prev = row
    return bytes(out)


def png_bytes(width, height, colour_type, rows, bit_depth=8, palette=None, trns=None):
    """rows: list of bytes objects, already packed for the colour type."""
    channels = {2: 3, 3: 1, 6: 4}[colour_type]
    bpp = max(1, channels * bit_depth // 8)
    out = [b"\x89PNG\r\n\x1a\n",
           _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))]
    if palette is not None:
        out.append(_chunk(b"PLTE", b"".join(bytes(c) for c in palette)))
    if trns is not None:
        out.append(_chunk(b"tRNS", bytes(trns)))
    out.append(_chunk(b"IDAT", zlib.compress(_filter_rows(rows, bpp), 9)))
    out.append(_chunk(b"IEND", b""))
    return b"".join(out)


def bmp_bytes(width, height, pixel):
    """24-bit bottom-up BMP; pixel(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


# ---------------------------------------------------------------- shapes
# A shape is (signed distance function, bounding box). Distances are in
# pixels, negative inside; coverage of a pixel is taken at its centre as
# 0.5 minus the distance, which gives a one-pixel anti-aliased edge.

def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def rrect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sd(px, py):
        qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return sd, (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda px, py: math.hypot(px - cx, py - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def polygon(points):
    """Convex polygon, either winding."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1]
               for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    edges = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        # outward normal for the winding found above
        nx, ny = sign * (by - ay) / length, -sign * (bx - ax) / length
        edges.append((ax, ay, nx, ny))

    def sd(px, py):
        return max((px - ax) * nx + (py - ay) * ny for ax, ay, nx, ny in edges)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return sd, (min(xs), min(ys), max(xs), max(ys))


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy

    def sd(px, py):
        t = clamp01(((px - ax) * dx + (py - ay) * dy) / ll)
        return math.hypot(px - ax - t * dx, py - ay - t * dy) - width / 2
    w = width / 2
    return sd, (min(ax, bx) - w, min(ay, by) - w, max(ax, bx) + w, max(ay, by) + w)


def union(*shapes):
    fns = [s[0] for s in shapes]
    box = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
           max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))
    return (lambda px, py: min(f(px, py) for f in fns)), box


def intersect(a, b):
    fa, fb = a[0], b[0]
    box = (max(a[1][0], b[1][0]), max(a[1][1], b[1][1]), min(a[1][2], b[1][2]), min(a[1][3], b[1][3]))
    return (lambda px, py: max(fa(px, py), fb(px, py))), box


def outline(shape, width):
    """A band of the given width just inside the shape's edge."""
    f = shape[0]
    return (lambda px, py: max(f(px, py), -(f(px, py) + width))), shape[1]


def moved(shape, dx, dy):
    f, (x0, y0, x1, y1) = shape
    return (lambda px, py: f(px - dx, py - dy)), (x0 + dx, y0 + dy, x1 + dx, y1 + dy)


# ---------------------------------------------------------------- paints

def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def vgrad(y0, y1, *stops):
    """Vertical gradient through evenly spaced colour stops."""
    def colour(px, py):
        t = clamp01((py - y0) / (y1 - y0)) * (len(stops) - 1)
        i = min(int(t), len(stops) - 2)
        return mix(stops[i], stops[i + 1], t - i)
    return colour


def hgrad(x0, x1, c0, c1):
    return lambda px, py: mix(c0, c1, clamp01((px - x0) / (x1 - x0)))


class Canvas:
    """Straight (not premultiplied) RGBA in floats, 0..255 colour, 0..1 alpha."""

    def __init__(self, width, height, fill=None):
        self.w, self.h = width, height
        if fill is None:
            self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        else:
            self.px = [[float(fill[0]), float(fill[1]), float(fill[2]), 1.0]
                       for _ in range(width * height)]

    def paint(self, shape, colour, alpha=1.0):
        """Draws colour (a triple or a function of x, y) over the canvas
        through the shape's coverage times alpha."""
        sd, (bx0, by0, bx1, by1) = shape
        x0, y0 = max(0, int(math.floor(bx0)) - 1), max(0, int(math.floor(by0)) - 1)
        x1, y1 = min(self.w, int(math.ceil(bx1)) + 1), min(self.h, int(math.ceil(by1)) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                cov = clamp01(0.5 - sd(cx, cy))
                if cov <= 0.0:
                    continue
                sa = cov * (alpha(cx, cy) if callable(alpha) else alpha)
                if sa <= 0.0:
                    continue
                src = colour(cx, cy) if callable(colour) else colour
                d = self.px[y * self.w + x]
                da = d[3]
                oa = sa + da * (1.0 - sa)
                k = da * (1.0 - sa)
                d[0] = (src[0] * sa + d[0] * k) / oa
                d[1] = (src[1] * sa + d[1] * k) / oa
                d[2] = (src[2] * sa + d[2] * k) / oa
                d[3] = oa

    def get(self, x, y):
        return self.px[y * self.w + x]

    def crop(self, x, y, w, h):
        c = Canvas(w, h)
        for j in range(h):
            for i in range(w):
                c.px[j * w + i] = list(self.get(x + i, y + j))
        return c

    def stacked(self, other):
        """This canvas above the other (the two frames of a push button)."""
        c = Canvas(self.w, self.h + other.h)
        c.px = [list(p) for p in self.px] + [list(p) for p in other.px]
        return c

    # --- conversions to 8-bit pixels

    @staticmethod
    def _b(v):
        return max(0, min(255, int(v + 0.5)))

    def rgba(self, x, y, hidden=(0, 0, 0)):
        r, g, b, a = self.get(x, y)
        a8 = self._b(a * 255.0)
        if a8 == 0:
            return hidden + (0,)
        return (self._b(r), self._b(g), self._b(b), a8)

    def over(self, x, y, ground):
        """The pixel flattened over an opaque ground pixel (r, g, b)."""
        r, g, b, a = self.get(x, y)
        return (self._b(r * a + ground[0] * (1 - a)),
                self._b(g * a + ground[1] * (1 - a)),
                self._b(b * a + ground[2] * (1 - a)))

    def png_rgba(self, hidden=(0, 0, 0)):
        rows = [b"".join(bytes(self.rgba(x, y, hidden)) for x in range(self.w)) for y in range(self.h)]
        return png_bytes(self.w, self.h, 6, rows)

    def png_rgb_over(self, ground):
        """Opaque RGB file: the canvas flattened over a ground canvas of the same size."""
        rows = []
        for y in range(self.h):
            rows.append(b"".join(bytes(self.over(x, y, ground.opaque(x, y))) for x in range(self.w)))
        return png_bytes(self.w, self.h, 2, rows)

    def opaque(self, x, y):
        r, g, b, _ = self.get(x, y)
        return (self._b(r), self._b(g), self._b(b))

    def bmp_keyed(self, ground, threshold=1.0 / 255.0):
        """BMP on a fuchsia key: pixels the drawing does not touch become
        fuchsia, the rest are flattened over the ground (the window pixels
        they will sit on) so their edges blend in without a pink fringe."""
        def pixel(x, y):
            if self.get(x, y)[3] < threshold:
                return FUCHSIA
            return self.over(x, y, ground.opaque(x, y) if ground else (0, 0, 0))
        return bmp_bytes(self.w, self.h, pixel)


def shifted_ground(window, x, y, w, h, frames=1):
    """The window pixels under an element, repeated for each frame."""
    g = window.crop(x, y, w, h)
    out = g
    for _ in range(frames - 1):
        out = out.stacked(g)
    return out


# ---------------------------------------------------------------- Aozora images

W_WIDTH, W_HEIGHT = 360, 150

SKY_TOP = (168, 214, 250)
SKY_MID = (96, 164, 232)
SKY_LOW = (58, 128, 212)
NAVY = (24, 58, 120)
EDGE = (34, 86, 160)

# Element places of the Aozora face: (x, y, width, height).
LOGO = (10, 6, 20, 20)
TITLE = (36, 8, 200, 16)
TOPMOST = (276, 6, 20, 16)
MINIMIZE = (300, 6, 20, 16)
CLOSE = (324, 6, 20, 16)
ANALYZER = (14, 32, 64, 24)
TIME = (14, 60, 64, 16)
PLAYLIST = (92, 28, 216, 54)
VOLUME = (322, 28, 14, 54)
SEEK = (14, 92, 260, 10)
PAN = (286, 92, 58, 10)
BUTTONS = [("prev", 14), ("play", 42), ("pause", 70), ("stop", 98), ("next", 126)]
BUTTON_Y, BUTTON_W, BUTTON_H = 112, 24, 20
NEXTFACE = (320, 112, 24, 20)


def draw_window():
    c = Canvas(W_WIDTH, W_HEIGHT)
    body = rrect(0.5, 0.5, W_WIDTH - 0.5, W_HEIGHT - 0.5, 16)
    c.paint(body, vgrad(0, W_HEIGHT, SKY_TOP, SKY_MID, SKY_LOW))
    # soft clouds low on the right, each one flat-bottomed silhouette painted
    # once so overlapping puffs leave no seams
    far = union(circle(196, 140, 22), circle(226, 130, 20), circle(256, 136, 18),
                circle(286, 142, 16), rrect(172, 138, 306, 160, 8))
    near = union(circle(214, 150, 18), circle(240, 142, 15), circle(264, 150, 14),
                 rrect(196, 146, 282, 170, 8))
    c.paint(intersect(far, body), (255, 255, 255), 0.22)
    c.paint(intersect(near, body), (255, 255, 255), 0.30)
    # gloss over the upper third
    c.paint(rrect(3, 3, W_WIDTH - 3, 48, 13), (255, 255, 255),
            lambda px, py: 0.42 * clamp01(1.0 - (py - 3) / 45.0))
    # panel behind the analyzer and the time
    panel = rrect(10, 28, 82, 80, 6)
    c.paint(panel, vgrad(28, 80, (22, 52, 104), (14, 36, 82)), 0.92)
    c.paint(outline(panel, 1.0), (200, 228, 255), 0.35)
    # playlist area: light glass with faint rows (the converter cuts it out)
    pl = rrect(PLAYLIST[0] - 2, PLAYLIST[1] - 2, PLAYLIST[0] + PLAYLIST[2] + 2,
               PLAYLIST[1] + PLAYLIST[3] + 2, 6)
    c.paint(pl, (248, 252, 255), 0.62)
    for i in range(1, 4):
        y = PLAYLIST[1] + i * 13.5
        c.paint(intersect(rrect(PLAYLIST[0] + 4, y - 0.5, PLAYLIST[0] + PLAYLIST[2] - 4, y + 0.5, 0.5), pl),
                (120, 170, 220), 0.45)
    c.paint(outline(pl, 1.0), EDGE, 0.45)
    # tray behind the transport buttons
    tray = rrect(10, 108, 154, 136, 8)
    c.paint(tray, (255, 255, 255), 0.20)
    c.paint(outline(tray, 1.0), (255, 255, 255), 0.35)
    # thin rim along the edge
    c.paint(outline(body, 1.2), EDGE, 0.85)
    return c


def transport_frame(icon, pressed):
    c = Canvas(BUTTON_W, BUTTON_H)
    body = rrect(0.5, 0.5, BUTTON_W - 0.5, BUTTON_H - 0.5, 6)
    c.paint(body, (44, 100, 172))
    inner = rrect(1.5, 1.5, BUTTON_W - 1.5, BUTTON_H - 1.5, 5)
    if pressed:
        c.paint(inner, vgrad(1.5, BUTTON_H - 1.5, (150, 192, 236), (206, 230, 252)))
    else:
        c.paint(inner, vgrad(1.5, BUTTON_H - 1.5, (252, 254, 255), (190, 222, 250)))
        c.paint(rrect(2.5, 2.0, BUTTON_W - 2.5, 9.5, 4), (255, 255, 255), 0.55)
    dy = 1.0 if pressed else 0.0
    for shape in icon:
        c.paint(moved(shape, 0, dy), (20, 54, 116) if pressed else (28, 72, 140))
    return c


def transport_icons():
    return {
        "play": [polygon([(9.5, 5.0), (9.5, 15.0), (17.0, 10.0)])],
        "stop": [rrect(8.0, 6.0, 16.0, 14.0, 1.0)],
        "pause": [rrect(7.5, 5.5, 10.5, 14.5, 0.8), rrect(13.5, 5.5, 16.5, 14.5, 0.8)],
        "prev": [rrect(6.0, 5.5, 8.5, 14.5, 0.6), polygon([(17.5, 5.0), (17.5, 15.0), (9.0, 10.0)])],
        "next": [rrect(15.5, 5.5, 18.0, 14.5, 0.6), polygon([(6.5, 5.0), (6.5, 15.0), (15.0, 10.0)])],
    }


def titlebar_frame(kind, pressed):
    """Minimize and close: 20x16, drawn for a fuchsia-keyed BMP."""
    c = Canvas(20, 16)
    body = rrect(0.5, 0.5, 19.5, 15.5, 4)
    if kind == "close":
        top, low, rim = (240, 120, 110), (200, 58, 58), (140, 36, 40)
        if pressed:
            top, low = (196, 60, 60), (228, 104, 96)
    else:
        top, low, rim = (130, 180, 236), (66, 122, 196), (30, 76, 146)
        if pressed:
            top, low = (66, 118, 190), (118, 168, 228)
    c.paint(body, rim)
    c.paint(rrect(1.5, 1.5, 18.5, 14.5, 3), vgrad(1.5, 14.5, top, low))
    if not pressed:
        c.paint(rrect(2.5, 2.0, 17.5, 7.0, 2), (255, 255, 255), 0.35)
    d = 1.0 if pressed else 0.0
    if kind == "close":
        c.paint(segment(6.5, 4.5 + d, 13.5, 11.5 + d, 1.8), (255, 255, 255))
        c.paint(segment(13.5, 4.5 + d, 6.5, 11.5 + d, 1.8), (255, 255, 255))
    else:
        c.paint(rrect(5.5, 9.5 + d, 14.5, 12.0 + d, 0.8), (255, 255, 255))
    return c


def topmost_image(on):
    c = Canvas(20, 16)
    body = rrect(0.5, 0.5, 19.5, 15.5, 4)
    if on:
        c.paint(body, (196, 128, 48))
        c.paint(rrect(1.5, 1.5, 18.5, 14.5, 3), vgrad(1.5, 14.5, (255, 248, 224), (250, 214, 150)))
        c.paint(segment(10, 8.5, 10, 13.5, 1.4), (110, 110, 120))
        c.paint(rrect(6.5, 7.5, 13.5, 9.5, 1.0), (180, 40, 40))
        c.paint(circle(10, 5.5, 3.2), (224, 64, 56))
        c.paint(circle(9.0, 4.6, 1.0), (255, 200, 190))
    else:
        c.paint(body, (84, 120, 168))
        c.paint(rrect(1.5, 1.5, 18.5, 14.5, 3), vgrad(1.5, 14.5, (236, 244, 252), (196, 214, 236)))
        # the same pin, hollow and grey: not pinned
        c.paint(segment(10, 8.5, 10, 13.5, 1.4), (130, 140, 160))
        c.paint(rrect(6.5, 7.5, 13.5, 9.5, 1.0), (110, 124, 150))
        c.paint(outline(circle(10, 5.5, 3.2), 1.2), (110, 124, 150))
    return c


def nextface_image(sunset):
    c = Canvas(24, 20)
    body = rrect(0.5, 0.5, 23.5, 19.5, 5)
    inner = rrect(1.5, 1.5, 22.5, 18.5, 4)
    if sunset:
        c.paint(body, (150, 66, 52))
        c.paint(inner, vgrad(1.5, 14, (120, 84, 150), (246, 132, 78), (255, 204, 120)))
        c.paint(intersect(circle(12, 13.5, 5.0), inner), (255, 238, 170))
        hills = union(circle(5, 22, 7), circle(17, 23, 8))
        c.paint(intersect(hills, inner), (70, 40, 84))
    else:
        c.paint(body, (40, 96, 170))
        c.paint(inner, vgrad(1.5, 18.5, (84, 156, 230), (186, 226, 252)))
        cloud = union(circle(8.5, 12.5, 3.2), circle(12.5, 10.0, 4.2), circle(16.5, 12.8, 3.0),
                      rrect(6.0, 12.0, 19.0, 15.8, 1.9))
        c.paint(intersect(cloud, inner), (255, 255, 255))
    c.paint(rrect(2.5, 2.0, 21.5, 7.5, 3), (255, 255, 255), 0.25)
    return c


def seek_frames():
    normal = Canvas(SEEK[2], SEEK[3])
    track = rrect(0.5, 1.5, SEEK[2] - 0.5, SEEK[3] - 1.5, 3.5)
    normal.paint(track, (22, 60, 124), 0.55)
    normal.paint(outline(track, 1.0), (255, 255, 255), 0.35)
    pressed = Canvas(SEEK[2], SEEK[3])
    pressed.paint(track, hgrad(0, SEEK[2], (70, 170, 245), (150, 226, 255)))
    pressed.paint(rrect(1.5, 2.5, SEEK[2] - 1.5, 5.0, 1.2), (255, 255, 255), 0.55)
    pressed.paint(outline(track, 1.0), (30, 90, 170), 0.8)
    return normal.stacked(pressed)


def pan_frames():
    w, h = PAN[2], PAN[3]

    def frame(pressed):
        c = Canvas(w, h)
        track = rrect(0.5, 2.5, w - 0.5, h - 2.5, 2.5)
        if pressed:
            c.paint(track, hgrad(0, w, (150, 226, 255), (70, 170, 245)))
            c.paint(outline(track, 1.0), (30, 90, 170), 0.8)
        else:
            c.paint(track, (22, 60, 124), 0.55)
            c.paint(outline(track, 1.0), (255, 255, 255), 0.35)
        c.paint(rrect(w / 2 - 0.75, 0.5, w / 2 + 0.75, h - 0.5, 0.5), (255, 255, 255), 0.9)
        return c
    return frame(False).stacked(frame(True))


def volume_image():
    w, h = VOLUME[2], VOLUME[3]
    c = Canvas(w, h)
    wedge = polygon([(5.5, h - 1.0), (8.5, h - 1.0), (13.0, 1.0), (1.0, 1.0)])
    c.paint(wedge, vgrad(1, h - 1, (160, 226, 255), (40, 116, 214)))
    c.paint(outline(wedge, 1.0), (24, 64, 136), 0.8)
    for i in range(1, 6):
        y = 1.0 + i * (h - 2) / 6.0
        c.paint(rrect(0, y - 0.5, w, y + 0.5, 0.3), (255, 255, 255), 0.35)
    return c


def analyzer_bmp():
    w, h = ANALYZER[2], ANALYZER[3]
    heights = [7, 11, 16, 20, 22, 19, 16, 13, 15, 18, 12, 9, 11, 8, 5, 3]

    def pixel(x, y):
        bar, col = divmod(x, 4)
        level = h - 1 - y                     # 0 at the bottom row
        if col == 3 or y % 2 == 1 or level >= heights[bar]:
            return (12, 30, 64) if (y % 2 == 0 or col == 3) else (10, 26, 56)
        t = level / (h - 1)
        return tuple(int(v + 0.5) for v in mix((60, 170, 250), (236, 250, 255), t))
    return bmp_bytes(w, h, pixel)


def logo_png(window):
    """Sun in a 4-bit palette image; entry 0 is the one colour the tRNS
    chunk makes transparent, so it must occur nowhere in the drawing."""
    x0, y0, w, h = LOGO
    ground = [0.0, 0.0, 0.0]
    for j in range(h):
        for i in range(w):
            p = window.get(x0 + i, y0 + j)
            for k in range(3):
                ground[k] += p[k] / (w * h)
    core_c, ray_c, hi_c = (255, 212, 60), (255, 150, 40), (255, 244, 176)
    key = (40, 200, 90)
    palette = [key]
    index = {}
    for name, colour in (("core", core_c), ("ray", ray_c)):
        for lv in (1, 2, 3):
            index[(name, lv)] = len(palette)
            palette.append(tuple(int(v + 0.5) for v in mix(ground, colour, lv / 3.0)))
    index["hi"] = len(palette)
    palette.append(hi_c)

    core = circle(10, 10, 4.6)
    rays = []
    for k in range(8):
        a = k * math.pi / 4
        ca, sa = math.cos(a), math.sin(a)
        rays.append(segment(10 + 6.6 * ca, 10 + 6.6 * sa, 10 + 9.0 * ca, 10 + 9.0 * sa, 1.8))
    rays = union(*rays)
    hi = circle(8.6, 8.6, 1.6)
    rows = []
    for y in range(h):
        idx = []
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            cc, rc = clamp01(0.5 - core[0](px, py)), clamp01(0.5 - rays[0](px, py))
            if clamp01(0.5 - hi[0](px, py)) >= 0.5:
                idx.append(index["hi"])
                continue
            name, cov = ("core", cc) if cc >= rc else ("ray", rc)
            lv = int(cov * 3 + 0.5)
            idx.append(0 if lv == 0 else index[(name, lv)])
        packed = bytes((idx[i] << 4) | idx[i + 1] for i in range(0, w, 2))
        rows.append(packed)
    return png_bytes(w, h, 3, rows, bit_depth=4, palette=palette, trns=[0])


# ---------------------------------------------------------------- Yuuyake images

Y_WIDTH, Y_HEIGHT = 240, 100


def yuuyake_bmp():
    c = Canvas(Y_WIDTH, Y_HEIGHT)
    body = rrect(0.5, 0.5, Y_WIDTH - 0.5, Y_HEIGHT - 0.5, 12)
    c.paint(body, vgrad(0, 80, (70, 56, 128), (176, 92, 132), (246, 134, 76), (255, 200, 116)))
    c.paint(intersect(circle(160, 80, 17), body), (255, 236, 160))
    c.paint(intersect(circle(160, 80, 24), body), (255, 220, 140), 0.25)
    for cx, cy, r in [(30, 118, 52), (110, 126, 56), (200, 120, 50), (250, 104, 30)]:
        c.paint(intersect(circle(cx, cy, r), body), vgrad(60, 100, (92, 50, 96), (48, 26, 60)))
    c.paint(rrect(3, 3, Y_WIDTH - 3, 30, 10), (255, 255, 255),
            lambda px, py: 0.22 * clamp01(1.0 - (py - 3) / 27.0))
    c.paint(outline(body, 1.2), (60, 30, 70), 0.9)

    # hard edge against the key: a blended edge pixel would show as a
    # pink fringe where the player keys out fuchsia
    def pixel(x, y):
        if body[0](x + 0.5, y + 0.5) > 0.0:
            return FUCHSIA
        r, g, b, a = c.get(x, y)
        return (Canvas._b(r), Canvas._b(g), Canvas._b(b))
    return bmp_bytes(Y_WIDTH, Y_HEIGHT, pixel)


# ---------------------------------------------------------------- setting files

def ini_bytes(lines):
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def aozora_ini():
    x = lambda t: ["PosX=%d" % t[0], "PosY=%d" % t[1], "Width=%d" % t[2], "Height=%d" % t[3]]
    lines = [
        "; Aozora (blue sky) - example face for the Ombrix to Tavrin converter",
        "; 青空のフェイス: written by scripts/make-example-skins.py, edit the script",
        "",
        "[Window]",
        "CommandID=1",
        "Image=images\\window.png",
        "Option=TRANSPARENT ; rounded corners come from the alpha channel",
        "",
        "[Preference]",
        "CommandID=2",
        "FACENAME=Aozora",
        "NextFace=Yuuyake.ini",
        "",
        "; no CommandID: the logo only becomes part of the background",
        "[Logo]",
        "Image=images\\logo.png",
        "PosX=%d" % LOGO[0],
        "PosY=%d" % LOGO[1],
        "Option=TRANSPARENT",
        "",
        "[Title]",
        "CommandID=300",
        *x(TITLE),
        "Caption=青空のうた",
        "FontFace=IPAPGothic",
        "FontSize=12",
        "FontColor=0x00402010",
        "FontShadow=0x00FFF0E0",
        "Option=CAPTION,BOLD",
        "",
        "[Time]",
        "CommandID=301",
        *x(TIME),
        "Caption=00:00",
        "FontFace=IPAGothic",
        "FontSize=11",
        "FontColor=0x00FFFFFF",
        "Option=CAPTION",
        "",
        "; the two halves of the topmost switch share one place",
        "[TopmostOn]",
        "CommandID=400",
        "Image=images\\topmost-on.png",
        *x(TOPMOST),
        "TipHint=常に手前",
        "",
        "[TopmostOff]",
        "CommandID=401",
        "Image=images\\topmost-off.png",
        *x(TOPMOST),
        "TipHint=常に手前を解除",
        "",
        "[Minimize]",
        "CommandID=107",
        "Image=images\\minimize.bmp",
        *x(MINIMIZE),
        "Option=COLORKEY",
        "Colorkey=0x00FF00FF",
        "TipHint=最小化",
        "",
        "; no Height: PUSHBUTTON splits the 32-pixel image into two frames",
        "[Close]",
        "CommandID=108",
        "Image=images\\close.bmp",
        "PosX=%d" % CLOSE[0],
        "PosY=%d" % CLOSE[1],
        "Width=%d" % CLOSE[2],
        "Option=COLORKEY,PUSHBUTTON",
        "Colorkey=0x00FF00FF",
        "TipHint=閉じる",
        "",
        "[Analyzer]",
        "CommandID=203",
        "Image=images\\analyzer.bmp",
        *x(ANALYZER),
        "",
        "[Playlist]",
        "Category=playlist",
        *x(PLAYLIST),
        "TextColor=0x00603010",
        "BackColor1=0x00FFF8F0",
        "BackColor2=0x00F0D8B8",
        "TextColorPlaying=0x00FFFFFF",
        "BackColorPlaying=0x00D08030",
        "FontFace=IPAGothic",
        "FontSize=12",
        "",
        "[Volume]",
        "CommandID=201",
        "Image=images\\volume.png",
        *x(VOLUME),
        "Option=VERTICAL",
        "TipHint=音量",
        "",
        "[Seek]",
        "CommandID=200",
        "Image=images\\seek.png",
        *x(SEEK),
        "TipHint=Seek",
        "",
        "[Pan]",
        "CommandID=202",
        "Image=images\\pan.png",
        *x(PAN),
        "TipHint=Balance",
        "",
    ]
    tips = {"prev": "前の曲", "play": "Play", "pause": "一時停止", "stop": '"Stop"', "next": "次の曲"}
    ids = {"play": 100, "stop": 101, "pause": 102, "prev": 103, "next": 104}
    for name, px in BUTTONS:
        # the play image is named as Windows would accept it: other case, backslash
        image = "Images\\Play.PNG" if name == "play" else "images\\%s.png" % name
        lines += ["[%s]" % name.capitalize(),
                  "CommandID=%d" % ids[name],
                  "Image=" + image,
                  "PosX=%d%s" % (px, " ; frames: normal above pressed" if name == "play" else ""),
                  "PosY=%d" % BUTTON_Y,
                  "Width=%d" % BUTTON_W,
                  "Height=%d" % BUTTON_H,
                  "TipHint=" + tips[name],
                  ""]
    lines += [
        "[NextFaceButton]",
        "CommandID=500",
        "Image=images\\nextface.png",
        *x(NEXTFACE),
        "TipHint=夕焼けへ",
    ]
    return ini_bytes(lines)


def yuuyake_ini():
    return ini_bytes([
        "; Yuuyake (sunset) - the second face of the Aozora folder",
        "; 夕焼けのフェイス: written by scripts/make-example-skins.py",
        "",
        "[Window]",
        "CommandID=1",
        "Image=images\\yuuyake.bmp",
        "Option=COLORKEY ; no Colorkey key: the top-left pixel gives the key",
        "",
        "[Preference]",
        "CommandID=2",
        "FACENAME=Yuuyake",
        "NextFace=Aozora.ini",
        "",
        "[Title]",
        "CommandID=300",
        "PosX=14", "PosY=9", "Width=150", "Height=16",
        "Caption=夕焼けのうた",
        "FontFace=IPAPGothic",
        "FontSize=12",
        "FontColor=0x00FFFFFF",
        "Option=CAPTION",
        "",
        "[Close]",
        "CommandID=108",
        "Image=images\\close.bmp",
        "PosX=206", "PosY=8", "Width=20",
        "Option=COLORKEY,PUSHBUTTON",
        "Colorkey=0x00FF00FF",
        "TipHint=閉じる",
        "",
        "[Play]",
        "CommandID=100",
        "Image=images\\play.png",
        "PosX=14", "PosY=68", "Width=24", "Height=20",
        "TipHint=再生",
        "",
        "[Stop]",
        "CommandID=101",
        "Image=IMAGES\\Stop.png",
        "PosX=42", "PosY=68", "Width=24", "Height=20",
        "TipHint=停止",
        "",
        "; no TipHint: the converter uses the section name",
        "[ToAozora]",
        "CommandID=500",
        "Image=images\\toaozora.png",
        "PosX=202", "PosY=68", "Width=24", "Height=20",
    ])


# ---------------------------------------------------------------- main

def main():
    out = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT)
    img = os.path.join(out, "images")
    os.makedirs(img, exist_ok=True)
    files = {}

    window = draw_window()
    # transparent pixels carry fuchsia so that the colour-key reading of
    # this image (top-left pixel) keys out exactly the transparent area
    files["images/window.png"] = window.png_rgba(hidden=FUCHSIA)
    files["images/logo.png"] = logo_png(window)

    icons = transport_icons()
    for name, _ in BUTTONS:
        files["images/%s.png" % name] = transport_frame(icons[name], False).stacked(
            transport_frame(icons[name], True)).png_rgba()

    for kind, place in (("minimize", MINIMIZE), ("close", CLOSE)):
        img_c = titlebar_frame(kind, False).stacked(titlebar_frame(kind, True))
        ground = shifted_ground(window, place[0], place[1], 20, 16, frames=2)
        files["images/%s.bmp" % kind] = img_c.bmp_keyed(ground)

    files["images/topmost-on.png"] = topmost_image(True).png_rgba()
    files["images/topmost-off.png"] = topmost_image(False).png_rgba()
    files["images/nextface.png"] = nextface_image(True).png_rgba()
    files["images/toaozora.png"] = nextface_image(False).png_rgba()

    seek_ground = shifted_ground(window, SEEK[0], SEEK[1], SEEK[2], SEEK[3], frames=2)
    files["images/seek.png"] = seek_frames().png_rgb_over(seek_ground)
    files["images/pan.png"] = pan_frames().png_rgba()
    files["images/volume.png"] = volume_image().png_rgba()
    files["images/analyzer.bmp"] = analyzer_bmp()
    files["images/yuuyake.bmp"] = yuuyake_bmp()

    files["Aozora.ini"] = aozora_ini()
    files["Yuuyake.ini"] = yuuyake_ini()

    for rel, data in sorted(files.items()):
        path = os.path.join(out, *rel.split("/"))
        with open(path, "wb") as f:
            f.write(data)
        print("%7d  %s" % (len(data), os.path.relpath(path)))


if __name__ == "__main__":
    main()
