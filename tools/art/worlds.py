"""The worlds: six groups of levels, each with its own backdrop, its own dressing of the terrain
tiles and its own decorations. The meadow is the look the game started with (spr_fondo and the
plain terrain sprites); every other world draws its variants here.

A world's terrain sprites keep the meadow's frame sizes, frame meanings and collision boxes, so
that a level plays the same whatever it wears:
  solidos  0 covered top, 1 fill, 2 cover wrapping the left side, 3 the right, 4 both (a
           one-block pillar), 5 cracked fill, 6 fill with a foot where a wall meets a floor,
           7 a bare capstone (under lava)
  roca     0 whole, 1 about to give way
  jumpthru 0 left end, 1 middle, 2 right end
"""

import json
import math
import os
import random

import backgrounds as B
import palette as P
import tiles
from draw import part, flat, box, rounded, oval, stroke, poly, ring, star, translate
from pixel import CLEAR, Canvas, bayer, shade

T = 32
W, H = 910, 512

# The order the levels meet them, with their first level. A world's name is the suffix of its
# sprites (spr_fondo_granja, spr_solidos_granja, ...); the meadow uses the plain names.
WORLDS = [
    ("pradera", 1, "Meadow"),
    ("granja", 9, "Barnyard"),
    ("desierto", 17, "Desert"),
    ("cementerio", 26, "Graveyard"),
    ("prehistoria", 33, "Prehistoric lands"),
    ("fabrica", 40, "Factory"),
]


# -- terrain ----------------------------------------------------------------------------------------

def _ring(cv, c):
    for i in range(T):
        for (x, y) in ((i, 0), (i, T - 1), (0, i), (T - 1, i)):
            cv.set(x, y, c)


def _soil(cv, seed, cracks=False, foot=False):
    """Barnyard: packed brown earth with pebbles and straw."""
    shade(cv, box(0, 0, T, T), P.BROWN_1, P.BROWN_2, P.BROWN_0, 2, 2)
    rng = random.Random(seed)
    for _ in range(7):
        x, y = rng.randint(4, T - 6), rng.randint(4, T - 6)
        flat(cv, box(x, y, x + 3, y + 2), P.BROWN_2)
        cv.set(x, y, P.SAND)
        cv.set(x + 2, y + 1, P.BROWN_0)
    for _ in range(5):
        x, y = rng.randint(3, T - 7), rng.randint(3, T - 4)
        cv.line(x, y, x + 3, y - 1, P.GOLD_1)
    if cracks:
        for (x0, y0, x1, y1) in ((20, 3, 16, 10), (16, 10, 19, 15), (7, 19, 11, 25)):
            cv.line(x0, y0, x1, y1, P.BROWN_0)
    if foot:
        for x in range(2, T - 2):
            h = int(2 + 1.5 * math.sin(x * 1.1) + math.sin(x * 0.41 + 2))
            for y in range(T - 2 - max(0, h), T - 2):
                cv.set(x, y, P.GREEN_1 if bayer(x, y) < 0.55 else P.GREEN_2)
    _ring(cv, P.BROWN_0)


