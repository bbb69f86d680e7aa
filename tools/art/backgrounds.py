"""The two full-screen backdrops. Both stay pale and low in contrast, with no ink outlines, so
that everything the player must watch (outlined in ink) stands in front of them."""

import math
import random

import palette as P
from pixel import Canvas, bayer

W, H = 910, 512


def _bands(cv, stops, y0=0, y1=H):
    """Horizontal bands of colour, each seam mixed by ordered dither."""
    n = len(stops) - 1
    for y in range(y0, y1):
        t = (y - y0) / max(1, (y1 - y0 - 1)) * n
        i = min(int(t), n - 1)
        f = t - i
        row = y * cv.w
        a, b = (*stops[i], 255), (*stops[i + 1], 255)
        for x in range(cv.w):
            cv.px[row + x] = b if bayer(x, y) < f else a


def _ridge(seed, base, amp, waves):
    """A skyline height per column: a sum of slow sines, repeatable from its seed."""
    rng = random.Random(seed)
    parts = [(rng.uniform(0.5, 1.0) * amp / (k + 1), rng.uniform(0, 2 * math.pi), (k + 1) * rng.uniform(0.8, 1.3))
             for k in range(waves)]
    return [base - sum(a * math.sin(x / W * 2 * math.pi * f + p) for (a, p, f) in parts) for x in range(W)]


def _fill_below(cv, heights, c, c2=None, mix=0.0, top_c=None):
    for x in range(W):
        top = int(round(heights[x]))
        for y in range(max(0, top), H):
            col = c
            if c2 is not None and bayer(x, y) < mix:
                col = c2
            if top_c is not None and y - top < 2:
                col = top_c
            cv.px[y * W + x] = (*col, 255)


