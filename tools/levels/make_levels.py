#!/usr/bin/env python3
"""Builds the level maps from the ASCII layouts in tools/levels/layouts/.

    python3 tools/levels/make_levels.py            # writes data/levels/room*.tmj and data/scenes/room_mapa.tmj
    python3 tools/levels/make_levels.py --check    # only says which maps are out of date
    ... [--layouts DIR] [--data DIR]               # other folders (the tests' own)

A layout is far quicker to read and to change than a map in Tiled, and a map written from it is
always consistent: frames picked from the neighbours, objects at their sprites' exact frames, the
fixed objects every level needs in the order the engine expects. What a designer added to a map in
Tiled (objects, their tilesets, layers, map properties) is kept. Maps are written exactly as Tiled
1.8 writes them, so that a save in the editor changes only what the designer changed, and running
the tool twice gives the same bytes. docs/levels.md has the whole convention.
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "tiled"))
import tiled_json  # noqa: E402

LAYOUTS = os.path.join(HERE, "layouts")
DATA = os.path.join(ROOT, "data")
LEVEL_COUNT = 46

COLS, ROWS, TILE = 29, 16, 32
SCENE_W, SCENE_H = 910, 512

# What each character of a layout stands for. Terrain characters become tiles; the others become
# objects and leave their cell empty.
TERRAIN = {"#": "solidos", "R": "roca", "=": "jumpthru", "~": "enemigo_lava"}
OBJECTS = {"H": "heroe", "c": "moneda1", "O": "oni"}
EMPTY = {" ", "."}
LEGEND = set(TERRAIN) | set(OBJECTS) | EMPTY

# The worlds a level can belong to: each has its terrain tileset (the meadow's tiles, tile for
# tile, in its own dressing) and its backdrop. tools/art/worlds.py draws them.
WORLDS = {"pradera": ("terrain.tsj", "spr_fondo")}
for _w in ("granja", "desierto", "prehistoria", "cementerio", "fabrica"):
    WORLDS[_w] = ("terrain_%s.tsj" % _w, "spr_fondo_" + _w)
# Where an object placed by a layout character stands in its cell.
ANCHORS = ("center", "stand", "top")

# Local tile ids in data/tilesets/terrain.tsj: each kind's frames, in order.
FIRST_TILE = {"solidos": 0, "roca": 8, "jumpthru": 10, "enemigo_lava": 13}
FIRSTGID = 1
TERRAIN_TILESET = "../tilesets/terrain.tsj"  # the meadow's; every world's has the same tiles
DECORATIONS_TILESET = "../tilesets/decorations.tsj"
# The tool's own objects are tile objects of the object tileset (made from the kind registry by
# zarvio_tiled), so that the editor shows each by its picture.
OBJECTS_TILESET = "../tilesets/objects.tsj"
# Tiled keeps a tile's flips in the top bits of its global id.
FLIP_BITS = 0xF0000000

# Sprite frames (width, height, origin x, origin y): an object's rectangle is its sprite's whole
# frame, so the engine gets scale 1 and the entity lands on its origin. The level sign is shown
# twice its size.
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

    def __init__(self, name, path, grid, header, places=None, free=None):
        self.name = name
        self.path = path
        self.grid = grid
        self.header = header
        self.places = places or {}  # character -> (kind, anchor, {property: value}, (dx, dy))
        self.free = free or []      # (kind, x, y, {property: value})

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
    def world(self):
        return self.header.get("world", "pradera")

    @property
    def terrain_tileset(self):
        return "../tilesets/" + WORLDS[self.world][0]

    @property
    def background(self):
        return self.header.get("background", WORLDS[self.world][1])


def _value(text):
    """A placement value as written in a layout: true or false, a number, or text."""
    if text in ("true", "false"):
        return text == "true"
    try:
        return float(text)
    except ValueError:
        return text


def _properties(words, where):
    props = {}
    for w in words:
        if "=" not in w:
            raise LayoutError("%s: expected name=value, not %r" % (where, w))
        k, v = w.split("=", 1)
        props[k] = _value(v)
    return props


def _place_line(value, where, places):
    """`place: X kind [center|stand|top] [dx=N] [dy=N] [name=value ...]`: every X of the grid
    is an entity of that kind."""
    words = value.split()
    if len(words) < 2 or len(words[0]) != 1:
        raise LayoutError("%s: place: takes a character and a kind" % where)
    char, kind, rest = words[0], words[1], words[2:]
    if char in LEGEND or char == "|":
        raise LayoutError("%s: %r already means something in a layout" % (where, char))
    if char in places:
        raise LayoutError("%s: %r is placed twice" % (where, char))
    anchor = "center"
    if rest and rest[0] in ANCHORS:
        anchor, rest = rest[0], rest[1:]
    props = _properties(rest, where)
    shift = (props.pop("dx", 0.0), props.pop("dy", 0.0))
    places[char] = (kind, anchor, props, shift)


def _object_line(value, where, free):
    """`object: kind X Y [name=value ...]`: one entity at the point (X, Y) of the scene."""
    words = value.split()
    if len(words) < 3:
        raise LayoutError("%s: object: takes a kind and its x and y" % where)
    try:
        x, y = float(words[1]), float(words[2])
    except ValueError:
        raise LayoutError("%s: object: x and y are numbers" % where)
    free.append((words[0], x, y, _properties(words[3:], where)))


def read_layout(path):
    """Header lines `key: value`, comment lines starting with `;`, blank lines, then ROWS grid
    lines, each framed by `|` so that trailing spaces survive any editor."""
    name = os.path.splitext(os.path.basename(path))[0]
    header, grid = {}, []
    places, free = {}, []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            where = "%s:%d" % (path, n)
            if line.startswith("|"):
                if not (line.endswith("|") and len(line) == COLS + 2):
                    raise LayoutError("%s: a grid line is |, %d cells, | (this one is %d characters)" % (where, COLS, len(line)))
                cells = line[1:-1]
                bad = sorted(set(cells) - LEGEND - set(places))
                if bad:
                    raise LayoutError("%s: unknown cell characters %s" % (where, " ".join(repr(b) for b in bad)))
                grid.append(cells)
            elif grid and line.strip():
                raise LayoutError("%s: nothing may follow the grid" % where)
            elif not line.strip() or line.lstrip().startswith(";"):
                continue
            elif ":" in line:
                key, value = line.split(":", 1)
                key = key.strip().lower()
                if key == "place":
                    _place_line(value.strip(), where, places)
                elif key == "object":
                    _object_line(value.strip(), where, free)
                else:
                    header[key] = value.strip()
            else:
                raise LayoutError("%s: expected `key: value`, a `;` comment or a grid line" % where)
    if len(grid) != ROWS:
        raise LayoutError("%s: the grid has %d lines, a level has %d" % (path, len(grid), ROWS))
    lay = Layout(name, path, grid, header, places, free)
    if lay.world not in WORLDS:
        raise LayoutError("%s: no world %r (the worlds: %s)" % (path, lay.world, ", ".join(WORLDS)))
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
    """Every layout in LAYOUTS, by level number; the game's own folder must hold all of them."""
    numbers = sorted(int(m.group(1)) for m in (re.fullmatch(r"room(\d+)\.txt", f) for f in os.listdir(LAYOUTS)) if m)
    if os.path.abspath(LAYOUTS) == os.path.join(HERE, "layouts"):
        missing = sorted(set(range(1, LEVEL_COUNT + 1)) - set(numbers))
        if missing:
            raise LayoutError("%s lacks the layouts of levels %s" % (LAYOUTS, ", ".join(map(str, missing))))
    return [read_layout(layout_path(n)) for n in numbers]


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

