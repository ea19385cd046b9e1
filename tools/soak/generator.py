"""The generator: a script from a seed. The run's settings (screen, mouse,
memory) come from the seed alone (config_for); the script is seeded random
input, weighted towards where the interface is (the regions of the screen's
places, read by places.py), with named keys, characters, typed text and
macros that take the ways through the menus and boxes, progress marks, and
the program's own way out at the end. One seed gives the same script on
every run.
"""
import os
import random
import re

from . import SOURCE

MARK_EVERY = 50           # events between two progress marks

# The program's own way out, as a user takes it: the boxes closed (Esc; Tab,
# Enter answers a question or the critical-error box with Cancel and closes a
# message, which takes no Esc), then File, Exit, Ok; a little time between
# the keys, as a hand gives, and for the program to end. Twice: a box the
# first round's keys opened on the way (the load box with a name that asks
# for a diskette) is closed by the second.
ENDING_ROUND = ["Esc Esc Esc Esc Esc Esc", "Tab", "Enter", "Esc Esc Esc Esc Esc Esc", "Home", "Enter", "End", "Enter",
                "Enter"]
ENDING = [line for key in ENDING_ROUND * 2 for line in ("key " + key, "wait 2")] + ["wait 20"]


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


class Script:
    def __init__(self):
        self.lines = []
        self.counts = []  # events of each line
        self.events = 0   # mouse reports and keystrokes the host hands over
        self.ticks = 0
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
        self.regions = screen.regions
        self.points = screen.points
        self.named, self.chars, self.combos = key_table()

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
            self.click(s, self.points["file"][0])
        else:
            self.key(s, ["Esc", "Esc", "Esc", "Home", "Enter"])

    def file_entry(self, s, i):
        self.open_file(s)
        if self.mouse and self.rng.random() < 0.7:
            self.click(s, self.points["file rows"][i])
        else:
            self.key(s, ["Down"] * i + ["Enter"])

    def macro(self, s):
        rng = self.rng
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
                    (x1, y1), x2 = rng.choice(self.points["sliders"]), rng.randint(150, 380)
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
                self.click(s, self.points["options"][0])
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
                self.click(s, self.points["edit"][0])
                self.click(s, self.points["clear"][0])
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
        ending = (["move %d %d" % self.points["away"][0]] if self.mouse else []) + ENDING
        for line in ending:
            s.lines.append(line)
            s.counts.append(len(line.split()) - 1 if line.startswith("key ") else 0)
            s.events += s.counts[-1]
        return s, expect


def script_for(seed, screens, events, mark_dir="@MARKS@"):
    """The settings and script of `seed` on the screens `screens` (adapter ->
    places.Screen), `events` long: (adapter, mouse, memory, ending, script,
    the exit code the first start must end with). The ending is the
    program's own way out: "exit" (File, Exit, Ok), or, one mouse-less run
    in ten, "esc" (Esc at the missing-mouse question, and nothing else)."""
    adapter, mouse, memory = config_for(seed)
    rng = random.Random(seed)
    ending = "esc" if not mouse and rng.random() < 0.1 else "exit"
    s, expect = Generator(seed, screens[adapter], mouse).script(events, mark_dir, ending)
    return adapter, mouse, memory, ending, s, expect
