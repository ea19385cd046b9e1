"""The soak's commands: run (random scripts, findings reduced and kept),
replay (kept cases), script (the script a seed gives, not run) and places
(the places read and checked). See the package's account in __init__.py.
"""
import argparse
import os
import sys
import threading
import time

if not __package__:
    # Run as `python3 tools/soak`: the package is the folder this file is in.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import soak  # noqa: E402
from soak import places  # noqa: E402
from soak.generator import MARK_EVERY, script_for  # noqa: E402
from soak.reducer import keep_case, read_case, reduce  # noqa: E402
from soak.runner import MARK_LINE, Starter, judge, run_start, sanitizer_env  # noqa: E402
from soak.tree import new_tree, remove_tree  # noqa: E402

SOURCE = soak.SOURCE


def run_size(args):
    """Events of one script: shorter in a timed slice, so that it ends in time."""
    return args.run_events if not args.seconds else min(args.run_events, 1500)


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
    size = run_size(args)
    adapter, mouse, memory, ending, s, expect = script_for(seed, args.screens, size)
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
        print("   again: python3 tools/soak run --program %s --seed %d --runs 1 --run-events %d" %
              (args.program, seed, size))
        tail = [l for l in out.stderr.splitlines() if l.strip() and l.strip() != "beep" and not MARK_LINE.search(l)]
        if tail:
            print("   " + "\n   ".join(tail[:30]))
        sys.stdout.flush()
        known = any(f[1] == sig for f in tally.findings)
        tally.findings.append((seed, sig))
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
    for seed, sig in tally.findings:
        kinds.setdefault(sig, []).append(seed)
    print("findings: %d failing scripts, %d kinds" % (len(tally.findings), len(kinds)))
    for sig, seeds in kinds.items():
        print("  %s: seeds %s" % (sig, " ".join(map(str, seeds[:10]))))
    return 1 if tally.findings else 0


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


def read_places(args):
    try:
        return places.read(args.places or places.beside(args.program))
    except places.PlacesError as e:
        sys.exit("soak: places: %s" % e)


def command_script(args):
    adapter, mouse, memory, ending, s, expect = script_for(args.seed, read_places(args), args.run_events)
    print("# seed %d: %s, mouse %s, memory %s, ending %s, expect %d, %d events, %d ticks" %
          (args.seed, adapter, "on" if mouse else "off", memory or "default", ending, expect, s.events, s.ticks))
    for line in s.lines:
        print(line)
    return 0


def command_places(args):
    screens = read_places(args)
    # Every macro and ending on both screens, mouse on and off, takes its
    # places from these: a script of each seed kind is made, not run.
    for seed in range(1, 9):
        adapter, mouse, memory, ending, s, expect = script_for(seed, screens, 3000)
        if not s.lines[-1].startswith("wait"):
            sys.exit("soak: places: seed %d made no whole script" % seed)
    for adapter, screen in screens.items():
        print("%s: font height %d, last row %d" % (adapter, screen.fh, screen.max_y))
        for weight, name, x1, y1, x2, y2, hot in screen.regions:
            print("  %-15s weight %2d  (%d, %d)-(%d, %d)  %d hot points" % (name, weight, x1, y1, x2, y2, len(hot)))
        for name, points in screen.points.items():
            print("  point %-9s %s" % (name, " ".join("(%d, %d)" % p for p in points)))
    return 0


def main():
    ap = argparse.ArgumentParser(description=soak.__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run")
    r.add_argument("--program", required=True)
    r.add_argument("--places", help="the places' JSON or the program printing it (default: soak_places beside "
                                    "--program)")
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
    g = sub.add_parser("script", help="print the script of a seed")
    g.add_argument("--program", default="", help="the program whose soak_places to read")
    g.add_argument("--places")
    g.add_argument("--seed", type=int, default=1)
    g.add_argument("--run-events", type=int, default=4000)
    c = sub.add_parser("places", help="read, check and print the places")
    c.add_argument("--program", default="")
    c.add_argument("--places")
    args = ap.parse_args()
    if args.command == "run":
        args.screens = read_places(args)
    commands = {"run": command_run, "replay": command_replay, "script": command_script, "places": command_places}
    sys.exit(commands[args.command](args))


if __name__ == "__main__":
    main()
