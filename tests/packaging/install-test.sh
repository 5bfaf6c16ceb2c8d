#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and starts the installed desktop launcher the way
# the menu does, with a fresh home folder:
#
#  1. Offscreen, with an empty XDG_DATA_HOME: the launcher makes $XDG_DATA_HOME/vindrosk and
#     copies nothing into it, and vindrosk starts there and keeps running until it is told to
#     stop (it does not crash). Timed (VINDROSK_STARTUP_PROBE), such a start paints and ends
#     without an error report: the program finds the shipped picture of this prefix, which is
#     in no default data folder, through the launcher.
#  2. With XDG_DATA_HOME unset and a picture of the user's own already in
#     ~/.local/share/vindrosk: the picture is left as it was. When Xvfb, xwininfo and
#     ImageMagick are at hand this run goes to a virtual X display, and the main window must
#     come up alone (no error box) with the user's picture drawn as its map; a further fresh
#     start there must show the shipped picture in the map area.
#  3. A relative XDG_DATA_HOME is ignored, and a dangling link where the picture would go is
#     neither replaced nor written through; the program passes it and shows the shipped
#     picture.
#
# Asked for --help or --version, the launcher makes and copies nothing.
#
#   install-test.sh CMAKE BUILD_DIR HAS_APP VERSION
#
# Exits 77 (skipped) when the build has no vindrosk program (HAS_APP is 0).
set -eu

picture=AzimuthalMap3000km705x705.bmp
main_caption='Vindrosk v.0.5'

# Phase 2 on the X display that xvfb-run has opened: see x_phase below.
if [ "${1:-}" = --x-phase ]; then
    x_phase=1
    shift
else
    x_phase=0
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds.
wait_for() {
    limit=$(($1 * 10))
    shift
    tries=0
    while ! "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt "$limit" ] || return 1
        sleep 0.1
    done
}

# stop PID LOG: the program must still be running; ends it and checks that it did not crash
# on the way out (0, or 143 for death by SIGTERM; a crash would be 134, 139, ...).
stop() {
    if ! kill -0 "$1" 2>/dev/null; then
        status=0
        wait "$1" || status=$?
        cat "$2" >&2
        fail "vindrosk ended on its own (status $status) instead of staying up"
    fi
    kill -TERM "$1"
    status=0
    # (The shell would report the death by SIGTERM on its own; that is the expected end.)
    { wait "$1"; } 2>/dev/null || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 143 ]; then
        cat "$2" >&2
        fail "vindrosk ended with status $status when told to stop"
    fi
}

# The main window and the other top-level windows that are shown, on the X display.
main_window_id() {
    xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$main_caption\": .*/\1/p" | head -n 1
}
main_window_shown() {
    id=$(main_window_id)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'
}
other_shown_windows() {
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        [ "$id" != "$1" ] || continue
        if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
            xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: //p'
        fi
    done
}