def _sandstone(cv, seed, cracks=False, foot=False):
    """Desert: pale sandstone laid in strata, sun-bleached."""
    shade(cv, box(0, 0, T, T), P.SAND, P.SAND_LIGHT, P.GOLD_0, 2, 2)
    for y in (9, 20):
        for x in range(2, T - 2):
            cv.set(x, y + (1 if (x // 6) % 2 else 0), P.BROWN_2)
            cv.set(x, y + 1 + (1 if (x // 6) % 2 else 0), P.SAND_LIGHT)
    rng = random.Random(seed)
    for _ in range(10):
        x, y = rng.randint(3, T - 4), rng.randint(3, T - 4)
        cv.set(x, y, P.GOLD_0 if rng.random() < 0.7 else P.BROWN_2)
    if cracks:
        for (x0, y0, x1, y1) in ((23, 2, 20, 9), (20, 9, 22, 14), (6, 22, 10, 27)):
            cv.line(x0, y0, x1, y1, P.BROWN_2)
    if foot:
        for x in range(2, T - 2):
            h = int(3 + 1.5 * math.sin(x * 0.5) + math.sin(x * 0.23 + 1))
            for y in range(T - 2 - max(0, h), T - 2):
                cv.set(x, y, P.SAND_LIGHT if bayer(x, y) < 0.5 else P.CREAM)
    _ring(cv, P.BROWN_1)


def _basalt(cv, seed, cracks=False, foot=False):
    """Prehistoric lands: dark volcanic stone in rough columns, with glowing seams."""
    shade(cv, box(0, 0, T, T), P.STEEL_1, P.STEEL_2, P.STEEL_0, 2, 2)
    for x in (11, 22):
        for y in range(2, T - 2):
            cv.set(x + (1 if (y // 5) % 2 else 0), y, P.STEEL_0)
    rng = random.Random(seed)
    for _ in range(8):
        x, y = rng.randint(3, T - 4), rng.randint(3, T - 4)
        cv.set(x, y, P.STEEL_2 if rng.random() < 0.6 else P.PURPLE_0)
    if cracks:
        for (x0, y0, x1, y1) in ((18, 3, 15, 10), (15, 10, 18, 16), (6, 20, 9, 27)):
            cv.line(x0, y0, x1, y1, P.RED_1)
            cv.set(x1, y1, P.ORANGE)
    if foot:
        for x in range(2, T - 2):
            h = int(2 + 2 * math.sin(x * 0.8) + math.sin(x * 0.31 + 2))
            for y in range(T - 2 - max(0, h), T - 2):
                cv.set(x, y, P.GREEN_0 if bayer(x, y) < 0.6 else P.GREEN_1)
    _ring(cv, P.INK)


def _graves(cv, seed, cracks=False, foot=False):
    """Graveyard: old grey-violet bricks, mortar gone dark."""
    shade(cv, box(0, 0, T, T), P.STEEL_2, P.STEEL_3, P.STEEL_1, 2, 2)
    for y in (10, 21):
        flat(cv, box(2, y, T - 2, y + 1), P.PURPLE_0)
    for (x, y0, y1) in ((16, 2, 10), (8, 11, 21), (24, 11, 21), (16, 22, T - 2)):
        flat(cv, box(x, y0, x + 1, y1), P.PURPLE_0)
    rng = random.Random(seed)
    for _ in range(8):
        x, y = rng.randint(3, T - 4), rng.randint(3, T - 4)
        cv.set(x, y, P.STEEL_1 if rng.random() < 0.6 else P.GREEN_0)
    if cracks:
        for (x0, y0, x1, y1) in ((21, 3, 18, 9), (18, 9, 20, 15), (5, 23, 9, 28)):
            cv.line(x0, y0, x1, y1, P.PURPLE_0)
    if foot:
        for x in range(2, T - 2):
            h = int(2 + 1.5 * math.sin(x * 1.3) + math.sin(x * 0.5 + 1))
            for y in range(T - 2 - max(0, h), T - 2):
                cv.set(x, y, P.GREEN_0 if bayer(x, y) < 0.5 else P.PURPLE_0)
    _ring(cv, P.PURPLE_0)


def _plates(cv, seed, cracks=False, foot=False):
    """Factory: riveted steel plates."""
    shade(cv, box(0, 0, T, T), P.STEEL_2, P.STEEL_3, P.STEEL_1, 2, 2)
    flat(cv, box(2, 15, T - 2, 16), P.STEEL_1)
    flat(cv, box(2, 16, T - 2, 17), P.STEEL_3)
    for (x, y) in ((5, 5), (26, 5), (5, 11), (26, 11), (5, 21), (26, 21), (5, 27), (26, 27)):
        cv.set(x, y, P.STEEL_4)
        cv.set(x + 1, y + 1, P.STEEL_0)
    rng = random.Random(seed)
    for _ in range(4):
        x, y = rng.randint(8, T - 10), rng.randint(4, T - 5)
        cv.line(x, y, x + rng.randint(2, 5), y, P.STEEL_1)
    if cracks:
        # a dent with a rust bloom
        for (x, y) in oval(17.5, 23.5, 4, 2.5):
            cv.set(x, y, P.BROWN_1 if bayer(x, y) < 0.5 else P.BROWN_2)
        cv.line(14, 22, 21, 25, P.STEEL_0)
    if foot:
        for x in range(2, T - 2):
            if (x // 3) % 2 == 0:
                for y in range(T - 6, T - 2):
                    cv.set(x, y, P.BROWN_1 if bayer(x, y) < 0.6 else P.BROWN_0)
    _ring(cv, P.STEEL_0)


def _cover_shape(top, left, right, depth_fn, side=4):
    cover = set()
    if top:
        for x in range(T):
            for y in range(0, depth_fn(x)):
                cover.add((x, y))
    for (on, xs) in ((left, lambda y, d: range(d)), (right, lambda y, d: range(T - d, T))):
        if not on:
            continue
        for y in range(T):
            d = side + (1 if (y // 3) % 2 else 0) if y < 18 else (side - 1 if y < 21 else 0)
            for x in xs(y, d):
                cover.add((x, y))
    return cover


def _cover(cv, cover, base, light, lip, under, ink=P.INK, top=True, left=False, right=False, speck=None):
    for (x, y) in cover:
        cv.set(x, y, base)
        if speck and (x * 7 + y * 3) % 11 == 0:
            cv.set(x, y, speck)
    for (x, y) in cover:
        if (x, y + 1) not in cover and y + 1 < T:
            cv.set(x, y, lip)
            if under is not None:
                cv.set(x, y + 1, under)
    if top:
        for x in range(T):
            cv.set(x, 1, light)
            if x % 4 == 1:
                cv.set(x, 2, light)
            cv.set(x, 0, ink)
    if left:
        for y in range(1, 18):
            cv.set(1, y, light)
        for y in range(0, 21):
            cv.set(0, y, ink)
    if right:
        for y in range(0, 21):
            cv.set(T - 1, y, ink)


def _stripes(cv, top, left, right):
    """The factory's cover: a hazard-striped edge plate."""
    cover = _cover_shape(top, left, right, lambda x: 6, side=5)
    for (x, y) in cover:
        cv.set(x, y, P.GOLD_1 if ((x + y) // 4) % 2 == 0 else P.INK)
    for (x, y) in cover:
        if (x, y + 1) not in cover and y + 1 < T:
            cv.set(x, y + 1, P.STEEL_0)
    if top:
        for x in range(T):
            cv.set(x, 0, P.INK)
            if ((x + 1) // 4) % 2 == 0:
                cv.set(x, 1, P.GOLD_2)


# Each world: how its blocks are filled, and how their covered tops look.
def _grass_cover(base, light, lip, under, speck=None, amp=1.5):
    def draw(cv, top, left, right):
        def depth(x):
            return 7 + int(round(amp * math.sin(x * 2 * math.pi / 8) + math.sin(x * 2 * math.pi / 16 + 0.7)))
        cover = _cover_shape(top, left, right, depth)
        _cover(cv, cover, base, light, lip, under, top=top, left=left, right=right, speck=speck)
    return draw


def _sand_cover(cv, top, left, right):
    def depth(x):
        return 5 + int(round(2 * math.sin(x * 2 * math.pi / 32 + 1) + 0.6 * math.sin(x * 2 * math.pi / 8)))
    cover = _cover_shape(top, left, right, depth, side=3)
    _cover(cv, cover, P.CREAM, P.WHITE, P.SAND_LIGHT, P.GOLD_0, ink=P.BROWN_1, top=top, left=left, right=right)


STYLES = {
    "granja": (_soil, _grass_cover(P.GREEN_2, P.GREEN_3, P.GREEN_1, P.BROWN_0, speck=P.GOLD_2)),
    "desierto": (_sandstone, _sand_cover),
    "prehistoria": (_basalt, _grass_cover(P.GREEN_1, P.GREEN_2, P.GREEN_0, P.INK, amp=2.5)),
    "cementerio": (_graves, _grass_cover(P.GREEN_0, P.GREEN_1, P.PURPLE_0, P.INK, speck=P.BROWN_1)),
    "fabrica": (_plates, _stripes),
}


def solidos(world):
    fill, cover = STYLES[world]
    variants = [dict(top=True), {}, dict(top=True, left=True), dict(top=True, right=True),
                dict(top=True, left=True, right=True), dict(cracks=True), dict(foot=True), dict(cap=True)]
    frames = []
    for i, v in enumerate(variants):
        cv = Canvas(T, T)
        fill(cv, 300 + i, cracks=v.get("cracks", False), foot=v.get("foot", False))
        if "top" in v:
            cover(cv, v.get("top", False), v.get("left", False), v.get("right", False))
        if v.get("cap"):
            top_light = cv.get(4, 4)
            flat(cv, box(1, 1, T - 1, 6), top_light)
            flat(cv, box(1, 6, T - 1, 7), cv.get(T - 2, T - 2))
            flat(cv, box(0, 0, T, 1), P.INK)
        frames.append(cv)
    return frames


# Terrain colour swaps: the meadow's rocks and planks, tinted to belong to each world.
_ROCK = {
    "granja": {P.STEEL_1: P.BROWN_1, P.STEEL_2: P.BROWN_2, P.STEEL_3: P.SAND, P.STEEL_4: P.SAND_LIGHT},
    "desierto": {P.STEEL_1: P.RED_0, P.STEEL_2: P.BROWN_1, P.STEEL_3: P.BROWN_2, P.STEEL_4: P.SAND},
    "prehistoria": {P.STEEL_1: P.PURPLE_0, P.STEEL_2: P.PURPLE_1, P.STEEL_3: P.PINK, P.STEEL_4: P.CREAM},
    "cementerio": {P.STEEL_1: P.GREEN_0, P.STEEL_2: P.GREEN_1, P.STEEL_3: P.GREEN_2, P.STEEL_4: P.GREEN_3},
    "fabrica": {P.STEEL_1: P.RED_0, P.STEEL_2: P.RED_1, P.STEEL_3: P.RED_2, P.STEEL_4: P.ORANGE},
}
_PLANK = {
    "granja": {P.BROWN_2: P.GOLD_1, P.SAND: P.GOLD_2, P.BROWN_1: P.GOLD_0},
    "desierto": {P.BROWN_2: P.SAND_LIGHT, P.SAND: P.CREAM, P.BROWN_1: P.SAND, P.BROWN_0: P.BROWN_2},
    "prehistoria": {P.BROWN_2: P.SAND_LIGHT, P.SAND: P.CREAM, P.BROWN_1: P.SAND, P.BROWN_0: P.BROWN_2,
                    P.STEEL_2: P.GREEN_1, P.STEEL_3: P.GREEN_2, P.STEEL_1: P.GREEN_0},
    "cementerio": {P.BROWN_2: P.BROWN_1, P.SAND: P.BROWN_2, P.BROWN_1: P.BROWN_0, P.BROWN_0: P.INK},
    "fabrica": {P.BROWN_2: P.STEEL_2, P.SAND: P.STEEL_3, P.BROWN_1: P.STEEL_1, P.BROWN_0: P.STEEL_0,
                P.STEEL_2: P.GOLD_1, P.STEEL_3: P.GOLD_2, P.STEEL_1: P.GOLD_0},
}


def roca(world):
    frames = []
    for f in tiles.roca():
        f = f.copy()
        f.recolor(_ROCK[world])
        frames.append(f)
    return frames


def jumpthru(world):
    frames = []
    for f in tiles.jumpthru():
        f = f.copy()
        f.recolor(_PLANK[world])
        if world == "fabrica":
            # a grating: light shows through the boards
            for x in range(3, T - 3, 4):
                for y in (3, 4, 5):
                    if f.get(x, y)[3]:
                        f.set(x, y, P.STEEL_0)
        frames.append(f)
    return frames


# -- backdrops ---------------------------------------------------------------------------------------
# Pale and low in contrast, with no ink, like the meadow's: the things the player must watch are
# outlined in ink and stand in front.

def _sun(cv, cx, cy, r, core, rim, halo):
    for y in range(cy - 2 * r, cy + 2 * r):
        for x in range(cx - 2 * r, cx + 2 * r):
            d = math.hypot(x - cx, y - cy)
            if d < r:
                cv.set(x, y, core)
            elif d < r + 4 and bayer(x, y) < 0.5:
                cv.set(x, y, rim)
            elif d < 2 * r and bayer(x, y) < 0.2 * (2 * r - d) / r:
                cv.set(x, y, halo)


def _silhouette(cv, pts, c, c2=None, mix=0.0):
    from pixel import polygon_points
    for (x, y) in polygon_points(pts):
        if cv.inside(x, y):
            cv.set(x, y, c2 if c2 is not None and bayer(x, y) < mix else c)


def granja():
    """A farm under a morning sky: ploughed fields, a red barn, a silo and a windmill far off."""
    cv = Canvas(W, H)
    B._bands(cv, [P.BLUE_2, P.CYAN, P.SKY, P.CREAM, P.CREAM], 0, 360)
    B._bands(cv, [P.CREAM, P.SAND_LIGHT], 360, H)
    rng = random.Random(9)
    _sun(cv, 760, 90, 28, P.CREAM, P.GOLD_2, P.SKY)
    for (cx, cy, sz) in ((200, 80, 18), (470, 120, 14), (620, 50, 12), (90, 170, 12)):
        B._cloud(cv, cx, cy, sz, P.WHITE, P.SKY, rng)
    far = B._ridge(51, 320, 40, 3)
    B._fill_below(cv, far, P.SKY, P.GREEN_3, 0.3, top_c=P.WHITE)
    # the barn, the silo and the windmill on the far hill
    bx, by = 560, int(far[560]) + 6
    _silhouette(cv, [(bx, by), (bx, by - 46), (bx + 34, by - 70), (bx + 68, by - 46), (bx + 68, by)], P.PINK,
                P.SKY, 0.3)
    for (x0, x1) in ((bx + 26, bx + 42),):
        for y in range(by - 30, by):
            for x in range(x0, x1):
                cv.set(x, y, P.SKY if (x + y) % 7 else P.WHITE)
    sx = bx + 84
    for y in range(by - 84, by):
        for x in range(sx, sx + 22):
            cv.set(x, y, P.STEEL_4 if bayer(x, y) < 0.7 else P.SKY)
    for (x, y) in oval(sx + 10.5, by - 84, 11, 8):
        if y <= by - 84:
            cv.set(x, y, P.STEEL_4)
    mx = 230
    my = int(far[mx]) + 4
    _silhouette(cv, [(mx - 8, my), (mx - 4, my - 60), (mx + 4, my - 60), (mx + 8, my)], P.STEEL_4, P.SKY, 0.25)
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        ex, ey = mx + 36 * math.cos(a), my - 60 + 36 * math.sin(a)
        for (x, y) in stroke(mx, my - 60, int(ex), int(ey), 3):
            cv.set(x, y, P.STEEL_4)
    # fields in stripes
    mid = B._ridge(63, 400, 18, 2)
    for x in range(W):
        top = int(mid[x])
        for y in range(max(0, top), H):
            band = ((y - top) // 6 + x // 90) % 2
            c = P.GREEN_3 if band else P.SAND_LIGHT
            if bayer(x, y) < 0.25:
                c = P.CREAM
            cv.px[y * W + x] = (*c, 255)
    # a fence along the near field
    near = B._ridge(71, 456, 10, 2)
    B._fill_below(cv, near, P.GREEN_3, P.CREAM, 0.3, top_c=P.CREAM)
    for x in range(0, W, 28):
        top = int(near[x])
        for y in range(top - 22, top):
            for dx in range(3):
                cv.set(x + dx, y, P.SAND_LIGHT if dx else P.SAND)
    for x in range(W):
        top = int(near[x])
        for y in (top - 18, top - 10):
            cv.set(x, y, P.SAND_LIGHT)
    return cv


def desierto():
    """A hot desert: a white sun, pyramids in the haze, dunes in bands."""
    cv = Canvas(W, H)
    B._bands(cv, [P.SKY, P.CREAM, P.CREAM, P.SAND_LIGHT], 0, 380)
    B._bands(cv, [P.SAND_LIGHT, P.SAND], 380, H)
    _sun(cv, 180, 110, 34, P.WHITE, P.CREAM, P.SKY)
    far = B._ridge(81, 330, 22, 3)
    # pyramids standing on the far dunes
    for (px, size) in ((520, 120), (660, 80), (380, 60)):
        base = int(far[px]) + 8
        _silhouette(cv, [(px - size, base), (px, base - size * 0.8), (px + size, base)], P.SAND, P.SAND_LIGHT, 0.5)
        _silhouette(cv, [(px, base - size * 0.8), (px + size, base), (px + size * 0.35, base)], P.SAND, P.BROWN_2, 0.25)
    B._fill_below(cv, far, P.SAND_LIGHT, P.CREAM, 0.4, top_c=P.CREAM)
    mid = B._ridge(87, 410, 26, 3)
    B._fill_below(cv, mid, P.SAND, P.SAND_LIGHT, 0.5, top_c=P.SAND_LIGHT)
    # palms at an oasis
    rng = random.Random(5)
    for px in (760, 800, 830):
        base = int(mid[px])
        h = rng.randint(40, 60)
        lean = rng.choice((-1, 1))
        for y in range(base - h, base):
            t = (base - y) / h
            x = px + int(lean * 8 * t * t)
            for dx in (0, 1, 2):
                cv.set(x + dx, y, P.BROWN_2 if (y // 3) % 2 else P.SAND)
        tx, ty = px + lean * 8, base - h
        for k in range(7):
            a = math.pi + k * math.pi / 6
            for r in range(4, 24):
                xx = tx + int(r * math.cos(a))
                yy = ty + int(r * math.sin(a) * 0.5 + (r * r) / 60.0)
                cv.set(xx, yy, P.GREEN_2 if r < 18 else P.GREEN_3)
                cv.set(xx, yy + 1, P.GREEN_2)
    near = B._ridge(93, 468, 16, 2)
    B._fill_below(cv, near, P.SAND, P.BROWN_2, 0.2, top_c=P.SAND_LIGHT)
    return cv


def prehistoria():
    """Prehistoric lands: a hazy volcano breathing smoke over a jungle of tree ferns."""
    cv = Canvas(W, H)
    B._bands(cv, [P.CYAN, P.SKY, P.CREAM, P.SAND_LIGHT], 0, 370)
    B._bands(cv, [P.SAND_LIGHT, P.CREAM], 370, H)
    rng = random.Random(17)
    _sun(cv, 720, 110, 26, P.CREAM, P.GOLD_2, P.SKY)
    # the volcano, far and hazy, its crater glowing
    vx, vbase, vtop = 300, 390, 160
    def flank(y):
        t = (y - vtop) / float(vbase - vtop)
        return 34 + 250 * t ** 1.6
    for y in range(vtop, vbase):
        half = flank(y)
        for x in range(int(vx - half), int(vx + half)):
            lit = x < vx - half * 0.2
            c = P.STEEL_3 if bayer(x, y) < (0.55 if lit else 0.8) else P.SKY
            cv.set(x, y, c)
    for y in range(vtop, vtop + 70):
        w = 6 - (y - vtop) // 14
        x0 = vx - 4 + int(5 * math.sin(y * 0.15))
        for x in range(x0 - w, x0 + w):
            if bayer(x, y) < 0.7:
                cv.set(x, y, P.ORANGE if y < vtop + 40 else P.PINK)
    for x in range(vx - 34, vx + 34):
        cv.set(x, vtop, P.GOLD_2)
        if bayer(x, vtop + 1) < 0.6:
            cv.set(x, vtop + 1, P.ORANGE)
    for k in range(10):
        cx = vx + k * 22 + rng.randint(-8, 8)
        cy = vtop - 16 - k * 14
        r = 14 + k * 4
        for (x, y) in oval(cx, cy, r * 1.2, r * 0.7):
            if cv.inside(x, y) and bayer(x, y) < 0.55 - k * 0.03:
                cv.set(x, y, P.WHITE if y < cy else P.STEEL_4)
    # pterosaurs gliding
    for (px, py) in ((560, 90), (610, 128), (140, 120)):
        for d in range(-11, 12):
            cv.set(px + d, py - abs(d) // 3 + (2 if abs(d) < 3 else 0), P.STEEL_2)
        cv.set(px + 1, py + 3, P.STEEL_2)
    mid = B._ridge(101, 400, 22, 3)
    B._fill_below(cv, mid, P.GREEN_3, P.SKY, 0.35, top_c=P.CREAM)
    # tree ferns: a bare trunk and a crown of drooping fronds
    for k in range(9):
        fx = 40 + k * 100 + rng.randint(-30, 30)
        base = int(mid[min(max(fx, 0), W - 1)]) + 20
        h = rng.randint(60, 100)
        for y in range(base - h, base):
            for dx in (0, 1, 2):
                cv.set(fx + dx, y, P.GREEN_2 if (y // 4) % 2 else P.GREEN_3)
        for j in range(9):
            a = math.pi + j * math.pi / 8
            for r in range(3, 30):
                xx = fx + 1 + int(r * math.cos(a))
                yy = base - h + int(r * math.sin(a) * 0.6 + (r * r) / 45.0)
                cv.set(xx, yy, P.GREEN_2)
                if r % 4 == 0:
                    cv.set(xx, yy + 2, P.GREEN_2)
    near = B._ridge(107, 462, 14, 2)
    B._fill_below(cv, near, P.GREEN_2, P.GREEN_3, 0.4, top_c=P.GREEN_3)
    return cv


def cementerio():
    """A graveyard by night: a big moon, a chapel on the hill, crosses and crooked trees, mist."""
    cv = Canvas(W, H)
    B._bands(cv, [P.BLUE_0, P.PURPLE_0, P.PURPLE_0, P.BLUE_1, P.PURPLE_1], 0, 400)
    B._bands(cv, [P.PURPLE_1, P.PURPLE_0], 400, H)
    rng = random.Random(31)
    for _ in range(220):
        x, y = rng.randint(0, W - 1), int(rng.random() ** 1.7 * 330)
        cv.set(x, y, rng.choice((P.STEEL_3, P.SKY, P.STEEL_2)))
    mx, my, mr = 170, 120, 56
    for y in range(my - mr - 40, my + mr + 40):
        for x in range(mx - mr - 40, mx + mr + 40):
            d = math.hypot(x - mx, y - my)
            if d <= mr:
                c = P.CREAM if math.hypot(x - mx + 14, y - my + 14) < mr else P.SAND_LIGHT
                if math.hypot(x - mx - 16, y - my - 10) < 10 or math.hypot(x - mx + 20, y - my - 22) < 7:
                    c = P.SAND_LIGHT
                cv.set(x, y, c)
            elif d < mr + 40 and bayer(x, y) < 0.3 * (1 - (d - mr) / 40):
                cv.set(x, y, P.PURPLE_1)
    far = B._ridge(113, 350, 40, 3)
    B._fill_below(cv, far, P.PURPLE_0, P.BLUE_0, 0.3)
    # the chapel on the hill
    cx = 640
    base = int(far[cx]) + 4
    for y in range(base - 50, base):
        for x in range(cx - 30, cx + 30):
            cv.set(x, y, P.BLUE_0)
    _silhouette(cv, [(cx - 36, base - 50), (cx, base - 78), (cx + 36, base - 50)], P.BLUE_0)
    for y in range(base - 118, base - 70):
        for x in range(cx - 8, cx + 8):
            cv.set(x, y, P.BLUE_0)
    _silhouette(cv, [(cx - 10, base - 118), (cx, base - 140), (cx + 10, base - 118)], P.BLUE_0)
    for y in range(base - 40, base - 24):
        for x in range(cx - 4, cx + 4):
            cv.set(x, y, P.GOLD_1 if bayer(x, y) < 0.7 else P.GOLD_2)
    mid = B._ridge(127, 420, 18, 3)
    # crosses and stones on the near hill
    for k in range(16):
        gx = rng.randint(10, W - 10)
        top = int(mid[gx])
        if rng.random() < 0.5:
            for y in range(top - 18, top):
                cv.set(gx, y, P.BLUE_0)
                cv.set(gx + 1, y, P.BLUE_0)
            for x in range(gx - 5, gx + 7):
                cv.set(x, top - 13, P.BLUE_0)
        else:
            for (x, y) in oval(gx, top - 6, 6, 9):
                if y <= top:
                    cv.set(x, y, P.BLUE_0)
    # crooked trees
    for tx in (80, 430, 860):
        top = int(mid[min(tx, W - 1)])
        for y in range(top - 80, top):
            x = tx + int(4 * math.sin(y * 0.08))
            for dx in range(-2, 3):
                cv.set(x + dx, y, P.BLUE_0)
        for k in range(5):
            a = -math.pi / 2 + (k - 2) * 0.5
            x0, y0 = tx, top - 60 - k * 4
            for r in range(0, 30):
                cv.set(x0 + int(r * math.cos(a) + 4 * math.sin(r * 0.3)), y0 + int(r * math.sin(a)), P.BLUE_0)
    B._fill_below(cv, mid, P.BLUE_0, P.PURPLE_0, 0.3)
    # mist lying in the hollows
    for y in range(380, 470):
        for x in range(W):
            f = 0.25 * (1 + math.sin(x * 0.012 + y * 0.05)) * (1 - abs(y - 430) / 50.0)
            if f > 0 and bayer(x, y) < f:
                cv.set(x, y, P.PURPLE_1)
    near = B._ridge(131, 470, 10, 2)
    B._fill_below(cv, near, P.PURPLE_0, P.BLUE_0, 0.5, top_c=P.PURPLE_1)
    return cv


def fabrica():
    """A factory floor under a smoky sky: smokestacks, pipes and a great gear in the haze."""
    cv = Canvas(W, H)
    B._bands(cv, [P.STEEL_2, P.STEEL_3, P.SAND_LIGHT, P.SAND], 0, 380)
    B._bands(cv, [P.SAND, P.STEEL_3], 380, H)
    rng = random.Random(41)
    # smoke drifting right
    for k in range(30):
        cx, cy = rng.randint(0, W), rng.randint(20, 200)
        r = rng.randint(14, 34)
        for (x, y) in oval(cx, cy, r * 1.6, r * 0.6):
            if cv.inside(x, y) and bayer(x, y) < 0.35:
                cv.set(x, y, P.STEEL_4)
    # the great gear
    gx, gy, gr = 250, 250, 110
    for y in range(gy - gr - 20, gy + gr + 20):
        for x in range(gx - gr - 20, gx + gr + 20):
            d = math.hypot(x - gx, y - gy)
            a = math.atan2(y - gy, x - gx)
            tooth = (math.cos(a * 14) > 0.3)
            if (d < gr or (tooth and d < gr + 16)) and d > 36:
                if not (gr * 0.45 < d < gr * 0.7 and math.cos(a * 5) > 0.2):
                    cv.set(x, y, P.STEEL_3 if bayer(x, y) < 0.7 else P.STEEL_4)
    # smokestacks and halls
    base = 380
    for (sx, sh, sw) in ((560, 250, 30), (620, 200, 26), (820, 280, 34)):
        for y in range(base - sh, base):
            for x in range(sx, sx + sw):
                cv.set(x, y, P.STEEL_2 if bayer(x, y) < 0.8 else P.STEEL_3)
        for y in range(base - sh + 10, base - sh + 18):
            for x in range(sx, sx + sw):
                cv.set(x, y, P.RED_2 if (x // 4) % 2 else P.STEEL_4)
        for k in range(6):
            for (x, y) in oval(sx + sw // 2 + k * 12, base - sh - 10 - k * 12, 10 + k * 3, 7 + k * 2):
                if cv.inside(x, y) and bayer(x, y) < 0.45:
                    cv.set(x, y, P.STEEL_4)
    for (hx, hw, hh) in ((430, 120, 80), (700, 110, 110), (0, 140, 60)):
        for y in range(base - hh, base):
            for x in range(hx, hx + hw):
                cv.set(x, y, P.STEEL_2)
        for x in range(hx, hx + hw):
            t = (x - hx) % 30
            cv.set(x, base - hh - (t if t < 15 else 30 - t), P.STEEL_2)
            for y in range(base - hh - (t if t < 15 else 30 - t), base - hh):
                cv.set(x, y, P.STEEL_2)
        for wx in range(hx + 8, hx + hw - 8, 14):
            for y in range(base - hh + 14, base - hh + 30):
                for x in range(wx, wx + 6):
                    cv.set(x, y, P.GOLD_2 if bayer(x, y) < 0.6 else P.SAND_LIGHT)
    # pipes crossing low
    for (py, c) in ((392, P.STEEL_3), (412, P.STEEL_2)):
        for y in range(py, py + 8):
            for x in range(W):
                cv.set(x, y, c if y not in (py, py + 7) else P.STEEL_1)
        for x in range(20, W, 120):
            for y in range(py - 2, py + 10):
                for dx in range(6):
                    cv.set(x + dx, y, P.STEEL_1)
    for y in range(base, H):
        for x in range(W):
            if cv.get(x, y)[:3] not in (P.STEEL_3, P.STEEL_2, P.STEEL_1):
                cv.set(x, y, P.STEEL_3 if bayer(x, y) < 0.5 else P.STEEL_2)
    return cv


BACKDROPS = {
    "granja": granja,
    "desierto": desierto,
    "prehistoria": prehistoria,
    "cementerio": cementerio,
    "fabrica": fabrica,
}


# -- decorations ---------------------------------------------------------------------------------------
# Things that stand about a level and do nothing: plants, signs, lamps. They are rimmed in a dark
# tone of their own colour instead of ink, so that the eye reads them as scenery and never as
# something to stand on or to flee. Each stands on the middle of its bottom edge.

def _deco(w, h):
    return Canvas(w, h)


def _p(cv, pts, base, light, dark, rim):
    part(cv, pts, base, light, dark, ink=rim)


def flores():
    cv = _deco(32, 24)
    for (x0, x1) in ((6, 10), (14, 12), (22, 24)):
        for (x, y) in stroke(x0, 23, x1, 12, 1):
            cv.set(x, y, P.GREEN_1)
    for (cx, cy, c, l) in ((10, 10, P.PINK, P.CREAM), (12, 8, P.GOLD_2, P.CREAM), (24, 11, P.CYAN, P.WHITE)):
        for k in range(5):
            a = k * 2 * math.pi / 5
            _p(cv, oval(cx + 2.5 * math.cos(a), cy + 2.5 * math.sin(a), 2, 2), c, l, None, P.GREEN_0)
        cv.set(cx, cy, P.GOLD_0)
    _p(cv, oval(15.5, 21, 12, 4), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    return cv


def arbusto():
    cv = _deco(40, 28)
    for (cx, cy, r) in ((12, 18, 9), (27, 17, 10), (20, 12, 10)):
        _p(cv, oval(cx, cy, r, r), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    for (x, y) in ((14, 8), (25, 10), (9, 17), (31, 15)):
        cv.set(x, y, P.RED_2)
        cv.set(x + 1, y, P.PINK)
    for x in range(4, 36):
        cv.set(x, 27, P.GREEN_0)
    return cv


def cartel():
    cv = _deco(32, 40)
    _p(cv, box(14, 12, 18, 40), P.BROWN_2, P.SAND, P.BROWN_1, P.BROWN_0)
    _p(cv, poly([(3, 6), (24, 6), (30, 12), (24, 18), (3, 18)]), P.SAND, P.SAND_LIGHT, P.BROWN_2, P.BROWN_0)
    for (x, y) in stroke(8, 12, 20, 12, 1):
        cv.set(x, y, P.BROWN_1)
    for (x, y) in ((20, 10), (21, 11), (20, 14), (21, 13)):
        cv.set(x, y, P.BROWN_1)
    return cv


def arbol():
    cv = _deco(64, 96)
    _p(cv, poly([(28, 96), (29, 50), (35, 50), (37, 96)]), P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    for (cx, cy, r) in ((32, 30, 22), (18, 44, 14), (46, 44, 14), (32, 52, 14)):
        _p(cv, oval(cx, cy, r, r * 0.9), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    for (x, y) in ((24, 22), (38, 30), (20, 42), (44, 46), (30, 40)):
        cv.set(x, y, P.GREEN_3)
        cv.set(x + 1, y + 1, P.GREEN_1)
    return cv


def heno():
    cv = _deco(40, 28)
    _p(cv, rounded(2, 4, 38, 28, 5), P.GOLD_1, P.GOLD_2, P.GOLD_0, P.BROWN_1)
    for y in range(7, 26, 4):
        for x in range(5, 35):
            if (x * 3 + y) % 7 < 3:
                cv.set(x, y, P.GOLD_0)
    for x in (12, 27):
        for y in range(4, 28):
            cv.set(x, y, P.BROWN_1)
    return cv


def valla():
    cv = _deco(64, 32)
    for x in (4, 30, 56):
        _p(cv, box(x, 4, x + 5, 32), P.SAND_LIGHT, P.CREAM, P.SAND, P.BROWN_2)
        _p(cv, poly([(x, 4), (x + 2, 1), (x + 5, 4)]), P.SAND_LIGHT, P.CREAM, P.SAND, P.BROWN_2)
    for y in (10, 20):
        _p(cv, box(0, y, 64, y + 4), P.SAND_LIGHT, P.CREAM, P.SAND, P.BROWN_2)
    return cv


def girasol():
    cv = _deco(28, 60)
    _p(cv, box(13, 18, 15, 60), P.GREEN_1, P.GREEN_2, P.GREEN_0, P.GREEN_0)
    for (lx, ly, s) in ((9, 38, -1), (19, 30, 1)):
        _p(cv, oval(lx, ly, 5, 2.5), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    for k in range(10):
        a = k * 2 * math.pi / 10
        _p(cv, oval(14 + 8 * math.cos(a), 13 + 8 * math.sin(a), 3, 3), P.GOLD_2, P.CREAM, P.GOLD_1, P.GOLD_0)
    _p(cv, oval(14, 13, 5, 5), P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    return cv


def espantapajaros():
    cv = _deco(44, 64)
    _p(cv, box(20, 10, 24, 64), P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    _p(cv, box(2, 22, 42, 26), P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    _p(cv, poly([(12, 22), (32, 22), (30, 46), (14, 46)]), P.BLUE_1, P.BLUE_2, P.BLUE_0, P.BLUE_0)
    for x in range(2, 8):
        cv.set(x, 27 + x % 3, P.GOLD_1)
        cv.set(42 - x, 27 + x % 3, P.GOLD_1)
    _p(cv, oval(22, 13, 7, 7), P.SAND, P.SAND_LIGHT, P.BROWN_2, P.BROWN_1)
    _p(cv, poly([(10, 9), (34, 9), (28, 4), (16, 4)]), P.GOLD_1, P.GOLD_2, P.GOLD_0, P.BROWN_1)
    cv.set(19, 13, P.BROWN_0)
    cv.set(25, 13, P.BROWN_0)
    return cv


def cactus():
    cv = _deco(36, 56)
    _p(cv, rounded(13, 4, 23, 56, 5), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    _p(cv, rounded(3, 18, 10, 36, 3), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    _p(cv, box(6, 32, 14, 37), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    _p(cv, rounded(26, 12, 33, 30, 3), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    _p(cv, box(22, 26, 30, 31), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    for y in range(8, 54, 6):
        cv.set(17, y, P.GREEN_0)
        cv.set(19, y + 3, P.GREEN_3)
    _p(cv, oval(18, 4, 3, 2), P.PINK, P.CREAM, None, P.RED_1)
    return cv


def calavera():
    cv = _deco(24, 18)
    _p(cv, oval(11.5, 8, 8, 7), P.CREAM, P.WHITE, P.SAND_LIGHT, P.SAND)
    _p(cv, box(7, 12, 17, 18), P.CREAM, P.WHITE, P.SAND_LIGHT, P.SAND)
    for (x, y) in oval(8, 8, 2, 2):
        cv.set(x, y, P.BROWN_2)
    for (x, y) in oval(15, 8, 2, 2):
        cv.set(x, y, P.BROWN_2)
    for x in (9, 12, 15):
        cv.set(x, 15, P.SAND)
        cv.set(x, 16, P.SAND)
    return cv


def palmera():
    cv = _deco(64, 96)
    for y in range(30, 96):
        t = (96 - y) / 66.0
        x = 30 + int(10 * t * t)
        _p(cv, box(x, y, x + 6, y + 1), P.BROWN_2 if (y // 4) % 2 else P.SAND, None, None, None)
        cv.set(x - 1, y, P.BROWN_1)
        cv.set(x + 6, y, P.BROWN_1)
    tx, ty = 42, 30
    for k in range(7):
        a = math.pi * 1.05 + k * math.pi / 6.5
        pts = set()
        for r in range(2, 28):
            xx = tx + int(r * math.cos(a))
            yy = ty + int(r * math.sin(a) * 0.55 + r * r / 50.0)
            for d in range(-1, 2):
                pts.add((xx, yy + d))
        _p(cv, pts, P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    for (cx, cy) in ((39, 33), (45, 34)):
        _p(cv, oval(cx, cy, 2.5, 2.5), P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    return cv


def vasija():
    cv = _deco(28, 34)
    _p(cv, oval(13.5, 21, 11, 12), P.RED_2, P.ORANGE, P.RED_1, P.RED_0)
    _p(cv, box(9, 2, 19, 9), P.RED_2, P.ORANGE, P.RED_1, P.RED_0)
    for x in range(4, 24):
        cv.set(x, 19, P.GOLD_1 if x % 3 else P.CREAM)
        cv.set(x, 23, P.GOLD_1 if x % 3 else P.CREAM)
    return cv


def helecho():
    cv = _deco(56, 44)
    for k in range(7):
        a = math.pi + 0.3 + k * (math.pi - 0.6) / 6
        pts = set()
        for r in range(0, 30):
            xx = 28 + int(r * math.cos(a))
            yy = 43 + int(r * math.sin(a) * 1.2 + r * r / 30.0)
            pts.update({(xx, yy), (xx + 1, yy)})
            if r > 3 and r % 3 == 0:
                for d in range(1, 4):
                    pts.update({(xx - d, yy - 1), (xx + d, yy - 1)})
        _p(cv, pts, P.GREEN_1, P.GREEN_2, P.GREEN_0, P.GREEN_0)
    return cv


def hueso():
    cv = _deco(44, 18)
    _p(cv, box(8, 7, 36, 12), P.CREAM, P.WHITE, P.SAND_LIGHT, P.SAND)
    for (cx, cy) in ((6, 6), (6, 13), (38, 6), (38, 13)):
        _p(cv, oval(cx, cy, 4, 4), P.CREAM, P.WHITE, P.SAND_LIGHT, P.SAND)
    return cv


def nido():
    cv = _deco(44, 28)
    for (cx, cy, c) in ((15, 12, P.CREAM), (28, 11, P.SKY), (22, 9, P.CREAM)):
        _p(cv, oval(cx, cy, 6, 8), c, P.WHITE, P.SAND_LIGHT, P.SAND)
        cv.set(int(cx) - 2, int(cy) - 2, P.BROWN_2)
    _p(cv, oval(21.5, 21, 20, 6), P.BROWN_2, P.SAND, P.BROWN_1, P.BROWN_0)
    for x in range(3, 41, 3):
        cv.line(x, 18, x + 4, 24, P.BROWN_1)
    return cv


def craneo():
    cv = _deco(56, 36)
    _p(cv, poly([(4, 30), (8, 10), (26, 4), (46, 8), (54, 18), (50, 30), (36, 34), (16, 34)]), P.CREAM, P.WHITE,
       P.SAND_LIGHT, P.SAND)
    _p(cv, oval(24, 16, 5, 4), P.BROWN_2, None, None, P.SAND)
    for x in range(30, 52, 4):
        _p(cv, poly([(x, 28), (x + 2, 35), (x + 3, 28)]), P.WHITE, None, None, P.SAND)
    _p(cv, poly([(20, 6), (16, 0), (26, 4)]), P.CREAM, P.WHITE, None, P.SAND)
    return cv


def arbol_helecho():
    """A tree fern: a scaly trunk leaning a little, and a crown of fronds that droop to the sides."""
    cv = _deco(72, 100)
    trunk = set()
    for y in range(30, 100):
        x0 = 33 + int(3 * math.sin((100 - y) / 28.0))
        trunk.update((x, y) for x in range(x0, x0 + 6))
    _p(cv, trunk, P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    for y in range(34, 98, 5):
        x0 = 33 + int(3 * math.sin((100 - y) / 28.0))
        cv.line(x0 + 1, y, x0 + 4, y + 2, P.BROWN_0)
    for k in range(8):
        a = math.pi + 0.15 + k * (math.pi - 0.3) / 7
        pts = set()
        for r in range(2, 34):
            xx = 36 + int(r * math.cos(a) * 1.05)
            yy = 30 + int(r * math.sin(a) * 0.55 + r * r / 40.0)
            pts.update({(xx, yy), (xx, yy + 1)})
            if r > 5 and r % 3 == 0:
                for d in (1, 2, 3):
                    pts.update({(xx, yy + 1 + d), (xx + (1 if math.cos(a) > 0 else -1), yy + d)})
        _p(cv, pts, P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
    _p(cv, oval(36, 29, 4, 3), P.GREEN_1, P.GREEN_2, None, P.GREEN_0)
    return cv


def bandera():
    """A banner of hide on a bone pole, with a painted claw mark."""
    cv = _deco(32, 60)
    _p(cv, box(4, 4, 8, 60), P.CREAM, P.WHITE, P.SAND_LIGHT, P.SAND)
    _p(cv, oval(6, 4, 4, 3), P.CREAM, P.WHITE, P.SAND_LIGHT, P.SAND)
    hide = poly([(8, 8), (29, 10), (26, 18), (30, 26), (9, 28)])
    _p(cv, hide, P.SAND, P.SAND_LIGHT, P.BROWN_2, P.BROWN_1)
    for k in range(3):
        cv.line(14 + k * 4, 13, 12 + k * 4, 23, P.RED_1)
    return cv


def _pale(cv, x, y, lit):
    """A pixel of a piece of backdrop: pale, dithered, lit from the left."""
    cv.set(x, y, (P.STEEL_3 if bayer(x, y) < 0.6 else P.SKY) if lit else (P.STEEL_2 if bayer(x, y) < 0.2 else P.STEEL_3))


def _wall(w, h, windows):
    """A pale back wall of rough blocks, with arched windows where the sky shows through; it stands
    behind a hall so that the hall reads as the inside of a building."""
    cv = Canvas(w, h)
    rng = random.Random(w * 7 + h)
    row_h = 16
    for y0 in range(0, h, row_h):
        x = -rng.randint(0, 20)
        while x < w:
            bw = rng.randint(22, 38)
            for y in range(y0, min(h, y0 + row_h)):
                for xx in range(max(0, x), min(w, x + bw)):
                    edge = y == y0 or xx == x
                    if edge:
                        cv.set(xx, y, P.STEEL_2)
                    else:
                        _pale(cv, xx, y, y < y0 + 4 or xx < x + 4)
            x += bw
    for (cx, top, ww) in windows:
        for y in range(top, h - 18):
            for x in range(cx - ww // 2, cx + ww // 2):
                r = ww / 2.0
                if y < top + r and (x + 0.5 - cx) ** 2 + (y - top - r) ** 2 > r * r:
                    continue
                cv.set(x, y, P.WHITE if bayer(x, y) < 0.5 else P.SKY)
        for x in range(cx - ww // 2 - 2, cx + ww // 2 + 2):
            cv.set(x, h - 18, P.STEEL_2)
            cv.set(x, h - 17, P.STEEL_3)
    # ragged ends, so that the wall reads as old masonry and never as a block to stand on
    for y0 in range(0, h, row_h):
        cut_l, cut_r = rng.randint(0, 10), rng.randint(0, 10)
        for y in range(y0, min(h, y0 + row_h)):
            for x in range(cut_l):
                cv.set(x, y, CLEAR)
            for x in range(w - cut_r, w):
                cv.set(x, y, CLEAR)
    return cv


def muralla():
    return _wall(192, 128, [(52, 30, 24), (140, 30, 24)])


def muralla_baja():
    return _wall(160, 96, [(80, 20, 22)])


def setas_gigantes():
    """Giant mushrooms far off, pale and unoutlined like the volcano: a backdrop for a grove of caps."""
    cv = Canvas(200, 200)
    for (cx, top, r, stem) in ((60, 40, 52, 12), (150, 90, 40, 9), (100, 130, 28, 7)):
        for y in range(top + int(r * 0.55), 200):
            for x in range(cx - stem, cx + stem):
                _pale(cv, x, y, x < cx - stem // 3)
        for y in range(top, top + int(r * 0.62)):
            for x in range(cx - r, cx + r + 1):
                dy = (top + r * 0.62 - y) / (r * 0.62)
                if (x - cx) ** 2 <= (r * r) * (1 - dy * dy) + r:
                    lit = x < cx - r * 0.2 or y < top + 5
                    c = (P.PINK if bayer(x, y) < 0.25 else P.STEEL_3) if lit else (P.STEEL_2 if bayer(x, y) < 0.3 else P.STEEL_3)
                    cv.set(x, y, c)
        for k in range(5):
            sx, sy = cx - r // 2 + k * r // 4, top + 8 + (k % 2) * 6
            for (x, y) in oval(sx, sy, 3, 2):
                if cv.inside(x, y):
                    cv.set(x, y, P.SKY)
    return cv


def liana():
    """A vine hanging from above, with leaves on alternate sides and a few pink flowers: what the
    planks of a hanging garden hang by. Hung by its top (a layout places it with `top`)."""
    cv = _deco(28, 128)
    stem = set()
    for y in range(0, 128):
        x0 = 13 + int(round(3 * math.sin(y / 13.0)))
        stem.update({(x0, y), (x0 + 1, y)})
    _p(cv, stem, P.GREEN_1, P.GREEN_2, P.GREEN_0, P.GREEN_0)
    for k, y in enumerate(range(8, 124, 11)):
        x0 = 13 + int(round(3 * math.sin(y / 13.0)))
        side = 1 if k % 2 else -1
        cx = x0 + (1 if side > 0 else 0) + side * 6
        _p(cv, oval(cx, y + 2, 5, 2.5), P.GREEN_2, P.GREEN_3, P.GREEN_1, P.GREEN_0)
        if k % 3 == 1:
            _p(cv, oval(x0 - side * 4 + 1, y + 7, 2, 2), P.PINK, P.CREAM, P.PURPLE_1, P.PURPLE_0)
    return cv


def lapida():
    cv = _deco(30, 38)
    pts = [(x, y) for (x, y) in rounded(3, 2, 27, 44, 11) if y < 36]
    _p(cv, pts, P.STEEL_2, P.STEEL_3, P.STEEL_1, P.STEEL_0)
    _p(cv, box(1, 34, 29, 38), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.STEEL_0)
    for (x0, y0, x1, y1) in ((15, 9, 15, 21), (10, 13, 20, 13)):
        cv.line(x0, y0, x1, y1, P.STEEL_1)
    for x in range(5, 25):
        if (x * 5) % 7 < 2:
            cv.set(x, 33, P.GREEN_1)
    return cv


def cruz():
    cv = _deco(26, 44)
    _p(cv, box(10, 2, 16, 44), P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    _p(cv, box(2, 12, 24, 18), P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    return cv


def arbol_seco():
    cv = _deco(60, 96)
    pts = set()
    def branch(x, y, a, length, width, depth):
        for r in range(int(length)):
            xx = int(x + r * math.cos(a))
            yy = int(y - r * math.sin(a))
            for dx in range(-(width // 2), width - width // 2):
                pts.add((xx + dx, yy))
        if depth > 0:
            ex, ey = x + length * math.cos(a), y - length * math.sin(a)
            branch(ex, ey, a + 0.5, length * 0.6, max(1, width - 2), depth - 1)
            branch(ex, ey, a - 0.6, length * 0.55, max(1, width - 2), depth - 1)
    branch(30, 95, math.pi / 2 + 0.05, 44, 7, 3)
    _p(cv, pts, P.BROWN_1, P.BROWN_2, P.BROWN_0, P.BROWN_0)
    return cv


def farol():
    cv = _deco(22, 64)
    _p(cv, box(9, 18, 13, 64), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.INK)
    _p(cv, box(5, 60, 17, 64), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.INK)
    _p(cv, box(4, 6, 18, 20), P.GOLD_2, P.CREAM, P.GOLD_1, P.STEEL_0)
    for y in range(6, 20):
        cv.set(11, y, P.STEEL_0)
    _p(cv, poly([(2, 6), (11, 0), (20, 6)]), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.INK)
    return cv


def calabaza():
    cv = _deco(30, 26)
    for (cx, r) in ((9, 8), (21, 8), (15, 9)):
        _p(cv, oval(cx, 16, r, 9), P.ORANGE, P.GOLD_1, P.RED_2, P.RED_1)
    _p(cv, box(14, 3, 17, 8), P.GREEN_1, P.GREEN_2, P.GREEN_0, P.GREEN_0)
    for (x, y) in ((10, 14), (19, 14)):
        flat(cv, poly([(x, y + 3), (x + 2, y), (x + 4, y + 3)]), P.GOLD_2)
    for x in range(10, 22):
        if x % 3:
            cv.set(x, 20, P.GOLD_2)
    return cv


def tuberia():
    cv = _deco(40, 64)
    _p(cv, box(6, 0, 18, 64), P.STEEL_2, P.STEEL_3, P.STEEL_1, P.STEEL_0)
    _p(cv, box(18, 28, 40, 40), P.STEEL_2, P.STEEL_3, P.STEEL_1, P.STEEL_0)
    for (x0, y0, x1, y1) in ((3, 10, 21, 15), (3, 50, 21, 55), (28, 25, 33, 43)):
        _p(cv, box(x0, y0, x1, y1), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.STEEL_0)
    _p(cv, oval(12, 33, 5, 5), P.RED_2, P.ORANGE, P.RED_1, P.RED_0)
    return cv


def aviso():
    cv = _deco(34, 44)
    _p(cv, box(15, 20, 19, 44), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.STEEL_0)
    _p(cv, poly([(17, 1), (33, 28), (1, 28)]), P.GOLD_2, P.CREAM, P.GOLD_1, P.GOLD_0)
    for (x, y) in stroke(17, 9, 17, 19, 2):
        cv.set(x, y, P.BROWN_0)
    flat(cv, box(17, 22, 19, 24), P.BROWN_0)
    return cv


def lampara():
    cv = _deco(30, 64)
    _p(cv, box(4, 6, 8, 64), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.STEEL_0)
    _p(cv, box(4, 4, 24, 8), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.STEEL_0)
    _p(cv, poly([(16, 8), (28, 8), (25, 14), (19, 14)]), P.STEEL_2, P.STEEL_3, P.STEEL_1, P.STEEL_0)
    for y in range(15, 30):
        for x in range(16 - (y - 15) // 2, 28 + (y - 15) // 2):
            if bayer(x, y) < 0.35 * (1 - (y - 15) / 15.0):
                cv.set(x, y, (*P.CREAM, 140))
    flat(cv, box(19, 14, 25, 15), P.CREAM)
    return cv


def manometro():
    cv = _deco(32, 44)
    _p(cv, box(14, 24, 18, 44), P.STEEL_1, P.STEEL_2, P.STEEL_0, P.STEEL_0)
    _p(cv, oval(16, 14, 12, 12), P.STEEL_2, P.STEEL_3, P.STEEL_1, P.STEEL_0)
    flat(cv, oval(16, 14, 9, 9), P.CREAM)
    for k in range(7):
        a = math.pi * (0.8 + 1.4 * k / 6)
        cv.set(int(16 + 7 * math.cos(a)), int(14 - 7 * math.sin(a)), P.STEEL_0)
    cv.line(16, 14, 21, 9, P.RED_1)
    return cv


def engranaje():
    cv = _deco(40, 40)
    pts = []
    for y in range(40):
        for x in range(40):
            d = math.hypot(x - 19.5, y - 19.5)
            a = math.atan2(y - 19.5, x - 19.5)
            # a spoked wheel, open between its four spokes: the spinner saw is a solid disc
            spoke = math.cos(a * 2) ** 2 > 0.85 or math.sin(a * 2) ** 2 > 0.85
            if (d < 14 or (math.cos(a * 8) > 0.35 and d < 19)) and d > 5 and (d > 10 or d < 7.5 or spoke):
                pts.append((x, y))
    # painted machine green: neither gold like a coin nor steel like a saw
    _p(cv, pts, P.GREEN_1, P.GREEN_2, P.GREEN_0, P.INK)
    flat(cv, oval(19.5, 19.5, 2.5, 2.5), P.STEEL_1)
    return cv


# kind -> (builder): the sprites are spr_deco_<name>. The world they belong to is the first word.
DECORATIONS = {
    "pradera": {"flores": flores, "arbusto": arbusto, "cartel": cartel, "arbol": arbol},
    "granja": {"heno": heno, "valla": valla, "girasol": girasol, "espantapajaros": espantapajaros},
    "desierto": {"cactus": cactus, "calavera": calavera, "palmera": palmera, "vasija": vasija},
    "prehistoria": {"helecho": helecho, "hueso": hueso, "nido": nido, "craneo": craneo,
                    "volcan": lambda: B.scenery()[0], "pila_de_rocas": lambda: B.scenery()[1],
                    "arbol_helecho": arbol_helecho, "bandera": bandera, "muralla": muralla,
                    "muralla_baja": muralla_baja, "setas_gigantes": setas_gigantes,
                    "liana": liana},
    "cementerio": {"lapida": lapida, "cruz": cruz, "arbol_seco": arbol_seco, "farol": farol, "calabaza": calabaza},
    "fabrica": {"tuberia": tuberia, "aviso": aviso, "lampara": lampara, "manometro": manometro,
                "engranaje": engranaje},
}


# -- what the game and the editor read ----------------------------------------------------------------

def sprites(S):
    """The manifest entries of every world's backdrop, terrain and decorations."""
    out = []
    for w in STYLES:
        out.append(S("spr_fondo_" + w, lambda w=w: [BACKDROPS[w]()], [0, 0], [0, 0, W, H], 0))
        out.append(S("spr_solidos_" + w, lambda w=w: solidos(w), [0, 0], [0, 0, T, T], 0))
        out.append(S("spr_roca_" + w, lambda w=w: roca(w), [0, 0], [0, 0, T, T], 0))
        out.append(S("spr_jumpthru_" + w, lambda w=w: jumpthru(w), [0, 0], [0, 0, T, 12], 0))
    for w, decos in DECORATIONS.items():
        for name, fn in decos.items():
            c = fn()
            out.append(S("spr_deco_" + name, lambda fn=fn: [fn()], [c.w // 2, c.h], [0, 0, c.w, c.h], 0))
    return out


DECORATIONS_TSJ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "tilesets",
                               "decorations.tsj")


def _decoration_ids():
    """The tile id of each decoration in the shipped decorations tileset, by name."""
    if not os.path.exists(DECORATIONS_TSJ):
        return {}
    with open(DECORATIONS_TSJ, encoding="utf-8") as f:
        tiles = json.load(f)["tiles"]
    return {os.path.splitext(os.path.basename(t["image"]))[0]: t["id"] for t in tiles}


def write_tilesets(out, by_name, write, written, sheet, json):
    """A terrain tileset per world, the meadow's tile for tile, each tile giving its world's
    sprite; and one tileset of decorations, a picture a tile, for placing them in the editor."""
    for w in STYLES:
        frames, defs = [], []
        for kind, name in (("solidos", "spr_solidos"), ("roca", "spr_roca"), ("jumpthru", "spr_jumpthru"),
                           ("enemigo_lava", "spr_enemigo_lava")):
            own = name + "_" + w if kind != "enemigo_lava" else None
            src = by_name[own] if own else by_name[name]
            for k, f in enumerate(src.frames()):
                props = [{"name": "frame", "type": "int", "value": k}]
                if own:
                    props.append({"name": "sprite", "type": "string", "value": own})
                defs.append({"id": len(frames), "type": kind, "properties": props})
                frames.append(f)
        img = sheet(frames, 0)
        write(os.path.join(out, "tilesets", "terrain_%s.png" % w), img.png_bytes(), written)
        tsj = {
            "columns": len(frames), "image": "terrain_%s.png" % w, "imageheight": img.h, "imagewidth": img.w,
            "margin": 0, "name": "terrain_" + w, "spacing": 0, "tilecount": len(frames), "tiledversion": "1.8.2",
            "tileheight": T, "tilewidth": T, "tiles": defs, "type": "tileset", "version": "1.8",
        }
        write(os.path.join(out, "tilesets", "terrain_%s.tsj" % w), json.dumps(tsj), written)
    # A decoration keeps its tile id from one run to the next, read from the tileset as it stands, and
    # a new one takes an id after the last: the maps name decorations by id, so a decoration added to
    # one world must not shift the tiles of the worlds after it.
    kept = _decoration_ids()
    next_id = max(kept.values(), default=-1) + 1
    tiles_json = []
    sizes = []
    for w, decos in DECORATIONS.items():
        for name in decos:
            f = by_name["spr_deco_" + name].frames()[0]
            write(os.path.join(out, "tilesets", "decorations", name + ".png"), f.png_bytes(), written)
            if name in kept:
                tile_id = kept[name]
            else:
                tile_id, next_id = next_id, next_id + 1
            tiles_json.append({"id": tile_id, "image": "decorations/%s.png" % name, "imageheight": f.h,
                               "imagewidth": f.w, "type": "decoracion",
                               "properties": [{"name": "sprite", "type": "string", "value": "spr_deco_" + name}]})
            sizes.append((f.w, f.h))
    tiles_json.sort(key=lambda t: t["id"])
    tsj = {
        "columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
        "name": "decorations", "spacing": 0, "tilecount": len(tiles_json), "tiledversion": "1.8.2",
        "tileheight": max(h for _, h in sizes), "tilewidth": max(w for w, _ in sizes),
        "tiles": tiles_json, "type": "tileset", "version": "1.8",
    }
    write(os.path.join(out, "tilesets", "decorations.tsj"), json.dumps(tsj), written)
