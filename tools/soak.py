#!/usr/bin/env python3
"""Random-input soak of the program under the script host.

Each script is seeded random input, weighted towards where the interface is
(menu bar, pull-downs, boxes, the file list, the canvas, the sliders), on a
fresh copy of the tree of tests/soak/tree.txt: drive C: (the start folder),
drive D:, and a folder outside every drive that links of C: lead to. Scripts
rotate through both screens, the mouse on and off, small memory sizes (the
low-memory questions) and the default. Every script starts with `end 4` (the
script host's exit code when the script runs out) and ends with the
program's own way out: the boxes closed with Esc, then File, Exit, Ok. A
program that ends earlier (a random File, Exit, Ok) is started again on the
same tree with the rest of the script, from its last progress mark. After
each start:

  - the exit code is the one the start chose (0 when the program ended
    itself; 1 for Esc at the missing-mouse question; 3 only when start-up
    itself has too little memory); 4, the script ran out while the program
    still ran (a box stuck open, an ending that did not end), is a fault;
  - no sanitizer report and no path-guard report is on standard error;
  - the start ended inside its time bound;
  - nothing changed in the tree but documents in the drives, each judged by
    what a save can write: a whole icon document (two header bytes and the
    rows they promise) whose bytes after the rows are those of a document
    that was there before the start with the same header (the one the run
    loaded, edited or cleared: Clear keeps them), or none (a new document).
    Entries keep their type (file, folder, link and its target) and mode;
    read-only files, folders, links, the outside folder and removed entries
    are always faults, and no save's hidden temporary file (a name starting
    ".pixwright-save-") may stay.

The program is pixwright_guarded of the checked build: the path guard ends
it at any path outside its drives, and it serves starts by forking a fresh
copy of itself, so a start costs no loading of the sanitizer's runtime.

A failing seed is reduced (delta debugging over the script's lines) to a
short script, written to tests/soak/cases/, where test_soak replays it.

  soak.py run --program build-check/pixwright_guarded --events 10000000
  soak.py run --program ... --seconds 60          (the CI slice)
  soak.py replay --program ... tests/soak/cases/x.txt

Only the Python standard library is used.
"""
import argparse
import hashlib
import os
import random
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
TREE = os.path.join(SOURCE, "tests", "soak", "tree.txt")
CASES = os.path.join(SOURCE, "tests", "soak", "cases")

SANITIZER_EXIT = 86
REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                "==PATH GUARD==", "AddressSanitizer:DEADLYSIGNAL", "UndefinedBehaviorSanitizer")
RAN_OUT = 4               # the script host's code when the script ran out (`end 4`)
SAVE_TEMP_PREFIX = ".pixwright-save-"
FILE_BUFF_SIZE = 3584     # the most of a document a save writes
MARK_EVERY = 50           # events between two progress marks
# A mark is a shot into a folder that does not exist: the host says so on
# standard error (without writing a picture), which tells how far a run got.
MARK_LINE = re.compile(r"shot \S*/m(\d+)\.png")
START_SECONDS = 10.0      # time bound: start-up
EVENTS_PER_SECOND_FLOOR = 400.0  # time bound: the slowest rate a sound run may have

# ---- The drive tree -------------------------------------------------------------


def read_tree(path=TREE):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            rows.append((fields[0], fields[1], fields[2] if len(fields) > 2 else ""))
    return rows


def fill_bytes(size):
    return bytes((37 * i + 11) & 0xFF for i in range(size))


def make_tree(root, rows=None):
    """The tree below `root`, the start folder (drive C:); paths starting
    with ../ land beside it (../d is drive D:, ../out the outside folder)."""
    for kind, path, arg in rows or read_tree():
        full = os.path.normpath(os.path.join(root, path))
        if kind == "dir":
            os.makedirs(full, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if kind == "link":
            os.symlink(arg, full)
            continue
        if kind in ("copy", "ro"):
            with open(os.path.join(SOURCE, arg), "rb") as f:
                data = f.read()
        elif kind in ("hex", "rohex"):
            data = bytes.fromhex(arg)
        elif kind == "fill":
            data = fill_bytes(int(arg))
        else:
            raise ValueError("tree: unknown kind " + kind)
        with open(full, "wb") as f:
            f.write(data)
        if kind in ("ro", "rohex"):
            os.chmod(full, 0o444)


def snapshot(root, skip=()):
    """path -> (kind, mode, content) for everything below root but the
    top-level names in `skip`: a file's bytes, a link's target text."""
    out = {}
    for dirpath, dirnames, filenames in os.walk(root):
        if dirpath == root:
            dirnames[:] = [d for d in dirnames if d not in skip]
            filenames = [f for f in filenames if f not in skip]
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root)
            st = os.lstat(full)
            if stat.S_ISLNK(st.st_mode):
                out[rel] = ("link", 0, os.readlink(full))
            elif stat.S_ISDIR(st.st_mode):
                out[rel] = ("dir", stat.S_IMODE(st.st_mode), b"")
            elif stat.S_ISREG(st.st_mode):
                with open(full, "rb") as f:
                    out[rel] = ("file", stat.S_IMODE(st.st_mode), f.read())
            else:
                out[rel] = ("other", stat.S_IMODE(st.st_mode), b"")
    return out


