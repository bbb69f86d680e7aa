"""Monsters and devices. All face right (the rocket, which only ever flies left, faces left),
all use the hero's palette and ink, and each has a colour of its own so that a glance tells
them apart: green slime, purple hedgehog, violet bat, and so on.
"""

import math
import random

import palette as P
from draw import part, flat, box, rounded, oval, stroke, poly, ring, star, translate
from pixel import Canvas, bayer, shade


def _eye(cv, x, y, r=2, look=1, pupil=P.INK, white=P.WHITE):
    """A round eye looking along x by `look` pixels."""
    flat(cv, oval(x - 0.5, y - 0.5, r, r), white)
    px = x + (look if r > 1.5 else 0)
    cv.set(px, y, pupil)
    if r >= 2.5:
        cv.set(px, y + 1, pupil)
        cv.set(px - 1 if look > 0 else px + 1, y, pupil)
        cv.set(px - 1 if look > 0 else px + 1, y + 1, pupil)


def _legs(cv, xs, top, bottom, f, colours, stride=2):
    """Little stepping legs: alternate legs lift on alternate frames."""
    base, light, dark = colours
    for i, x in enumerate(xs):
        lift = 1 if (i + f) % 2 == 0 else 0
        swing = (stride if (i + f) % 4 < 2 else -stride) // 2
        part(cv, stroke(x, top, x + swing, bottom - lift, 2), base, light, dark)


# -- walkers ---------------------------------------------------------------------------------------

def slime():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        squash = (0, 1, 2, 1)[f]
        w = 12 + squash
        h = 11 - squash
        body = [(x, y) for (x, y) in oval(15.5, 30 - h, w, h + 1) if y <= 30]
        part(cv, body, P.GREEN_2, P.GREEN_3, P.GREEN_1, 2, 2)
        # a shine and a drip
        flat(cv, box(10, 31 - 2 * h + 4, 13, 31 - 2 * h + 6), P.WHITE)
        cv.set(8 + f, 30, P.GREEN_1)
        _eye(cv, 19, 31 - h - 2, 2.5, 1)
        _eye(cv, 25, 31 - h - 2, 2.5, 1)
        cv.line(20, 31 - h + 4, 25, 31 - h + 4, P.GREEN_0)
        frames.append(cv)
    return frames


def hedgehog():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        bob = f % 2
        spikes = []
        for k in range(9):
            a = math.pi * (0.95 + k * 0.13)
            bx, by = 15 + 10 * math.cos(a), 20 + bob + 9 * math.sin(a)
            tx, ty = 15 + 15 * math.cos(a), 20 + bob + 14 * math.sin(a)
            spikes += poly([(bx - 2, by), (tx, ty), (bx + 2, by + 1)])
        part(cv, spikes, P.PURPLE_1, P.PINK, P.PURPLE_0)
        _legs(cv, (10, 14, 19, 23), 26 + bob, 31, f, (P.BROWN_1, P.BROWN_2, P.BROWN_0))
        part(cv, oval(15.5, 20.5 + bob, 10, 8), P.PURPLE_1, P.PINK, P.PURPLE_0, 1, 2)
        # face sticking out forward
        part(cv, oval(24.5, 22.5 + bob, 5, 4), P.SAND, P.SAND_LIGHT, P.BROWN_2)
        cv.set(29, 22 + bob, P.INK)
        cv.set(30, 22 + bob, P.INK)
        _eye(cv, 24, 20 + bob, 1.5, 1)
        cv.set(25, 20 + bob, P.INK)
        frames.append(cv)
    return frames


def crab():
    frames = []
    for f in range(4):
        cv = Canvas(40, 32)
        sx = (0, 1, 0, -1)[f]
        _legs(cv, (10, 14, 26, 30), 22, 31, f, (P.RED_1, P.RED_2, P.RED_0), 3)
        # claws up, snapping
        for side in (-1, 1):
            cx = 20 + side * 14 + sx
            open_ = 2 if f in (1, 3) else 0
            part(cv, stroke(20 + side * 8, 18, cx, 12, 2), P.RED_1, P.RED_2, P.RED_0)
            part(cv, oval(cx - 0.5, 9.5, 4, 4), P.RED_2, P.ORANGE, P.RED_1)
            flat(cv, box(cx - 1, 6 - open_, cx + 1, 10), (0, 0, 0, 0))
            cv.set(cx, 9, P.INK)
        part(cv, oval(19.5 + sx, 21.5, 12, 7), P.RED_2, P.ORANGE, P.RED_1, 2, 2)
        for ex in (16, 23):
            part(cv, stroke(ex + sx, 15, ex + sx, 12, 1), P.RED_1, None, None)
            _eye(cv, ex + sx, 11, 1.8, 0)
            cv.set(ex + sx + 1, 11, P.INK)
        cv.line(16 + sx, 23, 23 + sx, 23, P.RED_0)
        frames.append(cv)
    return frames


def beetle():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        _legs(cv, (9, 14, 19, 24), 23, 31, f, (P.INK, P.STEEL_1, P.INK), 3)
        shell = [(x, y) for (x, y) in oval(14.5, 20.5, 12, 10) if y <= 25]
        part(cv, shell, P.BLUE_1, P.BLUE_2, P.BLUE_0, 2, 2)
        cv.line(14, 11, 14, 25, P.BLUE_0)
        flat(cv, box(7, 14, 10, 16), P.CYAN)
        part(cv, oval(26.5, 20.5, 5, 5), P.STEEL_1, P.STEEL_2, P.STEEL_0)
        part(cv, stroke(29, 16, 31, 11 + f % 2, 1), P.STEEL_1, None, None)
        _eye(cv, 28, 19, 1.5, 1)
        cv.set(29, 19, P.RED_2)
        frames.append(cv)
    return frames


