#!/usr/bin/env bash
# The program in its window, in an X server of its own, with real input:
# xdotool clicks " Файл " on the menu bar and types keys, and screenshots of
# the window show the pull-down where the whole-number scaling puts it, and
# gone again after Esc. File, Load takes Cyrillic typed through the window
# into its field (checked glyph by glyph), and the program's processor time
# over 10 idle seconds with the caret blinking there is printed, and so is
# how soon after the process started the window showed its first picture. Then File,
# Exit is answered from the keyboard and the program must end with exit
# code 0. Clicks on a loaded document's canvas are timed from the button
# going down to the pixel in the window (the median printed, not judged),
# and SIGTERM keeps the unsaved clicks in $XDG_STATE_HOME/pixwright. A second
# run on the EGA checks that its
# 350 lines fill the same 4:3 picture, and ends through the window's close
# button and the Exit question.
#
#   run.sh PROGRAM SOURCE_DIR
#
# Exit code 77 (skipped) only when the X server or the X tools are missing.
# Every wait is bounded.
set -u

prog=$1
src=$2

# shellcheck source=tests/window_e2e/common.sh
. "$(dirname "$0")/common.sh"
need_tools xvfb-run Xvfb xdotool xmodmap xwd convert od timeout

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# no_window WHAT ENV...: the program, started with this environment in a
# fresh folder, ends within 2 seconds with exit code 1 and one line on
# standard error that says "no display".
no_window() {
    local what=$1
    shift
    local dir
    dir=$(mktemp -d)
    local t0
    t0=$(now_ms)
    (cd "$dir" && env -u PIXWRIGHT_SCRIPT "$@" timeout 10 "$prog" >"$dir/out" 2>"$dir/err")
    local rc=$? took=$(( $(now_ms) - t0 ))
    local err
    err=$(cat "$dir/err")
    local lines
    lines=$(wc -l <"$dir/err")
    rm -rf "$dir"
    [ "$rc" = 1 ] || fail "$what: the exit code is $rc, not 1; stderr: $err"
    [ "$took" -le 2000 ] || fail "$what: it took $took ms to give up, not at most 2 s"
    [ "$lines" = 1 ] || fail "$what: stderr is not one line: $err"
    case "$err" in *"no display"*) ;; *) fail "$what: stderr does not say \"no display\": $err" ;; esac
}

