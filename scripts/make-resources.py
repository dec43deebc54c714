#!/usr/bin/env python3
"""Draws the program's icons, cursors, bitmaps and key-click wave into resources/.

The pictures are drawn in code so they can be changed and made again:
    python3 scripts/make-resources.py
The output is checked in; the build does not run this script.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# The sixteen colours of the classic palette, by the letter that stands for them in the pictures.
PALETTE16 = {
    "k": (0, 0, 0), "r": (128, 0, 0), "G": (0, 128, 0), "o": (128, 128, 0),
    "n": (0, 0, 128), "m": (128, 0, 128), "t": (0, 128, 128), "s": (192, 192, 192),
    "d": (128, 128, 128), "R": (255, 0, 0), "l": (0, 255, 0), "y": (255, 255, 0),
    "b": (0, 0, 255), "M": (255, 0, 255), "c": (0, 255, 255), "w": (255, 255, 255),
}


def blank(w, h, c=" "):
    return [[c] * w for _ in range(h)]


def stamp(g, rows, dx=0, dy=0):
    """Draws a picture given as rows of characters into g at (dx, dy); blanks leave g as it is."""
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != " ":
                g[y + dy][x + dx] = c


def rect(g, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if 0 <= y < len(g) and 0 <= x < len(g[0]):
                g[y][x] = c


def bevel(g, x0, y0, x1, y1, face, light, dark):
    rect(g, x0, y0, x1, y1, face)
    rect(g, x0, y0, x1, y0, light)
    rect(g, x0, y0, x0, y1, light)
    rect(g, x0, y1, x1, y1, dark)
    rect(g, x1, y0, x1, y1, dark)


def calculator(variant):
    """The program's one picture: a small calculator face (teal body, yellow band over the display
    with its digits, keypad with the f and g keys). The window, the launcher and the about box show
    it; the drag icon "tarvikaaa" marks it with a red band and the digits the other way round."""
    g = blank(32, 32)
    body = "t"
    bevel(g, 2, 1, 29, 30, body, "s", "k")
    rect(g, 3, 29, 29, 29, "k")
    # display
    bevel(g, 5, 4, 26, 10, "s", "k", "w")
    digits = {"1": [".x", "xx", ".x", ".x", ".x"], "2": ["xx", "..x", ".x", "x.", "xxx"]}
    for i, ch in enumerate("12" if variant != "aaa" else "21"):
        pat = ["xxx", "..x", "xxx", "x..", "xxx"] if ch == "2" else [".x.", "xx.", ".x.", ".x.", "xxx"]
        for yy, row in enumerate(pat):
            for xx, p in enumerate(row):
                if p == "x":
                    g[5 + yy][18 + i * 4 + xx] = "k"
    # keys: four rows of five
    for row in range(4):
        for col in range(5):
            x0 = 5 + col * 4 + (1 if col > 2 else 0)
            y0 = 13 + row * 4
            face, light, dark = "s", "w", "k"
            if row == 3 and col == 0:
                face, light, dark = "o", "y", "k"
            if row == 3 and col == 1:
                face, light, dark = "n", "b", "k"
            if col == 4 and row >= 2:
                continue
            bevel(g, x0, y0, x0 + 2, y0 + 2, face, light, dark)
    # the tall ENTER key
    bevel(g, 22, 21, 24, 27, "s", "w", "k")
    if variant == "aaa":
        # the drag icon carries a red stripe along the display
        rect(g, 6, 10, 25, 10, "R")
    if variant != "aaa":
        rect(g, 3, 2, 28, 2, "y")
    return g


def to_mono(g):
    """The two-colour picture: light colours white, dark ones black, transparent kept."""
    out = blank(len(g[0]), len(g))
    for y, row in enumerate(g):
        for x, c in enumerate(row):
            if c == " ":
                continue
            r, gg, b = PALETTE16[c]
            out[y][x] = "w" if (r * 30 + gg * 59 + b * 11) / 100 >= 100 else "k"
    return out


def xpm(name, g, colours, hotspot=None):
    used = sorted({c for row in g for c in row})
    lines = ["/* XPM */", "static const char *const %s[] = {" % name.replace("-", "_")]
    header = '"%d %d %d 1' % (len(g[0]), len(g), len(used))
    if hotspot:
        header += " %d %d" % hotspot
    lines.append(header + '",')
    for c in used:
        colour = "None" if c == " " else "#%02X%02X%02X" % colours[c]
        lines.append('"%s c %s",' % (c, colour))
    for i, row in enumerate(g):
        lines.append('"%s"%s' % ("".join(row), "," if i + 1 < len(g) else ""))
    lines.append("};")
    return "\n".join(lines) + "\n"


def rgba(c, colours):
    return (0, 0, 0, 0) if c == " " else colours[c] + (255,)


def render(g, colours, size):
    """The picture at size x size pixels: each pixel the average of the picture's cells it covers
    (by area, alpha premultiplied), so every size shows the same picture as its SVG form."""
    n = len(g)

    def cover(i):
        # the cells under pixel i of one axis, with the length of each piece
        a, b = i * n / size, (i + 1) * n / size
        out, c = [], int(a)
        while c < b and c < n:
            out.append((c, min(b, c + 1) - max(a, c)))
            c += 1
        return out

    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc, area = [0.0, 0.0, 0.0, 0.0], 0.0
            for cy, wy in cover(y):
                for cx, wx in cover(x):
                    r, gg, b, a = rgba(g[cy][cx], colours)
                    w = wx * wy * a / 255.0
                    acc[0] += r * w
                    acc[1] += gg * w
                    acc[2] += b * w
                    acc[3] += w
                    area += wx * wy
            alpha = acc[3] / area
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(v / acc[3])) for v in acc[:3]) + (int(round(255 * alpha)),))
        rows.append(row)
    return rows


def svg(g, colours):
    """The picture as SVG: one rectangle per run of a colour along a row of cells."""
    n = len(g)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'shape-rendering="crispEdges">' % (n * 8, n * 8, n, n)]
    for y, row in enumerate(g):
        x = 0
        while x < n:
            c, start = row[x], x
            while x < n and row[x] == c:
                x += 1
            if c != " ":
                out.append('<rect x="%d" y="%d" width="%d" height="1" fill="#%02x%02x%02x"/>'
                           % ((start, y, x - start) + colours[c]))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def png(path, g, colours, size=None):
    pixels = render(g, colours, size or len(g))
    w, h = len(pixels[0]), len(pixels)
    raw = b""
    for row in pixels:
        raw += b"\x00" + b"".join(bytes(p) for p in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def hand_cursor():
    rows = [
        "      kk        ",
        "     kwwk       ",
        "     kwwk       ",
        "     kwwk       ",
        "     kwwkkk     ",
        "     kwwkwwkk   ",
        "     kwwkwwkwk  ",
        "  kk kwwwwwkwwk ",
        " kwwkkwwwwwwwwk ",
        " kwwwkwwwwwwwwk ",
        "  kwwwwwwwwwwwk ",
        "   kwwwwwwwwwwk ",
        "    kwwwwwwwwk  ",
        "    kwwwwwwwwk  ",
        "     kwwwwwwk   ",
        "     kkkkkkkk   ",
    ]
    g = blank(32, 32)
    stamp(g, rows)
    return g


def help_cursor():
    arrow = [
        "k          ",
        "kk         ",
        "kwk        ",
        "kwwk       ",
        "kwwwk      ",
        "kwwwwk     ",
        "kwwwwwk    ",
        "kwwwwwwk   ",
        "kwwwwwwwk  ",
        "kwwwwwkkkk ",
        "kwwkwwk    ",
        "kwk kwwk   ",
        "kk  kwwk   ",
        "k    kwwk  ",
        "     kwwk  ",
        "      kk   ",
    ]
    question = [
        " kkkkk ",
        "kwwwwwk",
        "kwkkkwk",
        " k  kwk",
        "   kwk ",
        "  kwk  ",
        "  kwk  ",
        "   k   ",
        "  kwk  ",
        "  kkk  ",
    ]
    g = blank(32, 32)
    stamp(g, arrow, dx=1)
    stamp(g, question, dx=13, dy=2)
    return g


FONT = {
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
}


def title_picture():
    w, h = 156, 74
    g = blank(w, h, "w")
    rect(g, 0, 0, w - 1, 0, "k")
    rect(g, 0, h - 1, w - 1, h - 1, "k")
    rect(g, 0, 0, 0, h - 1, "k")
    rect(g, w - 1, 0, w - 1, h - 1, "k")
    rect(g, 3, 3, w - 4, 3, "k")
    rect(g, 3, h - 4, w - 4, h - 4, "k")
    scale, word = 4, "TARVIK"
    width = len(word) * 5 * scale + (len(word) - 1) * scale
    x0, y0 = (w - width) // 2, 10
    for i, ch in enumerate(word):
        for yy, row in enumerate(FONT[ch]):
            for xx, bit in enumerate(row):
                if bit == "1":
                    x = x0 + i * 6 * scale + xx * scale
                    rect(g, x, y0 + yy * scale, x + scale - 1, y0 + yy * scale + scale - 1, "k")
    # a row of keys under the name
    for k in range(10):
        x = 12 + k * 13
        rect(g, x, 50, x + 9, 60, "k")
        rect(g, x + 1, 51, x + 8, 58, "w")
    return g


def dlgbk():
    g = blank(8, 8, "s")
    for y in range(0, 8, 2):
        for x in range(0, 8, 2):
            g[y][x] = "w"
    return g


def grate():
    return [["k" if (x + y) % 2 == 0 else "w" for x in range(8)] for y in range(8)]


def click_wave():
    """253 bytes of 8-bit mono PCM at 11025 Hz: a short, soft mechanical tick."""
    n = 253
    samples = bytearray()
    seed = 12345
    for i in range(n):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        noise = (seed / 0x7FFFFFFF) * 2 - 1
        t = i / 11025.0
        env = math.exp(-i / 28.0)
        v = 0.55 * env * math.sin(2 * math.pi * 2200 * t) + 0.25 * env * noise
        samples.append(max(0, min(255, int(round(128 + 127 * v)))))
    fmt = struct.pack("<HHIIHH", 1, 1, 11025, 11025, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", n) + bytes(samples)
    if n % 2:
        body += b"\x00"
    return b"RIFF" + struct.pack("<I", len(body)) + body


# The sizes of the hicolor icon theme the desktop asks for; the window takes them too.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    for sub in ("icons", "cursors", "bitmaps", "sounds"):
        os.makedirs(os.path.join(ROOT, sub), exist_ok=True)
    files = []

    def write(rel, text):
        with open(os.path.join(ROOT, rel), "w") as f:
            f.write(text)
        files.append(rel)

    for name, variant in (("tarvik", "main"), ("tarvikaaa", "aaa"), ("min", "min")):
        pic = calculator(variant)
        write("icons/%s.xpm" % name, xpm("minimisedIcon" if name == "min" else name, pic, PALETTE16))
        write("icons/%s-mono.xpm" % name, xpm(name + "-mono", to_mono(pic), PALETTE16))
    # The picture for the desktop: the hicolor theme's sizes and the scalable form.
    for size in ICON_SIZES:
        rel = "icons/hicolor/%dx%d/tarvik.png" % (size, size)
        os.makedirs(os.path.dirname(os.path.join(ROOT, rel)), exist_ok=True)
        png(os.path.join(ROOT, rel), calculator("main"), PALETTE16, size)
        files.append(rel)
    # (not in the program's resources: only the desktop takes the scalable form)
    with open(os.path.join(ROOT, "icons", "tarvik.svg"), "w") as f:
        f.write(svg(calculator("main"), PALETTE16))
    write("cursors/hand.xpm", xpm("handCursor", hand_cursor(), PALETTE16, hotspot=(6, 0)))
    write("cursors/help.xpm", xpm("help", help_cursor(), PALETTE16, hotspot=(1, 0)))
    write("bitmaps/dlgbk.xpm", xpm("dlgbk", dlgbk(), PALETTE16))
    write("bitmaps/grate.xpm", xpm("grate", grate(), PALETTE16))
    write("bitmaps/title.xpm", xpm("title", title_picture(), PALETTE16))
    with open(os.path.join(ROOT, "sounds", "button.wav"), "wb") as f:
        f.write(click_wave())
    files.append("sounds/button.wav")

    # Each resource also under its resource name, in :/res/.
    names = {"icons/tarvik.xpm": "TARVIK", "icons/tarvikaaa.xpm": "tarvikaaa", "icons/min.xpm": "Min",
             "cursors/hand.xpm": "HAND", "cursors/help.xpm": "HELP", "bitmaps/dlgbk.xpm": "dlgbk",
             "bitmaps/grate.xpm": "GRATE", "bitmaps/title.xpm": "title", "sounds/button.wav": "BUTTON"}
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    for rel in sorted(files):
        qrc.append("  <file>%s</file>" % rel)
    qrc += ["</qresource>", '<qresource prefix="/res">']
    for rel in sorted(names):
        qrc.append('  <file alias="%s">%s</file>' % (names[rel], rel))
    qrc += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(ROOT, "tarvik.qrc"), "w") as f:
        f.write("\n".join(qrc))


if __name__ == "__main__":
    main()