def unlock(root):
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            if not os.path.islink(full):
                try:
                    os.chmod(full, 0o755)
                except OSError:
                    pass


def document_rows_end(data):
    """Where a whole document's rows end, or None when it is no whole one."""
    if len(data) < 2:
        return None
    end = 2 + data[0] * data[1]
    return end if end <= len(data) else None


def saved_from(data, sources):
    """True when a save can have written `data`: a whole document whose bytes
    after the rows are none (a new document) or those of a document that was
    there before with the same header (loaded, rows edited or cleared, saved;
    Clear keeps them; a save writes at most FILE_BUFF_SIZE bytes)."""
    end = document_rows_end(data)
    if end is None or len(data) > FILE_BUFF_SIZE:
        return False
    tail = data[end:]
    if not tail:
        return True
    for source in sources:
        if source[:2] == data[:2] and source[end:FILE_BUFF_SIZE] == tail:
            return True
    return False


def in_drive(rel, drives):
    return any(rel == d or rel.startswith(d + os.sep) for d in drives)


def tree_changes(before, after, drives):
    """What changed that no save of the run explains. `drives` are the
    top-level folders of the tree that are drives; everything else (the
    outside folder) may not change at all."""
    problems = []
    sources = [content for rel, (kind, mode, content) in before.items() if kind == "file" and in_drive(rel, drives)]

    def savable(rel, now):
        name = os.path.basename(rel)
        return (now[0] == "file" and in_drive(rel, drives) and not name.startswith(SAVE_TEMP_PREFIX)
                and saved_from(now[2], sources))

    for rel, was in sorted(before.items()):
        now = after.get(rel)
        if now is None:
            problems.append("removed: " + rel)
        elif now[0] != was[0]:
            problems.append("changed from %s to %s: %s" % (was[0], now[0], rel))
        elif now != was:
            writable_file = was[0] == "file" and was[1] & 0o200 and now[1] == was[1]
            if not (writable_file and savable(rel, now)):
                problems.append("changed: " + rel)
    for rel, now in sorted(after.items()):
        if rel not in before and not savable(rel, now):
            problems.append("appeared: " + rel)
    return problems


# ---- The layout ---------------------------------------------------------------


