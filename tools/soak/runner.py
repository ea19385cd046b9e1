"""Running a script: one start of the program on a script's tree, with the
script host reading the script, and the outcome judged (exit code, reports
on standard error, the time bound, the tree's changes).
"""
import os
import re
import subprocess
import time

from . import SOURCE
from .tree import DRIVES, HOST_DIR, snapshot, tree_changes

SANITIZER_EXIT = 86
REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                "==PATH GUARD==", "AddressSanitizer:DEADLYSIGNAL", "UndefinedBehaviorSanitizer")
RAN_OUT = 4               # the script host's code when the script ran out (`end 4`)
# A mark is a shot into a folder that does not exist: the host says so on
# standard error (without writing a picture), which tells how far a run got.
MARK_LINE = re.compile(r"shot \S*/m(\d+)\.png")
MARK_DIR = "c/.no-marks"  # shots land nowhere: a folder of C: that never exists
START_SECONDS = 10.0      # time bound: start-up
EVENTS_PER_SECOND_FLOOR = 400.0  # time bound: the slowest rate a sound run may have


def sanitizer_env():
    supp = os.path.join(SOURCE, "tools", "lsan.supp")
    return {
        "ASAN_OPTIONS": "exitcode=%d:detect_leaks=1" % SANITIZER_EXIT,
        "UBSAN_OPTIONS": "exitcode=%d:print_stacktrace=1:halt_on_error=1" % SANITIZER_EXIT,
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % supp,
    }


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
