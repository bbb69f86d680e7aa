#!/usr/bin/env python3
"""Tells, for each level layout, whether the hero can collect every coin starting from H.

    python3 tools/levels/check_reach.py              # every level
    python3 tools/levels/check_reach.py 3 12 40      # some levels
    python3 tools/levels/check_reach.py --verbose 7  # also lists where the hero can stand

The hero is simulated frame by frame with the game's numbers: run at 4 px a frame, jump at -13,
gravity 0.6 up to a fall of 13, one more jump in the air (two after walking off an edge), pixel
by pixel moves against solid tiles, one-way platforms that only hold from above, lava that kills,
and the fall through the bottom of the screen that brings the hero back at the top.

Rather than trying every key sequence, the search keeps, for each airborne state (height, speed,
jumps left), the set of x positions it can happen at as the bits of one integer: the hero's x only
ever moves by 4 px, or stops against a tile edge, which keeps it on a 4 px lattice. One bitwise
step moves every x at once, so a whole level takes a second or so.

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

# Places the screen keeps for the interface; a coin there would be hidden or look like part of it.
HUD_ZONES = [
    ("the left touch buttons", 0, 414, 220, 512),
    ("the jump button", 814, 414, 910, 512),
    ("the sound toggle", 15, 10, 63, 58),
    ("the score", 700, 0, 910, 64),
]


def lx(k):
    return 4 * k + 2


class Hero:
    """The numbers of one simulated hero."""

    def __init__(self, clumsy=False):
        self.jump = 120 if clumsy else 130        # tenths of px per frame
        self.wall_half = 14 if clumsy else 10     # half width against solid tiles
        self.foot_half = 6 if clumsy else 10      # half width of what must rest on a floor
        self.coin_half = 4 if clumsy else 10      # half size of a coin's touch box
        self.top, self.bottom = 20, 24            # box from y - 20 to y + 24


class Level:
    """A layout turned into lookup tables of x-lattice masks, one per hero height y."""

    def __init__(self, lay, hero):
        self.lay = lay
        self.hero = hero
        kinds = [[lay.kind_at(c, r) for c in range(COLS)] for r in range(ROWS)]

        def col_masks(half):
            masks = []
            for c in range(COLS):
                m = 0
                for k in range(NX):
                    x = lx(k)
                    if x - half < c * TILE + TILE and x + half > c * TILE:
                        m |= 1 << k
                masks.append(m)
            return masks

        wall_cols = col_masks(hero.wall_half)
        foot_cols = col_masks(hero.foot_half)
        body_cols = col_masks(10)
        self.valid = 0
        for k in range(NX):
            if lx(k) - 10 >= 0 and lx(k) + 10 <= SCENE_W:
                self.valid |= 1 << k
        self.all = (1 << NX) - 1

        def row_mask(r, kind, masks):
            m = 0
            for c in range(COLS):
                if kinds[r][c] in kind:
                    m |= masks[c]
            return m

        solid = ("solidos", "roca")
        solid_rows = [row_mask(r, solid, wall_cols) for r in range(ROWS)]
        floor_rows = [row_mask(r, solid, foot_cols) for r in range(ROWS)]
        plank_rows = [row_mask(r, ("jumpthru",), foot_cols) for r in range(ROWS)]
        lava_rows = [row_mask(r, ("enemigo_lava",), body_cols) for r in range(ROWS)]

        def rows_of(y0, y1):
            """Rows overlapped by the pixel span [y0, y1)."""
            return [r for r in range(ROWS) if r * TILE < y1 and r * TILE + TILE > y0]

        self.blocked, self.lava, self.support, self.onplank = {}, {}, {}, {}
        for y in range(Y_MIN, Y_MAX + 1):
            b = lv = 0
            for r in rows_of(y - hero.top, y + hero.bottom):
                b |= solid_rows[r]
                lv |= lava_rows[r]
            self.blocked[y] = b
            self.lava[y] = lv
            # What holds a hero whose feet are at y + 24: the top of a tile there.
            feet = y + hero.bottom
            s = p = 0
            if feet % TILE == 0 and 0 <= feet // TILE < ROWS:
                s = floor_rows[feet // TILE]
                p = plank_rows[feet // TILE]
            self.onplank[y] = p
            self.support[y] = s | p

        # Stretches of floor the hero can walk along, per height: the nodes of the level's graph.
        self.runs = {}
        for y in range(Y_MIN, Y_MAX + 1):
            walk = self.support[y] & ~self.blocked[y] & ~self.lava[y] & self.valid
            if walk:
                self.runs[y] = split_runs(walk)

        self.targets = []  # (label, (col, row), x0, x1, y0, y1) touch rectangle of the target's centre
        for col, row in lay.cells("c"):
            x, y = ml.coin_position(col, row)
            h = hero.coin_half
            self.targets.append(("coin", (col, row), x - h, x + h, y - h, y + h))
        for col, row in lay.cells("O"):
            x, y = ml.oni_position(col, row)
            self.targets.append(("goal", (col, row), x - 16, x + 16, y - 24, y + 32))
        across = []
        for _, _, x0, x1, _, _ in self.targets:
            across.append(sum(1 << k for k in range(NX) if lx(k) - 10 < x1 and lx(k) + 10 > x0))
        self.touch = {}
        for y in range(Y_MIN, Y_MAX + 1):
            hits = [(i, across[i]) for i, (_, _, _, _, y0, y1) in enumerate(self.targets)
                    if y - hero.top < y1 and y + hero.bottom > y0]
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
        if not mask or self.stopped:
            return
        for j in range(jumps, 3):
            mask &= ~self.air.get((y, v, j), 0)
        if not mask:
            return
        key = (y, v, jumps)
        self.air[key] = self.air.get(key, 0) | mask
        if self.record:
            self._touch(("air", key), y, mask)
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
        edge = ((whole << 1) | (whole >> 1)) & ~whole & lv.valid & ~lv.blocked[y] & ~lv.support[y] & ~lv.lava[y]
        self.push_air(y, GRAVITY, 2, edge)
        self.push_air(y, -lv.hero.jump, 1, whole)

    def step(self, y, v, jumps, mask):
        lv = self.lv
        if jumps:
            self.push_air(y, -lv.hero.jump, jumps - 1, mask)
        mask = (mask | (mask << 1) | (mask >> 1)) & ~lv.blocked[y] & lv.valid
        n = (abs(v) + 5) // 10
        if v < 0:
            for i in range(1, n + 1):
                hit = mask & lv.blocked[y - i]
                if hit:
                    # Head against a ceiling: the rise ends there.
                    self.push_air(y - i + 1, GRAVITY, jumps, hit & ~lv.lava[y - i + 1])
                    mask &= ~hit
                    if not mask:
                        return
            y -= n
        else:
            for i in range(1, n + 1):
                hit = mask & (lv.blocked[y + i] | lv.onplank[y + i - 1])
                if hit:
                    self.push_stand(y + i - 1, hit & ~lv.lava[y + i - 1])
                    mask &= ~hit
                    if not mask:
                        return
            y += n
        if y >= WRAP_BELOW:
            y = WRAP_TO
        if y < Y_MIN:
            return
        self.push_air(y, min(v + GRAVITY, FALL_CAP), jumps, mask & ~lv.lava[y])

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
    notes.append("%d places to stand, %d coins" % (len(start.stood), sum(1 for t in lv.targets if t[0] == "coin")))
    return problems, notes, lv, start


def level_numbers(args):
    nums = [int(a) for a in args if a.isdigit()]
    return nums or list(range(1, ml.LEVEL_COUNT + 1))


def check_one(n, verbose=False):
    lay = ml.read_layout(ml.layout_path(n))
    lines = []
    problems, notes, lv, search = check(lay, Hero())
    if n <= EASY_UP_TO:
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
