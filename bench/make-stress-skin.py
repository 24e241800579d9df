#!/usr/bin/env python3
"""Writes the stress skin the preview and conversion benchmarks load.

A 1024x768 window with an alpha edge and 100 elements of 16 to 200 pixels a
side: 40 PNG images with alpha, 30 opaque PNG images and 30 BMP images on a
fuchsia key, about a third of them push buttons (two frames), among them the
seek, volume and pan bars and the analyzer; five of them carry a caption and
one is the playlist. With the window that fills the element table.
Every image is textured (a gradient with noise), so that encoding costs what
it costs for a real skin. Only the standard library is used, and the output
is the same bytes on every run.

Beside the skin, the folder "magick" holds what ImageMagick needs to do the
same composition: one argument file per state (Normal, Pressed, Inactive),
each a whole `convert` command line, one argument a line, and "main.args",
one command that writes all three pictures.

    python3 bench/make-stress-skin.py OUTPUT-FOLDER
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib

WIDTH, HEIGHT = 1024, 768
EDGE = 6          # width of the window's alpha edge
RADIUS = 48       # its rounded corners
FUCHSIA = (255, 0, 255)


class Rng:
    """xorshift32: the same numbers under every Python."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def range(self, lo, hi):
        """An integer in [lo, hi]."""
        return lo + self.next() % (hi - lo + 1)


_NOISE_RNG = Rng(7)
NOISE = bytes(_NOISE_RNG.next() & 31 for _ in range(65536))


