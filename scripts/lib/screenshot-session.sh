# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154 # repo comes with the environment of the shot
# The steps of a shot inside Xvfb, sourced by the shot script that scripts/lib/screenshot.sh
# writes: start the program, find and place its windows, click, photograph, end.

# shot_start_app [ARGUMENTS...]: starts the built program with the arguments; app is its pid.
shot_start_app() {
    "$repo/build/src/app/vindrosk" "$@" &
    app=$!
}

# shot_window TITLE: the id of the first window whose title matches TITLE (a regular
# expression), waiting up to ten seconds for it.
shot_window() {
    local id=
    for _ in $(seq 1 50); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && break
        sleep 0.2
    done
    echo "$id"
}

# shot_main_window X Y: waits for the main window, lets it settle, moves it to (X, Y) of
# the screen and makes it the active window, as a user's window is before the first click
# (Xvfb has no window manager to do it; a click into an inactive window finds no focus to
# keep); win is its id.
shot_main_window() {
    win=$(shot_window "Vindrosk v.0.5")
    sleep 1
    xdotool windowmove "$win" "$1" "$2"
    xdotool windowfocus --sync "$win"
    sleep 0.5
}

# shot_click X Y [BUTTON]: a click at (X, Y) of the main window's client area.
shot_click() {
    xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"
}

# shot_hent_logg: a click on "Hent logg", which lies at (288, 22), 94 x 31, in the main
# window's client area.
shot_hent_logg() {
    shot_click 335 37
}

# shot_take FILE: the whole screen as a picture.
shot_take() {
    import -window root "$1"
}

# shot_end_app: ends the program.
shot_end_app() {
    kill "$app"
}
