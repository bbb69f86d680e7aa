"""The markers: entities a designer places to steer the monsters and the floating box. The game
hides them in play, so their pictures are for the level editor alone, and each kind gets a tag
of its own that tells it apart at a glance:

  punto_de_control_1 ... 8        a square tag in a colour of its own, with its number
  punto_de_control_comecocos1...7 a round yellow tag (the maze runner's junctions), with its number
  punto_de_control_barril_destroy a red octagon with an X: the barrels' road ends here

The barrel spawner, which has no picture in the game at all, gets an editor icon here too: a
barrel with a clock.

The markers are 16 x 16 with the origin at the centre and the whole frame as their box, the size the
levels were laid out with.
"""

import glyphs
import palette as P
from draw import part, flat, oval, poly, rounded
from pixel import Canvas

SIZE = 16

# number -> (tag colour, lettering colour)
CONTROL_POINTS = {
    1: (P.RED_1, P.WHITE),
    2: (P.ORANGE, P.INK),
    3: (P.STEEL_3, P.INK),
    4: (P.GREEN_1, P.WHITE),
    5: (P.CYAN, P.INK),
    6: (P.BLUE_1, P.WHITE),
    7: (P.PURPLE_1, P.WHITE),
    8: (P.PINK, P.INK),
}
JUNCTIONS = range(1, 8)


def _lettering(cv, text, colour, shadow):
    """The text at 1x, centred, with a one-pixel drop shadow where it helps it stand out."""
    pts = glyphs.text_points(text)
    w = glyphs.text_width(text)
    x0 = (SIZE - w) // 2
    y0 = (SIZE - 7) // 2
    if shadow is not None:
        flat(cv, [(x0 + x + 1, y0 + y + 1) for (x, y) in pts], shadow)
    flat(cv, [(x0 + x, y0 + y) for (x, y) in pts], colour)


def _tag(body, base, text, ink_text):
    cv = Canvas(SIZE, SIZE)
    part(cv, body, base, None, None)
    shadow = P.INK if ink_text != P.INK else None
    _lettering(cv, text, ink_text, shadow)
    return [cv]


def control_point(n):
    base, text = CONTROL_POINTS[n]
    return _tag(rounded(1, 1, SIZE - 1, SIZE - 1, 3), base, str(n), text)


def junction(n):
    """The maze runner's own shape: a round yellow tag with a mouth, so that it is never taken
    for a coin."""
    mouth = set(poly([(10, 7.5), (16, 4.5), (16, 10.5)]))
    body = [p for p in oval(7.5, 7.5, 6.6, 6.6) if p not in mouth]
    cv = Canvas(SIZE, SIZE)
    part(cv, body, P.GOLD_2, None, None)
    pts = glyphs.text_points(str(n))
    flat(cv, [(3 + x, 4 + y) for (x, y) in pts], P.INK)
    return [cv]


def barrel_destroy():
    return _tag(rounded(1, 1, SIZE - 1, SIZE - 1, 5), P.RED_2, "X", P.WHITE)


# kind -> builder
KINDS = {}
for _n in CONTROL_POINTS:
    KINDS["punto_de_control_%d" % _n] = (lambda n=_n: control_point(n))
for _n in JUNCTIONS:
    KINDS["punto_de_control_comecocos%d" % _n] = (lambda n=_n: junction(n))
KINDS["punto_de_control_barril_destroy"] = barrel_destroy


def barrel_spawner():
    import enemies
    cv = Canvas(32, 32)
    cv.blit(enemies.frames("enemigo_barril")[0], 0, 0)
    part(cv, oval(22.5, 22.5, 7, 7), P.WHITE, None, None)
    flat(cv, [(22, y) for y in range(17, 23)] + [(x, 22) for x in range(22, 27)], P.INK)
    return cv


# kind -> builder of its one editor icon, for kinds the game never draws
EDITOR_ICONS = {"timer_barriles": barrel_spawner}
