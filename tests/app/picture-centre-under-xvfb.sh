#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, as a user meets it: with a map picture made for another
# station (FN42HN) in the working folder, "Hent logg" for the JO59JW sender draws the spots on
# white, not on the wrong picture; with the picture made for JO59JW the map is the picture.
# Counts the white pixels of the map area in a screenshot of each.
#
#   picture-centre-under-xvfb.sh VINDROSK VINDROSK_MAKEMAP SPOTSERVER_PY
set -euo pipefail
program=$1 makemap=$2 spotserver=$3
work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$spotserver" "$port" &
server=$!

# The map area's share of white pixels after "Hent logg", with a picture made for LOCATOR.
white_share() {
    rm -f "$work"/*.bmp
    "$makemap" "$1" "$work/AzimuthalMap3000km705x705.bmp"
    cat >"$work/shoot.sh" <<SHOOT
#!/usr/bin/env bash
set -e
cd "$work"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/none"
# A real window on the X server, whatever the tests' own platform is.
export QT_QPA_PLATFORM=xcb
"$program" --server "http://127.0.0.1:$port" &
app=\$!
trap 'kill \$app 2>/dev/null || true' EXIT
for _ in \$(seq 1 50); do
    win=\$(xdotool search --name "Vindrosk v.0.5" 2>/dev/null | head -1) && [ -n "\$win" ] && break
    sleep 0.2
done
sleep 1
xdotool windowmove "\$win" 0 0
sleep 0.5
xdotool mousemove --window "\$win" 335 37 click 1
sleep 2
import -window root "$work/shot.png"
SHOOT
    chmod +x "$work/shoot.sh"
    xvfb-run -a -s "-screen 0 1400x900x24" "$work/shoot.sh"
    # The map area lies at (554, 0), 705 x 705, in the window's client area.
    convert "$work/shot.png" -crop 705x705+554+0 +repage -fill black +opaque white \
        -format '%[fx:mean]' info:
}

wrong=$(white_share FN42HN)
right=$(white_share JO59JW)
echo "white share of the map: $wrong with a picture for FN42HN, $right with one for JO59JW"
awk -v wrong="$wrong" -v right="$right" 'BEGIN { exit !(wrong > 0.95 && right < 0.5) }' || {
    echo "FAIL: the wrong picture is not replaced by white, or the right one is not drawn" >&2
    exit 1
}
echo "ok: spots on white with another station's picture, on the picture with the sender's"
