#!/usr/bin/env python3
"""Turns the rectangle and point objects of maps into tile objects of the object tileset, so
that Tiled shows each by its kind's picture instead of a grey box. Every entity stays exactly
where it was, with the same size and placement values; the map is written as Tiled writes it.

    python3 tools/tiled/to_tile_objects.py MAP.tmj ...

The level maker already writes its own objects this way; this is for maps made otherwise
(data/scenes/). The rest of the map is put as Tiled puts it (properties sorted by name, the
defaults it writes), so that a later save in the editor changes only what the designer did. Objects of a kind the object tileset does not offer, and polygons, ellipses and
texts, are left as they are.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import tiled_json  # noqa: E402

DATA = os.path.join(ROOT, "data")
# Maps live in data/levels/ and data/scenes/, beside data/tilesets/.
OBJECTS_TILESET = "../tilesets/objects.tsj"


def _load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def _tileset_reference(m, map_dir):
    """The map's reference to the object tileset, added after its other tilesets if need be."""
    source = OBJECTS_TILESET
    for ts in m.get("tilesets", []):
        if ts.get("source") == source:
            return ts["firstgid"]
    first = 1
    for ts in m.get("tilesets", []):
        data = _load(os.path.join(map_dir, ts["source"])) if "source" in ts else ts
        ids = [t.get("id", 0) for t in data.get("tiles", [])]
        first = max(first, ts["firstgid"] + max([data.get("tilecount", 0)] + [i + 1 for i in ids]))
    m.setdefault("tilesets", []).append({"firstgid": first, "source": source})
    return first


def convert(path, types, sprites):
    m = _load(path)
    tiles = {t["type"]: t for t in _load(os.path.join(os.path.dirname(path), OBJECTS_TILESET))["tiles"]}
    changed = 0

    def objects_of(layers):
        for layer in layers:
            yield from layer.get("objects", [])
            yield from objects_of(layer.get("layers", []))

    candidates = [o for o in objects_of(m.get("layers", []))
                  if "gid" not in o and not any(k in o for k in ("polygon", "polyline", "ellipse", "text"))
                  and (o.get("type") or o.get("class")) in tiles]
    if not candidates:
        return 0
    first = _tileset_reference(m, os.path.dirname(path))
    for o in candidates:
        kind = o.get("type") or o.get("class")
        tile = tiles[kind]
        sprite = sprites.get(types.get(kind, ""))
        w, h = o.get("width", 0), o.get("height", 0)
        if o.pop("point", False) or w <= 0 or h <= 0:
            if sprite:
                # The entity's origin was at the point: the frame around it, at scale 1.
                ox, oy = sprite["origin"]
                o["x"], o["y"] = o["x"] - ox, o["y"] - oy
                w, h = sprite["frame_width"], sprite["frame_height"]
            else:
                w, h = tile["imagewidth"], tile["imageheight"]
        # The same rectangle, now standing on its bottom-left corner.
        o.update(gid=first + tile["id"], width=w, height=h, y=o["y"] + h)
        changed += 1
    as_tiled(m)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(tiled_json.dumps(m))
    return changed


def as_tiled(v):
    """What Tiled would make of a map on saving it: properties sorted by name, the defaults it
    always writes."""
    if isinstance(v, dict):
        if v.get("type") == "map":
            v.setdefault("compressionlevel", -1)
        if isinstance(v.get("properties"), list):
            v["properties"].sort(key=lambda p: p.get("name", ""))
        for x in v.values():
            as_tiled(x)
    elif isinstance(v, list):
        for x in v:
            as_tiled(x)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    types = {}
    for t in _load(os.path.join(ROOT, "tools", "tiled", "objecttypes.json")):
        for p in t["properties"]:
            if p["name"] == "sprite":
                types[t["name"]] = p["value"]
    sprites = _load(os.path.join(DATA, "sprites", "sprites.json"))["sprites"]
    for path in argv[1:]:
        n = convert(os.path.abspath(path), types, sprites)
        print("%s: %d objects made tile objects" % (path, n))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
