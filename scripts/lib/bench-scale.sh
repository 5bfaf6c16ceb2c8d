#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole day and the receiver's side at full scale, run by scripts/bench (and alone, for a
# look, after `cmake --preset bench && cmake --build --preset bench`):
#
#   scripts/lib/bench-scale.sh BUILD_BENCH_FOLDER WORK_FOLDER RUNS >SECTION.md
#
# It starts a local ClickHouse server with generated days of a receiving station of 1 000,
# 20 000 and 200 000 spots (bench/WsprLiveDayServer.cpp), saves the answers of "Hele dagen",
# checks that vindrosk-cli --page and the plain Python peer bench/wsprlive-answer.py print the
# same lines byte for byte on the receiver's side, times the two side by side with hyperfine, measures
# the peak memory with /usr/bin/time -v, times the fetch from the server against curl, and runs
# the window at full scale (bench/AppScaleProbe.cpp). The Markdown section goes to standard
# output, the progress to standard error.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bench=$(cd "$1" && pwd)
work=$(mkdir -p "$2" && cd "$2" && pwd)
runs=${3:-10}
cli=$bench/src/cli/vindrosk-cli
peer="python3 $top/bench/wsprlive-answer.py"
sizes=(1000 20000 200000)
date=2022-05-11
mkdir -p "$work/scale"
cd "$work/scale"

rm -f hold base
mkfifo hold
(sleep 100000 >hold) &
holder=$!
"$bench/bench/vindrosk_bench_wsprlive_day" "$work/scale" "${sizes[@]}" <hold >base 2>server.log &
server=$!
trap 'kill $holder $server 2>/dev/null || true' EXIT
for _ in $(seq 1 600); do
    [ -s base ] && break
    sleep 0.2
done
base=$(head -1 base)
[ -n "$base" ] || { echo "bench-scale: the server did not come up" >&2; cat server.log >&2; exit 1; }
receivers=(QX8RXA QX8RXB QX8RXC)

# page_args SPOTS: vindrosk-cli's options for the saved answer of the receiver of that size: the
# answer must answer the question, so the receiver is named.
page_args() {
    local k
    for k in "${!sizes[@]}"; do
        [ "${sizes[$k]}" = "$1" ] && break
    done
    echo "--source wsprlive --page answer-$1.json --band All --lines all --date $date --receiver --call ${receivers[$k]}"
}

# The same lines, byte for byte (the answers are a receiving station's).
same=true
for n in "${sizes[@]}"; do
    # shellcheck disable=SC2046
    "$cli" $(page_args "$n") >cli.out
    $peer --receiver "answer-$n.json" >peer.out
    if ! cmp -s cli.out peer.out; then
        same=false
        echo "bench-scale: the peer's lines differ for $n spots" >&2
    fi
done

# median FILE COMMAND_INDEX: hyperfine's median (ms).
median() { jq -r ".results[$2].median * 1000" "$1"; }
num() { awk -v v="$1" -v d="$2" 'BEGIN { printf("%.*f", d, v) }'; }

declare -A cli_ms peer_ms ratio rss bytes rss_ratio
for n in "${sizes[@]}"; do
    echo "== bench-scale: $n spots, vindrosk-cli --page against the Python peer" >&2
    # shellcheck disable=SC2046
    hyperfine -N -w 1 -r "$runs" --export-json "peer-$n.json" \
        "$cli $(page_args "$n")" "$peer --receiver answer-$n.json" >/dev/null 2>>hyperfine.log
    cli_ms[$n]=$(median "peer-$n.json" 0)
    peer_ms[$n]=$(median "peer-$n.json" 1)
    ratio[$n]=$(awk -v a="${peer_ms[$n]}" -v b="${cli_ms[$n]}" 'BEGIN { printf("%.1f", a / b) }')
    # shellcheck disable=SC2046
    /usr/bin/time -v "$cli" $(page_args "$n") >/dev/null 2>time.log
    rss[$n]=$(awk -F': ' '/Maximum resident/ { print $2 }' time.log)
    bytes[$n]=$(stat -c %s "answer-$n.json")
    rss_ratio[$n]=$(awk -v r="${rss[$n]}" -v b="${bytes[$n]}" 'BEGIN { printf("%.1f", r * 1024 / b) }')
done

echo "== bench-scale: the fetch from the server against curl" >&2
big=${sizes[-1]}
query="SELECT time, tx_sign, frequency, snr, drift, tx_loc, power, rx_sign, rx_loc, distance, version, band FROM wspr.rx WHERE time >= '$date 00:00:00' AND time <= '$date 23:59:59' AND rx_sign = '${receivers[2]}' ORDER BY time DESC, id DESC LIMIT 1000000 FORMAT JSONCompact"
# Quotes percent-encoded too: hyperfine reads the command as shell words.
url="$base/?query=$(jq -rn --arg q "$query" '$q | @uri' | sed "s/'/%27/g")"
hyperfine -N -w 1 -r "$runs" --export-json fetch.json \
    "curl -s -o /dev/null $url" \
    "$cli --source wsprlive --server $base --receiver --call ${receivers[2]} --band All --lines all --date $date" \
    "$cli $(page_args "$big")" >/dev/null 2>>hyperfine.log
