#!/bin/sh
# Makes a recording of a busy strait for the intake and decode measurements:
# the demo scenario with every fleet grown so that about 500 stations report
# (the table holds 500 targets besides the own ship), recorded as fast as
# the simulator runs. The scenario is seeded, so the file is the same each time.
#
#   scripts/make-busy-feed.sh [BUILD_DIR] [OUT] [FACTOR]
#
# Defaults: build, BUILD_DIR/busy-500.nmea, 3.8 (152 stations -> 493).
set -eu
build=${1:-build}
out=${2:-$build/busy-500.nmea}
factor=${3:-3.8}
root=$(cd "$(dirname "$0")/.." && pwd)
scenario="$out.scenario"
awk -v f="$factor" '
    /^\[/ { fleet = ($0 ~ /^\[fleet /) }
    fleet && /^count *= */ { sub(/^count *= */, ""); printf "count = %d\n", int($0 * f + 0.5); next }
    { print }' "$root/data/demo/strait.scenario" >"$scenario"
"$build/tools/norq-sim/norq-sim" "$scenario" --out "$out.tmp" >/dev/null
mv "$out.tmp" "$out"
rm -f "$scenario"
echo "$out: $(wc -l <"$out") lines"