def snail():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        stretch = (0, 1, 2, 1)[f]
        foot = rounded(4, 25, 28 + stretch, 31, 3)
        part(cv, foot, P.SAND, P.SAND_LIGHT, P.BROWN_2)
        # head and stalks
        part(cv, rounded(21 + stretch, 17, 28 + stretch, 28, 3), P.SAND, P.SAND_LIGHT, P.BROWN_2)
        for (dx, h) in ((0, 10), (4, 11)):
            part(cv, stroke(23 + stretch + dx, 18, 24 + stretch + dx, 18 - h + 5, 1), P.SAND, None, None)
            flat(cv, oval(23.5 + stretch + dx, 11.5 + (dx == 4) * -1, 1.5, 1.5), P.INK)
        shell = oval(12.5, 17.5, 9, 9)
        part(cv, shell, P.PINK, P.CREAM, P.PURPLE_1, 2, 2)
        for r in (6, 3):
            for (x, y) in ring(13, 18, r + 1, r):
                if x >= 13 or y <= 18:
                    cv.set(x, y, P.PURPLE_1)
        frames.append(cv)
    return frames


def mushroom():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        _legs(cv, (12, 19), 26, 31, f, (P.BROWN_1, P.BROWN_2, P.BROWN_0), 4)
        part(cv, rounded(9, 16, 23, 28, 4), P.SAND_LIGHT, P.CREAM, P.SAND)
        cap = [(x, y) for (x, y) in oval(15.5, 14.5, 14, 11) if y <= 17]
        part(cv, cap, P.RED_2, P.ORANGE, P.RED_1, 2, 2)
        for (x, y, r) in ((10, 10, 2.5), (19, 7, 2), (24, 12, 2)):
            flat(cv, oval(x - 0.5, y - 0.5, r, r), P.WHITE)
        for ex in (16, 21):
            flat(cv, box(ex, 19, ex + 2, 23), P.INK)
            cv.set(ex, 19, P.WHITE)
        cv.line(10, 17 + (f % 2), 14, 19, P.INK)   # a cross brow
        frames.append(cv)
    return frames


def frog():
    """Hops: crouch, spring, airborne, land."""
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        lift = (0, 3, 8, 3)[f]
        squash = (2, 0, -1, 0)[f]
        y0 = 31 - lift
        if f in (1, 2):
            part(cv, stroke(8, y0 - 5, 4, y0 + 1, 3), P.GREEN_1, P.GREEN_2, P.GREEN_0)
        else:
            part(cv, rounded(3, y0 - 7, 13, y0 + 1, 3), P.GREEN_1, P.GREEN_2, P.GREEN_0)
        body = oval(15.5, y0 - 8 + squash, 11, 8 - squash)
        part(cv, body, P.GREEN_2, P.GREEN_3, P.GREEN_1, 2, 2)
        flat(cv, [(x, y) for (x, y) in oval(17.5, y0 - 5 + squash, 7, 4) if y > y0 - 6 + squash], P.CREAM)
        for ex in (18, 25):
            part(cv, oval(ex - 0.5, y0 - 15 + squash, 3, 3), P.GREEN_2, P.GREEN_3, P.GREEN_1)
            flat(cv, box(ex, y0 - 17 + squash, ex + 2, y0 - 14 + squash), P.INK)
        part(cv, stroke(24, y0 - 3, 28, y0, 2), P.GREEN_1, P.GREEN_2, P.GREEN_0)
        frames.append(cv)
    return frames


# -- flyers -------------------------------------------------------------------------------------

def _wing(cv, root, tip, colours, width=3):
    base, light, dark = colours
    part(cv, stroke(root[0], root[1], tip[0], tip[1], width), base, light, dark)


