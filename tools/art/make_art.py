#!/usr/bin/env python3
"""Draws every picture the game shows and writes the files the engine and the level editor read:

  data/sprites/*.png + sprites.json    sprite sheets and their manifest
  data/fonts/font1.png + font1.json    the bitmap font
  data/tilesets/terrain.png + .tsj     terrain tiles for Tiled
  data/tilesets/icons/*.png            editor pictures of the kinds that have no sprite
  data/icons/<N>x<N>.png               the game's icon, for the desktop and the window

Run from anywhere: python3 tools/art/make_art.py [--out DIR] [--only NAME ...]
Nothing here is random at run time (every scatter has a fixed seed), so a rerun writes the
very same bytes and a diff of data/ shows only what a change to the drawing code did.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import enemies  # noqa: E402
import font  # noqa: E402
import hero  # noqa: E402
import icons  # noqa: E402
import items  # noqa: E402
import markers  # noqa: E402
import tiles  # noqa: E402
import ui  # noqa: E402
import worlds  # noqa: E402
from pixel import Canvas, sheet  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "tiled"))
import tiled_json  # noqa: E402


class Sprite:
    """One manifest entry. The sizes, origins and boxes of the hero and the terrain are what
    the physics was tuned with: change them only together with the game code."""

    def __init__(self, name, build, origin, bbox, speed, columns=0, kind=None):
        self.name = name
        self.build = build
        self.origin = origin
        self.bbox = bbox
        self.speed = speed
        self.columns = columns
        self.kind = kind          # the terrain kind whose tiles this sprite gives the terrain tileset
        self._frames = None

    def frames(self):
        if self._frames is None:
            self._frames = self.build()
            sizes = {(f.w, f.h) for f in self._frames}
            assert len(sizes) == 1, (self.name, sizes)
        return self._frames


def _sprites():
    S = Sprite
    out = [
        S("spr_solidos", tiles.solidos, [0, 0], [0, 0, 32, 32], 0, kind="solidos"),
        S("spr_roca", tiles.roca, [0, 0], [0, 0, 32, 32], 0, kind="roca"),
        S("spr_jumpthru", tiles.jumpthru, [0, 0], [0, 0, 32, 12], 0, kind="jumpthru"),
        S("spr_enemigo_lava", tiles.lava, [0, 0], [0, 6, 32, 32], 0.1, kind="enemigo_lava"),
        S("sprite_heroe_parado", hero.idle_frames, [20, 24], [10, 4, 30, 48], 0.25),
        S("sprite_heroe_corriendo", hero.run_frames, [20, 24], [10, 4, 30, 48], 1.25),
        S("sprite_heroe_saltando", hero.jump_frames, [20, 24], [10, 4, 30, 48], 0),
        S("spr_heroe_muriendo", hero.death_frames, [20, 24], [10, 4, 30, 48], 1, columns=16),
        S("spr_mascara_heroe_enemigos", lambda: [hero.mask_frame()], [20, 24], [12, 8, 28, 46], 0),
        S("spr_moneda1", items.moneda, [12, 12], [3, 3, 21, 21], 0),
        S("spr_coin", items.coin_bit, [4, 4], [2, 2, 6, 6], 0.5),
        S("spr_ready", lambda: [items.ready()], [210, 60], [0, 0, 420, 120], 0),
        S("spr_go", lambda: [items.go()], [210, 60], [0, 0, 420, 120], 0),
        S("spr_pausa", lambda: [items.paused()], [210, 60], [0, 0, 420, 120], 0),
        S("spr_cartel_level", items.cartel_level, [90, 40], [0, 0, 180, 80], 0, columns=8),
        S("spr_btn_izq", lambda: [items.arrow_button("left")], [40, 40], [0, 0, 80, 80], 0),
        S("spr_btn_der", lambda: [items.arrow_button("right")], [40, 40], [0, 0, 80, 80], 0),
        S("spr_btn_salto", lambda: [items.arrow_button("up")], [40, 40], [0, 0, 80, 80], 0),
        S("spr_btn_sonido", items.sound_button, [0, 0], [0, 0, 48, 48], 0),
        S("spr_oni", items.oni, [24, 32], [4, 4, 44, 64], 0.15),
        S("spr_fondo", lambda: [backgrounds.day()], [0, 0], [0, 0, 910, 512], 0),
        S("spr_fondo_menu", lambda: [backgrounds.night()], [0, 0], [0, 0, 910, 512], 0),
        # the front end
        S("spr_btn_play", ui.btn_play, [100, 40], [0, 0, 200, 80], 0),
        S("spr_btn_exit", ui.btn_exit, [100, 40], [0, 0, 200, 80], 0),
        S("spr_btn_rate", ui.btn_rate, [32, 32], [0, 0, 64, 64], 0),
        S("spr_btn_share", ui.btn_share, [32, 32], [0, 0, 64, 64], 0),
        S("spr_btn_rateus", ui.btn_rateus, [80, 24], [0, 0, 160, 48], 0),
        S("spr_btn_final", ui.btn_final, [120, 40], [0, 0, 240, 80], 0),
        S("spr_titulo", ui.titulo, [300, 80], [0, 0, 600, 160], 0),
        # one picture a screen, so that a screen loads only its own
        S("spr_instrucciones_1", lambda: [ui.help_touch()], [0, 0], [0, 0, 910, 512], 0),
        S("spr_instrucciones_2", lambda: [ui.help_keys()], [0, 0], [0, 0, 910, 512], 0),
        S("spr_instrucciones_3", lambda: [ui.help_goal()], [0, 0], [0, 0, 910, 512], 0),
        # ... and on a desktop, where the keys come first and Enter moves on
        S("spr_instrucciones_pc_1", lambda: [ui.help_keys(True)], [0, 0], [0, 0, 910, 512], 0),
        S("spr_instrucciones_pc_2", lambda: [ui.help_touch(True)], [0, 0], [0, 0, 910, 512], 0),
        S("spr_instrucciones_pc_3", lambda: [ui.help_goal(True)], [0, 0], [0, 0, 910, 512], 0),
        S("spr_final", ui.final, [0, 0], [0, 0, 910, 512], 0)
    ]
    # monsters and devices: centred origins (but for a few), boxes a little inside the drawing
    for kind, (_, speed) in enemies.KINDS.items():
        def build(k=kind):
            return enemies.frames(k)
        fs = enemies.frames(kind)
        out.append(S("spr_" + kind, build, enemies.origin(kind), enemies.bbox(kind), speed,
                     columns=16 if len(fs) > 16 else 0))
    # the worlds: backdrops, terrain dressings and decorations
    out += worlds.sprites(S)
    # markers: editor pictures only, hidden in play
    for kind, build in markers.KINDS.items():
        half = markers.SIZE // 2
        out.append(S("spr_" + kind, build, [half, half], [0, 0, markers.SIZE, markers.SIZE], 0))
    return out


def _editor_icon(what):
    """Editor-only markers with no picture in the game: a gear for the level's start-up
    object, a back arrow for the back key, and a dashed box for any other kind without a
    sprite."""
    from draw import part, ring, box, poly, oval
    import palette as P
    cv = Canvas(32, 32)
    if what == "init_level":
        teeth = []
        for k in range(8):
            import math
            a = k / 8.0 * 2 * math.pi
            cx, cy = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
            teeth += box(int(cx) - 2, int(cy) - 2, int(cx) + 2, int(cy) + 2)
        part(cv, teeth + ring(16, 16, 11, 4), P.STEEL_3, P.STEEL_4, P.STEEL_1)
        part(cv, oval(15.5, 15.5, 2.5, 2.5), P.GOLD_2, None, None)
    elif what == "vk_back":
        pts = poly([(4, 14), (14, 5), (14, 10), (26, 10), (26, 26), (20, 26), (20, 18), (14, 18), (14, 23)])
        part(cv, pts, P.RED_2, P.ORANGE, P.RED_1)
    else:
        for i in range(2, 30):
            if (i // 3) % 2 == 0:
                for (x, y) in ((i, 2), (i, 29), (2, i), (29, i)):
                    cv.set(x, y, P.PURPLE_1)
        part(cv, oval(15.5, 15.5, 5, 5), P.PINK, None, P.PURPLE_1)
    return cv


def _json_line_per_entry(obj, key):
    """Pretty enough to read and diff: one sprite or glyph per line."""
    body = ",\n".join("    %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in obj[key].items())
    head = {k: v for k, v in obj.items() if k != key}
    lead = "".join("  %s: %s,\n" % (json.dumps(k), json.dumps(v)) for k, v in head.items())
    return "{\n%s  %s: {\n%s\n  }\n}\n" % (lead, json.dumps(key), body)


def _write(path, data, written):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)
    written.append(path)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "data"), help="the data folder to write into")
    ap.add_argument("--only", nargs="*", help="draw only these sprites (and skip font and tilesets)")
    args = ap.parse_args(argv)
    out = args.out
    written = []
    sprites = _sprites()
    if args.only:
        sprites = [s for s in sprites if s.name in args.only]
    manifest = {}
    for s in sprites:
        fs = s.frames()
        img = sheet(fs, s.columns)
        _write(os.path.join(out, "sprites", s.name + ".png"), img.png_bytes(), written)
        manifest[s.name] = {
            "image": s.name + ".png", "frame_width": fs[0].w, "frame_height": fs[0].h,
            "frames": len(fs), "columns": s.columns, "origin": s.origin, "bbox": s.bbox, "speed": s.speed,
        }
        print("%-30s %4dx%-4d x%-3d" % (s.name, fs[0].w, fs[0].h, len(fs)))
    if args.only:
        return 0
    _write(os.path.join(out, "sprites", "sprites.json"), _json_line_per_entry({"sprites": manifest}, "sprites"),
           written)

    # font
    img, table = font.build()
    _write(os.path.join(out, "fonts", "font1.png"), img.png_bytes(), written)
    _write(os.path.join(out, "fonts", "font1.json"), _json_line_per_entry(table, "glyphs"), written)

    # the icon, in the sizes a desktop's icon theme asks for
    for size, cv in icons.icons().items():
        _write(os.path.join(out, "icons", "%dx%d.png" % (size, size)), cv.png_bytes(), written)

    # terrain tileset: every frame of the four terrain kinds, in order, one row
    by_name = {s.name: s for s in sprites}
    tile_frames, tile_defs = [], []
    for name in ("spr_solidos", "spr_roca", "spr_jumpthru", "spr_enemigo_lava"):
        s = by_name[name]
        for k, f in enumerate(s.frames()):
            tile_defs.append({"id": len(tile_frames), "type": s.kind,
                              "properties": [{"name": "frame", "type": "int", "value": k}]})
            tile_frames.append(f)
    terrain = sheet(tile_frames, 0)
    _write(os.path.join(out, "tilesets", "terrain.png"), terrain.png_bytes(), written)
    tsj = {
        "columns": len(tile_frames), "image": "terrain.png", "imageheight": terrain.h, "imagewidth": terrain.w,
        "margin": 0, "name": "terrain", "spacing": 0, "tilecount": len(tile_frames), "tiledversion": "1.8.2",
        "tileheight": 32, "tilewidth": 32, "tiles": tile_defs, "type": "tileset", "version": "1.8",
    }
    # as Tiled writes it, so that opening and saving it in the editor changes nothing
    _write(os.path.join(out, "tilesets", "terrain.tsj"), tiled_json.dumps(tsj), written)
    worlds.write_tilesets(out, by_name, _write, written, sheet, tiled_json)

    # Editor pictures for the kinds that the game draws with no sprite. The object tileset
    # itself is made from the kind registry (zarvio_tiled; docs/levels.md).
    for what in ("init_level", "vk_back", "no_sprite"):
        _write(os.path.join(out, "tilesets", "icons", what + ".png"), _editor_icon(what).png_bytes(), written)
    editor_icons = {"timer_cohete": enemies.rocket_spawner_icon}
    editor_icons.update(markers.EDITOR_ICONS)
    for kind, build in editor_icons.items():
        _write(os.path.join(out, "tilesets", "icons", kind + ".png"), build().png_bytes(), written)
    total = sum(os.path.getsize(p) for p in written)
    print("%d files, %.1f KiB" % (len(written), total / 1024.0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