# x_run HOME PICTURE [XDG_DATA_HOME]: starts the launcher on the X display, waits for the main
# window, checks that no other window (an error report) came up, takes a picture of the main
# window and stops the program.
x_run() {
    if [ $# -eq 3 ]; then
        XDG_DATA_HOME=$3 HOME=$1 "$launcher" >"$work/x-run.log" 2>&1 </dev/null &
    else
        HOME=$1 "$launcher" >"$work/x-run.log" 2>&1 </dev/null &
    fi
    pid=$!
    trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT
    wait_for 10 main_window_shown || {
        cat "$work/x-run.log" >&2
        fail "the main window \"$main_caption\" did not come up"
    }
    # Let the first paint and any error report appear.
    sleep 1
    id=$(main_window_id)
    others=$(other_shown_windows "$id")
    if [ -n "$others" ]; then
        cat "$work/x-run.log" >&2
        fail "besides the main window, these windows are open (an error report?): $others"
    fi
    import -window "$id" "$2" || fail "could not take a picture of the main window"
    stop "$pid" "$work/x-run.log"
    trap - EXIT
}

if [ "$x_phase" = 1 ]; then
    # Arguments: the launcher, the work folder, the shipped picture.
    launcher=$1
    work=$2
    shipped=$3

    # The user's own picture is one solid colour that the window draws nowhere else: its
    # pixels show where the map area is, and that it shows this picture.
    x_run "$work/home2" "$work/own-window.png"
    share=$(convert "$work/own-window.png" -alpha off -fill black +opaque '#FF00FF' \
        -fill white -opaque '#FF00FF' -colorspace Gray -format '%[fx:mean]' info:)
    map_area=$(convert "$work/own-window.png" -alpha off -fill black +opaque '#FF00FF' \
        -format '%@' info:)
    awk -v share="$share" 'BEGIN { exit !(share > 0.25) }' ||
        fail "the main window does not show the user's picture (its colour covers $share of it)"
    case "$map_area" in
    705x705+*) ;;
    *) fail "the map area is $map_area instead of 705 x 705 pixels" ;;
    esac
    echo "ok: the main window came up alone, its map area ($map_area) showing the user's picture"

    # A fresh user: the map area shows the shipped picture, pixel for pixel (no spots yet).
    mkdir "$work/home4"
    x_run "$work/home4" "$work/shipped-window.png" "$work/data4"
    convert "$work/shipped-window.png" -crop "$map_area" +repage "$work/shown.png" ||
        fail "could not cut the map area out of the window's picture"
    differing=$(compare -metric AE "$work/shown.png" "$shipped" null: 2>&1) || true
    awk -v n="$differing" 'BEGIN { exit !(n + 0 == n && n <= 705 * 705 / 100) }' ||
        fail "the map area does not show the shipped picture ($differing pixels differ)"
    echo "ok: a fresh start shows the shipped picture in the map area ($differing pixels differ)"
    exit 0
fi

[ $# -eq 4 ] || fail "usage: install-test.sh CMAKE BUILD_DIR HAS_APP VERSION"
cmake=$1
build=$2
has_app=$3
version=$4

if [ "$has_app" != 1 ]; then
    echo "SKIP: this build has no vindrosk program"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vindrosk-install-test.XXXXXX")
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
launcher=$prefix/bin/vindrosk-launcher
shipped=$prefix/share/vindrosk/$picture
[ -x "$launcher" ] || fail "no launcher at bin/vindrosk-launcher"
[ -x "$prefix/bin/vindrosk" ] || fail "no program at bin/vindrosk"
[ -f "$shipped" ] || fail "no shipped map picture at share/vindrosk/$picture"

unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen

# The installed program answers --version, also through the launcher, which passes its
# arguments on; then the launcher makes no folder and copies no picture.
mkdir "$work/version-home"
answer=$(HOME=$work/version-home timeout 10 "$prefix/bin/vindrosk" --version </dev/null) ||
    fail "vindrosk --version failed"
case "$answer" in
*"$version"*"GNU GPL version 3 or later"*) echo "ok: vindrosk --version: $answer" ;;
*) fail "vindrosk --version does not name $version and the licence: $answer" ;;
esac
for arguments in --version --help "--server http://127.0.0.1:9 -h"; do
    # (Word splitting of $arguments is meant.)
    # shellcheck disable=SC2086
    answer=$(cd "$work/version-home" && HOME=$work/version-home timeout 10 "$launcher" $arguments \
        </dev/null) || fail "vindrosk-launcher $arguments failed"
    case "$arguments $answer" in
    "--version "*"$version"*) ;;
    "--version "*) fail "vindrosk-launcher --version does not pass --version on: $answer" ;;
    *"Usage: vindrosk "*) ;;
    *) fail "vindrosk-launcher $arguments does not pass its arguments on: $answer" ;;
    esac
    [ -z "$(ls -A "$work/version-home")" ] ||
        fail "vindrosk-launcher $arguments left files behind: $(find "$work/version-home")"
    echo "ok: vindrosk-launcher $arguments answers and copies nothing"
done