class Screen:
    def __init__(self, adapter):
        self.adapter = adapter
        self.fh = 16 if adapter == "vga" else 14
        self.max_y = 479 if adapter == "vga" else 349

    def regions(self):
        """(weight, name, x1, y1, x2, y2, hot points)"""
        h, my = self.fh, self.max_y
        mid = my // 2
        # The File pull-down's entries but Exit: a run ends through Exit only
        # when it chose to (its ending, or the question answered Cancel).
        entry = [(50, h + 12 + i * (h + 5) + h // 2) for i in range(4)]
        load_lines = [(260, 10 * h + 3 + k * (h + 1) + h // 2) for k in range(7)]
        y_w = 7 * h + 2 * (h // 4) + 5 * (h + 3) // 2 + 3 * h // 2
        y_h = 7 * h + 4 * (h + 3) + 3 * h // 2 + 2 * (h // 4) + 3 * h // 2
        sliders = [(x, y + 6) for y in (y_w, y_h) for x in (180, 190, 230, 268, 320, 350, 356)]
        return [
            (14, "menu bar", 0, 0, 639, h + 8, [(20, 10), (80, 10), (150, 10)]),
            (12, "pull-down", 1, h + 10, 110, h + 11 + 4 * (h + 5), entry + [(80, h + 12 + h // 2)]),
            (10, "load box", 170, 5 * h, 442, 19 * h + 1,
             [(260, 7 * h + h // 2), (380, 14 * h - h // 4 + h // 2), (380, 16 * h + 6)] + load_lines),
            (8, "list", 218, 10 * h + 3, 360, 10 * h + 3 + 7 * (h + 3), load_lines),
            (7, "save box", 170, 7 * h, 466, 14 * h,
             [(260, 9 * h + h // 2), (210, 13 * h - 3 - 3 * h // 4 + 8), (420, 13 * h - 3 - 3 * h // 4 + 8)]),
            (8, "new dialog", 130, 7 * h, 480, 21 * h,
             sliders + [(170, 21 * h - 3 * (h + 3) // 2 + 8), (430, 21 * h - 3 * (h + 3) // 2 + 8)]),
            (7, "options", 100, 7 * h, 530, 19 * h,
             [(160, 7 * h + 6 * h // 4 + 6)] +
             [(150, 7 * h + 15 * h // 4 + h + 3 + i * (h + 3) + 6) for i in range(3)] +
             [(360, 7 * h + 11 * h // 4 + i * (h + 3) + 6) for i in range(4)] +
             [(140, 19 * h - h), (480, 19 * h - h)]),
            (7, "message box", 150, mid - 4 * h, 490, mid + 4 * h,
             [(250, mid + 2 * h), (380, mid + 2 * h), (320, mid)]),
            (4, "critical box", 13 * h, mid - 4 * h, 13 * h + 256, mid + 4 * h,
             [(13 * h + 40, mid + 4 * h - (h + 3) - (h + 3) // 2 + 6),
              (13 * h + 210, mid + 4 * h - (h + 3) - (h + 3) // 2 + 6)]),
            (12, "canvas", 47, 3 * h - 3, 453, my - 5 * h + 53, []),
            (3, "info panel", 470, 3 * h, 620, 11 * h, []),
            (6, "anywhere", 0, 0, 639, my, [(0, 0), (639, my), (639, 0), (0, my)]),
            (1, "off the screen", -40, -40, 700, my + 40, [(-1, -1), (640, my + 1), (-32768, 32767)]),
        ]


# ---- Keys and text --------------------------------------------------------------


def key_table():
    """Every named key of the script host's table, read from its source."""
    names = []
    try:
        with open(os.path.join(SOURCE, "host", "script.cpp"), encoding="utf-8") as f:
            text = f.read()
        block = text[text.index("NAMED_KEYS[]"):]
        block = block[:block.index("};")]
        names = re.findall(r'\{"([^"]+)",\s*0x[0-9A-Fa-f]+\}', block)
    except (OSError, ValueError):
        pass
    if not names:
        names = ["Enter", "KpEnter", "Esc", "Tab", "S-Tab", "Space", "Backspace", "Delete", "Left", "Right",
                 "Up", "Down", "Home", "End", "PgUp", "PgDn", "KpLeft", "KpRight", "KpUp", "KpDown",
                 "KpHome", "KpEnd"] + ["F%d" % i for i in range(1, 13)]
    singles = [chr(c) for c in range(33, 127) if chr(c) != "#"]
    cyrillic = [chr(c) for c in range(0x410, 0x450)] + ["ё", "Ё"]
    ctrl = ["C-" + chr(c) for c in range(ord("a"), ord("z") + 1)]
    alt = ["A-" + chr(c) for c in range(ord("a"), ord("z") + 1)] + ["A-%d" % d for d in range(10)]
    return names, singles + cyrillic, ctrl + alt


ASCII_WORDS = ["smile", "house.ico", "disk", "sub", "..", "sub\\nested.ico", "a:", "a:\\x.ico", "c:\\",
               "*.ico", "*.*", "?ouse.ico", "con", "nul.ico", "prn", "locked.ico", "new", "x", "LONGFI~1.ICO",
               "c:\\sub\\deeper", "\\", "toolongname12345.icon", "a.b.c", "d:x.ico", "z:\\", "saved",
               "sub\\readonly.ico", "big.ico", "empty.ico", "one", "zero.ico", "short.ico", "inlink.ico",
               "inlink", "outlink", "secret.ico", "outlink\\secret.ico", "sub\\up\\secret.ico", "d:",
               "d:\\dee.ico", "d:\\dsub", "d:\\dsub\\tiny.ico"]
CYRILLIC_WORDS = ["значок", "Папка", "новый", "файл.ico", "Ёлка", "щука", "ЖУК", "длинноеимя.ico"]


def random_text(rng):
    r = rng.random()
    if r < 0.45:
        return rng.choice(ASCII_WORDS)
    if r < 0.7:
        return rng.choice(CYRILLIC_WORDS)
    pool = "abcdefghijklmnopqrstuvwxyz0123456789._-~!$%&()@^{}'`абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
    n = rng.choice([1, 2, 3, 8, 12, 30, 60])
    return "".join(rng.choice(pool) for _ in range(n)).strip() or "q"


# ---- The generator -----------------------------------------------------------------


class Script:
    def __init__(self):
        self.lines = []
        self.counts = []  # events of each line
        self.events = 0   # mouse reports and keystrokes the host hands over
        self.ticks = 0
        self.typed = set()
        self.since_mark = 0
        self.marks = 0
        self.mark_dir = None

    def add(self, line, events=0, ticks=0):
        self.lines.append(line)
        self.counts.append(events)
        self.events += events
        self.ticks += ticks
        self.since_mark += events
        if self.mark_dir and self.since_mark >= MARK_EVERY:
            self.lines.append("shot %s/m%05d.png" % (self.mark_dir, self.marks))
            self.counts.append(0)
            self.marks += 1
            self.since_mark = 0


class Generator:
    def __init__(self, seed, screen, mouse):
        self.rng = random.Random(seed)
        self.screen = screen
        self.mouse = mouse
        self.regions = screen.regions()
        self.named, self.chars, self.combos = key_table()
        self.held = None

    def point(self, region=None):
        rng = self.rng
        if region is None:
            weights = [r[0] for r in self.regions]
            region = rng.choices(self.regions, weights)[0]
        _, _, x1, y1, x2, y2, hot = region
        if hot and rng.random() < 0.55:
            x, y = rng.choice(hot)
            x, y = x + rng.randint(-2, 2), y + rng.randint(-2, 2)
        else:
            x, y = rng.randint(x1, x2), rng.randint(y1, y2)
        return max(-32768, min(32767, x)), max(-32768, min(32767, y))

    def region(self, name):
        return next(r for r in self.regions if r[1] == name)

    # Single events.
    def click(self, s, p=None, right=False):
        x, y = p or self.point()
        s.add("%s %d %d" % ("rclick" if right else "click", x, y), 3)

    def key(self, s, names):
        if not names:
            return
        s.add("key " + " ".join(names), len(names))

    def typing(self, s, text=None):
        text = text or random_text(self.rng)
        s.typed.add(text.lower())
        s.add("type " + text, len(text))

    def wait(self, s):
        n = self.rng.choice([1, 1, 2, 3, 5]) if self.rng.random() < 0.8 else self.rng.choice([9, 18, 40, 120, 400])
        s.add("wait %d" % n, 0, n)

    def random_key(self, s):
        rng = self.rng
        r = rng.random()
        pool = self.named if r < 0.55 else self.chars if r < 0.85 else self.combos
        self.key(s, [rng.choice(pool) for _ in range(rng.choice([1, 1, 1, 2, 3]))])

    def hold(self, s):
        """A press held across moves, released somewhere (maybe elsewhere)."""
        rng = self.rng
        button = "left" if rng.random() < 0.75 else "right"
        x, y = self.point()
        s.add("move %d %d" % (x, y), 1)
        s.add("press " + button, 1)
        for _ in range(rng.choice([1, 2, 4, 8, 20])):
            if rng.random() < 0.7:
                x = max(-5, min(645, x + rng.randint(-30, 30)))
                y = max(-5, min(self.screen.max_y + 5, y + rng.randint(-20, 20)))
            else:
                x, y = self.point()
            s.add("move %d %d" % (x, y), 1)
            if rng.random() < 0.15:
                self.wait(s)
            if rng.random() < 0.05:
                self.random_key(s)
        s.add("release " + button, 1)

    def drag(self, s):
        (x1, y1), (x2, y2) = self.point(), self.point()
        n = (max(abs(x2 - x1), abs(y2 - y1)) + 3) // 4
        s.add("drag %d %d %d %d" % (x1, y1, x2, y2), 3 + n)

    # Ways through the menus.
    def open_file(self, s):
        if self.mouse and self.rng.random() < 0.7:
            self.click(s, (20, 10))
        else:
            self.key(s, ["Esc", "Esc", "Esc", "Home", "Enter"])

    def file_entry(self, s, i):
        self.open_file(s)
        h = self.screen.fh
        if self.mouse and self.rng.random() < 0.7:
            self.click(s, (50, h + 12 + i * (h + 5) + h // 2))
        else:
            self.key(s, ["Down"] * i + ["Enter"])

    def macro(self, s):
        rng = self.rng
        h = self.screen.fh
        kind = rng.choice(["load", "load", "save", "save", "new", "new", "options", "about", "exit no",
                           "edit", "canvas", "diskette"])
        if kind == "load":
            self.file_entry(s, 0)
            for _ in range(rng.randint(1, 8)):
                r = rng.random()
                if r < 0.35 and self.mouse:
                    p = self.point(self.region("list"))
                    self.click(s, p)
                    if rng.random() < 0.5:
                        self.click(s, p)  # a double click
                elif r < 0.55:
                    self.typing(s)
                    self.key(s, ["Enter"])
                elif r < 0.8:
                    self.key(s, [rng.choice(["Down", "Up", "PgDn", "PgUp", "Home", "End", "Tab", "S-Tab",
                                             "Enter", "Space"]) for _ in range(rng.randint(1, 4))])
                else:
                    self.wait(s)
        elif kind == "save":
            self.file_entry(s, 2)
            if rng.random() < 0.5:
                self.key(s, ["End"] + ["Backspace"] * rng.randint(0, 12))
            self.typing(s)
            self.key(s, ["Enter"])
            self.wait(s)
            if rng.random() < 0.5:
                self.key(s, ["Enter"])
        elif kind == "new":
            self.file_entry(s, 1)
            if self.mouse:
                for _ in range(rng.randint(0, 3)):
                    (x1, y1), x2 = rng.choice(self.region("new dialog")[6][:14]), rng.randint(150, 380)
                    n = (abs(x2 - x1) + 3) // 4
                    s.add("drag %d %d %d %d" % (x1, y1, x2, y1), 3 + n)
            else:
                self.key(s, [rng.choice(["Tab", "Right", "Left", "PgUp", "PgDn", "End"]) for _ in range(6)])
            self.key(s, ["S-Tab"] * rng.randint(0, 3))
            self.typing(s)
            self.key(s, ["Enter"])
            self.wait(s)
        elif kind == "options":
            if self.mouse:
                self.click(s, (150, 10))
                for _ in range(rng.randint(1, 5)):
                    self.click(s, self.point(self.region("options")))
            else:
                self.key(s, ["Esc", "Esc", "End", "Enter", "Tab", "Space", "Tab", "Down", "Tab", "Up"])
            self.key(s, [rng.choice(["Enter", "Esc", "Tab"])])
        elif kind == "about":
            self.file_entry(s, 3)
            self.key(s, ["Enter"])
        elif kind == "exit no":
            self.file_entry(s, 4)
            self.key(s, rng.choice([["Tab", "Enter"], ["Esc"], ["Right", "Enter"]]))
        elif kind == "edit":
            if self.mouse:
                self.click(s, (80, 10))
                self.click(s, (80, h + 12 + h // 2))
            else:
                self.key(s, ["Esc", "Esc", "Home", "Right", "Enter", "Enter"])
        elif kind == "canvas":
            for _ in range(rng.randint(1, 4)):
                if self.mouse:
                    self.hold(s) if rng.random() < 0.6 else self.click(s, self.point(self.region("canvas")),
                                                                      right=rng.random() < 0.4)
        elif kind == "diskette":
            self.file_entry(s, 0)
            self.typing(s, rng.choice(["a:", "a:\\*.ico", "b:", "a:x.ico"]))
            self.key(s, ["Enter"])
            for _ in range(rng.randint(1, 3)):
                if self.mouse and rng.random() < 0.5:
                    self.click(s, self.point(self.region("critical box")))
                else:
                    self.key(s, [rng.choice(["Enter", "Tab", "Esc", "Left"])])

    def script(self, events, mark_dir=None, ending=None):
        rng = self.rng
        s = Script()
        s.mark_dir = mark_dir
        s.add("# soak run: %s, mouse %s" % (self.screen.adapter, "on" if self.mouse else "off"))
        expect = 0
        if not self.mouse:
            # The missing-mouse question takes the first key: Esc ends the run.
            if ending == "esc":
                self.key(s, ["Esc"])
                return s, 1
            self.key(s, [rng.choice(["Space", "Enter", "a", "F1", "Tab"])])
        s.add("wait 1", 0, 1)
        while s.events < events:
            r = rng.random()
            if r < 0.30:
                self.macro(s)
            elif r < 0.45 and self.mouse:
                self.click(s, right=rng.random() < 0.15)
            elif r < 0.52 and self.mouse:
                s.add("move %d %d" % self.point(), 1)
            elif r < 0.60 and self.mouse:
                self.hold(s)
            elif r < 0.64 and self.mouse:
                self.drag(s)
            elif r < 0.84:
                self.random_key(s)
            elif r < 0.90:
                self.typing(s)
            else:
                self.wait(s)
        # The program's own way out (ENDING). The last mark comes before it,
        # and the ending has none: a program that ends inside the ending has
        # handed over the whole script.
        if s.mark_dir and s.since_mark:
            s.since_mark = MARK_EVERY
        s.add("# the ending: File, Exit, Ok")
        # The pointer away from the menus first: a menu's highlight follows it.
        ending = (["move 639 %d" % self.screen.max_y] if self.mouse else []) + ENDING
        for line in ending:
            s.lines.append(line)
            s.counts.append(len(line.split()) - 1 if line.startswith("key ") else 0)
            s.events += s.counts[-1]
        return s, expect


# ---- One start -----------------------------------------------------------------

# The program's own way out, as a user takes it: the boxes closed (Esc; Tab,
# Enter answers a question or the critical-error box with Cancel and closes a
# message, which takes no Esc), then File, Exit, Ok; a little time between
# the keys, as a hand gives, and for the program to end. Twice: a box the
# first round's keys opened on the way (the load box with a name that asks
# for a diskette) is closed by the second.
ENDING_ROUND = ["Esc Esc Esc Esc Esc Esc", "Tab", "Enter", "Esc Esc Esc Esc Esc Esc", "Home", "Enter", "End", "Enter",
                "Enter"]
ENDING = [line for key in ENDING_ROUND * 2 for line in ("key " + key, "wait 2")] + ["wait 20"]
DRIVES = ("c", "d")      # the tree's drives: C: (the start folder) and D:
HOST_DIR = "host"        # beside them: the script and what the program printed
MARK_DIR = "c/.no-marks"  # shots land nowhere: a folder of C: that never exists


class Outcome:
    def __init__(self):
        self.code = None
        self.seconds = 0.0
        self.stderr = ""
        self.stdout = ""
        self.problems = []
        self.marks = 0

    def signature(self):
        """What kind of failure this is, to keep while reducing."""
        for p in self.problems:
            if p.startswith("sanitizer"):
                m = re.search(r"(AddressSanitizer|LeakSanitizer|runtime error|PATH GUARD)[^\n]{0,60}", self.stderr)
                return "sanitizer:" + (m.group(0).split(" on ")[0] if m else "?")
        return self.problems[0].split(":")[0] if self.problems else None


def config_for(seed):
    """The run's settings, from its seed alone (so that one seed runs again
    alike): the screens alternate, one run in four has no mouse, one in three
    a small memory (26..34 KiB, where the boxes ask whether to exit: such a
    run ends early so often, answered at random, that it takes a start for
    every few dozen events)."""
    rng = random.Random(seed * 7919 + 17)
    adapter = ("vga", "ega")[seed % 2]
    mouse = (seed // 2) % 4 != 3
    memory = None if (seed // 2) % 3 != 1 else str(rng.randint(26, 34))
    return adapter, mouse, memory


class Starter:
    """Starts the program: through the guarded program's start server (one
    fork a start) when the program is pixwright_guarded, else as a process
    of its own each time."""

    def __init__(self, program, san_env):
        self.program = os.path.abspath(program)
        self.san_env = san_env
        self.server = None
        if os.path.basename(program).startswith("pixwright_guarded"):
            env = {k: v for k, v in os.environ.items() if not k.startswith("PIXWRIGHT_")}
            env.update(san_env)
            env["PIXWRIGHT_SOAK_SERVER"] = "1"
            self.server = subprocess.Popen([self.program], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                           cwd="/")

    def start(self, folder, settings, seconds):
        """(exit code or None, stdout, stderr, timed out)."""
        out_file = os.path.join(os.path.dirname(folder), HOST_DIR, "out.txt")
        err_file = os.path.join(os.path.dirname(folder), HOST_DIR, "err.txt")
        if self.server:
            fields = [folder, out_file, err_file, "%.1f" % seconds] + ["%s=%s" % kv for kv in settings.items()]
            self.server.stdin.write(("\t".join(fields) + "\n").encode())
            self.server.stdin.flush()
            answer = self.server.stdout.readline().decode().split()
            if not answer:
                raise RuntimeError("the start server ended")
            code = int(answer[1]) if answer[0] == "exit" else -int(answer[1]) if answer[0] == "signal" else None
            timed_out = answer[0] == "timeout"
        else:
            env = {k: v for k, v in os.environ.items() if not k.startswith("PIXWRIGHT_")}
            env.update(self.san_env)
            env.update(settings)
            timed_out = False
            with open(out_file, "wb") as out, open(err_file, "wb") as err:
                try:
                    code = subprocess.run([self.program], cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                          stderr=err, timeout=seconds).returncode
                except subprocess.TimeoutExpired:
                    code, timed_out = None, True
        with open(out_file, "rb") as f:
            stdout = f.read().decode("utf-8", "replace")
        with open(err_file, "rb") as f:
            stderr = f.read().decode("utf-8", "replace")
        return code, stdout, stderr, timed_out

    def close(self):
        if self.server:
            self.server.stdin.close()
            self.server.wait()


def new_tree():
    work = tempfile.mkdtemp(prefix="pixwright-soak-")
    os.makedirs(os.path.join(work, "c"))
    os.makedirs(os.path.join(work, HOST_DIR))
    make_tree(os.path.join(work, "c"))
    return work


def remove_tree(work):
    unlock(work)
    shutil.rmtree(work, ignore_errors=True)


def run_start(starter, work, lines, adapter, mouse, memory, events):
    """One start of the program on the tree of `work` with the script
    `lines` (the `end 4` line first); the oracle's findings in .problems."""
    out = Outcome()
    drive = os.path.join(work, "c")
    before = snapshot(work, skip=(HOST_DIR,))
    script = os.path.join(work, HOST_DIR, "script.txt")
    marks = os.path.join(work, MARK_DIR)
    with open(script, "w", encoding="utf-8") as f:
        f.write("end %d\n" % RAN_OUT)
        f.write("\n".join(l.replace("@MARKS@", marks) for l in lines) + "\n")
    settings = {"PIXWRIGHT_SCRIPT": script, "PIXWRIGHT_ADAPTER": adapter, "PIXWRIGHT_MOUSE": "1" if mouse else "0",
                "PIXWRIGHT_DRIVE_D": os.path.join(work, "d")}
    if memory:
        settings["PIXWRIGHT_MEMORY"] = memory
    bound = START_SECONDS + events / EVENTS_PER_SECOND_FLOOR
    start = time.monotonic()
    out.code, out.stdout, out.stderr, timed_out = starter.start(drive, settings, bound)
    out.seconds = time.monotonic() - start
    if timed_out:
        out.problems.append("hang: no end within %.0f s" % bound)
    out.marks = len(MARK_LINE.findall(out.stderr))
    if any(m in out.stderr for m in REPORT_MARKS) or out.code == SANITIZER_EXIT:
        out.problems.append("sanitizer report")
    for change in tree_changes(before, snapshot(work, skip=(HOST_DIR,)), DRIVES):
        out.problems.append("file " + change)
    return out


def judge(out, expect, memory):
    if out.code is None or "sanitizer report" in out.problems:
        return
    if out.code == expect:
        return
    # Start-up itself may have too little memory: a fatal end with its message.
    if out.code == 3 and memory and "memory error" in out.stdout.lower():
        return
    if out.code == RAN_OUT:
        out.problems.append("ran out: the script ended while the program still ran")
    elif out.code < 0:
        out.problems.append("signal: %d" % -out.code)
    else:
        out.problems.append("exit: code %d, expected %d" % (out.code, expect))


# ---- Reduction --------------------------------------------------------------------


def reduce(starter, lines, adapter, mouse, memory, expect, signature, marks, budget):
    """The shortest script (lines) that still fails with the same signature.
    The ending (the program's own way out) always stays."""
    body = [l for l in lines if not l.startswith("shot ")]
    ending = []
    starts = [i for i, l in enumerate(body) if l.startswith("# the ending")]
    if starts:
        ending = body[starts[-1]:]
        body = body[:starts[-1]]
    tries = [0]

    def fails(candidate):
        if tries[0] >= budget:
            return False
        tries[0] += 1
        work = new_tree()
        try:
            out = run_start(starter, work, candidate + ending, adapter, mouse, memory, 3 * len(candidate) + 30)
        finally:
            remove_tree(work)
        judge(out, expect, memory)
        return out.signature() == signature

    # The failure came before the first mark that was not written: cut there.
    if marks is not None:
        seen = 0
        for i, l in enumerate(lines):
            if l.startswith("shot "):
                if seen > marks:
                    cut = [x for x in lines[:i] if not x.startswith("shot ")]
                    if fails(cut):
                        body = cut
                    break
                seen += 1
    # Delta debugging over the lines.
    n = 2
    while len(body) >= 2 and tries[0] < budget:
        chunk = max(1, len(body) // n)
        reduced = False
        for start in range(0, len(body), chunk):
            complement = body[:start] + body[start + chunk:]
            if complement and fails(complement):
                body = complement
                n = max(n - 1, 2)
                reduced = True
                break
        if not reduced:
            if chunk == 1:
                break
            n = min(len(body), n * 2)
    return body + ending, tries[0]


def keep_case(name, body, adapter, mouse, memory, expect, signature, seed, original):
    os.makedirs(CASES, exist_ok=True)
    path = os.path.join(CASES, name + ".txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("# soak seed %d: %s (reduced from %d lines)\n" % (seed, signature, original))
        f.write("# env PIXWRIGHT_ADAPTER=%s\n" % adapter)
        f.write("# env PIXWRIGHT_MOUSE=%s\n" % ("1" if mouse else "0"))
        if memory:
            f.write("# env PIXWRIGHT_MEMORY=%s\n" % memory)
        f.write("# expect %d\n" % expect)
        f.write("end %d\n" % RAN_OUT)
        for l in body:
            f.write(l + "\n")
    return path


# ---- Commands -----------------------------------------------------------------------


def sanitizer_env():
    supp = os.path.join(SOURCE, "tools", "lsan.supp")
    return {
        "ASAN_OPTIONS": "exitcode=%d:detect_leaks=1" % SANITIZER_EXIT,
        "UBSAN_OPTIONS": "exitcode=%d:print_stacktrace=1:halt_on_error=1" % SANITIZER_EXIT,
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % supp,
    }


class Tally:
    """The figures of a soak, shared by its workers."""

    def __init__(self):
        self.lock = threading.Lock()
        self.events = self.ticks = self.starts = self.scripts = 0
        self.per_screen = {"vga": [0, 0, 0, 0.0], "ega": [0, 0, 0, 0.0]}  # scripts, starts, events, seconds
        self.findings = []
        self.next_index = 0


def soak_script(args, starter, seed, tally):
    """One script, in as many starts as the program's own ends make."""
    adapter, mouse, memory = config_for(seed)
    rng = random.Random(seed)
    ending = "esc" if not mouse and rng.random() < 0.1 else "exit"
    size = args.run_events if not args.seconds else min(args.run_events, 1500)
    s, expect = Generator(seed, Screen(adapter), mouse).script(size, "@MARKS@", ending)
    work = new_tree()
    pos, delivered, seconds, starts = 0, 0, 0.0, 0
    try:
        while True:
            seg = s.lines[pos:]
            if pos and not mouse:
                seg = ["key Space"] + seg  # the missing-mouse question again
            seg_marks = sum(1 for l in seg if l.startswith("shot @MARKS@"))
            out = run_start(starter, work, seg, adapter, mouse, memory, sum(s.counts[pos:]))
            judge(out, expect if pos == 0 else 0, memory)
            starts += 1
            seconds += out.seconds
            if out.problems or out.code != 0 or out.marks >= seg_marks:
                delivered += 1 if ending == "esc" else \
                    sum(s.counts[pos:]) if out.marks >= seg_marks and not out.problems else out.marks * MARK_EVERY
                break
            # An early end of the program's own: the rest from the last mark.
            delivered += out.marks * MARK_EVERY
            seen = 0
            for i in range(pos, len(s.lines)):
                if s.lines[i].startswith("shot @MARKS@"):
                    seen += 1
                    if seen > out.marks:
                        break
            pos = i + 1
            if pos >= len(s.lines):
                break
    finally:
        remove_tree(work)
    with tally.lock:
        tally.starts += starts
        tally.scripts += 1
        tally.events += delivered
        tally.ticks += s.ticks
        screen = tally.per_screen[adapter]
        screen[0] += 1
        screen[1] += starts
        screen[2] += delivered
        screen[3] += seconds
    if args.verbose:
        print("  seed %d %s mouse %s memory %s ending %s: %d of %d events, exit %s, %.2f s, %d starts" %
              (seed, adapter, "on" if mouse else "off", memory or "default", ending, delivered, s.events,
               out.code, seconds, starts), flush=True)
    if not out.problems:
        return
    sig = out.signature()
    seg_expect = expect if pos == 0 else 0
    with tally.lock:
        print("FAIL seed %d (%s, mouse %s, memory %s): %s" % (seed, adapter, "on" if mouse else "off",
                                                              memory or "default", "; ".join(out.problems)))
        print("   again: tools/soak.py run --program %s --seed %d --runs 1 --run-events %d" %
              (args.program, seed, size))
        tail = [l for l in out.stderr.splitlines() if l.strip() and l.strip() != "beep" and not MARK_LINE.search(l)]
        if tail:
            print("   " + "\n   ".join(tail[:30]))
        sys.stdout.flush()
        known = any(f[1] == sig for f in tally.findings)
        tally.findings.append((seed, sig, None))
    if known or args.no_reduce:
        return
    body, tries = reduce(starter, seg, adapter, mouse, memory, seg_expect, sig, out.marks, args.reduce_budget)
    path = keep_case("seed-%d" % seed, body, adapter, mouse, memory, seg_expect, sig, seed, len(seg))
    with tally.lock:
        print("   reduced to %d lines in %d starts: %s" % (len(body), tries, os.path.relpath(path, SOURCE)),
              flush=True)


def command_run(args):
    tally = Tally()
    started = time.monotonic()

    def done():
        if args.events and tally.events >= args.events:
            return True
        if args.seconds and time.monotonic() - started >= args.seconds:
            return True
        return bool(args.runs and tally.next_index >= args.runs)

    def worker():
        starter = Starter(args.program, sanitizer_env())
        try:
            while True:
                with tally.lock:
                    if done():
                        return
                    index = tally.next_index
                    tally.next_index += 1
                soak_script(args, starter, args.seed + index, tally)
                with tally.lock:
                    if tally.scripts % 50 == 0:
                        rate = tally.events / max(1e-6, time.monotonic() - started)
                        print("  %d scripts, %d starts, %d events, %.0f events/s" %
                              (tally.scripts, tally.starts, tally.events, rate), flush=True)
        finally:
            starter.close()

    workers = [threading.Thread(target=worker) for _ in range(max(1, args.jobs))]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    elapsed = time.monotonic() - started
    print("soak: %d events, %d scripts in %d starts (program starts), %d timer ticks besides, %d jobs, %.1f s, "
          "%.0f events/s" % (tally.events, tally.scripts, tally.starts, tally.ticks, args.jobs, elapsed,
                             tally.events / max(elapsed, 1e-6)))
    for adapter, (scripts, starts, events, sec) in tally.per_screen.items():
        if scripts:
            print("  %s: %d scripts, %d starts, %d events, %.0f events/s of start time" %
                  (adapter, scripts, starts, events, events / max(sec, 1e-6)))
    kinds = {}
    for seed, sig, path in tally.findings:
        kinds.setdefault(sig, []).append(seed)
    print("findings: %d failing scripts, %d kinds" % (len(tally.findings), len(kinds)))
    for sig, seeds in kinds.items():
        print("  %s: seeds %s" % (sig, " ".join(map(str, seeds[:10]))))
    return 1 if tally.findings else 0


def read_case(path):
    env, expect, lines = {}, 0, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"# env (PIXWRIGHT_\w+)=(.*)", line)
            if m:
                env[m.group(1)] = m.group(2)
            m = re.match(r"# expect (\d+)", line)
            if m:
                expect = int(m.group(1))
            if not line.startswith("end "):
                lines.append(line)
    return env, expect, lines


def command_replay(args):
    bad = 0
    starter = Starter(args.program, sanitizer_env())
    for path in args.cases:
        env, expect, lines = read_case(path)
        memory = env.get("PIXWRIGHT_MEMORY")
        work = new_tree()
        try:
            out = run_start(starter, work, lines, env.get("PIXWRIGHT_ADAPTER", "vga"),
                            env.get("PIXWRIGHT_MOUSE", "1") != "0", memory, len(lines) * 10)
        finally:
            remove_tree(work)
        judge(out, expect, memory)
        print("%s: %s" % (path, "; ".join(out.problems) or "ok"))
        bad += bool(out.problems)
    starter.close()
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run")
    r.add_argument("--program", required=True)
    r.add_argument("--events", type=int, default=0, help="stop after this many events")
    r.add_argument("--seconds", type=float, default=0, help="stop after this long")
    r.add_argument("--runs", type=int, default=0, help="stop after this many scripts")
    r.add_argument("--seed", type=int, default=1)
    r.add_argument("--jobs", type=int, default=1, help="scripts run at once, each by its own start server")
    r.add_argument("--run-events", type=int, default=4000, help="events of one script")
    r.add_argument("--reduce-budget", type=int, default=150, help="starts one reduction may take")
    r.add_argument("--no-reduce", action="store_true")
    r.add_argument("--verbose", action="store_true")
    p = sub.add_parser("replay")
    p.add_argument("--program", required=True)
    p.add_argument("cases", nargs="+")
    args = ap.parse_args()
    sys.exit(command_run(args) if args.command == "run" else command_replay(args))


if __name__ == "__main__":
    main()
