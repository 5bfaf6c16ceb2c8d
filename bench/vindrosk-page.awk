# SPDX-License-Identifier: GPL-3.0-or-later
# The peer of `vindrosk-cli --page FILE` in scripts/bench: the same analysis lines from a spot
# page, written in awk as a user with a shell would write it. It splits each row line on its
# cell separators and computes the distance and bearing with the program's formulas, so that
# it prints the same lines for the generated benchmark pages (scripts/bench checks that it
# does). It is no replacement for the program: separators are matched in lower case only,
# and a bad digit in a locator or a number is not looked at.
#
#   mawk -v date=2022-05-10 -f bench/vindrosk-page.awk PAGE
BEGIN {
    if (date == "")
        date = "2022-05-10"
    pi = 3.141592653589793
    rad = 0.017453292519943295
    for (i = 0; i < 26; ++i) {
        letter[sprintf("%c", 65 + i)] = i
        letter[sprintf("%c", 97 + i)] = i
    }
    # The sub-square latitude term (letter * 2.5 / 60) as the program computes it, in single
    # precision, for the letters A..Z.
    n = split("0 0.041666667908430099 0.083333335816860199 0.125 0.1666666716337204 " \
              "0.2083333283662796 0.25 0.2916666567325592 0.3333333432674408 0.375 " \
              "0.4166666567325592 0.4583333432674408 0.5 0.54166668653488159 " \
              "0.58333331346511841 0.625 0.66666668653488159 0.70833331346511841 0.75 " \
              "0.79166668653488159 0.83333331346511841 0.875 0.91666668653488159 " \
              "0.95833331346511841 1 1.0416666269302368", term, " ")
    for (i = 1; i <= n; ++i)
        latTerm[i - 1] = term[i] + 0
}

# A four-character locator counts as its sub-square "LL".
function lon(g) {
    if (length(g) == 4)
        g = g "LL"
    t = letter[substr(g, 1, 1)] * 20
    t = substr(g, 3, 1) * 2 + t
    t = (letter[substr(g, 5, 1)] * 5) / 60 + t
    t = t + 0.0416666679084301
    return t - 180
}

function lat(g) {
    if (length(g) == 4)
        g = g "LL"
    t = letter[substr(g, 2, 1)] * 10
    t = substr(g, 4, 1) + t
    t = latTerm[letter[substr(g, 6, 1)]] + t
    t = t + 0.02083333395421505
    return t - 90
}

# Whether a locator names a place on the earth: four or six characters, coordinates in range.
function place(g, la, lo) {
    return (length(g) == 4 || length(g) == 6) && la >= -90 && la <= 90 && lo >= -180 && lo <= 180
}

function rounded(x) {
    return x < 0 ? -int(-x + 0.5) : int(x + 0.5)
}

function clamp(s) {
    return s < -1 ? -1 : (s > 1 ? 1 : s)
}

/<tr id="(even|odd)row"><td align=left>&nbsp;/ {
    sub(/\r$/, "")
    row = substr($0, index($0, "<td align=left>&nbsp;") + 21)
    gsub(/&nbsp;<\/td><td align=(left|right)>&nbsp/, "", row)
    row = substr(row, 1, length(row) - 16)
    if (!index(row, date))
        next
    split(row, f, ";")
    lat1 = lat(f[6]); lon1 = lon(f[6]); lat2 = lat(f[10]); lon2 = lon(f[10])
    if (!place(f[6], lat1, lon1) || !place(f[10], lat2, lon2)) {
        printf("%s;%s;%s;%d;%d;-1;-1\n", f[1], f[9], f[10], f[4], f[7])
        next
    }
    a = lat1 * rad; b = lon1 * rad; c = lat2 * rad; d = lon2 * rad

    s = clamp(cos(b - d) * (cos(c) * cos(a)) + sin(c) * sin(a))
    sigma = s == 1 ? 0 : (s == -1 ? pi : atan2(sqrt((1 - s) * (1 + s)), s))
    km = 6371 * sigma

    if (lat1 == lat2 && lon1 == lon2) {
        az = -1
    } else {
        s = clamp(cos(c) * (cos(a) * cos(b - d)) + sin(c) * sin(a))
        if (s == 0) {
            delta = pi / 2
        } else {
            q = sqrt(1 - s * s) / s
            delta = atan2(q < 0 ? -q : q, 1)
            if (s < 0)
                delta = pi - delta
        }
        y = cos(a) * (cos(c) * sin(d - b))
        x = sin(c) - cos(delta) * sin(a)
        if (x == 0) {
            theta = y > 0 ? pi / 2 : (y < 0 ? 3 * pi / 2 : 0)
        } else {
            q = y / x
            theta = atan2(q < 0 ? -q : q, 1)
            if (x < 0)
                theta = pi - theta
            if (y < 0)
                theta = -theta
            if (theta < 0)
                theta = theta + 2 * pi
        }
        az = theta / pi * 180
    }
    printf("%s;%s;%s;%d;%d;%d;%d\n", f[1], f[9], f[10], f[4], f[7], rounded(km), rounded(az))
}
