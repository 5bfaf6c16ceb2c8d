# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The skeleton the screenshot scripts share, sourced by each: build the program, a working
# folder removed at the end with the helpers started for the shot, and a shot taken under
# Xvfb by a function of the script. The shot function runs in a bash of its own inside
# xvfb-run; it sees the library, the functions it calls and the variables the script exports.
#
#   source "$(dirname "$0")/lib/screenshot.sh"    # sets repo and work, builds
#   shot_keep PID [SIGNAL]                          # ended (and waited for) at the end
#   shoot() { cd "$work"; shot_start_app ARGS...; shot_main_window X Y; ...; shot_end_app; }
#   shot_in_xvfb shoot [FUNCTION...]                # FUNCTION: more functions shoot calls
#   shot_crop "$work/shot.png" 1269x719+20+20 OUT
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$repo/scripts/build" >/dev/null

work=$(mktemp -d)
export repo work

shot_pids=()
shot_signals=()
shot_cleanup() {
    local i
    for i in "${!shot_pids[@]}"; do
        kill "-${shot_signals[$i]}" "${shot_pids[$i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap shot_cleanup EXIT

# shot_keep PID [SIGNAL]: a process started for the shot (a server), ended with SIGNAL
# (TERM by default) when the script ends.
shot_keep() {
    shot_pids+=("$1")
    shot_signals+=("${2:-TERM}")
}

# shot_in_xvfb FUNCTION [MORE_FUNCTIONS...]: runs FUNCTION in a 1400 x 900 Xvfb screen.
shot_in_xvfb() {
    {
        echo '#!/usr/bin/env bash'
        echo 'set -e'
        echo "source $(printf '%q' "$repo/scripts/lib/screenshot-session.sh")"
        declare -f "$@"
        echo "$1"
    } >"$work/shoot.sh"
    chmod +x "$work/shoot.sh"
    xvfb-run -a -s "-screen 0 1400x900x24" "$work/shoot.sh"
}

# shot_crop SHOT GEOMETRY OUT: the part of the screen a picture shows.
shot_crop() {
    convert "$1" -crop "$2" +repage "$3"
}
