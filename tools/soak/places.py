"""Where the interface is on each screen, as the soak clicks it: read from the
JSON that soak_places prints (built beside the program; it comes from the
scenario tests' places, tests/scenario/screen_places.h, so the two cannot
disagree on where a box is).

A screen's regions keep their order (the generator's weighted pick depends
on it) as tuples (weight, name, x1, y1, x2, y2, hot points); its named
points are lists of (x, y).
"""
import json
import os
import subprocess

PROGRAM = "soak_places"
ADAPTERS = ("vga", "ega")
# What the generator asks for by name: regions its macros click in, points
# they click at (how many each needs at least).
REGIONS_NEEDED = ("list", "options", "canvas", "critical box")
POINTS_NEEDED = {"file": 1, "edit": 1, "options": 1, "file rows": 5, "clear": 1, "sliders": 1, "away": 1}


class PlacesError(Exception):
    pass


class Screen:
    def __init__(self, adapter, fh, max_y, regions, points):
        self.adapter = adapter
        self.fh = fh
        self.max_y = max_y
        self.regions = regions
        self.points = points


def beside(program):
    """The places program built beside `program`."""
    return os.path.join(os.path.dirname(os.path.abspath(program)), PROGRAM)


def read(source):
    """adapter -> Screen, from a JSON file or the program that prints it."""
    if not os.path.exists(source):
        raise PlacesError("%s: not there (it is built with the program: cmake --build ... --target %s)" %
                          (source, PROGRAM))
    if source.endswith(".json"):
        with open(source, encoding="utf-8") as f:
            text = f.read()
    else:
        done = subprocess.run([source], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if done.returncode != 0:
            raise PlacesError("%s: ended with %d: %s" % (source, done.returncode, done.stderr.decode(errors="replace")))
        text = done.stdout.decode()
    return parse(text, source)


def _point(value, where):
    if not (isinstance(value, list) and len(value) == 2 and all(isinstance(v, int) for v in value)):
        raise PlacesError("%s: not a point [x, y]: %r" % (where, value))
    return tuple(value)


def parse(text, source="places"):
    try:
        data = json.loads(text)
    except ValueError as e:
        raise PlacesError("%s: no JSON: %s" % (source, e))
    screens = {}
    for adapter in ADAPTERS:
        where = "%s: %s" % (source, adapter)
        d = data.get(adapter) if isinstance(data, dict) else None
        if not isinstance(d, dict):
            raise PlacesError(where + ": missing")
        fh, max_y = d.get("fh"), d.get("max_y")
        if not isinstance(fh, int) or not isinstance(max_y, int):
            raise PlacesError(where + ": no font height or last row")
        regions = []
        for r in d.get("regions", []):
            name = r.get("name")
            rect, weight = r.get("rect"), r.get("weight")
            at = "%s: region %r" % (where, name)
            if not isinstance(name, str) or not isinstance(weight, int) or weight <= 0:
                raise PlacesError(at + ": no name or weight")
            if not (isinstance(rect, list) and len(rect) == 4 and all(isinstance(v, int) for v in rect)
                    and rect[0] <= rect[2] and rect[1] <= rect[3]):
                raise PlacesError(at + ": not a rectangle [x1, y1, x2, y2]: %r" % (rect,))
            hot = [_point(p, at) for p in r.get("hot", [])]
            regions.append((weight, name, rect[0], rect[1], rect[2], rect[3], hot))
        names = [r[1] for r in regions]
        missing = [n for n in REGIONS_NEEDED if n not in names]
        if missing or len(set(names)) != len(names):
            raise PlacesError(where + ": regions missing or twice: " + ", ".join(missing or names))
        points = {}
        for name, count in POINTS_NEEDED.items():
            given = d.get("points", {}).get(name)
            if not isinstance(given, list) or len(given) < count:
                raise PlacesError("%s: point %r: %d needed" % (where, name, count))
            points[name] = [_point(p, "%s: point %r" % (where, name)) for p in given]
        screens[adapter] = Screen(adapter, fh, max_y, regions, points)
    return screens