_SPRITES = {}
_KIND_SPRITES = {}


def sprite_frame(name):
    """(width, height, origin x, origin y, collision box) of a sprite of the manifest."""
    path = os.path.join(DATA, "sprites", "sprites.json")
    if path not in _SPRITES:
        with open(path, encoding="utf-8") as f:
            _SPRITES[path] = json.load(f)["sprites"]
    s = _SPRITES[path].get(name)
    if s is None:
        raise LayoutError("no sprite %s in %s" % (name, path))
    return s["frame_width"], s["frame_height"], s["origin"][0], s["origin"][1], s["bbox"]


def kind_sprite(kind):
    """The sprite an entity of the kind shows unless told otherwise, from the editor's object
    types (made from the kind registry), or None for a kind drawn without one."""
    path = os.path.join(ROOT, "tools", "tiled", "objecttypes.json")
    if path not in _KIND_SPRITES:
        with open(path, encoding="utf-8") as f:
            _KIND_SPRITES[path] = {t["name"]: next((p["value"] for p in t.get("properties", []) if p["name"] == "sprite"), "")
                                   for t in json.load(f)}
    table = _KIND_SPRITES[path]
    if kind not in table:
        raise LayoutError("no kind %s in the game (or the editor's object types are out of date: cmake --build "
                          "--preset release --target tiled_files)" % kind)
    return table[kind] or None


