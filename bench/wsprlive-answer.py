#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The peer of `vindrosk-cli --source wsprlive --page ANSWER` in scripts/bench: the same
# analysis lines from a saved wspr.live answer (ClickHouse's JSONCompact), written in plain
# Python with the standard library's json module, as a user with a script would write it. It
# computes the distance and bearing with the program's formulas (those of
# bench/vindrosk-page.awk), so that it prints the same lines for the generated benchmark
# answers. It is no replacement for the program: the answer's shape and its cells are not
# checked.
#
#   python3 bench/wsprlive-answer.py [--receiver] ANSWER
import json
import math
import sys

PI = 3.141592653589793
RAD = 0.017453292519943295
# The sub-square latitude term (letter * 2.5 / 60) as the program computes it, in single
# precision, for the letters A..Z.
LAT_TERM = [float(t) for t in (
    "0 0.041666667908430099 0.083333335816860199 0.125 0.1666666716337204 "
    "0.2083333283662796 0.25 0.2916666567325592 0.3333333432674408 0.375 "
    "0.4166666567325592 0.4583333432674408 0.5 0.54166668653488159 "
    "0.58333331346511841 0.625 0.66666668653488159 0.70833331346511841 0.75 "
    "0.79166668653488159 0.83333331346511841 0.875 0.91666668653488159 "
    "0.95833331346511841 1 1.0416666269302368").split()]


def letter(c):
    return ord(c.upper()) - 65


def lon(g):
    if len(g) == 4:
        g += "LL"
    t = letter(g[0]) * 20
    t = int(g[2]) * 2 + t
    t = (letter(g[4]) * 5) / 60 + t
    t = t + 0.0416666679084301
    return t - 180


def lat(g):
    if len(g) == 4:
        g += "LL"
    t = letter(g[1]) * 10
    t = int(g[3]) + t
    t = LAT_TERM[letter(g[5])] + t
    t = t + 0.02083333395421505
    return t - 90


def rounded(x):
    return -int(-x + 0.5) if x < 0 else int(x + 0.5)


def clamp(s):
    return -1 if s < -1 else (1 if s > 1 else s)


def distance_and_bearing(start, end):
    if len(start) not in (4, 6) or len(end) not in (4, 6):
        return "-1", "-1"
    lat1, lon1, lat2, lon2 = lat(start), lon(start), lat(end), lon(end)
    if not (-90 <= lat1 <= 90 and -180 <= lon1 <= 180 and -90 <= lat2 <= 90
            and -180 <= lon2 <= 180):
        return "-1", "-1"
    a, b, c, d = lat1 * RAD, lon1 * RAD, lat2 * RAD, lon2 * RAD
    s = clamp(math.cos(b - d) * (math.cos(c) * math.cos(a)) + math.sin(c) * math.sin(a))
    sigma = 0 if s == 1 else (PI if s == -1 else math.atan2(math.sqrt((1 - s) * (1 + s)), s))
    km = 6371 * sigma
    if lat1 == lat2 and lon1 == lon2:
        az = -1
    else:
        s = clamp(math.cos(c) * (math.cos(a) * math.cos(b - d)) + math.sin(c) * math.sin(a))
        if s == 0:
            delta = PI / 2
        else:
            q = math.sqrt(1 - s * s) / s
            delta = math.atan2(abs(q), 1)
            if s < 0:
                delta = PI - delta
        y = math.cos(a) * (math.cos(c) * math.sin(d - b))
        x = math.sin(c) - math.cos(delta) * math.sin(a)
        if x == 0:
            theta = PI / 2 if y > 0 else (3 * PI / 2 if y < 0 else 0)
        else:
            q = y / x
            theta = math.atan2(abs(q), 1)
            if x < 0:
                theta = PI - theta
            if y < 0:
                theta = -theta
            if theta < 0:
                theta = theta + 2 * PI
        az = theta / PI * 180
    return str(rounded(km)), str(rounded(az))


def main():
    args = sys.argv[1:]
    receiver = "--receiver" in args
    path = [a for a in args if a != "--receiver"][0]
    with open(path, "rb") as f:
        answer = json.load(f)
    names = [column["name"] for column in answer["meta"]]
    at = {name: k for k, name in enumerate(names)}
    out = []
    for row in answer["data"]:
        time = row[at["time"]][:16]
        tx_sign, tx_loc = row[at["tx_sign"]], row[at["tx_loc"]]
        rx_sign, rx_loc = row[at["rx_sign"]], row[at["rx_loc"]]
        snr, power = int(row[at["snr"]]), int(row[at["power"]])
        if receiver:
            km, az = distance_and_bearing(rx_loc, tx_loc)
            out.append(f"{time};{tx_sign};{tx_loc};{snr};{power};{km};{az}\n")
        else:
            km, az = distance_and_bearing(tx_loc, rx_loc)
            out.append(f"{time};{rx_sign};{rx_loc};{snr};{power};{km};{az}\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
