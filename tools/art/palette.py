"""The game's 32 colours. Every picture is drawn from these alone (backgrounds mix neighbours
by dithering, never by blending), which keeps the world coherent and the sheets small.

Ramps run dark to light; light comes from the top-left, so a shape's top and left edges take the
next lighter entry of its ramp and its bottom and right edges the next darker one.
"""

INK = (26, 28, 44)          # every outline; never pure black, so outlines sit softly on the sky

# greys and steels: the hero's shell, metal parts
STEEL_0 = (41, 54, 80)
STEEL_1 = (65, 84, 118)
STEEL_2 = (102, 126, 156)
STEEL_3 = (148, 176, 194)
STEEL_4 = (204, 220, 228)
WHITE = (246, 247, 240)

# warm: coins, fire, lava, the hero's chest
RED_0 = (110, 30, 50)
RED_1 = (184, 46, 56)
RED_2 = (232, 78, 58)
ORANGE = (244, 132, 48)
GOLD_0 = (190, 110, 30)
GOLD_1 = (240, 176, 46)
GOLD_2 = (255, 222, 90)
CREAM = (255, 246, 196)

# greens: grass, plants, slime
GREEN_0 = (22, 82, 66)
GREEN_1 = (38, 138, 74)
GREEN_2 = (92, 196, 78)
GREEN_3 = (180, 232, 100)

# blues: sky, water, screens
BLUE_0 = (36, 40, 98)
BLUE_1 = (52, 82, 170)
BLUE_2 = (66, 142, 232)
CYAN = (96, 214, 236)
SKY = (168, 224, 244)

# earth: stone blocks, wood
BROWN_0 = (74, 44, 42)
BROWN_1 = (124, 74, 52)
BROWN_2 = (184, 122, 76)
SAND = (228, 180, 118)
SAND_LIGHT = (246, 216, 158)

# accents: magic, ghosts, flowers
PURPLE_0 = (72, 40, 96)
PURPLE_1 = (136, 68, 160)
PINK = (240, 132, 184)

ALL = {
    name: value for name, value in dict(globals()).items()
    if name.isupper() and isinstance(value, tuple) and len(value) == 3
}

assert len(ALL) == 32, len(ALL)