def anchored(kind, props, col, row, anchor, shift):
    """Where an entity placed in a cell stands: its origin at the cell's centre, its feet on the
    top of the tile below (stand), or its head under the bottom of the tile above (top)."""
    x, y = col * TILE + TILE // 2, row * TILE + TILE // 2
    name = props.get("sprite") or kind_sprite(kind)
    if name and anchor != "center":
        _, _, _, oy, box = sprite_frame(name)
        y = (row + 1) * TILE - (box[3] - oy) if anchor == "stand" else row * TILE - (box[1] - oy)
    return x + shift[0], y + shift[1]


class ObjectList:
    def __init__(self):
        self.objects = []

    def placed(self, kind, x, y, props):
        """An entity of any kind at (x, y), with its placement values."""
        name = props.get("sprite") or kind_sprite(kind)
        if name:
            w, h, ox, oy, _ = sprite_frame(name)
            self.objects.append({"kind": kind, "x": x - ox, "y": y - oy, "size": (w, h), "props": props})
        else:
            self.objects.append({"kind": kind, "x": x, "y": y, "props": props})

    def marker(self, kind, x, y):
        """An object of a kind with no sprite: its editor picture's top-left corner at (x, y)."""
        self.objects.append({"kind": kind, "x": x, "y": y})

    def sprite(self, kind, x, y):
        """An object whose entity stands at (x, y): its picture is the sprite's first frame,
        around the origin."""
        w, h, ox, oy = FRAMES[kind]
        self.objects.append({"kind": kind, "x": x - ox, "y": y - oy, "size": (w, h)})

    def json(self, tile_of):
        """The objects as Tiled writes them, without their ids (the map gives them): tile objects,
        which stand on their bottom-left corner, with their kind written out so that the tool
        knows them again from what a designer adds (Tiled leaves a new tile object's class empty).
        tile_of(kind, properties) gives the global id of the object's picture, its tile's size and
        the placement values the tile already holds."""
        out = []
        for o in self.objects:
            props = o.get("props", {})
            gid, tw, th, given = tile_of(o["kind"], props)
            # A size other than the picture's stretches it, in the editor and in the game alike.
            w, h = o.get("size", (tw, th))
            obj = {"gid": gid, "height": h, "name": "", "rotation": 0, "type": o["kind"], "visible": True,
                   "width": w, "x": o["x"], "y": o["y"] + h}
            own = {k: v for k, v in props.items() if given.get(k) != v}
            if own:
                obj["properties"] = [_property(k, v) for k, v in sorted(own.items())]
            out.append(obj)
        return out


