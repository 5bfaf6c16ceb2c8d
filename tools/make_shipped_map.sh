#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites data/AzimuthalMap3000km705x705.bmp, the map picture for JO59JW that ships with the
# program, with the generator of the current sources, built in the release preset's folder.
# Usage: tools/make_shipped_map.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target vindrosk_shipped_map
