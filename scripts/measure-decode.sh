#!/bin/sh
# norq-ais decode against gpsdecode on the same file, both writing JSON to a
# file: the ratio of their user CPU time (elapsed time scatters with the
# machine's load), summed over RUNS alternating runs of each.
#
#   scripts/measure-decode.sh [BUILD_DIR] [FILE] [RUNS]
#
# FILE defaults to the demo recording eight times over (410,224 lines).
set -eu
build=${1:-build}
file=${2:-}
runs=${3:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$file" ]; then
    file="$work/demo8.nmea"
    for _ in 1 2 3 4 5 6 7 8; do cat "$root/data/demo/demo.nmea"; done >"$file"
fi
command -v gpsdecode >/dev/null || { echo "gpsdecode is needed (gpsd-clients)" >&2; exit 1; }
# User CPU seconds of a command, its output going to the file in $out.
user() { /usr/bin/time -f %U -o "$work/t" "$@" >"$out" 2>/dev/null && cat "$work/t"; }
g=0
n=0
i=0
while [ "$i" -lt "$runs" ]; do
    out="$work/g.json"
    g=$(echo "$g $(user sh -c 'gpsdecode -j <"$1"' - "$file")" | awk '{ print $1 + $2 }')
    out="$work/n.json"
    n=$(echo "$n $(user "$build/tools/norq-ais/norq-ais" decode "$file")" | awk '{ print $1 + $2 }')
    i=$((i + 1))
done
echo "$g $n $runs $(wc -l <"$file")" | awk '{
    printf "gpsdecode %.2f s, norq-ais decode %.2f s user CPU over %d runs of %d lines: %.2fx\n",
        $1, $2, $3, $4, $1 / $2 }'
