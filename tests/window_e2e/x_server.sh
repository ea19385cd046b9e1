# Sourced by the window tests: runs the calling script again inside an X
# server of its own (-a: a free display number), 1280 x 1024, without key
# auto-repeat so that a key is exactly one key word, within `limit` seconds.
# The script's second run sees PW_E2E_IN_X set. Needs `fail` defined.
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
