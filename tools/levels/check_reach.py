#!/usr/bin/env python3
"""Tells, for each level layout, whether the hero can collect every coin starting from H.

    python3 tools/levels/check_reach.py              # every level
    python3 tools/levels/check_reach.py 3 12 40      # some levels
    python3 tools/levels/check_reach.py --verbose 7  # also lists where the hero can stand

The hero is simulated frame by frame the way its own update moves it: back at the top once it
has fallen out of the bottom; standing when falling onto a floor or a plank; else gravity 0.6; a
jump at -13 if one is left (one from the ground and one in the air, two after walking off an
edge); the vertical move pixel by pixel (a head bump turns what is left of it into a fall, and a
step down into a plank is refused unless already inside one); the run of 4 px sideways. Coins
and lava touch the hero's smaller hit box, lava only below the top 6 px of its tile.

Rather than trying every key sequence, the search keeps, for each airborne state (height, speed,
jumps left), the set of x positions it can happen at as the bits of one integer: the hero's x only
ever moves by 4 px, or stops against a tile edge, which keeps it on a 4 px lattice. One bitwise
step moves every x at once, so a level takes a few seconds at most.

A coin only counts if the hero can also get back to where it started after taking it: otherwise
the coin may be reachable but the level can still be lost by taking it in the wrong order, and a
player stuck in a pit with the coins elsewhere would have to start over. Places the hero can reach
but never leave are reported as traps.

Levels 1 to 10 are also checked with a clumsy hero (wider for walls, narrower for standing, a
weaker jump, coins to be touched near their centre), so that none of their coins needs a
pixel-perfect jump.
"""

import collections
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402

COLS, ROWS, TILE = ml.COLS, ml.ROWS, ml.TILE
SCENE_W = ml.SCENE_W

NX = (COLS * TILE) // 4          # lattice positions: x = 4k + 2
WRAP_BELOW, WRAP_TO = 608, -32   # y at which the hero leaves the bottom, and where it comes back
Y_MIN, Y_MAX = -360, WRAP_BELOW + 16  # the highest a hero can get: two jumps from atop the screen
FALL_CAP = 130                   # speeds are kept in tenths of a pixel per frame
GRAVITY = 6
RUN = 4
EASY_UP_TO = 10                  # levels that must also pass with the clumsy hero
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


def lx(k):
    return 4 * k + 2


class Hero:
    """The numbers of one simulated hero. Its box against walls and floors is the hero sprite's
    (x - 10 to x + 10, y - 20 to y + 24); coins and lava touch the smaller mask that follows it
    (x - 8 to x + 8, y - 16 to y + 22)."""

    def __init__(self, clumsy=False):
        self.jump = 120 if clumsy else 130        # tenths of px per frame
        self.wall_half = 14 if clumsy else 10     # half width against solid tiles
        self.foot_half = 6 if clumsy else 10      # half width of what must rest on a floor
        self.coin_half = 4 if clumsy else 9       # half size of a coin's box (its sprite's is 18 px)
        self.top, self.bottom = 20, 24
        self.mask_half, self.mask_top, self.mask_bottom = 8, 16, 22


PLANK_DEPTH = 12   # spr_jumpthru's box: the top 12 px of its tile
LAVA_TOP = 6       # spr_enemigo_lava's box starts 6 px below the top of its tile


