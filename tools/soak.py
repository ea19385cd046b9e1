#!/usr/bin/env python3
"""Random-input soak of the program under the script host.

Each run is one seeded script of random input, weighted towards where the
interface is (menu bar, pull-downs, boxes, the file list, the canvas, the
sliders), on a fresh copy of the drive tree of tests/soak/tree.txt. Runs
rotate through both screens, the mouse on and off, small memory sizes (the
low-memory questions) and the default. After each run:

  - the exit code is the one the run chose (0; 1 for Esc at the missing-mouse
    question; 3 only when start-up itself has too little memory),
  - no sanitizer report and no open-guard report is on standard error,
  - the run ended inside its time bound,
  - no file changed on disk except by a save of the run: a file may appear,
    or a writable file change, only as a whole icon document (two header
    bytes and at least the rows they promise), whatever its name, since the
    save box takes any name the field ends up holding; a save's scratch file
    (a name with "$$$") is never left behind; read-only files, directories
    and removed entries are always faults.

A failing seed is reduced (delta debugging over the script's lines) to a
short script, written to tests/soak/cases/, where test_soak replays it.

  soak.py run --program build-check/pixwright --events 1000000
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
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
TREE = os.path.join(SOURCE, "tests", "soak", "tree.txt")
CASES = os.path.join(SOURCE, "tests", "soak", "cases")

SANITIZER_EXIT = 86
REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                "==OPEN GUARD==", "AddressSanitizer:DEADLYSIGNAL", "UndefinedBehaviorSanitizer")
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
    for kind, path, arg in rows or read_tree():
        full = os.path.join(root, path)
        if kind == "dir":
            os.makedirs(full, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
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


def snapshot(root):
    """path -> (kind, mode, digest) for everything below root."""
    out = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root)
            st = os.lstat(full)
            if stat.S_ISDIR(st.st_mode):
                out[rel] = ("dir", stat.S_IMODE(st.st_mode), "")
            else:
                with open(full, "rb") as f:
                    out[rel] = ("file", stat.S_IMODE(st.st_mode), hashlib.sha1(f.read()).hexdigest())
    return out


def unlock(root):
    for dirpath, dirnames, filenames in os.walk(root):
        for name in dirnames + filenames:
            try:
                os.chmod(os.path.join(dirpath, name), 0o755)
            except OSError:
                pass


def is_document(path):
    """A whole icon document, as a save writes one."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return False
    return len(data) >= 2 and 2 + data[0] * data[1] <= len(data)


def tree_changes(before, after, root):
    """What changed that no save of the run explains."""
    problems = []
    for rel, (kind, mode, digest) in before.items():
        now = after.get(rel)
        if now is None:
            problems.append("removed: " + rel)
        elif now != (kind, mode, digest):
            savable = (kind == "file" and now[0] == "file" and mode & 0o200 and now[1] == mode
                       and is_document(os.path.join(root, rel)))
            if not savable:
                problems.append("changed: " + rel)
    for rel, (kind, mode, digest) in after.items():
        if rel in before:
            continue
        if kind != "file" or "$$$" in rel or not is_document(os.path.join(root, rel)):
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
               "sub\\readonly.ico", "big.ico", "empty.ico", "one", "zero.ico", "short.ico"]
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
        if ending == "exit":
            s.add("# the chosen ending: File, Exit, Ok")
            self.key(s, ["Esc", "Esc", "Esc", "Esc", "Esc", "Esc", "Home", "Enter", "End", "Enter", "Enter"])
        return s, expect


# ---- One run -------------------------------------------------------------------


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
                m = re.search(r"(AddressSanitizer|LeakSanitizer|runtime error|OPEN GUARD)[^\n]{0,60}", self.stderr)
                return "sanitizer:" + (m.group(0).split(" on ")[0] if m else "?")
        return self.problems[0].split(":")[0] if self.problems else None


