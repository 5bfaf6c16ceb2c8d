#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the spots the tests load into their local ClickHouse server's wspr.rx table: a few
thousand generated spots over several dates, bands and senders, with the cases the tests look
for placed on purpose. The output is TabSeparated in the table's column order:

    id time band rx_sign rx_lat rx_lon rx_loc tx_sign tx_lat tx_lon tx_loc distance azimuth
    rx_azimuth frequency power snr drift version code

Usage:
    python3 tools/make_wsprlive_fixture.py tests/data/wsprlive-spots.tsv

The output depends on nothing but this script (a fixed random seed), so running it again gives
the same file. What the tests rely on:
  - QX9ZZQ (JO59JW, 37 dBm) on 2022-05-10: 600 spots on 40m (more than the largest limit),
    30 on 80m of which 10 reported by QX7RPT, and 6 on every other band;
  - QX1ABC (IO91WM) on 20m around 2022-05-10: spots at 2022-05-10 00:00:00 and 23:59:59,
    and at the neighbouring seconds 2022-05-09 23:59:59 and 2022-05-11 00:00:00, each with a
    reporter of its own (QX5FIRST, QX5LAST, QX5BEFORE, QX5AFTER), between 20 others that day;
  - QX4JKL/P, a portable sender with a "/" in its callsign;
  - QX1ABC has no other spots on 20m; QX9ZZQ no other spots on 2022-05-10;
  - everyone else on random dates from 2022-05-08 to 2022-05-12.
