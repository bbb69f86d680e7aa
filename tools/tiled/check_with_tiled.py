#!/usr/bin/env python3
"""Has Tiled itself write maps and tilesets again, and says which files it would change: a file
the tools wrote must come back from the editor byte for byte, so that a designer's save shows only
what the designer did.

    python3 tools/tiled/check_with_tiled.py [FILE ...]

With no files, every map and tileset the game ships: the level maps and room_mapa (written by
tools/levels), the other scenes (put in Tiled's form by tools/tiled/to_tile_objects.py), the
terrain tileset (tools/art) and the object tileset (zarvio_tiled).

Tiled runs headless (Qt's offscreen platform), on a copy of the folder, with a home of its own so
that it neither reads nor changes the user's settings. Exits 1 when any file would change.
"""

import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def shipped():
    data = os.path.join(ROOT, "data")
    out = []
    for folder, ext in (("levels", ".tmj"), ("scenes", ".tmj"), ("tilesets", ".tsj")):
        d = os.path.join(data, folder)
        out += [os.path.join(d, f) for f in sorted(os.listdir(d)) if f.endswith(ext)]
    return out


def rewrite(tiled, copy, rel, kind, env):
    """The file as Tiled writes it, written beside the original so relative paths stay as they are."""
    src = os.path.join(copy, rel)
    out = src + ".tiled"
    r = subprocess.run([tiled, "--export-" + kind, "json", src, out], env=env, capture_output=True, text=True)
    if r.returncode != 0 or not os.path.exists(out):
        return rel, "Tiled cannot read it: " + (r.stdout + r.stderr).strip()
    with open(src, "rb") as a, open(out, "rb") as b:
        mine, theirs = a.read(), b.read()
    if mine == theirs:
        return rel, None
    at = next((i for i in range(min(len(mine), len(theirs))) if mine[i] != theirs[i]), min(len(mine), len(theirs)))
    line = mine[:at].count(b"\n") + 1
    return rel, "Tiled writes it otherwise from line %d: %r instead of %r" % (
        line, theirs[max(0, at - 30):at + 30].decode("utf-8", "replace"), mine[max(0, at - 30):at + 30].decode("utf-8", "replace"))


def main(argv):
    files = [os.path.abspath(f) for f in argv[1:]] or shipped()
    tiled = shutil.which("tiled")
    if not tiled:
        print("check_with_tiled: Tiled is not installed (Debian package tiled)", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        # The files' common folder is copied whole, so that the tilesets they name are there.
        top = os.path.commonpath([os.path.dirname(os.path.dirname(f)) for f in files])
        copy = os.path.join(tmp, "copy")
        # (What maps and tilesets never name is left out.)
        def unused(folder, names):
            return {"sprites", "sounds", "fonts"} & set(names) if os.path.samefile(folder, top) else set()
        shutil.copytree(top, copy, ignore=unused)
        home = os.path.join(tmp, "home")
        os.makedirs(home)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=home)
        jobs = [(os.path.relpath(f, top), "tileset" if f.endswith(".tsj") else "map") for f in files]
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            results = list(pool.map(lambda j: rewrite(tiled, copy, j[0], j[1], env), jobs))
    bad = [(rel, why) for rel, why in results if why]
    for rel, why in bad:
        print("%s: %s" % (rel, why))
    print("%d files, %d that Tiled would change" % (len(files), len(bad)))
    if bad:
        print("A level map is written again by python3 tools/levels/make_levels.py, the object tileset by\n"
              "cmake --build --preset release --target tiled_files, the terrain tileset by tools/art/make_art.py;\n"
              "any other map is put in Tiled's form by python3 tools/tiled/to_tile_objects.py MAP.")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
