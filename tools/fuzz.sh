#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (make fuzz, make fuzz-ci).
#
#   fuzz.sh run BUILD RUNS     each target for RUNS executions (FUZZ_MAX_SECONDS,
#                              when set, caps each target's time as well)
#   fuzz.sh ci  BUILD SECONDS  replay every corpus, then each target SECONDS
#
# Corpora: BUILD/corpus/<target> (what the fuzzer found; kept between runs),
# fuzz/seeds/<target> (written by hand), and seeds made here from the
# program's own files: the build's fonts, icons and pointer shapes (behind the
# byte that picks the file) and the sample documents. Findings are written
# to BUILD/findings/<target>/. The exit code is 1 when any target failed.
# FUZZ_ONLY=<target> runs one target alone.
set -u
mode=$1
build=$2
amount=$3
src=$(cd "$(dirname "$0")/.." && pwd)
data=$build/data
fail=0

# made_seeds TARGET: the seed folder of files made from the program's own.
made_seeds() {
    local dir=$build/seeds/$1
    rm -rf "$dir"
    mkdir -p "$dir"
    case $1 in
        font_file)
            { printf '\000'; cat "$data/vga!font.fnt"; } >"$dir/vga"
            { printf '\001'; cat "$data/ega!font.fnt"; } >"$dir/ega" ;;
        icon_files)
            local i=0
            for f in arrleft arrright arrup arrdown bool abool choice achoice; do
                { printf "\\$(printf '%03o' $i)"; cat "$data/$f.icn"; } >"$dir/$f"
                i=$((i + 1))
            done ;;
        cursor_files)
            local i=0
            for f in stdarr wait select is; do
                { printf "\\$(printf '%03o' $i)"; cat "$data/$f.crs"; } >"$dir/$f"
                i=$((i + 1))
            done ;;
        icon_document)
            # Behind the byte that picks the screen: 0 VGA, 1 EGA.
            for f in "$src"/samples/*.ico; do
                local b=${f##*/}
                { printf '\000'; cat "$f"; } >"$dir/vga_$b"
                { printf '\001'; cat "$f"; } >"$dir/ega_$b"
            done ;;
        script)
            cp "$src"/tests/soak/cases/*.txt "$dir/" 2>/dev/null ;;
        convert_readers)
            # Behind the byte that picks the reader: 0 .ico, 1 PNG, 3 PBM,
            # 4 XBM; each sample as a document and in each format the
            # build's converter writes (when it was built here).
            local conv=$build/pixwright-convert
            for f in "$src"/samples/*.ico; do
                local b=${f##*/}
                b=${b%.ico}
                { printf '\000'; cat "$f"; } >"$dir/ico_$b"
                [ -x "$conv" ] || continue
                for e in png pbm xbm; do
                    "$conv" --force "$f" "$dir/tmp.$e" 2>/dev/null || continue
                    case $e in png) n=001 ;; pbm) n=003 ;; xbm) n=004 ;; esac
                    { printf "\\$n"; cat "$dir/tmp.$e"; } >"$dir/${e}_$b"
                    rm -f "$dir/tmp.$e"
                done
            done ;;
    esac
    echo "$dir"
}

printf '%-16s %12s %10s %s\n' target executions exec/s result
for exe in "$build"/fuzz_${FUZZ_ONLY:-*}; do
    [ -x "$exe" ] || continue
    name=${exe##*/fuzz_}
    corpus=$build/corpus/$name
    findings=$build/findings/$name
    mkdir -p "$corpus" "$findings"
    dirs=("$corpus" "$(made_seeds "$name")")
    [ -d "$src/fuzz/seeds/$name" ] && dirs+=("$src/fuzz/seeds/$name")
    log=$build/findings/$name.log
    common=(-artifact_prefix="$findings/" -print_final_stats=1 -timeout=25 -rss_limit_mb=4096 -max_len=8192)
    if [ "$mode" = ci ]; then
        # Replay: every input of every corpus once, no mutation.
        "$exe" "${common[@]}" -runs=0 "${dirs[@]}" >"$log" 2>&1
        rc=$?
        if [ $rc = 0 ]; then
            "$exe" "${common[@]}" -max_total_time="$amount" "${dirs[@]}" >>"$log" 2>&1
            rc=$?
        fi
    else
        cap=()
        [ -n "${FUZZ_MAX_SECONDS:-}" ] && cap=(-max_total_time="$FUZZ_MAX_SECONDS")
        "$exe" "${common[@]}" "${cap[@]}" -runs="$amount" "${dirs[@]}" >"$log" 2>&1
        rc=$?
    fi
    runs=$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -n 1 | grep -a -o '[0-9]*$')
    rate=$(grep -a -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -n 1 | grep -a -o '[0-9]*$')
    if [ $rc = 0 ]; then
        result=ok
    else
        result="FAILED (exit $rc): $(grep -a -m1 -E 'ERROR|GUARD|runtime error' "$log") -- see $log"
        fail=1
    fi
    printf '%-16s %12s %10s %s\n' "$name" "${runs:-?}" "${rate:-?}" "$result"
done
exit $fail