# probe_run LOG: the launcher's start as timed: the program paints once and ends; it must end
# with status 0 and no error report (none written on standard error).
probe_run() {
    log=$1
    shift
    status=0
    env "$@" VINDROSK_STARTUP_PROBE=1 timeout 10 "$launcher" >"$log" 2>&1 </dev/null ||
        status=$?
    grep -q '^vindrosk-first-paint ' "$log" && [ "$status" -eq 0 ] &&
        ! grep -q '^vindrosk-error-report ' "$log" || {
        cat "$log" >&2
        fail "the timed start through the launcher ended with status $status"
    }
}

# 1. A fresh user: the folder is made, nothing is copied, and the program keeps running.
mkdir "$work/home1"
HOME=$work/home1 XDG_DATA_HOME=$work/data1 "$launcher" >"$work/run1.log" 2>&1 </dev/null &
pid=$!
wait_for 5 test -d "$work/data1/vindrosk" || {
    cat "$work/run1.log" >&2
    fail "the launcher did not make $work/data1/vindrosk"
}
sleep 2
stop "$pid" "$work/run1.log"
pid=
[ -z "$(ls -A "$work/data1/vindrosk")" ] ||
    fail "the launcher copied into the user's folder: $(ls -A "$work/data1/vindrosk")"
echo "ok: a fresh start made the user's folder, copied nothing into it and kept running"
# The prefix is in no default data folder: the launcher names it to the program.
probe_run "$work/run1-timed.log" HOME="$work/home1" XDG_DATA_HOME="$work/data1"
[ -z "$(ls -A "$work/data1/vindrosk")" ] || fail "the timed start left files behind"
echo "ok: a fresh start through the launcher finds the shipped picture: no error report"

# 2. A user with a picture of their own, found through HOME alone.
own_dir=$work/home2/.local/share/vindrosk
mkdir -p "$own_dir"
if command -v xvfb-run >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1 &&
    command -v import >/dev/null 2>&1 && command -v convert >/dev/null 2>&1; then
    convert -size 705x705 xc:'#FF00FF' "BMP3:$own_dir/$picture" ||
        fail "could not make the user's picture"
    cp -- "$own_dir/$picture" "$work/own.bmp"
    HOME=$work/home2 QT_QPA_PLATFORM=xcb timeout 30 \
        xvfb-run -a -s '-screen 0 1600x1000x24' sh "$0" --x-phase "$launcher" "$work" "$shipped" ||
        fail "the run on a virtual X display failed"
else
    echo "note: no Xvfb, xwininfo or ImageMagick: the window is not looked at"
    # Any bytes will do: the launcher must not look inside.
    printf 'the user'"'"'s own picture\n' >"$own_dir/$picture"
    cp -- "$own_dir/$picture" "$work/own.bmp"
    HOME=$work/home2 "$launcher" >"$work/run2.log" 2>&1 </dev/null &
    pid=$!
    sleep 2
    stop "$pid" "$work/run2.log"
    pid=
fi
cmp -s -- "$work/own.bmp" "$own_dir/$picture" || fail "the user's own picture was overwritten"
[ ! -e "$work/home2/.local/share/vindrosk/.$picture" ] || fail "a temporary file was left"
echo "ok: the user's own picture was kept"

# 3. A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and a
# dangling link in the user's folder is neither replaced nor written through.
link_dir=$work/home3/.local/share/vindrosk
mkdir -p "$link_dir" "$work/cwd3"
ln -s "$work/link-target.bmp" "$link_dir/$picture"
# The link is no picture: the program passes it and shows the shipped one.
(cd "$work/cwd3" && probe_run "$work/run3.log" HOME="$work/home3" XDG_DATA_HOME=relative)
[ ! -e "$work/cwd3/relative" ] || fail "the launcher used a relative XDG_DATA_HOME"
[ -L "$link_dir/$picture" ] && [ ! -e "$work/link-target.bmp" ] ||
    fail "the launcher wrote over or through a link in the user's folder"
echo "ok: a relative XDG_DATA_HOME and a dangling link were left alone"
