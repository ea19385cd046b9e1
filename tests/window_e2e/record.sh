#!/usr/bin/env bash
# A recording and its replay: the program in its window, in an X server of
# its own, with PIXWRIGHT_RECORD set and a document named on the command
# line; xdotool draws on the canvas (clicks, a drag, a right click), saves
# through File, Save As from the keyboard under a typed name and draws once more. The last
# screen of the window is taken, the program ended with SIGTERM (exit code
# 0). The recording then runs under the script host in a fresh copy of the
# folder: its last screen must equal the window's pixel for pixel (but for
# the 16 x 16 square of the pointer, which the window draws over the screen
# and a shot leaves out), and the saved document must be the same bytes.
# The recording is printed (its first 300 characters).
#
#   record.sh PROGRAM SOURCE_DIR
#
# Exit code 77 (skipped) only when the X server or the X tools are missing.
set -u

prog=$1
src=$2

# shellcheck source=tests/window_e2e/common.sh
. "$(dirname "$0")/common.sh"
need_tools xvfb-run Xvfb xdotool xwd convert python3 timeout

[ -n "${PW_E2E_IN_X:-}" ] || run_in_own_x_server 120 "$0" "$@"

make_work
mkdir "$work/live" "$work/replay"
cp "$src/samples/smile.ico" "$work/live/"
cp "$src/samples/smile.ico" "$work/replay/"
read -r root_w root_h <<<"$(xdotool getdisplaygeometry)"

cd "$work/live" || fail "no folder"
env -u PIXWRIGHT_SCRIPT PIXWRIGHT_RECORD="$work/recording.txt" SDL_AUDIODRIVER=dummy \
    "$prog" smile.ico >"$work/out" 2>"$work/err" &
pid=$!
find_window 'Pixwright$' 1
sleep 1

# Screen pixel (x, y) of the VGA to root coordinates; the middle of cell
# (cx, cy) of the 16 x 16 smile (cells 25 x 18 from (50, 48)).
at() { echo "$(( ox + $1 * k + k / 2 )) $(( oy + $2 * k + k / 2 ))"; }
cell() { at $(( 50 + 25 * $1 + 12 )) $(( 48 + 18 * $2 + 9 )); }
step() { sleep 0.3; }

read -r x y <<<"$(cell 1 1)"; xdotool mousemove "$x" "$y"; step; xdotool click 1; step
read -r x y <<<"$(cell 3 13)"; xdotool mousemove "$x" "$y"; step; xdotool mousedown 1; step
for c in 4 5 6 7 8 9 10 11; do
    read -r x y <<<"$(cell "$c" 14)"; xdotool mousemove "$x" "$y"; sleep 0.1
done
xdotool mouseup 1; step
read -r x y <<<"$(cell 5 4)"; xdotool mousemove "$x" "$y"; step; xdotool click 3; step
# File, Save As, its name taken back and another typed, and Enter: copy.ico.
xdotool key Return; step; xdotool key Down Down; step; xdotool key Return; step
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace; step
xdotool type copy; step; xdotool key Return; sleep 1
read -r x y <<<"$(cell 14 1)"; xdotool mousemove "$x" "$y"; step; xdotool click 1; step
read -r px py <<<"$(at 600 300)"; xdotool mousemove "$px" "$py"; sleep 1.5

xwd -root -silent | convert xwd:- -depth 8 "rgb:$work/root.rgb" || fail "no screenshot"
convert -size "${root_w}x${root_h}" -depth 8 "rgb:$work/root.rgb" -crop "$(( 640 * k ))x$(( 480 * k ))+${ox}+${oy}" \
    +repage -sample '640x480!' -depth 8 "rgb:$work/live.rgb" || fail "no crop"
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
rc=$?
pid=
[ "$rc" = 0 ] || fail "exit code $rc after SIGTERM; stderr: $(cat "$work/err")"
[ -s "$work/recording.txt" ] || fail "nothing was recorded"
[ -f "$work/live/copy.ico" ] || fail "the live run saved nothing: $(ls "$work/live"); $(grep -v "^#" "$work/recording.txt" | tail -12 | tr "\n" ";")"

echo "recording: $(grep -vc '^#' "$work/recording.txt") lines"
sed -n '1,400p' "$work/recording.txt" | grep -v '^#' | tr '\n' ';' | cut -c1-300
echo
cp "$work/recording.txt" "$work/replay.txt"
echo "shot $work/replay.png" >>"$work/replay.txt"
(cd "$work/replay" && PIXWRIGHT_SCRIPT="$work/replay.txt" timeout 60 "$prog" smile.ico >"$work/rout" 2>"$work/rerr")
rc=$?
[ "$rc" = 0 ] || fail "the replay ended with $rc: $(cat "$work/rerr")"
convert "$work/replay.png" -depth 8 "rgb:$work/replay.rgb" || fail "no replay shot"
cmp -s "$work/live/copy.ico" "$work/replay/copy.ico" || fail "the replay saved other bytes than the live run"
cmp -s "$work/live/copy.ico" "$src/samples/smile.ico" && fail "the saved document holds none of the drawing"

python3 - "$work/live.rgb" "$work/replay.rgb" 600 300 <<'PY' || fail "the replay's last screen differs from the window's"
import sys
live, replay = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
px, py = int(sys.argv[3]), int(sys.argv[4])
if len(live) != len(replay) or len(live) != 640 * 480 * 3:
    sys.exit("sizes %d and %d" % (len(live), len(replay)))
diff = []
for y in range(480):
    for x in range(640):
        if px <= x < px + 16 and py <= y < py + 16:
            continue  # the pointer (its hot spot is at its top left corner or inside)
        i = 3 * (640 * y + x)
        if live[i:i + 3] != replay[i:i + 3]:
            diff.append((x, y))
if diff:
    sys.exit("%d pixels differ, the first at %s" % (len(diff), diff[:5]))
PY
echo "record and replay: the same last screen and the same saved document (scale ${k}x)"
exit 0