# ---------------------------------------------------------------- file writers

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, colour_type, rows):
    """rows: bytes per row, RGB or RGBA. Rows use the "up" filter."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        out.append(2)
        out += bytes((a - b) & 255 for a, b in zip(row, prev))
        prev = row
    return b"".join([b"\x89PNG\r\n\x1a\n",
                     _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)),
                     _chunk(b"IDAT", zlib.compress(bytes(out), 6)),
                     _chunk(b"IEND", b"")])


def bmp_bytes(width, height, rows):
    """24-bit bottom-up BMP from RGB rows."""
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        bgr = bytearray(row)
        bgr[0::3], bgr[2::3] = row[2::3], row[0::3]
        data += bgr + bytes(stride - len(bgr))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


# ---------------------------------------------------------------- pictures

def textured_row(width, y, seed, base, tilt):
    """One RGB row: a colour drifting along both axes with noise on top."""
    r0, g0, b0 = base
    n = (y * 1021 + seed * 7919) & 0xFFFF
    out = bytearray(width * 3)
    shade = (y * tilt) >> 8
    for x in range(width):
        v = NOISE[(n + x * 31) & 0xFFFF] + shade + (x >> 3)
        out[3 * x] = (r0 + v) & 255
        out[3 * x + 1] = max(1, (g0 + v // 2) & 255)  # never the key's green 0
        out[3 * x + 2] = (b0 + (v >> 1)) & 255
    return out


def with_alpha(rgb, alphas):
    out = bytearray(len(alphas) * 4)
    out[0::4], out[1::4], out[2::4] = rgb[0::3], rgb[1::3], rgb[2::3]
    out[3::4] = bytes(alphas)
    return out


def ellipse_alpha(width, height, y, soft, inner):
    """Coverage of an ellipse filling the frame, with a soft edge of `soft`
    pixels and `inner` inside it."""
    cx, cy = width / 2, height / 2
    dy = (y + 0.5 - cy) / cy
    row = []
    for x in range(width):
        dx = (x + 0.5 - cx) / cx
        d = (1.0 - (dx * dx + dy * dy) ** 0.5) * min(cx, cy)  # about the pixels to the edge
        a = 0 if d <= 0 else inner if d >= soft else int(inner * d / soft)
        row.append(a)
    return row


def window_alpha(y):
    """The window: opaque, with rounded corners and a soft edge."""
    row = []
    for x in range(WIDTH):
        qx = max(RADIUS - x, x - (WIDTH - 1 - RADIUS), 0)
        qy = max(RADIUS - y, y - (HEIGHT - 1 - RADIUS), 0)
        d = RADIUS - (qx * qx + qy * qy) ** 0.5 if qx or qy else min(x, y, WIDTH - 1 - x, HEIGHT - 1 - y) + RADIUS
        d = min(d, x + 1, y + 1, WIDTH - x, HEIGHT - y)
        row.append(0 if d <= 0 else 255 if d >= EDGE else int(255 * d / EDGE))
    return row


def element_rows(width, height, frames, seed):
    rng = Rng(seed)
    rows = []
    for f in range(frames):
        base = (rng.range(0, 255), rng.range(0, 255), rng.range(0, 255))
        tilt = rng.range(16, 96)
        rows += [textured_row(width, y, seed + f, base, tilt) for y in range(height)]
    return rows


# ---------------------------------------------------------------- the skin

def elements():
    """(section, kind, file, x, y, width, frame height, frames, extra keys)."""
    rng = Rng(12345)
    kinds = ["alpha"] * 40 + ["opaque"] * 30 + ["keyed"] * 30
    # Shuffled so the kinds overlap each other in drawing order.
    for i in range(len(kinds) - 1, 0, -1):
        j = rng.range(0, i)
        kinds[i], kinds[j] = kinds[j], kinds[i]
    named = {0: ("Seek", 200, "alpha"), 1: ("Volume", 201, "opaque"), 2: ("Pan", 202, "keyed"),
             3: ("Analyzer", 203, "opaque")}
    buttons = list(range(100, 114)) + list(range(400, 408))
    out = []
    for i in range(100):
        section, command, kind = named.get(i, (f"Elem{i:03d}", None, kinds[i]))
        if i == PLAYLIST:
            section = "Playlist"
        if command is None and 4 <= i < 4 + len(buttons):
            command = buttons[i - 4]
        w, h = rng.range(16, 200), rng.range(16, 200)
        frames = 2 if rng.range(0, 2) == 0 else 1
        if section in ("Seek", "Volume", "Pan", "Analyzer"):
            frames = 1
        x = rng.range(EDGE + 4, WIDTH - EDGE - 4 - w)
        y = rng.range(EDGE + 4, HEIGHT - EDGE - 4 - h)
        ext = "bmp" if kind == "keyed" else "png"
        out.append((section, command, kind, f"{section.lower()}.{ext}", x, y, w, h, frames))
    return out


# The table holds the window and 100 elements, so the captions ride on five
# of the elements: (face, pixel size, colour, caption in code page 932, option).
CAPTIONS = {
    30: ("IPAPGothic", 18, "0x00F0F0F0", "ストレススキン Stress Skin".encode("cp932"), "BOLD"),
    31: ("IPAGothic", 16, "0x0040FFFF", b"12:34", ""),
    32: ("DejaVu Sans", 12, "0x00FFFFFF", b"320kbps", ""),
    33: ("DejaVu Sans", 12, "0x00FFFFFF", b"44kHz", "ACTIVEONLY"),
    34: ("IPAGothic", 14, "0x00C0FFC0", "再生中: 曲名".encode("cp932"), ""),
}

PLAYLIST = 40  # this element is also the playlist, cut out of the main image


def ini_text(items):
    lines = [b"; Stress skin for the benchmarks: written by bench/make-stress-skin.py", b"",
             b"[Window]", b"CommandID=1", b"Image=images\\window.png", b"Option=TRANSPARENT", b""]
    for n, (section, command, kind, name, x, y, w, h, frames) in enumerate(items):
        lines.append(f"[{section}]".encode())
        if command is not None:
            lines.append(f"CommandID={command}".encode())
        lines += [f"Image=images\\{name}".encode(), f"PosX={x}".encode(), f"PosY={y}".encode(),
                  f"Width={w}".encode(), f"Height={h}".encode()]
        options = []
        if kind == "keyed":
            options.append("COLORKEY")
            lines.append(b"Colorkey=0x00FF00FF")
        if section == "Volume":
            options.append("VERTICAL")
        if n in CAPTIONS:
            face, size, colour, caption, option = CAPTIONS[n]
            options += ["CAPTION"] + ([option] if option else [])
            lines += [b"Caption=" + caption, f"FontFace={face}".encode(), f"FontSize={size}".encode(),
                      f"FontColor={colour}".encode()]
        if n == PLAYLIST:
            lines += [b"Category=playlist", b"TextColor=0x00FFFFFF", b"BackColor1=0x00302010",
                      b"BackColor2=0x00403020", b"FontFace=IPAGothic", b"FontSize=12"]
        if options:
            lines.append(("Option=" + ",".join(options)).encode())
        lines.append(b"")
    return b"\r\n".join(lines)


def write_images(folder, items):
    rows = [textured_row(WIDTH, y, 1, (40, 70, 110), 40) for y in range(HEIGHT)]
    rgba = [with_alpha(r, window_alpha(y)) for y, r in enumerate(rows)]
    with open(os.path.join(folder, "window.png"), "wb") as f:
        f.write(png_bytes(WIDTH, HEIGHT, 6, rgba))
    for n, (section, command, kind, name, x, y, w, h, frames) in enumerate(items):
        rows = element_rows(w, h, frames, 100 + n)
        path = os.path.join(folder, name)
        if kind == "opaque":
            data = png_bytes(w, h * frames, 2, rows)
        elif kind == "alpha":
            # Every fourth one is glass: half transparent inside.
            inner = 128 if n % 4 == 0 else 255
            alphas = [ellipse_alpha(w, h, yy % h, 3, inner) for yy in range(h * frames)]
            data = png_bytes(w, h * frames, 6, [with_alpha(r, a) for r, a in zip(rows, alphas)])
        else:
            keyed = []
            for yy, r in enumerate(rows):
                alpha = ellipse_alpha(w, h, yy % h, 1, 255)
                for xx, a in enumerate(alpha):
                    if a < 128:
                        r[3 * xx:3 * xx + 3] = bytes(FUCHSIA)
                keyed.append(r)
            data = bmp_bytes(w, h * frames, keyed)
        with open(path, "wb") as f:
            f.write(data)


# ---------------------------------------------------------------- ImageMagick

def font_file(face):
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}", face], capture_output=True, text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def shown(section, command, option, state):
    """The preview's state rules for the stress skin's names: bars and the
    analyzer are not drawn, the switch halves show in their states."""
    if command in (200, 201, 202, 203):
        return False
    if command in (400, 402, 404, 406) and state == "pressed":
        return False
    if command in (401, 403, 405, 407) and state != "pressed":
        return False
    if "ACTIVEONLY" in option.split(",") and state == "inactive":
        return False
    return True


def state_chain(folder, items, state):
    """The arguments that compose one state onto the window image."""
    images = os.path.join(folder, "images")
    args = [os.path.join(images, "window.png")]
    for section, command, kind, name, x, y, w, h, frames in items:
        if not shown(section, command, "", state):
            continue
        top = h if state == "pressed" and frames == 2 else 0
        args += ["(", os.path.join(images, name), "-crop", f"{w}x{h}+0+{top}", "+repage"]
        if kind == "keyed":
            args += ["-transparent", "#FF00FF"]
        args += [")", "-geometry", f"+{x}+{y}", "-composite"]
    for n, (face, size, colour, caption, option) in CAPTIONS.items():
        section, command, kind, name, x, y, w, h, frames = items[n]
        if not shown(section, command, option, state):
            continue
        rgb = int(colour, 16)
        fill = f"#{rgb & 255:02X}{(rgb >> 8) & 255:02X}{(rgb >> 16) & 255:02X}"
        # -annotate places the baseline; the caption's cell starts one ascent above it.
        args += ["-font", font_file(face), "-pointsize", str(size), "-fill", fill,
                 "-annotate", f"+{x}+{y + size}", caption.decode("cp932")]
    # The window's transparent area in fuchsia.
    args += ["-background", "#FF00FF", "-alpha", "remove", "-alpha", "off"]
    return args


def write_magick(folder, items):
    out = os.path.join(folder, "magick")
    os.makedirs(out, exist_ok=True)
    png = ["-quality", "65", "-define", "png:color-type=2"]
    chains = {s: state_chain(folder, items, s) for s in ("normal", "pressed", "inactive")}
    for state, chain in chains.items():
        with open(os.path.join(out, state + ".args"), "w", encoding="utf-8") as f:
            f.write("\n".join(chain + png + [os.path.join(out, state + ".png")]) + "\n")
    # One command for the three: each state in parentheses, written as a
    # numbered sequence.
    args = []
    for chain in chains.values():
        args += ["("] + chain + [")"]
    with open(os.path.join(out, "main.args"), "w", encoding="utf-8") as f:
        f.write("\n".join(args + png + ["+adjoin", os.path.join(out, "main-%d.png")]) + "\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "images"))
    items = elements()
    write_images(os.path.join(folder, "images"), items)
    with open(os.path.join(folder, "Stress.ini"), "wb") as f:
        f.write(ini_text(items))
    write_magick(folder, items)


if __name__ == "__main__":
    main()
