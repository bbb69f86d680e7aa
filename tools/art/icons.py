"""The game's icon, for the desktop and the window: the robot's head on a patch of sky over grass,
with a coin beside it.

Pixel art does not shrink, so there are two drawings, 16 and 32 pixels, and the larger sizes are
whole-number blow-ups of them (crisp, like the game itself).
"""

import palette as P
from draw import part, flat, oval, rounded, box, vgradient
from pixel import Canvas
import hero
from items import _coin_face

# icon size: (drawing, blow-up)
SIZES = {16: (16, 1), 32: (32, 1), 48: (16, 3), 64: (32, 2), 128: (32, 4), 256: (32, 8)}


def _tile(cv, n, r):
    """The icon's ground: a rounded patch of sky, grass along its bottom, ringed in ink."""
    shape = rounded(1, 1, n - 1, n - 1, r)
    part(cv, shape, P.SKY, None, None)
    vgradient(cv, shape, [P.CYAN, P.SKY, P.SKY])
    top = n - 2 - n // 6
    flat(cv, [(x, y) for (x, y) in shape if y > top], P.GREEN_2)
    flat(cv, [(x, y) for (x, y) in shape if y == top], P.GREEN_3)


def icon_32():
    cv = Canvas(32, 32)
    _tile(cv, 32, 6)
    hero.antenna(cv, 11, 11)
    hero.head(cv, 3, 11)
    _coin_face(cv, 25, 21, 4, 4, shine=(23, 19))
    return cv


def icon_16():
    """The head alone, redrawn for 16 pixels: shell, visor, two eyes."""
    cv = Canvas(16, 16)
    _tile(cv, 16, 3)
    part(cv, rounded(3, 5, 13, 13, 3), P.STEEL_4, P.WHITE, P.STEEL_3)
    flat(cv, rounded(5, 7, 12, 11, 1), P.INK)
    for x in (7, 10):
        flat(cv, box(x, 8, x + 1, 10), P.CYAN)
    flat(cv, box(8, 3, 9, 4), P.RED_2)
    return cv


def icons():
    """{size: Canvas} for every size the desktop asks for."""
    base = {16: icon_16(), 32: icon_32()}
    return {size: base[n].scaled(k) if k > 1 else base[n] for size, (n, k) in SIZES.items()}
