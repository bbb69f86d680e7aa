"""Coins, the goal trophy, the on-screen controls and the banners that start a level."""

import math

import palette as P
from draw import part, flat, box, rounded, oval, stroke, poly, ring, star, lettering, translate, vgradient
from pixel import Canvas, bayer, shade


# -- coins -------------------------------------------------------------------------------------

def _coin_face(cv, cx, cy, rx, ry, emblem="slot", shine=None):
    pts = oval(cx - 0.5, cy - 0.5, rx, ry)
    part(cv, pts, P.GOLD_1, P.GOLD_2, P.GOLD_0, light_width=1, dark_width=2 if rx > 3 else 1)
    if rx >= 5:
        inner = oval(cx - 0.5, cy - 0.5, rx - 3, ry - 3)
        rim = set(inner)
        for (x, y) in inner:
            # an embossed inner ring: dark on the lit side, light on the shaded side
            if (x - 1, y) not in rim or (x, y - 1) not in rim:
                cv.set(x, y, P.GOLD_0)
            elif (x + 1, y) not in rim or (x, y + 1) not in rim:
                cv.set(x, y, P.GOLD_2)
        if emblem == "slot":
            w = max(1, int(round(rx / 4)))
            flat(cv, box(cx - w // 2, cy - 4, cx - w // 2 + w, cy + 4), P.GOLD_2)
            flat(cv, box(cx - w // 2 + w, cy - 3, cx - w // 2 + w + 1, cy + 5), P.GOLD_0)
        elif emblem == "star":
            s = star(cx, cy, 5.5, 2.4)
            shade(cv, s, P.CREAM, P.WHITE, P.GOLD_1)
    elif rx >= 2:
        flat(cv, box(cx, cy - ry + 2, cx + 1, cy + ry - 1), P.GOLD_2)
    if shine:
        sx, sy = shine
        cv.set(sx, sy, P.WHITE)
        cv.set(sx + 1, sy, P.CREAM)
        cv.set(sx, sy + 1, P.CREAM)


def moneda():
    """Nine faces of the coin: turning from full face to edge-on (0-4), full faces with the
    glint in different places (5-7), and the star coin (8)."""
    frames = []
    widths = [9, 7.5, 5.5, 3.2, 1.6]
    for w in widths:
        cv = Canvas(24, 24)
        _coin_face(cv, 12, 12, w, 9, shine=(int(12 - w * 0.5), 6))
        frames.append(cv)
    for (sx, sy) in ((7, 6), (15, 5), (6, 14)):
        cv = Canvas(24, 24)
        _coin_face(cv, 12, 12, 9, 9, shine=(sx, sy))
        frames.append(cv)
    cv = Canvas(24, 24)
    _coin_face(cv, 12, 12, 9.5, 9.5, emblem="star", shine=(6, 7))
    frames.append(cv)
    return frames


def coin_bit():
    """A small gold chip spinning as it flies."""
    frames = []
    for w in (3, 2, 1, 2):
        cv = Canvas(8, 8)
        pts = poly([(4 - w, 4), (4, 1), (4 + w, 4), (4, 7)]) if w > 1 else box(3, 1, 5, 7)
        part(cv, pts, P.GOLD_1, P.GOLD_2, P.GOLD_0)
        cv.set(3, 3, P.CREAM)
        frames.append(cv)
    return frames


# -- the goal --------------------------------------------------------------------------------

def trophy(cv, ox, oy, scale=1):
    """The golden cup on its plinth, drawn with its top-left at (ox, oy), 40 x 56."""
    def S(v):
        return v * scale
    cup = [(x, y) for (x, y) in oval(ox + S(20) - 0.5, oy + S(10), S(14), S(16)) if y <= oy + S(12) + S(12)]
    cup = [(x, y) for (x, y) in cup if y >= oy + S(6)]
    # handles first, behind the bowl
    for side in (-1, 1):
        hx = ox + S(20) + side * S(14)
        part(cv, ring(hx, oy + S(14), S(6), S(3.2)), P.GOLD_1, P.GOLD_2, P.GOLD_0)
    part(cv, cup, P.GOLD_1, P.GOLD_2, P.GOLD_0, light_width=2, dark_width=2)
    # the lip of the cup
    part(cv, box(ox + S(5), oy + S(4), ox + S(36), oy + S(8)), P.GOLD_2, P.CREAM, P.GOLD_1)
    # stem and foot
    part(cv, box(ox + S(17), oy + S(25), ox + S(24), oy + S(34)), P.GOLD_1, P.GOLD_2, P.GOLD_0)
    part(cv, rounded(ox + S(10), oy + S(33), ox + S(31), oy + S(38), S(2)), P.GOLD_1, P.GOLD_2, P.GOLD_0)
    # plinth with a red plate
    part(cv, box(ox + S(6), oy + S(38), ox + S(35), oy + S(54)), P.BROWN_1, P.BROWN_2, P.BROWN_0, 2, 2)
    part(cv, box(ox + S(11), oy + S(42), ox + S(30), oy + S(49)), P.RED_1, P.RED_2, P.RED_0)
    # a star pressed into the bowl
    shade(cv, star(ox + S(20), oy + S(16), S(5.5), S(2.3)), P.CREAM, P.WHITE, P.GOLD_1)
    # glints
    for (x, y) in ((9, 10), (10, 9), (9, 12)):
        cv.set(ox + S(x), oy + S(y), P.WHITE)


def oni():
    """The last level's goal: a trophy in a pulsing halo with glints turning around it."""
    frames = []
    for f in range(4):
        cv = Canvas(48, 64)
        # halo: rings of see-through light that breathe in and out
        r = 21 + (0, 1, 2, 1)[f]
        for (x, y) in oval(23.5, 25.5, r, r):
            d = min(1.0, math.hypot(x - 24, y - 26) / r)
            a = int(110 * (1 - d) ** 0.8)
            if a > 0 and bayer(x, y) < 0.25 + 0.75 * (1 - d):
                cv.set(x, y, (*P.GOLD_2, a))
        body = Canvas(48, 64)
        trophy(body, 4, 8)
        cv.blit(body, 0, 0)
        # glints orbiting the cup
        for k in range(3):
            a = (f / 4.0 + k / 3.0) * 2 * math.pi
            x = int(round(24 + 21 * math.cos(a)))
            y = int(round(24 + 12 * math.sin(a)))
            size = 2 if (k + f) % 2 == 0 else 1
            for d in range(-size, size + 1):
                cv.set(x + d, y, P.CREAM)
                cv.set(x, y + d, P.CREAM)
            cv.set(x, y, P.WHITE)
        frames.append(cv)
    return frames


# -- on-screen controls ------------------------------------------------------------------------

GLASS = 0.6


def _glass_disc(cv, cx, cy, r):
    """The see-through round pad every touch button sits on."""
    for (x, y) in oval(cx - 0.5, cy - 0.5, r, r):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d > r - 2:
            cv.set(x, y, (*P.WHITE, 200))
        elif d > r - 3.5:
            cv.set(x, y, (*P.INK, 220))
        else:
            cv.set(x, y, (*P.BLUE_0, int(255 * GLASS)))
    # a soft highlight across the upper left of the glass
    for (x, y) in oval(cx - r * 0.35 - 0.5, cy - r * 0.45 - 0.5, r * 0.45, r * 0.22):
        cv.set(x, y, (*P.SKY, 70))


def _icon(cv, pts):
    """A white glyph with an ink ring, laid on a pad."""
    layer = Canvas(cv.w, cv.h)
    shade(layer, pts, P.WHITE, None, P.STEEL_3, 1, 2)
    layer.outline(P.INK, diagonal=True)
    cv.blit(layer, 0, 0)


def arrow_button(direction):
    cv = Canvas(80, 80)
    _glass_disc(cv, 40, 40, 37)
    if direction == "left":
        pts = poly([(18, 40), (40, 18), (40, 31), (61, 31), (61, 49), (40, 49), (40, 62)])
    elif direction == "right":
        pts = poly([(62, 40), (40, 18), (40, 31), (19, 31), (19, 49), (40, 49), (40, 62)])
    else:
        # two stacked chevrons: jump, and jump again
        pts = []
        for dy in (0, 17):
            pts += poly([(40, 14 + dy), (62, 36 + dy), (62, 46 + dy), (40, 24 + dy), (18, 46 + dy), (18, 36 + dy)])
    _icon(cv, pts)
    return cv


def sound_button():
    frames = []
    for on in (True, False):
        cv = Canvas(48, 48)
        pad = rounded(2, 2, 46, 46, 9)
        layer = Canvas(48, 48)
        for (x, y) in pad:
            layer.set(x, y, (*P.BLUE_0, int(255 * GLASS)))
        for (x, y) in pad:
            if (x - 1, y) not in set(pad) or (x + 1, y) not in set(pad) or (x, y - 1) not in set(pad) or (x, y + 1) not in set(pad):
                layer.set(x, y, (*P.WHITE, 200))
        cv.blit(layer, 0, 0)
        speaker = box(9, 18, 16, 30) + poly([(15, 18), (25, 9), (25, 39), (15, 30)])
        _icon(cv, speaker)
        if on:
            for (r, w) in ((7, 2), (13, 2)):
                arc = [(x, y) for (x, y) in ring(25, 24, r + w, r) if x > 27 and abs(y - 24) < r + 1]
                _icon(cv, arc)
        else:
            cross = set()
            for d in range(-6, 7):
                for t in range(-1, 2):
                    cross.add((35 + d + t, 24 + d))
                    cross.add((35 + d + t, 24 - d))
            layer = Canvas(48, 48)
            for p in cross:
                layer.set(p[0], p[1], P.RED_2)
            layer.outline(P.INK, diagonal=True)
            cv.blit(layer, 0, 0)
        frames.append(cv)
    return frames


# -- banners -----------------------------------------------------------------------------------

def _ribbon(cv, x0, y0, x1, y1, base, light, dark):
    """A banner ribbon with folded-back tails that end in a notch."""
    h = y1 - y0
    tail = 34
    for side in (-1, 1):
        if side < 0:
            tx0, tx1 = x0 - tail + 8, x0 + 10
            notch = tx0 + 12
            pts = poly([(tx0, y0 + 12), (tx1, y0 + 12), (tx1, y1 + 12), (tx0, y1 + 12), (notch, y0 + 12 + h / 2)])
        else:
            tx0, tx1 = x1 - 10, x1 + tail - 8
            notch = tx1 - 12
            pts = poly([(tx0, y0 + 12), (tx1, y0 + 12), (notch, y0 + 12 + h / 2), (tx1, y1 + 12), (tx0, y1 + 12)])
        part(cv, pts, dark, base, P.RED_0 if base == P.RED_2 else dark)
        # the fold where the tail tucks behind the band
        fold = poly([(x0 if side < 0 else x1 - 10, y1), (x0 + 10 if side < 0 else x1, y1),
                     (x0 + 10 if side < 0 else x1 - 10, y1 + 12)])
        part(cv, fold, P.INK, None, None)
    band = box(x0, y0, x1, y1)
    part(cv, band, base, light, dark, light_width=3, dark_width=3)
    # stitching along the band's edges
    for x in range(x0 + 6, x1 - 6):
        if x % 6 < 3:
            cv.set(x, y0 + 5, light)
            cv.set(x, y1 - 6, dark)


def banner(word, ribbon, scale, fills):
    cv = Canvas(420, 120)
    _ribbon(cv, 44, 26, 376, 92, *ribbon)
    lettering(cv, word, 210, 58, scale, fills, shadow=4, thickness=3, highlight=P.CREAM)
    return cv


def ready():
    return banner("READY?", (P.RED_2, P.ORANGE, P.RED_1), 8, [P.GOLD_2, P.GOLD_1, P.ORANGE])


def go():
    return banner("GO!", (P.GREEN_1, P.GREEN_2, P.GREEN_0), 12, [P.GOLD_2, P.GOLD_2, P.GOLD_1, P.ORANGE])


def paused():
    """What a desktop shows over the frozen game while its window is away."""
    return banner("PAUSED", (P.BLUE_1, P.BLUE_2, P.BLUE_0), 7, [P.WHITE, P.SKY, P.CYAN])


# -- level sign --------------------------------------------------------------------------------

def _board(cv, x0, y0, x1, y1):
    """A wooden signboard: planks, an iron frame, nails in the corners."""
    part(cv, rounded(x0, y0, x1, y1, 8), P.STEEL_1, P.STEEL_2, P.STEEL_0, 2, 2)
    inner = rounded(x0 + 6, y0 + 6, x1 - 6, y1 - 6, 4)
    shade(cv, inner, P.BROWN_2, P.SAND, P.BROWN_1, 2, 2)
    iy = y0 + 6
    for k in range(1, 4):
        y = iy + (y1 - y0 - 12) * k // 4
        for x in range(x0 + 8, x1 - 8):
            cv.set(x, y, P.BROWN_1)
            cv.set(x, y + 1, P.SAND if x % 9 else P.BROWN_2)
    for (nx, ny) in ((x0 + 11, y0 + 11), (x1 - 12, y0 + 11), (x0 + 11, y1 - 12), (x1 - 12, y1 - 12)):
        flat(cv, oval(nx - 0.5, ny - 0.5, 2.5, 2.5), P.STEEL_3)
        cv.set(nx - 1, ny - 1, P.WHITE)
        cv.set(nx + 1, ny + 1, P.STEEL_1)


def cartel_level():
    """46 signs, frame k reading LEVEL k+1. Drawn at half size and shown at twice that on the
    map: one frame of the 46 is ever on screen, and the whole strip is loaded for it."""
    base = Canvas(180, 80)
    # the ropes it hangs from
    for x in (35, 145):
        part(base, stroke(x, 0, x, 12, 2), P.SAND, P.SAND_LIGHT, P.BROWN_2)
    _board(base, 7, 7, 173, 76)
    lettering(base, "LEVEL", 90, 21, 2, [P.CREAM, P.SAND_LIGHT], shadow=1, thickness=1)
    frames = []
    for k in range(46):
        cv = base.copy()
        lettering(cv, str(k + 1), 90, 52, 4, [P.GOLD_2, P.GOLD_1, P.ORANGE], shadow=2, thickness=2,
                  highlight=P.CREAM)
        frames.append(cv)
    return frames