"""

import math
import random
import sys

# wspr.rx band codes and a WSPR frequency (Hz) in each band.
BANDS = {
    -1: 137500, 0: 475700, 1: 1838100, 3: 3570100, 5: 5288700, 7: 7040100, 10: 10140200,
    14: 14097100, 18: 18106100, 21: 21096100, 24: 24926100, 28: 28126100, 50: 50294500,
    70: 70092500,
}
DATES = ["2022-05-08", "2022-05-09", "2022-05-10", "2022-05-11", "2022-05-12"]
SENDERS = {"QX9ZZQ": ("JO59JW", 37), "QX1ABC": ("IO91WM", 23), "QX2DEF": ("FN31PR", 30),
           "QX3GHI": ("PM95VQ", 20), "QX4JKL/P": ("JN58TD", 33)}
VERSIONS = ["1.4A Kiwi", "2.6.1", "WSJT-X 2.5.4", "0.9_r4178"]
EARTH_RADIUS_KM = 6371.0

rng = random.Random(20220510)


def locator_centre(loc):
    """Latitude and longitude (degrees) of the centre of a 4- or 6-character locator."""
    lon = (ord(loc[0]) - ord("A")) * 20 - 180 + int(loc[2]) * 2
    lat = (ord(loc[1]) - ord("A")) * 10 - 90 + int(loc[3])
    if len(loc) == 6:
        lon += (ord(loc[4]) - ord("A")) * 5 / 60 + 2.5 / 60
        lat += (ord(loc[5]) - ord("A")) * 2.5 / 60 + 1.25 / 60
    else:
        lon += 1
        lat += 0.5
    return lat, lon


def distance_and_bearing(a, b):
    (lat1, lon1), (lat2, lon2) = (map(math.radians, p) for p in (a, b))
    d = 2 * math.asin(math.sqrt(math.sin((lat2 - lat1) / 2) ** 2
                                + math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2))
    y = math.sin(lon2 - lon1) * math.cos(lat2)
    x = math.cos(lat1) * math.sin(lat2) - math.sin(lat1) * math.cos(lat2) * math.cos(lon2 - lon1)
    return round(d * EARTH_RADIUS_KM), round(math.degrees(math.atan2(y, x))) % 360


def random_locator(fields_lon, fields_lat):
    return (rng.choice(fields_lon) + rng.choice(fields_lat) + str(rng.randrange(10))
            + str(rng.randrange(10)) + chr(ord("A") + rng.randrange(24))
            + chr(ord("A") + rng.randrange(24)))


def make_reporters():
    reporters = {"QX7RPT": "IO91WM"}
    while len(reporters) < 90:
        call = "QX%d%s" % (rng.randrange(10), "".join(chr(ord("A") + rng.randrange(26))
                                                       for _ in range(3)))
        # Most in Europe, within the map's 3000 km of JO59JW; some far away.
        far = rng.random() < 0.15
        reporters[call] = (random_locator("ACDEFNPQ", "CDEFGMN") if far
                           else random_locator("IJK", "NOP"))
    return reporters


REPORTERS = make_reporters()
REPORTER_CALLS = sorted(REPORTERS)
spots = []


def add(time, band, sender, reporter, reporter_loc=None):
    tx_loc, power = SENDERS[sender]
    rx_loc = reporter_loc or REPORTERS[reporter]
    tx, rx = locator_centre(tx_loc), locator_centre(rx_loc)
    distance, azimuth = distance_and_bearing(tx, rx)
    _, rx_azimuth = distance_and_bearing(rx, tx)
    spots.append([time, band, reporter, "%.4f" % rx[0], "%.4f" % rx[1], rx_loc, sender,
                  "%.4f" % tx[0], "%.4f" % tx[1], tx_loc, distance, azimuth, rx_azimuth,
                  BANDS[band] + rng.randrange(-100, 101), power, rng.randrange(-30, 11),
                  rng.randrange(-1, 2), rng.choice(VERSIONS), 1])


def slot_time(date, minute_of_day):
    return "%s %02d:%02d:00" % (date, minute_of_day // 60, minute_of_day % 60)


# QX9ZZQ's busy day on 40m: 150 two-minute slots with four reporters each.
for slot in range(150):
    for reporter in rng.sample(REPORTER_CALLS, 4):
        add(slot_time("2022-05-10", 4 * slot + 2), 7, "QX9ZZQ", reporter)
# 80m that day: 30 spots, 10 of them by QX7RPT.
others = [c for c in REPORTER_CALLS if c != "QX7RPT"]
for i in range(30):
    add(slot_time("2022-05-10", 40 * i + 10), 3, "QX9ZZQ", "QX7RPT" if i % 3 == 0 else rng.choice(others))
# Six spots on every other band.
for band in BANDS:
    if band not in (3, 7):
        for i in range(6):
            add(slot_time("2022-05-10", 200 * i + band % 7 * 2 + 30), band, "QX9ZZQ",
                rng.choice(REPORTER_CALLS))

# The date's edges for QX1ABC on 20m.
add("2022-05-09 23:59:59", 14, "QX1ABC", "QX5BEFORE", "JO22AA")
add("2022-05-10 00:00:00", 14, "QX1ABC", "QX5FIRST", "JO33BB")
add("2022-05-10 23:59:59", 14, "QX1ABC", "QX5LAST", "JO44CC")
add("2022-05-11 00:00:00", 14, "QX1ABC", "QX5AFTER", "JO55DD")
for i in range(20):
    add(slot_time("2022-05-10", 60 * i + 30), 14, "QX1ABC", rng.choice(REPORTER_CALLS))

# Everyone on random dates, bands and times, away from the days placed above.
added = 0
while added < 2200:
    date, band, sender = rng.choice(DATES), rng.choice(list(BANDS)), rng.choice(sorted(SENDERS))
    if (sender == "QX9ZZQ" and date == "2022-05-10") or (sender == "QX1ABC" and band == 14):
        continue
    add(slot_time(date, 2 * rng.randrange(720)), band, sender, rng.choice(REPORTER_CALLS))
    added += 1

# Ids in the order of time, as the spot database hands them out.
spots.sort(key=lambda s: s[0])
with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as out:
    for number, spot in enumerate(spots, start=1):
        out.write("\t".join(str(v) for v in [number] + spot) + "\n")
