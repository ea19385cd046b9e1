# Sourced by the window tests: what both need before and around their run
# in an X server of their own.

# need_tools TOOL...: skips the test (exit code 77) when a tool is missing.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# make_work: a temporary folder, $work, removed when the script ends, and
# the program started there ($pid, empty while none runs) ended with it.
make_work() {
    work=$(mktemp -d)
    pid=
    trap cleanup_work EXIT
}
cleanup_work() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    rm -rf "$work"
}

# run_in_own_x_server LIMIT SCRIPT ARGS...: runs the script again inside an
# X server of its own (-a: a free display number), 1280 x 1024, without key
# auto-repeat so that a key is exactly one key word, within LIMIT seconds.
# The script's second run sees PW_E2E_IN_X set.
run_in_own_x_server() {
    local limit=$1
    shift
    export PW_E2E_IN_X=1
    if command -v xauth >/dev/null 2>&1; then
        timeout "$limit" xvfb-run -a -s "-screen 0 1280x1024x24 -r" bash "$@"
        exit $?
    fi
    # xvfb-run needs xauth (only recommended by the xvfb package): without it
    # the server is started here, and tells the display number it chose.
    local dir
    dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -r -nolisten tcp 3>"$dir/display" 2>/dev/null &
    local xvfb=$!
    trap "kill $xvfb 2>/dev/null; rm -rf '$dir'" EXIT
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    [ -s "$dir/display" ] || fail "Xvfb did not start"
    DISPLAY=":$(head -n 1 "$dir/display")" timeout "$limit" bash "$@"
    exit $?
}

# find_window PATTERN MIN_SCALE: waits for the program's window (its title
# matching PATTERN), focuses it and sets wid, its whole-number scale k (at
# least MIN_SCALE) and the picture's top left corner (ox, oy) on the root
# window. Needs $work/err, the program's standard error.
find_window() {
    wid=$(timeout 20 xdotool search --sync --name "$1" | head -n 1)
    [ -n "$wid" ] || fail "no window titled Pixwright appeared; stderr: $(cat "$work/err")"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    k=$(( WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480 ))
    [ "$k" -ge "$2" ] || fail "window ${WIDTH}x${HEIGHT} is not scaled ${2}x or more"
    ox=$(( X + (WIDTH - 640 * k) / 2 ))
    oy=$(( Y + (HEIGHT - 480 * k) / 2 ))
    xdotool windowfocus --sync "$wid" 2>/dev/null
}
