#!/usr/bin/env python3
"""Generates ui/resources/Artwork.cpp: our own vector artwork as SVG path data (absolute M, L, C and Z,
points written "x,y", items separated by single blanks), for the plug-in and the settings program.

Filled shapes wind clockwise (y down) and their holes the other way, so the paths fill correctly with
the non-zero rule as well as even-odd.

Usage: python3 tools/content/gen_artwork.py [--check]
  --check  build and verify, compare with the committed file, write nothing.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_io import read_committed, write_atomically  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "ui", "resources", "Artwork.cpp")
K = 0.5522847498  # a quarter circle's control distance


def num(v):
    if v != 0.0 and abs(v) < 1e-9:
        return repr(v)  # keeps a tiny value in exponent notation
    text = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pt(p):
    return num(p[0]) + "," + num(p[1])


def area(points):
    return sum(points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
               for i in range(len(points))) / 2


def polygon(points, hole=False, close=True):
    """A closed polygon (or an open one, left for the filling to close), wound for a shape or a hole."""
    clockwise = area(points) > 0  # y grows downwards
    if clockwise == hole:
        points = [points[0]] + points[:0:-1]
    items = ["M", pt(points[0])]
    for p in points[1:]:
        items += ["L", pt(p)]
    if close:
        items.append("Z")
    return items


def circle(cx, cy, r, hole=False):
    """Four cubic quarters, clockwise (anticlockwise for a hole)."""
    s = -1 if hole else 1
    pts = [(cx + r, cy), (cx, cy + s * r), (cx - r, cy), (cx, cy - s * r)]
    items = ["M", pt(pts[0])]
    for i in range(4):
        a, b = pts[i], pts[(i + 1) % 4]
        ta = ((a[0] - cx) / r, (a[1] - cy) / r)
        da = (-ta[1] * s, ta[0] * s)  # tangent along the direction of travel
        tb = ((b[0] - cx) / r, (b[1] - cy) / r)
        db = (-tb[1] * s, tb[0] * s)
        c1 = (a[0] + K * r * da[0], a[1] + K * r * da[1])
        c2 = (b[0] - K * r * db[0], b[1] - K * r * db[1])
        items += ["C", pt(c1), pt(c2), pt(b)]
    items.append("Z")
    return items


def rounded_square(x, y, size, r, close):
    """Clockwise from the middle of the top edge. Without Z it stops at the top-left corner, short
    of where it began: the outline stays open, and the filling's closing line runs along the edge."""
    k = K * r
    items = ["M", pt((x + size / 2, y)), "L", pt((x + size - r, y)),
             "C", pt((x + size - r + k, y)), pt((x + size, y + r - k)), pt((x + size, y + r)),
             "L", pt((x + size, y + size - r)),
             "C", pt((x + size, y + size - r + k)), pt((x + size - r + k, y + size)), pt((x + size - r, y + size)),
             "L", pt((x + r, y + size)),
             "C", pt((x + r - k, y + size)), pt((x, y + size - r + k)), pt((x, y + size - r)),
             "L", pt((x, y + r)),
             "C", pt((x, y + r - k)), pt((x + r - k, y)), pt((x + r, y))]
    if close:
        items += ["L", pt((x + size / 2, y)), "Z"]
    return items


def transformed(shapes, fn):
    return [[fn(p) for p in s] for s in shapes]


# --- the logo ------------------------------------------------------------------------------------
def badge():
    return rounded_square(0.5, 0.3, 146.1, 16.8, close=False)


def mark():
    """A mosaic H: two columns of 2 x 12 tiles joined by a bar of 5 x 2 tiles, 58 tiles in all."""
    cols, rows = 9, 12
    pw, ph = 53.6 / cols, 82.4 / rows
    gap = 0.9
    cells = [(c, r) for r in range(rows) for c in (0, 1, 7, 8)] + [(c, r) for r in (5, 6) for c in range(2, 7)]
    items = []
    for c, r in sorted(cells, key=lambda t: (t[1], t[0])):
        x0, y0 = c * pw, r * ph
        x1 = (c + 1) * pw - (gap if c < cols - 1 else 0)
        y1 = (r + 1) * ph - (gap if r < rows - 1 else 0)
        items += polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
    return items, len(cells)


