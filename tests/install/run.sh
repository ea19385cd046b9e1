#!/usr/bin/env bash
# The installation: `cmake --install` with DESTDIR into a temporary folder
# (as `make install DESTDIR=...` does), every file where it belongs; the
# installed editor started from another folder under the script host finds
# its data and draws what the build tree's editor draws; the installed
# converter runs; the desktop entry passes desktop-file-validate; `man -l`
# shows both manual pages without a warning; the icons are 16, 32, 48 and
# 64 pixels square. Then the uninstall script removes exactly what the
# manifest lists, and the folder is empty again.
#
#   run.sh BUILD_DIR SOURCE_DIR
#
# The build's own install_manifest.txt (from a real `make install`) is kept.
set -u
build=$1
src=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in desktop-file-validate man identify cmp; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (make test installs it)"
done

work=$(mktemp -d)
manifest="$build/install_manifest.txt"
kept=
if [ -f "$manifest" ]; then
    kept="$work/kept_manifest"
    cp "$manifest" "$kept"
fi
cleanup() {
    if [ -n "$kept" ]; then cp "$kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap cleanup EXIT

stage=$work/stage
prefix=/usr/local
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
mv "$manifest" "$work/manifest"
root=$stage$prefix

for f in bin/pixwright bin/pixwright-convert share/applications/pixwright.desktop \
         share/man/man1/pixwright.1 share/man/man1/pixwright-convert.1 \
         "share/pixwright/vga!font.fnt" share/pixwright/stdarr.crs; do
    [ -f "$root/$f" ] || fail "$f is not installed"
done
for n in 16 32 48 64; do
    icon=$root/share/icons/hicolor/${n}x${n}/apps/pixwright.png
    [ -f "$icon" ] || fail "no ${n}x${n} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $(identify -format '%wx%h' "$icon")"
done
# Nothing outside the prefix, and the manifest lists every file written.
[ -z "$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside $prefix: $(ls "$stage")"
[ "$(find "$stage" -type f | sort)" = "$(sed "s|^|$stage|" "$work/manifest" | sort)" ] ||
    fail "the manifest does not list what was written"
count=$(wc -l <"$work/manifest")

# The installed editor from another folder, a document named on its command
# line, draws what the build tree's editor draws.
mkdir "$work/elsewhere" "$work/here"
cp "$src/samples/house.ico" "$work/elsewhere/"
cp "$src/samples/house.ico" "$work/here/"
printf 'wait 2\nshot %s\n' "$work/installed.png" >"$work/installed.txt"
printf 'wait 2\nshot %s\n' "$work/built.png" >"$work/built.txt"
(cd "$work/elsewhere" && PIXWRIGHT_SCRIPT="$work/installed.txt" "$root/bin/pixwright" house.ico >"$work/out" 2>&1) ||
    fail "the installed editor failed: $(cat "$work/out")"
(cd "$work/here" && PIXWRIGHT_SCRIPT="$work/built.txt" "$build/pixwright" house.ico >"$work/out" 2>&1) ||
    fail "the built editor failed: $(cat "$work/out")"
cmp -s "$work/installed.png" "$work/built.png" || fail "the installed editor draws another first screen"
"$root/bin/pixwright-convert" "$work/elsewhere/house.ico" "$work/house.png" || fail "the installed converter failed"

# The desktop entry.
out=$(desktop-file-validate "$root/share/applications/pixwright.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate warns: $out"
grep -qx 'Exec=pixwright %f' "$root/share/applications/pixwright.desktop" || fail "no Exec=pixwright %f"

# The manual pages.
for page in pixwright pixwright-convert; do
    text=$(MANPAGER=cat MANWIDTH=80 man -l "$root/share/man/man1/$page.1" 2>"$work/man.err") ||
        fail "man -l $page.1 failed: $(cat "$work/man.err")"
    [ ! -s "$work/man.err" ] || fail "man -l $page.1 warns: $(cat "$work/man.err")"
    case $text in *NAME*"$page"*SYNOPSIS*EXIT\ STATUS*) ;; *) fail "$page.1 does not show its sections" ;; esac
done

# Uninstall: exactly what the manifest lists, and the program's data folder.
DESTDIR="$stage" cmake -DMANIFEST="$work/manifest" -P "$src/cmake/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
    fail "uninstall failed: $(cat "$work/uninstall.log")"
left=$(find "$stage" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -d "$root/share/pixwright" ] || fail "share/pixwright is left"
echo "install: $count files installed, run from another folder, validated and removed"
exit 0
