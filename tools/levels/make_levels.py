#!/usr/bin/env python3
"""Builds the level maps from the ASCII layouts in tools/levels/layouts/.

    python3 tools/levels/make_levels.py            # writes data/levels/room*.tmj and data/scenes/room_mapa.tmj
    python3 tools/levels/make_levels.py --check    # only says which maps are out of date

A layout is far quicker to read and to change than a map in Tiled, and a map written from it is
always consistent: frames picked from the neighbours, objects at their sprites' exact frames, the
fixed objects every level needs in the order the engine expects. The output depends on nothing but
the layouts, so running it twice gives the same bytes. docs/levels.md has the whole convention.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LAYOUTS = os.path.join(HERE, "layouts")
LEVEL_COUNT = 46

COLS, ROWS, TILE = 29, 16, 32
SCENE_W, SCENE_H = 910, 512

# What each character of a layout stands for. Terrain characters become tiles; the others become
# objects and leave their cell empty.
TERRAIN = {"#": "solidos", "R": "roca", "=": "jumpthru", "~": "enemigo_lava"}
OBJECTS = {"H": "heroe", "c": "moneda1", "O": "oni"}
EMPTY = {" ", "."}
LEGEND = set(TERRAIN) | set(OBJECTS) | EMPTY

# Local tile ids in data/tilesets/terrain.tsj: each kind's frames, in order.
FIRST_TILE = {"solidos": 0, "roca": 8, "jumpthru": 10, "enemigo_lava": 13}
FIRSTGID = 1

# Sprite frames (width, height, origin x, origin y): an object's rectangle is its sprite's whole
# frame, so the engine gets scale 1 and the entity lands on its origin.
FRAMES = {
    "heroe": (40, 48, 20, 24),
    "moneda1": (24, 24, 12, 12),
    "oni": (48, 64, 24, 32),
    "btn_izq": (80, 80, 40, 40),
    "btn_der": (80, 80, 40, 40),
    "btn_salto": (80, 80, 40, 40),
    "cartel_level": (360, 160, 180, 80),
}
# The touch controls move themselves to these places when created; putting them there already
# keeps what Tiled shows honest.
CONTROLS = [("btn_izq", 48, 464), ("btn_der", 160, 464), ("btn_salto", 864, 464)]


class LayoutError(Exception):
    pass


class Layout:
    """One parsed layout: the grid (a list of ROWS strings of COLS characters) and its header."""

    def __init__(self, name, path, grid, header):
        self.name = name
        self.path = path
        self.grid = grid
        self.header = header

    def at(self, col, row):
        if 0 <= col < COLS and 0 <= row < ROWS:
            return self.grid[row][col]
        return " "

    def kind_at(self, col, row):
        return TERRAIN.get(self.at(col, row))

    def cells(self, chars):
        return [(c, r) for r in range(ROWS) for c in range(COLS) if self.grid[r][c] in chars]

    @property
    def title(self):
        return self.header.get("title", "")

    @property
    def tiled(self):
        return self.header.get("tiled", "no").lower() in ("yes", "true", "1")

    @property
    def background(self):
        return self.header.get("background", "spr_fondo")


def read_layout(path):
    """Header lines `key: value`, comment lines starting with `;`, blank lines, then ROWS grid
    lines, each framed by `|` so that trailing spaces survive any editor."""
    name = os.path.splitext(os.path.basename(path))[0]
    header, grid = {}, []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            where = "%s:%d" % (path, n)
            if line.startswith("|"):
                if not (line.endswith("|") and len(line) == COLS + 2):
                    raise LayoutError("%s: a grid line is |, %d cells, | (this one is %d characters)" % (where, COLS, len(line)))
                cells = line[1:-1]
                bad = sorted(set(cells) - LEGEND)
                if bad:
                    raise LayoutError("%s: unknown cell characters %s" % (where, " ".join(repr(b) for b in bad)))
                grid.append(cells)
            elif grid and line.strip():
                raise LayoutError("%s: nothing may follow the grid" % where)
            elif not line.strip() or line.lstrip().startswith(";"):
                continue
            elif ":" in line:
                key, value = line.split(":", 1)
                header[key.strip().lower()] = value.strip()
            else:
                raise LayoutError("%s: expected `key: value`, a `;` comment or a grid line" % where)
    if len(grid) != ROWS:
        raise LayoutError("%s: the grid has %d lines, a level has %d" % (path, len(grid), ROWS))
    lay = Layout(name, path, grid, header)
    heroes = lay.cells("H")
    if len(heroes) != 1:
        raise LayoutError("%s: a level has exactly one H, this one has %d" % (path, len(heroes)))
    if not lay.cells("c"):
        raise LayoutError("%s: a level needs at least one coin" % path)
    (hc, hr), = heroes
    if lay.kind_at(hc, hr + 1) not in ("solidos", "roca", "jumpthru"):
        raise LayoutError("%s: the hero at column %d, row %d has no floor under it" % (path, hc, hr))
    if lay.kind_at(hc, hr - 1) in ("solidos", "roca"):
        raise LayoutError("%s: the hero at column %d, row %d is too tall for the gap it starts in" % (path, hc, hr))
    return lay


def layout_path(n):
    return os.path.join(LAYOUTS, "room%d.txt" % n)


def read_all():
    return [read_layout(layout_path(n)) for n in range(1, LEVEL_COUNT + 1)]


# --- terrain frames ---------------------------------------------------------------------------

def _mix(col, row, salt):
    """A small fixed hash, so that variant frames look scattered but never change between runs."""
    h = (col * 73856093) ^ (row * 19349663) ^ (salt * 83492791)
    h = (h ^ (h >> 13)) * 1274126177
    return (h ^ (h >> 16)) & 0xFFFF


def _level_salt(name):
    return sum(ord(ch) * (i + 1) for i, ch in enumerate(name))


def _solid(lay, col, row):
    # Off the map counts as solid: the side walls and any roof go on past the screen.
    if not (0 <= col < COLS and 0 <= row < ROWS):
        return True
    return lay.kind_at(col, row) in ("solidos", "roca")


def solid_frame(lay, col, row, salt):
    """spr_solidos: 0 grass on top, 2 and 3 grass also down the left or right side, 4 down both
    (a one-tile column), 7 a bare top (under lava nothing grows), 1 the fill, 5 a cracked fill
    and 6 a fill with tufts growing at its foot."""
    left_open = not _solid(lay, col - 1, row)
    right_open = not _solid(lay, col + 1, row)
    if not _solid(lay, col, row - 1):
        if lay.kind_at(col, row - 1) == "enemigo_lava":
            return 7
        if left_open and right_open:
            return 4
        if left_open:
            return 2
        if right_open:
            return 3
        return 0
    # A wall face standing on a floor gets tufts at its foot, where the grass of that floor
    # meets it.
    if row + 1 < ROWS and ((left_open and _solid(lay, col - 1, row + 1)) or (right_open and _solid(lay, col + 1, row + 1))):
        return 6
    h = _mix(col, row, salt)
    return 5 if h % 9 == 0 else 1


def rock_frame(lay, col, row, salt):
    return _mix(col, row, salt + 1) % 2


def jumpthru_frame(lay, col, row):
    left = lay.kind_at(col - 1, row) == "jumpthru"
    right = lay.kind_at(col + 1, row) == "jumpthru"
    if left and right:
        return 1
    if right:
        return 0
    if left:
        return 2
    return 1  # a lone plank: the middle piece has no end cap pointing anywhere


def lava_frame(lay, col, row):
    # Neighbouring lava starts a frame apart so that a pool ripples instead of blinking.
    return (col + 2 * row) % 4


def terrain_data(lay):
    salt = _level_salt(lay.name)
    data = []
    for row in range(ROWS):
        for col in range(COLS):
            kind = lay.kind_at(col, row)
            if kind is None:
                data.append(0)
                continue
            if kind == "solidos":
                frame = solid_frame(lay, col, row, salt)
            elif kind == "roca":
                frame = rock_frame(lay, col, row, salt)
            elif kind == "jumpthru":
                frame = jumpthru_frame(lay, col, row)
            else:
                frame = lava_frame(lay, col, row)
            data.append(FIRSTGID + FIRST_TILE[kind] + frame)
    return data


# --- objects ----------------------------------------------------------------------------------

class ObjectList:
    def __init__(self):
        self.objects = []

    def point(self, kind, x, y):
        self.objects.append({"kind": kind, "x": x, "y": y, "point": True})

    def sprite(self, kind, x, y):
        """An object whose entity stands at (x, y): its rectangle is the sprite's frame around
        the origin."""
        w, h, ox, oy = FRAMES[kind]
        self.objects.append({"kind": kind, "x": x - ox, "y": y - oy, "w": w, "h": h})

    def json(self, first_id):
        out = []
        for i, o in enumerate(self.objects):
            j = {"height": o.get("h", 0), "id": first_id + i, "name": ""}
            if o.get("point"):
                j["point"] = True
            j.update({"rotation": 0, "type": o["kind"], "visible": True,
                      "width": o.get("w", 0), "x": o["x"], "y": o["y"]})
            out.append(j)
        return out


def hero_position(col, row):
    # The hero stands on the tile below its cell: feet (24 px below its y) on that tile's top.
    return col * TILE + TILE // 2, (row + 1) * TILE - 24


def coin_position(col, row):
    return col * TILE + TILE // 2, row * TILE + TILE // 2


def oni_position(col, row):
    # The goal stands on the tile below its cell like the hero: its 64 px frame is centred on
    # its origin, so the bottom of the frame touches the floor.
    return col * TILE + TILE // 2, (row + 1) * TILE - 32


def level_objects(lay):
    objs = ObjectList()
    objs.point("init_level", 0, 0)
    (hc, hr), = lay.cells("H")
    objs.sprite("heroe", *hero_position(hc, hr))
    objs.point("vk_back", 0, 0)
    for kind, x, y in CONTROLS:
        objs.sprite(kind, x, y)
    for col, row in lay.cells("c"):
        objs.sprite("moneda1", *coin_position(col, row))
    for col, row in lay.cells("O"):
        objs.sprite("oni", *oni_position(col, row))
    return objs


# --- maps -------------------------------------------------------------------------------------

def map_json(layers, properties, old=None):
    ids = [o["id"] for l in layers for o in l.get("objects", [])]
    next_object = max(ids + [(old or {}).get("nextobjectid", 1) - 1]) + 1
    next_layer = max(l["id"] for l in layers) + 1
    return {
        "compressionlevel": -1,
        "height": ROWS,
        "infinite": False,
        "layers": layers,
        "nextlayerid": next_layer,
        "nextobjectid": next_object,
        "orientation": "orthogonal",
        "properties": properties,
        "renderorder": "right-down",
        "tiledversion": "1.8.2",
        "tileheight": TILE,
        "tilesets": [{"firstgid": FIRSTGID, "source": "../tilesets/terrain.tsj"}],
        "tilewidth": TILE,
        "type": "map",
        "version": "1.8",
        "width": COLS,
    }


def map_properties(background):
    return [
        {"name": "background_sprite", "type": "string", "value": background},
        {"name": "scene_height", "type": "int", "value": SCENE_H},
        {"name": "scene_width", "type": "int", "value": SCENE_W},
    ]


def tile_layer(layer_id, data):
    return {"data": data, "height": ROWS, "id": layer_id, "name": "terrain", "opacity": 1,
            "type": "tilelayer", "visible": True, "width": COLS, "x": 0, "y": 0}


def object_layer(layer_id, objects):
    return {"draworder": "topdown", "id": layer_id, "name": "entities", "objects": objects.json(1),
            "opacity": 1, "type": "objectgroup", "visible": True, "x": 0, "y": 0}


# The kinds this tool places; anything else found in a map was added in Tiled (monsters,
# devices, decorations) and is kept when the map is written again.
OWN_KINDS = {"init_level", "heroe", "vk_back", "moneda1", "oni"} | {k for k, _, _ in CONTROLS}


def level_map(lay, old=None):
    layers = [tile_layer(1, terrain_data(lay)), object_layer(2, level_objects(lay))]
    if old:
        carry_over(old, layers)
    return map_json(layers, map_properties(lay.background), old)


def carry_over(old, layers):
    """Keeps the objects and layers of an existing map that this tool does not make. Their ids
    stay as they were (other objects may refer to them) unless one of ours has taken it."""
    ours = layers[1]["objects"]
    taken = {o["id"] for o in ours}
    extra_objects, extra_layers = [], []
    for layer in old.get("layers", []):
        if layer.get("name") == "entities" and layer.get("type") == "objectgroup":
            extra_objects += [o for o in layer.get("objects", []) if o.get("type", o.get("class")) not in OWN_KINDS]
        elif layer.get("name") != "terrain":
            extra_layers.append(layer)
    next_id = max([o["id"] for o in ours + extra_objects] + [old.get("nextobjectid", 1) - 1]) + 1
    for o in extra_objects:
        if o["id"] in taken:
            o = dict(o, id=next_id)
            next_id += 1
        taken.add(o["id"])
        ours.append(o)
    used = {l["id"] for l in layers}
    next_layer = max([l.get("id", 0) for l in extra_layers] + list(used)) + 1
    for l in extra_layers:
        if l.get("id") in used:
            l = dict(l, id=next_layer)
            next_layer += 1
        used.add(l["id"])
        layers.append(l)


def mapa_map():
    # The level map screen only shows the level sign over its background: no terrain, so no
    # tileset either.
    objs = ObjectList()
    objs.sprite("cartel_level", 455, 256)
    m = map_json([object_layer(1, objs)], map_properties("spr_fondo_menu"))
    m["tilesets"] = []
    return m


def dumps(m):
    """Tiled's own layout of the file, except that the terrain is written one map row per line
    so that a change to a level shows up in a diff as the rows it touched."""
    marks = {}
    layers = []
    for i, layer in enumerate(m["layers"]):
        if "data" in layer:
            mark = "@terrain%d@" % i
            rows = [layer["data"][r * COLS:(r + 1) * COLS] for r in range(ROWS)]
            marks['"%s"' % mark] = "[\n" + ",\n".join("   " + ", ".join(str(v) for v in row) for row in rows) + "\n  ]"
            layer = dict(layer, data=mark)
        layers.append(layer)
    text = json.dumps(dict(m, layers=layers), indent=1, sort_keys=True, ensure_ascii=False)
    for mark, pretty in marks.items():
        text = text.replace(mark, pretty, 1)
    return text + "\n"


def map_path(name):
    return os.path.join(ROOT, "data", "levels", name + ".tmj")


def read_map(path):
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def outputs():
    """Every file this tool writes, as (path, text). A layout whose header says `tiled: yes`
    has handed its level over to Tiled, and its map is left alone."""
    out = []
    for lay in read_all():
        if lay.tiled:
            continue
        path = map_path(lay.name)
        out.append((path, dumps(level_map(lay, read_map(path)))))
    out.append((os.path.join(ROOT, "data", "scenes", "room_mapa.tmj"), dumps(mapa_map())))
    return out


def layout_from_map(lay):
    """The layout a map edited in Tiled now stands for: terrain by tile kind, the hero, coins and
    goal in the cells their entities stand in. Anything else in the map is not terrain and is
    ignored."""
    m = read_map(map_path(lay.name))
    if m is None:
        raise LayoutError("%s says tiled: yes, but there is no map %s" % (lay.path, map_path(lay.name)))
    grid = [[" "] * COLS for _ in range(ROWS)]
    for layer in m["layers"]:
        if layer.get("name") == "terrain":
            for i, gid in enumerate(layer["data"]):
                gid &= 0x0FFFFFFF
                if gid:
                    grid[i // COLS][i % COLS] = _tile_char(gid)
    for layer in m["layers"]:
        if layer.get("name") != "entities":
            continue
        for o in layer.get("objects", []):
            kind = o.get("type", o.get("class"))
            if kind in ("heroe", "moneda1", "oni"):
                w, h, ox, oy = FRAMES[kind]
                x, y = o["x"] + ox, o["y"] + oy
                char = {"heroe": "H", "moneda1": "c", "oni": "O"}[kind]
                col = int(x // TILE)
                row = int(y // TILE) if kind == "moneda1" else int((y + (24 if kind == "heroe" else 32)) // TILE) - 1
                if 0 <= col < COLS and 0 <= row < ROWS:
                    grid[row][col] = char
    return Layout(lay.name, map_path(lay.name), ["".join(r) for r in grid], lay.header)


def _tile_char(gid):
    local = gid - FIRSTGID
    best = None
    for kind, first in FIRST_TILE.items():
        if local >= first and (best is None or first > FIRST_TILE[best]):
            best = kind
    return next(c for c, k in TERRAIN.items() if k == best)


def main(argv):
    check = "--check" in argv[1:]
    try:
        files = outputs()
    except LayoutError as e:
        print(e, file=sys.stderr)
        return 1
    stale = 0
    for path, text in files:
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale += 1
        if check:
            print("out of date: %s" % os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote %s" % os.path.relpath(path, ROOT))
    if check:
        return 1 if stale else 0
    print("%d maps, %d rewritten" % (len(files), stale))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
