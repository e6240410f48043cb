#!/usr/bin/env python3
"""Writes the program's pictures: the window icon (XPM, 32 and 64 pixels), the desktop
icon (PNG, 48, 64 and 128 pixels), and the two button pictures (printer 18 x 16,
clipboard 13 x 13, drawn below as character maps).

The icon is a clock dial with a red cosine wave across its face and a hand pointing at
the crest of the wave: the clock time of the peak. It is drawn from its geometry with
4 x 4 samples per pixel; the XPM copies keep a pixel when at least half of it is covered
(XPM transparency is all or nothing), the PNG copies keep the coverage as alpha.

Run from any folder: python3 resources/make_pictures.py. Only the standard library is
used, so the files can be regenerated anywhere; the results are committed."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

PRINTER = [
    "....kkkkkkkkkk....",
    "....kwwwwwwwwk....",
    "....kwllllllwk....",
    "....kwwwwwwwwk....",
    "..kkkkkkkkkkkkkk..",
    ".kssssssssssssssk.",
    "kggggggggggggggggk",
    "kgggggggggggggGggk",
    "kggggggggggggggggk",
    "kddddddddddddddddk",
    "kggkkkkkkkkkkkkggk",
    "kggkwwwwwwwwwwkggk",
    "kkkkwllllllllwkkkk",
    "...kwwwwwwwwwwk...",
    "...kwllllllwwwk...",
    "...kkkkkkkkkkkk...",
]
PRINTER_COLOURS = {
    ".": None,
    "k": "#000000",
    "w": "#ffffff",
    "l": "#808080",
    "s": "#e0e0e0",
    "g": "#c0c0c0",
    "d": "#606060",
    "G": "#00c000",
}

CLIPBOARD = [
    "....kkkkk....",
    ".kkkkssskkkk.",
    "kbbkssssskbbk",
    "kbwkkkkkkkwbk",
    "kbwwwwwwwwwbk",
    "kbwllllllwwbk",
    "kbwwwwwwwwwbk",
    "kbwlllllllwbk",
    "kbwwwwwwwwwbk",
    "kbwlllllwwwbk",
    "kbwwwwwwwwwbk",
    "kbbbbbbbbbbbk",
    "kkkkkkkkkkkkk",
]
CLIPBOARD_COLOURS = {
    ".": None,
    "k": "#000000",
    "b": "#b07830",
    "s": "#c0c0c0",
    "w": "#ffffff",
    "l": "#808080",
}

RIM = (31, 58, 95)
FACE = (253, 250, 240)
TICK = (60, 60, 60)
HAND = (20, 20, 20)
WAVE = (220, 0, 0)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def icon_sample(x, y, n):
    """Colour of the icon at (x, y) in pixels, or None outside the dial."""
    c = n / 2
    r = math.hypot(x - c, y - c)
    outer = 0.47 * n
    if r > outer:
        return None
    colour = RIM if r > outer - 0.075 * n else FACE
    # Hour ticks, longer at 12, 3, 6 and 9.
    angle = math.atan2(y - c, x - c)
    hour = round(angle / (math.pi / 6))
    tick_angle = hour * math.pi / 6
    inner = 0.30 * n if hour % 3 == 0 else 0.34 * n
    if inner <= r <= outer - 0.075 * n:
        along = r * math.sin(abs(angle - tick_angle))
        if along <= 0.022 * n:
            colour = TICK
    # The wave: one period across the face, crest right of the centre.
    left, right = c - 0.30 * n, c + 0.30 * n
    crest_x, base, amplitude = c + 0.10 * n, c + 0.06 * n, 0.15 * n
    width = right - left
    thickness = 0.035 * n
    crest_y = base - amplitude
    # The hand, from the centre through the crest towards the dial.
    reach = 0.30 * n / math.hypot(crest_x - c, crest_y - c)
    tip_x, tip_y = c + reach * (crest_x - c), c + reach * (crest_y - c)
    if segment_distance(x, y, c, c, tip_x, tip_y) <= 0.028 * n:
        colour = HAND
    if left - thickness <= x <= right + thickness and abs(y - base) <= amplitude + thickness:
        best = min(
            math.hypot(x - wx, y - (base - amplitude * math.cos(2 * math.pi * (wx - crest_x) / width)))
            for wx in (left + width * k / 200 for k in range(201))
        )
        if best <= thickness:
            colour = WAVE
    if r <= 0.045 * n:
        colour = HAND
    return colour


def render_icon(n, samples=4):
    """Rows of (r, g, b, coverage) with coverage from 0 to 1."""
    rows = []
    for j in range(n):
        row = []
        for i in range(n):
            hits = []
            for sj in range(samples):
                for si in range(samples):
                    s = icon_sample(i + (si + 0.5) / samples, j + (sj + 0.5) / samples, n)
                    if s is not None:
                        hits.append(s)
            coverage = len(hits) / (samples * samples)
            if hits:
                rgb = tuple(round(sum(h[k] for h in hits) / len(hits)) for k in range(3))
            else:
                rgb = (0, 0, 0)
            row.append(rgb + (coverage,))
        rows.append(row)
    return rows


def xpm_text(name, pixels):
    """pixels: rows of '#rrggbb' strings or None (transparent)."""
    colours = sorted({p for row in pixels for p in row if p is not None})
    keys = [None] + colours
    alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    width = 1 if len(keys) <= len(alphabet) else 2

    def key(k):
        if width == 1:
            return alphabet[k]
        return alphabet[k // len(alphabet)] + alphabet[k % len(alphabet)]

    code = {c: key(k) for k, c in enumerate(keys)}
    h, w = len(pixels), len(pixels[0])
    lines = ["/* XPM */", f"static const char* const {name}[] = {{", f'"{w} {h} {len(keys)} {width}",']
    lines += [f'"{code[c]} c {"None" if c is None else c}",' for c in keys]
    lines += ['"' + "".join(code[p] for p in row) + '",' for row in pixels]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def png_bytes(rows):
    """rows: lists of (r, g, b, a) with a from 0 to 255."""
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def from_map(rows, colours):
    return [[colours[ch] for ch in row] for row in rows]


def write(name, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(HERE, name), mode) as f:
        f.write(data)


def main():
    assert all(len(r) == 18 for r in PRINTER) and len(PRINTER) == 16
    assert all(len(r) == 13 for r in CLIPBOARD) and len(CLIPBOARD) == 13
    write("printer.xpm", xpm_text("printer", from_map(PRINTER, PRINTER_COLOURS)))
    write("clipboard.xpm", xpm_text("clipboard", from_map(CLIPBOARD, CLIPBOARD_COLOURS)))
    for n in (32, 64):
        pixels = [
            [None if a < 0.5 else "#%02x%02x%02x" % (r // 16 * 17, g // 16 * 17, b // 16 * 17) for r, g, b, a in row]
            for row in render_icon(n)
        ]
        write(f"icon-{n}.xpm", xpm_text(f"icon_{n}", pixels))
    for n in (48, 64, 128):
        rows = [[(r, g, b, round(255 * a)) for r, g, b, a in row] for row in render_icon(n)]
        write(f"korvel-{n}.png", png_bytes(rows))


if __name__ == "__main__":
    main()
