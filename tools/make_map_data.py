#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns Natural Earth's 1:50m land and country outlines, as the world-atlas npm package ships
them (TopoJSON), into the compact file that Vindrosk's map picture generator embeds.

Usage:
    cd "$(mktemp -d)" && npm pack world-atlas@2 && tar xzf world-atlas-*.tgz
    python3 tools/make_map_data.py package/land-50m.json package/countries-50m.json \
        data/naturalearth-50m.vmap

Output layout (all integers little-endian; "varint" is LEB128, "svarint" zigzag LEB128):
    8 bytes   magic "VMAPNE50"
    4 float64 longitude scale, latitude scale, longitude offset, latitude offset: a stored
              grid position (x, y) stands for (x * scale + offset) degrees
    section 1 land rings (closed, first point not repeated at the end)
    section 2 border lines (open polylines between two countries)
A section is a varint line count; each line is a varint point count, the first point as two
varints (x, y) and every further point as two svarint deltas from the point before it.
"""

import json
import struct
import sys

MAGIC = b"VMAPNE50"


def decode_arcs(topology):
    """Returns each arc as a list of absolute grid positions (x, y)."""
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    """The points of one arc reference; a negative index (~i) walks arc i backwards."""
    return arcs[index] if index >= 0 else arcs[~index][::-1]


def stitch_ring(arcs, ring):
    points = []
    for index in ring:
        part = arc_points(arcs, index)
        points.extend(part if not points else part[1:])
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return points


def polygons_of(geometry):
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return geometry["arcs"]
    return []


def land_rings(topology):
    arcs = decode_arcs(topology)
    rings = []
    for geometry in topology["objects"]["land"]["geometries"]:
        for polygon in polygons_of(geometry):
            for ring in polygon:
                points = stitch_ring(arcs, ring)
                if len(points) >= 3:
                    rings.append(points)
    return rings


def border_lines(topology):
    """The arcs that two different countries share: land borders (and borders through lakes)."""
    arcs = decode_arcs(topology)
    users = {}
    for number, geometry in enumerate(topology["objects"]["countries"]["geometries"]):
        for polygon in polygons_of(geometry):
            for ring in polygon:
                for index in ring:
                    users.setdefault(index if index >= 0 else ~index, set()).add(number)
    return [arcs[i] for i in sorted(users) if len(users[i]) >= 2 and len(arcs[i]) >= 2]


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def svarint(value):
    return varint((value << 1) ^ (value >> 63) if value < 0 else value << 1)


def section(lines):
    out = bytearray(varint(len(lines)))
    for points in lines:
        out += varint(len(points))
        x0, y0 = points[0]
        out += varint(x0) + varint(y0)
        for x, y in points[1:]:
            out += svarint(x - x0) + svarint(y - y0)
            x0, y0 = x, y
    return bytes(out)


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: make_map_data.py land-50m.json countries-50m.json OUTPUT")
    with open(argv[1], encoding="utf-8") as f:
        land = json.load(f)
    with open(argv[2], encoding="utf-8") as f:
        countries = json.load(f)
    if land["transform"] != countries["transform"]:
        sys.exit("the two topologies use different grids")
    scale = land["transform"]["scale"]
    translate = land["transform"]["translate"]
    rings = land_rings(land)
    borders = border_lines(countries)
    data = MAGIC + struct.pack("<4d", scale[0], scale[1], translate[0], translate[1])
    data += section(rings) + section(borders)
    with open(argv[3], "wb") as f:
        f.write(data)
    print(f"{argv[3]}: {len(rings)} land rings ({sum(map(len, rings))} points), "
          f"{len(borders)} border lines ({sum(map(len, borders))} points), {len(data)} bytes")


if __name__ == "__main__":
    main(sys.argv)