LETTERS = {
    "H": [(0, 0), (10, 0), (10, 31), (40, 31), (40, 0), (50, 0), (50, 72), (40, 72), (40, 41), (10, 41), (10, 72),
          (0, 72)],
    "A": [(20, 0), (30, 0), (50, 72), (40, 72), (25, 17), (10, 72), (0, 72)],
    "R": [(0, 0), (38, 0), (50, 12), (50, 30), (42, 40), (50, 72), (40, 72), (31, 44),
          (24, 44), (24, 32), (38, 32), (40, 29), (40, 14), (36, 10), (10, 10), (10, 72), (0, 72)],
    "V": [(0, 0), (10, 0), (25, 56), (40, 0), (50, 0), (30, 72), (20, 72)],
    "E": [(0, 0), (48, 0), (48, 10), (10, 10), (10, 31), (40, 31), (40, 41), (10, 41), (10, 62), (48, 62), (48, 72),
          (0, 72)],
    "X": [(0, 0), (11, 0), (25, 28), (39, 0), (50, 0), (31, 36), (50, 72), (39, 72), (25, 44), (11, 72), (0, 72),
          (19, 36)],
}


def banner():
    """HARVEX in straight strokes over two rules left open (the filling closes them)."""
    items = []
    advance = (352.4 - 50) / 5
    for i, letter in enumerate("HARVEX"):
        items += polygon([(x + i * advance, y) for x, y in LETTERS[letter]])
    for top in (84.0, 91.9):
        items += polygon([(0, top), (352.4, top), (352.4, top + 4), (0, top + 4)], close=False)
    return items


# --- icons ---------------------------------------------------------------------------------------
def guitar():
    """A guitar lying diagonally: body with its sound hole, neck, head and six pegs."""
    body = []
    # the body's outline: two lobes, as a polygon of many points around them
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 11 + 2.2 * math.cos(2 * a)
        body.append((r * math.cos(a) * 0.82, r * math.sin(a) + (3.5 if math.sin(a) > 0 else 0) * abs(math.sin(a))))
    body = [(x, y + 20) for x, y in body]
    neck = [(-1.8, -12), (1.8, -12), (1.8, 9), (-1.8, 9)]
    head = [(-3.2, -21), (3.2, -21), (2.6, -12), (-2.6, -12)]
    pegs = [[(sx * 3.2, y), (sx * 5.2, y), (sx * 5.2, y + 1.8), (sx * 3.2, y + 1.8)]
            for sx in (-1, 1) for y in (-20.2, -17.4, -14.6)]
    shapes = [body, neck, head] + pegs
    angle = math.radians(45)

    def rot(p):
        return (p[0] * math.cos(angle) - p[1] * math.sin(angle), p[0] * math.sin(angle) + p[1] * math.cos(angle))

    shapes = transformed(shapes, rot)
    hole_centre = rot((0, 18))
    xs = [p[0] for s in shapes for p in s]
    ys = [p[1] for s in shapes for p in s]
    sx, sy = 48 / (max(xs) - min(xs)), 48 / (max(ys) - min(ys))

    def fit(p):
        return ((p[0] - min(xs)) * sx, (p[1] - min(ys)) * sy)

    items = []
    for s in transformed(shapes, fit):
        items += polygon(s)
    hx, hy = fit(hole_centre)
    items += circle(hx, hy, 3.4 * sx, hole=True)
    return items, len(shapes) + 1


def piano():
    """Five white keys notched around three black ones, drawn upside down and turned back, so that
    the zeros come out as the tiny numbers of a rotation."""
    w, h, kw, bw, bh, gap = 48.0, 26.0, 48.0 / 5, 5.6, 15.0, 1.0
    blacks = [kw * 1 - bw / 2, kw * 2 - bw / 2, kw * 4 - bw / 2]  # after keys 1, 2 and 4
    shapes = []
    for k in range(5):
        x0, x1 = k * kw + (gap / 2 if k > 0 else 0), (k + 1) * kw - (gap / 2 if k < 4 else 0)
        left = [b for b in blacks if abs((b + bw) - k * kw - bw / 2) < 1e-6]
        right = [b for b in blacks if abs(b - ((k + 1) * kw - bw / 2)) < 1e-6]
        pts = []
        if left:
            lx = left[0] + bw + gap / 2
            pts += [(lx, 0)]
        else:
            pts += [(x0, 0)]
        if right:
            rx = right[0] - gap / 2
            pts += [(rx, 0), (rx, bh + gap / 2), (x1, bh + gap / 2)]
        else:
            pts += [(x1, 0)]
        pts += [(x1, h), (x0, h)]
        if left:
            pts += [(x0, bh + gap / 2), (lx, bh + gap / 2)]
        shapes.append(pts)
    for b in blacks:
        shapes.append([(b, 0), (b + bw, 0), (b + bw, bh), (b, bh)])
    a = math.pi

    def turn(p):  # half a turn about the middle, twice: back where it was, give or take a rounding
        x, y = p[0] - w / 2, p[1] - h / 2
        for _ in range(2):
            x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
        return (x + w / 2, y + h / 2)

    items = []
    for s in transformed(shapes, turn):
        items += polygon([(round(x, 3) if abs(x) > 1e-9 else x, round(y, 3) if abs(y) > 1e-9 else y) for x, y in s])
    return items, len(shapes)


