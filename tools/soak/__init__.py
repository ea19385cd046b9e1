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

Where the interface is comes from the scenario tests' places
(tests/scenario/screen_places.h): the program soak_places, built beside the
soaked program, prints the soak's regions and named points as JSON.

The package's parts:
  places.py     reads those places (regions, hot points, named points)
  generator.py  a script from a seed: places, keys, text, macros, the ending
  tree.py       the drive tree, its snapshots and what a start may change
  runner.py     starting the program, running a script, judging the outcome
  reducer.py    shrinking a failing script; keeping and reading a case
  __main__.py   the commands

  python3 tools/soak run --program build-check/pixwright_guarded --events 10000000
  python3 tools/soak run --program ... --seconds 60          (the CI slice)
  python3 tools/soak replay --program ... tests/soak/cases/x.txt
  python3 tools/soak script --program ... --seed 7           (a seed's script, not run)
  python3 tools/soak places --program ...                    (the places, checked)

Only the Python standard library is used.
"""
import os

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
