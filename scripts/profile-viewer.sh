#!/bin/sh
# Records where the viewer spends its time at a live feed, for `perf report`:
# the same set-up as scripts/measure-cpu.sh, with `perf record --call-graph=dwarf` (or PERF_CALL_GRAPH) attached to
# the viewer for the window.
#
#   scripts/profile-viewer.sh [BUILD_DIR] [PAGE] [WARMUP_S] [WINDOW_S] [OUT]
#
# OUT defaults to perf.viewer.PAGE.data; then: perf report -i OUT --no-children
set -eu
build=${1:-build}
page=${2:-list}
warmup=${3:-12}
window=${4:-30}
out=${5:-perf.viewer.$page.data}
command -v perf >/dev/null || { echo "perf is needed (linux-perf)" >&2; exit 1; }
. "$(dirname "$0")/live-viewer.sh"
start_live_viewer "$build" 1 100000 "$page"
sleep "$warmup"
perf record ${PERF_CALL_GRAPH:---call-graph=dwarf} -p "$viewer_pid" -o "$out" -- sleep "$window" >/dev/null 2>&1
echo "$out"
