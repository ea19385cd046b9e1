"""The reducer: a failing script shrunk (delta debugging over its lines) to
the shortest that still fails the same way, and kept as a case in
tests/soak/cases/, where test_soak and `replay` run it again; reading a
kept case back.
"""
import os
import re

from . import SOURCE
from .runner import RAN_OUT, judge, run_start
from .tree import new_tree, remove_tree

CASES = os.path.join(SOURCE, "tests", "soak", "cases")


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
