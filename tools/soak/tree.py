"""The soak's drive tree: built from tests/soak/tree.txt for each script,
read back into a snapshot after each start, and judged: what changed that
no save of the program explains.

Below the work folder of a script: c/ is drive C: (the start folder), d/
drive D:, out/ a folder outside every drive that links of C: lead to, and
host/ (HOST_DIR) the script and what the program printed, beside them.
"""
import os
import shutil
import stat
import tempfile

from . import SOURCE

TREE = os.path.join(SOURCE, "tests", "soak", "tree.txt")
SAVE_TEMP_PREFIX = ".pixwright-save-"
FILE_BUFF_SIZE = 3584     # the most of a document a save writes
DRIVES = ("c", "d")      # the tree's drives: C: (the start folder) and D:
HOST_DIR = "host"        # beside them: the script and what the program printed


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


def new_tree():
    work = tempfile.mkdtemp(prefix="pixwright-soak-")
    os.makedirs(os.path.join(work, "c"))
    os.makedirs(os.path.join(work, HOST_DIR))
    make_tree(os.path.join(work, "c"))
    return work


def remove_tree(work):
    unlock(work)
    shutil.rmtree(work, ignore_errors=True)
