#!/usr/bin/env bash
# Rewrites data/AzimuthalMap3000km705x705.bmp, the map picture for JO59JW that ships with the
# program, with the generator of the current sources. Usage: tools/make_shipped_map.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-map}"
(cd "$root" && cmake --preset release -B "$build" >/dev/null)
cmake --build "$build" --target vindrosk_shipped_map
