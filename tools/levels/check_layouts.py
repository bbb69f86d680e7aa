#!/usr/bin/env python3
"""Checks what the level layouts must be, apart from whether they can be finished:

    python3 tools/levels/check_layouts.py              # every level
    python3 tools/levels/check_layouts.py 3 12 40      # some levels

No coin may sit under the on-screen controls, the sound toggle or the score, where it would be
hidden or taken for a button; the teaching levels 1 to 5 hold 5 to 12 coins, the others 8 to 20.

Whether every coin can be taken, with no death, is proved by the route search in the game itself
(tools/route: zarvio_route, make_routes.sh, check_seeds.sh), which plays the hero's own code.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402

TEACHING_UP_TO = 5               # the levels that each teach one thing keep few coins
COINS_TEACHING, COINS_LATER = (5, 12), (8, 20)

# Places the screen keeps for the interface; a coin there would be hidden or taken for a button.
HUD_ZONES = [
    ("the left touch buttons", 0, 414, 220, 512),
    ("the jump button", 814, 414, 910, 512),
    ("the sound toggle", 15, 10, 63, 58),
    ("the score", 700, 0, 910, 64),
]


def level_number(lay):
    digits = "".join(ch for ch in lay.name if ch.isdigit())
    return int(digits) if digits else 0


def check(lay):
    """The problems of one layout, one line each."""
    problems = []
    coins = lay.cells("c")
    for col, row in coins:
        cx, cy = ml.coin_position(col, row)
        for what, x0, y0, x1, y1 in HUD_ZONES:
            if x0 - 8 < cx < x1 + 8 and y0 - 8 < cy < y1 + 8:
                problems.append("coin at column %d, row %d sits under %s" % (col, row, what))
    low, high = COINS_TEACHING if level_number(lay) <= TEACHING_UP_TO else COINS_LATER
    if not low <= len(coins) <= high:
        problems.append("%d coins: this level should hold %d to %d" % (len(coins), low, high))
    return problems


def main(argv):
    nums = [int(a) for a in argv[1:] if a.isdigit()] or list(range(1, ml.LEVEL_COUNT + 1))
    failed = 0
    for n in nums:
        try:
            lay = ml.read_layout(ml.layout_path(n))
            if lay.tiled:
                lay = ml.layout_from_map(lay)
        except ml.LayoutError as e:
            print(e, file=sys.stderr)
            return 1
        problems = check(lay)
        title = (" (%s)" % lay.title) if lay.title else ""
        print("%s %s%s" % ("ok" if not problems else "FAIL", lay.name, title))
        for p in problems:
            print("    " + p)
        failed += bool(problems)
    print("%d of %d levels pass" % (len(nums) - failed, len(nums)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