# --- Outside the X server: no display, or a display nobody serves.
if [ -z "${PW_E2E_IN_X:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    no_window "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
    no_window "a display without a server" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:173

    rm -rf "$work"
    trap - EXIT
    run_in_own_x_server 170 "$0" "$@"
fi

# --- Inside the X server.
make_work
cd "$work" || fail "no temporary folder"
read -r root_w root_h <<<"$(xdotool getdisplaygeometry)"
# The ROM's 8 x 16 font, which the build also writes as a font file.
font="$(dirname "$prog")/data/vga!font.fnt"

# A server that refuses the connection: this one, without its key (xvfb-run
# gives the server a key in XAUTHORITY; without xauth there is none to drop).
if [ -n "${XAUTHORITY:-}" ]; then
    no_window "a refused connection" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XAUTHORITY="$work/no-key"
else
    echo "note: the X server takes every local client; the refused connection was not tried"
fi

# start ADAPTER ROWS [MOUSE]: the program in the temporary folder, and the
# place of its picture: a whole multiple k of 640 x 480 at (ox, oy) on the
# root window. ROWS is 400 while the screen is in text mode.
start() {
    rows=$2
    env -u PIXWRIGHT_SCRIPT PIXWRIGHT_ADAPTER="$1" PIXWRIGHT_MOUSE="${3:-1}" PIXWRIGHT_TIMING=1 SDL_AUDIODRIVER=dummy \
        "$prog" >"$work/out" 2>"$work/err" &
    pid=$!
    # 2x or more on the 1280 x 1024 screen.
    find_window '^Pixwright$' 2
}

# ended_with CODE WHAT: the program ends within 5 seconds with exit code CODE,
# and its window with it.
ended_with() {
    local deadline=$(( SECONDS + 5 ))
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after $2"
    wait "$pid"
    local rc=$?
    pid=
    [ "$rc" = "$1" ] || fail "exit code $rc after $2; stderr: $(cat "$work/err")"
    [ -z "$(xdotool search --name '^Pixwright$' 2>/dev/null)" ] || fail "the window outlived the program"
}

# exit_from_keyboard: File, Exit (Enter opens the menu, Up wraps to Exit, Enter
# asks the question, keypad Enter answers "  Ok  ").
exit_from_keyboard() {
    xdotool key Return
    wait_for "the File pull-down after Enter" pulldown_open
    xdotool key Up Return
    wait_for "the Exit question" question_up
    xdotool key KP_Enter
    ended_with 0 "File, Exit, Ok"
}

# press_close_button: what a window manager sends when the window's close
# button is pressed (WM_DELETE_WINDOW), sent through Xlib as there is no
# window manager here.
press_close_button() {
    python3 - "$wid" <<'PY' || fail "could not send WM_DELETE_WINDOW"
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
e = Event()
e.message.type = 33  # ClientMessage
e.message.window = int(sys.argv[1])
e.message.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.message.format = 32
e.message.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, e.message.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# exit_by_close_button: the program asks the Exit question, Enter answers.
exit_by_close_button() {
    press_close_button
    wait_for "the Exit question after the close button" question_up
    xdotool key Return
    ended_with 0 "the close button and Ok"
}

shot() {
    xwd -root -silent | convert xwd:- -depth 8 "rgb:$work/shot.rgb"
}

# The colour (rrggbb) of screen pixel (x, y) in the last shot, read in the
# middle of the window rows that show screen line y (the EGA's 350 lines are
# stretched to 480 k rows).
pixel() {
    local wy=$(( oy + (2 * $2 + 1) * 480 * k / (2 * rows) ))
    local off=$(( (wy * root_w + ox + $1 * k) * 3 ))
    od -An -tx1 -j "$off" -N3 "$work/shot.rgb" | tr -d ' \n'
}

# Screen pixel (x, y) to root coordinates for xdotool.
at() {
    echo "$(( ox + $1 * k + k / 2 )) $(( oy + (2 * $2 + 1) * 480 * k / (2 * rows) ))"
}

# wait_for WHAT COMMAND...: takes shots until COMMAND succeeds, for at most
# 10 seconds.
wait_for() {
    local what=$1
    shift
    local deadline=$(( SECONDS + 10 ))
    while :; do
        shot
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
        [ "$SECONDS" -lt "$deadline" ] || fail "$what did not appear within 10 s"
        sleep 0.2
    done
}

is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

# text_shows ROW TEXT: line ROW of the text screen in the last shot starts
# with TEXT in light grey on black, every pixel of every glyph as the ROM's
# font draws it. The 640 x 400 text screen fills the 4:3 picture.
text_shows() {
    local row=$1 text=$2
    convert -size "${root_w}x${root_h}" -depth 8 "rgb:$work/shot.rgb" \
        -crop "$(( 640 * k ))x$(( 480 * k ))+${ox}+${oy}" +repage -sample '640x400!' \
        -depth 8 "gray:$work/text.gray" || return 1
    local lines glyph pix i x y c want
    mapfile -t lines < <(od -An -tu1 -v -w640 -j $(( row * 16 * 640 )) -N $(( 16 * 640 )) "$work/text.gray")
    [ "${#lines[@]}" = 16 ] || return 1
    for (( i = 0; i < ${#text}; i++ )); do
        c=$(printf '%d' "'${text:i:1}")
        read -r -a glyph <<<"$(od -An -tu1 -v -j $(( c * 16 )) -N16 "$font")"
        for (( y = 0; y < 16; y++ )); do
            read -r -a pix <<<"${lines[y]}"
            for (( x = 0; x < 8; x++ )); do
                want=$(( (glyph[y] >> (7 - x)) & 1 ? 170 : 0 ))
                [ "${pix[i * 8 + x]}" = "$want" ] || return 1
            done
        done
    done
}

# graphic_text_shows X Y CODE...: the characters CODE (code page 866, in
# decimal) drawn black on white from screen pixel (X, Y) of the graphics
# screen in the last shot, every pixel of every glyph (the VGA's font).
graphic_text_shows() {
    local gx=$1 gy=$2
    shift 2
    convert -size "${root_w}x${root_h}" -depth 8 "rgb:$work/shot.rgb" \
        -crop "$(( 640 * k ))x$(( 480 * k ))+${ox}+${oy}" +repage -sample '640x480!' \
        -depth 8 "gray:$work/screen.gray" || return 1
    local lines glyph pix i c x y want
    mapfile -t lines < <(od -An -tu1 -v -w640 -j $(( gy * 640 )) -N $(( 16 * 640 )) "$work/screen.gray")
    [ "${#lines[@]}" = 16 ] || return 1
    i=0
    for c in "$@"; do
        read -r -a glyph <<<"$(od -An -tu1 -v -j $(( c * 16 )) -N16 "$font")"
        for (( y = 0; y < 16; y++ )); do
            read -r -a pix <<<"${lines[y]}"
            for (( x = 0; x < 8; x++ )); do
                want=$(( (glyph[y] >> (7 - x)) & 1 ? 0 : 255 ))
                [ "${pix[gx + i * 8 + x]}" = "$want" ] || return 1
            done
        done
        i=$(( i + 1 ))
    done
}

# The question of a PC without a mouse driver, on the text screen.
mouse_question() {
    text_shows 0 "MS mouse driver not installed" && text_shows 1 "Press Esc to abort and any key to continue"
}
grey=aaaaaa
black=000000
white=ffffff

# The desktop's checkerboard: two neighbours are dark grey and white.
desktop_at() {
    local a b
    a=$(pixel "$1" "$2")
    b=$(pixel $(( $1 + 1 )) "$2")
    [ "$a$b" = 555555ffffff ] || [ "$a$b" = ffffff555555 ]
}

# The desktop, and the menu bar from line 1 down (its top edge black).
start_screen() {
    desktop_at 300 200 && is 300 0 $white && is 300 1 $black && is 300 10 $grey
}
# The banner's white band: the text line from y = last line - fh, the desktop
# just above it.
banner_at() {
    local top=$(( rows - 1 - fh ))
    is 636 "$top" $white && is 636 $(( top + fh - 1 )) $white && desktop_at 300 $(( top - 1 ))
}

# The File pull-down: panel (1, fh + 10)-(109, fh + 10 + 5 (fh + 5) + 2), its
# right side two black columns at 108 and 109; the two points lie in the blank
# ends of the labels " Load       " and " Exit       ".
pulldown_open() {
    local y0=$(( fh + 10 ))
    is 80 $(( y0 + fh / 2 + 3 )) $grey && is 80 $(( y0 + 4 * (fh + 5) + fh / 2 + 3 )) $grey &&
        is 109 $(( y0 + 40 )) $black && is 108 $(( y0 + 40 )) $black && desktop_at 111 $(( y0 + 40 ))
}
pulldown_closed() {
    local y0=$(( fh + 10 ))
    desktop_at 80 $(( y0 + fh / 2 + 3 )) && desktop_at 80 $(( y0 + 4 * (fh + 5) + fh / 2 + 3 )) &&
        desktop_at 108 $(( y0 + 40 ))
}

# The load box at (170, 5 fh): its frame's left side black, its face grey.
load_box_open() {
    is 170 $(( 5 * fh + 100 )) $black && is 175 $(( 5 * fh + 100 )) $grey
}
# caret_at X Y: the caret's grey line down the field's white row from (X, Y).
caret_at() {
    is "$1" "$2" $grey && is "$1" $(( $2 + 15 )) $grey
}

# The ask box is centred on the screen, over the desktop's middle.
question_up() {
    ! desktop_at 316 $(( rows / 2 ))
}
no_question() { ! question_up; }

# The VGA: 640 x 480, font height 16.
fh=16
start vga 480
wait_for "the start screen" start_screen
# How soon the window showed its first picture (printed, not judged).
grep "first picture" "$work/err" || echo "note: the window did not say when its first picture came"
wait_for "the banner" banner_at
wait_for "the menu bar" pulldown_closed

# A click on " Файл " (button rectangle (4, 3)-(52, 25)) opens the pull-down.
read -r mx my <<<"$(at 20 12)"
xdotool mousemove "$mx" "$my" click 1
wait_for "the File pull-down after a click" pulldown_open

xdotool key Escape
wait_for "the desktop after Esc" pulldown_closed

# File, Load from the keyboard; Cyrillic typed through the window
# replaces the marked mask: "ёжик" in code page 866 in the field at
# (218, 112), the caret blinking after it at x 250 (grey over white).
xdotool key Return
wait_for "the File pull-down after Enter" pulldown_open
xdotool key Return
wait_for "the load box" load_box_open
# The Cyrillic letters get keys of their own first: a letter the keyboard
# map lacks is mapped by xdotool for the moment of its key only, and a
# program that reads the key after the map went back sees another letter.
xmodmap -e "keycode 250 = Cyrillic_io" -e "keycode 251 = Cyrillic_zhe" \
        -e "keycode 252 = Cyrillic_i" -e "keycode 253 = Cyrillic_ka"
xdotool type 'ёжик'
wait_for "ёжик in the load box's field" graphic_text_shows 218 112 241 166 168 170

# The program idle for 10 s with the caret blinking: its processor time
# (user and system) over that time, printed and judged: an idle program
# takes at most 1 % of one core (100 ms of the 10 s).
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
used=$(( after - before ))
echo "idle CPU over 10 s, the load box's caret blinking: $(( used * 1000 / hz )) ms," \
     "$(awk -v t="$used" -v hz="$hz" 'BEGIN { printf "%.1f", 100 * t / hz / 10 }')% of one core"
[ $(( used * 1000 / hz )) -le 100 ] || fail "idle, the program took $(( used * 1000 / hz )) ms of 10 s (more than 1 % of a core)"
wait_for "the caret after the typed name" caret_at 250 112
xdotool key Escape
wait_for "the pull-down again after Esc in the load box" pulldown_open
xdotool key Escape
wait_for "the desktop after Esc" pulldown_closed
exit_from_keyboard

# Click to window: a 32 x 32 document loaded through the load box (the
# window's title then names it), and clicks on its cells, each a movement and
# a click together as a quick hand makes them. The time from the button
# going down to the clicked pixel showing in the preview at real size (away
# from the pointer) is measured for each click; the median is printed, not
# judged. Then SIGTERM with the unsaved clicks keeps the document, byte for
# byte, in $XDG_STATE_HOME/pixwright.
latency_clicks=24
if command -v python3 >/dev/null 2>&1; then
    printf '\x04\x20' >lat.ico
    head -c 128 /dev/zero >>lat.ico
    export XDG_STATE_HOME="$work/state"
    start vga 480
    fh=16
    wait_for "the start screen" start_screen
    xdotool key Return
    wait_for "the File pull-down after Enter" pulldown_open
    xdotool key Return
    wait_for "the load box" load_box_open
    xdotool type 'lat.ico'
    xdotool key Return
    timeout 10 xdotool search --sync --name '^LAT\.ICO - Pixwright$' >/dev/null ||
        fail "the window's title does not name the loaded document"
    # Cell (i, i) is 12 x 9 pixels from (50, 48); preview pixel (494 + i, 90 + i).
    points=()
    for (( i = 0; i < latency_clicks; i++ )); do
        read -r cx cy <<<"$(at $(( 50 + 12 * i + 6 )) $(( 48 + 9 * i + 4 )))"
        read -r px py <<<"$(at $(( 494 + i )) $(( 90 + i )))"
        points+=("$cx,$cy,$px,$py")
    done
    python3 - "${points[@]}" <<'PY' || fail "a click on the canvas did not show in the window within a second"
import ctypes, statistics, subprocess, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XFree.argtypes = [ctypes.c_void_p]
u = ctypes.c_uint
x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
root = x.XDefaultRootWindow(d)

def pixel(px, py):
    image = x.XGetImage(d, root, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
    data = ctypes.c_void_p.from_address(image + 16).value     # after width, height, xoffset, format
    value = ctypes.c_uint32.from_address(data).value & 0xFFFFFF
    x.XFree(data)
    x.XFree(image)
    return value

def button_down():
    r, c, i = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_int()
    mask = ctypes.c_uint()
    x.XQueryPointer(d, root, ctypes.byref(r), ctypes.byref(c), ctypes.byref(i), ctypes.byref(i),
                    ctypes.byref(i), ctypes.byref(i), ctypes.byref(mask))
    return mask.value & (1 << 8) != 0

took = []
for point in sys.argv[1:]:
    cx, cy, px, py = (int(v) for v in point.split(","))
    before = pixel(px, py)
    click = subprocess.Popen(["xdotool", "mousemove", str(cx), str(cy), "click", "1"])
    start = time.monotonic()
    down = None
    while True:
        now = time.monotonic()
        if down is None and button_down():
            down = now
        if pixel(px, py) != before:
            break
        if now - start > 1.0:
            sys.exit(1)
    took.append(1000 * (now - (down if down is not None else start)))
    click.wait()
    time.sleep(0.1)
took.sort()
print("click to window: median %.1f ms over %d clicks (fastest %.1f, slowest %.1f)"
      % (statistics.median(took), len(took), took[0], took[-1]))
PY
    kill -TERM "$pid"
    ended_with 0 "SIGTERM with unsaved clicks"
    kept=$(ls "$XDG_STATE_HOME/pixwright/" 2>/dev/null)
    [ "$(echo "$kept" | grep -c .)" = 1 ] || fail "SIGTERM kept not one file: '$kept'; stderr: $(cat "$work/err")"
    grep -q "kept in $XDG_STATE_HOME/pixwright/$kept" "$work/err" || fail "no line names the kept file: $(cat "$work/err")"
    want=$(python3 -c "
import sys
rows = bytearray(128)
for i in range($latency_clicks):
    rows[i * 4 + i // 8] |= 0x80 >> (i % 8)
sys.stdout.write((bytes([4, 32]) + bytes(rows)).hex())")
    [ "$(od -An -tx1 -v "$XDG_STATE_HOME/pixwright/$kept" | tr -d ' \n')" = "$want" ] ||
        fail "the kept file does not hold the clicked document"
    unset XDG_STATE_HOME
fi

# The EGA: 640 x 350 stretched to 4:3, font height 14.
fh=14
start ega 350
wait_for "the EGA start screen" start_screen
wait_for "the EGA banner" banner_at
if command -v python3 >/dev/null 2>&1; then
    exit_by_close_button
else
    echo "note: no python3 to press the close button; File, Exit instead"
    exit_from_keyboard
fi

# The close button pressed again while the Exit question is up is not a
# second question: after Cancel the desktop stays. And a window destroyed by
# another client ends the program normally.
if command -v python3 >/dev/null 2>&1; then
    start vga 480
    fh=16
    wait_for "the start screen" start_screen
    press_close_button
    wait_for "the Exit question after the close button" question_up
    press_close_button
    sleep 0.3
    xdotool key Tab Return
    wait_for "the desktop after Cancel" no_question
    sleep 1
    shot
    no_question && start_screen || fail "the Exit question came back after Cancel"
    xdotool windowclose "$wid" 2>/dev/null || fail "xdotool could not destroy the window"
    ended_with 0 "the window destroyed from outside"
    grep -q "X Error" "$work/err" && fail "an X error was printed: $(cat "$work/err")"
fi

# A setting the program does not know stops it before any window opens: one
# line naming the variable, exit code 2.
env -u PIXWRIGHT_SCRIPT PIXWRIGHT_ADAPTER=bogus timeout 10 "$prog" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "PIXWRIGHT_ADAPTER=bogus: exit code $rc, not 2"
[ "$(wc -l <"$work/err")" = 1 ] || fail "PIXWRIGHT_ADAPTER=bogus: stderr is not one line: $(cat "$work/err")"
grep -q 'PIXWRIGHT_ADAPTER=bogus' "$work/err" || fail "the line does not name the variable: $(cat "$work/err")"
[ -z "$(xdotool search --name '^Pixwright$' 2>/dev/null)" ] || fail "a window opened for a bad setting"

# Signals from the terminal: SIGINT is the close button (the Exit question)
# and a second one while the question is up ends normally; SIGTERM and
# SIGHUP end normally at once.
start vga 480
fh=16
wait_for "the start screen" start_screen
kill -INT "$pid"
wait_for "the Exit question after SIGINT" question_up
kill -INT "$pid"
ended_with 0 "a second SIGINT at the Exit question"
for sig in TERM HUP; do
    start vga 480
    wait_for "the start screen" start_screen
    kill -"$sig" "$pid"
    ended_with 0 "SIG$sig"
done

# Without a mouse driver the question is on the text screen in the window:
# Esc ends with exit code 1, Space goes on to the desktop.
start vga 400 0
wait_for "the missing-mouse question in the window" mouse_question
xdotool key Escape
ended_with 1 "Esc at the missing-mouse question"
start vga 400 0
wait_for "the missing-mouse question in the window" mouse_question
xdotool key space
rows=480
fh=16
wait_for "the start screen after Space" start_screen
exit_from_keyboard

# A fatal error stays on the text screen in the window until a key is
# pressed; the exit code is the fatal one.
start none 400
wait_for "the fatal message in the window" text_shows 0 "This program requies EGA/VGA adapters"
text_shows 1 "Abnormal program termination" || fail "no \"Abnormal program termination\" in the window"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the window closed before the fatal message was read"
xdotool key space
ended_with 3 "a key after the fatal message"
echo "window end-to-end: passed (scale ${k}x)"
exit 0
