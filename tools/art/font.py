"""font1: the letters of glyphs.py drawn at 2x, white on clear so the engine can tint them."""

import glyphs
from pixel import Canvas

SCALE = 2
LINE_HEIGHT = 20          # 9 design rows at 2x plus a pixel of air above and below
TOP = 1                   # that pixel above
CELL_W = 14               # atlas cell: widest glyph (10 px) plus room so neighbours never bleed
CELL_H = 22
PER_ROW = 16
WHITE = (255, 255, 255, 255)


def build():
    """Returns (picture, manifest) for printable ASCII 32..126."""
    chars = [chr(c) for c in range(32, 127)]
    rows = (len(chars) + PER_ROW - 1) // PER_ROW
    img = Canvas(CELL_W * PER_ROW, CELL_H * rows)
    table = {}
    for i, ch in enumerate(chars):
        cx = (i % PER_ROW) * CELL_W + 2
        cy = (i // PER_ROW) * CELL_H + 2
        adv = glyphs.advance(ch) * SCALE
        if ch == " ":
            table[ch] = [0, 0, 0, 0, 0, 0, adv]
            continue
        grid = glyphs.rows(ch)
        inked = [y for y, r in enumerate(grid) if "#" in r]
        top, bottom = min(inked), max(inked) + 1
        w = glyphs.width(ch) * SCALE
        h = (bottom - top) * SCALE
        for y in range(top, bottom):
            for x, v in enumerate(grid[y]):
                if v == "#":
                    img.rect(cx + x * SCALE, cy + (y - top) * SCALE,
                             cx + (x + 1) * SCALE, cy + (y - top + 1) * SCALE, WHITE)
        table[ch] = [cx, cy, w, h, 0, TOP + top * SCALE, adv]
    manifest = {"image": "font1.png", "line_height": LINE_HEIGHT, "glyphs": table}
    return img, manifest


def draw_text(cv, x, y, s, color, scale=SCALE):
    """Writes a line in the font's own shapes straight onto a picture (for text baked into art)."""
    for (px, py) in glyphs.text_points(s):
        cv.rect(x + px * scale, y + py * scale, x + (px + 1) * scale, y + (py + 1) * scale, color)


def text_size(s, scale=SCALE):
    return glyphs.text_width(s) * scale, 7 * scale