def bat():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        up = (-8, -2, 5, -2)[f]
        for side in (-1, 1):
            pts = poly([(16, 14), (16 + side * 14, 14 + up), (16 + side * 11, 18 + up // 2),
                        (16 + side * 7, 16 + up // 3), (16 + side * 4, 20)])
            part(cv, pts, P.PURPLE_1, P.PINK, P.PURPLE_0)
        part(cv, oval(15.5, 16.5, 6, 6), P.PURPLE_0, P.PURPLE_1, P.INK)
        for ex in (-1, 1):
            flat(cv, poly([(16 + ex * 2, 11), (16 + ex * 5, 6), (16 + ex * 5, 12)]), P.PURPLE_0)
        _eye(cv, 15, 15, 1.5, 1, P.RED_1, P.GOLD_2)
        _eye(cv, 19, 15, 1.5, 1, P.RED_1, P.GOLD_2)
        cv.set(16, 19, P.WHITE)
        cv.set(19, 19, P.WHITE)
        frames.append(cv)
    return frames


def bee():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        bob = (0, -1, 0, 1)[f]
        # wings flicker fast: a blur on alternate frames
        wing_alpha = 160
        for (cx, cy) in ((11, 8 + bob), (16, 7 + bob)):
            up = 3 if f % 2 else 0
            for (x, y) in oval(cx - 0.5, cy - up - 0.5, 4, 6 - up):
                cv.set(x, y, (*P.SKY, wing_alpha))
        body = oval(14.5, 18.5 + bob, 10, 7)
        part(cv, body, P.GOLD_2, P.CREAM, P.GOLD_1, 1, 2)
        for sx in (10, 15):
            for (x, y) in body:
                if sx <= x < sx + 3:
                    cv.set(x, y, P.INK)
        part(cv, poly([(4, 17 + bob), (0, 19 + bob), (4, 21 + bob)]), P.INK, None, None)
        part(cv, oval(24.5, 17.5 + bob, 5, 5), P.INK, P.STEEL_1, None)
        _eye(cv, 26, 16 + bob, 2, 1)
        part(cv, stroke(24, 12 + bob, 26, 8 + bob, 1), P.INK, None, None)
        frames.append(cv)
    return frames


def eyeball():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        bob = (0, -1, -2, -1)[f]
        # little tentacles trailing below
        for k, x in enumerate((10, 15, 20)):
            sway = (0, 1, 0, -1)[(f + k) % 4]
            part(cv, stroke(x, 22 + bob, x + sway, 29 + bob, 2), P.PINK, P.CREAM, P.PURPLE_1)
        part(cv, oval(15.5, 15.5 + bob, 10, 10), P.WHITE, None, P.STEEL_3, 1, 2)
        for (x, y) in ((9, 14), (10, 18), (12, 21)):
            cv.set(x, y + bob, P.RED_2)
        part(cv, oval(19.5, 15.5 + bob, 4.5, 4.5), P.RED_2, P.ORANGE, P.RED_1)
        flat(cv, oval(20.5, 15.5 + bob, 2, 2), P.INK)
        cv.set(19, 14 + bob, P.WHITE)
        frames.append(cv)
    return frames


def drone():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        bob = (0, 1, 0, -1)[f]
        # propeller: a spinning bar seen edge-on
        span = (11, 6, 2, 6)[f]
        part(cv, box(16 - span, 5 + bob, 16 + span, 7 + bob), P.STEEL_2, P.STEEL_3, P.STEEL_1)
        part(cv, box(15, 7 + bob, 17, 11 + bob), P.STEEL_1, None, None)
        part(cv, rounded(6, 10 + bob, 26, 25 + bob, 6), P.STEEL_1, P.STEEL_2, P.STEEL_0, 1, 2)
        # one angry red eye
        flat(cv, rounded(13, 14 + bob, 25, 21 + bob, 2), P.INK)
        flat(cv, box(18 + f % 2, 16 + bob, 22 + f % 2, 19 + bob), P.RED_2)
        cv.set(19 + f % 2, 16 + bob, P.GOLD_2)
        part(cv, stroke(10, 25 + bob, 8, 29 + bob, 1), P.STEEL_2, None, None)
        part(cv, stroke(22, 25 + bob, 24, 29 + bob, 1), P.STEEL_2, None, None)
        frames.append(cv)
    return frames


def ghost():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        bob = (0, -1, -2, -1)[f]
        pts = [(x, y) for (x, y) in oval(15.5, 13.5 + bob, 11, 11) if y <= 14 + bob]
        pts += box(5, 14 + bob, 27, 24 + bob)
        # a wavy hem that ripples through the loop
        for x in range(5, 27):
            h = 24 + bob + int(round(2 * math.sin((x + f * 2) * 2 * math.pi / 8)))
            pts += [(x, y) for y in range(24 + bob, h + 3)]
        layer = Canvas(32, 32)
        part(layer, pts, P.WHITE, None, P.STEEL_4, 1, 2)
        for (x, y) in box(10, 11 + bob, 14, 16 + bob) + box(18, 11 + bob, 22, 16 + bob):
            layer.set(x, y, P.INK)
        # looking where it runs: the game mirrors it when it turns left
        layer.set(13, 12 + bob, P.BLUE_2)
        layer.set(21, 12 + bob, P.BLUE_2)
        flat(layer, oval(15.5, 19.5 + bob, 2, 1.5), P.INK)
        layer.set(7, 16 + bob, P.PINK)
        layer.set(25, 16 + bob, P.PINK)
        cv.blit(layer, 0, 0, 0.85)
        frames.append(cv)
    return frames


def spider():
    """A flying spider: no thread to hang from, since it flies diagonally all over the screen,
    but two glassy wings on its back that beat at the fast rate the game gives it, its legs
    kicking below."""
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        bob = (0, 1, 2, 1)[f]
        lift = (0, 2, 4, 2)[f]     # the wings beat from high over the back down to its sides
        wings = Canvas(32, 32)
        for side in (-1, 1):
            cx = 16 + side * (7 + lift // 2)
            cy = 7 + lift + bob
            part(wings, oval(cx - 0.5, cy - 0.5, 6 - lift // 2, 4), P.SKY, P.WHITE, P.CYAN)
            wings.line(16 + side * 3, 12 + bob, cx + side * 2, cy, P.CYAN)
        cv.blit(wings, 0, 0, 0.8)
        for side in (-1, 1):
            for k in range(3):
                kick = (1 if (k + f) % 2 else -1)
                x0, y0 = 16 + side * 4, 15 + bob + k * 3
                kx, ky = 16 + side * 10, 13 + bob + k * 4 + kick
                part(cv, stroke(x0, y0, kx, ky, 1) | stroke(kx, ky, kx + side * 2, ky + 5, 1), P.INK, None, None)
        part(cv, oval(15.5, 18.5 + bob, 6, 7), P.PURPLE_0, P.PURPLE_1, P.INK, 1, 2)
        flat(cv, oval(15.5, 21.5 + bob, 2, 2), P.RED_2)
        for ex in (14, 18):
            flat(cv, box(ex - 1, 13 + bob, ex + 1, 15 + bob), P.RED_2)
            cv.set(ex - 1, 13 + bob, P.GOLD_2)
        frames.append(cv)
    return frames


# -- named creatures ----------------------------------------------------------------------------

def hen():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        peck = f == 2
        _legs(cv, (13, 18), 25, 31, f, (P.GOLD_1, P.GOLD_2, P.GOLD_0), 3)
        part(cv, oval(14.5, 18.5, 9, 7), P.WHITE, None, P.STEEL_3, 1, 2)
        part(cv, poly([(5, 14), (2, 9), (9, 13)]), P.WHITE, None, P.STEEL_3)   # tail
        hx, hy = (22, 9) if not peck else (24, 14)
        part(cv, oval(hx - 0.5, hy - 0.5, 4.5, 5), P.WHITE, None, P.STEEL_3)
        part(cv, box(hx - 2, hy - 8, hx + 2, hy - 4), P.RED_2, P.ORANGE, P.RED_1)   # comb
        part(cv, poly([(hx + 4, hy - 1), (hx + 8, hy + 1), (hx + 4, hy + 2)]), P.GOLD_1, P.GOLD_2, P.GOLD_0)
        part(cv, box(hx + 2, hy + 3, hx + 4, hy + 6), P.RED_2, None, None)          # wattle
        cv.set(hx + 1, hy - 1, P.INK)
        # the wing, flapping now and then
        wing = oval(12.5, 18.5 - (2 if f == 1 else 0), 5, 3)
        part(cv, wing, P.STEEL_4, P.WHITE, P.STEEL_3)
        frames.append(cv)
    return frames


def mummy():
    frames = []
    for f in range(4):
        cv = Canvas(32, 40)
        bob = f % 2
        step = (2, 0, -2, 0)[f]
        part(cv, rounded(10 - step, 28, 15 - step, 40, 2), P.SAND, P.SAND_LIGHT, P.BROWN_2)
        part(cv, rounded(16 + step, 28, 21 + step, 40, 2), P.SAND_LIGHT, P.CREAM, P.SAND)
        part(cv, rounded(8, 14 + bob, 23, 31 + bob, 4), P.SAND_LIGHT, P.CREAM, P.SAND, 1, 2)
        part(cv, rounded(9, 2 + bob, 23, 15 + bob, 5), P.SAND_LIGHT, P.CREAM, P.SAND, 1, 2)
        # wrappings
        for y in range(4, 31, 3):
            for x in range(9, 23):
                if cv.get(x, y + bob)[:3] in (P.SAND_LIGHT, P.CREAM) and (x + y) % 5 != 0:
                    cv.set(x, y + bob, P.SAND)
        # glowing eye slit
        flat(cv, box(15, 7 + bob, 23, 10 + bob), P.INK)
        flat(cv, box(17, 8 + bob, 19, 9 + bob), P.GREEN_3)
        flat(cv, box(21, 8 + bob, 23, 9 + bob), P.GREEN_3)
        # arms stretched forward
        part(cv, stroke(18, 17 + bob, 29, 18 + bob - step // 2, 3), P.SAND_LIGHT, P.CREAM, P.SAND)
        # a loose strip trailing behind
        part(cv, stroke(8, 20 + bob, 3, 24 + bob + step // 2, 1), P.SAND, None, None)
        frames.append(cv)
    return frames


def turtle():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        _legs(cv, (9, 21), 25, 31, f, (P.GREEN_2, P.GREEN_3, P.GREEN_1), 3)
        part(cv, oval(25.5, 20.5, 4.5, 4.5), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        _eye(cv, 27, 19, 1.5, 1)
        cv.set(28, 19, P.INK)
        part(cv, poly([(4, 24), (1, 26), (5, 26)]), P.GREEN_2, None, P.GREEN_1)
        shell = [(x, y) for (x, y) in oval(14.5, 22.5, 10, 10) if y <= 25]
        part(cv, shell, P.GOLD_1, P.GOLD_2, P.GOLD_0, 2, 2)
        for (x, y) in ((10, 18), (16, 16), (20, 20), (12, 22)):
            flat(cv, oval(x - 0.5, y - 0.5, 2, 1.5), P.GOLD_0)
        flat(cv, box(5, 25, 25, 27), P.CREAM)
        frames.append(cv)
    return frames


def dino():
    frames = []
    for f in range(4):
        cv = Canvas(48, 40)
        step = (3, 0, -3, 0)[f]
        part(cv, stroke(19 - step, 30, 18 - step, 38, 4), P.GREEN_1, P.GREEN_2, P.GREEN_0)
        part(cv, poly([(4, 22), (0, 19), (6, 28), (20, 30)]), P.GREEN_2, P.GREEN_3, P.GREEN_1)  # tail
        part(cv, oval(19.5, 24.5, 12, 9), P.GREEN_2, P.GREEN_3, P.GREEN_1, 2, 2)
        flat(cv, [(x, y) for (x, y) in oval(21.5, 27.5, 8, 5) if y > 26], P.CREAM)
        # plates down the back
        for (x, y) in ((11, 15), (17, 13), (23, 14)):
            part(cv, poly([(x - 3, y + 4), (x, y - 3), (x + 3, y + 4)]), P.ORANGE, P.GOLD_2, P.RED_2)
        part(cv, stroke(25 + step, 30, 26 + step, 38, 4), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        # neck and head
        part(cv, stroke(28, 22, 34, 14, 6), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        jaw = 2 if f in (1, 2) else 0
        part(cv, rounded(31, 6, 46, 15, 4), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        part(cv, rounded(34, 13, 45, 17 + jaw, 2), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        for x in range(37, 45, 2):
            cv.set(x, 15, P.WHITE)
        _eye(cv, 38, 9, 2, 1)
        part(cv, stroke(30, 22, 33, 25, 2), P.GREEN_1, None, None)   # little arm
        frames.append(cv)
    return frames


def rat():
    frames = []
    for f in range(4):
        cv = Canvas(40, 32)
        run = (0, 1, 0, -1)[f]
        tail = [(x, int(round(22 + 3 * math.sin((x + f * 3) / 3.0)))) for x in range(1, 12)]
        for (x, y) in tail:
            cv.set(x, y, P.PINK)
            cv.set(x, y + 1, P.PURPLE_1)
        _legs(cv, (15, 19, 26, 30), 24, 31, f, (P.PINK, P.CREAM, P.PURPLE_1), 4)
        part(cv, oval(20.5, 20.5 + run * 0, 10, 6), P.STEEL_2, P.STEEL_3, P.STEEL_1, 1, 2)
        part(cv, poly([(27, 15), (38, 21), (27, 25)]), P.STEEL_2, P.STEEL_3, P.STEEL_1)
        part(cv, oval(27.5, 13.5, 3, 3), P.STEEL_2, P.PINK, P.STEEL_1)
        flat(cv, oval(27.5, 13.5, 1.5, 1.5), P.PINK)
        cv.set(38, 21, P.INK)
        cv.set(32, 18, P.INK)
        cv.set(32, 17, P.RED_2)
        cv.line(36, 22, 39, 24, P.STEEL_4)
        frames.append(cv)
    return frames


def zombie():
    frames = []
    for f in range(4):
        cv = Canvas(32, 48)
        step = (3, 0, -3, 0)[f]
        sway = (0, 1, 0, -1)[f]
        part(cv, stroke(13 - step // 2, 32, 12 - step, 46, 4), P.BLUE_1, P.BLUE_2, P.BLUE_0)
        part(cv, stroke(18 + step // 2, 32, 19 + step, 46, 4), P.BLUE_1, P.BLUE_2, P.BLUE_0)
        for (x, y) in ((10 - step, 45), (17 + step, 45)):
            part(cv, box(x, y, x + 6, y + 3), P.BROWN_1, P.BROWN_2, P.BROWN_0)
        part(cv, rounded(9 + sway, 18, 23 + sway, 34, 3), P.PURPLE_1, P.PINK, P.PURPLE_0, 1, 2)
        flat(cv, box(13 + sway, 26, 16 + sway, 29), P.PURPLE_0)     # a torn patch
        part(cv, rounded(10 + sway, 5, 24 + sway, 19, 4), P.GREEN_2, P.GREEN_3, P.GREEN_1, 1, 2)
        flat(cv, box(10 + sway, 5, 24 + sway, 7), P.BROWN_1)        # hair
        _eye(cv, 19 + sway, 11, 2, 1, P.RED_1)
        cv.set(22 + sway, 11, P.INK)
        cv.line(17 + sway, 16, 22 + sway, 15, P.GREEN_0)
        part(cv, stroke(17 + sway, 21, 30, 22 + sway, 3), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        frames.append(cv)
    return frames


# -- hazards and devices -------------------------------------------------------------------------

def _saw_blade(size, f, teeth=12):
    cv = Canvas(size, size)
    c = size / 2 - 0.5
    r = size / 2 - 2
    pts = []
    turn = f / 4.0 * (2 * math.pi / teeth)
    vs = []
    for k in range(teeth * 2):
        a = turn + k * math.pi / teeth
        rr = r if k % 2 == 0 else r - 4
        vs.append((c + 0.5 + rr * math.cos(a), c + 0.5 + rr * math.sin(a)))
    pts = poly(vs)
    part(cv, pts, P.STEEL_3, P.WHITE, P.STEEL_2, 1, 2)
    flat(cv, ring(c + 0.5, c + 0.5, r - 6, r - 8), P.STEEL_2)
    part(cv, oval(c, c, 4, 4), P.RED_2, P.ORANGE, P.RED_1)
    # a glint that turns with the blade
    a = turn * 3 + math.pi * 1.25
    gx, gy = int(c + (r - 6) * math.cos(a)), int(c + (r - 6) * math.sin(a))
    cv.set(gx, gy, P.WHITE)
    return cv


def round_saw():
    """One still picture: the game turns the spinner itself, 8 degrees a frame, and frames that
    turned the blade as well would fight that turn and make it stutter."""
    return [_saw_blade(48, 0, 14)]


def floor_saw():
    """A blade spinning up out of a slot in the floor."""
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        blade = _saw_blade(36, f, 10)
        cv.blit(blade.crop(2, 0, 32, 24), 0, 4)
        part(cv, box(0, 24, 32, 32), P.STEEL_1, P.STEEL_2, P.STEEL_0)
        flat(cv, box(4, 24, 28, 26), P.INK)
        for x in (3, 28):
            cv.set(x, 28, P.STEEL_3)
        frames.append(cv)
    return frames


def barrel():
    frames = []
    for f in range(4):
        cv = Canvas(32, 32)
        part(cv, oval(15.5, 15.5, 13, 13), P.BROWN_2, P.SAND, P.BROWN_1, 2, 2)
        # staves and hoops turn as it rolls
        a0 = f / 4.0 * (math.pi / 2)
        for k in range(4):
            a = a0 + k * math.pi / 2
            for t in range(2, 13):
                cv.set(int(round(16 + t * math.cos(a))), int(round(16 + t * math.sin(a))), P.BROWN_1)
        flat(cv, ring(16, 16, 12, 10), P.STEEL_1)
        for (x, y) in ring(16, 16, 12, 10):
            if x + y < 26:
                cv.set(x, y, P.STEEL_3)
        part(cv, oval(15.5, 15.5, 4, 4), P.BROWN_1, P.BROWN_2, P.BROWN_0)
        frames.append(cv)
    return frames


def rocket():
    """Flies left, so it is drawn nose left; the flame flickers behind it."""
    frames = []
    for f in range(4):
        cv = Canvas(48, 24)
        flame = (8, 11, 9, 12)[f]
        part(cv, poly([(38, 8), (38 + flame, 12), (38, 16)]), P.ORANGE, P.GOLD_2, P.RED_2)
        flat(cv, poly([(38, 10), (38 + flame // 2, 12), (38, 14)]), P.CREAM)
        part(cv, poly([(30, 6), (38, 1), (39, 7)]), P.RED_1, P.RED_2, P.RED_0)       # fins
        part(cv, poly([(30, 18), (38, 23), (39, 17)]), P.RED_1, P.RED_2, P.RED_0)
        body = poly([(4, 12), (12, 6), (38, 6), (38, 18), (12, 18)])
        part(cv, body, P.STEEL_4, P.WHITE, P.STEEL_3, 1, 2)
        part(cv, poly([(4, 12), (12, 6), (14, 6), (14, 18), (12, 18)]), P.RED_2, P.ORANGE, P.RED_1)
        flat(cv, oval(21.5, 11.5, 3, 3), P.INK)
        flat(cv, oval(21.5, 11.5, 2, 2), P.CYAN)
        cv.set(21, 10, P.WHITE)
        frames.append(cv)
    return frames


def rocket_spawner_icon():
    """Editor-only (the spawner is not drawn in play): a rocket with a clock on it, for the
    object that keeps a level's rockets coming."""
    cv = Canvas(48, 32)
    cv.blit(rocket()[0], 0, 8)
    part(cv, oval(39.5, 8.5, 6, 6), P.WHITE, None, P.STEEL_3)
    cv.line(40, 9, 40, 5, P.INK)
    cv.line(40, 9, 43, 9, P.INK)
    return cv


# The flower spits to the left, so it faces left. The game makes its shot 48 pixels straight
# below the flower's position, so the origin sits 48 pixels above the tip of the open mouth.
FLOWER_SIZE = (40, 48)
FLOWER_FIRES = 25          # the frame in which the game makes the shot
FLOWER_SHOT_DROP = 48      # pixels from the flower's position down to its shot


def _flower_head(f):
    """(sway, back, mouth opening) of frame f: it sways (0-19), draws back and opens its mouth
    (20-24), lunges and spits at frame 25, then settles back (26-31). `back` leans away from
    the mouth; negative is a lunge toward it."""
    if f < 20:
        return int(round(1.5 * math.sin(f / 20.0 * 2 * math.pi))), 0, 1
    if f < FLOWER_FIRES:
        t = (f - 19) / 5.0
        return 0, int(round(3 * t)), 1 + int(round(4 * t))
    if f == FLOWER_FIRES:
        return 0, -3, 6
    t = (f - FLOWER_FIRES) / 6.0
    return 0, int(round(-3 * (1 - t))), max(1, int(round(6 * (1 - t))))


def _flower_mouth_tip(f):
    """A little past the lips of frame f: where the shot leaves the mouth."""
    w = FLOWER_SIZE[0]
    sway, back, _ = _flower_head(f)
    hx = w - 1 - (20 + sway - back)   # the head's centre, mirrored to face left
    return hx - 10, 17


def flower():
    """32 frames at 0.25 frames per step (8 s a cycle), facing left. Drawn the way a flower
    facing right would be, with every shape mirrored before it is shaded, so that the light
    still falls from the top-left."""
    w, h = FLOWER_SIZE

    def mx(pts):
        return [(w - 1 - x, y) for (x, y) in pts]

    frames = []
    for f in range(32):
        cv = Canvas(w, h)
        sway, back, mouth = _flower_head(f)
        # stem and leaves
        part(cv, mx(stroke(18, 47, 18 + sway - back // 2, 26, 3)), P.GREEN_1, P.GREEN_2, P.GREEN_0)
        part(cv, mx(poly([(18, 40), (8, 34), (10, 41)])), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        part(cv, mx(poly([(19, 37), (29, 31), (27, 39)])), P.GREEN_2, P.GREEN_3, P.GREEN_1)
        part(cv, mx(box(10, 44, 27, 48)), P.BROWN_1, P.BROWN_2, P.BROWN_0)   # the pot rim in the ground
        hx, hy = 20 + sway - back, 17
        # petals round the head
        for k in range(8):
            a = k / 8.0 * 2 * math.pi
            part(cv, mx(oval(hx + 8 * math.cos(a) - 0.5, hy + 8 * math.sin(a) - 0.5, 4, 4)),
                 P.PINK if k % 2 else P.PURPLE_1, P.CREAM if k % 2 else P.PINK, P.PURPLE_0)
        part(cv, mx(oval(hx - 0.5, hy - 0.5, 7, 7)), P.GOLD_2, P.CREAM, P.GOLD_1, 1, 2)
        # the mouth, opening wider as it aims
        m = mouth
        flat(cv, mx(rounded(hx + 1, hy - m // 2, hx + 8, hy + (m + 1) // 2 + 1, 1)), P.INK)
        if m >= 3:
            flat(cv, mx(box(hx + 3, hy - m // 2 + 1, hx + 7, hy + (m + 1) // 2)), P.RED_1)
        flat(cv, mx(box(hx - 3, hy - 3, hx - 1, hy)), P.INK)       # the eye, lit on its top-left
        cv.set(w - 1 - (hx - 2), hy - 3, P.WHITE)
        if f == FLOWER_FIRES:
            tx, ty = _flower_mouth_tip(f)
            for (x, y) in ((tx, ty - 3), (tx - 2, ty), (tx, ty + 3)):
                cv.set(x, y, P.CREAM)
        frames.append(cv)
    return frames


def seed():
    frames = []
    for f in range(2):
        cv = Canvas(12, 12)
        pts = oval(5.5, 5.5, 4, 3) if f == 0 else oval(5.5, 5.5, 3, 4)
        part(cv, pts, P.BROWN_1, P.GOLD_1, P.BROWN_0)
        cv.set(4, 4, P.CREAM)
        frames.append(cv)
    return frames


def lightning():
    """64 frames of a barrier between two emitters: dim and humming for frames 0-56, then a
    live, crackling bolt for 57-63 (the frames that hurt)."""
    rng = random.Random(57)
    frames = []
    for f in range(64):
        cv = Canvas(32, 128)
        charged = f >= 57
        # a faint dotted guide line while it gathers charge, brighter as 57 nears
        if not charged:
            level = f / 56.0
            for y in range(16, 112):
                if (y + f) % 6 == 0:
                    cv.set(16, y, (*P.BLUE_2, int(110 + 110 * level)))
                if level > 0.8 and (y + f) % 12 == 3:
                    cv.set(15 + (y % 3) - 1, y, (*P.CYAN, 200))
        else:
            for bolt in range(2):
                x = 16
                pts = []
                for y in range(14, 115, 6):
                    nx = 16 + rng.randint(-6, 6) if 20 < y < 108 else 16
                    pts.append((x, y, nx, y + 6))
                    x = nx
                for (width, colour) in (((5, (*P.BLUE_1, 220)), (3, P.CYAN), (1, P.WHITE)) if bolt == 0
                                        else ((3, (*P.BLUE_1, 200)), (1, P.SKY))):
                    for (x0, y0, x1, y1) in pts:
                        for (x, y) in stroke(x0, y0, x1, y1, width):
                            if bolt == 0 or cv.get(x, y)[3] == 0 or width == 1:
                                if bolt == 1 and cv.get(x, y)[:3] in (P.CYAN, P.WHITE):
                                    continue
                                cv.set(x, y, colour)
            for _ in range(6):
                x, y = rng.randint(6, 26), rng.randint(20, 108)
                cv.set(x, y, P.WHITE)
                cv.set(x + 1, y, P.CYAN)
        # the emitters, top and bottom; their lamps show the charge
        for (y0, flip) in ((0, False), (112, True)):
            part(cv, rounded(4, y0 + (0 if not flip else 4), 28, y0 + (12 if not flip else 16), 3),
                 P.STEEL_2, P.STEEL_3, P.STEEL_1)
            tip = box(12, y0 + 12, 20, y0 + 15) if not flip else box(12, y0 + 1, 20, y0 + 4)
            part(cv, tip, P.STEEL_1, P.STEEL_2, P.STEEL_0)
            lamp = P.CYAN if charged else (P.BLUE_1 if f < 40 else (P.BLUE_2 if f % 4 < 2 else P.BLUE_1))
            flat(cv, box(8, y0 + (4 if not flip else 8), 24, y0 + (8 if not flip else 12)), P.INK)
            for k in range(4):
                on = charged or k < int(f / 56.0 * 4 + 0.01)
                flat(cv, box(9 + k * 4, y0 + (5 if not flip else 9), 11 + k * 4, y0 + (7 if not flip else 11)),
                     lamp if on else P.BLUE_0)
        frames.append(cv)
    return frames


def lever():
    """A switch plate on the wall with its handle thrown up. The plate is the same either way up,
    so the game's pulled lever, drawn upside down, reads as the handle thrown down."""
    cv = Canvas(32, 32)
    part(cv, rounded(6, 6, 26, 26, 3), P.STEEL_1, P.STEEL_2, P.STEEL_0)
    flat(cv, rounded(10, 10, 22, 22, 2), P.STEEL_0)
    for (x, y) in ((8, 8), (23, 8), (8, 23), (23, 23)):
        cv.set(x, y, P.STEEL_3)
    # the handle from the pivot at the middle, leaning a little, with its red knob
    part(cv, stroke(16, 16, 19, 4, 2), P.STEEL_3, P.STEEL_4, P.STEEL_2)
    part(cv, oval(19.5, 3.5, 3, 3), P.RED_2, P.ORANGE, P.RED_1)
    part(cv, oval(15.5, 15.5, 2.5, 2.5), P.STEEL_2, P.STEEL_3, P.STEEL_1)
    return [cv]


# How far above a teleporter's origin the bolt starts (the game's number), and where the hero
# stands when it arrives: 2 pixels above the origin, which is then the hero's own standing point
# on the floor the pad stands on (the hero's feet are 24 pixels below its origin).
TELEPORTER_BOLT_RISE = 90
TELEPORTER_W, TELEPORTER_H = 48, 120
TELEPORTER_ORIGIN = (TELEPORTER_W // 2, TELEPORTER_H - 24 + 2)


def teleporter(glow, rim):
    """A pad with a coil standing up from it, topped by the sphere that the bolt leaps from.
    Rings of light climb the coil through the loop."""
    ox, oy = TELEPORTER_ORIGIN
    top = oy - TELEPORTER_BOLT_RISE  # the sphere's centre
    frames = []
    for f in range(4):
        cv = Canvas(TELEPORTER_W, TELEPORTER_H)
        # a faint column of light over the pad, where the hero stands
        for y in range(TELEPORTER_H - 60, TELEPORTER_H - 9):
            for x in range(10, 38):
                d = abs(x - 23.5) / 14.0
                a = int((1 - d) * (y - (TELEPORTER_H - 60)) * 2.2)
                if (y + f * 3) % 12 < 2:
                    a = min(255, a + 70)
                if a > 0 and bayer(x, y) < 0.55:
                    cv.set(x, y, (*glow, min(a, 200)))
        # the mast
        part(cv, box(ox - 2, top + 4, ox + 2, TELEPORTER_H - 9), P.STEEL_2, P.STEEL_3, P.STEEL_1)
        for k, y in enumerate(range(top + 12, TELEPORTER_H - 14, 8)):
            lit = (k + f) % 4 == 0
            part(cv, rounded(ox - 5, y, ox + 5, y + 4, 1), glow if lit else P.STEEL_1,
                 P.WHITE if lit else P.STEEL_2, rim if lit else P.STEEL_0)
        # the sphere
        part(cv, oval(ox - 0.5, top - 0.5, 7, 7), P.STEEL_2, P.STEEL_4, P.STEEL_1)
        flat(cv, oval(ox - 0.5, top - 0.5, 4, 4), rim)
        flat(cv, oval(ox - 0.5, top - 0.5, 2.5, 2.5), glow)
        cv.set(ox - 2, top - 2, P.WHITE)
        # the pad
        base = TELEPORTER_H - 9
        part(cv, rounded(2, base, 46, TELEPORTER_H, 3), P.STEEL_2, P.STEEL_3, P.STEEL_1)
        flat(cv, rounded(8, base, 40, base + 4, 2), rim)
        flat(cv, box(10, base + 1, 38, base + 2), glow)
        for k in range(4):
            cv.set(9 + k * 10 + f * 2 % 10, TELEPORTER_H - 3, glow if (k + f) % 2 else P.WHITE)
        frames.append(cv)
    return frames


def float_box():
    cv = Canvas(64, 32)
    part(cv, box(1, 1, 63, 31), P.BROWN_2, P.SAND, P.BROWN_1, 2, 2)
    for y in (10, 20):
        cv.line(3, y, 60, y, P.BROWN_1)
    # iron corners and straps: it floats on lava without burning
    for x0 in (1, 54):
        part(cv, box(x0, 1, x0 + 9, 31), P.STEEL_2, P.STEEL_3, P.STEEL_1)
        for y in (5, 15, 25):
            cv.set(x0 + 4, y, P.STEEL_4)
    cv.line(12, 4, 52, 28, P.BROWN_1)
    cv.line(12, 28, 52, 4, P.BROWN_1)
    # scorched bottom edge
    for x in range(2, 62):
        if bayer(x, 29) < 0.5:
            cv.set(x, 29, P.BROWN_0)
    return [cv]


def star_block(colours):
    base, light, dark = colours
    cv = Canvas(32, 32)
    part(cv, rounded(1, 1, 31, 31, 4), base, light, dark, 2, 2)
    layer = Canvas(32, 32)
    shade(layer, star(16, 16, 11, 4.6), P.CREAM, P.WHITE, P.GOLD_1)
    layer.outline(P.INK)
    cv.blit(layer, 0, 0)
    for (x, y) in ((5, 5), (26, 5), (5, 26), (26, 26)):
        cv.set(x, y, light)
    return [cv]



# -- the list the game reads ---------------------------------------------------------------------

# kind -> (builder, speed). Sizes come from the drawings; origins sit at the centre, but for
# those in ORIGIN.
KINDS = {
    "enemigo_1": (slime, 0.15),
    "enemigo_2": (hedgehog, 0.2),
    "enemigo_3": (bat, 0.25),
    "enemigo_4": (bee, 0.3),
    "enemigo_5": (crab, 0.15),
    "enemigo_6": (beetle, 0.2),
    "enemigo_7": (eyeball, 0.15),
    "enemigo_8": (snail, 0.1),
    "enemigo_9": (drone, 0.3),
    "enemigo_10": (mushroom, 0.2),
    "enemigo_11": (spider, 0.15),
    "enemigo_12": (frog, 0.15),
    "enemigo_sierra": (floor_saw, 0.5),
    "enemigo_gallina": (hen, 0.15),
    "enemigo_egipcio": (mummy, 0.12),
    "enemigo_tortuguita": (turtle, 0.15),
    "enemigo_prehistorico_2": (dino, 0.15),
    "enemigo_rata": (rat, 0.3),
    "enemigo_zombie": (zombie, 0.1),
    "enemigo_sirerra_redonda": (round_saw, 0),
    "enemigo_fantasma_blanco": (ghost, 0.1),
    "enemigo_barril": (barrel, 0.25),
    "enemigo_cohete": (rocket, 0.4),
    "enemigo_flor": (flower, 0.25),
    "disparo_flor": (seed, 0.25),
    "enemigo_rayo": (lightning, 1.0),
    "palanca1": (lever, 0),
    "teletransportador_1": (lambda: teleporter(P.CYAN, P.BLUE_1), 0.2),
    "teletransportador_2": (lambda: teleporter(P.PINK, P.PURPLE_1), 0.2),
    "caja_flota_por_lava": (float_box, 0),
    "cuadrado_estrella_rojo": (lambda: star_block((P.RED_2, P.ORANGE, P.RED_1)), 0),
    "cuadrado_estrella_azul": (lambda: star_block((P.BLUE_2, P.CYAN, P.BLUE_1)), 0),
}

# Boxes where the drawing's own outline would be too generous or too mean.
BBOX = {
    "enemigo_rayo": [10, 14, 22, 114],
    "palanca1": [6, 6, 26, 26],  # the plate, the same box either way up
    # the pad, where the hero's body touches it; the coil above it is out of reach
    "teletransportador_1": [4, TELEPORTER_H - 10, 44, TELEPORTER_H],
    "teletransportador_2": [4, TELEPORTER_H - 10, 44, TELEPORTER_H],
    "caja_flota_por_lava": [0, 0, 64, 32],
    "cuadrado_estrella_rojo": [0, 0, 32, 32],
    "cuadrado_estrella_azul": [0, 0, 32, 32],
}

# The ground walkers stand on the bottom edge of their box and turn by mirroring. So their boxes
# reach down to the feet (higher, and a walker would stand sunk into the floor) and lie evenly
# about the centre (so that a turn does not shift the box, and the walls and edges a walker
# turns at stop it at the same distance facing either way).
WALKERS = {
    "enemigo_1", "enemigo_2", "enemigo_3", "enemigo_4", "enemigo_6", "enemigo_7", "enemigo_8", "enemigo_12",
    "enemigo_sierra", "enemigo_gallina", "enemigo_tortuguita", "enemigo_egipcio", "enemigo_zombie", "enemigo_rata",
    "enemigo_prehistorico_2", "enemigo_barril",
}

# Origins that are not the frame's centre, each worked out when asked.
def _flower_origin():
    x, y = _flower_mouth_tip(FLOWER_FIRES)
    return [x, y - FLOWER_SHOT_DROP]


ORIGIN = {
    "teletransportador_1": lambda: list(TELEPORTER_ORIGIN),
    "teletransportador_2": lambda: list(TELEPORTER_ORIGIN),
    "enemigo_flor": _flower_origin,
}

_cache = {}


def frames(kind):
    if kind not in _cache:
        _cache[kind] = KINDS[kind][0]()
    return _cache[kind]


def origin(kind):
    if kind in ORIGIN:
        return ORIGIN[kind]()
    f = frames(kind)[0]
    return [f.w // 2, f.h // 2]


def bbox(kind):
    """The box a little inside the drawing: the opaque area over all frames, trimmed by a
    sixth on each side so a touch means a real overlap."""
    if kind in BBOX:
        return BBOX[kind]
    fs = frames(kind)
    xs, ys = [], []
    for f in fs:
        for i, c in enumerate(f.px):
            if c[3] >= 128:
                xs.append(i % f.w)
                ys.append(i // f.w)
    x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    dx, dy = (x1 - x0) // 6, (y1 - y0) // 6
    if kind in WALKERS:
        centre, half = fs[0].w // 2, (x1 - x0 - 2 * dx) // 2
        return [centre - half, y0 + dy, centre + half, y1]
    return [x0 + dx, y0 + dy, x1 - dx, y1 - dy]
