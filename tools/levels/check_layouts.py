#!/usr/bin/env python3
"""Checks what the level layouts must be, apart from whether they can be finished:

    python3 tools/levels/check_layouts.py              # every level
    python3 tools/levels/check_layouts.py 3 12 40      # some levels

No coin may sit under the on-screen controls, the sound toggle or the score, where it would be
hidden or taken for a button; the teaching levels 1 to 5 hold 5 to 12 coins, the others 8 to 20.

Checked over the whole game (when no level is named): every lethal kind and every device is met
first in the level that teaches it, alone there (lava aside, once it has been taught), and none is
left out of the game.

Whether every coin can be taken, with no death, is proved by the route search in the game itself
(tools/route: zarvio_route, make_routes.sh, check_seeds.sh), which plays the hero's own code.
"""

import functools
import json
import os
import re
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


# The level that teaches each lethal kind and device: its first appearance, with no other lethal
# kind beside it. What a spawner or a flower throws is taught with it; a device's parts together.
TEACHES = {
    5: ["enemigo_lava"],
    6: ["enemigo_1"], 7: ["enemigo_7"], 8: ["enemigo_2"],
    9: ["enemigo_gallina"], 10: ["enemigo_tortuguita"], 11: ["enemigo_12"], 13: ["enemigo_8"],
    14: ["enemigo_6"], 15: ["enemigo_4"],
    17: ["enemigo_egipcio"], 18: ["enemigo_rata"], 20: ["enemigo_flor", "disparo_flor"],
    21: ["enemigo_5"], 22: ["enemigo_9"], 23: ["teletransportador_1", "teletransportador_2"],
    26: ["enemigo_zombie"], 27: ["enemigo_fantasma_blanco"], 28: ["enemigo_3"], 30: ["enemigo_11"],
    33: ["enemigo_prehistorico_2"], 34: ["enemigo_10"], 35: ["caja_flota_por_lava"],
    40: ["enemigo_sierra"], 41: ["timer_barriles", "enemigo_barril"], 42: ["timer_cohete", "enemigo_cohete"],
    43: ["enemigo_sirerra_redonda"], 44: ["palanca1", "enemigo_rayo"],
}
# What a map places for a kind that only ever enters play thrown or spawned.
PLACED_AS = {"disparo_flor": "enemigo_flor", "enemigo_barril": "timer_barriles", "enemigo_cohete": "timer_cohete"}
DEVICES = ["palanca1", "enemigo_rayo", "teletransportador_1", "teletransportador_2", "caja_flota_por_lava"]
CONTACTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "enemies", "contacts.hpp")


def lethal_kinds():
    """The lethal kinds, from the game's one contact table."""
    with open(CONTACTS, encoding="utf-8") as f:
        return re.findall(r'\{"(\w+)", effect_at::', f.read())


@functools.lru_cache(maxsize=None)
def tileset_kinds(path):
    """Each tile's kind in a tileset, by its local id (every level shares the same few tilesets)."""
    with open(path, encoding="utf-8") as f:
        return {tile["id"]: tile.get("type", "") for tile in json.load(f).get("tiles", [])}


def placed_kinds(n):
    """The kinds level n's map places, whether the layout or a designer in Tiled put them there."""
    path = ml.map_path("room%d" % n)
    with open(path, encoding="utf-8") as f:
        m = json.load(f)
    tile_kind = {}
    for ts in m.get("tilesets", []):
        kinds = tileset_kinds(os.path.normpath(os.path.join(os.path.dirname(path), ts["source"])))
        tile_kind.update({ts["firstgid"] + local: kind for local, kind in kinds.items()})
    # A designer's tile object leaves its class empty: its kind is its tile's.
    kinds = {ml.kind_of(o) or tile_kind.get(o.get("gid", 0) & ~ml.FLIP_BITS, "")
             for layer in m["layers"] for o in layer.get("objects", [])}
    for layer in m["layers"]:
        kinds |= {tile_kind.get(gid & ~ml.FLIP_BITS, "") for gid in layer.get("data", []) if gid}
    return kinds


def teaching_problems():
    watched = set(lethal_kinds()) | set(DEVICES)
    taught_in = {k: n for n, kinds in TEACHES.items() for k in kinds}
    problems = ["%s is in no level's lesson" % k for k in sorted(watched - set(taught_in))]
    met = set()
    for n in range(1, ml.LEVEL_COUNT + 1):
        placed = placed_kinds(n)
        here = {k for k in watched if PLACED_AS.get(k, k) in placed}
        for k in sorted(here - met):
            if taught_in.get(k) != n:
                problems.append("room%d: %s is met here first, before room%s teaches it" % (n, k, taught_in.get(k, "?")))
        if n in TEACHES:
            missing = (set(TEACHES[n]) & watched) - here
            if missing:
                problems.append("room%d should teach %s but does not hold it" % (n, " and ".join(sorted(missing))))
            others = here - set(TEACHES[n]) - ({"enemigo_lava"} if "enemigo_lava" in met else set())
            if others:
                problems.append("room%d teaches %s but also holds %s" % (n, TEACHES[n][0], ", ".join(sorted(others))))
        met |= here
    problems += ["%s is in no level" % k for k in sorted(watched - met)]
    return problems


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
    if len(argv) <= 1:
        lessons = teaching_problems()
        print("every kind met first where it is taught" if not lessons else "FAIL the order kinds are met in")
        for p in lessons:
            print("    " + p)
        failed += bool(lessons)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
