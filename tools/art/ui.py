"""Front-end pictures: menu buttons, the title, the three help screens and the ending."""

import math
import random

import backgrounds
import glyphs
import hero
import items
import palette as P
from draw import (part, flat, box, rounded, oval, stroke, poly, ring, star, lettering, outlined_text,
                  small_text, panel, translate)
from pixel import Canvas, bayer, shade

W, H = 910, 512


# -- buttons -------------------------------------------------------------------------------------

def _text_button(w, h, word, colours, scale, lit):
    """A chunky bevelled button; the lit frame glows with a cream rim and a brighter face."""
    base, light, dark = colours
    cv = Canvas(w, h)
    if lit:
        # the glow: two see-through rings outside the button
        for (x, y) in rounded(0, 0, w, h, 16):
            cv.set(x, y, (*P.CREAM, 90))
        for (x, y) in rounded(2, 2, w - 2, h - 2, 14):
            cv.set(x, y, (*P.CREAM, 170))
        face = (light, P.CREAM, base)
    else:
        face = (base, light, dark)
    # the button's thickness below its face
    panel(cv, 5, 9, w - 5, h - 4, dark, dark, P.INK, r=12, bevel=1)
    panel(cv, 5, 5, w - 5, h - 9, face[0], face[1], face[2], r=12, bevel=3)
    # glossy streak along the top
    for x in range(18, w - 18):
        if x % 2 == 0 or lit:
            cv.set(x, 10, P.CREAM if lit else light)
    lettering(cv, word, w // 2, (h - 4) // 2, scale, [P.WHITE, P.CREAM] if not lit else [P.WHITE, P.WHITE],
              shadow=2, thickness=2, smooth=scale % 2 == 0)
    return cv


def btn_play():
    return [_text_button(200, 80, "PLAY", (P.GREEN_1, P.GREEN_2, P.GREEN_0), 6, lit) for lit in (False, True)]


def btn_exit():
    return [_text_button(200, 80, "EXIT", (P.RED_1, P.RED_2, P.RED_0), 6, lit) for lit in (False, True)]


def btn_final():
    return [_text_button(240, 80, "PLAY AGAIN", (P.BLUE_1, P.BLUE_2, P.BLUE_0), 3, False)]


def btn_rateus():
    return [_text_button(160, 48, "RATE US", (P.GOLD_0, P.GOLD_1, P.BROWN_1), 2, False)]


def _round_button(size, colours):
    base, light, dark = colours
    cv = Canvas(size, size)
    c = size / 2
    part(cv, oval(c - 0.5, c + 1.5, c - 3, c - 4), dark, None, None)
    part(cv, oval(c - 0.5, c - 1.5, c - 3, c - 4), base, light, dark, light_width=2, dark_width=2)
    return cv


def btn_rate():
    cv = _round_button(64, (P.GOLD_1, P.GOLD_2, P.GOLD_0))
    layer = Canvas(64, 64)
    shade(layer, star(32, 30, 19, 8), P.CREAM, P.WHITE, P.GOLD_1, 1, 2)
    layer.outline(P.INK, diagonal=True)
    cv.blit(layer, 0, 0)
    return [cv]


def btn_share():
    cv = _round_button(64, (P.BLUE_1, P.BLUE_2, P.BLUE_0))
    layer = Canvas(64, 64)
    nodes = [(22, 30), (41, 19), (41, 41)]
    pts = set()
    for (a, b) in ((0, 1), (0, 2)):
        pts |= stroke(nodes[a][0], nodes[a][1], nodes[b][0], nodes[b][1], 3)
    for (x, y) in nodes:
        pts |= set(oval(x - 0.5, y - 0.5, 6, 6))
    shade(layer, pts, P.WHITE, None, P.STEEL_3, 1, 2)
    layer.outline(P.INK, diagonal=True)
    cv.blit(layer, 0, 0)
    return [cv]


# -- the title ---------------------------------------------------------------------------------

def _robot(pose, scale):
    return hero.robot(pose).scaled(scale)


def titulo():
    cv = Canvas(600, 160)
    # a soft backing plate so the logo holds together over any screen
    lettering(cv, "ZARVIO", 340, 76, 12, [P.WHITE, P.SKY, P.CYAN, P.BLUE_2], shadow=6, thickness=4,
              border=P.BLUE_0, highlight=P.WHITE)
    bot = _robot(dict(eyes="happy", lean=0, arms=[((15, 26), (13, 33)), ((24, 26), (30, 17))]), 3)
    # crop to the robot itself (the frame has air around it)
    cv.blit(bot.crop(0, 0, 120, 144), -4, 6)
    # glints on the letters
    for (x, y) in ((160, 40), (560, 112), (420, 28)):
        for d in range(-4, 5):
            c = P.WHITE if abs(d) < 2 else P.CREAM
            cv.set(x + d, y, c)
            cv.set(x, y + d, c)
    return [cv]