class Level:
    """A layout turned into lookup tables of x-lattice masks, one per hero height y."""

    def __init__(self, lay, hero):
        self.lay = lay
        self.hero = hero
        kinds = [[lay.kind_at(c, r) for c in range(COLS)] for r in range(ROWS)]

        def across(x0, x1, half):
            """Lattice positions whose box, half wide, overlaps [x0, x1)."""
            return sum(1 << k for k in range(NX) if lx(k) - half < x1 and lx(k) + half > x0)

        def col_masks(half):
            return [across(c * TILE, c * TILE + TILE, half) for c in range(COLS)]

        wall_cols = col_masks(hero.wall_half)
        foot_cols = col_masks(hero.foot_half)
        mask_cols = col_masks(hero.mask_half)
        self.valid = sum(1 << k for k in range(NX) if 10 <= lx(k) <= SCENE_W - 10)

        def cells(names):
            return [(c, r) for r in range(ROWS) for c in range(COLS) if kinds[r][c] in names]

        def rows_over(y0, y1, rects):
            """OR of the masks of the rectangles (y0r, y1r, mask) that overlap [y0, y1)."""
            m = 0
            for r0, r1, mask in rects:
                if r0 < y1 and r1 > y0:
                    m |= mask
            return m

        solid = [(r * TILE, r * TILE + TILE, wall_cols[c]) for c, r in cells(("solidos", "roca"))]
        floor = [(r * TILE, r * TILE + TILE, foot_cols[c]) for c, r in cells(("solidos", "roca"))]
        planks = [(r * TILE, r * TILE + PLANK_DEPTH, foot_cols[c]) for c, r in cells(("jumpthru",))]
        lava = [(r * TILE + LAVA_TOP, r * TILE + TILE, mask_cols[c]) for c, r in cells(("enemigo_lava",))]

        self.blocked, self.plank, self.support, self.down_ok, self.lava = {}, {}, {}, {}, {}
        for y in range(Y_MIN - 1, Y_MAX + 2):
            self.blocked[y] = rows_over(y - hero.top, y + hero.bottom, solid)
            self.plank[y] = rows_over(y - hero.top, y + hero.bottom, planks)
            self.lava[y] = rows_over(y - hero.mask_top, y + hero.mask_bottom, lava)
        for y in range(Y_MIN, Y_MAX + 1):
            # Standing: something solid, or a plank, one pixel down.
            self.support[y] = rows_over(y + 1 - hero.top, y + 1 + hero.bottom, floor) | self.plank[y + 1]
            # A step down is refused into a wall, and into a plank unless already inside one.
            self.down_ok[y] = ~self.blocked[y + 1] & (~self.plank[y + 1] | self.plank[y])

        # Stretches of floor the hero can walk along, per height: the nodes of the level's graph.
        self.runs = {}
        for y in range(Y_MIN, Y_MAX + 1):
            walk = self.support[y] & ~self.blocked[y] & ~self.lava[y] & self.valid
            if walk:
                self.runs[y] = split_runs(walk)

        self.targets = []  # (label, (col, row), x0, x1, y0, y1): the box the hero's mask must touch
        for col, row in lay.cells("c"):
            x, y = ml.coin_position(col, row)
            h = hero.coin_half
            self.targets.append(("coin", (col, row), x - h, x + h, y - h, y + h))
        for col, row in lay.cells("O"):
            x, y = ml.oni_position(col, row)  # spr_oni's box: x - 20 to x + 20, y - 28 to y + 32
            self.targets.append(("goal", (col, row), x - 20, x + 20, y - 28, y + 32))
        xs = [across(x0, x1, hero.mask_half) for _, _, x0, x1, _, _ in self.targets]
        self.touch = {}
        for y in range(Y_MIN, Y_MAX + 1):
            hits = [(i, xs[i]) for i, (_, _, _, _, y0, y1) in enumerate(self.targets)
                    if y - hero.mask_top < y1 and y + hero.mask_bottom > y0]
            if hits:
                self.touch[y] = hits

        (hc, hr), = lay.cells("H")
        hx, hy = ml.hero_position(hc, hr)
        self.start = (hy, 1 << ((hx - 2) // 4))

    def run_of(self, y, mask):
        """The walkable stretches at height y that mask touches."""
        return [r for r in self.runs.get(y, ()) if r & mask]


def split_runs(mask):
    runs = []
    while mask:
        low = mask & -mask
        run = mask & ~(mask + low)  # adding the lowest bit carries through exactly its run
        runs.append(run)
        mask &= ~run
    return runs


class Search:
    """Everything the hero can do from some starting states, breadth first, frame by frame.

    An airborne state is (y, speed, jumps left) as a frame leaves it, with the set of x it can be
    at. Each frame then goes as the hero's own: back at the top if it fell out of the bottom;
    standing if falling onto something; else gravity; perhaps a jump; the vertical move pixel by
    pixel; the run sideways.

    stop(y, run) is asked whenever the hero gets to stand on a stretch of floor; when it says yes
    the search ends there."""

    def __init__(self, level, stop=None, record_touches=False):
        self.lv = level
        self.stop = stop
        self.stopped = False
        self.record = record_touches
        self.air = {}                 # (y, v, jumps) -> mask seen
        self.stand = collections.defaultdict(int)
        self.pending = {}
        self.queue = collections.deque()
        self.touched = collections.defaultdict(lambda: collections.defaultdict(int))  # target -> state -> mask
        self.stood = set()            # (y, run) stretches stood on

    def _touch(self, state, y, mask):
        for i, m in self.lv.touch.get(y, ()):
            if m & mask:
                self.touched[i][state] |= m & mask

    def push_air(self, y, v, jumps, mask):
        """A state as a frame leaves it: touches happen here, the rest at the next frame."""
        lv = self.lv
        mask &= ~lv.lava.get(y, 0)
        if not mask or self.stopped or y < Y_MIN:
            return
        if self.record:
            self._touch(("air", (y, v, jumps)), y, mask)
        if y >= WRAP_BELOW:
            y = WRAP_TO
        if v >= 0:
            landed = mask & lv.support[y]
            if landed:
                self.push_stand(y, landed)
                mask &= ~landed
        for j in range(jumps, 3):
            mask &= ~self.air.get((y, v, j), 0)
        if not mask:
            return
        key = (y, v, jumps)
        self.air[key] = self.air.get(key, 0) | mask
        if key in self.pending:
            self.pending[key] |= mask
        else:
            self.pending[key] = mask
            self.queue.append(key)

    def push_stand(self, y, mask):
        lv = self.lv
        if self.stopped:
            return
        mask &= ~self.stand[y]
        if not mask:
            return
        whole = 0
        for run in lv.run_of(y, mask):
            if run & self.stand[y]:
                continue
            whole |= run
            self.stood.add((y, run))
            if self.stop and self.stop(y, run):
                self.stopped = True
                return
        if not whole:
            return
        self.stand[y] |= whole
        if self.record:
            self._touch(("stand", y), y, whole)
        # Off either end of the stretch: falling, with both jumps still there.
        edge = ((whole << 1) | (whole >> 1)) & ~whole & lv.valid & ~lv.blocked[y] & ~lv.support[y]
        self.push_air(y, 0, 2, edge)
        self.move(y, -lv.hero.jump, 1, whole)

    def move(self, y, v, jumps, mask):
        """The vertical move at speed v, then the run sideways."""
        lv = self.lv
        n = (abs(v) + 5) // 10
        done = []  # (y, v, mask) after the vertical move
        if v < 0:
            for i in range(n):
                hit = mask & lv.blocked[y - 1]
                if hit:
                    # A head bump stops the rise; the steps left in this frame go down.
                    done += [(yy, 0, m) for yy, m in self.fall(y, n - i - 1, hit)]
                    mask &= ~hit
                    if not mask:
                        break
                y -= 1
            if mask:
                done.append((y, v, mask))
        else:
            done = [(yy, v, m) for yy, m in self.fall(y, n, mask)]
        for yy, vv, m in done:
            m = (m | (m << 1) | (m >> 1)) & ~lv.blocked[yy] & lv.valid
            self.push_air(yy, vv, jumps, m)

    def fall(self, y, n, mask):
        """Up to n single pixels down: [(y, mask)] of where each x stops."""
        out = []
        lv = self.lv
        for _ in range(n):
            stay = mask & ~lv.down_ok[y]
            if stay:
                out.append((y, stay))
                mask &= ~stay
                if not mask:
                    return out
            y += 1
        out.append((y, mask))
        return out

    def step(self, y, v, jumps, mask):
        lv = self.lv
        v = min(v + GRAVITY, FALL_CAP)
        self.move(y, v, jumps, mask)
        if jumps:
            self.move(y, -lv.hero.jump, jumps - 1, mask)

    def run(self):
        while self.queue and not self.stopped:
            key = self.queue.popleft()
            mask = self.pending.pop(key)
            self.step(key[0], key[1], key[2], mask)
        return self


def check(lay, hero):
    """Returns (problems, notes, level, search from the start)."""
    lv = Level(lay, hero)
    problems, notes = [], []
    for label, (col, row), *_ in lv.targets:
        cx, cy = ml.coin_position(col, row)
        for what, x0, y0, x1, y1 in HUD_ZONES:
            if x0 - 8 < cx < x1 + 8 and y0 - 8 < cy < y1 + 8 and label == "coin":
                problems.append("coin at column %d, row %d sits under %s" % (col, row, what))

    coins = sum(1 for t in lv.targets if t[0] == "coin")
    low, high = COINS_TEACHING if level_number(lay) <= TEACHING_UP_TO else COINS_LATER
    if not low <= coins <= high:
        problems.append("%d coins: this level should hold %d to %d" % (coins, low, high))

    hy, hmask = lv.start
    if not lv.run_of(hy, hmask):
        problems.append("the hero does not start on a floor it can stand on")
        return problems, notes, lv, None
    start = Search(lv, record_touches=True)
    start.push_stand(hy, hmask)
    start.run()
    start_run = lv.run_of(hy, hmask)[0]

    # Which stretches can get back to the start? Lower floors first: falling finds them sooner.
    safe = {(hy, start_run)}
    traps = []
    for (y, run) in sorted(start.stood, key=lambda s: (-s[0], s[1])):
        if (y, run) in safe:
            continue
        s = Search(lv, stop=lambda yy, rr: (yy, rr) in safe)
        s.push_stand(y, run)
        s.run()
        if s.stopped:
            safe.add((y, run))
        else:
            traps.append((y, run))

    def describe(y, run):
        ks = [k for k in range(NX) if run >> k & 1]
        return "row %d, x %d-%d" % ((y + hero.bottom) // TILE, lx(ks[0]), lx(ks[-1]))

    for y, run in traps:
        problems.append("trap: standing on the floor at %s the hero can never get back to the start" % describe(y, run))
    # The tops of the side walls are out of sight too, but only a hero that went out of the
    # screen on purpose finds them, and it drops back in from there.
    inner = sum(1 << k for k in range(NX) if TILE + 10 <= lx(k) <= (COLS - 1) * TILE - 10)
    for y, run in start.stood:
        if y + hero.bottom <= 0 and run & inner:
            problems.append("the hero can stand above the screen (%s)" % describe(y, run))

    for i, (label, (col, row), *_) in enumerate(lv.targets):
        states = start.touched.get(i)
        name = "%s at column %d, row %d" % (label, col, row)
        if not states:
            problems.append("%s cannot be reached" % name)
            continue
        if label == "goal":
            continue
        ok = False
        for (kind, key), mask in states.items():
            if kind == "stand" and any((key, r) in safe for r in lv.run_of(key, mask)):
                ok = True
                break
        if not ok:
            s = Search(lv, stop=lambda yy, rr: (yy, rr) in safe)
            for (kind, key), mask in states.items():
                if kind == "air":
                    s.push_air(key[0], key[1], key[2], mask)
            s.run()
            ok = s.stopped
        if not ok:
            problems.append("%s can be reached, but not with a way back to the start" % name)
    notes.append("%d places to stand, %d coins" % (len(start.stood), coins))
    return problems, notes, lv, start


def level_numbers(args):
    nums = [int(a) for a in args if a.isdigit()]
    return nums or list(range(1, ml.LEVEL_COUNT + 1))


def check_one(n, verbose=False):
    lay = ml.read_layout(ml.layout_path(n))
    if lay.tiled:
        lay = ml.layout_from_map(lay)
    lines = []
    problems, notes, lv, search = check(lay, Hero())
    if level_number(lay) <= EASY_UP_TO:
        clumsy, _, _, _ = check(lay, Hero(clumsy=True))
        problems += ["without pixel-perfect play: " + p for p in clumsy]
    status = "ok" if not problems else "FAIL"
    title = (" (%s)" % lay.title) if lay.title else ""
    lines.append("%s %s%s: %s" % (status, lay.name, title, "; ".join(notes)))
    lines += ["    " + p for p in problems]
    if verbose and search:
        for y, run in sorted(search.stood):
            ks = [k for k in range(NX) if run >> k & 1]
            lines.append("    stands on row %d, x %d-%d" % ((y + 24) // TILE, lx(ks[0]), lx(ks[-1])))
    return not problems, lines


def main(argv):
    verbose = "--verbose" in argv
    nums = level_numbers(argv[1:])
    try:
        if len(nums) > 1:
            import concurrent.futures
            with concurrent.futures.ProcessPoolExecutor() as pool:
                results = list(pool.map(check_one, nums))
        else:
            results = [check_one(nums[0], verbose)]
    except ml.LayoutError as e:
        print(e, file=sys.stderr)
        return 1
    failed = 0
    for ok, lines in results:
        print("\n".join(lines))
        failed += not ok
    print("%d of %d levels pass" % (len(nums) - failed, len(nums)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