def section_collapsed():
    """A ring with a triangle pointing right."""
    s = 40.7
    c, r = s / 2, s / 2
    items = circle(c, c, r) + circle(c, c, r - 3.5, hole=True)
    items += polygon([(c - 5.5, c - 8.5), (c + 8.5, c), (c - 5.5, c + 8.5)])
    return items


def section_expanded():
    """A disc with a triangle pointing down cut out of it."""
    s = 34.9
    c = s / 2
    return circle(c, c, c) + polygon([(c - 8, c - 4.5), (c + 8, c - 4.5), (c, c + 7.5)], hole=True)


# Strokes 10 wide on a grid 72 high, each letter its own width; holes listed after their letter.
WORD_LETTERS = {
    "Q": ([(10, 0), (40, 0), (50, 10), (50, 60), (47, 63), (54, 72), (42, 72), (40, 70), (38, 72), (10, 72), (0, 62),
           (0, 10)],
          [(14, 10), (36, 10), (40, 14), (40, 58), (36, 62), (14, 62), (10, 58), (10, 14)]),
    "U": ([(0, 0), (10, 0), (10, 62), (40, 62), (40, 0), (50, 0), (50, 72), (0, 72)], None),
    "I": ([(0, 0), (10, 0), (10, 72), (0, 72)], None),
    "N": ([(0, 0), (10, 0), (40, 52), (40, 0), (50, 0), (50, 72), (40, 72), (10, 20), (10, 72), (0, 72)], None),
    "D": ([(0, 0), (38, 0), (50, 12), (50, 60), (38, 72), (0, 72)],
          [(10, 10), (34, 10), (40, 16), (40, 56), (34, 62), (10, 62)]),
    "L": ([(0, 0), (10, 0), (10, 62), (46, 62), (46, 72), (0, 72)], None),
    "E": (LETTERS["E"], None),
    "W": ([(0, 0), (10, 0), (15, 50), (21, 20), (29, 20), (35, 50), (40, 0), (50, 0), (42, 72), (32, 72), (25, 38),
           (18, 72), (8, 72)], None),
    "O": ([(10, 0), (40, 0), (50, 10), (50, 62), (40, 72), (10, 72), (0, 62), (0, 10)],
          [(14, 10), (36, 10), (40, 14), (40, 58), (36, 62), (14, 62), (10, 58), (10, 14)]),
    "R": (LETTERS["R"], None),
    "K": ([(0, 0), (10, 0), (10, 30), (36, 0), (49, 0), (20, 34), (50, 72), (37, 72), (13, 41), (10, 44), (10, 72),
           (0, 72)], None),
    "S": ([(6, 0), (50, 0), (50, 10), (12, 10), (10, 12), (10, 29), (12, 31), (44, 31), (50, 37), (50, 66), (44, 72),
           (0, 72), (0, 62), (38, 62), (40, 60), (40, 43), (38, 41), (6, 41), (0, 35), (0, 6)], None),
}


def letter_width(letter):
    return max(x for x, _ in WORD_LETTERS[letter][0])


def word(text, x, y, height, width=None):
    """The letters of text from (x, y), height high; with a width, spaced out to fill it."""
    scale = height / 72.0
    widths = [letter_width(c) * scale for c in text]
    gap = 14 * scale if width is None else (width - sum(widths)) / (len(text) - 1)
    items = []
    for c, w in zip(text, widths):
        outline, hole = WORD_LETTERS[c]
        items += polygon([(x + px * scale, y + py * scale) for px, py in outline])
        if hole is not None:
            items += polygon([(x + px * scale, y + py * scale) for px, py in hole], hole=True)
        x += w + gap
    return items, x - gap


def publisher():
    """The publisher's mark: a badge with a Q cut out of it beside QUINDLE over a spaced-out WORKS."""
    items = rounded_square(0, 0, 28, 5, close=True)
    scale = 20 / 72.0
    for points, hole in ((WORD_LETTERS["Q"][0], True), (WORD_LETTERS["Q"][1], False)):
        items += polygon([(7 + px * scale, 4 + py * scale) for px, py in points], hole=hole)
    top, right = word("QUINDLE", 36, 1, 15)
    bottom, _ = word("WORKS", 36, 20, 8, right - 36)
    return items + top + bottom


