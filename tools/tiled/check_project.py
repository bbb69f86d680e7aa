#!/usr/bin/env python3
"""Opens the Tiled project in Tiled itself and checks that the editor sees every kind the way the
generated files mean it: a map dressed with one tile object of every tile of the object tileset is
opened in the project, and for each object Tiled must give the kind as the tile's class, a
picture of the tile's size, and, as the object's properties, the placement values of that kind's
object type with their types and defaults.

    python3 tools/tiled/check_project.py

Tiled runs headless (Qt's offscreen platform) in a home of its own, on a copy of the project; an
extension script of this check reports what the editor sees. Exits 1 on any difference.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

REPORT = r"""
tiled.assetOpened.connect(function (map) {
  var layer = null;
  for (var i = 0; i < map.layerCount; ++i) if (map.layerAt(i).name === "dressing") layer = map.layerAt(i);
  for (var j = 0; layer && j < layer.objectCount; ++j) {
    var o = layer.objects[j];
    print("seen " + JSON.stringify({id: o.id, kind: o.tile ? o.tile.type : null,
                                    width: o.tile ? o.tile.width : 0, height: o.tile ? o.tile.height : 0,
                                    properties: o.resolvedProperties()}));
  }
  print("seen done");
});
"""


def dressed_map(tileset):
    """An empty level-sized map with one tile object of every tile of the object tileset."""
    objects = []
    for i, t in enumerate(tileset["tiles"]):
        objects.append({"gid": 1 + t["id"], "height": t["imageheight"], "id": i + 1, "name": "", "rotation": 0,
                        "type": "", "visible": True, "width": t["imagewidth"], "x": 32 * (i % 28),
                        "y": 64 + 32 * (i // 28)})
    return {"compressionlevel": -1, "height": 16, "infinite": False, "nextlayerid": 2,
            "nextobjectid": len(objects) + 1, "orientation": "orthogonal", "renderorder": "right-down",
            "tiledversion": "1.8.2", "tileheight": 32, "tilewidth": 32, "type": "map", "version": "1.8", "width": 29,
            "tilesets": [{"firstgid": 1, "source": "../tilesets/objects.tsj"}],
            "layers": [{"draworder": "topdown", "id": 1, "name": "dressing", "objects": objects, "opacity": 1,
                        "type": "objectgroup", "visible": True, "x": 0, "y": 0}]}


def main():
    tiled = shutil.which("tiled")
    if not tiled:
        print("check_project: Tiled is not installed (Debian package tiled)", file=sys.stderr)
        return 2
    with open(os.path.join(ROOT, "data", "tilesets", "objects.tsj"), encoding="utf-8") as f:
        tileset = json.load(f)
    with open(os.path.join(ROOT, "tools", "tiled", "objecttypes.json"), encoding="utf-8") as f:
        types = {t["name"]: t for t in json.load(f)}
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "zarvio")
        shutil.copytree(os.path.join(ROOT, "data", "tilesets"), os.path.join(copy, "data", "tilesets"))
        os.makedirs(os.path.join(copy, "data", "levels"))
        os.makedirs(os.path.join(copy, "tools", "tiled"))
        shutil.copy(os.path.join(ROOT, "zarvio.tiled-project"), copy)
        shutil.copy(os.path.join(ROOT, "tools", "tiled", "objecttypes.json"), os.path.join(copy, "tools", "tiled"))
        with open(os.path.join(copy, "data", "levels", "dressed.tmj"), "w", encoding="utf-8") as f:
            json.dump(dressed_map(tileset), f)
        # Tiled reopens its last session: the project and the map in it.
        session = os.path.join(copy, "zarvio.tiled-session")
        with open(session, "w", encoding="utf-8") as f:
            json.dump({"project": "zarvio.tiled-project", "openFiles": ["data/levels/dressed.tmj"],
                       "activeFile": "data/levels/dressed.tmj"}, f)
        home = os.path.join(tmp, "home")
        os.makedirs(os.path.join(home, ".config", "mapeditor.org"))
        os.makedirs(os.path.join(home, ".config", "tiled", "extensions"))
        os.chmod(home, 0o700)
        with open(os.path.join(home, ".config", "mapeditor.org", "tiled.conf"), "w") as f:
            # and asks the network for no news or updates
            f.write("[Install]\nCheckForUpdates=false\nDisplayNews=false\n[Project]\nLastSession=%s\n" % session)
        with open(os.path.join(home, ".config", "tiled", "extensions", "report.js"), "w") as f:
            f.write(REPORT)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=home)
        log = os.path.join(tmp, "tiled.log")
        with open(log, "w") as out:
            editor = subprocess.Popen([tiled], env=env, stdout=out, stderr=subprocess.STDOUT)
            seen = None
            try:
                deadline = time.time() + 60
                while time.time() < deadline and editor.poll() is None:
                    with open(log, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    if "seen done" in text:
                        seen = [json.loads(line.split("seen ", 1)[1]) for line in text.splitlines()
                                if "seen {" in line]
                        break
                    time.sleep(0.2)
            finally:
                editor.kill()
                editor.wait()
        if seen is None:
            with open(log, encoding="utf-8", errors="replace") as f:
                print("check_project: Tiled did not open the dressed map in the project:\n" + f.read())
            return 1

    faults = []
    by_id = {o["id"]: o for o in seen}
    for i, t in enumerate(tileset["tiles"]):
        kind = t["type"]
        o = by_id.get(i + 1)
        if o is None:
            faults.append("%s: Tiled shows no object for its tile" % kind)
            continue
        if o["kind"] != kind:
            faults.append("%s: Tiled takes its tile for %r" % (kind, o["kind"]))
        if (o["width"], o["height"]) != (t["imagewidth"], t["imageheight"]):
            faults.append("%s: Tiled shows a picture of %dx%d, not %dx%d" % (
                kind, o["width"], o["height"], t["imagewidth"], t["imageheight"]))
        if kind not in types:
            faults.append("%s: no object type" % kind)
            continue
        expected = {p["name"]: p["value"] for p in types[kind]["properties"]}
        if o["properties"] != expected:
            faults.append("%s: Tiled gives the properties %s, not %s" % (kind, o["properties"], expected))
    for f in faults:
        print(f)
    print("%d kinds in the project, %d faults" % (len(tileset["tiles"]), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