def _property(name, value):
    kind = "bool" if isinstance(value, bool) else "float" if isinstance(value, float) else "string"
    return {"name": name, "type": kind, "value": value}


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
    objs.marker("init_level", 0, 0)
    (hc, hr), = lay.cells("H")
    objs.sprite("heroe", *hero_position(hc, hr))
    objs.marker("vk_back", 0, 0)
    for kind, x, y in CONTROLS:
        objs.sprite(kind, x, y)
    for col, row in lay.cells("c"):
        objs.sprite("moneda1", *coin_position(col, row))
    for col, row in lay.cells("O"):
        objs.sprite("oni", *oni_position(col, row))
    # what the layout's own characters place, row by row, then its free objects
    for col, row in lay.cells(set(lay.places)):
        kind, anchor, props, shift = lay.places[lay.at(col, row)]
        objs.placed(kind, *anchored(kind, props, col, row, anchor, shift), dict(props))
    for kind, x, y, props in lay.free:
        objs.placed(kind, x, y, dict(props))
    return objs


# --- maps -------------------------------------------------------------------------------------

def map_properties(background, title=None):
    props = [
        {"name": "background_sprite", "type": "string", "value": background},
        {"name": "scene_height", "type": "int", "value": SCENE_H},
        {"name": "scene_width", "type": "int", "value": SCENE_W},
    ]
    if title:
        props.append({"name": "title", "type": "string", "value": title})
    return props


def tile_layer(layer_id, data):
    return {"data": data, "height": ROWS, "id": layer_id, "name": "terrain", "opacity": 1,
            "type": "tilelayer", "visible": True, "width": COLS, "x": 0, "y": 0}


def object_layer(layer_id):
    return {"draworder": "topdown", "id": layer_id, "name": "entities", "objects": [],
            "opacity": 1, "type": "objectgroup", "visible": True, "x": 0, "y": 0}


# What this tool decides in every map it writes; everything else a designer may set in Tiled.
MAP_KEYS = {"compressionlevel": -1, "height": ROWS, "infinite": False, "orientation": "orthogonal",
            "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": TILE, "tilewidth": TILE,
            "type": "map", "version": "1.8", "width": COLS}


def kind_of(o):
    return o.get("type") or o.get("class") or ""


def is_ours(o):
    """The tool's own objects are those in the entities layer with their kind written out: also
    those of a kind the layout no longer places, which must go with the line that placed them. A
    tile object a designer places has no class of its own (it is its tile's) and is the
    designer's, whatever its tile stands for."""
    return bool(kind_of(o))


_OBJECT_TILES = {}


def object_tiles():
    """The object tileset's tiles by kind."""
    path = os.path.join(DATA, "tilesets", "objects.tsj")
    if path not in _OBJECT_TILES:
        with open(path, encoding="utf-8") as f:
            _OBJECT_TILES[path] = {t["type"]: t for t in json.load(f)["tiles"]}
    return _OBJECT_TILES[path]


_DECORATION_TILES = {}


def decoration_tiles():
    """The decorations tileset's tiles by the sprite they give."""
    path = os.path.join(DATA, "tilesets", "decorations.tsj")
    if path not in _DECORATION_TILES:
        with open(path, encoding="utf-8") as f:
            _DECORATION_TILES[path] = {
                next(p["value"] for p in t["properties"] if p["name"] == "sprite"): t for t in json.load(f)["tiles"]}
    return _DECORATION_TILES[path]


def _walk_layers(layers):
    for layer in layers:
        yield layer
        if layer.get("type") == "group":
            yield from _walk_layers(layer.get("layers", []))


def _tile_count(tileset, map_dir):
    """How many global ids a tileset takes: an image collection may leave gaps in its ids."""
    data = tileset
    if "source" in tileset:
        path = os.path.normpath(os.path.join(map_dir, tileset["source"]))
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    ids = [t.get("id", 0) for t in data.get("tiles", [])]
    return max([data.get("tilecount", 0)] + [i + 1 for i in ids])


class _Gids:
    """Global tile ids of an old map carried into the new one, where its tilesets may start
    elsewhere: the tool's terrain always comes first, at 1."""

    def __init__(self, old_sets, new_sets):
        firsts = {id(ts): ts["firstgid"] for ts in old_sets}
        self.moves = sorted((firsts[id(old)], new["firstgid"]) for old, new in new_sets)

    def __call__(self, gid):
        flags, base = gid & FLIP_BITS, gid & ~FLIP_BITS
        if not base:
            return gid
        moved = [(old, new) for old, new in self.moves if old <= base]
        if not moved:
            return gid
        old, new = moved[-1]
        return flags | (base - old + new)