def rect_items(x, y, w, h, hole=False):
    return polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], hole=hole)


def tour_panels():
    """The editor's parts at 1000 x 700 as the quick tour sketches them: header, keyboard panel,
    browser, scale list and builder."""
    items = []
    for x, y, w, h in ((8, 6, 986, 46), (8, 58, 986, 112), (8, 176, 986, 100), (8, 282, 986, 288),
                       (8, 576, 986, 118)):
        items += rect_items(x, y, w, h)
    return items


def tour_details():
    """What the parts hold, as light strokes: status boxes, piano keys, a row of tiles, the scale
    rows and the builder's slots."""
    items = []
    items += rect_items(126, 12, 384, 34) + rect_items(526, 12, 420, 34)
    for k in range(35):  # white keys
        items += rect_items(128 + 23.4 * k, 66, 21.4, 96)
    items += rect_items(126, 184, 96, 18) + rect_items(236, 184, 96, 18)
    for k in range(5):
        items += rect_items(126 + 92 * k, 216, 80, 52)
    for k in range(5):
        items += rect_items(126, 300 + 28 * k, 820, 20)
    for k in range(8):
        items += rect_items(126 + 92 * k, 624, 80, 62)
    return items


# --- output --------------------------------------------------------------------------------------
def outlines(items):
    return sum(1 for i in items if i == "M")


def closed(items):
    return sum(1 for i in items if i == "Z")


def extent(items):
    nums = [i for i in items if i not in ("M", "L", "C", "Z")]
    pts = [tuple(float(v) for v in n.split(",")) for n in nums]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)


def build():
    mark_items, _ = mark()
    guitar_items, _ = guitar()
    piano_items, _ = piano()
    art = [
        ("logoBadgePath", "the logo's background: a rounded square left open", badge(), 1, (146.1, 146.1)),
        ("logoMarkPath", "the logo's emblem: a mosaic H of 58 tiles", mark_items, 58, (53.6, 82.4)),
        ("logoBannerPath", "the wide part of the logo: HARVEX over two rules", banner(), 8, (352.4, 95.9)),
        ("guitarIconPath", "a guitar", guitar_items, 10, (48, 48)),
        ("pianoIconPath", "piano keys", piano_items, 8, (48, 26)),
        ("sectionCollapsedIconPath", "the mark of a collapsed section", section_collapsed(), 3, (40.7, 40.7)),
        ("sectionExpandedIconPath", "the mark of an expanded section", section_expanded(), 2, (34.9, 34.9)),
        ("publisherLogoPath", "the publisher's mark: a badge with a cut-out Q, QUINDLE over WORKS", publisher(), 18,
         (117.667, 28)),
        ("tourPanelsPath", "the quick tour's sketch of the editor: its five parts", tour_panels(), 5, (986, 688)),
        ("tourDetailsPath", "what the sketched parts hold: status boxes, keys, tiles, rows and slots", tour_details(),
         57, (820, 674)),
    ]
    for name, _, items, count, size in art:
        if outlines(items) != count:
            raise SystemExit("gen_artwork: %s has %d outlines, not %d" % (name, outlines(items), count))
        x, y, w, h = extent(items)
        if abs(w - size[0]) > 0.01 or abs(h - size[1]) > 0.01:
            raise SystemExit("gen_artwork: %s spans %.3f x %.3f, not %s x %s" % (name, w, h, size[0], size[1]))
    if closed(art[0][2]) != 0 or closed(art[2][2]) != 6:
        raise SystemExit("gen_artwork: the badge must stay open and the banner have six closed outlines")

    out = ["// Generated by tools/content/gen_artwork.py: edit the script, not this file.",
           '#include "ui/resources/Artwork.h"', "", "namespace harvex", "{", ""]
    for name, what, items, _, _ in art:
        text = " ".join(items)
        out.append("// %s" % what)
        out.append("const juce::String %s (" % name)
        for k in range(0, len(text), 100):
            out.append('    "%s"' % text[k:k + 100])
        out.append(");")
        out.append("")
    out.append("} // namespace harvex")
    return ("\n".join(out) + "\n").encode()


def main(argv):
    check_only = "--check" in argv[1:]
    data = build()
    if check_only:
        if read_committed(OUT) != data:
            print("gen_artwork: %s is not current; run python3 tools/content/gen_artwork.py" % OUT, file=sys.stderr)
            return 1
        return 0
    write_atomically(OUT, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
