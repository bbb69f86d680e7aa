"""Terrain: sandstone blocks with grass, breakable grey boulders, wooden one-way planks and lava.

Blocks carry a dark rim on all four sides so that a wall built from them reads as blocks and its
edges are outlined against the sky without separate edge tiles.
"""

import math
import random

import palette as P
from draw import part, flat, box, rounded, oval, stroke, poly
from pixel import Canvas, bayer, shade

T = 32


def _block(cv, seed, moss=False, cracks=False):
    """The sandstone block every solid frame starts from."""
    shade(cv, box(0, 0, T, T), P.SAND, P.SAND_LIGHT, P.BROWN_2, 2, 2)
    # the seam halfway down splits it into a long stone over two short ones
    flat(cv, box(2, 15, T - 2, 16), P.BROWN_2)
    flat(cv, box(2, 16, T - 2, 17), P.SAND_LIGHT)
    flat(cv, box(15, 17, 16, T - 2), P.BROWN_2)
    flat(cv, box(16, 17, 17, T - 2), P.SAND_LIGHT)
    rng = random.Random(seed)
    for _ in range(9):
        x, y = rng.randint(3, T - 5), rng.randint(3, T - 5)
        if y in (14, 15, 16, 17) or x in (14, 15, 16, 17):
            continue
        cv.set(x, y, P.BROWN_2)
        cv.set(x + 1, y, P.SAND_LIGHT if rng.random() < 0.5 else P.SAND)
    if cracks:
        for (x0, y0, x1, y1) in ((22, 3, 19, 8), (19, 8, 21, 12), (6, 21, 10, 25), (10, 25, 9, 28)):
            cv.line(x0, y0, x1, y1, P.BROWN_1)
    if moss:
        for x in range(2, T - 2):
            h = int(2 + 1.6 * math.sin(x * 0.9) + 1.2 * math.sin(x * 0.37 + 1))
            for y in range(T - 2 - max(0, h), T - 2):
                cv.set(x, y, P.GREEN_1 if bayer(x, y) < 0.6 else P.GREEN_0)
    # the rim
    for i in range(T):
        for (x, y) in ((i, 0), (i, T - 1), (0, i), (T - 1, i)):
            cv.set(x, y, P.BROWN_0)