def _is_terrain(source):
    return re.fullmatch(r"\.\./tilesets/terrain(_[a-z]+)?\.tsj", source or "") is not None


def _carry_tilesets(old, terrain, map_dir, terrain_tileset=TERRAIN_TILESET, decorations=False):
    """The tilesets of the new map: the tool's own first (the terrain of the level's world, when
    the map has terrain, then the objects, and the decorations when it places some), then every
    other tileset of the old map, where it was unless the tool's own now cover its ids."""
    sets, next_gid = [], FIRSTGID
    own_sources = ([terrain_tileset] if terrain else []) + [OBJECTS_TILESET]
    if decorations:
        own_sources.append(DECORATIONS_TILESET)
    for source in own_sources:
        sets.append({"firstgid": next_gid, "source": source})
        next_gid += _tile_count(sets[-1], map_dir)
    own = {ts["source"]: ts for ts in sets}
    pairs = []
    old_sets = sorted(old.get("tilesets", []), key=lambda ts: ts.get("firstgid", 1))
    for ts in old_sets:
        if ts.get("source") in own:
            pairs.append((ts, own[ts["source"]]))
            continue
        if _is_terrain(ts.get("source")):
            continue  # the terrain is the tool's: a world's, or none in a map without terrain
        moved = dict(ts, firstgid=max(ts["firstgid"], next_gid))
        sets.append(moved)
        pairs.append((ts, moved))
        count = _tile_count(ts, map_dir)
        if count is None:
            raise LayoutError("%s: the tileset %s is not there" % (map_dir, ts.get("source")))
        next_gid = moved["firstgid"] + count
    return sets, _Gids(old_sets, pairs)


def _regid(layer, gids):
    layer = dict(layer)
    if "objects" in layer:
        layer["objects"] = [dict(o, gid=gids(o["gid"])) if "gid" in o else o for o in layer["objects"]]
    if isinstance(layer.get("data"), list):
        layer["data"] = [gids(g) for g in layer["data"]]
    if "layers" in layer:
        layer["layers"] = [_regid(sub, gids) for sub in layer["layers"]]
    return layer