# -- help screens -------------------------------------------------------------------------------

def _screen_base():
    cv = backgrounds.night()
    # a dark glass pane behind the text
    for y in range(24, 470):
        for x in range(30, W - 30):
            r = 18
            dx = max(30 + r - x, 0, x - (W - 30 - r - 1))
            dy = max(24 + r - y, 0, y - (470 - r - 1))
            if dx * dx + dy * dy <= r * r:
                edge = dx * dx + dy * dy > (r - 3) ** 2 or x in (30, W - 31) or y in (24, 469)
                cv.over(x, y, (*P.INK, 255), 0.9 if edge else 0.55)
    return cv


def _title(cv, s):
    lettering(cv, s, W // 2, 62, 4, [P.GOLD_2, P.GOLD_1], shadow=3, thickness=2, highlight=P.CREAM)


# A phone is tapped; a desktop player is told the key first. The game writes a pad's button
# after the footer, so the footer's right end is kept in the game too (instrucciones.hpp).
PHONE_FOOTER = "TAP TO CONTINUE"
DESKTOP_FOOTER = "PRESS ENTER OR TAP"


def _footer(cv, desktop):
    outlined_text(cv, DESKTOP_FOOTER if desktop else PHONE_FOOTER, W // 2, 484, P.CREAM, 3, center=True)


def _keycap(cv, x, y, w, h, label_pts=None, label=None):
    panel(cv, x, y + 4, x + w, y + h + 4, P.STEEL_1, P.STEEL_1, P.STEEL_0, r=5, bevel=1)
    panel(cv, x, y, x + w, y + h, P.STEEL_3, P.WHITE, P.STEEL_2, r=5, bevel=2)
    if label_pts:
        flat(cv, label_pts, P.INK)
    if label:
        small_text(cv, label, x + w // 2, y + h // 2 - 7, P.INK, 2, center=True)


def _arrow_pts(cx, cy, d, size=9):
    if d == "left":
        return poly([(cx - size, cy), (cx + 1, cy - size), (cx + 1, cy + size)]) + box(cx, cy - 3, cx + size, cy + 3)
    if d == "right":
        return poly([(cx + size, cy), (cx - 1, cy - size), (cx - 1, cy + size)]) + box(cx - size, cy - 3, cx, cy + 3)
    return poly([(cx, cy - size), (cx - size, cy + 1), (cx + size, cy + 1)]) + box(cx - 3, cy, cx + 3, cy + size)


def help_touch(desktop=False):
    cv = _screen_base()
    _title(cv, "TOUCH CONTROLS")
    # a phone screen drawn inside the help screen, with the pads where the game puts them
    sx0, sy0, sx1, sy1 = 235, 110, 675, 356
    panel(cv, sx0 - 12, sy0 - 12, sx1 + 12, sy1 + 12, P.STEEL_1, P.STEEL_2, P.STEEL_0, r=16, bevel=2)
    # a plain little level on the phone: the real backdrop would only shimmer at this size
    import tiles
    scr = Canvas(sx1 - sx0, sy1 - sy0, (*P.SKY, 255))
    for y in range(scr.h // 2):
        for x in range(scr.w):
            if bayer(x, y) < 0.5 - y / scr.h:
                scr.set(x, y, P.CYAN)
    for i in range(scr.w // 32 + 1):
        scr.blit(tiles.solidos()[0], i * 32, scr.h - 32)
    cv.blit(scr, sx0, sy0)
    pads = [items.arrow_button("left"), items.arrow_button("right"), items.arrow_button("up")]
    small = []
    for p in pads:
        # the pads at half size, as they sit on a 910 x 512 screen scaled into the phone
        s = Canvas(40, 40)
        for y in range(40):
            for x in range(40):
                s.px[y * 40 + x] = p.get(x * 2, y * 2)
        small.append(s)
    k = scr.w / W
    for (s, px) in ((small[0], 60), (small[1], 180), (small[2], W - 60)):
        cv.blit(s, sx0 + int(px * k) - 20, sy1 - 8 - 40)
    cv.blit(hero.robot(dict()), sx0 + 200, sy1 - 32 - 48)
    # labels with pointers
    outlined_text(cv, "MOVE", 160, 370, P.WHITE, 3, center=True)
    outlined_text(cv, "LEFT / RIGHT", 160, 400, P.SKY, 2, center=True)
    outlined_text(cv, "JUMP", 760, 370, P.WHITE, 3, center=True)
    outlined_text(cv, "TAP AGAIN IN THE", 760, 400, P.SKY, 2, center=True)
    outlined_text(cv, "AIR: DOUBLE JUMP", 760, 422, P.SKY, 2, center=True)
    for (x0, y0, x1, y1) in ((200, 365, sx0 + 44, sy1 - 30), (720, 365, sx1 - 30, sy1 - 30)):
        for (x, y) in stroke(x0, y0, x1, y1, 2):
            cv.set(x, y, P.CREAM)
    if desktop:
        # a computer shows the pads only to a player who plays by touch or the mouse
        outlined_text(cv, "THE PADS SHOW WHEN", W // 2, 390, P.SKY, 2, center=True)
        outlined_text(cv, "YOU TOUCH OR CLICK", W // 2, 412, P.SKY, 2, center=True)
    _footer(cv, desktop)
    return cv


def help_keys(desktop=False):
    cv = _screen_base()
    _title(cv, "KEYS AND GAMEPAD")
    # keyboard block
    kx, ky = 70, 112
    _keycap(cv, kx + 60, ky, 52, 44, _arrow_pts(kx + 86, ky + 21, "up"))
    _keycap(cv, kx, ky + 54, 52, 44, _arrow_pts(kx + 26, ky + 75, "left"))
    _keycap(cv, kx + 60, ky + 54, 52, 44)   # down does nothing in the game: a blank cap
    _keycap(cv, kx + 120, ky + 54, 52, 44, _arrow_pts(kx + 146, ky + 75, "right"))
    _keycap(cv, kx + 10, ky + 120, 152, 44, label="SPACE")
    tx = 252
    outlined_text(cv, "ARROWS OR A / D: MOVE", tx, ky + 4, P.WHITE, 2)
    outlined_text(cv, "UP, SPACE, W OR Z: JUMP", tx, ky + 30, P.WHITE, 2)
    outlined_text(cv, "AGAIN IN THE AIR:", tx, ky + 54, P.SKY, 2)
    outlined_text(cv, "DOUBLE JUMP", tx, ky + 76, P.SKY, 2)
    outlined_text(cv, "ESC OR BACKSPACE: BACK", tx, ky + 110, P.WHITE, 2)
    outlined_text(cv, "ENTER: PLAY, GO ON", tx, ky + 136, P.WHITE, 2)
    # gamepad block
    gx, gy = 560, 140
    pad = rounded(gx, gy, gx + 280, gy + 130, 50)
    part(cv, pad, P.STEEL_2, P.STEEL_3, P.STEEL_1, 2, 3)
    cross = box(gx + 44, gy + 52, gx + 104, gy + 74) + box(gx + 63, gy + 33, gx + 85, gy + 93)
    part(cv, cross, P.STEEL_0, P.STEEL_1, P.INK)
    for (bx, by, col, lab) in ((gx + 218, gy + 72, P.GREEN_2, "A"), (gx + 244, gy + 46, P.RED_2, "B")):
        part(cv, oval(bx - 0.5, by - 0.5, 13, 13), col, P.CREAM, P.INK if col == P.RED_2 else P.GREEN_1, 1, 2)
        small_text(cv, lab, bx - 4, by - 7, P.INK, 2)
    outlined_text(cv, "STICK OR D-PAD: MOVE", 560, 300, P.WHITE, 2)
    outlined_text(cv, "A: JUMP  (TWICE: DOUBLE JUMP)", 560, 326, P.WHITE, 2)
    outlined_text(cv, "B: BACK", 560, 352, P.WHITE, 2)
    # the double jump, shown: two hops with a puff under the second
    for (i, (x, y)) in enumerate(((120, 380), (200, 330), (280, 300))):
        bot = hero.jump_frames()[0] if i else hero.idle_frames()[0]
        cv.blit(bot, x, y)
    for (x0, y0, x1, y1) in ((150, 400, 205, 360), (230, 345, 285, 325)):
        for (x, y) in stroke(x0, y0, x1, y1, 1):
            if (x + y) % 4 < 2:
                cv.set(x, y, P.CREAM)
    _footer(cv, desktop)
    return cv


def help_goal(desktop=False):
    cv = _screen_base()
    _title(cv, "THE GOAL")
    coin = items.moneda()
    for i, f in enumerate((0, 2, 8, 5)):
        cv.blit(coin[f].scaled(2), 90 + i * 52, 118)
    outlined_text(cv, "COLLECT EVERY COIN TO CLEAR THE LEVEL", 320, 134, P.WHITE, 2)
    # monsters to steer clear of
    import enemies
    for i, name in enumerate(("enemigo_1", "enemigo_2", "enemigo_rata")):
        f = enemies.frames(name)[0]
        cv.blit(f.scaled(2) if f.w <= 48 else f, 90 + i * 72, 196)
    outlined_text(cv, "AVOID THE MONSTERS", 320, 214, P.WHITE, 2)
    outlined_text(cv, "THEY STEAL COINS, TOO", 320, 238, P.SKY, 2)
    # the wrap: drop through a gap in the floor, come back in from the top
    fx, fy = 150, 300
    import tiles
    s = tiles.solidos()
    for i in range(6):
        if i != 2:
            cv.blit(s[0], fx - 80 + i * 32, fy + 110)
    cv.blit(hero.jump_frames()[0], fx - 24, fy + 70)
    for (x, y) in stroke(fx - 4, fy + 92, fx - 4, fy + 150, 2):
        if y % 6 < 3:
            cv.set(x, y, P.CREAM)
    # the way back: an arrow up the side
    for (x, y) in stroke(fx + 110, fy + 150, fx + 110, fy + 20, 3):
        cv.set(x, y, P.GOLD_2)
    flat(cv, poly([(fx + 110, fy + 4), (fx + 100, fy + 22), (fx + 121, fy + 22)]), P.GOLD_2)
    outlined_text(cv, "FALL THROUGH THE FLOOR", 320, 320, P.WHITE, 2)
    outlined_text(cv, "TO COME BACK FROM THE TOP", 320, 344, P.WHITE, 2)
    outlined_text(cv, "LAVA AND SAWS ARE DEADLY: JUMP OVER!", 320, 392, P.SKY, 2)
    _footer(cv, desktop)
    return cv


# -- the ending ----------------------------------------------------------------------------------

def _firework(cv, cx, cy, r, colours, rng):
    for k in range(16):
        a = k / 16.0 * 2 * math.pi + rng.uniform(-0.1, 0.1)
        for t in range(3, r, 2):
            x = int(round(cx + t * math.cos(a)))
            y = int(round(cy + t * math.sin(a) + (t / r) ** 2 * 6))
            c = colours[0] if t < r * 0.5 else colours[1]
            cv.set(x, y, c)
            if t > r - 5:
                cv.set(x + 1, y, colours[1])
    for d in range(-3, 4):
        cv.set(cx + d, cy, P.WHITE)
        cv.set(cx, cy + d, P.WHITE)


def final():
    cv = backgrounds.night()
    rng = random.Random(7)
    for (x, y, r, cols) in ((150, 120, 60, (P.GOLD_2, P.ORANGE)), (760, 150, 70, (P.PINK, P.PURPLE_1)),
                            (300, 60, 40, (P.CYAN, P.BLUE_2)), (620, 60, 44, (P.GREEN_3, P.GREEN_2)),
                            (860, 300, 36, (P.CREAM, P.GOLD_1)), (60, 300, 34, (P.SKY, P.CYAN))):
        _firework(cv, x, y, r, cols, rng)
    # the robot on a grassy knoll, holding the trophy up high
    import tiles
    s = tiles.solidos()
    for i in range(-2, 3):
        cv.blit(s[2 if i == -2 else 3 if i == 2 else 0].scaled(2), W // 2 - 32 + i * 64, 440)
    cv.blit(s[1].scaled(2), W // 2 - 32, 504)
    # the robot leaping for joy beside the trophy it won
    bot = hero.robot(dict(dy=-2, lean=1, eyes="happy", bend=-2,
                          legs=[((18, 33), (14, 43)), ((21, 33), (25, 41))],
                          arms=[((16, 26), (11, 19)), ((22, 26), (29, 19))], bulb=P.GOLD_2))
    cv.blit(bot.scaled(3), W // 2 - 150, 440 - 144 - 30)
    for (x, y) in oval(W // 2 + 70 - 0.5, 440 - 60, 70, 70):
        if bayer(x, y) < 0.3 * (1 - math.hypot(x - W // 2 - 70, y - 380) / 70.0):
            cv.set(x, y, P.GOLD_2)
    cup = Canvas(40, 56)
    items.trophy(cup, 0, 0)
    cv.blit(cup.scaled(2), W // 2 + 30, 440 - 112)
    lettering(cv, "YOU DID IT!", W // 2, 78 + 0, 8, [P.GOLD_2, P.GOLD_1, P.ORANGE], shadow=5, thickness=3,
              highlight=P.CREAM)
    outlined_text(cv, "EVERY COIN IS YOURS", W // 2, 150, P.WHITE, 3, center=True)
    return [cv]