def _grass(cv, top=True, left=False, right=False):
    """Grass on the top face, optionally wrapping over the side faces like a cap."""
    def depth(x):
        # a hanging edge of tufts, periodic across a tile so neighbours join
        return 7 + int(round(1.5 * math.sin(x * 2 * math.pi / 8) + math.sin(x * 2 * math.pi / 16 + 0.7)))
    cover = set()
    if top:
        for x in range(T):
            for y in range(0, depth(x)):
                cover.add((x, y))
            if x % 8 == 3:
                cover.update({(x, depth(x)), (x, depth(x) + 1)})
    if left:
        for y in range(T):
            d = 4 + (1 if (y // 3) % 2 else 0) if y < 18 else (3 if y < 21 else 0)
            for x in range(d):
                cover.add((x, y))
    if right:
        for y in range(T):
            d = 4 + (1 if (y // 3) % 2 else 0) if y < 18 else (3 if y < 21 else 0)
            for x in range(T - d, T):
                cover.add((x, y))
    for (x, y) in cover:
        cv.set(x, y, P.GREEN_2)
    # a dark lip where the grass overhangs the stone
    for (x, y) in cover:
        if (x, y + 1) not in cover and y + 1 < T:
            cv.set(x, y, P.GREEN_1)
            cv.set(x, y + 1, P.BROWN_1)
        if left and (x + 1, y) not in cover and x + 1 < T and y > 6:
            cv.set(x, y, P.GREEN_1)
        if right and (x - 1, y) not in cover and x - 1 >= 0 and y > 6:
            cv.set(x, y, P.GREEN_1)
    # sunlit blades on top, lit from the top-left
    if top:
        for x in range(T):
            cv.set(x, 1, P.GREEN_3)
            if x % 4 == 1:
                cv.set(x, 2, P.GREEN_3)
            if x % 6 == 4:
                cv.set(x, 4, P.GREEN_1)
        for x in range(T):
            cv.set(x, 0, P.INK)
    if left:
        for y in range(1, 18):
            cv.set(1, y, P.GREEN_3)
        for y in range(0, 21):
            cv.set(0, y, P.INK)
    if right:
        for y in range(0, 21):
            cv.set(T - 1, y, P.INK)


def solidos():
    """0 grass top, 1 plain, 2 grass top-left corner, 3 grass top-right corner, 4 grass cap on a
    one-block pillar, 5 cracked, 6 mossy foot, 7 lit capstone without grass."""
    frames = []
    variants = [
        dict(grass=dict(top=True)),
        dict(),
        dict(grass=dict(top=True, left=True)),
        dict(grass=dict(top=True, right=True)),
        dict(grass=dict(top=True, left=True, right=True)),
        dict(cracks=True),
        dict(moss=True),
        dict(cap=True),
    ]
    for i, s in enumerate(variants):
        cv = Canvas(T, T)
        _block(cv, 100 + i, moss=s.get("moss", False), cracks=s.get("cracks", False))
        if "grass" in s:
            _grass(cv, **s["grass"])
        if s.get("cap"):
            flat(cv, box(1, 1, T - 1, 6), P.SAND_LIGHT)
            flat(cv, box(1, 1, T - 1, 2), P.CREAM)
            flat(cv, box(1, 6, T - 1, 7), P.BROWN_2)
            flat(cv, box(0, 0, T, 1), P.INK)
        frames.append(cv)
    return frames


def roca():
    """A grey boulder wedged into a block: clearly stone, clearly cracked. Frame 1 is the same
    rock about to give way."""
    frames = []
    for k in range(2):
        cv = Canvas(T, T)
        shape = rounded(0, 0, T, T, 7)
        part(cv, [(x, y) for (x, y) in shape if 1 <= x < T - 1 and 1 <= y < T - 1],
             P.STEEL_2, P.STEEL_3, P.STEEL_1, light_width=2, dark_width=2)
        # lumps on the face
        for (cx, cy, r) in ((9, 9, 4), (22, 12, 3.5), (13, 22, 4.5), (24, 24, 3)):
            pts = oval(cx - 0.5, cy - 0.5, r, r)
            shade(cv, pts, P.STEEL_2, P.STEEL_3, P.STEEL_1)
        cv.set(7, 6, P.STEEL_4)
        cv.set(8, 6, P.STEEL_4)
        cv.set(7, 7, P.STEEL_4)
        cv.set(20, 10, P.STEEL_4)
        cracks = [(16, 2, 14, 9), (14, 9, 17, 15), (17, 15, 12, 20), (17, 15, 25, 18), (25, 18, 29, 17)]
        if k == 1:
            cracks += [(12, 20, 10, 29), (4, 12, 10, 14), (10, 14, 14, 9), (25, 18, 24, 27), (20, 4, 22, 8)]
        for (x0, y0, x1, y1) in cracks:
            cv.line(x0, y0, x1, y1, P.INK)
            # the lit lip on the upper side of each crack
            for (x, y) in ((x0, y0 - 1), (x1, y1 - 1)):
                if cv.get(x, y)[:3] == P.STEEL_2:
                    cv.set(x, y, P.STEEL_3)
        if k == 1:
            for (x, y) in ((6, 27), (27, 5), (3, 20)):
                cv.set(x, y, P.STEEL_1)
        frames.append(cv)
    return frames


def jumpthru():
    """A wooden plank on the top 12 rows, with iron brackets at the ends: 0 left end, 1 middle,
    2 right end. Below it is empty, because you can jump up through it."""
    frames = []
    for k in range(3):
        cv = Canvas(T, T)
        x0 = 2 if k == 0 else 0
        x1 = T - 2 if k == 2 else T
        plank = box(x0, 1, x1, 8)
        shade(cv, plank, P.BROWN_2, P.SAND, P.BROWN_1)
        # grain
        for x in range(x0 + 2, x1 - 1):
            if (x * 7) % 11 < 6:
                cv.set(x, 4, P.BROWN_1)
            if (x * 5 + 3) % 13 < 4:
                cv.set(x, 6, P.SAND if x % 2 else P.BROWN_1)
        # the joint between boards, and the nails in it
        if k == 1:
            for y in range(1, 8):
                cv.set(16, y, P.BROWN_1)
        for nx in ((5, 26) if k != 1 else (13, 19)):
            cv.set(nx, 3, P.STEEL_4)
            cv.set(nx, 4, P.STEEL_1)
        # the support beam under the boards
        beam = box(x0 + (3 if k == 0 else 0), 8, x1 - (3 if k == 2 else 0), 11)
        shade(cv, beam, P.BROWN_1, P.BROWN_2, P.BROWN_0)
        if k != 1:
            bx = 3 if k == 0 else T - 9
            shade(cv, box(bx, 7, bx + 6, 12), P.STEEL_2, P.STEEL_3, P.STEEL_1)
            cv.set(bx + 2, 9, P.STEEL_4)
            cv.set(bx + 3, 9, P.INK)
        outline = Canvas(T, T)
        for (x, y) in [(i % T, i // T) for i, c in enumerate(cv.px) if c[3]]:
            outline.set(x, y, cv.get(x, y))
        outline.outline(P.INK)
        # neighbouring planks continue the board: no ink across the joins
        if k != 0:
            for y in range(T):
                if outline.get(0, y) == (*P.INK, 255) and cv.get(1, y)[3] and y not in (0, 11):
                    outline.set(0, y, cv.get(1, y))
        if k != 2:
            for y in range(T):
                if outline.get(T - 1, y) == (*P.INK, 255) and cv.get(T - 2, y)[3] and y not in (0, 11):
                    outline.set(T - 1, y, cv.get(T - 2, y))
        frames.append(outline)
    return frames


def lava():
    """Bubbling lava whose surface sits at row 6-8. The surface wave repeats every 16 pixels and
    every 4 frames, so strips of tiles join and the loop never jumps."""
    frames = []
    rng = random.Random(77)
    bubbles = [(rng.randint(2, 29), rng.randint(12, 28), rng.randint(0, 3), rng.choice((1, 1.5, 2))) for _ in range(6)]
    for f in range(4):
        cv = Canvas(T, T)
        ph = f / 4.0 * 2 * math.pi
        surface = [7 + 1.6 * math.sin(x * 2 * math.pi / 16 + ph) + 0.6 * math.sin(x * 2 * math.pi / 8 - 2 * ph)
                   for x in range(T)]
        for x in range(T):
            s = int(round(surface[x]))
            for y in range(s, T):
                d = y - s
                if d == 0:
                    c = P.CREAM
                elif d == 1:
                    c = P.GOLD_2
                elif d < 5:
                    c = P.GOLD_2 if bayer(x, y) < (5 - d) / 4.0 else P.ORANGE
                elif d < 12:
                    c = P.ORANGE if bayer(x, y) < (12 - d) / 7.0 else P.RED_2
                else:
                    c = P.RED_2 if bayer(x + f, y) < (26 - d) / 14.0 else P.RED_1
                cv.set(x, y, c)
            # heat shimmer above the surface: a faint orange haze
            for y in range(max(0, s - 3), s):
                if (x + y + f) % 2 == 0:
                    cv.set(x, y, (*P.ORANGE, 70 if s - y > 1 else 120))
        # the dark crust line that reads as the surface skin
        for x in range(T):
            s = int(round(surface[x]))
            if (x // 4 + f) % 3 == 0:
                cv.set(x, s + 2, P.ORANGE)
        # bubbles rising and swelling through the loop
        for (bx, by, start, r) in bubbles:
            t = (f - start) % 4
            y = by - t * 3
            rr = r + t * 0.3
            if y - rr < surface[bx] + 2:
                continue
            for (x, yy) in oval(bx - 0.5, y - 0.5, rr, rr):
                if 0 <= x < T:
                    cv.set(x, yy, P.RED_1)
            cv.set(bx - 1, y - 1, P.GOLD_2)
        # a bubble popping on the surface in one spot per frame
        px = (5 + f * 9) % T
        s = int(round(surface[px]))
        for dx, dy in ((0, -1), (-1, -2), (1, -2), (0, -3)):
            cv.set(px + dx, s + dy, P.GOLD_2 if dy > -3 else P.CREAM)
        frames.append(cv)
    return frames
