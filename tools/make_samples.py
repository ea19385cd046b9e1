#!/usr/bin/env python3
"""Writes the sample icon documents of samples/ from the pictures below.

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


if __name__ == "__main__":
    main()