def config_for(seed):
    """The run's settings, from its seed alone (so that one seed runs again
    alike): the screens alternate, one run in four has no mouse, two in three
    a small memory (26..34 KiB, where the boxes ask whether to exit)."""
    rng = random.Random(seed * 7919 + 17)
    adapter = ("vga", "ega")[seed % 2]
    mouse = (seed // 2) % 4 != 3
    memory = None if (seed // 2) % 3 == 0 else str(rng.randint(26, 34))
    return adapter, mouse, memory


def run_script(program, lines, adapter, mouse, memory, events, san_env, keep=None):
    out = Outcome()
    work = tempfile.mkdtemp(prefix="pixwright-soak-")
    try:
        drive = os.path.join(work, "c")
        marks = os.path.join(work, "no-such-folder")
        os.makedirs(drive)
        make_tree(drive)
        before = snapshot(drive)
        text = "\n".join(l.replace("@MARKS@", marks) for l in lines) + "\n"
        script = os.path.join(work, "script.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write(text)
        env = {k: v for k, v in os.environ.items() if not k.startswith("PIXWRIGHT_")}
        env.update(san_env)
        env["PIXWRIGHT_SCRIPT"] = script
        env["PIXWRIGHT_ADAPTER"] = adapter
        env["PIXWRIGHT_MOUSE"] = "1" if mouse else "0"
        if memory:
            env["PIXWRIGHT_MEMORY"] = memory
        bound = START_SECONDS + events / EVENTS_PER_SECOND_FLOOR
        start = time.monotonic()
        try:
            p = subprocess.run([os.path.abspath(program)], cwd=drive, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=bound)
            out.code = p.returncode
            out.stdout = p.stdout.decode("utf-8", "replace")
            out.stderr = p.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired as e:
            out.code = None
            out.stderr = (e.stderr or b"").decode("utf-8", "replace")
            out.problems.append("hang: no end within %.0f s" % bound)
        out.seconds = time.monotonic() - start
        out.marks = len(MARK_LINE.findall(out.stderr))
        if any(m in out.stderr for m in REPORT_MARKS) or out.code == SANITIZER_EXIT:
            out.problems.append("sanitizer report")
        for change in tree_changes(before, snapshot(drive), drive):
            out.problems.append("file " + change)
        if keep is not None:
            keep["drive"] = drive
    finally:
        unlock(work)
        shutil.rmtree(work, ignore_errors=True)
    return out


def judge(out, expect, memory):
    if out.code is None or "sanitizer report" in out.problems:
        return
    if out.code == expect:
        return
    # Start-up itself may have too little memory: a fatal end with its message.
    if out.code == 3 and memory and "memory error" in out.stdout.lower():
        return
    if out.code < 0:
        out.problems.append("signal: %d" % -out.code)
    else:
        out.problems.append("exit: code %d, expected %d" % (out.code, expect))


# ---- Reduction --------------------------------------------------------------------


def reduce(program, lines, adapter, mouse, memory, expect, san_env, signature, marks, budget):
    """The shortest script (lines) that still fails with the same signature."""
    body = [l for l in lines if not l.startswith("shot ")]
    tries = [0]

    def fails(candidate):
        if tries[0] >= budget:
            return False
        tries[0] += 1
        events = max(1, sum(1 for _ in candidate)) * 3
        out = run_script(program, candidate, adapter, mouse, memory, events, san_env)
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
    return body, tries[0]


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


def command_run(args):
    san_env = sanitizer_env()
    total_events = total_ticks = runs = scripts = 0
    per_screen = {"vga": [0, 0, 0.0], "ega": [0, 0, 0.0]}  # runs, events, seconds
    findings = []
    started = time.monotonic()
    index = 0
    while True:
        elapsed = time.monotonic() - started
        if args.events and total_events >= args.events:
            break
        if args.seconds and elapsed >= args.seconds:
            break
        if args.runs and scripts >= args.runs:
            break
        seed = args.seed + index
        adapter, mouse, memory = config_for(seed)
        screen = Screen(adapter)
        rng = random.Random(seed)
        ending = None
        if not mouse and rng.random() < 0.1:
            ending = "esc"
        elif rng.random() < 0.2:
            ending = "exit"
        size = args.run_events if not args.seconds else min(args.run_events, 1500)
        gen = Generator(seed, screen, mouse)
        s, expect = gen.script(size, "@MARKS@", ending)
        # A run that ends early (a question answered yes: File, Exit or the
        # low-memory question) is started again on the same drive with the
        # rest of its script, from its last progress mark, so that the whole
        # script is handed over. Events count up to the marks each start wrote.
        pos, delivered, seconds, starts = 0, 0, 0.0, 0
        while True:
            seg = s.lines[pos:]
            if pos and not mouse:
                seg = ["key Space"] + seg  # the missing-mouse question again
            seg_marks = sum(1 for l in seg if l.startswith("shot @MARKS@"))
            out = run_script(args.program, seg, adapter, mouse, memory, sum(s.counts[pos:]), san_env)
            judge(out, expect if pos == 0 else 0, memory)
            starts += 1
            seconds += out.seconds
            if out.problems or out.code != 0 or out.marks >= seg_marks:
                delivered += 1 if ending == "esc" else \
                    sum(s.counts[pos:]) if out.marks >= seg_marks and not out.problems else out.marks * MARK_EVERY
                break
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
        runs += starts
        scripts += 1
        index += 1
        total_events += delivered
        total_ticks += s.ticks
        per_screen[adapter][0] += starts
        per_screen[adapter][1] += delivered
        per_screen[adapter][2] += seconds
        failing_lines = seg
        if out.problems:
            sig = out.signature()
            print("FAIL seed %d (%s, mouse %s, memory %s): %s" % (seed, adapter, "on" if mouse else "off",
                                                                  memory or "default", "; ".join(out.problems)))
            print("   again: tools/soak.py run --program %s --seed %d --runs 1 --run-events %d" %
                  (args.program, seed, size))
            tail = [l for l in out.stderr.splitlines()
                    if l.strip() and l.strip() != "beep" and not MARK_LINE.search(l)][:30]
            if tail:
                print("   " + "\n   ".join(tail))
            sys.stdout.flush()
            if any(f[1] == sig for f in findings):
                findings.append((seed, sig, None))
                continue
            path = None
            if not args.no_reduce:
                seg_expect = expect if pos == 0 else 0
                body, tries = reduce(args.program, failing_lines, adapter, mouse, memory, seg_expect, san_env, sig,
                                     out.marks, args.reduce_budget)
                name = "seed-%d" % seed
                path = keep_case(name, body, adapter, mouse, memory, seg_expect, sig, seed, len(failing_lines))
                print("   reduced to %d lines in %d runs: %s" % (len(body), tries, os.path.relpath(path, SOURCE)))
            findings.append((seed, sig, path))
        if args.verbose:
            print("  seed %d %s mouse %s memory %s ending %s: %d of %d events, exit %s, %.2f s" %
                  (seed, adapter, "on" if mouse else "off", memory or "default", ending, delivered, s.events,
                   out.code, seconds) + (", %d starts" % starts if starts > 1 else ""))
        if scripts % 10 == 0:
            rate = total_events / max(1e-6, time.monotonic() - started)
            print("  %d scripts, %d runs, %d events, %.0f events/s" % (scripts, runs, total_events, rate), flush=True)
            sys.stdout.flush()
    elapsed = time.monotonic() - started
    print("soak: %d scripts in %d runs (program starts), %d events (%d timer ticks besides), %.1f s, "
          "%.0f events/s" % (scripts, runs, total_events, total_ticks, elapsed, total_events / max(elapsed, 1e-6)))
    for adapter, (r, e, sec) in per_screen.items():
        if r:
            print("  %s: %d runs, %d events, %.0f events/s of run time" % (adapter, r, e, e / max(sec, 1e-6)))
    kinds = {}
    for seed, sig, path in findings:
        kinds.setdefault(sig, []).append(seed)
    print("findings: %d failing runs, %d kinds" % (len(findings), len(kinds)))
    for sig, seeds in kinds.items():
        print("  %s: seeds %s" % (sig, " ".join(map(str, seeds[:10]))))
    return 1 if findings else 0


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
            lines.append(line)
    return env, expect, lines


def command_replay(args):
    bad = 0
    for path in args.cases:
        env, expect, lines = read_case(path)
        memory = env.get("PIXWRIGHT_MEMORY")
        out = run_script(args.program, lines, env.get("PIXWRIGHT_ADAPTER", "vga"),
                         env.get("PIXWRIGHT_MOUSE", "1") != "0", memory, len(lines) * 10, sanitizer_env())
        judge(out, expect, memory)
        print("%s: %s" % (path, "; ".join(out.problems) or "ok"))
        bad += bool(out.problems)
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run")
    r.add_argument("--program", required=True)
    r.add_argument("--events", type=int, default=0, help="stop after this many events")
    r.add_argument("--seconds", type=float, default=0, help="stop after this long")
    r.add_argument("--runs", type=int, default=0)
    r.add_argument("--seed", type=int, default=1)
    r.add_argument("--run-events", type=int, default=4000, help="events of one run")
    r.add_argument("--reduce-budget", type=int, default=150, help="runs one reduction may take")
    r.add_argument("--no-reduce", action="store_true")
    r.add_argument("--verbose", action="store_true")
    p = sub.add_parser("replay")
    p.add_argument("--program", required=True)
    p.add_argument("cases", nargs="+")
    args = ap.parse_args()
    sys.exit(command_run(args) if args.command == "run" else command_replay(args))


if __name__ == "__main__":
    main()