def build_map(old, terrain, objects, properties, map_dir, terrain_tileset=TERRAIN_TILESET):
    """The map this tool writes, over whatever a designer added to the old one in Tiled: other
    objects (tile objects included) with the tilesets they use, other layers, other map
    properties and settings. The designer's objects keep their ids, since other objects may refer
    to them; the tool's own take the lowest ids left, in the order the engine expects."""
    old = old or {}
    m = {k: v for k, v in old.items() if k not in MAP_KEYS}
    m.update(MAP_KEYS)
    decorations = any(o["kind"] == "decoracion" and "sprite" in o.get("props", {}) for o in objects.objects)
    tilesets, gids = _carry_tilesets(old, terrain, map_dir, terrain_tileset, decorations)
    m["tilesets"] = tilesets
    own_names = {p["name"] for p in properties}
    kept = [p for p in old.get("properties", []) if p.get("name") not in own_names]
    m["properties"] = sorted(properties + kept, key=lambda p: p["name"])

    layers, ours_at, theirs = [], None, []
    have_terrain = False
    for layer in old.get("layers", []):
        name, kind = layer.get("name"), layer.get("type")
        if terrain and name == "terrain" and kind == "tilelayer" and not have_terrain:
            fresh = {k: v for k, v in layer.items() if k not in ("encoding", "compression")}
            fresh.update(data=terrain, width=COLS, height=ROWS)
            layers.append(fresh)
            have_terrain = True
        elif name == "entities" and kind == "objectgroup" and ours_at is None:
            ours_at = len(layers)
            theirs = [o for o in layer.get("objects", []) if not is_ours(o)]
            layers.append(_regid(dict(layer, objects=theirs), gids))
        else:
            layers.append(_regid(layer, gids))
    ids = [l["id"] for l in _walk_layers(layers) if "id" in l]
    next_layer = max(ids + [old.get("nextlayerid", 1) - 1]) + 1
    if terrain and not have_terrain:
        layers.insert(0, tile_layer(next_layer, terrain))
        next_layer += 1
        if ours_at is not None:
            ours_at += 1
    if ours_at is None:
        ours_at = 1 if terrain else 0
        layers.insert(ours_at, object_layer(next_layer))
        next_layer += 1

    taken = {o["id"] for l in _walk_layers(layers) for o in l.get("objects", [])}
    fresh_id = 1
    ours = []
    firsts = {ts.get("source"): ts["firstgid"] for ts in tilesets}

    def tile_of(kind, props):
        # A decoration shows its own picture from the decorations tileset; anything else its
        # kind's tile of the object tileset.
        if kind == "decoracion" and "sprite" in props:
            tile = decoration_tiles().get(props["sprite"])
            if tile is None:
                raise LayoutError("the decorations tileset has no %s" % props["sprite"])
            given = {p["name"]: p["value"] for p in tile.get("properties", [])}
            return firsts[DECORATIONS_TILESET] + tile["id"], tile["imagewidth"], tile["imageheight"], given
        tile = object_tiles().get(kind)
        if tile is None:
            raise LayoutError("the object tileset has no %s; write it with: cmake --build --preset release "
                              "--target tiled_files" % kind)
        return firsts[OBJECTS_TILESET] + tile["id"], tile["imagewidth"], tile["imageheight"], {}

    for o in objects.json(tile_of):
        while fresh_id in taken:
            fresh_id += 1
        ours.append(dict(o, id=fresh_id))
        taken.add(fresh_id)
    entities = layers[ours_at]
    entities["objects"] = ours + entities["objects"]
    m["layers"] = layers
    m["nextlayerid"] = next_layer
    m["nextobjectid"] = max(list(taken) + [old.get("nextobjectid", 1) - 1]) + 1
    return m


def level_map(lay, old=None):
    return build_map(old, terrain_data(lay), level_objects(lay), map_properties(lay.background, lay.title),
                     os.path.join(DATA, "levels"), lay.terrain_tileset)


def mapa_map(old=None):
    # The level map screen only shows the level sign over its background: no terrain, so no
    # terrain tileset either.
    objs = ObjectList()
    objs.sprite("cartel_level", 455, 256)
    return build_map(old, None, objs, map_properties("spr_fondo_menu"),
                     os.path.join(DATA, "scenes"))


def dumps(m):
    return tiled_json.dumps(m)


def map_path(name):
    return os.path.join(DATA, "levels", name + ".tmj")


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
    mapa = os.path.join(DATA, "scenes", "room_mapa.tmj")
    out.append((mapa, dumps(mapa_map(read_map(mapa)))))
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
                gid &= ~FLIP_BITS
                if gid:
                    grid[i // COLS][i % COLS] = _tile_char(gid)
    for layer in m["layers"]:
        if layer.get("name") != "entities":
            continue
        for o in layer.get("objects", []):
            kind = kind_of(o)
            if kind in ("heroe", "moneda1", "oni"):
                w, h, ox, oy = FRAMES[kind]
                top = o["y"] - o["height"] if "gid" in o else o["y"]  # a tile object stands on its bottom
                x, y = o["x"] + ox, top + oy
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
    global LAYOUTS, DATA
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="only list the maps that are out of date")
    ap.add_argument("--layouts", default=LAYOUTS, help="the folder of the layouts")
    ap.add_argument("--data", default=DATA, help="the data folder whose levels/ and scenes/ are written")
    args = ap.parse_args(argv[1:])
    check = args.check
    LAYOUTS, DATA = os.path.abspath(args.layouts), os.path.abspath(args.data)
    try:
        files = outputs()
    except (LayoutError, ValueError, KeyError) as e:
        print("make_levels: %s" % e, file=sys.stderr)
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
            print("out of date: %s (write it with python3 tools/levels/make_levels.py)" % os.path.relpath(path, ROOT))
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