def _cloud(cv, cx, cy, size, light, shade, rng):
    """A soft cloud: a cluster of round puffs, lit on top, with a flat dithered underside."""
    puffs = [(cx, cy, size)]
    for _ in range(5):
        puffs.append((cx + rng.randint(-size * 2, size * 2), cy + rng.randint(-size // 2, size // 3),
                      rng.randint(size // 2, size)))
    pts = set()
    for (px, py, r) in puffs:
        for y in range(py - r, py + r + 1):
            for x in range(px - r, px + r + 1):
                if (x - px) ** 2 + (y - py) ** 2 <= r * r and y <= cy + size // 2:
                    pts.add((x, y))
    for (x, y) in pts:
        if not cv.inside(x, y):
            continue
        lower = (y - (cy - size)) / (1.5 * size)
        c = shade if bayer(x, y) < lower - 0.35 else light
        cv.set(x, y, c)


def day():
    cv = Canvas(W, H)
    _bands(cv, [P.BLUE_2, P.CYAN, P.SKY, P.SKY, P.CREAM], 0, 380)
    _bands(cv, [P.CREAM, P.SKY], 380, H)
    rng = random.Random(2024)
    # the sun, high on the left where the light comes from
    for y in range(30, 130):
        for x in range(80, 190):
            d = math.hypot(x - 135, y - 80)
            if d < 26:
                cv.set(x, y, P.CREAM)
            elif d < 30 and bayer(x, y) < 0.5:
                cv.set(x, y, P.CREAM)
            elif d < 48 and bayer(x, y) < 0.18 * (48 - d) / 18:
                cv.set(x, y, P.SKY)
    for (cx, cy, s) in ((330, 90, 22), (640, 60, 16), (820, 140, 20), (110, 200, 14), (520, 190, 12)):
        _cloud(cv, cx, cy, s, P.WHITE, P.SKY, rng)
    # far mountains: barely darker than the sky
    far = _ridge(11, 300, 60, 4)
    for x in range(W):
        top = int(far[x])
        for y in range(max(0, top), H):
            cv.px[y * W + x] = (*(P.SKY if bayer(x, y) < 0.55 else P.CYAN), 255)
            if y - top < 3 and x % 3 != 0:
                cv.px[y * W + x] = (*P.WHITE, 255)
    # a distant town on the hills
    town = [0] * W
    x = 0
    while x < W:
        w = rng.randint(10, 26)
        h = rng.randint(14, 52) if rng.random() < 0.7 else rng.randint(4, 10)
        for i in range(w):
            if x + i < W:
                town[x + i] = h
        x += w + rng.randint(0, 6)
    mid = _ridge(23, 360, 30, 3)
    for x in range(W):
        top = int(mid[x] - town[x])
        for y in range(max(0, top), H):
            c = P.STEEL_3 if bayer(x, y) < 0.45 else P.SKY
            cv.px[y * W + x] = (*c, 255)
        # windows catching the light
        if town[x] > 12 and x % 5 in (1, 2):
            for y in range(top + 4, int(mid[x]) - 2, 6):
                cv.px[y * W + x] = (*P.SKY, 255)
    # near hills: soft green, lit along the crest
    near = _ridge(37, 420, 26, 3)
    _fill_below(cv, near, P.GREEN_3, P.SKY, 0.35, top_c=P.CREAM)
    # trees dotted along the near hills
    for k in range(26):
        tx = rng.randint(0, W - 1)
        ty = int(near[tx])
        r = rng.randint(6, 11)
        for y in range(ty - 2 * r, ty + 2):
            for x in range(tx - r, tx + r + 1):
                if (x - tx) ** 2 / (r * r) + (y - (ty - r)) ** 2 / (1.3 * r * r) <= 1 and cv.inside(x, y):
                    lit = (x - tx) + (y - (ty - r)) < -r * 0.3
                    cv.set(x, y, P.GREEN_3 if lit else (P.GREEN_2 if bayer(x, y) < 0.5 else P.GREEN_3))
    lowest = _ridge(41, 470, 14, 2)
    _fill_below(cv, lowest, P.GREEN_2, P.GREEN_3, 0.5, top_c=P.GREEN_3)
    return cv


def night():
    cv = Canvas(W, H)
    _bands(cv, [P.BLUE_0, P.BLUE_0, P.PURPLE_0, P.BLUE_1, P.PURPLE_1], 0, 400)
    _bands(cv, [P.PURPLE_1, P.PURPLE_0], 400, H)
    rng = random.Random(99)
    # stars, thinning towards the horizon
    for _ in range(420):
        x, y = rng.randint(0, W - 1), int(rng.random() ** 1.6 * 380)
        c = rng.choice((P.WHITE, P.CREAM, P.SKY, P.STEEL_3, P.STEEL_3))
        cv.set(x, y, c)
    for _ in range(18):
        x, y = rng.randint(10, W - 10), rng.randint(10, 260)
        for d in (-2, -1, 1, 2):
            cv.set(x + d, y, P.SKY if abs(d) == 2 else P.WHITE)
            cv.set(x, y + d, P.SKY if abs(d) == 2 else P.WHITE)
        cv.set(x, y, P.WHITE)
    # the moon, lit from the upper left, with a dithered glow around it
    mx, my, mr = 740, 110, 42
    for y in range(my - 90, my + 90):
        for x in range(mx - 90, mx + 90):
            d = math.hypot(x - mx, y - my)
            if d <= mr:
                lit = math.hypot(x - (mx - 14), y - (my - 14)) < mr + 2
                c = P.CREAM if lit else P.SAND_LIGHT
                if math.hypot(x - (mx + 10), y - (my + 8)) < 9 or math.hypot(x - (mx - 16), y - (my + 16)) < 6 \
                        or math.hypot(x - (mx + 18), y - (my - 18)) < 5:
                    c = P.SAND_LIGHT if c == P.CREAM else P.SAND
                cv.set(x, y, c)
            elif d < mr + 40 and bayer(x, y) < 0.35 * (1 - (d - mr) / 40):
                cv.set(x, y, P.PURPLE_1 if y > my else P.BLUE_1)
    # hills and a sleeping city
    far = _ridge(5, 330, 50, 4)
    _fill_below(cv, far, P.PURPLE_0, P.BLUE_0, 0.3)
    city = _ridge(8, 400, 20, 3)
    x = 0
    while x < W:
        w = rng.randint(12, 30)
        h = rng.randint(20, 90) if rng.random() < 0.75 else rng.randint(6, 14)
        base = int(city[min(x, W - 1)])
        for i in range(w):
            if x + i >= W:
                break
            for y in range(base - h, H):
                if cv.inside(x + i, y):
                    cv.px[y * W + x + i] = (*P.BLUE_0, 255)
        # lit windows in a few of the towers
        for wy in range(base - h + 5, base - 4, 7):
            for wx in range(x + 3, x + w - 3, 5):
                if rng.random() < 0.3:
                    for (a, b) in ((0, 0), (1, 0), (0, 1), (1, 1)):
                        cv.set(wx + a, wy + b, P.GOLD_2 if rng.random() < 0.8 else P.CREAM)
        x += w + rng.randint(0, 4)
    near = _ridge(13, 450, 18, 3)
    _fill_below(cv, near, P.PURPLE_0, P.BLUE_0, 0.6, top_c=P.PURPLE_1)
    return cv


SCENERY_W, SCENERY_H = 240, 220


def scenery():
    """Pieces of backdrop that a level sets behind its terrain: frame 0 a smoking volcano, frame 1
    a tall stack of rock. Pale and unoutlined like the backdrops, a shade darker than the far
    mountains, so that they read as nearer than those and farther than anything that matters."""
    rng = random.Random(44)
    frames = []
    # the volcano: a cone with a glowing crater and a plume drifting right
    cv = Canvas(SCENERY_W, SCENERY_H)
    cx, crater_y = SCENERY_W // 2, 90
    for y in range(crater_y, SCENERY_H):
        t = (y - crater_y) / (SCENERY_H - crater_y)
        half = 22 + t * (SCENERY_W / 2 - 24) + 6 * math.sin(y * 0.21)
        for x in range(int(cx - half), int(cx + half) + 1):
            if not cv.inside(x, y):
                continue
            lit = x < cx - half * 0.25
            c = (P.STEEL_3 if bayer(x, y) < 0.6 else P.SKY) if lit else (P.STEEL_2 if bayer(x, y) < 0.2 else P.STEEL_3)
            # lava runs down from the crater, fading with the distance
            for lx, w in ((cx - 8, 3), (cx + 10, 2)):
                run = lx + (y - crater_y) * 0.35 * (1 if lx > cx else -1)
                if abs(x - run) < w and bayer(x, y) < 0.9 - t * 1.4:
                    c = P.ORANGE if t < 0.15 else P.PINK
            cv.set(x, y, c)
    for x in range(cx - 20, cx + 21):
        for y in range(crater_y - 3, crater_y + 2):
            if bayer(x, y) < 0.6 - abs(x - cx) / 40:
                cv.set(x, y, P.GOLD_2 if y < crater_y else P.ORANGE)
    for k in range(8):
        px, py, r = cx + 4 + k * 10 + rng.randint(-3, 3), crater_y - 14 - k * 10, 10 + k * 2
        for y in range(py - r, py + r + 1):
            for x in range(px - r, px + r + 1):
                if (x - px) ** 2 + (y - py) ** 2 <= r * r and cv.inside(x, y) and bayer(x, y) < 0.75 - k * 0.05:
                    cv.set(x, y, P.WHITE if (x - px) + (y - py) < 0 else P.SKY)
    frames.append(cv)
    # the stack: a column of rock narrowing upward in uneven steps
    cv = Canvas(SCENERY_W, SCENERY_H)
    y, half = SCENERY_H, 70
    while y > 24:
        h = rng.randint(18, 34)
        shift = rng.randint(-6, 6)
        for yy in range(max(24, y - h), y):
            for x in range(cx - half + shift, cx + half + shift + 1):
                if cv.inside(x, yy):
                    lit = x < cx + shift - half * 0.3 or yy < y - h + 3
                    cv.set(x, yy, (P.STEEL_3 if bayer(x, yy) < 0.6 else P.SKY) if lit else
                           (P.STEEL_2 if bayer(x, yy) < 0.2 else P.STEEL_3))
        y -= h
        half = max(14, half - rng.randint(6, 14))
    frames.append(cv)
    return frames