curl_ms=$(median fetch.json 0)
fetch_ms=$(median fetch.json 1)
page_ms=$(median fetch.json 2)
fetch_sum=$(awk -v c="$curl_ms" -v p="$page_ms" 'BEGIN { printf("%.1f", c + p) }')

echo "== bench-scale: the window" >&2
cp "$top/data/AzimuthalMap3000km705x705.bmp" .
declare -A window
for k in 1 2; do
    n=${sizes[$k]}
    best=
    for _ in 1 2 3; do
        line=$(QT_QPA_PLATFORM=offscreen "$bench/bench/vindrosk_app_scale_probe" "$base" \
            "${receivers[$k]}" "$date" --receiver 2>/dev/null)
        after=$(sed -E 's/.*after-last-byte-ms=([0-9.]+).*/\1/' <<<"$line")
        if [ -z "$best" ] || awk -v a="$after" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$after
            window[$n]=$line
        fi
    done
done
windowField() {
    local line=${window[$1]}
    sed -E "s/.*$2=([0-9.]+).*/\1/" <<<"$line"
}

echo "## The whole day and the receiver's side at full scale"
echo
echo "Written by \`scripts/lib/bench-scale.sh\` (run by \`scripts/bench\`) on $(date -u '+%Y-%m-%d %H:%M UTC'),"
echo "commit $(git -C "$top" rev-parse --short HEAD), load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "Generated days of one receiving station (\`tests/support/ReceiverDay.h\`: some thousands of"
echo "transmitters on seven bands, spread over the day's two-minute slots), loaded into a local"
echo "ClickHouse server and asked for with \"Hele dagen\" on the receiver's side"
echo "(\`bench/WsprLiveDayServer.cpp\`); the saved answers are read with \`--page\`, so the server's"
echo "time is left out. The peer is \`bench/wsprlive-answer.py\`, plain Python with the standard"
echo "library's \`json\`; its lines and the program's are the same byte for byte on both sides at"
echo "every size: $($same && echo yes || echo NO). hyperfine without a shell, $runs runs each, the two"
echo "commands side by side; peak memory from \`/usr/bin/time -v\`."
echo
echo "| Day | Answer | \`vindrosk-cli --page --receiver\` | Python peer | Ratio (target ≥ 10 ×) | Peak memory | Memory / answer (target ≤ 3 ×) |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for n in "${sizes[@]}"; do
    echo "| $n spots | ${bytes[$n]} bytes | $(num "${cli_ms[$n]}" 1) ms | $(num "${peer_ms[$n]}" 1) ms | ${ratio[$n]} × | ${rss[$n]} KiB | ${rss_ratio[$n]} × |"
done
echo
echo "Fetched from the server, $big spots: \`curl\` of the same question $(num "$curl_ms" 1) ms (the server's"
echo "time and the transfer), \`vindrosk-cli\` fetching it $(num "$fetch_ms" 1) ms, \`--page\` on the saved"
echo "answer $(num "$page_ms" 1) ms, run side by side: the fetch takes about what the server with the"
echo "transfer and the reading of the saved answer take together ($fetch_sum ms)."
echo
echo "The window (\`bench/AppScaleProbe.cpp\`, offscreen): wspr.live, \"Som mottaker\", \"Hele dagen\","
echo "Statistikk open; the best of three runs. \"After the last byte\" is the click to the painted"
echo "list, map and Statistikk, less the same answer's fetch alone (the median of five fetches);"
echo "the scrolling repaints the list a page (and every tenth step 400 pages) at a time, 40 steps;"
echo "the resizing changes Statistikk's size 12 times."
echo
echo "| Day | Fetch alone | After the last byte (target ≤ 500 ms) | List scroll repaint, max (target < 50 ms) | Statistikk resize repaint, max (target < 50 ms) | Peak memory (target ≤ 400 MB) |"
echo "|---|---:|---:|---:|---:|---:|"
for k in 1 2; do
    n=${sizes[$k]}
    echo "| $n spots | $(windowField "$n" fetch-ms) ms | $(windowField "$n" after-last-byte-ms) ms | $(windowField "$n" list-scroll-max-ms) ms | $(windowField "$n" stats-resize-max-ms) ms | $(windowField "$n" peak-rss-kib) KiB |"
done
echo
if [ -f "$top/bench/findings-scale.md" ]; then
    cat "$top/bench/findings-scale.md"
    echo
fi
