#!/usr/bin/env python3
"""Writes the sample icon documents of samples/ from the pictures below.

Besides the hand-drawn pictures: a one-row 8 x 1 bar, the largest icons the
New dialog makes (80 x 55, the EGA's limit, and 80 x 63, the VGA's), drawn by
the functions below, and a document with bytes after its rows, which the
editor keeps and saves with it.

An icon document is two header bytes (width in bytes, height in rows) and the
rows, top first, bit 7 of each byte the leftmost pixel, 1 a set pixel.
Run from the repository root: python3 tools/make_samples.py
"""
import pathlib

PICTURES = {
    "smile.ico": """
................
.....######.....
...##......##...
..#..........#..
.#............#.
.#...##..##...#.
#....##..##....#
#..............#
#..............#
#..#........#..#
.#..#......#..#.
.#...######...#.
..#..........#..
...##......##...
.....######.....
................
""",
    "house.ico": """
........................
...........##...........
..........####..........
.........##..##.........
........##....##........
.......##......##.......
......##........##......
.....##..........##.....
....##............##....
...##..............##...
..####################..
...#................#...
...#..####....####..#...
...#..#..#....#..#..#...
...#..####....####..#...
...#................#...
...#......####......#...
...#......#..#......#...
...#......#..#......#...
...#......#.##......#...
...#......#..#......#...
...##################...
........................
........................
""",
    "disk.ico": """
################
#..#########...#
#..#########.#.#
#..#########.#.#
#..#########...#
#..............#
#..............#
#.############.#
#.#..........#.#
#.#.######...#.#
#.#..........#.#
#.#.########.#.#
#.#..........#.#
#.#.#####....#.#
#.#..........#.#
################
""",
}

PICTURES["bar.ico"] = """
#.#.##.#
"""


def target(width: int, height: int) -> str:
    """Rings round the middle, a frame and the two diagonals."""
    rows = []
    cx, cy = (width - 1) / 2, (height - 1) / 2
    for y in range(height):
        row = ""
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            ring = int(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5) % 6 == 0
            diagonal = abs(x * (height - 1) - y * (width - 1)) < width or \
                abs((width - 1 - x) * (height - 1) - y * (width - 1)) < width
            row += "#" if edge or ring or diagonal else "."
        rows.append(row)
    return "\n".join(rows)


def checker_steps(width: int, height: int) -> str:
    """Stairs of checkered squares, growing from the top left."""
    rows = []
    for y in range(height):
        row = ""
        for x in range(width):
            size = 1 + (x + y) // 16
            row += "#" if ((x // size) + (y // size)) % 2 == 0 and x + y < width + height - 8 else "."
        rows.append(row)
    return "\n".join(rows)


PICTURES["ega_max.ico"] = target(80, 55)
PICTURES["vga_max.ico"] = checker_steps(80, 63)

# Bytes after the rows: the editor shows 16 x 8 and keeps the note.
TAILS = {
    "note.ico": (
        """
................
.##############.
.#............#.
.#.##########.#.
.#............#.
.#.######.....#.
.##############.
................
""",
        b"Drawn for Pixwright; these bytes follow the rows.",
    ),
}


def encode(picture: str) -> bytes:
    rows = [r for r in picture.strip().splitlines()]
    width_bytes = (len(rows[0]) + 7) // 8
    out = bytearray([width_bytes, len(rows)])
    for row in rows:
        row = row.ljust(width_bytes * 8, ".")
        for b in range(width_bytes):
            byte = 0
            for bit in range(8):
                if row[b * 8 + bit] == "#":
                    byte |= 0x80 >> bit
            out.append(byte)
    return bytes(out)


def main() -> None:
    folder = pathlib.Path(__file__).resolve().parent.parent / "samples"
    folder.mkdir(exist_ok=True)
    for name, picture in PICTURES.items():
        (folder / name).write_bytes(encode(picture))
    for name, (picture, tail) in TAILS.items():
        (folder / name).write_bytes(encode(picture) + tail)


if __name__ == "__main__":
    main()
